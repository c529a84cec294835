#pragma once
// The canvas the fc tree view draws its items with: it draws on the canvas of each painting
// pass of the tree control, and adds dotted lines and framed text output.

#include <string>

#include "framework/Canvas.h"

class TfcCanvas : public TCanvas {
  FW_CLASS(TfcCanvas, TCanvas)
 public:
  // Draws on DC's pixels with DC's origin and clipping until ReleaseDC.
  void TakeDC(TCanvas* DC);
  void ReleaseDC() { Unbind(); }
  // A dot on every second pixel from From towards To, in the pen's colour.
  void DottedLine(TPoint From, TPoint To);
  // Draws Text in Rect with DrawText's Format, the background colour taken from the brush and
  // the text colour from the font; with the flag $80000 (and not DT_CALCRECT) the text is
  // drawn embossed. ResultRect receives Rect as the drawing left it.
  void TextOutRect(const std::string& Text, const TRect& Rect, TRect& ResultRect, uint32_t Format);
};

// The embossed look of TextOutRect.
constexpr uint32_t fcDT_EMBOSSED = 0x80000;
