// The library's radio button: its settings, window, focus, mouse, keys and published
// properties.

#include "grid/wwRadioButton.h"

#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/TypInfo.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwFramedButton.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"

// Keeps the button's state and turns messages into repaints. Setters skip unchanged values, store
// the new one and invalidate. Check and focus changes run the default handling first, then
// RepaintBehind, which asks the parent, or through InvalidateBehind the parent's own parent, to
// redraw what shows through a transparent button. Mouse presses pass PressOnlyFocuses before the
// inherited handling, so that in a grid a press can select the cell without checking the button.
// SpaceDown ties the key and focus handlers to the painting, which reads it for the pushed look.
TwwCustomRadioButton::TwwCustomRadioButton(TComponent* AOwner)
    : TRadioButton(AOwner),
      FFrame(std::make_unique<TwwEditFrame>(this)),
      FIndents(std::make_unique<TwwWinButtonIndents>(this)) {
  SetTabStop(false);
}

TwwCustomRadioButton::~TwwCustomRadioButton() = default;

// --- Settings --------------------------------------------------------------------------------

void TwwCustomRadioButton::SetAlwaysTransparent(bool Value) {
  if (Value == FAlwaysTransparent) return;
  FAlwaysTransparent = Value;
  Invalidate();
}

void TwwCustomRadioButton::SetShowFocusRect(bool Value) {
  if (Value == FShowFocusRect) return;
  FShowFocusRect = Value;
  Invalidate();
}

// The old list has to be unhooked before Field is overwritten, since Field is the way to reach it.
// Nothing is freed here, and a null Value just leaves Field empty.
void ReplaceImageList(TComponent* Owner, TCustomImageList*& Field, TCustomImageList* Value) {
  if (Field) Field->RemoveFreeNotification(Owner);
  Field = Value;
  if (Value) Value->FreeNotification(Owner);
}

void TwwCustomRadioButton::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  ReplaceImageList(this, FImages, Value);
  Invalidate();
}

void TwwCustomRadioButton::SetGlyphImages(TCustomImageList* Value) {
  if (Value == FGlyphImages) return;
  ReplaceImageList(this, FGlyphImages, Value);
  Invalidate();
}

void TwwCustomRadioButton::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Invalidate();
}

void TwwCustomRadioButton::Notification(TComponent* AComponent, TOperation Operation) {
  TRadioButton::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Both fields are tested because one list may serve as both; a pointer left behind would dangle
  // once the list is destroyed.
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FGlyphImages) FGlyphImages = nullptr;
}

void TwwCustomRadioButton::SetChecked(bool Value) {
  TRadioButton::SetChecked(Value);
  // Follows the inherited call so that a tab stop set there does not survive in a group.
  if (Parent() && Parent()->InheritsFrom("TwwCustomRadioGroup")) SetTabStop(false);
}

bool TwwCustomRadioButton::IsTransparentActive() const {
  return FFrame->Transparent() && FFrame->IsFrameEffective();
}

bool TwwCustomRadioButton::ParentInGrid() const { return Parent() && IsInGrid(Parent()); }

// --- Window ----------------------------------------------------------------------------------

void TwwCustomRadioButton::CreateParams(TCreateParams& Params) {
  TRadioButton::CreateParams(Params);
  // Transparency is taken as it stands when the window is created.
  SetOwnerDrawnButtonParams(Params, IsTransparentActive());
}

// The parent paints beneath a transparent button.
void TwwCustomRadioButton::CreateWnd() {
  TRadioButton::CreateWnd();
  // With the clip-children style the parent's painting would leave out the button's area, and
  // nothing fresh would show through.
  if (IsTransparentActive() && Parent()) RemoveClipChildren(Parent());
}

void TwwCustomRadioButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_DRAWITEM: DrawItem(Message.DC()); return;
    case BM_SETCHECK: BMSetCheck(Message); return;
    default: TRadioButton::Dispatch(Message);
  }
}

void TwwCustomRadioButton::BMSetCheck(TMessage& Message) {
  // The window takes the new check state first, so the repaints below already show it.
  DefaultHandler(Message);
  // The focus mark lies round the caption, so a focused button adds that part: 2 | 4 = 6, against
  // 4 for the glyph alone.
  RepaintBehind(Focused() && FShowFocusRect ? CaptionPart | GlyphPart : GlyphPart);
  Invalidate();
}

// Inside a transparent parent only the parts that changed repaint behind the button; in an
// opaque one its whole place does.
void TwwCustomRadioButton::RepaintBehind(int Parts) {
  // An opaque button fills its own background, so nothing behind it needs redrawing.
  if (!IsTransparentActive() || !Parent()) return;
  if (IsParentTransparent(this)) return InvalidateBehind(Parts);
  TRect bounds = BoundsRect();
  Parent()->InvalidateRect(&bounds, true);
}

void TwwCustomRadioButton::InvalidateBehind(int Parts) {
  TWinControl* holder = Parent() ? Parent()->Parent() : nullptr;
  if (!HandleAllocated() || !holder) return;
  // The rectangles below are in the button's client coordinates and have to be moved into the
  // holder's: a button at 10, 20 in a parent at 100, 50 gives an offset of 110, 70.
  const int dx = Left() + Parent()->Left(), dy = Top() + Parent()->Top();
  if (Parts & CaptionPart) {
    TRect caption = MirroredTextRect(this);
    OffsetRect(caption, dx, dy);
    // DrawCaption puts the focus mark 2 pixels outside the text, so the area grows by as much to
    // take it in.
    InflateRect(caption, 2, 2);
    holder->InvalidateRect(&caption, false);
  }
  if ((Parts & GlyphPart) && FImages) {
    TRect glyph = MirroredGlyphRect(this);
    OffsetRect(glyph, dx, dy);
    holder->InvalidateRect(&glyph, false);
  }
  if (Parts & FrameRingPart) {
    TRect ring = Bounds(dx, dy, Width(), Height());
    TRect inside = ring;
    InflateRect(inside, -2, -2);
    holder->ValidateRect(&inside);
    holder->InvalidateRect(&ring, false);
  }
}

void TwwCustomRadioButton::CMTextChanged(TMessage& Message) {
  // The exact opposite of the opaque case in PaintRadioButton. When the button fills its own
  // background, that covers the old caption; here the old text has to be cleared from behind.
  if (IsTransparentActive() && (!Focused() || FAlwaysTransparent))
    FFrame->InvalidateFrameArea(true, false, true);
  TRadioButton::CMTextChanged(Message);
}

// A copy in an inspector or a data grid shows the cell beneath, and so does a transparent
// button while it is not focused (or always).
void TwwCustomRadioButton::WMEraseBkgnd(TMessage& Message) {
  const bool keepBackground = IsPaintCopyInInspector(Parent()) || IsPaintCopyInDBGrid(Parent()) ||
                              (IsTransparentActive() && !Focused()) || FAlwaysTransparent;
  if (keepBackground && !IsDesigning(this)) {
    // A non-zero result tells Windows that the background is dealt with, so nothing is erased.
    Message.Result = 1;
    return;
  }
  TRadioButton::WMEraseBkgnd(Message);
}

// --- Focus -----------------------------------------------------------------------------------

void TwwCustomRadioButton::WMSetFocus(TMessage& Message) {
  TRadioButton::WMSetFocus(Message);
  // If Space went down here but came up in another control, KeyUp did not see it; without this
  // reset the stale flag would outlive the change of focus.
  SpaceDown = false;
  // Otherwise a focused button turns opaque and the Invalidate below is enough. One that stays
  // transparent needs the parent redrawn as well.
  if (IsTransparentActive() && FAlwaysTransparent && Parent()) {
    TRect bounds = BoundsRect();
    Parent()->InvalidateRect(&bounds, false);
  }
  Invalidate();
}

void TwwCustomRadioButton::WMKillFocus(TMessage& Message) {
  TRadioButton::WMKillFocus(Message);
  // Collects what the focus had changed: with the focus mark and an effective frame the parts come
  // to 2 | 4 | 1 = 7.
  int parts = FShowFocusRect ? CaptionPart | GlyphPart : GlyphPart;
  if (FFrame->IsFrameEffective()) parts |= FrameRingPart;
  RepaintBehind(parts);
  Invalidate();
}

// --- Mouse -----------------------------------------------------------------------------------

void TwwCustomRadioButton::WMLButtonDown(TWMMouse& Message) {
  // A swallowed press does not reach the inherited handler, so it cannot check the button.
  if (!PressOnlyFocuses(Message)) TRadioButton::WMLButtonDown(Message);
}

// The second press of a double click is a press as well.
void TwwCustomRadioButton::WMLButtonDblClk(TWMMouse& Message) {
  if (!PressOnlyFocuses(Message)) TRadioButton::WMLButtonDblClk(Message);
}

// In a grid a press beside the glyph only focuses the button, whether the button stands on
// the grid itself or in a radio group there: the press chose the cell, not the item.
bool TwwCustomRadioButton::PressOnlyFocuses(const TWMMouse& Message) {
  SetTabStop(false);
  TRect glyph = MirroredGlyphRect(this);
  // Gives a 3-pixel margin for aiming: the 13-pixel circle accepts presses over 19 pixels.
  // GlyphPushed uses the same margin, and the two should change together.
  InflateRect(glyph, 3, 3);
  const bool inGrid = IsInGrid(this) || ParentInGrid();
  if (!inGrid || PtInRect(glyph, {Message.XPos(), Message.YPos()})) return false;
  if (CanFocus()) SetFocus();
  // The press counts as handled even when the button could not take the focus.
  return true;
}

void TwwCustomRadioButton::CMMouseEnter(TMessage& Message) {
  TRadioButton::CMMouseEnter(Message);
  DoMouseEnter();
}

void TwwCustomRadioButton::CMMouseLeave(TMessage& Message) {
  // A leave message that comes while the pointer is still over the button is dropped whole, so
  // neither the inherited handling nor DoMouseLeave runs.
  if (IsPointerStillOver(this)) return;
  TRadioButton::CMMouseLeave(Message);
  DoMouseLeave();
}

void TwwCustomRadioButton::DoMouseEnter() {
  if (RunMouseHandler(OnMouseEnter, this))
    ShowFrameUnderPointer(this, FFrame.get(), FAlwaysTransparent, GetPaintCanvas());
}

void TwwCustomRadioButton::DoMouseLeave() {
  if (!RunMouseHandler(OnMouseLeave, this)) return;
  // A focused button is left alone, as its frame goes by the focus and not by the pointer.
  if (!FFrame->IsFrameEffective() || !FFrame->MouseEnterSameAsFocus || Focused()) return;
  FFrame->InvalidateFrameArea(true, false, true);
  Invalidate();
  if (FFrame->Transparent()) InvalidateBehind(FrameRingPart | GlyphPart);
}

// --- Keys ------------------------------------------------------------------------------------

void TwwCustomRadioButton::CNKeyDown(TMessage& Message) {
  // Set before the inherited call, so that a repaint during it can already show the glyph pushed.
  if (Message.WParam == VK_SPACE && !IsDesigning(this)) SpaceDown = true;
  TRadioButton::CNKeyDown(Message);
}

void TwwCustomRadioButton::KeyUp(uint16_t& Key, TShiftState Shift) {
  // Tested before the inherited call, which takes Key by reference and may change it.
  if (Key == VK_SPACE) SpaceDown = false;
  TRadioButton::KeyUp(Key, Shift);
}

// --- Published properties --------------------------------------------------------------------

namespace {

// The variable exists for its initialiser, which registers the properties during static
// initialisation. They are registered for TwwRadioButton, not for the custom base class.
const bool RadioButtonPublished = [] {
  using C = TwwRadioButton;
  PublishButtonFrame<C>();
  PublishBoolProp<C>(
      "ShowFocusRect", [](C* c) { return c->ShowFocusRect(); },
      [](C* c, bool v) { c->SetShowFocusRect(v); });
  PublishBoolProp<C>(
      "WordWrap", [](C* c) { return c->WordWrap(); }, [](C* c, bool v) { c->SetWordWrap(v); });
  PublishBoolProp<C>(
      "Checked", [](C* c) { return c->Checked(); }, [](C* c, bool v) { c->SetChecked(v); });
  PublishOrdProp<C>(
      "Alignment", tkEnumeration, [](C* c) { return c->Alignment(); },
      [](C* c, int64_t v) { c->SetAlignment(static_cast<TLeftRight>(v)); });
  PublishStrProp<C>(
      "ValueChecked", [](C* c) { return c->ValueChecked; },
      [](C* c, const std::string& v) { c->ValueChecked = v; });
  PublishStrProp<C>(
      "ValueUnchecked", [](C* c) { return c->ValueUnchecked; },
      [](C* c, const std::string& v) { c->ValueUnchecked = v; });
  // An object that is not a picture list comes out of the cast as null, and SetImages then clears
  // the list.
  PublishReferenceProp<C>(
      "Images", [](C* c) { return c->Images(); },
      [](C* c, TObject* v) { c->SetImages(dynamic_cast<TCustomImageList*>(v)); });
  PublishMouseEnterLeave<C>();
  return true;
}();

}  // namespace
