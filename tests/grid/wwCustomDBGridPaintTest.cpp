// The data grid's paint pass read back from its surface: grid lines by style, HideAllLines,
// the pad column and the footer strip, the grid without a data link, the cells skipped
// outside the painted area; its geometry (cells under points, title and group rectangles,
// title texts split at "#"); the redraw lock; and the background under its current cell.

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Messages.h"
#include "framework/Picture.h"
#include "framework/WindowScrollBar.h"
#include "inspector/wwGridPaintOptions.h"
#include "inspector/wwIntl.h"
#include "tests/grid/wwDBGridFixture.h"

// An option inspector of one row, 150 x 100 at the top left of Parent (wwInspectorInGrid.cpp:
// the inspector's and the grid's headers do not go into one file).
TWinControl* MakeOneRowInspector(TWinControl* Parent);

namespace {

// Counts the cells the paint pass hands to DrawCell and gives each the row line a drawn
// cell gets, as the cell drawing does.
class TPaintProbeGrid : public TProbeDBGrid {
 public:
  using TProbeDBGrid::TProbeDBGrid;
  using TwwCustomDBGrid::FBufferBitmap;
  using TwwCustomDBGrid::FPressedTitleCol;
  using TwwCustomDBGrid::GetFooterRect;
  using TwwCustomDBGrid::GetTitleCellRect;
  using TwwCustomDBGrid::GetTitleHitRect;

  // Cells drawn since the last reset. Render() clears it, and a test that repaints only part of
  // the grid clears it by hand.
  int DrawnCells = 0;
  // The highest grid row drawn: -1 while no cell has been drawn, 0 when only the title row has.
  int MaxDrawnRow = -1;

 protected:
  // Replaces the inherited drawing instead of calling it, so no cell text gets in the way of the
  // pixel checks. FHighlightFramed is cleared for each cell so that a value left by the previous
  // one cannot affect this cell's row line.
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    ++DrawnCells;
    MaxDrawnRow = std::max(MaxDrawnRow, ARow);
    FHighlightFramed = false;
    DrawCellRowLine(ARect, ACol, ARow, AState);
  }
};

// Colours no paint step uses by itself, so a pixel tells which step drew it.
constexpr TColor DataLine = 0x203040;
constexpr TColor Highlight = 0x405060;
constexpr TColor Shadow = 0x607080;
constexpr TColor FixedLine = 0x8090A0;

// Runs the shared grid fixture on a TPaintProbeGrid. Grid and Probe point to the same object;
// Probe is typed so that the tests reach the counters and the members the probe makes public.
class wwCustomDBGridPaintTest : public wwDBGridFixture {
 protected:
  // The probe has to replace the fixture's grid before the base SetUp runs, so that what the base
  // sets through Grid reaches the probe. White is set last, and the tests count on it as the plain
  // cell background.
  void SetUp() override {
    delete Grid;
    Probe = new TPaintProbeGrid(Form);
    Grid = Probe;
    wwDBGridFixture::SetUp();
    Grid->SetColor(clWhite);
  }
  // The paint style is global, not a property of the grid. Without this reset, a test that ends on
  // gpsBitmapCanvas would pass that style on to the tests after it.
  void TearDown() override {
    GlobalIntl()->SetGridPaintStyle(gpsDynamicDeviceContext);
    wwDBGridFixture::TearDown();
  }

  // ID and Price only, so that the last column ends well inside the grid.
  void OpenNarrow() {
    // What remains is grid column 0 for the indicator, 1 for ID and 2 for Price; the tests use
    // these numbers directly.
    Open();
    Data->FieldByName("Name")->SetVisible(false);
    Data->FieldByName("Born")->SetVisible(false);
  }
  // Gives the four line kinds distinct colours. Tests that check the default line colours, such as
  // clSilver or clBtnShadow, must not call this.
  void MarkLineColors() {
    TwwGridLineColors* colors = Grid->LineColors();
    colors->DataColor = DataLine;
    colors->HighlightColor = Highlight;
    colors->ShadowColor = Shadow;
    colors->FixedColor = FixedLine;
  }
  // Repaints the whole grid at once, so pixels and counters can be read straight after the call
  // and the counters describe this one pass.
  void Render() {
    Probe->DrawnCells = 0;
    Probe->MaxDrawnRow = -1;
    Grid->Repaint();
  }
  TColor Pixel(int X, int Y) { return Grid->Surface()->Canvas()->Pixels(X, Y); }
  // System colours such as clBtnShadow are indexes, not RGB values, so they have to be resolved
  // before they are compared with a pixel. Plain colours come back unchanged.
  static TColor RGB(TColor Color) { return ColorToRGB(Color); }
  // The x of the line right of grid column ACol.
  int LineRightOf(int ACol) { return Grid->GetCellRect(ACol, 0).Right; }
  // The middle of grid row 2, the second record. Halfway down the cell the sample stays clear of
  // the row lines, so at a column's edge it meets only the vertical line.
  int DataRowMiddle() {
    const TRect r = Grid->GetCellRect(1, 2);
    return (r.Top + r.Bottom) / 2;
  }

  TPaintProbeGrid* Probe = nullptr;
};

TEST_F(wwCustomDBGridPaintTest, HideAllLinesDrawsNoLineButTheBackgroundsAndTheFooter) {
  MarkLineColors();
  Grid->SetFooterColor(clYellow);
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowFooter});
  OpenNarrow();
  Grid->HideAllLines = true;
  Render();
  const TRect footer = Probe->GetFooterRect();
  int linePixels = 0;
  // The scan stops one pixel row short of the footer, so a line along the strip's upper edge is
  // not counted.
  for (int y = 0; y < footer.Top - 1; ++y)
    for (int x = 0; x < Grid->ClientWidth(); ++x) {
      const TColor c = Pixel(x, y);
      if (c == DataLine || c == Highlight || c == Shadow || c == FixedLine) ++linePixels;
    }
  EXPECT_EQ(linePixels, 0);
  EXPECT_EQ(Pixel(LineRightOf(1) - 3, DataRowMiddle()), clWhite) << "the cell background";
  // PadColumnStyle is left at its default here, and with it the pad column takes the title colour
  // beside the data rows too.
  EXPECT_EQ(Pixel(Grid->ClientWidth() - 3, DataRowMiddle()), RGB(Grid->TitleColor()))
      << "the pad column";
  EXPECT_EQ(Pixel(5, (footer.Top + footer.Bottom) / 2), clYellow) << "the footer strip";

  // The counter-check: the same grid does draw a line once the flag is off, so the zero above is
  // the work of HideAllLines.
  Grid->HideAllLines = false;
  Render();
  EXPECT_EQ(Pixel(LineRightOf(1), DataRowMiddle()), DataLine) << "lines come back";
}

TEST_F(wwCustomDBGridPaintTest, LineStylesDrawSingleOrShadowAndHighlightLinesOnEitherPaintPath) {
  struct Case {
    TwwGridLineStyle Style;
    TColor Background;
    TColor AtLine;
    TColor After;  // the pixel right of the line; clNone: the cell's own background
  };
  // glsDynamic is the style that looks at the background: one silver line on white, a shadow and
  // highlight pair on yellow. The last two rows swap the backgrounds to show that gls3D keeps the
  // pair on white and glsSingle the single line on yellow.
  const Case cases[] = {
      {glsDynamic, clWhite, clSilver, clNone},
      {glsDynamic, clYellow, clBtnShadow, clBtnHighlight},
      {gls3D, clWhite, clBtnShadow, clBtnHighlight},
      {glsSingle, clYellow, clSilver, clNone},
  };
  OpenNarrow();
  for (TwwGridPaintStyle paintStyle : {gpsDynamicDeviceContext, gpsBitmapCanvas}) {
    GlobalIntl()->SetGridPaintStyle(paintStyle);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "style " << c.Style << " on " << std::hex << c.Background
                                      << ", paint style " << paintStyle);
      Grid->LineStyle = c.Style;
      Grid->SetColor(c.Background);
      Render();
      const int x = LineRightOf(1);
      EXPECT_EQ(Pixel(x, DataRowMiddle()), RGB(c.AtLine));
      // For glsSingle on yellow this gives clYellow: silver at x and plain cell again at x + 1,
      // which proves that the line is one pixel wide.
      const TColor after = c.After == clNone ? c.Background : c.After;
      EXPECT_EQ(Pixel(x + 1, DataRowMiddle()), RGB(after));
    }
  }
}

TEST_F(wwCustomDBGridPaintTest, AGridPaintedAsACopyShowsItsLinesAndKeepsNoBuffer) {
  OpenNarrow();
  MarkLineColors();
  TBitmap copy;
  copy.SetSize(Grid->Width(), Grid->Height());
  // Painted at 0, 0, so the grid's own cell coordinates also serve to read the copy.
  Grid->PaintTo(copy.Canvas(), 0, 0);
  EXPECT_EQ(copy.Canvas()->Pixels(LineRightOf(1), DataRowMiddle()), DataLine);
  EXPECT_EQ(copy.Canvas()->Pixels(LineRightOf(1) - 3, DataRowMiddle()), clWhite);
  EXPECT_TRUE(Probe->FBufferBitmap->Empty()) << "the copy went through a buffer it let go";
}

TEST_F(wwCustomDBGridPaintTest, RowLinesUnderDrawnCellsFollowTheLineStyle) {
  OpenNarrow();
  MarkLineColors();
  const TRect cell = Grid->GetCellRect(2, 1);
  Grid->LineStyle = glsDynamic;
  Render();
  // A rectangle's Bottom is exclusive, so this is the first pixel row below the cell, where its
  // row line runs.
  EXPECT_EQ(Pixel(cell.Left + 3, cell.Bottom), DataLine);
  Grid->LineStyle = gls3D;
  Render();
  EXPECT_EQ(Pixel(cell.Left + 3, cell.Bottom), Shadow);
  EXPECT_EQ(Pixel(cell.Left + 3, cell.Top), Highlight) << "the top of a row that is not current";
}

TEST_F(wwCustomDBGridPaintTest, ThePadColumnStyleDecidesWhatFillsTheAreaRightOfTheLastColumn) {
  struct Case {
    TwwPadColumnStyle Style;
    TColor Title;
    TColor Data;
  };
  // Title is sampled at y = 3 and Data in a record row. pcsPadHeader fills only the title part
  // with the title colour, and pcsPlain leaves both parts in the grid's colour.
  const Case cases[] = {{pcsPadHeaderAndData, clAqua, clAqua},
                        {pcsPadHeader, clAqua, clYellow},
                        {pcsPlain, clYellow, clYellow}};
  Grid->SetColor(clYellow);
  Grid->SetTitleColor(clAqua);
  OpenNarrow();
  // Five pixels in from the right edge, which is past the Price column because OpenNarrow() leaves
  // the grid wider than its columns.
  const int x = Grid->ClientWidth() - 5;
  for (const Case& c : cases) {
    Grid->PadColumnStyle = c.Style;
    Render();
    EXPECT_EQ(Pixel(x, 3), c.Title) << c.Style;
    EXPECT_EQ(Pixel(x, DataRowMiddle()), c.Data) << c.Style;
  }
}

TEST_F(wwCustomDBGridPaintTest, APressedTitleButtonLooksPushedIn) {
  OpenNarrow();
  Grid->SetTitleButtons(true);
  const TRect title = Grid->GetCellRect(2, 0);
  Render();
  // Shows that the black edge is not there before the press, so the checks below cannot pass on an
  // ordinary title.
  EXPECT_NE(Pixel(title.Left, title.Top + 4), clBlack);
  // Sets the pressed column directly, without a mouse message, so only the painting is tested. The
  // pressed look is a black line along the left and top edges with a grey one inside it; the
  // offsets of 4 keep the samples off the corner.
  Probe->FPressedTitleCol = 2;
  Render();
  EXPECT_EQ(Pixel(title.Left, title.Top + 4), clBlack);
  EXPECT_EQ(Pixel(title.Left + 4, title.Top), clBlack);
  EXPECT_EQ(Pixel(title.Left + 1, title.Top + 4), TColor(0x808080));
}

TEST_F(wwCustomDBGridPaintTest, TheFooterStripEndsAtTheLastColumnOnlyWithThePlainPadStyle) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowFooter});
  Grid->SetFooterColor(clYellow);
  OpenNarrow();
  const int middle = (Probe->GetFooterRect().Top + Probe->GetFooterRect().Bottom) / 2;
  // Ten pixels beyond the line that ends Price, the last column: the strip must not reach this
  // point with pcsPlain and must cover it with the other two styles.
  const int pastColumns = LineRightOf(2) + 10;
  Grid->PadColumnStyle = pcsPlain;
  Render();
  EXPECT_EQ(Pixel(5, middle), clYellow);
  EXPECT_EQ(Pixel(pastColumns, middle), clWhite);
  for (TwwPadColumnStyle style : {pcsPadHeader, pcsPadHeaderAndData}) {
    Grid->PadColumnStyle = style;
    Render();
    EXPECT_EQ(Pixel(pastColumns, middle), clYellow) << style;
    EXPECT_EQ(Pixel(Grid->ClientWidth() - 2, middle), clYellow) << style;
  }
}

TEST_F(wwCustomDBGridPaintTest, AnAutomaticFooterIsAsHighAsAWPlusSixAndTwoMoreWith3DCells) {
  // Taken before the footer is shown. The footer is cut from the client area, so each later
  // difference is the height it takes up. With a "W" 13 pixels high that is 19, and 21 with 3D
  // cells.
  const int whole = Grid->ClientHeight();
  const int w = HeightIn(Grid->Font(), "W");
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowFooter});
  EXPECT_EQ(whole - Grid->ClientHeight(), w + 6);
  EXPECT_EQ(Probe->GetFooterRect().Height(), w + 6);
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgFooter3DCells});
  EXPECT_EQ(whole - Grid->ClientHeight(), w + 8);
  // The two pixels for 3D cells are added to a height set by hand as well: 30 + 2 = 32.
  // FooterSpace() reports one pixel more than the client area loses.
  Grid->SetFooterHeight(30);
  EXPECT_EQ(whole - Grid->ClientHeight(), 32);
  EXPECT_EQ(Grid->FooterSpace(), 33);
}

TEST_F(wwCustomDBGridPaintTest, AFooterCellWithoutTextShowsOnlyTheStrip) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowFooter});
  Grid->SetFooterColor(clYellow);
  Grid->SetFooterCellColor(clAqua);
  OpenNarrow();
  Grid->ColumnByName("Price")->SetFooterText("Sum");
  Render();
  const TRect footer = Probe->GetFooterRect();
  const int middle = (footer.Top + footer.Bottom) / 2;
  const TRect id = Grid->GetCellRect(1, 0);
  const TRect price = Grid->GetCellRect(2, 0);
  // Checks the full width of the ID column, since a frame or cell colour at any x would mean that
  // the empty footer cell was drawn. ASSERT stops at the first wrong pixel.
  for (int x = id.Left; x < id.Right; ++x) ASSERT_EQ(Pixel(x, middle), clYellow) << x;
  EXPECT_EQ(Pixel(price.Left - 1, middle), RGB(clBtnShadow)) << "the sunken frame";
  EXPECT_EQ(Pixel(price.Left + 1, footer.Top + 3), clAqua) << "the cell's own colour";
}

TEST_F(wwCustomDBGridPaintTest, AFooterHandlerThatFailsLeavesTheGridPainting) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowFooter});
  Grid->SetFooterColor(clYellow);
  OpenNarrow();
  Grid->ColumnByName("Price")->SetFooterText("Sum");
  bool fail = true;
  // The handler holds fail by reference, so clearing the flag lets the same handler return
  // normally in the second pass.
  Grid->OnDrawFooterCell = [&](TObject*, TCanvas*, const TRect&, TField*, const std::string&,
                               bool&) {
    if (fail) throw Exception("footer failed");
  };
  EXPECT_THROW(Render(), Exception);
  fail = false;
  // A new colour proves that the strip comes from the second pass and is not left over from the
  // one that failed.
  Grid->SetFooterColor(clLime);
  Render();
  EXPECT_EQ(Pixel(5, (Probe->GetFooterRect().Top + Probe->GetFooterRect().Bottom) / 2), clLime);
  EXPECT_EQ(Pixel(Grid->GetCellRect(2, 0).Left - 1, Probe->GetFooterRect().Top + 3),
            RGB(clBtnShadow));
}

TEST_F(wwCustomDBGridPaintTest, WithoutAnActiveLinkOnlyTheTitleRowIsDrawnAndTheRestIsColor) {
  // Open() is not called in this test, so the data link stays inactive.
  Grid->SetColor(clYellow);
  Grid->SetTitleColor(clAqua);
  Render();
  EXPECT_GT(Probe->DrawnCells, 0);
  EXPECT_EQ(Probe->MaxDrawnRow, 0);
  const TRect data = Grid->GetCellRect(1, 1);
  EXPECT_EQ(Pixel(data.Left + 3, Grid->ClientHeight() - 3), clYellow);
  EXPECT_EQ(Pixel(Grid->GetCellRect(0, 0).Left + 2, Grid->ClientHeight() - 3), clAqua)
      << "the indicator column below the title";
}

TEST_F(wwCustomDBGridPaintTest, CellsOutsideTheInvalidatedAreaAreNotDrawn) {
  OpenNarrow();
  Render();
  const int all = Probe->DrawnCells;
  EXPECT_EQ(all, 3 * 4) << "three columns, a title and three records";
  // Reset by hand, because Render() would repaint the whole grid and the count would be 12 again.
  Probe->DrawnCells = 0;
  const TRect cell = Grid->GetCellRect(2, 2);
  Grid->InvalidateRect(&cell, false);
  // Paints the pending area immediately, so the count is final when it is checked.
  Grid->Update();
  EXPECT_LE(Probe->DrawnCells, 2) << "the cell, and at most the one above its top line";
  EXPECT_GE(Probe->DrawnCells, 1);
}

// ----- Geometry -----

TEST_F(wwCustomDBGridPaintTest, CellAtPointFindsTheCellAndAnswersMinusOneOutside) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowFooter});
  OpenNarrow();
  const TRect price = Grid->GetCellRect(2, 3);
  struct Case {
    int X, Y;
    TGridCoord Cell;
  };
  // The third point lies in the pad column, right of Price, and the fourth below the client area.
  // Neither belongs to a cell, so both coordinates come back as -1.
  const Case cases[] = {
      {1, 1, {0, 0}},
      {price.Left + 2, price.Top + 2, {2, 3}},
      {Grid->ClientWidth() - 1, 2, {-1, -1}},
      {price.Left + 2, Grid->ClientHeight() + 2, {-1, -1}},  // the footer
      {-3, 5, {-1, -1}},
  };
  for (const Case& c : cases) {
    const TGridCoord cell = Grid->CellAtPoint(c.X, c.Y);
    EXPECT_EQ(cell.X, c.Cell.X) << c.X << "," << c.Y;
    EXPECT_EQ(cell.Y, c.Cell.Y) << c.X << "," << c.Y;
  }
}

TEST_F(wwCustomDBGridPaintTest, GroupedTitlesSplitIntoTheBandAndTheLowerHalf) {
  Grid->SetUseTFields(false);
  // The parts of a line are separated by tabs and the fifth names the group. ID and Name share
  // "Keys", while Price has no group and keeps its full title height.
  SetLines(Grid->Selected(), {"ID\t4\tNo.\tF\tKeys", "Name\t10\tWho\tF\tKeys", "Price\t8\tCost"});
  Grid->SetTitleLines(2);
  Open();
  const TRect title = Grid->GetCellRect(2, 0);
  const int half = title.Height() / 2;
  // The title row starts at y = 0, so half serves directly as the top: in a title 40 pixels high,
  // the column's own part runs from 20 to 40.
  EXPECT_EQ(Probe->GetTitleCellRect(2, 0), Rect(title.Left, half, title.Right, title.Bottom));
  EXPECT_EQ(Probe->GetTitleCellRect(3, 0), Grid->GetCellRect(3, 0)) << "an ungrouped column";
  // The y decides what is hit. At 1, in the band, the answer covers both grouped columns over the
  // full title height; at half + 1 it is only the lower part of column 2.
  const TRect upper = Probe->GetTitleHitRect(2, 0, 1);
  EXPECT_EQ(upper, Rect(Grid->GetCellRect(1, 0).Left, 0, title.Right, title.Bottom));
  EXPECT_EQ(Probe->GetTitleHitRect(2, 0, half + 1), Probe->GetTitleCellRect(2, 0));
}

TEST_F(wwCustomDBGridPaintTest, AGroupScrolledPartlyOutSpansTheVisibleColumnsOrAll) {
  Grid->SetUseTFields(false);
  SetLines(Grid->Selected(),
           {"ID\t12\tNo.\tF\tKeys", "Name\t12\tWho\tF\tKeys", "Price\t12\tCost\tF\tKeys"});
  Open();
  // Makes the grid too narrow for its three columns, so that it can scroll and column 1 can leave
  // the view.
  Grid->SetWidth(Grid->GetCellRect(2, 0).Right);
  Grid->SetLeftCol(2);
  ASSERT_EQ(Grid->LeftCol(), 2);
  int first = 0, last = 0;
  TRect band;
  // With true the group starts at the first visible column. With false, below, it starts at its
  // real first column, whose left edge is negative: if column 2 begins at 12 and column 1 is 80
  // wide, 12 - 80 - 1 = -69, the 1 being the column line.
  Grid->GetGroupHeaderRect(3, 0, first, last, true, band);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(band.Left, Grid->GetCellRect(2, 0).Left);
  Grid->GetGroupHeaderRect(3, 0, first, last, false, band);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(band.Left, Grid->GetCellRect(2, 0).Left - Grid->ColWidths(1) - 1)
      << "the scrolled-out column left of the client area";
}

TEST_F(wwCustomDBGridPaintTest, TitleTextsSplitAtTheFirstHash) {
  struct Case {
    const char* Text;
    const char* First;
    const char* Second;
  };
  // Without a "#", or with nothing after it, both parts get the same text. Only the first "#"
  // splits, so a later one stays in the second part.
  const Case cases[] = {{"Shown#addr", "Shown", "addr"},
                        {"Plain", "Plain", "Plain"},
                        {"Only#", "Only", "Only"},
                        {"a#b#c", "a", "b#c"}};
  for (const Case& c : cases) {
    std::string first, second;
    Grid->SplitTitleText(c.Text, first, second);
    EXPECT_EQ(first, c.First) << c.Text;
    EXPECT_EQ(second, c.Second) << c.Text;
  }
}

// ----- Redraw lock -----

TEST_F(wwCustomDBGridPaintTest, TheRedrawLockNestsAndIsReleasedWhenAScrollFails) {
  Form->Show();
  Grid->BeginRedrawLock();
  Grid->BeginRedrawLock();
  EXPECT_EQ(Grid->RedrawLockDepth(), 2);
  // Only the inner of the two locks ends here; the depth is still 1, so redraw must stay off.
  Grid->EndRedrawLock(false);
  EXPECT_FALSE(Grid->RedrawEnabled());
  Grid->EndRedrawLock(true);
  EXPECT_EQ(Grid->RedrawLockDepth(), 0);
  EXPECT_TRUE(Grid->RedrawEnabled());

  // A background picture in the cells makes horizontal scrolling run with redraw off.
  Open();
  Grid->SetWidth(Grid->GetCellRect(2, 0).Right);
  TPicture picture;
  auto tile = std::make_unique<TBitmap>();
  tile->SetSize(8, 8);
  picture.SetGraphic(tile.get());
  Grid->PaintOptions()->SetBackgroundBitmap(&picture);
  Grid->PaintOptions()->SetBackgroundOptions({coFillDataCells});
  Render();
  // Without the fill, scrolling would not take the lock, and the checks after the exception would
  // prove nothing.
  ASSERT_TRUE(Grid->PaintOptions()->FillsDataCells());
  // Fails in the middle of the scroll, while the lock is held. A depth of 0 afterwards shows that
  // the lock is also released when an exception leaves the scroll.
  Grid->OnLeftColChanged = [](TObject*, int) { throw Exception("left column handler failed"); };
  EXPECT_THROW(Grid->Perform(WM_HSCROLL, SB_LINERIGHT, 0), Exception);
  EXPECT_EQ(Grid->RedrawLockDepth(), 0);
  EXPECT_TRUE(Grid->RedrawEnabled());
}

// ----- The background under a control in the grid -----

TEST_F(wwCustomDBGridPaintTest, TheBackgroundUnderTheCurrentCellIsTheAlternatingColourOrNothing) {
  OpenNarrow();
  TBitmap target;
  target.SetSize(20, 10);
  const TRect all = Rect(0, 0, 20, 10);
  // Fills the target with red first, so red afterwards means that PaintGridBackgroundUnder drew
  // nothing there.
  auto paint = [&] {
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect(all);
    PaintGridBackgroundUnder(Grid, target.Canvas(), all);
    return target.Canvas()->Pixels(5, 5);
  };
  EXPECT_EQ(paint(), clRed) << "neither an alternating colour nor a background fill";
  Grid->PaintOptions()->SetAlternatingRowColor(clLime);
  EXPECT_EQ(paint(), clRed) << "data row 0 keeps the plain colour";
  // Moves to grid row 2. The title is row 0, so this is data row 1, the first to take the
  // alternating colour.
  Data->Next();
  ASSERT_EQ(Grid->Row(), 2);
  EXPECT_EQ(paint(), clLime) << "an odd data row";
  Grid->PaintOptions()->SetAlternatingRowRegions({arrFixedColumns});
  EXPECT_EQ(paint(), clRed) << "the current cell is no fixed cell";
}

TEST_F(wwCustomDBGridPaintTest, AnInspectorInTheGridShowsTheGridsBackgroundBelowItsRows) {
  OpenNarrow();
  // The alternating colour applies to odd data rows only; on the first record the inspector would
  // keep its own colour in both checks.
  Data->Next();
  TWinControl* inspector = MakeOneRowInspector(Grid);
  auto below = [&] {
    // The point 100, 80 lies inside the 150 x 100 inspector, in the empty part below its single
    // row.
    inspector->Repaint();
    return inspector->Surface()->Canvas()->Pixels(100, 80);
  };
  EXPECT_EQ(below(), RGB(inspector->Color()));
  Grid->PaintOptions()->SetAlternatingRowColor(clLime);
  EXPECT_EQ(below(), clLime);
}

}  // namespace
