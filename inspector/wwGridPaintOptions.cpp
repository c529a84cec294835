/*
 * The setters record an option, mark the derived bitmaps stale and invalidate the grid.
 * InitBlendBitmaps later renders white and the picture into the grid's paint bitmap, then takes
 * the plain and tinted copies from it, so rendering has to come before copying. RebuildPending
 * joins the two halves: several changes between two builds cost a single rebuild. Separately, one
 * replaceable routine is held for painting the background beneath a control that sits in a data
 * grid.
 */
#include "inspector/wwGridPaintOptions.h"

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Grids.h"

TwwGridPaintOptions::TwwGridPaintOptions(TCustomGrid* Grid, TBitmap* PaintBitmap)
    : FGrid(Grid), FPaintBitmap(PaintBitmap), FBackgroundBitmap(std::make_unique<TPicture>()) {
  // The picture's own change notification stays unassigned: changing its graphic in place
  // does not rebuild the bitmaps, only the writer does.
}

TwwGridPaintOptions::~TwwGridPaintOptions() = default;

// ---- writers ------------------------------------------------------------------------------

void TwwGridPaintOptions::MarkRebuild() {
  RebuildPending = true;
  if (FGrid) FGrid->Invalidate();
}

void TwwGridPaintOptions::SetAlternatingRowColor(TColor Value) {
  // An equal value returns early, so assigning the same colour costs neither a rebuild nor a
  // repaint.
  if (Value == FAlternatingRowColor) return;
  FAlternatingRowColor = Value;
  MarkRebuild();
}

void TwwGridPaintOptions::SetActiveRecordColor(TColor Value) {
  if (Value == FActiveRecordColor) return;
  FActiveRecordColor = Value;
  MarkRebuild();
}

void TwwGridPaintOptions::SetBackgroundDrawStyle(TwwBackgroundDrawStyle Value) {
  if (Value == FBackgroundDrawStyle) return;
  FBackgroundDrawStyle = Value;
  MarkRebuild();
}

void TwwGridPaintOptions::SetBackgroundOptions(TwwBackgroundOptions Value) {
  if (Value == FBackgroundOptions) return;
  FBackgroundOptions = Value;
  if (FGrid) MarkRebuild();
}

void TwwGridPaintOptions::SetBackgroundBitmap(TPicture* Value) {
  // There is no equality test here: assigning the same picture again also counts as a change.
  FBackgroundBitmap->Assign(Value);
  if (FGrid) MarkRebuild();
}

void TwwGridPaintOptions::SetAlternatingRowRegions(TwwAlternatingRowRegions Value) {
  if (Value == FAlternatingRowRegions) return;
  FAlternatingRowRegions = Value;
  if (FGrid) FGrid->Invalidate();
}

bool TwwGridPaintOptions::FillsDataCells() const {
  // BuildCopies makes the copy, so this stays false until a build with a picture has run, whatever
  // the options say.
  return FBackgroundCopy && FBackgroundOptions.Contains(coFillDataCells);
}

// ---- building the bitmaps -------------------------------------------------------------------

bool TwwGridPaintOptions::HasPicture() const {
  // A picture without width or height counts as none, which also keeps the tile divisions in
  // RenderBackground away from zero.
  return FBackgroundBitmap->Width() > 0 && FBackgroundBitmap->Height() > 0;
}

void TwwGridPaintOptions::InitBlendBitmaps(bool Force) {
  if (!Force && !RebuildPending) return;
  // Clearing in a destructor covers the early returns below as well as exceptions, so a failing
  // build is not repeated at each paint; it waits until the flag is set again or Force is passed.
  struct ClearPending {
    bool& Flag;
    ~ClearPending() { Flag = false; }
  } clear{RebuildPending};
  if (!FGrid || !FPaintBitmap) return;
  const int W = FGrid->Width(), H = FGrid->Height();
  RenderBackground(W, H);
  // A palette display would show the tinted copies badly; it gets plain colour fills.
  if (Screen->ColorDepth() <= 8) return;
  BuildCopies(W, H);
}

void TwwGridPaintOptions::RenderBackground(int W, int H) {
  FPaintBitmap->SetSize(W, H);
  TCanvas* canvas = FPaintBitmap->Canvas();
  // White shows wherever the picture leaves pixels uncovered, as a small one does with bdsTopLeft
  // or bdsCenter.
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, W, H));
  if (!HasPicture()) return;
  TGraphic* picture = FBackgroundBitmap->Graphic();
  const int w = picture->Width(), h = picture->Height();
  switch (FBackgroundDrawStyle) {
    case bdsTile:
      // The inclusive bounds cover the partial tile at the right and bottom edges: W = 250 and w =
      // 100 draw at 0, 100 and 200. When W is an exact multiple of w, the last column falls
      // outside the bitmap and is clipped.
      for (int i = 0; i <= W / w; ++i)
        for (int j = 0; j <= H / h; ++j) canvas->Draw(i * w, j * h, picture);
      break;
    case bdsStretch: canvas->StretchDraw(Rect(0, 0, W, H), picture); break;
    case bdsTopLeft: canvas->Draw(0, 0, picture); break;
    // A picture larger than the grid gets a negative offset and shows its middle: W = 100 and w =
    // 160 give -30.
    case bdsCenter: canvas->Draw((W - w) / 2, (H - h) / 2, picture); break;
  }
}

void TwwGridPaintOptions::BuildCopies(int W, int H) {
  const bool picture = HasPicture();
  FBackgroundCopy.reset();
  if (picture) {
    FBackgroundCopy = std::make_unique<TBitmap>();
    FBackgroundCopy->Assign(FPaintBitmap);
  }
  // For this blend and those below, nullptr is assigned when a condition fails, which frees a
  // blend left from an earlier build.
  const bool active =
      picture && FActiveRecordColor != clNone && FBackgroundOptions.Contains(coBlendActiveRecord);
  FActiveRecordBlend = active ? BlendOf(W, H, FActiveRecordColor) : nullptr;
  const bool alternating = picture && FAlternatingRowColor != clNone &&
                           !FAlternatingRowRegions.Empty() &&
                           FBackgroundOptions.Contains(coBlendAlternatingRow);
  FAlternatingBlend = alternating ? BlendOf(W, H, FAlternatingRowColor) : nullptr;
  const bool fixedRow = picture && FBackgroundOptions.Contains(coBlendFixedRow);
  FFixedRowBlend = fixedRow ? BlendOf(W, FGrid->RowHeights(0), FixedRowColor) : nullptr;
  const bool fixedColumn = picture && FBackgroundOptions.Contains(coBlendFixedColumn);
  FFixedColumnBlend =
      fixedColumn ? BlendOf(W, H, FixedColumnColor, FGrid->FixedColor() != clNone) : nullptr;
}

std::unique_ptr<TwwBitmap> TwwGridPaintOptions::BlendOf(int W, int H, TColor Color,
                                                        bool Shift) const {
  auto blend = std::make_unique<TwwBitmap>();
  blend->SetDimensions(W, H);
  // A grid without area yields an empty bitmap, not nullptr; there are no pixels to copy or shift.
  if (blend->Empty()) return blend;
  blend->Canvas()->CopyRect(Rect(0, 0, W, H), FPaintBitmap->Canvas(), Rect(0, 0, W, H));
  if (Shift) {
    // A system colour constant holds an index instead of components, so it is resolved before
    // being split into red, green and blue.
    const TColor rgb = ColorToRGB(Color);
    blend->ApplyColorShift(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  }
  return blend;
}

// ---- the background under a control in a data grid ------------------------------------------

namespace {

TwwGridBackgroundPainter& GridBackgroundPainter() {
  // A function-local static is constructed at first use, so a registration made during static
  // initialisation works in whatever order the files are initialised.
  static TwwGridBackgroundPainter painter;
  return painter;
}

}  // namespace

void RegisterPaintGridBackgroundUnder(TwwGridBackgroundPainter Routine) {
  // The last registration wins, and an empty function turns the painting off again.
  GridBackgroundPainter() = std::move(Routine);
}

void PaintGridBackgroundUnder(TControl* Grid, TCanvas* Canvas, const TRect& Rect) {
  if (GridBackgroundPainter()) GridBackgroundPainter()(Grid, Canvas, Rect);
}
