/*
 * Draws a ruler in the measurement unit of a rich edit and lets three draggable markers set its
 * paragraph indents. FRulerRect, the white strip inside the panel, is the base for both scale and
 * markers, so it has to be reset whenever the size changes. SyncMarkers carries the indents from
 * the control to the markers; MarkerEndDrag goes the other way, snapping the dragged marker to a
 * tick, keeping the line from getting too narrow and applying the result. Without a control the
 * scale stays empty and the markers do nothing.
 */
#include "dataaccess/wwRulerPanel.h"

#include <cmath>
#include <string>

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwTrackIcon.h"
#include "framework/Printers.h"
#include "framework/Twips.h"
#include "inspector/wwCommon.h"

TwwRulerPanel::TwwRulerPanel(TComponent* AOwner) : TPanel(AOwner) { ResetRulerRect(); }

// The strip lies 6 pixels in at each side; the 12 in ScaleLength and FitToPrinterWidth is the sum
// of both, so the three belong together.
void TwwRulerPanel::ResetRulerRect() { FRulerRect = Rect(6, 4, Width() - 6, Height() - 4); }

void TwwRulerPanel::Resize() {
  ResetRulerRect();
  TPanel::Resize();
}

// --- Units ---------------------------------------------------------------------------------

int TwwRulerPanel::ScreenPixelsPerInch() const {
  return RichEdit ? RichEdit->ScreenPixelsPerInch() : 96;
}

double TwwRulerPanel::PixelsPerUnit() const {
  const double perInch = ScreenPixelsPerInch();
  return RichEdit && RichEdit->MeasurementUnits() == muCentimeters ? perInch / CentimetresPerInch
                                                                   : perInch;
}

int TwwRulerPanel::TicksPerUnit() const {
  return RichEdit && RichEdit->MeasurementUnits() == muCentimeters ? 4 : 8;
}

// Multiplied before dividing, since the division drops fractions: at 96 pixels an inch 10 pixels
// are 150 twips, while 100 twips come to 6 pixels, which read back as 90.
int TwwRulerPanel::PixelsToTwips(int X) const { return X * TwipsPerInch / ScreenPixelsPerInch(); }

int TwwRulerPanel::TwipsToPixels(int Twips) const {
  return Twips * ScreenPixelsPerInch() / TwipsPerInch;
}

namespace {

// The printed line of Control in inches: the sheet less both side margins.
double PrintableInches(const TwwCustomRichEdit* Control) {
  const TPrinter* printer = Printer();
  double margins = Control->PrintMargins()->Left + Control->PrintMargins()->Right;
  // The margins are in the measurement unit, the sheet in inches; 8.5 inches with margins of 1 on
  // both sides leave 6.5.
  if (Control->MeasurementUnits() == muCentimeters) margins /= CentimetresPerInch;
  return Control->PrinterPixelsToTwips(printer->PhysicalPageWidth()) /
             static_cast<double>(TwipsPerInch) -
         margins;
}

}  // namespace

double TwwRulerPanel::ScaleLength() const {
  if (!RichEdit) return 0;
  if (!RichEdit->UsesPrinterWidth()) return (RichEdit->Width() - 12) / PixelsPerUnit();
  const double inches = PrintableInches(RichEdit);
  return RichEdit->MeasurementUnits() == muCentimeters ? inches * CentimetresPerInch : inches;
}

// --- Painting ------------------------------------------------------------------------------

void TwwRulerPanel::Paint() {
  TPanel::Paint();
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(static_cast<TColor>(0xFFFFFF));
  canvas->FillRect(FRulerRect);
  // Comes after the fill, because the black line of the edge lies inside the strip and would be
  // painted over.
  PaintBorder();
  PaintScale();
}

// A sunken edge around the strip.
void TwwRulerPanel::PaintBorder() {
  TCanvas* canvas = Canvas();
  const int l = FRulerRect.Left, t = FRulerRect.Top, r = FRulerRect.Right, b = FRulerRect.Bottom;
  auto polyline = [canvas](TColor Color, TPoint A, TPoint B, TPoint C) {
    canvas->Pen()->SetColor(Color);
    canvas->MoveTo(A.X, A.Y);
    canvas->LineTo(B.X, B.Y);
    canvas->LineTo(C.X, C.Y);
  };
  polyline(clBtnShadow, Point(l - 1, b), Point(l - 1, t), Point(r + 1, t));
  polyline(clBlack, Point(l, b), Point(l, t + 1), Point(r + 1, t + 1));
  polyline(clBtnFace, Point(l - 1, b), Point(r + 1, b), Point(r + 1, t));
  polyline(clBtnHighlight, Point(l - 1, b + 1), Point(r + 2, b + 1), Point(r + 2, t));
}

// Each whole unit gets its number centred on it; the ticks between are short, the middle
// one longer.
void TwwRulerPanel::PaintScale() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetColor(clBlack);
  const double length = ScaleLength(), p = PixelsPerUnit();
  const int ticks = TicksPerUnit(), l = FRulerRect.Left, t = FRulerRect.Top, b = FRulerRect.Bottom;
  // One more than the whole units; the test i < length ends the loop. A length of 6.5 inches gets
  // the numbers 1 to 6 and three ticks after the 6, since the fourth would fall on the end.
  const int count = static_cast<int>(std::trunc(length)) + 1;
  for (int i = 0; i <= count && i < length; ++i) {
    if (i > 0) {
      const std::string number = std::to_string(i);
      canvas->TextOut(static_cast<int>(std::trunc(i * p + l - canvas->TextWidth(number) / 2)),
                      t + 3, number);
    }
    for (int j = 1; j < ticks; ++j) {
      const double x = i + static_cast<double>(j) / ticks;
      if (x >= length) break;
      const int px = static_cast<int>(std::trunc(x * p)) + l;
      const bool half = j == ticks / 2;
      canvas->MoveTo(px, half ? t + 7 : t + 8);
      canvas->LineTo(px, half ? b - 5 : b - 7);
    }
  }
}

// --- Markers -------------------------------------------------------------------------------

void TwwRulerPanel::CreateMarkers(TComponent* Owner) {
  auto make = [&](const char* BitmapName) {
    auto* marker = new TwwTrackIcon(Owner);
    marker->SetBitmapName(BitmapName);
    marker->SetParent(this);
    // The limits are for the left edge, half a width before the strip's ends, so that the marker's
    // middle can reach both. A marker 10 pixels wide on a strip from 6 starts at 1.
    marker->SetMinValue(FRulerRect.Left - marker->Width() / 2);
    marker->SetMaxValue(FRulerRect.Right - marker->Width() / 2);
    marker->OnEndDrag = [this](TObject* Sender) { MarkerEndDrag(Sender); };
    return marker;
  };
  LeftIndentMarker = make("wwRulerUp");
  LeftIndentMarker->SetBounds(LeftIndentMarker->MinValue(),
                              FRulerRect.Bottom - LeftIndentMarker->Height() + 4,
                              LeftIndentMarker->Width(), LeftIndentMarker->Height());
  RightIndentMarker = make("wwRulerUp");
  RightIndentMarker->SetBounds(RightIndentMarker->MaxValue(),
                               FRulerRect.Bottom - RightIndentMarker->Height() + 4,
                               RightIndentMarker->Width(), RightIndentMarker->Height());
  FirstLineMarker = make("wwRulerDown");
  FirstLineMarker->SetBounds(FirstLineMarker->MinValue() + 10, FRulerRect.Top - 2,
                             FirstLineMarker->Width(), FirstLineMarker->Height());
}

void TwwRulerPanel::FitToPrinterWidth(TwwCustomRichEdit* Control) {
  // A line of 6.5 inches at 96 pixels gives 624 + 12 = 636, a strip from 6 to 630.
  SetWidth(static_cast<int>(std::trunc(Control->ScreenPixelsPerInch() * PrintableInches(Control))) +
           12);
  // The limits below need the new strip.
  ResetRulerRect();
  for (TwwTrackIcon* marker : {LeftIndentMarker, RightIndentMarker, FirstLineMarker})
    if (marker) marker->SetMaxValue(FRulerRect.Right - marker->Width() / 2);
}

void TwwRulerPanel::SyncMarkers() {
  if (!RichEdit || !LeftIndentMarker || !RightIndentMarker || !FirstLineMarker) return;
  int offset = 0, right = 0, start = 0;
  RichEdit->GetParaIndents(offset, right, start);
  const int l = FRulerRect.Left;
  // start is the first line's indent and offset the distance of later lines from it, so the left
  // marker stands at their sum and the first-line marker at start alone.
  LeftIndentMarker->SetLeft(TwipsToPixels(offset) + TwipsToPixels(start) + l -
                            LeftIndentMarker->Width() / 2);
  RightIndentMarker->SetLeft(Width() - TwipsToPixels(right) - RightIndentMarker->Width());
  FirstLineMarker->SetLeft(TwipsToPixels(start) + l - FirstLineMarker->Width() / 2);
}

// The marker's centre in scale units, cut down to a whole tick, back in pixels.
int TwwRulerPanel::SnappedLeft(const TwwTrackIcon* Marker) const {
  const double p = PixelsPerUnit();
  const int centre = Marker->Left() + Marker->Width() / 2;
  int thousandths = static_cast<int>(std::trunc(centre / p * 1000));
  // Cuts down to a tick, 125 thousandths for inches: at 96 pixels an inch a centre of 100 gives
  // 1041, less 41 makes 1000, and the result is 97.
  thousandths -= thousandths % (1000 / TicksPerUnit());
  const double units = thousandths / 1000.0;
  return std::min(static_cast<int>(std::trunc(p * units + 1)), Marker->MaxValue());
}

void TwwRulerPanel::MarkerEndDrag(TObject* Marker) {
  if (!RichEdit || !LeftIndentMarker || !RightIndentMarker || !FirstLineMarker) return;
  // All three are snapped, though just the dragged one moves, because the others serve as bounds.
  const int left = SnappedLeft(LeftIndentMarker), right = SnappedLeft(RightIndentMarker),
            first = SnappedLeft(FirstLineMarker);
  if (Marker == LeftIndentMarker) {
    LeftIndentMarker->SetLeft(std::min(left, right - MinimumLineWidth));
    ApplyLeftIndents();
  } else if (Marker == FirstLineMarker) {
    FirstLineMarker->SetLeft(std::min(first, right - MinimumLineWidth));
    ApplyLeftIndents();
  } else if (Marker == RightIndentMarker) {
    // The right marker has to clear whichever of the other two stands further right, or one of the
    // lines would become too narrow.
    const int leftMost = IntMax(left, first);
    RightIndentMarker->SetLeft(leftMost > right - MinimumLineWidth ? leftMost + MinimumLineWidth
                                                                   : right);
    ApplyRightIndent();
  }
}

// The first line starts at the first-line marker, the other lines at the left marker.
void TwwRulerPanel::ApplyLeftIndents() {
  const int left = PixelsToTwips(LeftIndentMarker->Left() - LeftIndentMarker->MinValue());
  const int first = PixelsToTwips(FirstLineMarker->Left() - FirstLineMarker->MinValue());
  // With neither distance below zero IntMin gives -first, so the offset is left less first: left
  // 720 and first 360 send offset 360 and start 360.
  RichEdit->SetParaFormat(0x14, "", false, left + IntMin(-first, left), 0, first, 0, nullptr, 0, 0,
                          0, 0);
}

void TwwRulerPanel::ApplyRightIndent() {
  const TwwTrackIcon* marker = RightIndentMarker;
  const int gutter = RichEdit->GutterWidth();
  // The indent is the distance from the right end, less the gutter and 4 pixels. With the
  // printer's width that end comes from the marker's own limit, otherwise from the control's
  // width.
  const int pixels =
      RichEdit->UsesPrinterWidth()
          ? marker->MaxValue() - gutter - 4 - marker->Left() + 2 * (marker->Width() / 2)
          : RichEdit->Width() - gutter - 4 - marker->Left() + marker->Width() / 2;
  RichEdit->SetParaFormat(0x08, "", false, 0, PixelsToTwips(pixels), 0, 0, nullptr, 0, 0, 0, 0);
}
