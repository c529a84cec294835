/*
 * Draws a horizontal slider and turns mouse and keyboard input into positions. Moves of the thumb
 * go through SetPosition, which clamps, repaints and fires OnChange only on a real change.
 * PositionToX and XToPosition convert between positions and pixels on the channel. Painting and
 * hit testing both take the thumb from ThumbRect, so the two agree on where it is. FDragging lasts
 * from a left press on the thumb to the left release.
 */
#include "framework/TrackBar.h"

#include <algorithm>
#include <cmath>

#include "framework/Keyboard.h"
#include "framework/Panel.h"

namespace {
constexpr int kThumbWidth = 11;
constexpr int kMargin = 8;
constexpr int kThumbTop = 4;
}  // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetBounds(0, 0, 150, 45);
  SetColor(clBtnFace);
  SetTabStop(true);
}

void TTrackBar::SetMin(int Value) {
  if (Value == FMin) return;
  FMin = Value;
  // std::clamp in SetPosition needs FMin <= FMax, so Max follows a higher Min. From 0..10 at
  // position 0, SetMin(20) gives Max 20 and position 20, and OnChange fires.
  FMax = std::max(FMax, FMin);
  Invalidate();
  SetPosition(FPosition);
}

void TTrackBar::SetMax(int Value) {
  Value = std::max(Value, FMin);
  if (Value == FMax) return;
  FMax = Value;
  Invalidate();
  SetPosition(FPosition);
}

void TTrackBar::SetPosition(int Value) {
  Value = std::clamp(Value, FMin, FMax);
  if (Value == FPosition) return;
  FPosition = Value;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TTrackBar::SetFrequency(int Value) {
  if (Value == FFrequency) return;
  FFrequency = Value;
  Invalidate();
}

void TTrackBar::SetThumbLength(int Value) {
  if (Value == FThumbLength) return;
  FThumbLength = Value;
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle Value) {
  if (Value == FTickStyle) return;
  FTickStyle = Value;
  Invalidate();
}

int TTrackBar::ChannelLeft() const { return kMargin; }

int TTrackBar::ChannelRight() const { return std::max(Width() - kMargin, kMargin); }

int TTrackBar::PositionToX(int Position) const {
  if (FMax == FMin) return ChannelLeft();
  // Position 3 of 0..10 on a control 150 wide: the channel runs from 8 to 142, 0.3 * 134 = 40.2
  // rounds to 40, and x is 48.
  double share = static_cast<double>(Position - FMin) / (FMax - FMin);
  return ChannelLeft() + static_cast<int>(std::lround(share * (ChannelRight() - ChannelLeft())));
}

int TTrackBar::XToPosition(int X) const {
  int span = ChannelRight() - ChannelLeft();
  // The span is 0 when the control is 16 pixels wide or less; there is then nothing to divide by.
  if (span <= 0) return FMin;
  double share = static_cast<double>(X - ChannelLeft()) / span;
  return std::clamp(FMin + static_cast<int>(std::lround(share * (FMax - FMin))), FMin, FMax);
}

TRect TTrackBar::ThumbRect() const {
  int x = PositionToX(FPosition);
  return Rect(x - kThumbWidth / 2, kThumbTop, x - kThumbWidth / 2 + kThumbWidth,
              kThumbTop + FThumbLength);
}

void TTrackBar::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  int middle = kThumbTop + FThumbLength / 2;
  TRect channel = Rect(ChannelLeft() - 2, middle - 2, ChannelRight() + 2, middle + 2);
  Frame3D(canvas, channel, clBtnShadow, clBtnHighlight, 1);
  canvas->Brush()->SetColor(clWindow);
  canvas->FillRect(channel);
  PaintTicks(canvas);
  TRect thumb = ThumbRect();
  Frame3D(canvas, thumb, clBtnHighlight, clBtnShadow, 1);
  canvas->Brush()->SetColor(FDragging ? clBtnHighlight : clBtnFace);
  canvas->FillRect(thumb);
}

void TTrackBar::PaintTicks(TCanvas* Canvas) {
  // A frequency of 0 would never advance the loop below, so no ticks are drawn for it or for a
  // negative one.
  if (FTickStyle != tsAuto || FFrequency <= 0) return;
  int top = kThumbTop + FThumbLength + 2;
  Canvas->Pen()->SetColor(clBtnText);
  for (int p = FMin; p <= FMax; p += FFrequency) {
    Canvas->MoveTo(PositionToX(p), top);
    Canvas->LineTo(PositionToX(p), top + 4);
  }
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus() && !Focused()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TRect thumb = ThumbRect();
  // Only X is compared, so a press above or below the thumb grabs it too.
  if (X >= thumb.Left && X < thumb.Right) {
    FDragging = true;
    Invalidate();
  } else {
    SetPosition(FPosition + (X < thumb.Left ? -FPageSize : FPageSize));
  }
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FDragging) SetPosition(XToPosition(X));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FDragging && Button == mbLeft) {
    SetPosition(XToPosition(X));
    FDragging = false;
    Invalidate();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTrackBar::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited call comes first, so an OnKeyDown handler that sets Key to 0 keeps the slider
  // from moving.
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_LEFT:
    case VK_UP: SetPosition(FPosition - FLineSize); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(FPosition + FLineSize); break;
    case VK_PRIOR: SetPosition(FPosition - FPageSize); break;
    case VK_NEXT: SetPosition(FPosition + FPageSize); break;
    case VK_HOME: SetPosition(FMin); break;
    case VK_END: SetPosition(FMax); break;
    default: return;
  }
  Key = 0;
}

// Claims the arrow keys for the control, which a dialog would otherwise use to move the focus.
void TTrackBar::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }
