/*
 * Gives an edit a pair of arrow buttons that step its number, date or time. Clicks, the repeat
 * timer of a held button and the up and down keys all lead to Step, which reads the text through
 * Value and writes the result through SetValue, held to the limits by CheckValue. The text itself
 * holds the value, so what was typed is checked again when the focus leaves. Buttons find the edit
 * through their parents and share its effects and focus for their look, while its EraseGuard flag
 * stops them from painting during a repaint of the background behind them.
 */
#include "inspector/wwDBSpinEdit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/Beep.h"
#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "framework/TypInfo.h"
#include "framework/db/Fields.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDateTimeText.h"

namespace {

constexpr unsigned FirstRepeatDelay = 400;
constexpr unsigned RepeatInterval = 100;

// The constant exists for its initializer, which registers the properties when the program starts.
const bool SpinEditPublished = [] {
  PublishOrdProp<TwwSpinButton>(
      "Flat", tkEnumeration, [](TwwSpinButton* b) { return b->Flat(); },
      [](TwwSpinButton* b, int64_t v) { b->SetFlat(v != 0); });
  PublishObjectProp<TwwDBSpinEdit>("ButtonEffects",
                                   [](TwwDBSpinEdit* e) { return e->ButtonEffects(); });
  return true;
}();

// The arrow glyph: a black triangle 7 pixels wide at its base and 4 rows high in the top
// four rows of a 9 x 5 picture, on an olive background that the button leaves out.
void DrawSpinGlyph(TBitmap* Glyph, bool Up) {
  Glyph->SetPixelFormat(pf4bit);
  Glyph->SetSize(9, 5);
  TCanvas* canvas = Glyph->Canvas();
  canvas->Brush()->SetColor(clOlive);
  canvas->FillRect(Rect(0, 0, 9, 5));
  canvas->Brush()->SetColor(clBlack);
  for (int row = 0; row < 4; ++row) {
    // Pixels to each side of column 4: the up arrow covers column 4 alone in row 0 and columns 1
    // to 7 in row 3. The down arrow runs the other way.
    const int half = Up ? row : 3 - row;
    canvas->FillRect(Rect(4 - half, row, 5 + half, row + 1));
  }
}

bool IsDown(TButtonState State) { return State == bsDown || State == bsExclusive; }

}  // namespace

// The button pair's look follows the effects: a flat or transparent pair lets the edit
// paint under it.
class TwwDBSpinEdit::TwwComboButtonEffects : public TwwButtonEffects {
  FW_CLASS(TwwComboButtonEffects, TwwButtonEffects)
 public:
  using TwwButtonEffects::TwwButtonEffects;

 protected:
  void RefreshButtonStyle() override {
    TWinControl* edit = Edit();
    // Without a window there is no style to change yet; CreateParams makes the choice when the
    // window is created.
    if (edit->HandleAllocated()) {
      uint32_t style = edit->WindowStyle();
      edit->SetWindowStyle(Flat() || Transparent() ? style & ~WS_CLIPCHILDREN
                                                   : style | WS_CLIPCHILDREN);
    }
    Button()->Invalidate();
  }
};

// --- TwwTimerSpeedButton -------------------------------------------------------------------

TwwTimerSpeedButton::TwwTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}

TwwTimerSpeedButton::~TwwTimerSpeedButton() = default;

// The button's parent is the pair and the pair's parent is the edit. Null when the button is used
// elsewhere, so callers must test for it.
TwwDBSpinEdit* TwwTimerSpeedButton::SpinEdit() const {
  return Parent() ? dynamic_cast<TwwDBSpinEdit*>(Parent()->Parent()) : nullptr;
}

void TwwTimerSpeedButton::Paint() {
  TwwDBSpinEdit* edit = SpinEdit();
  if (!edit) return TSpeedButton::Paint();
  // Stays silent while the background behind the pair is repainted, and for copies of the edit
  // painted in a grid outside the designer.
  if (edit->EraseGuard || (IsPaintCopyInGrid(edit) && !IsDesigning(edit))) return;
  const bool flat = edit->ButtonEffects()->Flat();
  if ((MouseInside || edit->EditFocused()) && !edit->ButtonEffects()->Transparent()) {
    // The face has the edit's size, not the button's, so the button shows just the part that falls
    // within it. The button's own edge is drawn last.
    TRect face = Rect(0, 0, edit->Width(), edit->Height());
    Canvas()->DrawFrameControl(
        face, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (IsDown(FState) ? DFCS_PUSHED : 0));
  }
  TSpeedButton::Paint();
  // A flat button at rest has no edge; it appears under the mouse or while the edit has the focus.
  if (flat && !MouseInside && !edit->EditFocused()) return;
  TRect r = ClientRect();
  Canvas()->DrawEdge(r, FState == bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// The base class goes first so that the button is already down when its area is repainted. Holding
// the left button then repeats the click, first after 400 ms and then each 100 ms.
void TwwTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  RepaintButtonArea();
  if (!RepeatAllowed || Button != mbLeft) return;
  if (!FRepeatTimer) {
    // Made on first use and owned by the button, which frees it.
    FRepeatTimer = new TTimer(this);
    FRepeatTimer->OnTimer = [this](TObject*) { TimerExpired(); };
  }
  // Set again on each press, because TimerExpired leaves the short interval behind.
  FRepeatTimer->SetInterval(FirstRepeatDelay);
  FRepeatTimer->SetEnabled(true);
}

void TwwTimerSpeedButton::TimerExpired() {
  FRepeatTimer->SetInterval(RepeatInterval);
  // The timer keeps running while the mouse slides off the held button, but clicks pause until the
  // button is down again.
  if (FState != bsDown || GetCaptureControl() != this) return;
  try {
    Click();
  } catch (...) {
    // Stops the repeat when a click fails; otherwise the same error would come back with each tick
    // while the button is held.
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TwwTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  RepaintButtonArea();
}

void TwwTimerSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  // Works from the cursor's place on screen rather than from X and Y. Points on the right and
  // bottom border count as inside.
  const TPoint p = ScreenToClient(GetCursorPos());
  const bool inside = p.X >= 0 && p.X <= Width() && p.Y >= 0 && p.Y <= Height();
  if (inside != MouseInside) {
    MouseInside = inside;
    TwwDBSpinEdit* edit = SpinEdit();
    // A flat button changes its look when the mouse goes, so an edit without focus is repainted
    // whole.
    if (!inside && Flat() && edit && !edit->Focused()) edit->Invalidate();
  }
  TSpeedButton::MouseMove(Shift, X, Y);
}

// Leaving the edit across its button leaves the edit too.
void TwwTimerSpeedButton::CMMouseLeave(TMessage& Message) {
  MouseInside = false;
  TSpeedButton::CMMouseLeave(Message);
  TwwDBSpinEdit* edit = SpinEdit();
  // Moving from the button onto the text is not leaving the edit, so the message is passed on only
  // when the cursor is outside its client area.
  if (edit && !PtInRect(edit->ClientRect(), edit->ScreenToClient(GetCursorPos())))
    edit->Perform(CM_MOUSELEAVE, 0, 0);
}

// A flat or transparent pair shows what lies behind it, so the edit's parent has to repaint that
// area. Other looks need nothing here.
void TwwTimerSpeedButton::RepaintButtonArea() {
  TwwDBSpinEdit* edit = SpinEdit();
  if (!edit || !edit->Parent() ||
      !(edit->ButtonEffects()->Flat() || edit->ButtonEffects()->Transparent()))
    return;
  // The pair's bounds are in the edit's coordinates and are moved into those of the edit's parent:
  // a pair at 80 in an edit whose client area starts at 12 lies at 92.
  TRect area = Parent()->BoundsRect();
  const TPoint origin = edit->Parent()->ScreenToClient(edit->ClientOrigin());
  OffsetRect(area, origin.X, origin.Y);
  edit->Parent()->InvalidateRect(&area, false);
  edit->Parent()->Update();
}

// --- TwwSpinButton -------------------------------------------------------------------------

TwwSpinButton::TwwSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle.Exclude(csAcceptsControls);
  ControlStyle.Exclude(csSetCaption);
  ControlStyle.Include(csFramed);
  ControlStyle.Include(csOpaque);
  auto makeButton = [this](bool Up) {
    auto* button = new TwwTimerSpeedButton(this);
    button->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
    button->RepeatAllowed = true;
    button->SetNumGlyphs(1);
    DrawSpinGlyph(button->Glyph(), Up);
    button->SetParent(this);
    return button;
  };
  FUpButton = makeButton(true);
  FDownButton = makeButton(false);
  // Comes after both buttons are made, since SetBounds goes on to place them.
  SetBounds(Left(), Top(), 20, 25);
}

void TwwSpinButton::SetFlat(bool Value) {
  FUpButton->SetFlat(Value);
  FDownButton->SetFlat(Value);
}

void TwwSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // While loading, the layout is put off until Loaded, which does it once for the final size.
  if (!ComponentState().Contains(csLoading)) AdjustButtonSizes();
}

void TwwSpinButton::Loaded() {
  TWinControl::Loaded();
  AdjustButtonSizes();
}

// Shares the height between the two buttons with one row of overlap, so their edges meet in a
// single line. At height 25 the upper takes rows 0 to 11 and the lower starts at row 11 with a
// height of 14.
void TwwSpinButton::AdjustButtonSizes() {
  const int width = std::max(Width(), 15);
  const int upper = Height() / 2;
  FUpButton->SetBounds(0, 0, width, upper);
  FDownButton->SetBounds(0, upper - 1, width, Height() - upper + 1);
  // A pair narrower than 15 pixels is widened. This comes back here through SetBounds and ends
  // once the width fits.
  if (width != Width()) SetBounds(Left(), Top(), width, Height());
}

void TwwSpinButton::ButtonClick(TObject* Sender) {
  if (Sender == FUpButton && OnUpClick) OnUpClick(this);
  if (Sender == FDownButton && OnDownClick) OnDownClick(this);
}

// Asks for the arrow keys, which a dialog would otherwise use to move the focus.
void TwwSpinButton::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

TwwDBSpinEdit* TwwSpinButton::SpinEdit() const { return dynamic_cast<TwwDBSpinEdit*>(Parent()); }

// Under a flat or transparent pair with a button down, the edit's parent repaints behind it.
void TwwSpinButton::WMEraseBkgnd(TMessage& Message) {
  TwwDBSpinEdit* edit = SpinEdit();
  // A result of 1 reports the background as erased, so what the edit's parent has just painted
  // stays.
  if (edit && edit->EraseGuard) {
    Message.Result = 1;
    return;
  }
  const bool copyInGrid = edit && IsPaintCopyInGrid(edit);
  // An opaque pair erases itself in the usual way; the rest is for grid copies and transparent
  // frames.
  if (!edit || (!copyInGrid && !edit->IsFrameTransparent()))
    return TWinControl::WMEraseBkgnd(Message);
  const bool look = edit->ButtonEffects()->Flat() || edit->ButtonEffects()->Transparent();
  const bool pressed = IsDown(FUpButton->State()) || IsDown(FDownButton->State());
  if (!ControlState.Contains(csPaintCopy) && look && pressed && edit->Parent()) {
    TRect area = BoundsRect();
    const TPoint origin = edit->Parent()->ScreenToClient(edit->ClientOrigin());
    OffsetRect(area, origin.X, origin.Y);
    edit->Parent()->InvalidateRect(&area, true);
    // Update paints at once and can send messages back to the pair. The flag makes those return
    // early; without it this handler could start the same repaint again from inside itself.
    TFlagScope eraseGuard(edit->EraseGuard);
    edit->Parent()->Update();
  }
  Message.Result = 1;
}

void TwwSpinButton::CMMouseEnter(TMessage& Message) {
  TWinControl::CMMouseEnter(Message);
  if (Flat()) Invalidate();
}

void TwwSpinButton::CMMouseLeave(TMessage& Message) {
  TwwDBSpinEdit* edit = SpinEdit();
  // Only a flat pair of an edit without focus changes when the mouse leaves, so nothing is
  // repainted otherwise.
  if (!edit || !edit->ButtonEffects()->Flat() || edit->EditFocused()) return;
  if (edit->IsFrameTransparent()) {
    // With a transparent frame the background must be painted again first, in one way for a window
    // with the transparent style and otherwise through the edit's parent.
    if (edit->WindowExStyle() & WS_EX_TRANSPARENT) {
      InvalidateTransparent(this, false);
    } else if (edit->Parent()) {
      TRect area = BoundsRect();
      const TPoint origin = edit->Parent()->ScreenToClient(edit->ClientOrigin());
      OffsetRect(area, origin.X, origin.Y);
      if (edit->BorderStyle() == bsSingle) OffsetRect(area, 2, 2);
      edit->Parent()->InvalidateRect(&area, true);
    }
  }
  Invalidate();
}

// --- TwwDBSpinEdit -------------------------------------------------------------------------

TwwDBSpinEdit::TwwDBSpinEdit(TComponent* AOwner) : TwwDBCustomEdit(AOwner) {
  FButton = new TwwSpinButton(this);
  FButton->SetParent(this);
  FButton->SetBounds(0, 0, 15, 17);
  FButton->OnUpClick = [this](TObject* Sender) { UpClick(Sender); };
  FButton->OnDownClick = [this](TObject* Sender) { DownClick(Sender); };
  FButton->ControlStyle.Exclude(csFramed);
  // Lets the pair and its buttons be painted as copies, as a grid does for its cells.
  FButton->ControlStyle.Include(csReplicatable);
  FButton->UpButton()->ControlStyle.Include(csReplicatable);
  FButton->DownButton()->ControlStyle.Include(csReplicatable);
  SetText("0");
  ControlStyle.Exclude(csSetCaption);
  // Needs FButton, so it is made after it. Until then CreateParams finds it null and keeps the
  // plain style.
  FButtonEffects = std::make_unique<TwwComboButtonEffects>(this, FButton);
  PlaceButton();
}

TwwDBSpinEdit::~TwwDBSpinEdit() = default;

void TwwDBSpinEdit::Loaded() {
  TwwDBCustomEdit::Loaded();
  // The constructor's "0" is no date or time. What kind of edit this is may be known only after
  // loading, so the text is emptied here.
  if (Text() == "0" && (IsDateEdit() || IsTimeEdit() || IsDateTimeEdit())) SetText("");
}

// --- Value ---------------------------------------------------------------------------------

// A number field's text may carry its display format's decorations.
TNumericField* TwwDBSpinEdit::NumberField() const {
  auto* field = dynamic_cast<TNumericField*>(Field());
  return dynamic_cast<TFloatField*>(field) || dynamic_cast<TIntegerField*>(field) ? field : nullptr;
}

// Reads the text afresh on each call. Empty or unreadable text counts as MinValue, so with
// MinValue 0 and Increment 1 an up click on an empty number edit shows 1.
double TwwDBSpinEdit::Value() const {
  const std::string& text = Text();
  if (text.empty()) return MinValue;
  if (const TNumericField* field = NumberField()) {
    double value = 0;
    return FormattedTextToFloat(text, value, field->DisplayFormat()) ? value : MinValue;
  }
  if (IsDateEdit()) return IsDateText(text) ? DateTextToValue(text) : MinValue;
  if (IsTimeEdit()) return IsTimeText(text) ? TimeTextToValue(text) : MinValue;
  // Tries the strictest reading first: date with time, then a date alone, then what
  // TextToDateValue can make of the text.
  if (IsDateTimeEdit()) {
    if (IsDateTimeText(text)) return DateTimeTextToValue(text);
    if (IsDateText(text)) return DateTextToValue(text);
    TDateTime date;
    return TextToDateValue(text, date) ? date : MinValue;
  }
  double value;
  return IsFloatText(text) && TryStrToFloat(text, value) ? value : MinValue;
}

double TwwDBSpinEdit::CheckValue(double Value) const {
  // Both limits at 0 mean no limits. Once either differs, both apply: with MinValue -10 and
  // MaxValue 0, a 3 becomes 0.
  if (MinValue == 0 && MaxValue == 0) return Value;
  if (Value < MinValue) return MinValue;
  if (Value > MaxValue) return MaxValue;
  return Value;
}

void TwwDBSpinEdit::HoldValue() {
  const std::string old = Text();
  const bool plainNumber = !IsDateEdit() && !IsTimeEdit() && !IsDateTimeEdit() && !NumberField();
  double typed = 0;
  // A text that is no number would otherwise be kept as the value of a number row.
  if (plainNumber && !(IsFloatText(old) && TryStrToFloat(old, typed))) {
    // Unreadable text becomes 0 or the limit nearest to it: with limits 5 and 10 it becomes 5.
    SetValue(CheckValue(0));
  } else {
    const double value = Value();
    // A value within the limits leaves the text exactly as typed, without formatting it anew.
    if (CheckValue(value) == value) return;
    SetValue(CheckValue(value));
  }
  if (Text() != old) SetModified(true);
}

// Writes the value as text in the form that Value can read back, after holding it to the limits. A
// field's display format comes first, then the kind of field or edit decides.
void TwwDBSpinEdit::SetValue(double Value) {
  const double v = CheckValue(Value);
  std::string text;
  const TNumericField* field = NumberField();
  if (field && !field->DisplayFormat().empty()) {
    SetText(FormatFloat(field->DisplayFormat(), v));
    if (HandleAllocated()) SelectAll();
    if (!ComponentState().Contains(csLoading) && !IsDesigning(this)) MarkModified(true);
    return;
  }
  if (dynamic_cast<const TFloatField*>(field))
    text = FloatToStr(v);
  else if (field)
    text = IntToStr(static_cast<int64_t>(std::trunc(v)));
  else if (IsDateEdit())
    text = DateToStr(v);
  else if (IsTimeEdit())
    text = TimeToStr(v);
  else if (IsDateTimeEdit())
    text = v == std::trunc(v) ? DateToStr(v) + " " + TimeToStr(0) : DateTimeToStr(v);
  else
    text = FloatToStr(v);
  SetText(text);
  if (!ComponentState().Contains(csLoading) && !IsDesigning(this)) MarkModified(true);
}

// --- Stepping ------------------------------------------------------------------------------

void TwwDBSpinEdit::UpClick(TObject* Sender) { Step(true); }

void TwwDBSpinEdit::DownClick(TObject* Sender) { Step(false); }

// The event before the step runs ahead of the checks and the reading of the value, so a handler's
// changes to the text or limits count for this step. Both events also fire when the edit cannot be
// changed and just beeps.
void TwwDBSpinEdit::Step(bool Up) {
  if (CanFocus()) SetFocus();
  if (const TNotifyEvent& before = Up ? BeforeUpClick : BeforeDownClick) before(this);
  if (!EditCanModify() || ReadOnly() || (Field() && Field()->ReadOnly()))
    Beep();
  else if (IsDateEdit() || IsTimeEdit() || IsDateTimeEdit())
    StepDateTime(Up);
  else
    SetValue(Value() + (Up ? Increment : -Increment));
  MarkModified(true);
  if (const TNotifyEvent& after = Up ? AfterUpClick : AfterDownClick) after(this);
}

// Steps the date or time part under the caret, wrapping within its range.
void TwwDBSpinEdit::StepDateTime(bool Up) {
  const double v = Value();
  int year, month, day, hour, minute, second, msec;
  DecodeDate(v, year, month, day);
  DecodeTime(v, hour, minute, second, msec);
  TDateTime dayPart = 0;
  TryEncodeDateValue(year, month, day, dayPart);
  // The time of day is kept apart and added back after a date step. A time edit has no day, so its
  // whole value is the time.
  const double time = IsTimeEdit() ? v : v - dayPart;
  const TwwDateTimePart part = DateTimePartAtCaret(SelStart(), Text(), IsTimeEdit());
  switch (part) {
    case dtpDay: day = Up ? NextMonthDay(year, month, day) : PrevMonthDay(year, month, day); break;
    // Parts wrap without carrying over: from December up gives January of the same year, and from
    // 1 down, (1 + 10) % 12 + 1 gives 12. Hours, minutes and seconds step back by adding one less
    // than their range.
    case dtpMonth: month = Up ? month % 12 + 1 : (month + 10) % 12 + 1; break;
    case dtpYear: year += Up ? 1 : -1; break;
    case dtpHour: hour = Up ? (hour + 1) % 24 : (hour + 23) % 24; break;
    case dtpMinute: minute = Up ? (minute + 1) % 60 : (minute + 59) % 60; break;
    case dtpSecond: second = Up ? (second + 1) % 60 : (second + 59) % 60; break;
    case dtpAMPM: hour = hour >= 12 ? hour - 12 : hour + 12; break;
  }
  // Depends on the order of TwwDateTimePart, where the date parts must come up to dtpYear and the
  // time parts after it.
  if (part <= dtpYear) {
    TDateTime date;
    bool encoded = TryEncodeDateValue(year, month, day, date);
    // A day past the end of the new month falls back to its last day.
    while (!encoded && day > 28) encoded = TryEncodeDateValue(year, month, --day, date);
    if (encoded) SetValue(date + time);
  } else {
    TDateTime newTime;
    if (TryEncodeTimeValue(hour, minute, second, msec, newTime))
      SetValue(IsTimeEdit() ? newTime : dayPart + newTime);
  }
  // SetValue has rewritten the text, so the same part is selected again for the next step to act
  // on.
  SelectDateTimePart(part, this, IsTimeEdit());
}

// --- Keys and clipboard --------------------------------------------------------------------

void TwwDBSpinEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_UP) {
    UpClick(this);
    // A zero key marks it as handled, so the base class does not move the caret as well.
    Key = 0;
  } else if (Key == VK_DOWN) {
    DownClick(this);
    Key = 0;
  }
  if (Key != 0) TwwDBCustomEdit::KeyDown(Key, Shift);
  // Tested after the base class, which may have used up the key itself. With typing switched off,
  // Delete must not change the text.
  if (Key == VK_DELETE && !EditorEnabled) {
    Key = 0;
    Beep();
  }
}

void TwwDBSpinEdit::KeyPress(char& Key) {
  if (!IsValidChar(Key)) {
    Key = 0;
    Beep();
    return;
  }
  TwwDBCustomEdit::KeyPress(Key);
}

// Date-time edits, and date or time edits without a field, take each character, since month names
// or separators may occur. Others accept digits, signs, the decimal separator and control
// characters.
bool TwwDBSpinEdit::IsValidChar(char Key) const {
  const auto code = static_cast<unsigned char>(Key);
  const bool unbound = !Field();
  bool valid = IsDateTimeEdit() || (unbound && (IsDateEdit() || IsTimeEdit())) || Key == '+' ||
               Key == '-' || (Key >= '0' && Key <= '9') || Key == FormatSettings.DecimalSeparator ||
               code < 32;
  // With typing switched off, printable characters and backspace are refused, while control
  // characters such as Enter and Escape still pass.
  if (valid && !EditorEnabled && (code >= 32 || Key == '\b')) valid = false;
  return valid;
}

void TwwDBSpinEdit::WMPaste(TMessage& Message) {
  // Pasting changes the text without passing each character through KeyPress, so the switch for
  // typing is tested here as well.
  if (EditorEnabled && !ReadOnly()) TwwDBCustomEdit::WMPaste(Message);
}

void TwwDBSpinEdit::WMCut(TMessage& Message) {
  if (EditorEnabled && !ReadOnly()) TwwDBCustomEdit::WMCut(Message);
}

// --- Focus ---------------------------------------------------------------------------------

// A value outside the limits is brought back in before the edit lets the focus go.
void TwwDBSpinEdit::CMExit(TMessage& Message) {
  // Must run before the base class handles the exit, so that the corrected text is what it finds.
  HoldValue();
  TwwDBCustomEdit::CMExit(Message);
  for (TwwTimerSpeedButton* button : {FButton->UpButton(), FButton->DownButton()}) {
    button->SetEnabled(false);
    button->SetEnabled(true);
    button->MouseInside = false;
  }
  if (HasButtonLook()) {
    RemoveClipChildren(this);
    Invalidate();
  }
  if (FButtonEffects->Flat()) {
    FButton->Invalidate();
    // CMMouseLeave ignores the message while the edit has the focus, so it is sent again on exit
    // to bring back the resting look.
    FButton->Perform(CM_MOUSELEAVE, 0, 0);
  }
}

void TwwDBSpinEdit::CMEnter(TMessage& Message) {
  TwwDBCustomEdit::CMEnter(Message);
  if (FButtonEffects->Flat()) FButton->Invalidate();
}

// --- Window and layout ---------------------------------------------------------------------

void TwwDBSpinEdit::CreateParams(TCreateParams& Params) {
  TwwDBCustomEdit::CreateParams(Params);
  Params.Style = (Params.Style & ~(ES_WANTRETURN | ES_AUTOVSCROLL)) | WS_CLIPCHILDREN;
  // Windows obeys a text rectangle only in a multiline edit, so these cases need the style even
  // though a single line is shown.
  if (LimitEditRect || EditAlignment() == eaRightAlignEditing || UseRightToLeftAlignment())
    Params.Style |= ES_MULTILINE;
  if (FButtonEffects && HasButtonLook()) Params.Style &= ~WS_CLIPCHILDREN;
}

void TwwDBSpinEdit::CreateWnd() {
  TwwDBCustomEdit::CreateWnd();
  // The text rectangle belongs to the window, so each newly created window needs it set again.
  UpdateEditRect();
}

bool TwwDBSpinEdit::ShowButton() const { return FButton && FButton->Visible(); }

int TwwDBSpinEdit::GetButtonWidth() const { return FButton ? FButton->Width() : 0; }

int TwwDBSpinEdit::GetTextAreaRight() const {
  return FButton ? FButton->Left() - 1 : TwwDBCustomEdit::GetTextAreaRight();
}

// Keeps the text clear of the button pair: a client width of 100 and a pair of 15 leave the right
// side at 83, or 82 with a frame in effect. The rectangle is set without a repaint.
void TwwDBSpinEdit::UpdateEditRect() {
  TRect r{};
  Perform(EM_GETRECT, 0, PointerParam(&r));
  r.Bottom = ClientHeight();
  r.Right = ClientWidth() - GetButtonWidth() - 2 - (Frame()->IsFrameEffective() ? 1 : 0);
  r.Left = r.Top = BorderStyle() == bsNone ? 2 : 0;
  r = LayoutInClient(this, r);
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TwwDBSpinEdit::WMSize(TMessage& Message) {
  TwwDBCustomEdit::WMSize(Message);
  PlaceButton();
}

// The pair sits at the right inside the edit: one pixel in from the right, top and bottom
// for a borderless edit.
void TwwDBSpinEdit::PlaceButton() {
  // A size message can arrive before the pair exists.
  if (!FButton) return;
  const int w = FButton->Width();
  TRect place;
  if (BorderStyle() == bsSingle && Ctl3D())
    place = Bounds(Width() - w - 4, 0, w, Height() - 3);
  else if (Frame()->IsFrameEffective())
    place = Bounds(Width() - w - 2, 1, w, ClientHeight() - 3);
  else
    place = Bounds(Width() - w - 1, 1, w, ClientHeight() - 2);
  // Right to left, the pair stands at the left edge.
  FButton->SetBoundsRect(LayoutInClient(this, place));
  // Follows the placing because the text area depends on the pair's width.
  UpdateEditRect();
}

void TwwDBSpinEdit::WMPaint(TMessage& Message) {
  TwwDBCustomEdit::WMPaint(Message);
  // The edit may have painted beneath the pair when its children are not clipped, so the pair is
  // drawn again at once on top.
  FButton->Invalidate();
  FButton->Update();
}
