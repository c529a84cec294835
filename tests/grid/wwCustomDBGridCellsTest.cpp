// The data grid's cells read back from its surface: multi-line titles and pressed titles,
// indicator icons, data cell colours (highlight, alternating rows, the active record's colour,
// the colour handler), URL cells, check-box cells, pictures from BLOB fields, lookup columns,
// rows past the records, a failing draw handler, and the cell hint window.

#include <cstring>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/ImageList.h"
#include "framework/Stream.h"
#include "framework/db/Fields.h"
#include "grid/wwGridHintWindow.h"
#include "inspector/wwGridPaintOptions.h"
#include "inspector/wwIntl.h"
#include "tests/db/PersistentFields.h"
#include "tests/grid/wwDBGridFixture.h"

namespace {

// The using-declarations make these three fields public, so a test can set a pressed title or a
// hot URL cell directly and repaint, with no mouse input to imitate.
class TCellProbeGrid : public TProbeDBGrid {
 public:
  using TProbeDBGrid::TProbeDBGrid;
  using TwwCustomDBGrid::FPressedTitleCol;
  using TwwCustomDBGrid::FURLHotCol;
  using TwwCustomDBGrid::FURLHotRow;
};

// Cell coordinates count the indicator as column 0 and the title as row 0, so data row 0 is grid
// row 1. The drawing tests set some state, call Repaint and then read pixels back, so a change
// made without a Repaint may not be visible yet.
class wwCustomDBGridCellsTest : public wwDBGridFixture {
 protected:
  void SetUp() override {
    // The grid is swapped before the base SetUp runs, so that whatever it does to Grid reaches the
    // probe. Probe and Grid then point at one object, owned by Form.
    delete Grid;
    Probe = new TCellProbeGrid(Form);
    Grid = Probe;
    wwDBGridFixture::SetUp();
    // Many checks compare the cell background with exactly clWhite.
    Grid->SetColor(clWhite);
  }
  void TearDown() override {
    // The check-box style belongs to the global TwwIntl object, not to the grid, so a test that
    // changes it would otherwise affect the tests after it.
    GlobalIntl()->SetCheckBoxInGridStyle(cbStyleAuto);
    wwDBGridFixture::TearDown();
  }

  // The surface returns plain RGB values. An expected system colour such as clHighlight therefore
  // has to pass through ColorToRGB first, while a fixed one such as clWhite can be compared as it
  // is.
  TColor Pixel(int X, int Y) { return Grid->Surface()->Canvas()->Pixels(X, Y); }
  // The smallest rectangle inside Area holding every pixel that is not Background; empty
  // when there is none.
  TRect InkBounds(const TRect& Area, TColor Background) {
    return BoundsWhere(Area, [&](TColor C) { return C != ColorToRGB(Background); });
  }
  // The smallest rectangle inside Area holding every pixel of Color.
  TRect ColorBounds(const TRect& Area, TColor Color) {
    return BoundsWhere(Area, [&](TColor C) { return C == ColorToRGB(Color); });
  }
  template <class F>
  TRect BoundsWhere(const TRect& Area, F Takes) {
    // The rectangle starts inside out, so the first pixel taken sets all four sides. A single hit
    // at (5, 7) gives Left 5, Top 7, Right 6, Bottom 8, with Right and Bottom exclusive.
    TRect ink{Area.Right, Area.Bottom, Area.Left, Area.Top};
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x)
        if (Takes(Pixel(x, y))) {
          ink.Left = std::min(ink.Left, x);
          ink.Top = std::min(ink.Top, y);
          ink.Right = std::max(ink.Right, x + 1);
          ink.Bottom = std::max(ink.Bottom, y + 1);
        }
    // Without a hit Left is still not below Right. Checking one axis is enough, because a hit
    // updates both.
    return ink.Left < ink.Right ? ink : TRect{};
  }
  int CountPixels(const TRect& Area, TColor Color) {
    int count = 0;
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x) count += Pixel(x, y) == ColorToRGB(Color);
    return count;
  }
  // The rows of Area that hold a pixel of Color.
  std::vector<int> RowsWith(const TRect& Area, TColor Color) {
    // The scan goes from top to bottom, so the result is in ascending order: front() is the
    // highest row with ink and back() the lowest.
    std::vector<int> rows;
    for (int y = Area.Top; y < Area.Bottom; ++y)
      if (CountPixels(Rect(Area.Left, y, Area.Right, y + 1), Color) > 0) rows.push_back(y);
    return rows;
  }
  // The sample is taken three pixels in from the right edge at mid height, not at the horizontal
  // centre. It stands for the cell's background only while no text reaches that pixel.
  TColor MiddleOf(int ACol, int ARow) {
    const TRect r = Grid->GetCellRect(ACol, ARow);
    return Pixel(r.Right - 3, (r.Top + r.Bottom) / 2);
  }
  // The values go to consecutive records from the first on, so there should be no more values than
  // records. Each one is posted before the move, and the first record is current again at the end.
  void SetNotes(const std::vector<std::string>& Values) {
    Data->First();
    for (const std::string& value : Values) {
      Data->Edit();
      Data->FieldByName("Notes")->SetAsString(value);
      Data->Post();
      Data->Next();
    }
    Data->First();
  }

  // Grid under its derived type, for the members that only the probe makes public; set in SetUp
  // and not owned.
  TCellProbeGrid* Probe = nullptr;
};

// ----- Titles -----

TEST_F(wwCustomDBGridCellsTest, ATildeBreaksTheTitleIntoLinesCentredByTitleLines) {
  Open();
  // Red sets the caption apart from the title's background and lines, so that a search for clRed
  // finds text alone.
  Grid->TitleFont()->SetColor(clRed);
  TField* id = Data->FieldByName("ID");
  // Taken before the lambda changes the number of title lines, as the reference height for the
  // two-line case.
  const TRect title = Grid->GetCellRect(1, 0);
  // The cell rectangle is read again after the repaint, since the number of title lines changes
  // the height of row 0.
  auto inkRows = [&](const std::string& Label, int Lines) {
    id->SetDisplayLabel(Label);
    Grid->SetTitleLines(Lines);
    Grid->Repaint();
    return RowsWith(Grid->GetCellRect(1, 0), clRed);
  };
  const std::vector<int> one = inkRows("A", 1);
  const TRect a = ColorBounds(Grid->GetCellRect(1, 0), clRed);
  // With room for one line only, "A~B" must look exactly like "A": the first line keeps its place
  // and the second shows no ink within the cell.
  const std::vector<int> broken = inkRows("A~B", 1);
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(broken.front(), one.front()) << "placed as one line";
  EXPECT_EQ(ColorBounds(Grid->GetCellRect(1, 0), clRed), a) << "broken at the ~: B is below";

  const std::vector<int> two = inkRows("A~B", 2);
  const TRect cell = Grid->GetCellRect(1, 0);
  ASSERT_FALSE(two.empty());
  EXPECT_GT(cell.Height(), title.Height()) << "two title lines make the row higher";
  bool gap = false;
  // Ink rows that are not adjacent mean a blank strip between two lines of text. For rows 5, 6, 7,
  // 12 the step from 7 to 12 sets gap, because 12 > 7 + 1.
  for (size_t i = 1; i < two.size(); ++i) gap = gap || two[i] > two[i - 1] + 1;
  EXPECT_TRUE(gap) << "two lines of ink";
  // Compares the free rows above and below the ink: in a cell from 0 to 34 with ink in rows 5 to
  // 28, both are 5. The tolerance of 4 allows for letters that do not fill their text line evenly.
  EXPECT_NEAR(two.front() - cell.Top, cell.Bottom - 1 - two.back(), 4) << "centred vertically";
}

TEST_F(wwCustomDBGridCellsTest, APressedTitleButtonMovesItsCaptionRightAndDown) {
  Open();
  Grid->SetTitleButtons(true);
  const TRect cell = Grid->GetCellRect(2, 0);
  Grid->Repaint();
  // InkBounds takes every pixel that differs from the title colour, so the button's edge has to
  // stay outside the searched area. The margin is one pixel here and two for the pressed state.
  const TRect up = InkBounds(Rect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1),
                             Grid->TitleColor());
  Probe->FPressedTitleCol = 2;
  Grid->Repaint();
  const TRect down = InkBounds(Rect(cell.Left + 2, cell.Top + 2, cell.Right - 2, cell.Bottom - 2),
                               Grid->TitleColor());
  ASSERT_FALSE(IsRectEmpty(up));
  // Each side must move by exactly one pixel, so an unmoved caption fails as surely as one that
  // moved too far.
  EXPECT_EQ(down.Left, up.Left + 1);
  EXPECT_EQ(down.Top, up.Top + 1);
}

TEST_F(wwCustomDBGridCellsTest, ATitleImageTakesItsPlaceBesideTheCaption) {
  TImageList images(nullptr);
  // The size is set before Add, so that the 8 x 8 square counts as one image, with index 0.
  images.SetWidth(8);
  images.SetHeight(8);
  TBitmap square;
  square.SetSize(8, 8);
  square.Canvas()->Brush()->SetColor(clRed);
  square.Canvas()->FillRect(Rect(0, 0, 8, 8));
  images.Add(&square, nullptr);
  Grid->TitleImageList = &images;
  TwwTitleImageAttributes attributes;
  // The handler copies attributes each time it is asked about Name, so the loop below only has to
  // assign a new value and repaint. Other columns leave A as they received it.
  Grid->OnCalcTitleImage = [&](TObject*, TField* Field, TwwTitleImageAttributes& A) {
    if (Field->FieldName() == "Name") A = attributes;
  };
  Open();
  const TRect cell = Grid->GetCellRect(2, 0);
  const int top = cell.Top + (cell.Height() - 8) / 2;
  // Left and right images keep the margin of 3 from their edge and leave room for the caption; a
  // centred image is shown without it. For a cell from 40 to 100 the centred image starts at (40 +
  // 100 - 8) / 2 = 66, which leaves 26 pixels on either side.
  struct TCase {
    TAlignment Alignment;
    int Left;
    bool Caption;
  } cases[] = {{taLeftJustify, cell.Left + 3, true},
               {taRightJustify, cell.Right - 8 - 3, true},
               {taCenter, (cell.Left + cell.Right - 8) / 2, false}};
  for (const TCase& c : cases) {
    attributes = {0, c.Alignment, 3};
    Grid->Repaint();
    EXPECT_EQ(ColorBounds(cell, clRed), Bounds(c.Left, top, 8, 8)) << c.Alignment;
    const TRect text = ColorBounds(cell, clWindowText);
    EXPECT_EQ(!IsRectEmpty(text), c.Caption) << c.Alignment;
    if (c.Alignment == taLeftJustify) {
      EXPECT_GE(text.Left, c.Left + 8) << "after the image";
    }
  }
  // The grid outlives the local image list, so it has to let go of the pointer before the list is
  // destroyed.
  Grid->TitleImageList = nullptr;
}

// ----- The indicator -----

TEST_F(wwCustomDBGridCellsTest, TheIndicatorShowsTheRecordStateAndTheSelection) {
  Open();
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgMultiSelect});
  // DataRow and Selected count from 0 at the first row below the titles, and an Icon of -1 means
  // that no icon is shown. The selected rows show that the current record has a selection icon
  // different from that of other rows.
  struct TCase {
    const char* What;
    int DataRow;
    std::set<int> Selected;
    TDataSetState State;
    int Icon;
  } cases[] = {
      {"browsing, current", 0, {}, dsBrowse, 0},     {"browsing, another row", 1, {}, dsBrowse, -1},
      {"current and selected", 0, {0}, dsBrowse, 4}, {"another selected row", 1, {1}, dsBrowse, 3},
      {"editing, current", 0, {}, dsEdit, 1},        {"inserting, current", 0, {}, dsInsert, 2},
  };
  for (const TCase& c : cases) {
    // Drops the edit or insert left by the previous case before moving, so that every case starts
    // from the first record in browse state.
    Data->Cancel();
    Data->First();
    if (c.State == dsEdit) Data->Edit();
    if (c.State == dsInsert) Data->Insert();
    Probe->SelectedRows = c.Selected;
    EXPECT_EQ(Grid->IndicatorIconIndex(c.DataRow), c.Icon) << c.What;
  }
}

TEST_F(wwCustomDBGridCellsTest, IndicatorIconColorRecoloursTheIcon) {
  Open();
  const TRect indicator = Grid->GetCellRect(0, 1);
  Grid->Repaint();
  // This count covers the icon and the black lines in the cell alike; the comparison after the
  // recolouring separates the two.
  const int black = CountPixels(indicator, clBlack);
  EXPECT_GT(black, 5);

  Grid->SetIndicatorIconColor(clRed);
  Grid->Repaint();
  const int red = CountPixels(indicator, clRed);
  EXPECT_GT(red, 5);
  // Recolouring must neither add nor lose pixels: if 40 were black before and 25 are red now, 15
  // have to be black still.
  EXPECT_EQ(CountPixels(indicator, clBlack), black - red) << "the black that is left is lines";
  // The formula centres a width of 6 using Right alone, so it relies on the indicator cell
  // starting at x 0. With Right at 12 the first red pixel is at 3 + 1 = 4.
  EXPECT_EQ(ColorBounds(indicator, clRed).Left, (indicator.Right - 6) / 2 + 1) << "x of the icon";
  EXPECT_EQ(CountPixels(Grid->GetCellRect(0, 2), clRed), 0) << "no icon on another row";
}

// ----- Data cell colours -----

TEST_F(wwCustomDBGridCellsTest, WithMultiSelectOnlySelectedRecordsAreHighlighted) {
  Open();
  // dgAlwaysShowSelection keeps the highlight visible without the focus, so the test need not
  // focus the grid.
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgMultiSelect, dgAlwaysShowSelection});
  // Data row 1 is grid row 2. The first record stays current, which shows that being current does
  // not bring the highlight in this mode.
  Probe->SelectedRows = {1};
  Grid->Repaint();
  EXPECT_EQ(MiddleOf(2, 1), clWhite) << "the current record, not selected";
  EXPECT_EQ(MiddleOf(2, 2), ColorToRGB(clHighlight)) << "a selected record";
  EXPECT_EQ(MiddleOf(2, 3), clWhite);
}

TEST_F(wwCustomDBGridCellsTest, AlternatingRowsTakeTheirColourByParityAndRegion) {
  Open();
  Grid->SetFixedCols(1);  // ID is a fixed data column
  TwwGridPaintOptions* paint = Grid->PaintOptions();
  paint->SetAlternatingRowColor(clYellow);
  const TColor title = ColorToRGB(Grid->TitleColor());
  // Data and Fixed tell whether the alternating colour is expected in the data columns and in the
  // fixed ID column. Data rows 0 and 2 keep their normal colour; only row 1 has odd parity.
  struct TCase {
    TwwAlternatingRowRegions Regions;
    bool Data;
    bool Fixed;
  } cases[] = {
      {{arrDataColumns}, true, false},
      {{arrFixedColumns}, false, true},
      {{arrFixedColumns, arrDataColumns}, true, true},
  };
  for (const TCase& c : cases) {
    paint->SetAlternatingRowRegions(c.Regions);
    Grid->Repaint();
    // The distance from the start of the array is the index of the case, used only in the
    // messages.
    const int n = static_cast<int>(&c - cases);
    EXPECT_EQ(MiddleOf(2, 1), clWhite) << "data row 0 keeps the grid colour, case " << n;
    EXPECT_EQ(MiddleOf(2, 2), c.Data ? clYellow : clWhite) << "data row 1, case " << n;
    EXPECT_EQ(MiddleOf(2, 3), clWhite) << n;
    EXPECT_EQ(MiddleOf(1, 1), title) << n;
    EXPECT_EQ(MiddleOf(1, 2), c.Fixed ? clYellow : title) << "fixed column, case " << n;
  }
  // The parity counts the shift: the first visible data row becomes 0 + 1 = 1, which is odd, so
  // the row that was white in every case above is now yellow.
  Grid->SetRowShift(1);
  paint->SetAlternatingRowRegions({arrDataColumns});
  Grid->Repaint();
  EXPECT_EQ(MiddleOf(2, 1), clYellow) << "an odd shift flips the parity";
}

TEST_F(wwCustomDBGridCellsTest, TheActiveRecordTakesItsColourAndTheCurrentCellTheHighlight) {
  Open();
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgAlwaysShowSelection});
  Grid->PaintOptions()->SetActiveRecordColor(clLime);
  Grid->Repaint();
  // The current cell is in column 1, and the highlight takes precedence there over the active
  // record's colour.
  EXPECT_EQ(MiddleOf(1, 1), ColorToRGB(clHighlight)) << "the current cell";
  EXPECT_EQ(MiddleOf(2, 1), clLime) << "the rest of the current record";
  EXPECT_EQ(MiddleOf(2, 2), clWhite);
  // The cell beside the current one is painted lime, yet its text has to use the highlight text
  // colour.
  const TRect text = Grid->GetCellRect(2, 1);
  EXPECT_GT(CountPixels(text, clHighlightText), 0) << "text in the highlight text colour";
}

TEST_F(wwCustomDBGridCellsTest, TheColourHandlerPaintsTheCellsItAsksFor) {
  Open();
  std::vector<int> rows;
  // The handler changes the brush for one name but the font for every Name cell, so the two
  // effects can be checked apart: row 1 keeps its white background and still gets red text.
  Grid->OnCalcCellColors = [&](TObject*, TField* Field, TGridDrawState, bool, TFont* AFont,
                               TBrush* ABrush) {
    if (Field->FieldName() != "Name") return;
    rows.push_back(Grid->DataLink()->ActiveRecord());
    if (Field->AsString() == "Bob") ABrush->SetColor(clAqua);
    AFont->SetColor(clRed);
  };
  Grid->Repaint();
  EXPECT_EQ(MiddleOf(2, 2), clAqua);
  EXPECT_EQ(MiddleOf(2, 1), clWhite);
  EXPECT_GT(CountPixels(Grid->GetCellRect(2, 1), clRed), 0);
  // The grid has to point the data link at the record of the row being drawn while it calls the
  // handler. The exact list also requires one call per Name cell, from top to bottom.
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2})) << "each row's own record";
}

TEST_F(wwCustomDBGridCellsTest, AFailingDrawHandlerCostsOnlyItsOwnDrawing) {
  Open();
  // Moves to the second record, so that a repaint which failed to restore the position after
  // stepping through the rows would be noticed.
  Data->Next();
  int calls = 0;
  Grid->OnDrawDataCell = [&](TObject*, const TRect&, TField*, TGridDrawState) {
    ++calls;
    throw Exception("drawing failed");
  };
  Grid->Repaint();
  // Three records times four data columns make 12 calls, so an exception in one cell must not end
  // the painting of the others.
  EXPECT_EQ(calls, 3 * 4);
  EXPECT_EQ(Data->FieldByName("Name")->AsString(), "Bob") << "the current record is kept";
  EXPECT_GT(CountPixels(Grid->GetCellRect(2, 3), clWindowText), 0) << "later cells drawn";
}

TEST_F(wwCustomDBGridCellsTest, RowsPastTheRecordsAreNotDrawn) {
  Open();
  // The handler runs for each column of a row, and the set reduces those calls to one entry per
  // row top.
  std::set<int> rows;
  Grid->OnDrawDataCell = [&](TObject*, const TRect& Rect, TField*, TGridDrawState) {
    rows.insert(Rect.Top);
  };
  // With a shift of 1 the first of the three records lies above the visible rows, which leaves 3 -
  // 1 = 2 rows to draw.
  Grid->SetRowShift(1);
  Grid->Repaint();
  EXPECT_EQ(rows.size(), 2u) << "three records, one shown above the first row";
}

// ----- URL cells -----

TEST_F(wwCustomDBGridCellsTest, AURLCellIsUnderlinedBlueAndRedUnderTheMouse) {
  SetLines(&Data->ControlType, {"Name;URL-Link"});
  Open();
  Grid->Repaint();
  const TRect cell = Grid->GetCellRect(2, 2);
  // The last row of the cell is left out, so that nothing drawn there can pass for the lowest ink
  // of the text.
  const TRect ink = InkBounds(Rect(cell.Left, cell.Top, cell.Right, cell.Bottom - 1), clWhite);
  EXPECT_GT(CountPixels(cell, clBlue), 0);
  EXPECT_EQ(CountPixels(cell, clRed), 0);
  // Looks only at the two lowest ink rows. A line under the text fills them across its width,
  // whereas the feet of the letters alone cover few pixels.
  EXPECT_GE(CountPixels(Rect(ink.Left, ink.Bottom - 2, ink.Right, ink.Bottom), clBlue), 8)
      << "an underline";
  // Column and row together name one hot cell; the row counts the title as 0, so this is the
  // second record.
  Probe->FURLHotCol = 2;
  Probe->FURLHotRow = 2;
  Grid->Repaint();
  EXPECT_GT(CountPixels(cell, clRed), 0);
  EXPECT_EQ(CountPixels(cell, clBlue), 0);
  EXPECT_GT(CountPixels(Grid->GetCellRect(2, 1), clBlue), 0) << "the other rows stay blue";
}

TEST_F(wwCustomDBGridCellsTest, AnImageIndexCellShowsTheImageItsValueNames) {
  TImageList images(nullptr);
  images.SetWidth(6);
  images.SetHeight(6);
  TBitmap strip;
  strip.SetSize(12, 6);
  // Paints a red square at x 0 to 6 and a blue one at 6 to 12. Since the list is 6 pixels wide,
  // adding the strip yields two images: red as 0 and blue as 1.
  for (int i = 0; i < 2; ++i) {
    strip.Canvas()->Brush()->SetColor(i ? clBlue : clRed);
    strip.Canvas()->FillRect(Rect(6 * i, 0, 6 * i + 6, 6));
  }
  images.Add(&strip, nullptr);
  Grid->ImageList = &images;
  SetLines(&Data->ControlType, {"ID;ImageIndex"});
  Open();
  Grid->Repaint();
  const TRect first = Grid->GetCellRect(1, 1);
  // Centres the 6 x 6 image: in a cell 30 pixels wide it starts 12 pixels from the left.
  const int x = (first.Left + first.Right - 6) / 2, y = (first.Top + first.Bottom - 6) / 2;
  EXPECT_EQ(ColorBounds(first, clBlue), Bounds(x, y, 6, 6)) << "ID 1, image 1, centred";
  // The list holds indexes 0 and 1 only, so the value 2 has to leave the cell without an image.
  EXPECT_TRUE(IsRectEmpty(ColorBounds(Grid->GetCellRect(1, 2), clBlue))) << "ID 2 names no image";
  EXPECT_EQ(CountPixels(first, clWindowText), 0) << "no text";
  // Detaches the local list, which is destroyed before the grid.
  Grid->ImageList = nullptr;
}

// ----- Check-box cells -----

class wwGridCheckBoxTest : public wwCustomDBGridCellsTest {
 protected:
  void SetUp() override {
    wwCustomDBGridCellsTest::SetUp();
    SetLines(&Data->ControlType, {"Notes;CheckBox;Y;N"});
    Open();
    // Hiding Price and Born makes Notes the third data column after ID and Name. Box depends on
    // that when it asks for column 3.
    Data->FieldByName("Price")->SetVisible(false);
    Data->FieldByName("Born")->SetVisible(false);
    Data->FieldByName("Notes")->SetVisible(true);
    Data->FieldByName("Notes")->SetDisplayWidth(6);
    // Rows 1 and 2 hold the checked value in either case and row 3 the unchecked one, which the
    // tests below take for granted.
    SetNotes({"y", "Y", "N"});
  }
  // The 10 x 10 box of a Notes cell, centred in the cell.
  TRect Box(int ARow) {
    const TRect r = Grid->GetCellRect(3, ARow);
    return Bounds((r.Left + r.Right - 10) / 2, (r.Top + r.Bottom - 10) / 2, 10, 10);
  }
};

TEST_F(wwGridCheckBoxTest, TheBoxIsCheckedForTheCheckedValueInEitherCase) {
  Grid->Repaint();
  for (int row : {1, 2, 3}) {
    const TRect box = Box(row);
    // The frame lies one pixel outside the 10 x 10 box, and the pixel beyond it must already be
    // background, so the frame is a single line.
    EXPECT_EQ(Pixel(box.Left - 1, box.Top - 1), ColorToRGB(clBtnShadow)) << "frame, row " << row;
    EXPECT_EQ(Pixel(box.Left - 2, box.Top - 2), clWhite) << "outside the frame, row " << row;
    const bool checked = row != 3;
    EXPECT_EQ(CountPixels(box, clWindowText) > 0, checked) << "row " << row;
  }
  // Equal counts for the whole cell and for the box mean that the field's text is not written next
  // to the mark.
  EXPECT_EQ(CountPixels(Grid->GetCellRect(3, 1), clWindowText), CountPixels(Box(1), clWindowText))
      << "no text drawn besides the box";
}

TEST_F(wwGridCheckBoxTest, TheXMarkIsSixLinesThatLeaveTheirEndPoints) {
  GlobalIntl()->SetCheckBoxInGridStyle(cbStyleXmark);
  Grid->Repaint();
  const TRect b = Box(1);
  // The box is 10 pixels wide, so R - 2 is the same column as L + 8; the points below are relative
  // to whichever corner is nearer.
  const int L = b.Left, T = b.Top, R = b.Right, B = b.Bottom;
  for (TPoint p :
       {TPoint{R - 2, T + 2}, TPoint{R - 3, T + 2}, TPoint{R - 2, T + 3}, TPoint{L + 2, T + 2},
        TPoint{L + 3, T + 2}, TPoint{L + 2, T + 3}, TPoint{L + 8, T + 8}})
    EXPECT_EQ(Pixel(p.X, p.Y), clBlack) << p.X - L << ", " << p.Y - T;
  // Drawing a line leaves out the point it ends at, so these corner points have to stay unpainted
  // although the strokes run towards them.
  for (TPoint p : {TPoint{R - 1, B - 1}, TPoint{L + 1, T + 1}, TPoint{R - 1, T + 1}})
    EXPECT_NE(Pixel(p.X, p.Y), clBlack) << p.X - L << ", " << p.Y - T;
  EXPECT_EQ(CountPixels(Box(3), clBlack), 0) << "unchecked: no mark";
}

// ----- Pictures from BLOB fields -----

// A bitmap file of W x H pixels in Color.
std::string BitmapBytes(int W, int H, TColor Color) {
  TBitmap bitmap;
  // A 24-bit bitmap needs no colour table, so its pixels follow the 54 header bytes directly. The
  // tests that cut such a file short count on this.
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(W, H);
  bitmap.Canvas()->Brush()->SetColor(Color);
  bitmap.Canvas()->FillRect(Rect(0, 0, W, H));
  TMemoryStream stream;
  bitmap.SaveToStream(&stream);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// The header some front ends put before a stored picture.
std::string WithBlobHeader(const std::string& Bytes) {
  const uint32_t n = static_cast<uint32_t>(Bytes.size());
  // Four fixed bytes are followed by the picture's length, lowest byte first: 300 bytes give 44,
  // 1, 0, 0, since 300 = 1 * 256 + 44.
  const char header[8] = {1,
                          0,
                          0,
                          1,
                          static_cast<char>(n),
                          static_cast<char>(n >> 8),
                          static_cast<char>(n >> 16),
                          static_cast<char>(n >> 24)};
  return std::string(header, 8) + Bytes;
}

// A grid of one Bitmap column over records of a picture each, on a form of its own.
struct TBitmapGrid {
  // The Pic column is Width pixels wide.
  TBitmapGrid(const std::vector<std::string>& Pictures, const std::string& Parameters,
              int Width = 60) {
    Data->Store().AddFieldDef("ID", ftInteger);
    Data->Store().AddFieldDef("Pic", ftBlob);
    int id = 0;
    for (const std::string& picture : Pictures) Data->Store().AppendRow({++id, picture});
    Data->Open();
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 500, 300);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 400, 200);
    Grid->SetColor(clWhite);
    Grid->HandleNeeded();
    // The control type is entered before the data source is assigned, and the column width after
    // it, when the columns for ID and Pic have been laid out as 1 and 2.
    Grid->ControlType()->Add("Pic;Bitmap;" + Parameters);
    Grid->SetDataSource(Source);
    Grid->SetColWidths(2, Width);
    Grid->Repaint();
  }
  // Form owns the dataset, the data source and the grid, so deleting it frees all of them.
  ~TBitmapGrid() { delete Form; }

  TRect Cell(int ARow = 1) const { return Grid->GetCellRect(2, ARow); }
  TColor Pixel(int X, int Y) const { return Grid->Surface()->Canvas()->Pixels(X, Y); }
  // Where Color lies in a cell, its lines included.
  TRect Ink(TColor Color, int ARow = 1) const {
    // The loops run one pixel past the right and bottom edges, so a picture that spills onto the
    // lines there shows up in the result.
    const TRect c = Cell(ARow);
    TRect ink{c.Right, c.Bottom, c.Left, c.Top};
    for (int y = c.Top; y < c.Bottom + 1; ++y)
      for (int x = c.Left; x < c.Right + 1; ++x)
        if (Pixel(x, y) == ColorToRGB(Color)) {
          ink.Left = std::min(ink.Left, x);
          ink.Top = std::min(ink.Top, y);
          ink.Right = std::max(ink.Right, x + 1);
          ink.Bottom = std::max(ink.Bottom, y + 1);
        }
    return ink.Left < ink.Right ? ink : TRect{};
  }

  // Members are initialised in the order of declaration, so Form has to stay first: the others
  // take it as their owner.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TProbeDBGrid* Grid = new TProbeDBGrid(Form);
};

TEST(wwGridBitmapTest, TheFitModesPlaceThePictureInTheCell) {
  struct TCase {
    const char* Style;
    int W, H;  // the picture
  } cases[] = {{"Original Size", 20, 8},  {"Original Size", 200, 80},
               {"Stretch To Fit", 20, 8}, {"Fit Height", 8, 16},
               {"Fit Height", 80, 8},     {"Fit Width", 40, 4},
               {"Fit Width", 20, 80},     {"Fancy", 20, 8}};
  for (const TCase& c : cases) {
    const std::string style = c.Style;
    TBitmapGrid grid({BitmapBytes(c.W, c.H, clRed)}, style + ";Source Copy");
    const TRect cell = grid.Cell();
    const int W = cell.Width(), H = cell.Height();
    // Stays empty for the unknown style "Fancy", which must draw nothing. With a 60 pixel wide
    // cell, fitting the width of a 40 x 4 picture gives 60 * 4 / 40 = 6, less one for 5 rows,
    // while 20 x 80 would need 240 and is cut to the cell's height. Fitting the height scales the
    // width in the same way, limited to W.
    TRect expected;
    if (style == "Original Size")
      expected = Rect(cell.Left + 1, cell.Top + 1, cell.Left + std::min(c.W, W - 1) + 1,
                      cell.Top + std::min(c.H, H - 1) + 1);
    else if (style == "Stretch To Fit")
      expected = cell;
    else if (style == "Fit Height")
      expected = Bounds(cell.Left + 1, cell.Top, std::min(c.W * H / c.H, W), H - 1);
    else if (style == "Fit Width")
      expected = Bounds(cell.Left + 1, cell.Top, W, std::min(W * c.H / c.W, H) - 1);
    // The grid's lines are drawn over the picture's right and bottom edges.
    expected.Right = std::min(expected.Right, cell.Right);
    expected.Bottom = std::min(expected.Bottom, cell.Bottom);
    EXPECT_EQ(grid.Ink(clRed), expected) << c.Style << " " << c.W << " x " << c.H;
  }
}

TEST(wwGridBitmapTest, TheStoredHeaderIsSkippedAndTheCopyModeApplies) {
  // Inverting red (255, 0, 0) gives aqua (0, 255, 255), which proves that the mode was applied.
  // The mode names are matched by case.
  struct TCase {
    bool Header;
    const char* Mode;
    TColor Shown;
  } cases[] = {{true, "Source Copy", clRed},
               {false, "Not Source Copy", clAqua},
               {false, "not source copy", clRed}};  // an unknown name copies
  for (const TCase& c : cases) {
    const std::string picture = BitmapBytes(10, 5, clRed);
    TBitmapGrid grid({c.Header ? WithBlobHeader(picture) : picture},
                     std::string("Original Size;") + c.Mode);
    EXPECT_EQ(grid.Ink(c.Shown), Bounds(grid.Cell().Left + 1, grid.Cell().Top + 1, 10, 5))
        << c.Mode;
  }
}

TEST(wwGridBitmapTest, BytesThatAreNoPictureLeaveTheCellEmpty) {
  // A header that claims 16384 x 16383 pixels, with none behind it.
  std::string huge = BitmapBytes(2, 2, clRed).substr(0, 54);
  // As 24-bit pixels this size would take 805,257,216 bytes, while the string ends right after its
  // header.
  const int32_t w = 16384, h = 16383;
  // In a bitmap file the width is at offset 18 and the height at 22: 14 bytes of file header, then
  // the 4-byte size of the info header.
  std::memcpy(&huge[18], &w, 4);
  std::memcpy(&huge[22], &h, 4);
  // Keeps the 54 header bytes and only 6 bytes of pixel data, which is two pixels of the 50.
  const std::string truncated = BitmapBytes(10, 5, clRed).substr(0, 60);
  TBitmapGrid grid({truncated, huge, "no picture", BitmapBytes(10, 5, clRed)},
                   "Stretch To Fit;Source Copy");
  for (int row : {1, 2, 3}) {
    const TRect cell = grid.Cell(row);
    EXPECT_EQ(grid.Pixel(cell.Left + 5, cell.Top + 5), clWhite) << "row " << row;
  }
  // The valid picture comes last, so it shows both that the sampled point would be covered by a
  // picture and that the bad records above do not stop later rows.
  EXPECT_EQ(grid.Pixel(grid.Cell(4).Left + 5, grid.Cell(4).Top + 5), clRed);
}

TEST(wwGridBitmapTest, TheRecordBeingInsertedShowsNoPictureUntilPosted) {
  TBitmapGrid grid({BitmapBytes(10, 5, clRed)}, "Original Size;Source Copy");
  // The appended record takes row 2, below the stored red picture, which has to stay visible
  // during the insert.
  grid.Data->Append();
  grid.Data->FieldByName("ID")->SetAsInteger(2);
  grid.Data->FieldByName("Pic")->SetAsString(BitmapBytes(10, 5, clBlue));
  grid.Grid->Repaint();
  EXPECT_TRUE(IsRectEmpty(grid.Ink(clBlue, 2)));
  EXPECT_FALSE(IsRectEmpty(grid.Ink(clRed, 1)));
  grid.Data->Post();
  grid.Grid->Repaint();
  EXPECT_FALSE(IsRectEmpty(grid.Ink(clBlue, 2)));
}

// ----- Lookup columns -----

TEST_F(wwCustomDBGridCellsTest, ALookupColumnShowsTheLookedUpTextNotTheKey) {
  auto& names = *new TMemoryDataSet(Form);
  names.Store().AddFieldDef("Key", ftInteger);
  names.Store().AddFieldDef("Label", ftString, 20);
  // The texts differ greatly in width while the digits 1 and 2 do not, so the width of the ink
  // alone tells whether labels or keys were drawn.
  names.Store().AppendRow({1, "WWWW"});
  names.Store().AppendRow({2, "i"});
  names.Open();
  auto& orders = *new TMemoryDataSet(Form);
  orders.Store().AddFieldDef("Ref", ftInteger);
  orders.Store().AppendRow({1});
  orders.Store().AppendRow({2});
  // The fields are created before the dataset is opened, and the key field is hidden so that the
  // lookup field becomes column 1.
  TField* ref = AddPersistentField(&orders, "Ref", ftInteger);
  AddLookupField(&orders, "Shown", "Ref", &names, "Key", "Label");
  ref->SetVisible(false);
  orders.Open();
  Source->SetDataSet(&orders);
  Grid->SetDataSource(Source);
  Grid->Repaint();
  const TRect wide = InkBounds(Grid->GetCellRect(1, 1), clWhite);
  const TRect narrow = InkBounds(Grid->GetCellRect(1, 2), clWhite);
  EXPECT_GT(wide.Width(), 3 * narrow.Width()) << "\"WWWW\" and \"i\", not the keys 1 and 2";
}

// ----- The cell hint -----

TEST_F(wwCustomDBGridCellsTest, TheCellHintDrawsItsTextInsetInTheInfoTextColour) {
  auto hint = std::make_unique<TwwGridHintWindow>(nullptr);
  hint->SetColor(clInfoBk);
  hint->ActivateHint(Bounds(100, 100, 120, 40), "Hint text");
  // The surface holds the one-pixel border around the client area.
  auto textBounds = [&] {
    hint->Repaint();
    TCanvas* canvas = hint->Surface()->Canvas();
    const TRect client = hint->ClientRect();
    // Bottom is not tracked and keeps its starting value, so only Left, Top, Right and the width
    // of the result may be used. The coordinates are relative to the client area; the + 1 in the
    // pixel access steps over the border.
    TRect ink{client.Right, client.Bottom, client.Left, client.Top};
    for (int y = client.Top; y < client.Bottom; ++y)
      for (int x = client.Left; x < client.Right; ++x)
        if (canvas->Pixels(x + 1, y + 1) == ColorToRGB(clInfoText)) {
          ink.Left = std::min(ink.Left, x);
          ink.Top = std::min(ink.Top, y);
          ink.Right = std::max(ink.Right, x + 1);
        }
    return ink;
  };
  const TRect left = textBounds();
  EXPECT_GE(left.Left, 1);
  EXPECT_LE(left.Left, 3);
  EXPECT_GE(left.Top, 2);
  // Takes effect at the repaint inside textBounds.
  hint->Alignment = taRightJustify;
  const TRect right = textBounds();
  EXPECT_GE(right.Right, hint->ClientRect().Right - 4) << "the alignment applies";
  // An unchanged width shows that the same text was moved, not cut off.
  EXPECT_EQ(right.Width(), left.Width());
}

}  // namespace
