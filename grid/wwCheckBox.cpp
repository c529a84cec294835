// The library's check box: its settings, window, focus, mouse and keys.

#include "grid/wwCheckBox.h"

#include "framework/Edit.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwFramedButton.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"

// Handles the check box's settings and its window, focus, mouse and key messages; drawing is
// reached through CN_DRAWITEM. Setters that change only the look invalidate the box, while those
// that change how a field's text maps to a state call DataChange, which does nothing in this class
// and reloads in the data-aware one. A toggle comes from a mouse release or a Space release. Two
// conditions steer the special cases: an active transparent frame, where the parent must repaint
// beneath the box, and standing in a grid.
TwwCustomCheckBox::TwwCustomCheckBox(TComponent* AOwner)
    : TCustomCheckBox(AOwner),
      FFrame(std::make_unique<TwwEditFrame>(this)),
      FIndents(std::make_unique<TwwWinButtonIndents>(this)) {}

// Defined here because the header only forward-declares the frame and indent classes, and
// unique_ptr needs the complete types to delete them.
TwwCustomCheckBox::~TwwCustomCheckBox() = default;

// --- Settings --------------------------------------------------------------------------------

void TwwCustomCheckBox::SetAlwaysTransparent(bool Value) {
  if (Value == FAlwaysTransparent) return;
  FAlwaysTransparent = Value;
  Invalidate();
}

void TwwCustomCheckBox::SetValueChecked(const std::string& Value) {
  FValueChecked = Value;
  DataChange();
}

void TwwCustomCheckBox::SetValueUnchecked(const std::string& Value) {
  FValueUnchecked = Value;
  DataChange();
}

const std::string& TwwCustomCheckBox::DisplayValueChecked() const {
  return FDisplayValueChecked.empty() ? FValueChecked : FDisplayValueChecked;
}

const std::string& TwwCustomCheckBox::DisplayValueUnchecked() const {
  return FDisplayValueUnchecked.empty() ? FValueUnchecked : FDisplayValueUnchecked;
}

void TwwCustomCheckBox::SetDisplayValueChecked(const std::string& Value) {
  FDisplayValueChecked = Value;
  Invalidate();
}

void TwwCustomCheckBox::SetDisplayValueUnchecked(const std::string& Value) {
  FDisplayValueUnchecked = Value;
  Invalidate();
}

void TwwCustomCheckBox::SetShowFocusRect(bool Value) {
  if (Value == FShowFocusRect) return;
  FShowFocusRect = Value;
  Invalidate();
}

void TwwCustomCheckBox::SetDynamicCaption(bool Value) {
  if (Value == FDynamicCaption) return;
  FDynamicCaption = Value;
  Invalidate();
}

void TwwCustomCheckBox::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  // Lets Notification clear FImages when the list is freed; without it the pointer would dangle.
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TwwCustomCheckBox::SetNullAndBlankState(TCheckBoxState Value) {
  if (Value == FNullAndBlankState) return;
  FNullAndBlankState = Value;
  // Reloads rather than just repaints, since a null or unmatched field now maps to another state.
  DataChange();
}

void TwwCustomCheckBox::SetShowText(bool Value) {
  if (Value == FShowText) return;
  FShowText = Value;
  Invalidate();
}

void TwwCustomCheckBox::SetCenterTextVertically(bool Value) {
  if (Value == FCenterTextVertically) return;
  FCenterTextVertically = Value;
  Invalidate();
}

void TwwCustomCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomCheckBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

bool TwwCustomCheckBox::IsTransparentActive() const {
  return FFrame->Transparent() && FFrame->IsFrameEffective();
}

std::string TwwCustomCheckBox::DisplayValueOf(TCheckBoxState Value) const {
  switch (Value) {
    case cbChecked: return DisplayValueChecked();
    case cbUnchecked: return DisplayValueUnchecked();
    case cbGrayed: return {};
  }
  return {};
}

TCheckBoxState TwwCustomCheckBox::GetDisplayState() { return State(); }

std::string TwwCustomCheckBox::GetCaptionText() {
  // A paint copy works out its text from the row being painted, as nothing sets its caption for
  // each row. The live box returns Caption, which BMSetCheck renews at each check change.
  if (FDynamicCaption && IsPaintCopy(ControlState)) return DisplayValueOf(GetDisplayState());
  return Caption();
}

// --- Window ----------------------------------------------------------------------------------

void TwwCustomCheckBox::CreateParams(TCreateParams& Params) {
  TCustomCheckBox::CreateParams(Params);
  SetOwnerDrawnButtonParams(Params, IsTransparentActive());
}

// The parent paints beneath a transparent box.
void TwwCustomCheckBox::CreateWnd() {
  TCustomCheckBox::CreateWnd();
  // With clip-children set, the parent's painting would leave out the area of the box and nothing
  // would show through it.
  if (IsTransparentActive() && Parent()) RemoveClipChildren(Parent());
}

void TwwCustomCheckBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_DRAWITEM: DrawItem(Message.DC()); return;
    case BM_SETCHECK: BMSetCheck(Message); return;
    case EM_GETMODIFY: Message.Result = Modified ? 1 : 0; return;
    default: TCustomCheckBox::Dispatch(Message);
  }
}

void TwwCustomCheckBox::BMSetCheck(TMessage& Message) {
  DefaultHandler(Message);
  if (FDynamicCaption) {
    SetCaption(DisplayValueOf(State()));
  } else if (IsTransparentActive() && (!Focused() || FAlwaysTransparent) && Parent()) {
    // The glyph is in the box's client coordinates and is moved into the parent's: with Left 100,
    // a glyph from x 2 to 15 is invalidated at 102 to 115.
    TRect glyph = MirroredGlyphRect(this);
    OffsetRect(glyph, Left(), Top());
    Parent()->InvalidateRect(&glyph, false);
  }
  Invalidate();
}

void TwwCustomCheckBox::CMTextChanged(TMessage& Message) {
  // WMEraseBkgnd leaves a transparent box uncleared, so the old caption would stay under the new
  // one without a repaint from behind.
  if (IsTransparentActive() && (!Focused() || FAlwaysTransparent))
    FFrame->InvalidateFrameArea(true, false, true);
  TCustomCheckBox::CMTextChanged(Message);
}

// A copy in an inspector or a grid shows the cell beneath, and so does a transparent box
// while it is not focused (or always).
void TwwCustomCheckBox::WMEraseBkgnd(TMessage& Message) {
  const bool keepBackground = IsPaintCopyInInspector(this) || IsPaintCopyInGrid(this) ||
                              (IsTransparentActive() && !Focused()) || FAlwaysTransparent;
  if (keepBackground && !IsDesigning(this)) {
    // A nonzero result reports the background as erased, so the pixels already there stay.
    Message.Result = 1;
    return;
  }
  TCustomCheckBox::WMEraseBkgnd(Message);
}

// --- Focus -----------------------------------------------------------------------------------

// The focused box paints opaque unless it is always transparent.
void TwwCustomCheckBox::WMSetFocus(TMessage& Message) {
  TCustomCheckBox::WMSetFocus(Message);
  // If Space goes down here and the focus leaves before the release, the flag stays set. Clearing
  // it keeps a later Space release from toggling by mistake.
  SpaceDown = false;
  if (IsTransparentActive() && !FAlwaysTransparent) {
    SetWindowExStyle(WindowExStyle() & ~WS_EX_TRANSPARENT);
    Invalidate();
  }
  if (IsTransparentActive() && FAlwaysTransparent && Parent()) {
    // BoundsRect is already in the parent's coordinates, so it needs no offset as the glyph in
    // BMSetCheck does.
    TRect bounds = BoundsRect();
    Parent()->InvalidateRect(&bounds, false);
  }
  Invalidate();
}

void TwwCustomCheckBox::WMKillFocus(TMessage& Message) {
  TCustomCheckBox::WMKillFocus(Message);
  if (IsTransparentActive()) {
    // Puts back the style that WMSetFocus took off; an always transparent box did not lose it
    // there.
    SetWindowExStyle(WindowExStyle() | WS_EX_TRANSPARENT);
    FFrame->InvalidateFrameArea(true, false, true);
  }
  Invalidate();
}

// --- Mouse -----------------------------------------------------------------------------------

// In a grid only a release on the glyph toggles (an expand button only when focused or not
// yet open); elsewhere a release anywhere on the box.
void TwwCustomCheckBox::WMLButtonUp(TWMMouse& Message) {
  TCustomCheckBox::WMLButtonUp(Message);
  const TPoint at{Message.XPos(), Message.YPos()};
  if (IsInGrid(this)) {
    TRect glyph = MirroredGlyphRect(this);
    // Gives three pixels of slack on each side: a glyph from x 4 to 17 accepts releases from 1
    // through 19, the right edge being excluded.
    InflateRect(glyph, 3, 3);
    if (PtInRect(glyph, at) && (!InheritsFrom("TwwExpandButton") || Focused() || !Checked()))
      Toggle();
  } else if (PtInRect(ClientRect(), at)) {
    Toggle();
  }
}

bool TwwCustomCheckBox::IsMouseOver(bool GlyphOnly) {
  if (!Parent()) return false;
  const TPoint cursor = GetCursorPos();
  // Asking the parent which control lies at the cursor, instead of testing the bounds, means a
  // sibling covering the box counts as not being over it.
  if (Parent()->ControlAtPos(Parent()->ScreenToClient(cursor), true, true) != this) return false;
  if (!GlyphOnly) return true;
  TRect glyph = MirroredGlyphRect(this);
  InflateRect(glyph, 3, 3);
  return PtInRect(glyph, ScreenToClient(cursor));
}

void TwwCustomCheckBox::CMMouseEnter(TMessage& Message) {
  TCustomCheckBox::CMMouseEnter(Message);
  DoMouseEnter();
}

void TwwCustomCheckBox::CMMouseLeave(TMessage& Message) {
  // Dropped before the base class and OnMouseLeave hear of it, so the hover frame stays while the
  // pointer is still over the box.
  if (IsPointerStillOver(this)) return;
  TCustomCheckBox::CMMouseLeave(Message);
  DoMouseLeave();
}

void TwwCustomCheckBox::DoMouseEnter() {
  if (RunMouseHandler(OnMouseEnter, this))
    ShowFrameUnderPointer(this, FFrame.get(), FAlwaysTransparent, GetPaintCanvas());
}

void TwwCustomCheckBox::DoMouseLeave() {
  if (!RunMouseHandler(OnMouseLeave, this)) return;
  if (!FFrame->IsFrameEffective() || Focused() || !FFrame->MouseEnterSameAsFocus) return;
  PaintFrameBorder(FFrame.get(), false, FAlwaysTransparent, GetPaintCanvas());
  // Set before RecreateWnd, so the flag already stands while the window is built anew.
  if (IsTransparentActive()) FFrame->PendingTransparent = true;
  RecreateWnd();
}

// --- Keys ------------------------------------------------------------------------------------

void TwwCustomCheckBox::CNKeyDown(TMessage& Message) {
  // Noted before the base class sees the message, so the flag stands even if the key is handled
  // there and KeyDown does not run.
  if (Message.WParam == VK_SPACE && !IsDesigning(this)) SpaceDown = true;
  TCustomCheckBox::CNKeyDown(Message);
}

void TwwCustomCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Runs first because it takes Key by reference: an Escape it sets to 0 is not passed on to the
  // grid.
  TCustomCheckBox::KeyDown(Key, Shift);
  if (Key == VK_SPACE) SpaceDown = true;
  if (Key == VK_ESCAPE && IsInGrid(this) && !Modified) PassEscapeToGrid(Key, Shift);
}

// Only a Space that went down here toggles: one pressed elsewhere, or before the focus
// came here, does not.
void TwwCustomCheckBox::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE) {
    // A held Space repeats its key-down but comes up once, so it toggles once. The base call
    // follows, so a key-up handler runs after the toggle.
    if (SpaceDown) Toggle();
    SpaceDown = false;
  }
  TCustomCheckBox::KeyUp(Key, Shift);
}

// An unchanged box hands Escape on to its grid, which may then drop the record's edit.
void TwwCustomCheckBox::PassEscapeToGrid(uint16_t& Key, TShiftState Shift) {
  // Parent is used without a null test; KeyDown calls this only when IsInGrid holds, and a new
  // caller must ensure a parent too.
  TWinControl* grid = Parent();
  if (grid->CanFocus()) grid->SetFocus();
  // The focus change may not succeed, so the grid gets the key only if it really holds the focus.
  // Key is zeroed either way, which ends the Escape here.
  if (grid->Focused()) grid->HandKeyDown(Key, Shift);
  Key = 0;
}
