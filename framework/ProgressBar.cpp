/*
 * The setters keep FMin <= FPosition <= FMax and repaint only on a change; Paint asks FilledRight
 * how far to fill.
 */
#include "framework/ProgressBar.h"

#include <algorithm>

#include "framework/Panel.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetBounds(0, 0, 150, 16);
  SetColor(clBtnFace);
}

void TProgressBar::SetMin(int Value) {
  if (Value == FMin) return;
  FMin = Value;
  // Max follows a higher Min before the clamp, which needs its bounds in order.
  FMax = std::max(FMax, FMin);
  FPosition = std::clamp(FPosition, FMin, FMax);
  Invalidate();
}

void TProgressBar::SetMax(int Value) {
  Value = std::max(Value, FMin);
  if (Value == FMax) return;
  FMax = Value;
  FPosition = std::clamp(FPosition, FMin, FMax);
  Invalidate();
}

void TProgressBar::SetPosition(int Value) {
  Value = std::clamp(Value, FMin, FMax);
  if (Value == FPosition) return;
  FPosition = Value;
  Invalidate();
}

void TProgressBar::StepBy(int Delta) {
  int next = FPosition + Delta;
  // From 95 in 0..100, a step of 10 gives 105 and wraps to 5. Below Min, SetPosition stops at Min.
  SetPosition(next > FMax ? FMin + (next - FMax) : next);
}

int TProgressBar::FilledRight() const {
  // Leaves out the one-pixel frame on both sides.
  int inner = std::max(Width() - 2, 0);
  if (FMax == FMin) return 1;
  // Multiplied in 64 bits against overflow. A width of 150 at half way gives 148 / 2 = 74, so the
  // edge is 75.
  long long filled = static_cast<long long>(inner) * (FPosition - FMin) / (FMax - FMin);
  return 1 + static_cast<int>(filled);
}

void TProgressBar::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
  canvas->Brush()->SetColor(Brush()->Color());
  canvas->FillRect(r);
  canvas->Brush()->SetColor(clHighlight);
  canvas->FillRect(Rect(r.Left, r.Top, FilledRight(), r.Bottom));
}
