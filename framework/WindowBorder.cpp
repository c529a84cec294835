/*
 * Works out how wide a control's border is, draws it, and runs the control's own painting inside
 * it. The width from BorderWidthOf matches what PaintBorder draws, 3 pixels when both styles are
 * set.
 */
#include "framework/WindowBorder.h"

#include "framework/Canvas.h"
#include "framework/WinControl.h"

int BorderWidthOf(uint32_t Style, uint32_t ExStyle) {
  return ((Style & WS_BORDER) ? 1 : 0) + ((ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
}

void PaintBorder(TCanvas* Canvas, const TRect& Bounds, uint32_t Style, uint32_t ExStyle) {
  TRect r = Bounds;
  if (Style & WS_BORDER) {
    TBrush saved;
    saved.Assign(Canvas->Brush());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect(r);
    Canvas->Brush()->Assign(&saved);
    // The sunken edge goes inside the frame line, so the rectangle shrinks first.
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  if (ExStyle & WS_EX_CLIENTEDGE) Canvas->DrawEdge(r, EDGE_SUNKEN, BF_RECT);
}

void PaintInsideBorder(TCanvas* Canvas, int Inset, const TRect& Client,
                       const std::function<void()>& Paint) {
  int saved = Canvas->SaveDC();
  TPoint origin = Canvas->WindowOrg();
  // Lowering the origin shifts drawing right and down: with Inset 2, point 0 lands on pixel 2.
  // Client is clipped in these shifted coordinates.
  Canvas->SetWindowOrg({origin.X - Inset, origin.Y - Inset});
  Canvas->IntersectClipRect(Client);
  try {
    Paint();
  } catch (...) {
    Canvas->RestoreDC(saved);
    throw;
  }
  Canvas->RestoreDC(saved);
}
