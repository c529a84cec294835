/*
 * Paints the background, then the caption over it, following the wrap and centring flags that
 * ShowCellHint sets before it activates the window.
 */
#include "inspector/wwDataInspectorHintWindow.h"

#include "inspector/wwCellDraw.h"

void TwwInspectorHintWindow::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  TRect r = ClientRect();
  r.Left += 2;
  r.Top += 2;
  canvas->Font()->Assign(Font());
  // Must follow Assign, which copies the font's own colour too.
  canvas->Font()->SetColor(clInfoText);
  int options = dcNoFill;
  if (WordWrap) options |= dcWordWrap;
  if (CenterVertically) options |= dcVCenter;
  DrawCellText(canvas, r, 0, 0, Caption(), Alignment, options);
}
