#pragma once
// The paint options of a grid: alternating-row and active-record colours and an optional
// background picture filling the cells, optionally tinted with those colours. They prepare
// the bitmaps the grid's painting copies rectangles from, once per change rather than per
// paint.

#include <functional>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Color.h"
#include "framework/Persistent.h"
#include "framework/Picture.h"
#include "framework/Set.h"
#include "inspector/wwBitmap.h"

class TCanvas;
class TControl;
class TCustomGrid;

enum TwwBackgroundOption {
  coFillDataCells,
  coBlendFixedRow,
  coBlendFixedColumn,
  coBlendActiveRecord,
  coBlendAlternatingRow
};
using TwwBackgroundOptions = TSet<TwwBackgroundOption>;

enum TwwBackgroundDrawStyle { bdsTile, bdsStretch, bdsTopLeft, bdsCenter };

enum TwwAlternatingRowRegion { arrFixedColumns, arrDataColumns, arrActiveDataColumn };
using TwwAlternatingRowRegions = TSet<TwwAlternatingRowRegion>;

class TwwGridPaintOptions : public TPersistent {
  FW_CLASS(TwwGridPaintOptions, TPersistent)
 public:
  // PaintBitmap is the grid's off-screen bitmap; it stays the grid's.
  TwwGridPaintOptions(TCustomGrid* Grid, TBitmap* PaintBitmap);
  ~TwwGridPaintOptions() override;

  // Colour of odd rows; clNone for none.
  TColor AlternatingRowColor() const { return FAlternatingRowColor; }
  void SetAlternatingRowColor(TColor Value);
  // Colour of the active data column; clNone for none.
  TColor ActiveRecordColor() const { return FActiveRecordColor; }
  void SetActiveRecordColor(TColor Value);
  TwwBackgroundOptions BackgroundOptions() const { return FBackgroundOptions; }
  void SetBackgroundOptions(TwwBackgroundOptions Value);
  // The background picture. Replacing it through the writer rebuilds the bitmaps at the
  // next paint; changing the held picture's graphic in place does not.
  TPicture* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TPicture* Value);
  TwwBackgroundDrawStyle BackgroundDrawStyle() const { return FBackgroundDrawStyle; }
  void SetBackgroundDrawStyle(TwwBackgroundDrawStyle Value);
  // Where odd rows take AlternatingRowColor. Changing it repaints without a rebuild.
  TwwAlternatingRowRegions AlternatingRowRegions() const { return FAlternatingRowRegions; }
  void SetAlternatingRowRegions(TwwAlternatingRowRegions Value);
  // Record columns scroll by moving pixels.
  bool FastRecordScrolling = true;

  TCustomGrid* Grid() const { return FGrid; }
  // Set by every change that alters the bitmaps; the next paint rebuilds them.
  bool RebuildPending = false;
  // The colours of the fixed column and the fixed row, kept by the grid.
  TColor FixedColumnColor = clNone;
  TColor FixedRowColor = clNone;

  // Sizes the paint bitmap to the grid's bounds, renders the background picture into it
  // and derives the copies below from it; only when Force or RebuildPending is set.
  // RebuildPending is cleared also when a step fails.
  void InitBlendBitmaps(bool Force);

  TBitmap* PaintBitmap() const { return FPaintBitmap; }
  // The rendered background; nil without a picture.
  TBitmap* BackgroundCopy() const { return FBackgroundCopy.get(); }
  // The rendered background shifted toward a colour; nil when not called for.
  TwwBitmap* AlternatingBlend() const { return FAlternatingBlend.get(); }
  TwwBitmap* ActiveRecordBlend() const { return FActiveRecordBlend.get(); }
  // Left unshifted while the grid's fixed colour is clNone.
  TwwBitmap* FixedColumnBlend() const { return FFixedColumnBlend.get(); }
  // The top strip of the background, as high as the grid's row 0.
  TwwBitmap* FixedRowBlend() const { return FFixedRowBlend.get(); }

  virtual TCanvas* GetOptionsPaintCanvas() { return FPaintBitmap->Canvas(); }
  // A background copy exists and coFillDataCells is set.
  virtual bool FillsDataCells() const;

 private:
  // Marks a rebuild and repaints the grid.
  void MarkRebuild();
  bool HasPicture() const;
  // The paint bitmap at W x H, white, with the picture drawn in the chosen style.
  void RenderBackground(int W, int H);
  // The background copy and the blends, each only while it is called for.
  void BuildCopies(int W, int H);
  // A copy of the paint bitmap's top-left W x H area, shifted toward Color when Shift.
  std::unique_ptr<TwwBitmap> BlendOf(int W, int H, TColor Color, bool Shift = true) const;

  TCustomGrid* FGrid;
  TBitmap* FPaintBitmap;
  TColor FAlternatingRowColor = clNone;
  TColor FActiveRecordColor = clNone;
  TwwBackgroundOptions FBackgroundOptions;
  std::unique_ptr<TPicture> FBackgroundBitmap;
  TwwBackgroundDrawStyle FBackgroundDrawStyle = bdsTile;
  TwwAlternatingRowRegions FAlternatingRowRegions{arrFixedColumns, arrDataColumns,
                                                  arrActiveDataColumn};
  std::unique_ptr<TBitmap> FBackgroundCopy;
  std::unique_ptr<TwwBitmap> FAlternatingBlend;
  std::unique_ptr<TwwBitmap> FActiveRecordBlend;
  std::unique_ptr<TwwBitmap> FFixedColumnBlend;
  std::unique_ptr<TwwBitmap> FFixedRowBlend;
};

// Paints into Rect of Canvas the background that a data grid (Grid) shows under its current
// cell, for a control placed there: the alternating-row colour or picture, or the background
// picture filling its data cells; else nothing. The data grid above this library registers
// the routine; until then, and for any other control, nothing is painted.
using TwwGridBackgroundPainter =
    std::function<void(TControl* Grid, TCanvas* Canvas, const TRect& Rect)>;
void RegisterPaintGridBackgroundUnder(TwwGridBackgroundPainter Routine);
void PaintGridBackgroundUnder(TControl* Grid, TCanvas* Canvas, const TRect& Rect);
