// The data-aware rich edit in a published data grid: the rows the grid is not editing show
// copies of the control with their own record's formatted text, and a rich-text column
// without copies shows the plain text of its rich text, whole or only its start.

#include <string>

#include "framework/Bitmap.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestKeyInput.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "tests/dataaccess/wwDBRichEditFixture.h"

namespace {

class TRichCellGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TwwDBGrid::TwwDBGrid;
};

class wwDBRichEditGridTest : public wwDBRichEditFixture {
 protected:
  // The form of ShowEdit with a data grid over the table whose Notes column names the rich
  // edit by ControlEntry.
  void ShowGrid(const std::string& ControlEntry) {
    ShowEdit("");
    Edit->SetName("NotesEdit");
    Table->FieldByName("Title")->SetVisible(false);
    Table->FieldByName("Body")->SetVisible(false);
    Table->FieldByName("Notes")->SetDisplayWidth(30);
    Grid = new TRichCellGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 400, 150);
    Grid->SetRowHeightPercent(200);
    Grid->ControlType()->Add(ControlEntry);
    Grid->SetDataSource(Source);
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  }
  // Pixels of exactly Color inside the grid's cell.
  int PixelsOf(TBitmap& Picture, int Col, int Row, TColor Color) {
    const TRect cell = Grid->CellRect(Col, Row);
    int count = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x)
        if (Picture.Canvas()->Pixels(x, y) == Color) ++count;
    return count;
  }

  TRichCellGrid* Grid = nullptr;
};

TEST_F(wwDBRichEditGridTest, RowsNotBeingEditedPaintCopiesWithTheirOwnRecordsText) {
  AddNote(1, "red", ColouredRtf("\\b\\fs32 MMMM", 255, 0, 0));
  AddNote(2, "green", ColouredRtf("\\b\\fs32 MMMM", 0, 255, 0));
  AddNote(3, "blue", ColouredRtf("\\b\\fs32 MMMM", 0, 0, 255));
  ShowGrid("Notes;RichEdit;NotesEdit;T");
  const std::unique_ptr<TBitmap> shot = TestInput::Grab(Grid);
  const TColor colours[] = {clRed, clLime, clBlue};
  for (int row = 1; row <= 3; ++row) {
    for (int c = 0; c < 3; ++c) {
      const int pixels = PixelsOf(*shot, 2, row, colours[c]);
      if (c == row - 1)
        EXPECT_GT(pixels, 20) << "row " << row;
      else
        EXPECT_EQ(pixels, 0) << "row " << row << " colour " << c;
    }
  }
  EXPECT_NE(Edit->PaintCopyControl(), nullptr);
  EXPECT_FALSE(Edit->Visible());
  SaveShot("grid-rich-text-copies");
}

TEST_F(wwDBRichEditGridTest, TheCurrentCellIsEditedInTheControlAndPostedAsRichText) {
  AddNote(1, "red", ColouredRtf("\\b\\fs32 MMMM", 255, 0, 0));
  AddNote(2, "green", ColouredRtf("\\b\\fs32 WWWW", 0, 255, 0));
  ShowGrid("Notes;RichEdit;NotesEdit;T");
  TestInput::KeyPress(Grid, VK_RIGHT);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Visible(); }));
  EXPECT_EQ(Edit->BoundsRect().Left, Grid->CellRect(2, 1).Left);
  // Shown over the cell, the control loads its record's text when it is painted.
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "MMMM\r\n"; }));
  // While the grid keeps the focus, the control frames the cell in the highlight colour.
  ASSERT_TRUE(Grid->Focused());
  const std::unique_ptr<TBitmap> framed = TestInput::Grab(Edit);
  int left = 0, top = 0;
  for (int y = 0; y < Edit->Height(); ++y)
    left += framed->Canvas()->Pixels(0, y) == ColorToRGB(clHighlight);
  for (int x = 0; x < Edit->Width(); ++x)
    top += framed->Canvas()->Pixels(x, 0) == ColorToRGB(clHighlight);
  // Every other pixel of the frame carries the focus mark's dots.
  EXPECT_GE(left, Edit->Height() / 3);
  EXPECT_GE(top, Edit->Width() / 3);
  TestInput::TypeText(Grid, "x");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "xMMMM\r\n"; })) << Edit->Text();
  TestInput::KeyPress(Edit, VK_F2);
  EXPECT_EQ(Edit->EditorOpened, 1);
  EXPECT_EQ(Table->State(), dsEdit);
  SaveShot("grid-rich-text-cells");
  // Down leaves the control for the grid, which posts the record and moves on.
  TestInput::KeyPress(Edit, VK_DOWN);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Table->State() == dsBrowse; }));
  EXPECT_EQ(StoredBytes(1, "Notes").rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(StoredBytes(1, "Notes").find("MMMM"), std::string::npos);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Text() == "WWWW\r\n"; })) << Edit->Text();
}

TEST_F(wwDBRichEditGridTest, ACellShowsThePlainTextOfItsRichTextWholeOrItsStart) {
  std::string rtf = "{\\rtf1\\ansi\\pard First words\\par";
  while (rtf.size() < 20000) rtf += "\\pard more of it\\par";
  AddNote(1, "long", rtf + "\\pard The end\\par}");
  AddNote(2, "plain", "not {\\rtf at the start");
  ShowGrid("Notes;RichEdit;NotesEdit");
  const int notes = 1;
  const std::string start = Grid->GetColumnDisplayText(notes);
  EXPECT_EQ(start.rfind("First words\r\nmore of it\r\n", 0), 0u) << start.substr(0, 40);
  EXPECT_EQ(start.find("The end"), std::string::npos);
  EXPECT_LT(start.size(), 4096u);

  Grid->LoadAllRTF = true;
  const std::string whole = Grid->GetColumnDisplayText(notes);
  EXPECT_NE(whole.find("The end"), std::string::npos);
  EXPECT_EQ(whole.find("\\pard"), std::string::npos);

  Table->Next();
  EXPECT_EQ(Grid->GetColumnDisplayText(notes), "not {\\rtf at the start");
}

}  // namespace
