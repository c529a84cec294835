#include "controls/fcToolTip.h"

#include "framework/GraphicsObjects.h"

TFont* fcToolTipFont() {
  // Made on first use and kept for the program's life, as every tool tip shares it.
  static TFont* font = new TFont();
  return font;
}

namespace {

bool IsSameToolTipFont(const TFont& A, const TFont& B) {
  return A.Name() == B.Name() && A.Height() == B.Height() && A.Color() == B.Color() &&
         A.Style() == B.Style() && A.Pitch() == B.Pitch() && A.Charset() == B.Charset() &&
         A.Orientation() == B.Orientation();
}

}  // namespace

TfcToolTip::TfcToolTip(TComponent* AOwner) : THintWindow(AOwner) {}

// The shared font in the window's own colour. Painting takes it too, and a change of font
// paints the window again: a font that is already the shared one is left alone.
void TfcToolTip::TakeToolTipFont() {
  TFont wanted;
  wanted.PixelsPerInch = Font()->PixelsPerInch;
  wanted.Assign(fcToolTipFont());
  wanted.SetColor(Font()->Color());
  if (!IsSameToolTipFont(wanted, *Font())) Font()->Assign(&wanted);
}

TRect TfcToolTip::CalcHintRect(int MaxWidth, const std::string& Hint) {
  TakeToolTipFont();
  return THintWindow::CalcHintRect(MaxWidth, Hint);
}

void TfcToolTip::Paint() {
  TakeToolTipFont();
  THintWindow::Paint();
}
