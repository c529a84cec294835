/*
 * Fills the client area with the window's own colour, then draws the caption on it, inset 1 pixel
 * from the left and 2 from the top.
 */
#include "grid/wwGridHintWindow.h"

#include "framework/Canvas.h"
#include "framework/GraphicsObjects.h"
#include "inspector/wwCellDraw.h"

void TwwGridHintWindow::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  TRect r = ClientRect();
  r.Left += 1;
  r.Top += 2;
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(clInfoText);
  DrawCellText(canvas, r, 0, 0, Caption(), Alignment, dcNoFill | (WordWrap ? dcWordWrap : 0));
}
