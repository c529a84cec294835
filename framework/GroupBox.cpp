/*
 * Draws a captioned frame around child controls, where painting and the client area both depend on
 * the font's text height, so the children start below the caption.
 */
#include "framework/GroupBox.h"

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,
                  csSetCaption,      csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  Rect = ClientRect();
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  Rect.Top += canvas->TextHeight("0");
  InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
  Invalidate();
  Realign();
  TCustomControl::CMTextChanged(Message);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  const int h = canvas->TextHeight("0");
  // The frame's top runs through the middle of the caption: a text height of 16 puts it at 7.
  TRect box = Rect(0, h / 2 - 1, Width(), Height());
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(clBtnHighlight);
  OffsetRect(box, 1, 1);
  // The shadow frame goes over the highlight one, a pixel up and left, which gives an etched look.
  canvas->Rectangle(box);
  OffsetRect(box, -1, -1);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Rectangle(box.Left, box.Top, box.Right - 1, box.Bottom - 1);
  if (Caption().empty()) return;
  TRect text = Rect(8, 0, 0, h);
  // This call only measures; the second draws the text on a solid background that covers the frame
  // behind it.
  canvas->DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->DrawText(Caption(), text, DT_SINGLELINE);
}
