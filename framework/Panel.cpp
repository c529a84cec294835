/*
 * Paints a panel from the outside in: each frame routine draws on the edge of a rectangle and
 * shrinks it, so bevels, border, background and caption nest by passing one rectangle along.
 * AdjustClientRect works out the same inset without drawing, so it and PaintBevels must change
 * together. Setters ignore an unchanged value, and those for bevels and border go through
 * FrameChanged.
 */
#include "framework/Panel.h"

#include "framework/ControlLayout.h"

void Frame3D(TCanvas* Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width) {
  Canvas->Pen()->SetWidth(1);
  // Right and Bottom lie just outside the rectangle, so they step back onto its last pixels for
  // drawing and are restored afterwards. A frame of width 1 turns (0, 0, 10, 10) into (1, 1, 9,
  // 9); width 0 leaves R as it was.
  --R.Bottom;
  --R.Right;
  for (int i = 0; i < Width; ++i) {
    Canvas->Pen()->SetColor(TopLeft);
    const TPoint topLeft[] = {{R.Left, R.Bottom}, {R.Left, R.Top}, {R.Right, R.Top}};
    Canvas->Polyline(topLeft);
    Canvas->Pen()->SetColor(BottomRight);
    const TPoint bottomRight[] = {{R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left - 1, R.Bottom}};
    Canvas->Polyline(bottomRight);
    InflateRect(R, -1, -1);
  }
  ++R.Bottom;
  ++R.Right;
}

void DrawBevel(TCanvas* Canvas, TRect& R, TBevelCut Kind, int Width) {
  if (Kind == bvNone) return;
  if (Kind == bvLowered)
    Frame3D(Canvas, R, clBtnShadow, clBtnHighlight, Width);
  else
    Frame3D(Canvas, R, clBtnHighlight, clBtnShadow, Width);
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                  csOpaque,          csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int Value) {
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  FrameChanged();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  Rect = ClientRect();
  // A border of 3 with both bevels present at width 2 insets the children by 7.
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  InflateRect(Rect, -inset, -inset);
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  Invalidate();
  TCustomControl::CMTextChanged(Message);
}

void TCustomPanel::PaintBevels(TRect& R) {
  TCanvas* canvas = Canvas();
  DrawBevel(canvas, R, FBevelOuter, FBevelWidth);
  Frame3D(canvas, R, Color(), Color(), FBorderWidth);
  DrawBevel(canvas, R, FBevelInner, FBevelWidth);
}

void TCustomPanel::PaintCaption(const TRect& R) {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  const int h = canvas->TextHeight("W");
  TRect text = R;
  // For R from 1 to 40 and a text height of 13, the line runs from 14 to 27.
  text.Top = (R.Top + R.Bottom - h) / 2;
  text.Bottom = text.Top + h;
  const uint32_t align = FAlignment == taLeftJustify    ? DT_LEFT
                         : FAlignment == taRightJustify ? DT_RIGHT
                                                        : DT_CENTER;
  canvas->DrawText(Caption(), text, BiDiTextFlags(this, DT_EXPANDTABS | DT_VCENTER | align));
}

void TCustomPanel::Paint() {
  TRect r = ClientRect();
  PaintBevels(r);
  TCanvas* canvas = Canvas();
  // PaintCaption leaves the brush clear, so it is made solid again before the fill.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  PaintCaption(r);
}
