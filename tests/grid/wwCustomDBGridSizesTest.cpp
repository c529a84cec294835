// Column widths, proportional sizing, tab stops and row heights of the data grid, measured in
// the fonts the grid is given.

#include "framework/SysUtils.h"
#include "framework/SystemMetrics.h"
#include "tests/grid/wwDBGridFixture.h"

namespace {

class wwCustomDBGridSizesTest : public wwDBGridFixture {
 protected:
  // A font whose "W" is Height pixels high, when the installed fonts have one.
  bool FindFontWithW(int Height, TFont* Font) {
    // Tries the smallest size first and stops at the first match. When none fits, Font is left at
    // the last height tried, so callers must check the result.
    for (int h = -6; h >= -30; --h) {
      Font->SetHeight(h);
      if (HeightIn(Font, "W") == Height) return true;
    }
    return false;
  }

  // Reads back the width, in characters, that the Selected list holds for a column. Index counts
  // data columns from 0, while grid column 0 is the indicator, hence Index + 1. Token 1 is the
  // part after the field name and must be a number for StrToInt.
  int SelectedWidth(int Index) {
    return StrToInt(
        GetSelectedEntryToken(Grid->Selected(), Grid->GetColumnFieldName(Index + 1), 1));
  }
};

TEST_F(wwCustomDBGridSizesTest, ColumnWidthsComeFromCharactersAndTitles) {
  // The tilde breaks the title into two lines, and the longer line is the one that counts for the
  // width.
  const std::string twoLines = "A rather long title~Short";
  struct TCase {
    const char* Name;
    bool UseTFields;
    std::string Entry;  // Selected entry of Name (without UseTFields)
    bool NoLimit;
    int Chars;               // expected width in "0"s
    std::string WiderTitle;  // a title line that may be wider
    // A "T" in the fourth part of a Selected entry makes the column read-only and takes its tab
    // stop away; "F" or a missing part leaves it.
    bool TabStop;
  } cases[] = {
      {"Name", false, "Name\t20\t" + twoLines + "\tT", false, 20, "A rather long title", false},
      {"Name", false, "Name\t1\t" + twoLines + "\tF", false, 1, "A rather long title", true},
      {"Name", false, "Name\tabc\tN", false, 20, "", true},  // no number: the field's width
      {"Name", true, "", false, 10, "", true},
      {"Name", true, "", true, 10, "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Entry);
    Grid->SetUseTFields(c.UseTFields);
    Grid->SetOptions(c.NoLimit ? Grid->Options() + TwwDBGridOptions{dgNoLimitColSize}
                               : Grid->Options() - TwwDBGridOptions{dgNoLimitColSize});
    // With UseTFields the columns are the fields themselves: no Selected layout to apply.
    Grid->Selected()->Clear();
    if (!c.UseTFields) Grid->Selected()->Add(c.Entry);
    Open();
    // The entry with "abc" falls back on this width, so it expects 20 characters.
    Data->FieldByName("Name")->SetDisplayWidth(c.UseTFields ? 10 : 20);
    // With UseTFields the ID field takes column 1 and Name column 2; the Selected list holds Name
    // alone.
    const int col = c.UseTFields ? 2 : 1;
    // Each column gets 4 pixels on top of its text. If a "0" is 7 pixels wide, 20 characters need
    // 20 * 7 + 4 = 144, while 1 character needs 11 and loses to the long title line.
    int expected = c.Chars * Zero() + 4;
    if (!c.WiderTitle.empty())
      expected = std::max(expected, WidthIn(Grid->TitleFont(), c.WiderTitle) + 4);
    EXPECT_EQ(Grid->ColWidths(col), expected);
    EXPECT_EQ(Grid->TabStops(col), c.TabStop);
    // Closed so that the next case sets its options and its Selected entry before the dataset
    // opens, as the first one did.
    Data->Close();
  }
}

TEST_F(wwCustomDBGridSizesTest, AWideLabelWidensTheColumnUnlessTheSizeIsNotLimited) {
  Open();
  Data->FieldByName("ID")->SetDisplayLabel("Identification number");
  const int title = WidthIn(Grid->TitleFont(), "Identification number") + 4;
  // Guards the next check: were the label no wider than the characters, the column width would not
  // show which of the two decided it.
  ASSERT_GT(title, Data->FieldByName("ID")->DisplayWidth() * Zero() + 4);
  EXPECT_EQ(Grid->ColWidths(1), title);
  // The option takes effect at the next layout.
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgNoLimitColSize});
  Data->FieldByName("ID")->SetDisplayLabel("Identification number, in full");
  EXPECT_EQ(Grid->ColWidths(1), Data->FieldByName("ID")->DisplayWidth() * Zero() + 4);
}

TEST_F(wwCustomDBGridSizesTest, ReadOnlyAndCalculatedFieldsAreNoTabStops) {
  Open();
  Data->FieldByName("Price")->SetReadOnly(true);
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgTitles});  // a new layout
  EXPECT_TRUE(Grid->TabStops(1));
  // Column 3 is Price, after the indicator in column 0, ID and Name.
  EXPECT_FALSE(Grid->TabStops(3));
}

TEST_F(wwCustomDBGridSizesTest, ProportionalColumnsFillTheClientWidth) {
  Grid->SetUseTFields(false);
  // Without the bar the client area is as wide as the grid, so the widths below apply to the
  // columns in full.
  Grid->SetShowVertScrollBar(false);
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgProportionalColResize});
  SetLines(Grid->Selected(), {"ID\t4\tNo.", "Name\t20\tWho", "Price\t8\tPrice"});
  Open();
  // The narrowest width is there to press the columns against their minimum of two characters.
  for (int width : {400, 250, 90}) {
    SCOPED_TRACE(width);
    Grid->SetWidth(width);
    EXPECT_EQ(Grid->ScrollBars(), ssNone);
    // The last column ends where the client area does (its line included).
    EXPECT_EQ(Grid->GetCellRect(3, 0).Right + 1, Grid->ClientWidth());
    // The last column is left out of the minimum, since its right edge is tied to the client area
    // instead.
    for (int c = 1; c <= 2; ++c) EXPECT_GE(Grid->ColWidths(c), 2 * Zero() + 4) << c;
    // The pixel widths are written back to the Selected list as whole characters: with a 7-pixel
    // "0", a column of 75 pixels is stored as (75 - 4) / 7 = 10.
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(SelectedWidth(c - 1), (Grid->ColWidths(c) - 4) / Zero()) << c;
  }
  // Widths keep their proportions: Name has about five times the room of ID.
  Grid->SetWidth(400);
  // The entries ask for 4 and 20 characters. The bound is 3 rather than 5 to allow for rounding
  // and for the 4 extra pixels in each column.
  EXPECT_GT(Grid->ColWidths(2), 3 * Grid->ColWidths(1));
}

TEST_F(wwCustomDBGridSizesTest, ProportionalColumnsLeaveRoomForTheVerticalScrollBar) {
  Grid->SetUseTFields(false);
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgProportionalColResize});
  SetLines(Grid->Selected(), {"ID\t4\tNo.", "Name\t20\tWho"});
  Open();
  ASSERT_TRUE(Grid->ShowVertScrollBar());
  // The bar shows beside the client area, and the columns fill what is left of it.
  EXPECT_EQ(Grid->ClientWidth(), Grid->Width() - TWindowScrollBar::Size);
  EXPECT_EQ(Grid->GetCellRect(2, 0).Right + 1, Grid->ClientWidth());
}

TEST_F(wwCustomDBGridSizesTest, RowHeightsFollowTheFontsPercentAndTitleLines) {
  TFont font;
  // The heights in the table are plain pixel counts that hold for a 13-pixel "W", so no other font
  // will do.
  ASSERT_TRUE(FindFontWithW(13, &font)) << "no installed font size has a 13-pixel W";
  Grid->Font()->Assign(&font);
  Grid->TitleFont()->Assign(&font);
  Open();
  struct TCase {
    int Percent;
    int TitleLines;
    bool FixedRowLines;
    int Row;
    int Title;
  } cases[] = {
      {100, 1, true, 16, 17},
      {150, 1, true, 24, 17},
      {100, 2, true, 16, 30},
      {100, 2, false, 15, 31},
  };
  // With row lines a row is 13 + 3 = 16 pixels, and 150 percent makes it 24 without touching the
  // title. Titles take 13 + 4 = 17 for one line and 2 * 13 + 4 = 30 for two. With the lines off,
  // the row loses a pixel and the two-line title gains one.
  for (const TCase& c : cases) {
    // Packs the case into one number for the failure message: 150 percent, 1 title line and fixed
    // row lines give 15011.
    SCOPED_TRACE(c.Percent * 100 + c.TitleLines * 10 + c.FixedRowLines);
    Grid->SetRowHeightPercent(c.Percent);
    Grid->SetTitleLines(c.TitleLines);
    Grid->SetOptions(c.FixedRowLines ? Grid->Options() + TwwDBGridOptions{dgRowLines} -
                                           TwwDBGridOptions{dgRowLinesDisableFixed}
                                     : Grid->Options() - TwwDBGridOptions{dgRowLines} +
                                           TwwDBGridOptions{dgRowLinesDisableFixed});
    EXPECT_EQ(Grid->DefaultRowHeight(), c.Row);
    EXPECT_EQ(Grid->RowHeights(0), c.Title);
    EXPECT_EQ(Grid->RowHeights(1), c.Row);
  }
}

TEST_F(wwCustomDBGridSizesTest, TheTitleFontFollowsTheParentsFontUntilItIsSetOfItsOwn) {
  Open();
  // While ParentFont is on, a change of the form's font reaches both the grid font and the title
  // font.
  Form->Font()->SetHeight(-20);
  EXPECT_EQ(Grid->Font()->Height(), -20);
  EXPECT_EQ(Grid->TitleFont()->Height(), -20);
  EXPECT_TRUE(Grid->ParentFont());
  EXPECT_EQ(Grid->RowHeights(0), HeightIn(Grid->TitleFont(), "W") + 4);

  // Giving the title font a height of its own switches ParentFont off, so the form's later change
  // to -30 no longer reaches it.
  Grid->TitleFont()->SetHeight(-9);
  EXPECT_FALSE(Grid->ParentFont());
  EXPECT_EQ(Grid->RowHeights(0), HeightIn(Grid->TitleFont(), "W") + 4);
  Form->Font()->SetHeight(-30);
  EXPECT_EQ(Grid->TitleFont()->Height(), -9);
}

TEST_F(wwCustomDBGridSizesTest, AGridInAGridTakesItsTitleHeightFromTheGridFont) {
  auto* outer = new TwwDBGrid(Form);
  outer->SetParent(Form);
  Grid->SetParent(outer);
  Grid->SetTitleLines(2);
  Open();
  const int h = HeightIn(Grid->Font(), "W");
  // Each title line counts as the text height plus 3 pixels and a line of 1, less the line after
  // the last. For a 13-pixel "W" that is 2 * 17 - 1 = 33, not the 30 of a grid placed on a form.
  EXPECT_EQ(Grid->RowHeights(0), 2 * (h + 3 + 1) - 1);
}

TEST_F(wwCustomDBGridSizesTest, RestoringTheRowHeightPercentGoesBackToTheLastOneSet) {
  Open();
  Grid->SetRowHeightPercent(200);
  const int tall = Grid->DefaultRowHeight();
  Grid->SetRowHeightPercent(0);  // stores 100 without a new layout
  EXPECT_EQ(Grid->RowHeightPercent(), 100);
  EXPECT_EQ(Grid->DefaultRowHeight(), tall);
  // The rows are still laid out at 200 percent while 100 is stored; restoring applies the stored
  // value, so they shrink.
  Grid->RestoreRowHeightPercent();
  EXPECT_LT(Grid->DefaultRowHeight(), tall);
}

}  // namespace
