#include "framework/CheckBox.h"

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/Keyboard.h"

namespace {

constexpr int BoxSize = 13;

}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  // The click comes from the box's own behaviour (CN_COMMAND), not from the mouse-up rule.
  ControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  Perform(BM_SETCHECK, Value, 0);
  if (!ClicksDisabled) Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

TCheckBoxState TCustomCheckBox::NextState() const {
  switch (FState) {
    case cbUnchecked: return FAllowGrayed ? cbGrayed : cbChecked;
    case cbChecked: return cbUnchecked;
    case cbGrayed: return cbChecked;
  }
  return cbUnchecked;
}

void TCustomCheckBox::Toggle() { SetState(NextState()); }

void TCustomCheckBox::Click() { TCustomControl::Click(); }

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_3STATE;
}

uint32_t TCustomCheckBox::ButtonType() {
  if (HandleAllocated()) return WindowStyle() & BS_TYPEMASK;
  TCreateParams params;
  CreateParams(params);
  return params.Style & BS_TYPEMASK;
}

// --- Painting --------------------------------------------------------------------------------

void TCustomCheckBox::Paint() {
  if (ButtonType() == BS_OWNERDRAW) {
    Perform(CN_DRAWITEM, PointerParam(Canvas()), 0);
    return;
  }
  PaintStandard();
}

void TCustomCheckBox::PaintStandard() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  const int top = (client.Height() - BoxSize) / 2;
  const bool boxLeft = FAlignment == taRightJustify;
  TRect box = Bounds(boxLeft ? 0 : client.Right - BoxSize, top, BoxSize, BoxSize);
  uint32_t flags = FState == cbChecked ? DFCS_BUTTONCHECK : DFCS_BUTTON3STATE;
  if (FState != cbUnchecked) flags |= DFCS_CHECKED;
  if (Pushed()) flags |= DFCS_PUSHED;
  if (!Enabled()) flags |= DFCS_INACTIVE;
  canvas->DrawFrameControl(box, DFC_BUTTON, flags);

  canvas->Font()->Assign(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  TRect text = boxLeft ? Rect(BoxSize + 4, 0, client.Right, client.Bottom)
                       : Rect(0, 0, client.Right - BoxSize - 4, client.Bottom);
  TRect measured = text;
  canvas->DrawText(Caption(), measured, DT_CALCRECT | DT_SINGLELINE);
  OffsetRect(measured, 0, (client.Height() - measured.Height()) / 2);
  measured.Right = std::min(measured.Right, text.Right);
  canvas->DrawText(Caption(), measured, DT_SINGLELINE);
  if (Focused() && !Caption().empty()) {
    InflateRect(measured, 1, 1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->DrawFocusRect(measured);
  }
}

// --- The box's own behaviour -------------------------------------------------------------------

void TCustomCheckBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND) return CNCommand(Message);
  TCustomControl::Dispatch(Message);
}

void TCustomCheckBox::DefaultHandler(TMessage& Message) {
  ButtonBehaviour(Message);
  TCustomControl::DefaultHandler(Message);
}

void TCustomCheckBox::ButtonBehaviour(TMessage& Message) {
  const TPoint at{Message.XPos(), Message.YPos()};
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!Enabled()) break;
      if (CanFocus() && !Focused()) SetFocus();
      SetPressed(true, true, FSpacePressed);
      break;
    case WM_MOUSEMOVE:
      if (FMouseDown) SetPressed(true, PtInRect(ClientRect(), at), FSpacePressed);
      break;
    case WM_LBUTTONUP: {
      const bool clicks = FMouseDown && PtInRect(ClientRect(), at);
      SetPressed(false, false, FSpacePressed);
      if (clicks) Perform(CN_COMMAND, BN_CLICKED, 0);
      break;
    }
    case WM_KEYDOWN:
      if (Message.WParam == VK_SPACE) SetPressed(FMouseDown, FMouseInside, true);
      break;
    case WM_KEYUP:
      if (Message.WParam == VK_SPACE && FSpacePressed) {
        SetPressed(FMouseDown, FMouseInside, false);
        Perform(CN_COMMAND, BN_CLICKED, 0);
      }
      break;
    case WM_KILLFOCUS: SetPressed(false, false, false); break;
    case BM_SETCHECK: Invalidate(); break;
    case BM_GETCHECK: Message.Result = FState; break;
    default: break;
  }
}

void TCustomCheckBox::SetPressed(bool MouseDown, bool MouseInside, bool SpacePressed) {
  const bool was = Pushed();
  FMouseDown = MouseDown;
  FMouseInside = MouseInside;
  FSpacePressed = SpacePressed;
  if (Pushed() != was) Invalidate();
}

void TCustomCheckBox::CNCommand(TMessage& Message) {
  if (Message.WParam == BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TCustomCheckBox::CMEnabledChanged(TMessage& Message) {
  SetPressed(false, false, false);
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

void TCustomCheckBox::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  Invalidate();
}
