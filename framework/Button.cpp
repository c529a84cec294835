/*
 * Turns mouse, key and focus events into a pressed look and a click. The mouse and space flags all
 * pass through SetPushed, which repaints only when the resulting state changes. Releasing the
 * space bar and the dialog keys call Click directly. Paint draws the frame and leaves the inside
 * to PaintContent, which descendants can replace while still using PaintCaption for the text.
 */
#include "framework/Button.h"

#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"

namespace {

// Which button is active changes with the focus; the default buttons show it.
void RepaintDefaultButtons(TWinControl* Parent) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* control = Parent->Controls(i);
    if (auto* button = dynamic_cast<TButton*>(control); button && button->Default())
      button->Invalidate();
    // IsActive looks at the focus of the whole form, so default buttons inside nested containers
    // must be repainted too.
    if (auto* child = dynamic_cast<TWinControl*>(control)) RepaintDefaultButtons(child);
  }
}

}  // namespace

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  ControlStyle.Exclude(csDoubleClicks);
}

void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  Invalidate();
}

bool TButton::IsActive() const {
  TCustomForm* form = GetParentForm(this);
  auto* focused = form ? dynamic_cast<const TButton*>(form->ActiveControl()) : nullptr;
  // A focused button takes over the default role, so even a default button is inactive while
  // another has the focus. With the focus on some other control, FDefault decides.
  return focused ? focused == this : FDefault;
}

void TButton::Click() {
  // Set before the inherited click, so that anything run by it can still change the result.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

// --- Painting --------------------------------------------------------------------------------

void TButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  if (IsActive()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(r);
    // The frame takes one pixel on each side, and the button is drawn inside it.
    InflateRect(r, -1, -1);
  }
  // DFCS_ADJUSTRECT shrinks r to the area within the button's edges, which is what PaintContent
  // and the focus rectangle then use.
  canvas->DrawFrameControl(r, DFC_BUTTON,
                           DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pushed() ? DFCS_PUSHED : 0));
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsClear);
  PaintContent(canvas, r, Pushed() ? 1 : 0);
  if (Focused()) {
    InflateRect(r, -1, -1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->DrawFocusRect(r);
  }
}

void TButton::PaintContent(TCanvas* Canvas, const TRect& R, int Offset) {
  TRect text = R;
  Canvas->DrawText(Caption(), text, DT_CALCRECT | DT_SINGLELINE);
  PaintCaption(Canvas, R.Left + (R.Width() - text.Width()) / 2 + Offset,
               R.Top + (R.Height() - text.Height()) / 2 + Offset);
}

void TButton::PaintCaption(TCanvas* Canvas, int X, int Y) {
  if (Caption().empty()) return;
  // The one-pixel rectangle only fixes the top-left corner; DT_CALCRECT extends it to the size of
  // the text.
  TRect r = Rect(X, Y, X + 1, Y + 1);
  Canvas->DrawText(Caption(), r, DT_CALCRECT | DT_SINGLELINE);
  if (!Enabled()) {
    // The light copy goes one pixel down and right and must be drawn first, so that the darker
    // text lies over it and looks embossed.
    TRect shadow = r;
    OffsetRect(shadow, 1, 1);
    Canvas->Font()->SetColor(clBtnHighlight);
    Canvas->DrawText(Caption(), shadow, DT_SINGLELINE);
    Canvas->Font()->SetColor(clBtnShadow);
  }
  Canvas->DrawText(Caption(), r, DT_SINGLELINE);
}

// --- Mouse and keys ----------------------------------------------------------------------------

void TButton::SetPushed(bool MouseDown, bool MouseInside, bool SpaceDown) {
  const bool was = Pushed();
  FMouseDown = MouseDown;
  FMouseInside = MouseInside;
  FSpaceDown = SpaceDown;
  // The flags can change without a visible effect, for instance when space goes down during a
  // mouse press; then no repaint is needed.
  if (Pushed() != was) Invalidate();
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    if (CanFocus() && !Focused()) SetFocus();
    SetPushed(true, true, FSpaceDown);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
  // Dragging off the button lifts it and dragging back presses it again, as FMouseDown stays set.
  if (FMouseDown) SetPushed(true, PtInRect(ClientRect(), {X, Y}), FSpaceDown);
  TCustomControl::MouseMove(Shift, X, Y);
}

// The control's own click handling clicks on a release over the button.
void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Cleared first, so that handlers running after this find the button released.
  if (Button == mbLeft) SetPushed(false, false, FSpaceDown);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SPACE && Shift.Empty()) SetPushed(FMouseDown, FMouseInside, true);
  TCustomControl::KeyDown(Key, Shift);
}

void TButton::KeyUp(uint16_t& Key, TShiftState Shift) {
  // Read before SetPushed clears the flag and before the inherited handler, which gets Key by
  // reference, can alter it. If the focus was lost since the press, FSpaceDown is already false
  // and the release does not click.
  const bool clicks = Key == VK_SPACE && FSpaceDown;
  if (Key == VK_SPACE) SetPushed(FMouseDown, FMouseInside, false);
  TCustomControl::KeyUp(Key, Shift);
  if (clicks) Click();
}

void TButton::CMDialogKey(TMessage& Message) {
  const auto key = static_cast<uint16_t>(Message.WParam);
  const bool clicks = (key == VK_RETURN && IsActive()) || (key == VK_ESCAPE && FCancel);
  // Enter or Escape with a modifier key, or on a button that cannot take the focus, goes on to the
  // inherited handler.
  if (clicks && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
    Click();
    // Marks the key as handled.
    Message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(Message);
}

void TButton::CMEnabledChanged(TMessage& Message) {
  // A button disabled in the middle of a press would otherwise stay down.
  SetPushed(false, false, false);
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TButton::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TButton::WMSetFocus(TMessage& Message) {
  TCustomControl::WMSetFocus(Message);
  // The default button may have just lost its active look to this one, or regained it.
  if (TCustomForm* form = GetParentForm(this)) RepaintDefaultButtons(form);
  Invalidate();
}

void TButton::WMKillFocus(TMessage& Message) {
  // Only the space press ends with the focus; a mouse press is left to MouseUp.
  SetPushed(FMouseDown, FMouseInside, false);
  TCustomControl::WMKillFocus(Message);
  if (TCustomForm* form = GetParentForm(this)) RepaintDefaultButtons(form);
  Invalidate();
}

void TButton::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Invalidate();
}
