// TwwCustomRichEdit: the printed page (its rectangle within the printer's printable area and
// the sheet asked for) and printing the text page by page.

#include <algorithm>

#include "dataaccess/wwRichEdit.h"
#include "framework/Printers.h"
#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/Twips.h"

namespace {

int DotsToTwips(int Dots, int DotsPerInch) {
  return static_cast<int>(static_cast<int64_t>(Dots) * TwipsPerInch / DotsPerInch);
}

int TwipsToDots(int Twips, int DotsPerInch) {
  return static_cast<int>(Twips * static_cast<int64_t>(DotsPerInch) / TwipsPerInch);
}

}  // namespace

int TwwCustomRichEdit::PrinterPixelsToTwips(int X) const {
  return DotsToTwips(X, Printer()->PixelsPerInchX());
}

void TwwCustomRichEdit::ApplyPaperSize() { Printer()->SetPaperSize(FPrintPageSize & 0xFFFF); }

void TwwCustomRichEdit::GetPrintRect(TRect& Rect) const {
  const TPrinter* printer = Printer();
  const int w = printer->PhysicalPageWidth(), h = printer->PhysicalPageHeight();
  const int ox = printer->PageOffsetX(), oy = printer->PageOffsetY();
  auto x = [&](int Dots) { return DotsToTwips(Dots, printer->PixelsPerInchX()); };
  auto y = [&](int Dots) { return DotsToTwips(Dots, printer->PixelsPerInchY()); };
  auto margin = [this](double Value) { return UnitsTextToTwips(FloatToStr(Value)); };
  Rect.Left = std::min(std::max(0, margin(FPrintMargins->Left) - x(ox)), x(w - 2 * ox));
  Rect.Right =
      std::min(std::max(Rect.Left, x(w) - margin(FPrintMargins->Right) - x(ox)), x(w - 2 * ox));
  Rect.Top = std::min(std::max(0, margin(FPrintMargins->Top) - y(oy)), y(h - oy));
  Rect.Bottom =
      std::min(std::max(Rect.Top, y(h) - margin(FPrintMargins->Bottom) - y(oy)), y(h - 2 * oy));
}

// The text is laid out for the printer's resolution in the page's rectangle; a pass that
// makes no progress ends, so text that cannot be placed never loops. A job that fails on
// the way is abandoned, so the printer is free for the next one.
void TwwCustomRichEdit::Print(const std::string& Caption) {
  if (UsesPrinterWidth()) ApplyPaperSize();
  TPrinter* printer = Printer();
  printer->SetTitle(Caption);
  printer->BeginDoc();
  TScopeExit finish([&] {
    ReleaseFormatRange();
    if (printer->Printing()) printer->Abort();
  });
  const int dpiX = printer->PixelsPerInchX(), dpiY = printer->PixelsPerInchY();
  TRect twips;
  if (IsRectEmpty(PageRect))
    GetPrintRect(twips);
  else
    twips = Rect(DotsToTwips(PageRect.Left, dpiX), DotsToTwips(PageRect.Top, dpiY),
                 DotsToTwips(PageRect.Right, dpiX), DotsToTwips(PageRect.Bottom, dpiY));
  const TRect page = Rect(TwipsToDots(twips.Left, dpiX), TwipsToDots(twips.Top, dpiY),
                          TwipsToDots(twips.Right, dpiX), TwipsToDots(twips.Bottom, dpiY));
  TCanvas* canvas = printer->Canvas();
  const int length = GetTextLen();
  ReleaseFormatRange();
  int last = 0, start = 0;
  auto goesOn = [&](int End) { return last > start && last < End && last != -1; };
  do {
    start = last;
    last = FormatRange(canvas, page, start, -1, false, dpiX);
  } while (goesOn(length));
  const int end = last;
  ReleaseFormatRange();
  last = 0;
  do {
    start = last;
    last = FormatRange(canvas, page, start, -1, true, dpiX);
    if (goesOn(end)) printer->NewPage();
  } while (goesOn(end));
  printer->EndDoc();
}
