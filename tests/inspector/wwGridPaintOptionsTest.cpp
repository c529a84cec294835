/*
 * Checks how grid paint options turn a background picture into a paint bitmap and up to four
 * colour-shifted copies of it for rows and columns. Writers store a value, ask the grid to repaint
 * and, for most settings, set RebuildPending; InitBlendBitmaps then does the work when that flag
 * is set or when its argument forces it. The tests read pixels and null pointers afterwards, so a
 * build must come between a change and its check. The fixture shares one 7 x 5 grid and one paint
 * bitmap with the options under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/Grids.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

// A grid that counts its repaint requests.
class TCountingGrid : public TCustomGrid {
  FW_CLASS(TCountingGrid, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
  // Counts the request and still passes it on, so the grid behaves as usual.
  void Invalidate() override {
    ++Invalidations;
    TCustomGrid::Invalidate();
  }
  int Invalidations = 0;
};

// A 24-bit bitmap whose pixel (x, y) is Colors[y][x].
void FillBitmap(TBitmap& Bitmap, std::initializer_list<std::initializer_list<TColor>> Colors) {
  Bitmap.SetPixelFormat(pf24bit);
  // The width is taken from the first row, so the list needs at least one row and the rows must be
  // equally long.
  Bitmap.SetSize(static_cast<int>(Colors.begin()->size()), static_cast<int>(Colors.size()));
  int y = 0;
  for (const auto& row : Colors) {
    int x = 0;
    for (TColor c : row) Bitmap.Canvas()->SetPixels(x++, y, c);
    ++y;
  }
}

// The row table is indexed by row first, hence Y before X.
TColor PixelOf(TwwBitmap* Bitmap, int X, int Y) { return fcPixelToColor(Bitmap->RowTable()[Y][X]); }

class wwGridPaintOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These sizes are what the tests expect back: bitmaps of 7 x 5, and 2 as the height of the
    // fixed row's blend, from the default row height.
    Grid.SetBounds(0, 0, 7, 5);
    Grid.SetDefaultRowHeight(2);
  }

  // Sets a picture of the given pixels through the writer.
  void SetPicture(std::initializer_list<std::initializer_list<TColor>> Colors) {
    // This picture is gone when the method returns, so later builds depend on the options holding
    // their own copy.
    TPicture picture;
    FillBitmap(*picture.Bitmap(), Colors);
    Options.SetBackgroundBitmap(&picture);
  }

  // Every blend option, a picture of one colour and every colour set.
  void SetUpBlends() {
    SetPicture({{TColor(0x404040)}});
    Options.SetBackgroundOptions({coFillDataCells, coBlendFixedRow, coBlendFixedColumn,
                                  coBlendActiveRecord, coBlendAlternatingRow});
    Options.SetAlternatingRowColor(TColor(0x000080));
    Options.SetActiveRecordColor(TColor(0xFF0000));
    // The two fixed colours are plain fields with no writer to mark a rebuild; the calls above
    // have already marked the one that takes them in.
    Options.FixedRowColor = clWhite;
    Options.FixedColumnColor = clBlack;
  }

  TCountingGrid Grid{nullptr};
  TBitmap PaintBitmap;
  // The options receive the addresses of the grid and the bitmap, so both are declared first and
  // outlive them.
  TwwGridPaintOptions Options{&Grid, &PaintBitmap};
};

TEST_F(wwGridPaintOptionsTest, WithoutAPictureOnlyTheWhitePaintBitmapIsMade) {
  EXPECT_EQ(Options.BackgroundDrawStyle(), bdsTile);
  EXPECT_EQ(Options.AlternatingRowRegions(),
            (TwwAlternatingRowRegions{arrFixedColumns, arrDataColumns, arrActiveDataColumn}));
  EXPECT_TRUE(Options.FastRecordScrolling);
  EXPECT_FALSE(Options.RebuildPending);
  Options.SetBackgroundOptions({coFillDataCells, coBlendFixedRow, coBlendFixedColumn,
                                coBlendActiveRecord, coBlendAlternatingRow});
  Options.SetAlternatingRowColor(clRed);
  Options.SetActiveRecordColor(clBlue);
  // The colour writers have marked a rebuild, so an unforced call builds. With no picture it just
  // fills the paint bitmap white at the grid's size and makes no blends, though all the blend
  // options are on.
  Options.InitBlendBitmaps(false);

  EXPECT_FALSE(Options.RebuildPending);
  ASSERT_EQ(PaintBitmap.Width(), 7);
  ASSERT_EQ(PaintBitmap.Height(), 5);
  EXPECT_EQ(PaintBitmap.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(PaintBitmap.Canvas()->Pixels(6, 4), clWhite);
  EXPECT_EQ(Options.BackgroundCopy(), nullptr);
  EXPECT_EQ(Options.AlternatingBlend(), nullptr);
  EXPECT_EQ(Options.ActiveRecordBlend(), nullptr);
  EXPECT_EQ(Options.FixedRowBlend(), nullptr);
  EXPECT_EQ(Options.FixedColumnBlend(), nullptr);
  EXPECT_FALSE(Options.FillsDataCells());
  EXPECT_EQ(Options.GetOptionsPaintCanvas(), PaintBitmap.Canvas());
}

TEST_F(wwGridPaintOptionsTest, WritersMarkARebuildOnlyForAChange) {
  struct Case {
    const char* Name;
    std::function<void()> Write;
    bool Rebuilds;
  };
  // Each value differs from the one in force, or the writer would do nothing: the draw style
  // starts as bdsTile and the regions start filled, so bdsCenter and an empty set are real
  // changes. Regions ask for a repaint but no rebuild.
  const Case cases[] = {
      {"alternating colour", [&] { Options.SetAlternatingRowColor(clRed); }, true},
      {"active colour", [&] { Options.SetActiveRecordColor(clRed); }, true},
      {"draw style", [&] { Options.SetBackgroundDrawStyle(bdsCenter); }, true},
      {"options", [&] { Options.SetBackgroundOptions({coFillDataCells}); }, true},
      {"regions", [&] { Options.SetAlternatingRowRegions({}); }, false},
  };
  for (const Case& c : cases) {
    // Cleared by hand because no build runs in this loop, so the flag would stay set from the case
    // before.
    Options.RebuildPending = false;
    Grid.Invalidations = 0;
    c.Write();
    EXPECT_EQ(Options.RebuildPending, c.Rebuilds) << c.Name;
    EXPECT_EQ(Grid.Invalidations, 1) << c.Name;
    // The same value again does nothing.
    Options.RebuildPending = false;
    c.Write();
    EXPECT_FALSE(Options.RebuildPending) << c.Name;
    EXPECT_EQ(Grid.Invalidations, 1) << c.Name;
  }
}

TEST_F(wwGridPaintOptionsTest, OnlyReplacingThePictureThroughItsWriterRebuilds) {
  SetPicture({{clRed}});
  EXPECT_TRUE(Options.RebuildPending);
  EXPECT_EQ(Options.BackgroundBitmap()->Width(), 1);
  Options.InitBlendBitmaps(false);
  ASSERT_NE(Options.BackgroundCopy(), nullptr);

  // Drawing on the stored picture's canvas bypasses the writer, so nothing marks a rebuild and the
  // copy stays red until a build is forced.
  Options.BackgroundBitmap()->Bitmap()->Canvas()->SetPixels(0, 0, clBlue);
  EXPECT_FALSE(Options.RebuildPending);
  Options.InitBlendBitmaps(false);
  EXPECT_EQ(Options.BackgroundCopy()->Canvas()->Pixels(0, 0), clRed);

  // A forced build takes the changed graphic.
  Options.InitBlendBitmaps(true);
  EXPECT_EQ(Options.BackgroundCopy()->Canvas()->Pixels(0, 0), clBlue);
}

TEST_F(wwGridPaintOptionsTest, ThePictureIsDrawnInItsStyle) {
  // The grid is 7 x 5. Picture 3 x 2: tiled, and alone at the top-left or centred at (2, 1).
  const TColor A = clRed, B = clLime, C = clBlue, D = clYellow, E = clAqua, F = clFuchsia;
  SetPicture({{A, B, C}, {D, E, F}});
  const TColor picture[2][3] = {{A, B, C}, {D, E, F}};
  // Gives the expected colour for a single picture at the given corner, and white outside it.
  // Centred, the corner is (7 - 3) / 2 = 2 and (5 - 2) / 2 = 1, rounded down: grid pixel (2, 1) is
  // picture pixel (0, 0), red, while (1, 1) gives px = -1 and so white.
  auto placedAt = [&](int Left, int Top) {
    return [=](int x, int y) {
      const int px = x - Left, py = y - Top;
      return px >= 0 && px < 3 && py >= 0 && py < 2 ? picture[py][px] : clWhite;
    };
  };
  struct Case {
    TwwBackgroundDrawStyle Style;
    std::function<TColor(int x, int y)> Expected;
  };
  // Tiling wraps both coordinates: grid pixel (4, 3) is picture[1][1], aqua.
  const Case cases[] = {
      {bdsTile, [&](int x, int y) { return picture[y % 2][x % 3]; }},
      {bdsTopLeft, placedAt(0, 0)},
      {bdsCenter, placedAt(2, 1)},
  };
  for (const Case& c : cases) {
    Options.SetBackgroundDrawStyle(c.Style);
    // Forced, so that each style is drawn whether or not its writer saw a change; bdsTile is
    // already the default.
    Options.InitBlendBitmaps(true);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        ASSERT_EQ(PaintBitmap.Canvas()->Pixels(x, y), c.Expected(x, y))
            << "style " << c.Style << " at " << x << "," << y;
  }
}

TEST_F(wwGridPaintOptionsTest, ABiggerPictureIsCentredAndAStretchedOneFillsTheGrid) {
  // 9 x 7 on the 7 x 5 grid: centred at (-1, -1), so grid pixel (0, 0) is picture pixel (1, 1).
  TPicture picture;
  TBitmap* bitmap = picture.Bitmap();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(9, 7);
  bitmap->Canvas()->Brush()->SetColor(clGreen);
  bitmap->Canvas()->FillRect(Rect(0, 0, 9, 7));
  // The two marks tell the placements apart: the red corner falls off the grid when centred, but
  // would be at grid pixel (0, 0) if the picture were drawn from the top left.
  bitmap->Canvas()->SetPixels(0, 0, clRed);
  bitmap->Canvas()->SetPixels(1, 1, clBlue);
  Options.SetBackgroundBitmap(&picture);
  Options.SetBackgroundDrawStyle(bdsCenter);
  Options.InitBlendBitmaps(false);
  EXPECT_EQ(PaintBitmap.Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(PaintBitmap.Canvas()->Pixels(6, 4), clGreen);

  SetPicture({{clMaroon}});
  Options.SetBackgroundDrawStyle(bdsStretch);
  Options.InitBlendBitmaps(false);
  EXPECT_EQ(PaintBitmap.Canvas()->Pixels(0, 0), clMaroon);
  EXPECT_EQ(PaintBitmap.Canvas()->Pixels(6, 4), clMaroon);
}

TEST_F(wwGridPaintOptionsTest, BlendsAreTheBackgroundShiftedTowardTheirColours) {
  SetUpBlends();
  // Turns off the fixed column's shift without touching the options, so that its blend is still
  // made but stays a plain copy.
  Grid.SetFixedColor(clNone);
  Options.InitBlendBitmaps(false);

  // Grey 64 less 128, plus half of each component (red 128 is 64 up, blue 255 is 127 up).
  ASSERT_NE(Options.BackgroundCopy(), nullptr);
  EXPECT_EQ(Options.BackgroundCopy()->Canvas()->Pixels(6, 4), TColor(0x404040));
  EXPECT_TRUE(Options.FillsDataCells());
  struct Case {
    const char* Name;
    TwwBitmap* Blend;
    int Height;
    TColor Expected;
  };
  // Colours hold red in the low byte, and results below 0 become 0. Alternating: red 64 - 128 + 64
  // = 0, the others 64 - 128 = -64, so 0. Active record: blue 64 - 128 + 127 = 63, or 0x3F, the
  // others 0. Fixed row, towards white: 63 in all three components.
  for (const Case& c : {Case{"alternating", Options.AlternatingBlend(), 5, TColor(0x000000)},
                        Case{"active record", Options.ActiveRecordBlend(), 5, TColor(0x3F0000)},
                        Case{"fixed row", Options.FixedRowBlend(), 2, TColor(0x3F3F3F)},
                        // The grid has no fixed colour: the copy stays unshifted.
                        Case{"fixed column", Options.FixedColumnBlend(), 5, TColor(0x404040)}}) {
    ASSERT_NE(c.Blend, nullptr) << c.Name;
    EXPECT_EQ(c.Blend->Width(), 7) << c.Name;
    EXPECT_EQ(c.Blend->Height(), c.Height) << c.Name;
    EXPECT_EQ(PixelOf(c.Blend, 6, c.Height - 1), c.Expected) << c.Name;
  }

  Grid.SetFixedColor(clBtnFace);
  // Forced because the grid's fixed colour is not one of the options' settings and marks no
  // rebuild here. The shift towards black now applies: 64 - 128 + 0 is below 0, so black.
  Options.InitBlendBitmaps(true);
  EXPECT_EQ(PixelOf(Options.FixedColumnBlend(), 0, 0), TColor(0x000000));
}

TEST_F(wwGridPaintOptionsTest, EachBlendIsFreedWhenItsConditionGoes) {
  struct Case {
    const char* Name;
    std::function<void()> Change;
    std::function<bool()> Gone;
  };
  const Case cases[] = {
      {"no alternating colour", [&] { Options.SetAlternatingRowColor(clNone); },
       [&] { return !Options.AlternatingBlend(); }},
      {"no regions", [&] { Options.SetAlternatingRowRegions({}); },
       [&] { return !Options.AlternatingBlend(); }},
      {"no active colour", [&] { Options.SetActiveRecordColor(clNone); },
       [&] { return !Options.ActiveRecordBlend(); }},
      {"option off",
       [&] {
         // One blend option is left on, which shows that the blends go one by one and not all
         // together.
         Options.SetBackgroundOptions({coFillDataCells, coBlendFixedColumn});
       },
       [&] {
         return !Options.AlternatingBlend() && !Options.ActiveRecordBlend() &&
                !Options.FixedRowBlend() && Options.FixedColumnBlend();
       }},
      {"no picture", [&] { Options.SetBackgroundBitmap(nullptr); },
       [&] {
         return !Options.BackgroundCopy() && !Options.AlternatingBlend() &&
                !Options.ActiveRecordBlend() && !Options.FixedRowBlend() &&
                !Options.FixedColumnBlend() && !Options.FillsDataCells();
       }},
  };
  for (const Case& c : cases) {
    SetUpBlends();
    // SetUpBlends leaves the regions alone, so they are filled again here after the case that
    // empties them; without regions there is no alternating blend.
    Options.SetAlternatingRowRegions({arrDataColumns});
    Options.InitBlendBitmaps(true);
    // All four blends must exist before the change, or a null pointer afterwards would not show
    // that a blend was freed.
    ASSERT_TRUE(Options.AlternatingBlend() && Options.ActiveRecordBlend() &&
                Options.FixedRowBlend() && Options.FixedColumnBlend())
        << c.Name;
    c.Change();
    // Forced because emptying the regions marks no rebuild.
    Options.InitBlendBitmaps(true);
    EXPECT_TRUE(c.Gone()) << c.Name;
  }
}

TEST_F(wwGridPaintOptionsTest, ClearingTheRegionsAloneKeepsTheBuiltBlends) {
  SetUpBlends();
  Options.InitBlendBitmaps(false);
  // This writer leaves RebuildPending unset, so the unforced build below does nothing and the
  // alternating blend survives until the next real rebuild.
  Options.SetAlternatingRowRegions({});
  Options.InitBlendBitmaps(false);
  EXPECT_NE(Options.AlternatingBlend(), nullptr);
}

// A picture that fails to draw.
class TFailingGraphic : public TGraphic {
  FW_CLASS(TFailingGraphic, TGraphic)
 public:
  TGraphic* NewInstance() const override { return new TFailingGraphic; }
  // Accepts its own kind without copying, as there is no state to copy; other sources go to the
  // base class.
  void Assign(TPersistent* Source) override {
    if (!dynamic_cast<TFailingGraphic*>(Source)) TGraphic::Assign(Source);
  }
  // Not empty and 2 x 2 in size, so that a build has something to draw and gets as far as Draw.
  bool Empty() const override { return false; }
  int Width() const override { return 2; }
  int Height() const override { return 2; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void Draw(TCanvas*, const TRect&) override { throw std::runtime_error("cannot draw"); }
  void LoadFromStream(TStream*) override {}
  void SaveToStream(TStream*) override {}
};

TEST_F(wwGridPaintOptionsTest, AFailedRebuildIsNotRetriedAtEveryPaint) {
  TFailingGraphic graphic;
  TPicture picture;
  picture.SetGraphic(&graphic);
  Options.SetBackgroundBitmap(&picture);
  ASSERT_TRUE(Options.RebuildPending);
  EXPECT_THROW(Options.InitBlendBitmaps(false), std::runtime_error);
  // The flag is down although the build threw, so the next unforced call returns without drawing.
  // Were it still set, each paint would throw again.
  EXPECT_FALSE(Options.RebuildPending);
  EXPECT_NO_THROW(Options.InitBlendBitmaps(false));
}

TEST(wwGridPaintOptionsNoGridTest, WritersWithoutAGridStoreTheirValues) {
  TBitmap paintBitmap;
  TwwGridPaintOptions options(nullptr, &paintBitmap);
  // Without a grid this writer stores the value but marks no rebuild, though the same value marks
  // one when there is a grid. The colour writer below marks one either way.
  options.SetBackgroundOptions({coFillDataCells});
  EXPECT_FALSE(options.RebuildPending);
  options.SetAlternatingRowColor(clRed);
  EXPECT_TRUE(options.RebuildPending);
  // Must cope with the missing grid and still clear the flag.
  options.InitBlendBitmaps(false);
  EXPECT_FALSE(options.RebuildPending);
  EXPECT_EQ(options.AlternatingRowColor(), clRed);
  EXPECT_EQ(options.BackgroundOptions(), TwwBackgroundOptions{coFillDataCells});
}

}  // namespace
