/*
 * Draws a box, frame or single line with an etched look from two colours, a highlight and a
 * shadow. The style decides which of them comes first, and the shape decides where the one-pixel
 * lines go. The setters repaint only on a real change.
 */
#include "framework/Bevel.h"

#include "framework/Canvas.h"

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  ControlStyle = {csReplicatable};
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
  if (Value == FShape) return;
  FShape = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

namespace {

void Line(TCanvas* Canvas, TColor Color, int X1, int Y1, int X2, int Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// The box's four edges: first colour above and left, second below and right.
void BoxEdges(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
  Line(Canvas, TopLeft, R.Left, R.Bottom - 1, R.Left, R.Top);
  Line(Canvas, TopLeft, R.Left, R.Top, R.Right - 1, R.Top);
  Line(Canvas, BottomRight, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
  // Runs to R.Left - 1, so the bottom-left corner is covered even if LineTo leaves out its end
  // pixel: at 50 by 50, from x 49 towards -1.
  Line(Canvas, BottomRight, R.Right - 1, R.Bottom - 1, R.Left - 1, R.Bottom - 1);
}

}  // namespace

void TBevel::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetWidth(1);
  const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int w = Width(), h = Height();
  switch (FShape) {
    case bsBox: BoxEdges(canvas, Rect(0, 0, w, h), first, second); break;
    case bsFrame:
      // The second colour goes down first, one pixel right and down. Where the boxes cross, at
      // (48, 1) and (1, 48) for 50 by 50, the first colour wins.
      BoxEdges(canvas, Rect(1, 1, w, h), second, second);
      BoxEdges(canvas, Rect(0, 0, w - 1, h - 1), first, first);
      break;
    case bsTopLine:
      Line(canvas, first, 0, 0, w, 0);
      Line(canvas, second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      // At height 50 the pair fills rows 48 and 49, the last inside the control.
      Line(canvas, first, 0, h - 2, w, h - 2);
      Line(canvas, second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      Line(canvas, first, 0, 0, 0, h);
      Line(canvas, second, 1, 0, 1, h);
      break;
    case bsRightLine:
      Line(canvas, first, w - 2, 0, w - 2, h);
      Line(canvas, second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
}
