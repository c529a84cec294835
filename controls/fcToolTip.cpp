#include "controls/fcToolTip.h"

#include "framework/GraphicsObjects.h"

TFont* fcToolTipFont() {
  // Made on first use and kept for the program's life, as every tool tip shares it.
  static TFont* font = new TFont();
  return font;
}

TfcToolTip::TfcToolTip(TComponent* AOwner) : THintWindow(AOwner) {}

void TfcToolTip::TakeToolTipFont() {
  const TColor color = Font()->Color();
  Font()->Assign(fcToolTipFont());
  Font()->SetColor(color);
}

TRect TfcToolTip::CalcHintRect(int MaxWidth, const std::string& Hint) {
  TakeToolTipFont();
  return THintWindow::CalcHintRect(MaxWidth, Hint);
}

void TfcToolTip::Paint() {
  TakeToolTipFont();
  THintWindow::Paint();
}
