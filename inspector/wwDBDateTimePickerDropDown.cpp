// The picker's window, painting and button, and the calendar it drops down: creation, the
// edit rectangle beside the button, its own painting while unfocused or painted as a copy,
// the drop-down and close-up, the pop-up calendar and the mouse hook that closes it on a
// press elsewhere.

#include <algorithm>
#include <cmath>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/MonthCal.h"
#include "framework/WindowBorder.h"
#include "framework/WindowScrollBar.h"
#include "framework/db/DataLink.h"
#include "framework/db/Field.h"
#include "inspector/wwButtonEffects.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwGridProps.h"
#include "inspector/wwIntl.h"

namespace {

// The width of a system button: that of a vertical scroll bar, at least 15.
int SystemButtonWidth() { return std::max(TWindowScrollBar::Size, 15); }

// One mouse hook for every picker: at most one calendar is down at a time.
HHOOK PickerMouseHook = nullptr;

// Clearing the handle makes a second call harmless and lets the next DropDown install the hook
// again.
void RemovePickerMouseHook() {
  if (PickerMouseHook) UnhookWindowsHookEx(PickerMouseHook);
  PickerMouseHook = nullptr;
}

// A press outside a dropped-down picker and its calendar closes the calendar, keeping its
// date; not while one of the calendar's title menus is up.
intptr_t PickerMouseHookProc(int Code, intptr_t WParam, intptr_t LParam) {
  // The next hook runs first and its answer is returned on every path, so the press still reaches
  // the control it was meant for.
  const intptr_t answer = CallNextHookEx(PickerMouseHook, Code, WParam, LParam);
  if (Code != HC_ACTION || (WParam != WM_LBUTTONDOWN && WParam != WM_NCLBUTTONDOWN)) return answer;
  auto* picker = dynamic_cast<TwwDBCustomDateTimePicker*>(Screen->ActiveControl());
  if (!picker || !picker->IsDroppedDown() || picker->Calendar()->IsTitleMenuShowing())
    return answer;
  const TPoint pt = ParamPointer<const MOUSEHOOKSTRUCT>(LParam)->pt;
  // Both rectangles are in screen coordinates, as the hook's point is. A press on the picker
  // itself is left out because its button closes the calendar through ButtonClick; closing here as
  // well would let that click open it again. The message is posted so that the closing runs after
  // the hook has returned.
  if (!PtInRect(ScreenBounds(picker->Calendar()), pt) && !PtInRect(ScreenBounds(picker), pt))
    PostMessage(picker, CM_CANCELMODE, 0, 0);
  return answer;
}

}  // namespace

// --- Companion classes -----------------------------------------------------------------------

class TwwDBCustomDateTimePicker::TBtnWinControl : public TWinControl {
  FW_CLASS(TBtnWinControl, TWinControl)
 public:
  explicit TBtnWinControl(TwwDBCustomDateTimePicker* APicker)
      : TWinControl(APicker), FPicker(APicker) {}

 protected:
  void WMEraseBkgnd(TMessage& Message) override {
    // A result of 1 tells Windows that the background is done, so what lies under the button stays
    // as it is. TwwDateComboButton::Paint obeys the same flag and draws nothing.
    if (FPicker->ButtonErasing) {
      Message.Result = 1;
      return;
    }
    TWinControl::WMEraseBkgnd(Message);
  }
  void CMMouseLeave(TMessage& Message) override {
    TWinControl::CMMouseLeave(Message);
    // A flat button has a raised edge while the pointer is over it, which must be painted away on
    // leaving. With the focus in the picker the edge stays, so no repaint is needed.
    if (FPicker->ButtonEffects()->Flat() && !FPicker->FocusedState) Invalidate();
  }

 private:
  TwwDBCustomDateTimePicker* FPicker;
};

class TwwDBCustomDateTimePicker::TwwComboButtonEffects : public TwwButtonEffects {
 public:
  using TwwButtonEffects::TwwButtonEffects;

 protected:
  // Runs when the effects change, so that the arrow glyph follows the flat and transparent
  // settings.
  void RefreshButtonStyle() override {
    static_cast<TwwDBCustomDateTimePicker*>(Edit())->UpdateButtonGlyph();
  }
};

TwwDateComboButton::TwwDateComboButton(TwwDBCustomDateTimePicker* APicker, TComponent* AOwner)
    : TSpeedButton(AOwner), FPicker(APicker) {}

void TwwDateComboButton::Paint() {
  if (FPicker->ButtonErasing || (IsPaintCopyInGrid(FPicker) && !IsDesigning(FPicker))) return;
  // Kept on the picker because DrawButtonFace reads it to choose between the flat and the raised
  // ellipsis face.
  FPicker->PointerOverButton = MouseInControl();
  const bool inDataGrid = IsClassByName(FPicker->Parent(), "TwwDBGrid");
  const bool transparentArrow =
      FPicker->ButtonEffects()->Transparent() && FPicker->ButtonStyle() == cbsDownArrow;
  // Despite its name, true means that the speed button still has to paint itself. DrawButtonFace
  // sets it to false once it has drawn the face, and leaves it true for a custom style, whose
  // glyph the speed button draws.
  bool handled = true;
  if ((Glyph()->Empty() || FPicker->PointerOverButton || FPicker->FocusedState || inDataGrid) &&
      !transparentArrow)
    FPicker->DrawButtonFace(Canvas(), ClientRect(), handled, FPicker->ControlState, State());
  if (handled) TSpeedButton::Paint();
  // A flat button gets its edge under the pointer, with the focus or in a data grid; a button that
  // is not flat has it at all times.
  if (FPicker->PointerOverButton || !FPicker->ButtonEffects()->Flat() || FPicker->FocusedState ||
      inDataGrid) {
    TRect r = ClientRect();
    Canvas()->DrawEdge(r, State() == bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
}

TwwPopupCalendar::TwwPopupCalendar(TwwDBCustomDateTimePicker* APicker)
    : TwwMonthCalendar(APicker), FPicker(APicker) {
  ControlStyle.Include(csReplicatable);
}

void TwwPopupCalendar::CreateParams(TCreateParams& Params) {
  TwwMonthCalendar::CreateParams(Params);
  // As a child window the calendar would be clipped to the picker's small client area. As a pop-up
  // it can lie anywhere on the screen, and the tool window style keeps it off the taskbar.
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

// Every date the user moves to is the picker's at once.
void TwwPopupCalendar::Change() {
  TwwMonthCalendar::Change();
  // A value that may not change is left alone while the user moves about the calendar. Otherwise
  // the data set is put into edit state before the change is marked and the date stored.
  if (!FPicker->CanModifyValue()) return;
  FPicker->EnsureEditing();
  FPicker->MarkModified(true);
  // The flag covers just the SetDate call below. It is taken back on the failing path too, or
  // later changes of the value would be treated as coming from the calendar.
  FPicker->ModifyOnChange = true;
  try {
    FPicker->SetDate(Date());
  } catch (...) {
    FPicker->ModifyOnChange = false;
    throw;
  }
  FPicker->ModifyOnChange = false;
}

// A release on a day (also of the neighbouring months) or on the background closes the
// calendar with its date; the titles, the day names and the week numbers do not.
void TwwPopupCalendar::WndProc(TMessage& Message) {
  // The calendar handles the release first, so its date is settled by the time CloseUp reads it.
  TwwMonthCalendar::WndProc(Message);
  if (Message.Msg != WM_LBUTTONUP) return;
  MCHITTESTINFO info;
  info.pt = {Message.XPos(), Message.YPos()};
  SendCalendar(MCM_HITTEST, 0, PointerParam(&info));
  if ((info.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE || info.uHit == MCHT_CALENDARBK)
    FPicker->CloseUp(true);
}

// --- Creation --------------------------------------------------------------------------------

TwwDBCustomDateTimePicker::TwwDBCustomDateTimePicker(TComponent* AOwner)
    : TCustomEdit(AOwner),
      FCalendarAttributes(std::make_unique<TwwCalendarOptions>(this)),
      FInterval(std::make_unique<TwwDTInterval>()) {
  ControlStyle.Include(csReplicatable);
  // The link comes before the button parts because SetShowButton asks IsTimeKind, which looks up
  // the field through the link.
  FDataLink = std::make_unique<TFieldDataLink>();
  FDataLink->Control = this;
  FDataLink->OnDataChange = [this](TObject*) { DataChange(); };
  FDataLink->OnUpdateData = [this](TObject*) { UpdateData(); };
  // The window's parameters read the frame, so it comes first.
  FFrame = std::make_unique<TwwEditFrame>(this);
  // The button sits in a small window of its own inside the edit. The host must exist before
  // SetShowButton, which sets its visibility, and before the button, which takes it as parent.
  FButtonHost = new TBtnWinControl(this);
  FButtonHost->ControlStyle.Include(csReplicatable);
  FButtonHost->SetBounds(0, 0, std::max(TWindowScrollBar::Size + 4, 17), 17);
  FButtonHost->SetParent(this);
  SetShowButton(true);
  FButton = new TwwDateComboButton(this, this);
  FButton->ControlStyle.Include(csReplicatable);
  FButton->SetBounds(0, 0, SystemButtonWidth(), 17);
  FButton->SetParent(FButtonHost);
  FButton->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
  FEpoch = GlobalIntl()->DefaultEpochYear;
  FButtonEffects = std::make_unique<TwwComboButtonEffects>(this, FButton);
}

TwwDBCustomDateTimePicker::~TwwDBCustomDateTimePicker() {
  // The hook belongs to all pickers together, so only a picker whose calendar is down may remove
  // it.
  if (IsDroppedDown()) RemovePickerMouseHook();
  // The callbacks hold this picker. They are dropped before the link goes, so that its closing
  // notifications cannot run DataChange or UpdateData on a picker being destroyed.
  FDataLink->OnDataChange = nullptr;
  FDataLink->OnUpdateData = nullptr;
  FDataLink.reset();
}

void TwwDBCustomDateTimePicker::Loaded() {
  if (FButtonWidth == 0) FButton->SetWidth(SystemButtonWidth());
  if (Parent() || Owner()) PlaceButton();
  TCustomEdit::Loaded();
}

void TwwDBCustomDateTimePicker::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // WS_CLIPCHILDREN keeps the edit from painting over the button's window. The two edit styles are
  // taken out so that Enter adds no line and the text does not scroll down, even when the edit is
  // made multi-line below.
  Params.Style = (Params.Style & ~(ES_WANTRETURN | ES_AUTOVSCROLL)) | WS_CLIPCHILDREN;
  // Without a border the text rectangle can only be set on a multi-line edit.
  if (BorderStyle() == bsNone || (UseRightToLeftAlignment() && FShowButton && !IsTimeKind()))
    Params.Style |= ES_MULTILINE;
  // PendingTransparent says whether the next window is to be see-through. ExitFollowUps and
  // MouseLeave set it before RecreateWnd, which leads here; EnterFollowUps clears it.
  if (IsFrameTransparent() && FFrame->PendingTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TwwDBCustomDateTimePicker::CreateWnd() {
  TCustomEdit::CreateWnd();
  if (BorderStyle() == bsNone && AutoSize() && !IsInGrid(this)) FFrame->AdjustFrameHeight();
  // The text rectangle belongs to the window, so it has to be set again each time a window is
  // created.
  UpdateEditRect();
  // A parent that clips its children would leave the area behind the picker unpainted, and a
  // transparent picker would show stale pixels there.
  if (IsFrameTransparent() && Parent()) RemoveClipChildren(Parent());
  SyncButtonHost();
}

bool TwwDBCustomDateTimePicker::IsFrameTransparent() const {
  return FFrame->Transparent() && FFrame->IsFrameEffective() && !IsDesigning(this);
}

void TwwDBCustomDateTimePicker::Invalidate() {
  TCustomEdit::Invalidate();
  if (FButton) FButton->Invalidate();
}

// --- Edit rectangle and button -------------------------------------------------------------

void TwwDBCustomDateTimePicker::UpdateEditRect() {
  // Laid out from the left, then mirrored right to left (the button at the left).
  TRect r = Rect(1, 1, 0, ClientHeight() + 1);
  // The host's real position is turned back into left-to-right layout, so that one calculation
  // serves both directions. With the host at 180 the text ends at 179; without a button it ends 2
  // pixels before the client edge.
  const int hostLeft = LayoutInClient(this, FButtonHost->BoundsRect()).Left;
  r.Right = FShowButton && FButtonHost->Visible() ? hostLeft - 1 : ClientWidth() - 2;
  // The cases run from the most special to the most general: inspector, borderless in a grid,
  // framed, then a plain single border. A borderless picker outside these keeps the starting 1, 1.
  if (IsInInspector(this)) {
    r.Left = r.Top = 1;
  } else if (BorderStyle() == bsNone && IsInGrid(this)) {
    r.Left = 2;
    r.Top = IsClassByName(Parent(), "TwwDBGrid") && !CalcGridRowLines(Parent()) ? 1 : 2;
  } else if (FFrame->IsFrameEffective()) {
    TRect margins;
    FFrame->GetFrameMargins(margins);
    r.Left = margins.Left;
    r.Top = margins.Top;
  } else if (BorderStyle() == bsSingle) {
    r.Left = r.Top = 0;
  }
  r = LayoutInClient(this, r);
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TwwDBCustomDateTimePicker::PlaceButton() {
  const int m = FFrame->IsFrameEffective() ? 2 : 0;
  const int width = FButton->Width();
  FButtonHost->SetBoundsRect(ComboButtonHostRect(this, width, m, BorderStyle() == bsSingle));
  if (BorderStyle() == bsSingle)
    FButton->SetBounds(0, 0, width, FButtonHost->Height());
  else
    FButton->SetBounds(0, -1, width, FButtonHost->Height() + 1);
  // Comes last because the text rectangle is measured from the host's new position.
  UpdateEditRect();
}

// A time picker never shows its button.
void TwwDBCustomDateTimePicker::SyncButtonHost() {
  FButtonHost->SetVisible(FShowButton && !IsTimeKind());
}

void TwwDBCustomDateTimePicker::SetShowButton(bool Value) {
  if (Value == FShowButton) return;
  FShowButton = Value;
  SyncButtonHost();
  // Before the window exists there is no text rectangle to set; CreateWnd does it later.
  if (HandleAllocated()) {
    UpdateEditRect();
    Invalidate();
  }
}

int TwwDBCustomDateTimePicker::GetButtonWidth() const { return FButtonHost->Width(); }
int TwwDBCustomDateTimePicker::DefaultButtonRoom() { return SystemButtonWidth() + 4; }
// Laid out from the left, as the text is placed before it is mirrored right to left.
int TwwDBCustomDateTimePicker::GetTextAreaRight() const {
  return LayoutInClient(this, FButtonHost->BoundsRect()).Left - 1;
}

void TwwDBCustomDateTimePicker::SetButtonStyle(TwwComboButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  UpdateButtonGlyph();
  FButton->Invalidate();
}

TBitmap* TwwDBCustomDateTimePicker::ButtonGlyph() const { return FButton->Glyph(); }

void TwwDBCustomDateTimePicker::SetButtonGlyph(TBitmap* Value) {
  FButton->SetGlyph(Value);
  Invalidate();
}

void TwwDBCustomDateTimePicker::SetButtonWidth(int Value) {
  FButtonWidth = Value;
  // A width of 0 stands for the system width, while FButtonWidth keeps the 0, so Loaded knows to
  // measure the system width again.
  FButton->SetWidth(Value == 0 ? SystemButtonWidth() : Value);
  PlaceButton();
}

void TwwDBCustomDateTimePicker::UpdateButtonGlyph() {
  if (FButtonStyle != cbsDownArrow) return;
  // A plain arrow button is drawn by DrawButtonFace and needs no glyph. A flat or transparent one
  // gets a bitmap, since a transparent arrow skips DrawButtonFace and is left to the speed
  // button's own painting.
  if (FButtonEffects->Flat() || FButtonEffects->Transparent()) {
    TBitmap glyph;
    LoadDropDownGlyph(&glyph);
    FButton->SetGlyph(&glyph);
  }
}

void TwwDBCustomDateTimePicker::DrawButtonFace(TCanvas* Canvas, const TRect& Rect, bool& Handled,
                                               TControlState PickerState, TButtonState State) {
  if (FButtonStyle == cbsCustom) return;
  // Tells the caller that the face is drawn here and the speed button must not paint over it.
  Handled = false;
  if (FButtonStyle == cbsDownArrow) {
    DrawDropDownButtonFace(Canvas, Rect, State, PickerState, Enabled());
  } else {
    const bool flat = FButton->Flat() && !PointerOverButton && !FocusedState;
    DrawEllipsisButtonFace(Canvas, Rect, State, Enabled(), flat, FButtonEffects->Transparent(),
                           PickerState);
  }
}

void TwwDBCustomDateTimePicker::RepaintButtonArea() {
  if ((FButtonEffects->Flat() || FButtonEffects->Transparent()) && Parent()) {
    TRect area = FButtonHost->BoundsRect();
    // The host's bounds are relative to the picker, but the parent needs its own coordinates: a
    // host at 180, 0 in a picker at 10, 30 is invalidated at 190, 30. The parent repaints first,
    // then the button on top of it.
    OffsetRect(area, Left(), Top());
    Parent()->InvalidateRect(&area, false);
    if (!IsParentTransparent(this)) Parent()->Update();
  }
  FButton->Repaint();
}

void TwwDBCustomDateTimePicker::ButtonClick(TObject* Sender) {
  RepaintButtonArea();
  if (IsDroppedDown()) {
    CloseUp(true);
    return;
  }
  // Marks that the focus arrives through the button while SetFocus runs the entry code. It is
  // cleared on both paths, or a later entry by keyboard would pass for a click.
  EnteringByButton = true;
  try {
    if (!Focused() && CanFocus()) SetFocus();
    // The focus may have been refused, and without it the calendar must not open: the mouse hook
    // finds the picker through the active control.
    if (Focused()) DropDown();
  } catch (...) {
    EnteringByButton = false;
    throw;
  }
  EnteringByButton = false;
}

void TwwDBCustomDateTimePicker::WMSize(TMessage& Message) {
  TCustomEdit::WMSize(Message);
  PlaceButton();
}

// The window takes the new alignment, and the button moves to the other side.
void TwwDBCustomDateTimePicker::CMBiDiModeChanged(TMessage& Message) {
  TCustomEdit::CMBiDiModeChanged(Message);
  RecreateWnd();
  PlaceButton();
}

void TwwDBCustomDateTimePicker::CMFontChanged(TMessage& Message) {
  TCustomEdit::CMFontChanged(Message);
  // The frame places the text itself.
  if (FFrame->Enabled()) Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  // While the owner is loading the layout is skipped, as Loaded places the button and with it the
  // text rectangle.
  if (!(Owner() && Owner()->ComponentState().Contains(csLoading))) UpdateEditRect();
}

// An unfocused transparent picker shows its parent behind the text, which is drawn anew.
void TwwDBCustomDateTimePicker::CMTextChanged(TMessage& Message) {
  if (IsFrameTransparent() && !FocusedState) FFrame->InvalidateFrameArea(false, false, false);
  TCustomEdit::CMTextChanged(Message);
}

void TwwDBCustomDateTimePicker::CMEnabledChanged(TMessage& Message) {
  TCustomEdit::CMEnabledChanged(Message);
  FButton->SetEnabled(Enabled());
}

// --- Painting --------------------------------------------------------------------------------

bool TwwDBCustomDateTimePicker::PaintsOwn() const {
  // The edit paints its own text just for a focused picker that is neither a copy nor in a data
  // grid holding the focus itself. In the other cases PaintOwn draws the value, which allows the
  // field's alignment and the unfocused colours.
  return !FocusedState || IsInFocusedDataGrid() || IsPaintCopy(ControlState);
}

bool TwwDBCustomDateTimePicker::IsInFocusedDataGrid() const {
  return Field() && IsClassByName(Parent(), "TwwDBGrid") && Parent()->Focused();
}

// A bound picker shows its field's value while the user has not changed it (and always in a
// copy painted for another row).
std::string TwwDBCustomDateTimePicker::OwnPaintText() const {
  TField* field = Field();
  if (!field) return ValueDisplayText(CurrentValue);
  // Null, or a text another program stored that the field cannot read, shows as the field does.
  const Variant value = field->Value();
  // A copy stands for another row, so CurrentValue, which belongs to the picker's own record, must
  // not be used for it. Once the user has changed the value, the picker shows CurrentValue until
  // the field has taken it.
  if (IsPaintCopy(ControlState) || (!Modified() && (!value.IsNumeric() || CurrentValue != 0)))
    return value.IsNumeric() ? FormatValue(value.AsFloat()) : field->DisplayText();
  return ValueDisplayText(CurrentValue);
}

void TwwDBCustomDateTimePicker::PaintWindow(TCanvas* DC) {
  if (!PaintsOwn()) {
    TCustomEdit::PaintWindow(DC);
    if (FFrame->IsFrameEffective()) DrawFrame(DC);
    return;
  }
  PaintOwn(DC);
}

TCanvas* TwwDBCustomDateTimePicker::MeasureCanvas() {
  FMeasureCanvas->Font()->Assign(Font());
  return FMeasureCanvas.get();
}

TColor TwwDBCustomDateTimePicker::OwnTextColor(TCanvas* DC) const {
  // The first match wins: disabled, copy in a grid, cell of a grid, then the frame's unfocused
  // colours and last the picker's font. A disabled picker whose background is already the grey
  // keeps its normal colour, or the text would vanish.
  if (!Enabled() && Color() != clGrayText) return clGrayText;
  if (IsPaintCopyInGrid(this)) return DC->TextColor();
  if (IsInGrid(this)) return Parent()->Font()->Color();
  const bool transparent = IsFrameTransparent();
  if (transparent && FFrame->NonFocusTransparentFontColor != clNone)
    return FFrame->NonFocusTransparentFontColor;
  if (!transparent && FFrame->Enabled() && FFrame->NonFocusFontColor != clNone && !FocusedState)
    return FFrame->NonFocusFontColor;
  return Font()->Color();
}

// Where the value's text starts in the client area: placed as its field aligns it in the
// text area beside the button, laid out from the left and then mirrored right to left, so
// that the text stays clear of a button standing at the left.
int TwwDBCustomDateTimePicker::OwnTextLeft(const TRect& R, int TextWidth, int Y) const {
  int x = IsInGrid(this) ? 2 : Y;
  if (!IsInGrid(this) && FFrame->IsFrameEffective()) {
    int top = Y;
    FFrame->GetTextOffsets(FocusedState, x, top);
  }
  const bool button = FShowButton && FButtonHost->Visible();
  if (FieldAlignment == taRightJustify) {
    // Suppose a client width of 100, a host from 80 to 100, text 40 wide and Y of 1, without a
    // frame. Right-justified text starts at 79 - 40 - 1 = 38.
    x = (button ? GetTextAreaRight() : R.Right) - TextWidth - Y;
    if (FFrame->IsFrameEffective()) x -= FFrame->NonFocusTextOffsetX;
  } else if (FieldAlignment == taCenter) {
    // The button's width is taken off before halving, so the text is centred in what is left: (1 +
    // 99 - 40 - 20) / 2 = 20, which leaves 20 pixels free on each side of it before the button at
    // 80.
    x = (R.Left + R.Right - TextWidth - (button ? GetButtonWidth() : 0)) / 2;
  }
  if (IsPaintCopy(ControlState) && !(IsInGrid(this) && !IsInInspector(this))) --x;
  // Mirroring keeps the same distance from the other side: 38 becomes 100 - 38 - 40 = 22, just
  // clear of a button that now covers 0 to 20.
  return UseRightToLeftAlignment() ? ClientWidth() - x - TextWidth : x;
}

// The value's text, as the unfocused picker (or a copy of it in a cell) shows it.
void TwwDBCustomDateTimePicker::PaintOwn(TCanvas* DC) {
  // The canvas starts at the window's corner, not the client's. A window 104 wide with a client
  // width of 100 gives a border of 2, by which the origin is shifted once the background and
  // border are drawn.
  const int border = (Width() - ClientWidth()) / 2;
  const bool copyInGrid = IsPaintCopyInGrid(this);
  const bool fill = !IsFrameTransparent() && !copyInGrid;
  TColor background = Color();
  if (FFrame->Enabled() && !FocusedState && FFrame->NonFocusColor != clNone)
    background = FFrame->NonFocusColor;
  const int saved = DC->SaveDC();
  if (fill) {
    DC->Brush()->SetColor(background);
    DC->FillRect(Rect(0, 0, Width(), Height()));
  }
  PaintBorder(DC, Rect(0, 0, Width(), Height()), WindowStyle(), WindowExStyle());
  const TPoint origin = DC->WindowOrg();
  DC->SetWindowOrg({origin.X - border, origin.Y - border});
  DC->IntersectClipRect(ClientRect());
  DC->Font()->Assign(Font());
  DC->Font()->SetColor(OwnTextColor(DC));
  const bool highlight = IsInFocusedDataGrid() && !IsPaintCopy(ControlState);
  if (highlight) {
    DC->Brush()->SetColor(clHighlight);
    DC->Font()->SetColor(clHighlightText);
    // The grid's handler may change both font and brush, so the background is read back from the
    // brush and the client area filled again with it before the text is drawn.
    if (TCalcCellColorsEvent calc = GetOnCalcCellColorsEvent(Parent()))
      calc(Parent(), Field(), {}, true, DC->Font(), DC->Brush());
    background = DC->Brush()->Color();
    if (fill) DC->FillRect(ClientRect());
  }
  TRect r = ClientRect();
  InflateRect(r, -1, -1);
  const std::string text = OwnPaintText();
  // A data grid's row line takes the top pixel of the cell.
  const int y = !IsInInspector(this) && CalcGridRowLines(Parent()) ? 2 : 1;
  const int x = OwnTextLeft(r, DC->TextWidth(text), y);
  int options = 0;
  if (copyInGrid || (IsFrameTransparent() && !FocusedState)) options |= dcNoFill;
  // A copy in an inspector's row is cut at its end with "...", as the inspector's own rows
  // are, starting inside the row.
  const bool cut = IsPaintCopyInInspector(this);
  if (cut) options |= dcEndEllipsis;
  DC->Brush()->SetColor(background);
  DrawCellText(DC, r, cut ? std::max(x - 1, 0) : x - 1, y - 1, text, taLeftJustify, options);
  if (highlight) DC->DrawFocusRect(GetEditClientRect());
  // Takes back the shifted origin, the clipping and the colours, so that the frame is drawn in
  // window coordinates and may reach outside the client area.
  DC->RestoreDC(saved);
  if (FFrame->IsFrameEffective()) DrawFrame(DC);
}

void TwwDBCustomDateTimePicker::DrawFrame(TCanvas* Canvas) {
  DrawEditFrame(this, FFrame.get(), Canvas, FocusedState || FMouseHighlight);
}

void TwwDBCustomDateTimePicker::CMMouseEnter(TMessage& Message) {
  TCustomEdit::CMMouseEnter(Message);
  MouseEnter();
}

void TwwDBCustomDateTimePicker::CMMouseLeave(TMessage& Message) {
  const TPoint pointer = ScreenToClient(GetCursorPos());
  // Moving onto the button's window counts as leaving the edit, although the pointer is still
  // inside the picker. Ignoring that keeps the highlight from flickering.
  if (PtInRect(ClientRect(), pointer)) return;
  TCustomEdit::CMMouseLeave(Message);
  MouseLeave();
}

void TwwDBCustomDateTimePicker::MouseEnter() {
  try {
    if (OnMouseEnter) OnMouseEnter(this);
  } catch (...) {
    return;
  }
  if (FFrame->IsFrameEffective() && !FocusedState && FFrame->MouseEnterSameAsFocus) {
    FMouseHighlight = true;
    Invalidate();
  }
}

void TwwDBCustomDateTimePicker::MouseLeave() {
  try {
    if (OnMouseLeave) OnMouseLeave(this);
  } catch (...) {
    return;
  }
  if (FFrame->IsFrameEffective() && !FocusedState && FFrame->MouseEnterSameAsFocus) {
    FMouseHighlight = false;
    // The transparent style is given when the window is created, so the flag has to be set before
    // RecreateWnd.
    if (IsFrameTransparent()) FFrame->PendingTransparent = true;
    RecreateWnd();
  }
}

void TwwDBCustomDateTimePicker::EnterFollowUps() {
  FMouseHighlight = false;
  if (FButtonEffects->Flat()) FButton->Invalidate();
  if (IsFrameTransparent()) {
    FFrame->PendingTransparent = false;
    // A focused picker must be opaque for the edit to show typing properly, so the style is taken
    // off the living window. Recreating it here would disturb the focus that is just arriving.
    SetWindowExStyle(WindowExStyle() & ~WS_EX_TRANSPARENT);
    Invalidate();
  } else if (FFrame->Enabled()) {
    Invalidate();
  }
}

void TwwDBCustomDateTimePicker::ExitFollowUps() {
  if (FButtonEffects->Flat()) FButton->Invalidate();
  if (IsFrameTransparent()) {
    FFrame->PendingTransparent = true;
    RecreateWnd();
    UpdateEditRect();
  } else if (FFrame->Enabled()) {
    Invalidate();
    InvalidateTransparent(this, false);
  }
}

// --- Drop-down ---------------------------------------------------------------------------------

bool TwwDBCustomDateTimePicker::IsDroppedDown() const { return FCalendar && FCalendar->Visible(); }

TDateTime TwwDBCustomDateTimePicker::DefaultDropDownValue() const {
  const TDateTime now = Now(), today = Trunc(now);
  // Whole days are compared, so a maximum of 45000.25 still admits day 45000 at any hour. When
  // today lies outside the limits, the nearer limit is offered instead.
  if (today > Trunc(EffectiveMaxDate())) return EffectiveMaxDate();
  if (today < Trunc(EffectiveMinDate())) return EffectiveMinDate();
  if (AutoFillDateAndTime) return IsDateOnly() || IsShortDateTimeFormat() ? today : now;
  return today;
}

void TwwDBCustomDateTimePicker::DropDown() {
  if (IsDroppedDown() || IsBoundUnlinked() || IsTimeKind()) return;
  if (!CanModifyValue()) {
    HidePickerCaret();
    TCustomEdit::SetReadOnly(true);
    return;
  }
  TCustomEdit::SetReadOnly(false);
  // Saved before typed text is committed, so that cancelling the calendar also takes back what was
  // typed before it opened.
  DropDownValue = CurrentValue;
  if (TypingActive) CommitTyping();
  TypingActive = false;
  HidePickerCaret();
  if (!FCalendar) {
    FCalendar = new TwwPopupCalendar(this);
    // Hidden before it gets its parent, so that it does not appear at a wrong place before
    // PlaceCalendar has run.
    FCalendar->SetVisible(false);
    FCalendar->SetParent(this);
  }
  FCalendar->SetBorderStyle(bsSingle);
  FCalendar->SetCalColors(FCalendarAttributes->Colors());
  FCalendar->OnCalcBoldDay = OnCalcBoldDay;
  FCalendar->SetOptions(FCalendarAttributes->Options());
  // The old limits may cross the new ones: the maximum is lifted first.
  FCalendar->SetMaxDate(0);
  FCalendar->SetMinDate(EffectiveMinDate());
  FCalendar->SetMaxDate(EffectiveMaxDate());
  FCalendar->SetFont(FCalendarAttributes->Font());
  FCalendar->SetPopupYearOptions(FCalendarAttributes->PopupYearOptions());
  FCalendar->SetFirstDayOfWeek(FCalendarAttributes->FirstDayOfWeek());
  // Opening the calendar on an empty picker is itself a change: it gets a default date at once, so
  // the data set is put into edit state and the picker marked as modified first.
  if (Text().empty() || CurrentValue == 0) {
    EnsureEditing();
    MarkModified(true);
    if (Text().empty()) StoreValue(DefaultDropDownValue());
  }
  SetText(FormatValue(CurrentValue));
  FCalendar->SetCalendarDate(CurrentValue);
  SetSelStart(0);
  SetSelLength(0);
  // The handler runs before the calendar is placed, so a size or alignment it sets in the options
  // still counts for this drop-down.
  if (OnDropDown) OnDropDown(this);
  SavedShowHint = ShowHint();
  SetShowHint(false);
  PlaceCalendar();
  FCalendar->Show();
  FCalendar->BringToFront();
  if (!PickerMouseHook) PickerMouseHook = SetWindowsHookEx(WH_MOUSE, PickerMouseHookProc);
}

// Under the picker (above it when there is no room below), aligned as the options say.
void TwwDBCustomDateTimePicker::PlaceCalendar() {
  TRect minimum;
  FCalendar->Perform(MCM_GETMINREQRECT, 0, PointerParam(&minimum));
  // A height set in the options is used when it is at least what the calendar needs for a month; 0
  // or a smaller one gives that minimum. The width follows the same rule.
  const int height =
      FCalendarAttributes->Height != 0 && FCalendarAttributes->Height >= minimum.Bottom
          ? FCalendarAttributes->Height
          : minimum.Bottom;
  const int width = FCalendarAttributes->Width != 0 && FCalendarAttributes->Width >= minimum.Right
                        ? FCalendarAttributes->Width
                        : minimum.Right;
  const TRect picker = ScreenBounds(this);
  int y = picker.Top + Height() - 1;
  TRect work;
  GetWorkArea(work);
  // With the picker's top at 700, its height 21, a calendar 160 high and a work area from 0 to
  // 800, y starts at 720 and would end at 880, so the calendar goes up to 540. If it fits neither
  // way it stays below.
  if (y + height > work.Bottom && picker.Top - height >= work.Top) y = picker.Top - height;
  const int b = SystemButtonWidth();
  int x = picker.Left;
  switch (FCalendarAttributes->Alignment()) {
    // The calendar's right edge meets the button's left: a picker at 100 and 200 wide, a button of
    // 17 and a calendar of 180 give x = 102, so it covers 103 to 283 after the 1 added below.
    case wwdtaRight: x = picker.Left + Width() - b - width - 1; break;
    case wwdtaCenter: x = picker.Left + (Width() - width - b - 1) / 2; break;
    default: break;
  }
  // Past the right edge of the screen the calendar is moved left until its right edge meets the
  // picker's.
  if (x + width >= Screen->Width()) x = picker.Left + Width() - width - 1;
  if (FCalendarAttributes->Alignment() != wwdtaLeft) x = std::max(x, 0);
  FCalendar->SetBounds(x + 1, y, width, height);
}

void TwwDBCustomDateTimePicker::CloseUp(bool Accept) {
  // Hiding the calendar, the user's handler or the focus change can lead back here; the flag makes
  // such a nested call do nothing.
  if (ClosingUp || !IsDroppedDown()) return;
  ClosingUp = true;
  try {
    // Whatever control holds the mouse, often the calendar itself, must let go before it is
    // hidden, or later mouse messages would still go to it.
    if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE, 0, 0);
    FCalendar->Hide();
    TField* field = Field();
    if (!Accept) {
      StoreValue(DropDownValue);
    } else if (field && Text() != field->DisplayText() && CanEditValue()) {
      if (!Text().empty())
        SetDate(FCalendar->Date());
      else
        SetText("");
      MarkModified(true);
    }
    if (OnCloseUp) OnCloseUp(this);
    SetShowHint(SavedShowHint);
    Invalidate();
    SelectField();
    SelectAll();
  } catch (...) {
    ClosingUp = false;
    RemovePickerMouseHook();
    throw;
  }
  ClosingUp = false;
  RemovePickerMouseHook();
}

void TwwDBCustomDateTimePicker::WndProc(TMessage& Message) {
  FollowFormMove(*this, Message, [this] { PlaceCalendar(); });
  if (Message.Msg == WM_KEYDOWN && IsDroppedDown()) {
    auto key = static_cast<uint16_t>(Message.WParam);
    HandleDropDownKeys(key, KeyDataToShiftState(Message.LParam));
    // A key set to 0 has been used up, so neither the calendar nor the edit may see it.
    if (key == 0) {
      Message.Result = 1;
      return;
    }
    // Asked again because the key handler may have closed the calendar. The calendar moves first,
    // and its new date is then read back into the picker.
    if (IsDroppedDown()) {
      FCalendar->Perform(WM_KEYDOWN, key, Message.LParam);
      if (CanModifyValue()) {
        EnsureEditing();
        MarkModified(true);
        SetDate(FCalendar->Date());
      }
    }
  }
  TCustomEdit::WndProc(Message);
}

void TwwDBCustomDateTimePicker::DoExit() {
  TCustomEdit::DoExit();
  // The calendar is deleted by a posted message, once the focus change has run its course, as its
  // own code may still be running at this point.
  PostMessage(this, DestroyCalendarMessage(), 0, 0);
}

unsigned TwwDBCustomDateTimePicker::DestroyCalendarMessage() {
  // Registering by name gives a number that no other registered message shares; the static keeps
  // it after the first call.
  static const unsigned message = RegisterWindowMessage("IPDATEPICKERDESTROYCALENDAR");
  return message;
}

// The calendar lives while the picker has the focus.
void TwwDBCustomDateTimePicker::DestroyCalendarLater(TMessage& Message) {
  // The focus may have come back before the message arrived, and the calendar may then be in use
  // again.
  if (Focused() || !FCalendar) return;
  delete FCalendar;
  // Cleared so that IsDroppedDown answers false and the next DropDown creates a new calendar.
  FCalendar = nullptr;
}
