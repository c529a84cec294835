// The combo's parts, properties, layout, painting, focus and mouse. The drop-down protocol,
// the mouse hook and the keys are in fcComboDropDown.cpp.

#include "controls/fcCombo.h"

#include <algorithm>

#include "controls/fcCommon.h"
#include "controls/fcEditFrame.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/MessageQueue.h"
#include "framework/ScopeExit.h"
#include "framework/SystemMetrics.h"
#include "framework/WindowBorder.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"

namespace {

// The width of a system button: that of a vertical scroll bar, at least 15.
int SystemButtonWidth() { return std::max(GetSystemMetrics(SM_CXVSCROLL), 15); }

// The flat drop-down arrow: a black triangle, rows 7, 5, 3 and 1 pixels wide, on white.
void LoadDropDownGlyph(TBitmap* Glyph) {
  Glyph->SetSize(11, 8);
  TCanvas* canvas = Glyph->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 11, 8));
  // Row r covers x from 2 + r up to 8 - r. Row 0 gives x = 2 to 8, 7 pixels, and row 3 gives x = 5
  // alone, so the tip stands on the middle one of the 11 columns.
  for (int row = 0; row < 4; ++row)
    for (int x = 2 + row; x < 9 - row; ++x) canvas->SetPixels(x, 2 + row, clBlack);
}

// A null component counts as not loading. Callers pass Owner() straight in, and a combo created
// without an owner must still update its edit rectangle.
bool IsLoading(const TComponent* Component) {
  return Component && Component->ComponentState().Contains(csLoading);
}

}  // namespace

bool fcIsInDataGrid(const TControl* Control) {
  return Control && Control->Parent() &&
         fcIsClassByName(Control->Parent()->ClassInfo(), "TwwDBGrid");
}

// --- Companion classes -----------------------------------------------------------------------

// The window at the right edge that holds the button.
class TfcCustomCombo::TBtnWinControl : public TWinControl {
  FW_CLASS(TBtnWinControl, TWinControl)
 public:
  explicit TBtnWinControl(TfcCustomCombo* ACombo) : TWinControl(ACombo), FCombo(ACombo) {}

 protected:
  void WMEraseBkgnd(TMessage& Message) override {
    // FErasing is set while the branch below makes the parent repaint. Answering 1 without
    // painting then keeps that nested repaint from starting another one here.
    if (FCombo->FErasing || fcIsGridPaintCopy(FCombo)) {
      Message.Result = 1;
      return;
    }
    if (!FCombo->IsTransparentPaint()) {
      TWinControl::WMEraseBkgnd(Message);
      return;
    }
    // A pressed flat or transparent button has no background of its own to erase, so the parent is
    // made to redraw what lies beneath it before the button paints.
    const bool flatOrTransparent =
        FCombo->ButtonEffects()->Flat() || FCombo->ButtonEffects()->Transparent();
    if (flatOrTransparent && FCombo->Button()->State() == bsDown && FCombo->Parent()) {
      TRect area = BoundsRect();
      // BoundsRect() is in the combo's coordinates. Adding the combo's Left and Top gives the
      // parent's, which InvalidateRect on the parent expects.
      OffsetRect(area, FCombo->Left(), FCombo->Top());
      FCombo->Parent()->InvalidateRect(&area, false);
      // The flag must cover Update(), which paints at once. TfcDropDownButton::Paint and this
      // handler both return early while it is set, and the scope clears it even if painting
      // throws.
      TFlagScope erasing(FCombo->FErasing);
      FCombo->Parent()->Update();
    }
    Message.Result = 1;
  }
  void CMMouseLeave(TMessage& Message) override {
    TWinControl::CMMouseLeave(Message);
    // The look changes with the mouse just for a flat button without the focus: DrawButtonFace
    // draws the other cases the same whether the mouse is over the button or not.
    if (!FCombo->ButtonEffects()->Flat() || FCombo->FocusedState()) return;
    if (FCombo->IsTransparentPaint() && FCombo->Parent()) {
      if (IsParentTransparent(this)) {
        InvalidateTransparent(this);
      } else {
        TRect area = BoundsRect();
        // A single border puts the combo's client area 2 pixels inside its window. With the combo
        // at Left 100 and this window at 80, the area starts at 182 in the parent, not 180.
        const int offset = FCombo->BorderStyle() == bsSingle ? 2 : 0;
        OffsetRect(area, FCombo->Left() + offset, FCombo->Top() + offset);
        FCombo->Parent()->InvalidateRect(&area, true);
      }
    }
    Invalidate();
  }

 private:
  TfcCustomCombo* FCombo;
};

class TfcCustomCombo::TfcComboButtonEffects : public TfcButtonEffects {
 public:
  TfcComboButtonEffects(TfcCustomCombo* ACombo, TControl* AButton)
      : TfcButtonEffects(ACombo, AButton), FCombo(ACombo) {}
  // A refresh of the effects ends in UpdateButtonGlyph, which puts in the flat arrow when the
  // effects and the button style ask for it.
  void Refresh() override { FCombo->UpdateButtonGlyph(); }

 private:
  TfcCustomCombo* FCombo;
};

TfcDropDownButton::TfcDropDownButton(TfcCustomCombo* ACombo, TComponent* AOwner)
    : TSpeedButton(AOwner), FCombo(ACombo) {}

void TfcDropDownButton::Paint() {
  if (FCombo->FErasing) return;
  // At run time, a copy painted into a grid's cell shows the value without a button. The designer
  // still draws it.
  if (FCombo->ControlState.Contains(csPaintCopy) && !fcIsDesigning(FCombo) && fcIsInGrid(FCombo))
    return;
  const TRect r = ClientRect();
  bool defaultDraw = true;
  // Set before DrawButtonFace is called, because that method reads FMouseInButton to choose
  // between the flat and the raised look.
  FCombo->FMouseInButton = MouseInControl();
  const bool inDataGrid = fcIsInDataGrid(FCombo);
  const bool transparentArrow = FCombo->ButtonEffects()->Transparent() &&
                                FCombo->ButtonStyle() == TfcComboButtonStyle::cbsDownArrow;
  // An idle button with a glyph, outside a data grid, skips the drawn face and is left to the
  // inherited painting. So is a transparent arrow in any state. DrawButtonFace clears defaultDraw
  // when it has drawn the face itself, and leaves it set for a custom style.
  if ((Glyph()->Empty() || FCombo->FMouseInButton || FCombo->FocusedState() || inDataGrid) &&
      !transparentArrow)
    FCombo->DrawButtonFace(Canvas(), r, State(), FCombo->ControlState, defaultDraw);
  if (defaultDraw) TSpeedButton::Paint();
  // A flat button gets its edge just while the mouse is over it, while the combo has the focus, or
  // in a data grid. It is drawn last so that neither the face nor the glyph covers it.
  if (FCombo->FMouseInButton || !FCombo->ButtonEffects()->Flat() || FCombo->FocusedState() ||
      inDataGrid) {
    TRect edge = r;
    Canvas()->DrawEdge(edge, State() == bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
}

void TfcDropDownButton::MouseMove(TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseMove(Shift, X, Y);
  // Leaving the pressed button is turned into a release at the current point. As that point is
  // outside the button, the inherited handling sees a release that is not a click. The capture is
  // dropped afterwards if it is still held.
  if (Shift.Contains(ssLeft) && FState == bsDown && !PtInRect(ClientRect(), {X, Y})) {
    Perform(WM_LBUTTONUP, 0, PointToLParam(X, Y));
    if (MouseCapture()) SetMouseCapture(false);
  }
}

void TfcDropDownButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (Flat() || FCombo->ButtonEffects()->Transparent()) FCombo->RefreshButtonArea();
}

// --- Creation --------------------------------------------------------------------------------

unsigned TfcCustomCombo::DropDownMessage() {
  // Windows returns the same number for the same string, so the static needs to register it just
  // once and all combos share the value.
  static const unsigned message = RegisterWindowMessage("FCCOMBODROPDOWNMESSAGE");
  return message;
}

TfcCustomCombo::TfcCustomCombo(TComponent* AOwner)
    : TCustomEdit(AOwner), FMeasureCanvas(std::make_unique<TCanvas>()) {
  // Lets hosts paint copies of the control into other cells. The button host and the button get
  // the same style further down, as they are separate controls inside the combo.
  ControlStyle.Include(csReplicatable);
  // The frame is created before the other parts because IsTransparentPaint, UpdateButtonPosition
  // and GetEditRect use FFrame without testing it.
  FFrame = std::make_unique<TfcEditFrame>(this);
  FBtnParent = new TBtnWinControl(this);
  FBtnParent->ControlStyle.Include(csReplicatable);
  FBtnParent->SetBounds(0, 0, std::max(GetSystemMetrics(SM_CXVSCROLL) + 4, 17), 17);
  FBtnParent->SetParent(this);
  FButton = new TfcDropDownButton(this, this);
  FButton->ControlStyle.Include(csReplicatable);
  FButton->SetBounds(0, 0, FBtnParent->Width(), FBtnParent->Height());
  FButton->SetWidth(SystemButtonWidth());
  FButton->SetParent(FBtnParent);
  FButton->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y) { ButtonMouseDown(Sender, Button, Shift, X, Y); };
  // The effects object is given the button, so FButton must exist by now.
  FButtonEffects = std::make_unique<TfcComboButtonEffects>(this, FButton);
  FDataLink = std::make_unique<TFieldDataLink>();
  FDataLink->Control = this;
  FDataLink->OnDataChange = [this](TObject* Sender) { DataChange(Sender); };
  FDataLink->OnEditingChange = [this](TObject* Sender) { EditingChange(Sender); };
  FDataLink->OnUpdateData = [this](TObject* Sender) { UpdateData(Sender); };
  (void)DropDownMessage();
}

TfcCustomCombo::~TfcCustomCombo() {
  RemoveComboMouseHook();
  // The handlers are cleared before the link is destroyed, so that detaching from the data source
  // cannot call back into a combo that is half gone.
  FDataLink->OnDataChange = nullptr;
  FDataLink->OnEditingChange = nullptr;
  FDataLink->OnUpdateData = nullptr;
  FDataLink.reset();
}

void TfcCustomCombo::Loaded() {
  // A ButtonWidth of 0 stands for the system width, which is worked out here again once the stored
  // properties have been read.
  if (FButtonWidth == 0) FButton->SetWidth(SystemButtonWidth());
  if (Parent() || Owner()) UpdateButtonPosition();
  TCustomEdit::Loaded();
}

void TfcCustomCombo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Multi-line, so that the formatting rectangle can be set.
  Params.Style =
      (Params.Style & ~(ES_WANTRETURN | ES_AUTOVSCROLL)) | WS_CLIPCHILDREN | ES_MULTILINE;
  // TransparentWindow is off while the combo has the focus, so a window created again during
  // editing is opaque. CMEnter clears it and MouseLeave sets it.
  if (IsTransparentPaint() && FFrame->TransparentWindow) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TfcCustomCombo::CreateWnd() {
  TCustomEdit::CreateWnd();
  if (BorderStyle() == bsNone && AutoSize() && !fcIsInGrid(this)) FFrame->AdjustFrameHeight();
  // A new edit window starts with its own default formatting rectangle, so it is set again after
  // each creation, once the height has been settled above.
  UpdateEditRect();
  // A parent that clips its children would leave the area under the transparent combo unpainted.
  if (IsTransparentPaint() && Parent()) fcRemoveClipChildren(Parent());
}

bool TfcCustomCombo::IsTransparentPaint() const {
  return FFrame->Transparent() && FFrame->IsFrameEffective() && !fcIsDesigning(this);
}

uint32_t TfcCustomCombo::CutInInspector() const {
  return fcIsInspectorPaintCopy(this) ? DT_END_ELLIPSIS : 0;
}

TCanvas* TfcCustomCombo::MeasureCanvas() {
  // The font is copied at each call, so a measurement follows a font change without further
  // notice. The canvas stays the combo's own, and callers must not free it.
  FMeasureCanvas->Font()->Assign(Font());
  return FMeasureCanvas.get();
}

// --- Properties ------------------------------------------------------------------------------

void TfcCustomCombo::SetAlignmentVertical(TfcAlignVertical Value) {
  if (Value == FAlignmentVertical) return;
  FAlignmentVertical = Value;
  Invalidate();
}

void TfcCustomCombo::SetButtonStyle(TfcComboButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  if (HandleAllocated()) RecreateWnd();
  UpdateButtonGlyph();
  FButton->Invalidate();
}

TBitmap* TfcCustomCombo::ButtonGlyph() const { return FButton->Glyph(); }

void TfcCustomCombo::SetButtonGlyph(TBitmap* Value) {
  FButton->SetGlyph(Value);
  Invalidate();
}

void TfcCustomCombo::SetButtonWidth(int Value) {
  if (Value == FButtonWidth) return;
  // The field keeps the value as given, 0 included, and the button alone receives the resolved
  // width. A later Loaded can therefore still tell the default from a chosen width.
  FButtonWidth = Value;
  FButton->SetWidth(Value == 0 ? SystemButtonWidth() : Value);
  UpdateButtonPosition();
}

TWinControl* TfcCustomCombo::ButtonHost() const { return FBtnParent; }

bool TfcCustomCombo::ShowButton() const { return FBtnParent->Visible(); }

void TfcCustomCombo::SetShowButton(bool Value) {
  if (Value == FBtnParent->Visible()) return;
  FBtnParent->SetVisible(Value);
  UpdateButtonPosition();
  if (!IsLoading(Owner())) UpdateEditRect();
  Invalidate();
}

void TfcCustomCombo::SetStyle(TfcComboStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Without a window, or while loading, just the field is stored. WMSetFocus applies the list
  // style when the focus arrives.
  if (!HandleAllocated() || IsLoading(this)) return;
  if (FStyle == csDropDownList) {
    // This sets the edit's own read-only state and leaves FReadOnly alone, so IsReadOnly does not
    // report a list-style combo as read-only.
    TCustomEdit::SetReadOnly(true);
    HideEditCaret();
  } else {
    ShowEditCaret();
  }
}

void TfcCustomCombo::SetReadOnly(bool Value) {
  FReadOnly = Value;
  TCustomEdit::SetReadOnly(Value);
}

void TfcCustomCombo::UpdateButtonGlyph() {
  // A custom style keeps the glyph the user gave it.
  if (FButtonStyle == TfcComboButtonStyle::cbsCustom) return;
  if ((FButtonEffects->Flat() || FButtonEffects->Transparent()) &&
      FButtonStyle == TfcComboButtonStyle::cbsDownArrow) {
    TBitmap glyph;
    LoadDropDownGlyph(&glyph);
    FButton->SetGlyph(&glyph);
  }
}

// --- Data link -------------------------------------------------------------------------------

TDataSource* TfcCustomCombo::DataSource() const { return FDataLink->DataSource(); }

void TfcCustomCombo::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  // The source reports its destruction to this combo, and Notification then clears the link
  // instead of leaving a dangling pointer.
  if (Value) Value->FreeNotification(this);
}

const std::string& TfcCustomCombo::DataField() const { return FDataLink->FieldName(); }

void TfcCustomCombo::SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }

TField* TfcCustomCombo::Field() const { return FDataLink->Field(); }

bool TfcCustomCombo::BoundWithoutField() const {
  return !Field() && (DataSource() || !DataField().empty());
}

void TfcCustomCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  // DataSource() goes through FDataLink, so the link is tested first: it is null until late in the
  // constructor.
  if (Operation == opRemove && FDataLink && AComponent == DataSource()) SetDataSource(nullptr);
}

void TfcCustomCombo::DataChange(TObject* Sender) {
  const TField* field = Field();
  if (!field) {
    SetText(fcIsDesigning(this) ? Name() : std::string());
    return;
  }
  // A string field's size limits the typing, but a MaxLength set by the user, that is any value
  // other than 0, is kept.
  if (!fcIsDesigning(this) && dynamic_cast<const TStringField*>(field) && MaxLength() == 0)
    SetMaxLength(field->Size());
  // The raw edit text is shown just while the combo has the focus and the field can be modified.
  // Otherwise the field's formatted display text appears.
  SetText(FFocused && FDataLink->CanModify() ? field->Text() : field->DisplayText());
}

void TfcCustomCombo::EditingChange(TObject* Sender) {
  // The edit accepts typing while the dataset is being edited. EditCanModify is what starts that
  // editing for a bound combo.
  TCustomEdit::SetReadOnly(!FDataLink->Editing());
}

void TfcCustomCombo::UpdateData(TObject* Sender) {
  TField* field = Field();
  // An unchanged text is not assigned, so leaving the combo untouched does not write to the field.
  if (field->Text() != Text()) field->SetText(Text());
}

// --- Value -----------------------------------------------------------------------------------

bool TfcCustomCombo::IsReadOnly() const {
  const TField* field = Field();
  return FReadOnly || FDataLink->ReadOnly() || (field && !field->CanModify());
}

void TfcCustomCombo::SetModified(bool Value) {
  const TDataSource* source = DataSource();
  // The link is told of a change just while the dataset is in edit or insert state. The edit's own
  // flag follows in either case.
  if (Value && source && (source->State() == dsEdit || source->State() == dsInsert))
    FDataLink->Modified();
  TCustomEdit::SetModified(Value);
}

bool TfcCustomCombo::EditCanModify() {
  if (IsReadOnly()) return false;
  TDataSource* source = DataSource();
  // With AutoEdit off, the user must have started editing or inserting already; the combo does not
  // do it for them.
  if (source && !source->AutoEdit && source->State() != dsEdit && source->State() != dsInsert)
    return false;
  return Field() ? FDataLink->Edit() : true;
}

void TfcCustomCombo::Reset() {
  // Resetting the link shows the field's value again through DataChange. The modified flag is
  // cleared afterwards, since setting the text may touch it.
  if (Field()) FDataLink->Reset();
  SelectAll();
  SetModified(false);
  Invalidate();
}

// The caret at the text's start: a name wider than the box is shown from its beginning, and
// typing replaces it whole all the same.
void TfcCustomCombo::SelectAll() { Perform(EM_SETSEL, static_cast<intptr_t>(Text().size()), 0); }

void TfcCustomCombo::Change() {
  if (!Field()) TCustomEdit::SetModified(true);
  TCustomEdit::Change();
}

void TfcCustomCombo::DoEnter() {
  TCustomEdit::DoEnter();
  // Together with Change, this makes the flag of an unbound combo mean "changed since the focus
  // came in". A bound combo leaves that to its link.
  if (!Field()) TCustomEdit::SetModified(false);
}

void TfcCustomCombo::HideEditCaret() {
  if (!HandleAllocated()) return;
  HideCaret(this);
  TCustomEdit::SetReadOnly(true);
}

void TfcCustomCombo::ShowEditCaret() {
  if (!HandleAllocated()) return;
  ShowCaret(this);
  TCustomEdit::SetReadOnly(false);
}

// --- Edit rectangle and button ---------------------------------------------------------------

// The edit's rectangles are laid out from the left, beside a button at the right; right to
// left they are mirrored over the client width where they meet the window (the formatting
// rectangle, invalidations) and the painting that uses them runs on a mirrored canvas.
int TfcCustomCombo::LaidOutButtonLeft() const {
  // UpdateButtonPosition mirrors the host's rectangle right to left, and mirroring it again gives
  // the left-to-right place back. In a client width of 120, a host at 0 to 17 yields 103.
  return LayoutInClient(this, FBtnParent->BoundsRect()).Left;
}

void TfcCustomCombo::GetEditClientRect(TRect& R) {
  R = ClientRect();
  if (ShowButton()) R.Right = LaidOutButtonLeft();
}

void TfcCustomCombo::GetEditRect(TRect& R) {
  R.Bottom = ClientHeight() + 1;
  R.Right = ShowButton() ? LaidOutButtonLeft() - 2 : ClientWidth() - 2;
  R.Top = GetTopOffset();
  // The first case that fits wins: an inspector's row, then an effective frame, then no border.
  // The indent of a descendant is added on top of whichever was chosen.
  if (fcIsInInspector(this)) {
    R.Left = 1;
    R.Top = 1;
  } else if (FFrame->IsFrameEffective()) {
    // The margins are taken on a copy because just Left and Top are wanted. Right and Bottom must
    // stay as laid out beside the button.
    TRect margins = R;
    FFrame->GetFrameMargins(margins);
    R.Left = margins.Left;
    R.Top = margins.Top;
  } else if (BorderStyle() == bsNone) {
    R.Left = fcIsInGrid(this) ? 2 : 1;
  } else {
    R.Left = 0;
  }
  R.Left += GetLeftIndent();
}

void TfcCustomCombo::UpdateEditRect() {
  TRect r;
  GetEditRect(r);
  r = LayoutInClient(this, r);
  // Windows honours this message for multi-line edits alone, hence ES_MULTILINE in CreateParams.
  // The NP form does not redraw the text.
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

int TfcCustomCombo::GetTopOffset() {
  int top = 0;
  if (BorderStyle() == bsNone) {
    top = fcIsInGrid(this) ? 2 : 1;
    // A data grid without row lines (0x40) and tabs (0x80) among its options.
    if (fcIsInDataGrid(this) && (fcGetGridOptions(this) & 0xC0) == 0) top = 1;
  }
  // Without a border the centring is added to the offset above: height 24 and text 13 give 1 + (24
  // - 13 - 2) / 2 = 5. With a border it stands alone: (24 - 13 - 5) / 2 = 3.
  if (FAlignmentVertical == fcavCenter) {
    const int textHeight = MeasureCanvas()->TextHeight("A");
    if (BorderStyle() == bsNone)
      top += (Height() - textHeight - 2) / 2;
    else
      top = (Height() - textHeight - 5) / 2;
  }
  return top;
}

int TfcCustomCombo::GetButtonAreaWidth() { return FBtnParent->Width(); }
int TfcCustomCombo::GetButtonAreaLeft() { return LaidOutButtonLeft() - 1; }

void TfcCustomCombo::UpdateButtonPosition() {
  // An effective frame keeps 2 pixels free around the button. For a width of 120 and a button of
  // 17, a borderless framed combo puts the host at 101, and a single border puts it at 99, so that
  // it ends at 116.
  const int m = FFrame->IsFrameEffective() ? 2 : 0;
  const int bw = FButton->Width();
  // Right to left, the button stands at the left edge.
  if (BorderStyle() == bsSingle)
    FBtnParent->SetBoundsRect(
        LayoutInClient(this, Bounds(Width() - bw - 4, m, bw, ClientHeight() - m)));
  else
    FBtnParent->SetBoundsRect(
        LayoutInClient(this, Bounds(Width() - bw - m, m, bw, ClientHeight() - 2 * m)));
  // The designer shows hidden controls too, so a hidden host is moved past the right edge there.
  if (!FBtnParent->Visible() && fcIsDesigning(this)) FBtnParent->SetLeft(Width());
  if (BorderStyle() == bsNone)
    FButton->SetBounds(0, -1, bw, FBtnParent->Height() + 1);
  else
    FButton->SetBounds(0, 0, bw, FBtnParent->Height());
  // The text ends 2 pixels before the button, so the edit rectangle must follow each move of the
  // host.
  UpdateEditRect();
}

// The window takes the new alignment, and the button moves to the other side.
void TfcCustomCombo::CMBiDiModeChanged(TMessage& Message) {
  TCustomEdit::CMBiDiModeChanged(Message);
  if (HandleAllocated()) RecreateWnd();
  UpdateButtonPosition();
}

void TfcCustomCombo::WMSize(TMessage& Message) {
  TCustomEdit::WMSize(Message);
  UpdateButtonPosition();
  UpdateEditRect();
}

void TfcCustomCombo::CMFontChanged(TMessage& Message) {
  TCustomEdit::CMFontChanged(Message);
  // A font change can give the edit new side margins. They are zeroed for a framed combo, whose
  // insets come from the formatting rectangle set next.
  if (FFrame->Enabled()) Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  if (!IsLoading(Owner())) UpdateEditRect();
}

void TfcCustomCombo::CMEnabledChanged(TMessage& Message) {
  TCustomEdit::CMEnabledChanged(Message);
  FButton->SetEnabled(Enabled());
}

void TfcCustomCombo::DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState ButtonState,
                                    TControlState AControlState, bool& DefaultDraw) {
  if (FButtonStyle == TfcComboButtonStyle::cbsCustom) return;
  DefaultDraw = false;
  // FMouseInButton is the state recorded at the start of the button's last Paint.
  const bool flatLook = FButtonEffects->Flat() && !FMouseInButton && !FFocused;
  if (FButtonStyle == TfcComboButtonStyle::cbsDownArrow)
    fcDrawComboButton(Canvas, R, ButtonState, AControlState, Enabled());
  else
    fcDrawEllipsisButton(Canvas, R, ButtonState, AControlState, FButtonEffects->Transparent(),
                         flatLook);
}

void TfcCustomCombo::RefreshButtonArea() {
  if ((FButtonEffects->Flat() || FButtonEffects->Transparent()) && Parent()) {
    TRect area = FBtnParent->BoundsRect();
    OffsetRect(area, Left(), Top());
    // The parent repaints at once, and the button is invalidated after that, so it draws over the
    // fresh background and not beneath it.
    Parent()->InvalidateRect(&area, false);
    Parent()->Update();
  }
  FButton->Invalidate();
}

// --- Painting --------------------------------------------------------------------------------

void TfcCustomCombo::PaintWindow(TCanvas* DC) {
  // When own is true the combo draws the value itself through PaintText. Otherwise the edit paints
  // first and a descendant adds to it in PaintContents.
  const bool own = ((FFrame->Enabled() || OwnerPaintsUnfocused()) && !FFocused) ||
                   ControlState.Contains(csPaintCopy);
  if (!own) TCustomEdit::PaintWindow(DC);
  const int border = (Width() - ClientWidth()) / 2;
  const int saved = DC->SaveDC();
  if (border > 0) {
    if (own) {
      DC->Brush()->SetColor(Color());
      DC->FillRect(Rect(0, 0, Width(), Height()));
      PaintBorder(DC, Rect(0, 0, Width(), Height()), WindowStyle(), WindowExStyle());
    }
    const TPoint origin = DC->WindowOrg();
    // The canvas covers the whole window, so the origin is moved to the client corner: a width of
    // 120 with a client width of 116 gives a shift of 2. The clipping then protects the border.
    DC->SetWindowOrg({origin.X - border, origin.Y - border});
    DC->IntersectClipRect(ClientRect());
  }
  // The canvas reflects about its device origin, so the width is widened by the shift of the
  // window origin: a copy painted into a cell away from that origin (an inspector row right to
  // left) is reflected within its own client area, not pushed out of the cell.
  if (UseRightToLeftAlignment()) DC->SetMirroring(true, ClientWidth() - 2 * DC->WindowOrg().X);
  if (own) {
    TRect r;
    GetEditClientRect(r);
    // The field is read directly, not through the edit's text, so a bound copy shows the record
    // the field stands on at that moment.
    PaintText(DC, r, true, false, Field() ? Field()->AsString() : Text());
  } else {
    PaintContents(DC);
  }
  DC->RestoreDC(saved);
  // The frame is the window's, drawn here alone and unmirrored: descendants paint only the value,
  // whose drawing is reflected right to left.
  if (FFrame->IsFrameEffective()) DrawFrame(DC);
}

void TfcCustomCombo::DrawFrame(TCanvas* Canvas) {
  DrawEditFrame(this, FFrame.get(), Canvas, FFocused);
}

// --- Focus -----------------------------------------------------------------------------------

void TfcCustomCombo::CMEnter(TMessage& Message) {
  // When a mouse press brings the focus, the selection is left to the click, which places the
  // caret.
  if (AutoSelect() && !ControlState.Contains(csLButtonDown)) SelectAll();
  TCustomEdit::CMEnter(Message);
  // This switches a bound combo to its edit text through DataChange.
  SetFocused(true);
  if (FButtonEffects->Flat()) FButton->Invalidate();
  if (IsTransparentPaint()) {
    FFrame->TransparentWindow = false;
    SetWindowExStyle(WindowExStyle() & ~WS_EX_TRANSPARENT);
    Invalidate();
  }
  if (FFrame->Enabled()) Invalidate();
}

void TfcCustomCombo::SetFocused(bool Value) {
  if (Value == FFocused) return;
  FFocused = Value;
  // FFocused must have its new value by now, because DataChange, reached through this reset,
  // chooses between edit text and display text by it.
  if (Field()) FDataLink->Reset();
}

void TfcCustomCombo::CMExit(TMessage& Message) {
  try {
    // Writing the value back may throw, for instance on text the field rejects. It comes first, so
    // FFocused is then still true, the catch selects the text and takes the focus back, and the
    // inherited exit does not run.
    FDataLink->UpdateRecord();
    SetFocused(false);
    if (FButtonEffects->Flat()) FButton->Invalidate();
    if (IsTransparentPaint()) {
      SetWindowExStyle(WindowExStyle() | WS_EX_TRANSPARENT);
      UpdateEditRect();
      FFrame->InvalidateFrameArea(true, true);
    }
    if (FFrame->Enabled()) Invalidate();
  } catch (...) {
    SelectAll();
    SetFocus();
    throw;
  }
  TCustomEdit::CMExit(Message);
}

void TfcCustomCombo::WMKillFocus(TMessage& Message) {
  TCustomEdit::WMKillFocus(Message);
  TWinControl* container = GetDropDownContainer();
  auto* receiving = Message.FocusedWnd();
  // Focus moving into the pop-up itself must not close it. Any other receiver closes it with
  // acceptance of the current item.
  if (container && container->HandleAllocated() && receiving != container) CloseUp(true);
  if (FStyle == csDropDownList) Invalidate();
}

void TfcCustomCombo::WMSetFocus(TMessage& Message) {
  TCustomEdit::WMSetFocus(Message);
  if (FStyle != csDropDownList) return;
  Invalidate();
  // Hides of the caret add up in Windows, so one is undone before the next is made, and repeated
  // focusing does not pile them up. HideEditCaret must come second: it also leaves the edit
  // read-only.
  ShowEditCaret();
  HideEditCaret();
}

void TfcCustomCombo::CMTextChanged(TMessage& Message) {
  if (IsTransparentPaint() && !FFocused) FFrame->InvalidateFrameArea(false, true);
  TCustomEdit::CMTextChanged(Message);
  // In a grid, a new text is reported at once, without waiting for the exit.
  if (fcIsInGrid(this)) Change();
}

// --- Mouse and cursor ------------------------------------------------------------------------

void TfcCustomCombo::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseMove(Shift, X, Y);
  // SetCursor reaches CMCursorChanged, which would otherwise store the arrow as the user's cursor
  // and lose the one to restore.
  TFlagScope settingCursor(FSettingCursor);
  SetCursor(FStyle == csDropDownList ? crArrow : FSavedCursor);
}

void TfcCustomCombo::CMCursorChanged(TMessage& Message) {
  TCustomEdit::CMCursorChanged(Message);
  if (!FSettingCursor) FSavedCursor = Cursor();
}

void TfcCustomCombo::CMMouseEnter(TMessage& Message) {
  TCustomEdit::CMMouseEnter(Message);
  MouseEnter();
}

void TfcCustomCombo::CMMouseLeave(TMessage& Message) {
  // Moving onto the button's window also counts as leaving the edit. As the pointer is still
  // inside the client area, nothing is done.
  if (PtInRect(ClientRect(), ScreenToClient(GetCursorPos()))) return;
  TCustomEdit::CMMouseLeave(Message);
  MouseLeave();
}

void TfcCustomCombo::MouseEnter() {
  try {
    if (OnMouseEnter) OnMouseEnter(this);
  } catch (...) {
    // An exception in the handler is swallowed, and the highlighted frame is not drawn in that
    // case.
    return;
  }
  if (FFrame->IsFrameEffective() && !FFocused && FFrame->MouseEnterSameAsFocus && Showing()) {
    // The frame is drawn as if focused straight onto the surface, and FFocused stays false.
    // MouseLeave draws it back the same way.
    DrawEditFrame(this, FFrame.get(), Surface()->Canvas(), true);
    PresentArea(ClientRect());
  }
}

void TfcCustomCombo::MouseLeave() {
  try {
    if (OnMouseLeave) OnMouseLeave(this);
  } catch (...) {
    return;
  }
  if (!FFrame->IsFrameEffective() || FFocused || !FFrame->MouseEnterSameAsFocus) return;
  if (Showing()) {
    DrawEditFrame(this, FFrame.get(), Surface()->Canvas(), false);
    PresentArea(ClientRect());
  }
  // Must precede RecreateWnd, since CreateParams reads this flag to decide on the transparent
  // window style.
  if (IsTransparentPaint()) FFrame->TransparentWindow = true;
  RecreateWnd();
}

void TfcCustomCombo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseDown(Button, Shift, X, Y);
  if (FStyle != csDropDownList) return;
  if (IsDroppedDown() || Button != mbLeft) {
    CloseUp(true);
    return;
  }
  // Posted, not called, so that the pop-up opens after this press has been handled. The capture is
  // released as well, or the mouse would stay with the edit.
  PostMessage(this, DropDownMessage(), 0, 0);
  if (MouseCapture()) SetMouseCapture(false);
}
