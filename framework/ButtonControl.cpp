/*
 * Turns mouse and Space messages into a pressed look and a click command, and draws the glyph and
 * caption. Messages that arrive at DefaultHandler go through PressBehaviour, which changes the
 * three press flags through SetPressed and, on a completed press, performs CN_COMMAND; Dispatch
 * hands that to CNCommand. Painting reads the same flags through Pushed, so SetPressed is the
 * place that keeps state and picture in step.
 */
#include "framework/ButtonControl.h"

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/Keyboard.h"

namespace {

constexpr int GlyphSize = 13;

}  // namespace

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // The click comes from the pressing (CN_COMMAND), not from the mouse-up rule.
  ControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks};
}

void TButtonControl::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

// Before the window exists its style is not known, so CreateParams is run on a scratch record to
// find the type the window would get.
uint32_t TButtonControl::ButtonType() {
  if (HandleAllocated()) return WindowStyle() & BS_TYPEMASK;
  TCreateParams params;
  CreateParams(params);
  return params.Style & BS_TYPEMASK;
}

// --- Painting --------------------------------------------------------------------------------

bool TButtonControl::PaintOwnerDrawn() {
  if (ButtonType() != BS_OWNERDRAW) return false;
  Perform(CN_DRAWITEM, PointerParam(Canvas()), 0);
  return true;
}

void TButtonControl::PaintStandard(uint32_t GlyphFlags) {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  const int top = (client.Height() - GlyphSize) / 2;
  const bool glyphLeft = FAlignment == taRightJustify;
  TRect glyph = Bounds(glyphLeft ? 0 : client.Right - GlyphSize, top, GlyphSize, GlyphSize);
  if (Pushed()) GlyphFlags |= DFCS_PUSHED;
  if (!Enabled()) GlyphFlags |= DFCS_INACTIVE;
  canvas->DrawFrameControl(glyph, DFC_BUTTON, GlyphFlags);

  canvas->Font()->Assign(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  TRect text = glyphLeft ? Rect(GlyphSize + 4, 0, client.Right, client.Bottom)
                         : Rect(0, 0, client.Right - GlyphSize - 4, client.Bottom);
  TRect measured = text;
  canvas->DrawText(Caption(), measured, DT_CALCRECT | DT_SINGLELINE);
  OffsetRect(measured, 0, (client.Height() - measured.Height()) / 2);
  // The measuring call may have widened the rectangle past the control, so it is cut back to keep
  // a long caption and its focus rectangle off the glyph.
  measured.Right = std::min(measured.Right, text.Right);
  canvas->DrawText(Caption(), measured, DT_SINGLELINE);
  if (Focused() && !Caption().empty()) {
    InflateRect(measured, 1, 1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->DrawFocusRect(measured);
  }
}

// --- Pressing --------------------------------------------------------------------------------

void TButtonControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) return CNCommand(Message);
  TCustomControl::Dispatch(Message);
}

void TButtonControl::DefaultHandler(TMessage& Message) {
  PressBehaviour(Message);
  TCustomControl::DefaultHandler(Message);
}

void TButtonControl::PressBehaviour(TMessage& Message) {
  const TPoint at{Message.XPos(), Message.YPos()};
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double-click and must press the button too, or
    // its release would not click.
    case WM_LBUTTONDBLCLK:
      if (!Enabled()) break;
      if (CanFocus() && !Focused()) SetFocus();
      SetPressed(true, true, FSpacePressed);
      break;
    case WM_MOUSEMOVE:
      if (FMouseDown) SetPressed(true, PtInRect(ClientRect(), at), FSpacePressed);
      break;
    case WM_LBUTTONUP: {
      // Decided before SetPressed clears FMouseDown. The flags are cleared before the command goes
      // out, so a click handler already finds the button released.
      const bool clicks = FMouseDown && PtInRect(ClientRect(), at);
      SetPressed(false, false, FSpacePressed);
      if (clicks) Perform(CN_COMMAND, BN_CLICKED, 0);
      break;
    }
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) SetPressed(FMouseDown, FMouseInside, true);
      break;
    case WM_KEYUP:
      // A Space that went down elsewhere leaves FSpacePressed false, so its release here does not
      // click.
      if (Message.WParam == VK_SPACE && FSpacePressed) {
        SetPressed(FMouseDown, FMouseInside, false);
        Perform(CN_COMMAND, BN_CLICKED, 0);
      }
      break;
    // Losing the focus abandons a press by mouse or Space without a click.
    case WM_KILLFOCUS: SetPressed(false, false, false); break;
    default: break;
  }
}

void TButtonControl::SetPressed(bool MouseDown, bool MouseInside, bool SpacePressed) {
  const bool was = Pushed();
  FMouseDown = MouseDown;
  FMouseInside = MouseInside;
  FSpacePressed = SpacePressed;
  // Repaints only when the look changes: dragging about inside the control costs nothing.
  if (Pushed() != was) Invalidate();
}

void TButtonControl::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TButtonControl::CMEnabledChanged(TMessage& Message) {
  SetPressed(false, false, false);
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TButtonControl::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Invalidate();
}
