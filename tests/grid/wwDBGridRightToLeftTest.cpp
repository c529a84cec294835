// The data grid laid out right to left over a SQLite table: the mirrored paint pass (the
// indicator and the first column at the right, lines and text mirrored), clicks found from
// the client's right edge, Left and Right swapped, the indicator button, column sizing and
// moving with their markers mirrored (in the base grid too), the repaints after a move landing
// where the cells are, and the HTML export reading right to left.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/WindowScrollBar.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Database.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExportOptions.h"
#include "grid/wwIButton.h"
#include "inspector/wwGridPaintOptions.h"

namespace fs = std::filesystem;

namespace {

class TMirrorGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TCustomGrid::Sizing;
  using TwwDBGrid::TwwDBGrid;
};

// The base grid alone, without the published grid's own sizing rule.
class TPlainGrid : public TwwCustomDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TCustomGrid::Sizing;
  using TwwCustomDBGrid::TwwCustomDBGrid;
};

constexpr TColor DataLine = 0x203040;

class wwDBGridRightToLeftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("vz_rtl_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    const std::string file = (Folder / "people.sqlite").string();
    Session().OpenDatabase(file)->OpenOrCreate();
    TQuery make(nullptr);
    make.SetDatabaseName(file);
    for (const char* sql :
         {"CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Price FLOAT)",
          "INSERT INTO people VALUES (1, 'Ann', 1.5)", "INSERT INTO people VALUES (2, 'Bob', 2.5)",
          "INSERT INTO people VALUES (3, 'Cid', 3.5)"}) {
      make.SQL()->Clear();
      make.SQL()->Add(sql);
      make.ExecSQL();
    }
    Table->SetDatabaseName(file);
    Table->SetTableName("people");
    Table->Open();
    Source->SetDataSet(Table);
    Form->SetBounds(40, 30, 420, 260);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 360, 180);
    Grid->SetColor(clWhite);
    Grid->LineColors()->DataColor = DataLine;
    Grid->SetBiDiMode(bdRightToLeft);
    Grid->SetDataSource(Source);
    TestInput::AdvanceTime(5000);
  }
  void TearDown() override {
    delete Form;
    Session().CloseDatabases();
    fs::remove_all(Folder);
  }

  void Show() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  }
  // The grid's own coordinates run from the window's right edge; the scroll bar stands left.
  int Width() const { return Grid->Width(); }
  // A cell's rectangle on the screen.
  TRect Shown(int ACol, int ARow) const {
    const TRect r = Grid->CellRect(ACol, ARow);
    return {Width() - r.Right, r.Top, Width() - r.Left, r.Bottom};
  }
  TPoint Middle(int ACol, int ARow) const {
    const TRect r = Shown(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // What the screen shows of the grid's top Height rows is what a whole paint gives.
  void ExpectNothingStale(int Height) const {
    TestInput::WaitUntilIdle();
    auto shown = TestInput::Shown(Grid), painted = TestInput::Grab(Grid);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width(); ++x)
        ASSERT_EQ(shown->Canvas()->Pixels(x, y), painted->Canvas()->Pixels(x, y)) << x << "," << y;
  }
  // The x of the pixels of a row of Picture in Color, over the client width.
  std::vector<int> ColumnsOf(TBitmap& Picture, int Y, TColor Color) const {
    std::vector<int> found;
    for (int x = 0; x < Grid->Width(); ++x)
      if (Picture.Canvas()->Pixels(x, Y) == ColorToRGB(Color)) found.push_back(x);
    return found;
  }
  // The horizontal extent of the dark (text or icon) pixels of Picture within R.
  static std::pair<int, int> InkSpan(TBitmap& Picture, const TRect& R) {
    int left = R.Right, right = R.Left - 1;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) {
        const TColor c = Picture.Canvas()->Pixels(x, y);
        if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60 &&
            c != ColorToRGB(DataLine)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    return {left, right};
  }

  fs::path Folder;
  TForm* Form = new TForm(nullptr);
  TTable* Table = new TTable(Form);
  TDataSource* Source = new TDataSource(Form);
  TMirrorGrid* Grid = new TMirrorGrid(Form);
};

TEST_F(wwDBGridRightToLeftTest, TheIndicatorAndTheFirstColumnLieAtTheRightAndTheLinesAreMirrored) {
  Show();
  auto mirrored = TestInput::Grab(Grid);
  const int row = Middle(1, 2).Y;
  // The current record's arrow in the indicator column, at the right edge.
  const int indicator = Grid->ColWidths(0);
  const auto arrow =
      InkSpan(*mirrored, Rect(Width() - indicator, Shown(0, 1).Top, Width(), Shown(0, 1).Bottom));
  EXPECT_LE(arrow.first, arrow.second) << "the arrow is in the rightmost column";
  // ID, the first field, is read at the right, next to the indicator; "Ann" hugs its
  // column's right edge as a left-aligned text does its left edge left to right.
  const TRect id = Shown(1, 0), name = Shown(2, 1);
  EXPECT_EQ(id.Right, Width() - indicator - 1);
  const auto title = InkSpan(*mirrored, Rect(id.Left, id.Top + 2, id.Right, id.Bottom - 2));
  EXPECT_GT(title.first, id.Left) << "the ID title lies in its mirrored cell";
  const auto ann = InkSpan(*mirrored, Rect(name.Left, name.Top + 1, name.Right, name.Bottom - 1));
  EXPECT_LE(name.Right - 1 - ann.second, 5) << "left-aligned text starts at the cell's right";
  EXPECT_GT(ann.first - name.Left, 5);
  // The column lines of the left-to-right grid, reflected.
  Grid->SetBiDiMode(bdLeftToRight);
  auto plain = TestInput::Grab(Grid);
  std::vector<int> reflected;
  for (int x : ColumnsOf(*plain, row, DataLine))
    reflected.insert(reflected.begin(), Width() - 1 - x);
  EXPECT_FALSE(reflected.empty());
  EXPECT_EQ(ColumnsOf(*mirrored, row, DataLine), reflected);
}

TEST_F(wwDBGridRightToLeftTest, AClickFindsItsCellFromTheRightEdge) {
  Show();
  const TPoint bob = Middle(2, 2);
  EXPECT_EQ(Grid->CellAtPoint(bob.X, bob.Y), (TGridCoord{2, 2}));
  EXPECT_EQ(Grid->CellAtPoint(Width() - 3, bob.Y).X, 0) << "the indicator is at the right";
  TestInput::MouseClick(Grid, bob.X, bob.Y);
  Application->ProcessMessages();
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bob");
  // What a move repaints is where the cells are: nothing stale is left on the screen.
  ExpectNothingStale(Grid->ClientHeight());
}

TEST_F(wwDBGridRightToLeftTest, TheVerticalScrollBarStandsAtTheLeft) {
  Show();
  const int bar = Width() - Grid->ClientWidth();
  ASSERT_GT(bar, 0);
  // Its down arrow, at the bottom left, moves to the next record.
  TestInput::MouseClick(Grid, bar / 2, Grid->ClientHeight() - 4);
  Application->ProcessMessages();
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bob");
}

// Read right to left in a layout left unmirrored, the vertical bar stands at the left edge,
// outside the client area, and the cells start past it left to right: the picture is the
// left-to-right one with the bar taken from the right edge to the left.
TEST_F(wwDBGridRightToLeftTest, UnmirroredTheVerticalBarStandsLeftOfCellsLaidOutLeftToRight) {
  Grid->SetBiDiMode(bdLeftToRight);
  Show();
  auto plain = TestInput::Grab(Grid);
  const int bar = Width() - Grid->ClientWidth(), height = Grid->ClientHeight();
  ASSERT_EQ(bar, TWindowScrollBar::Size);
  const int windowLeft = Form->ClientToScreen({Grid->Left(), 0}).X;
  Grid->SetBiDiMode(bdRightToLeftNoAlign);
  auto shown = TestInput::Grab(Grid);
  EXPECT_EQ(Grid->ClientWidth(), Width() - bar);
  EXPECT_EQ(Grid->ClientToScreen({0, 0}).X, windowLeft + bar) << "the client area starts past it";
  auto pixel = [](TBitmap& Picture, int X, int Y) { return Picture.Canvas()->Pixels(X, Y); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < bar; ++x)
      ASSERT_EQ(pixel(*shown, x, y), pixel(*plain, Width() - bar + x, y))
          << "bar " << x << "," << y;
    for (int x = bar; x < Width(); ++x)
      ASSERT_EQ(pixel(*shown, x, y), pixel(*plain, x - bar, y)) << "cells " << x << "," << y;
  }
  // Its arrows at the top left and the bottom left; the current record's arrow in the
  // indicator column, the first one, just right of the bar.
  const auto up = InkSpan(*shown, Rect(0, 0, bar, bar));
  const auto down = InkSpan(*shown, Rect(0, height - bar, bar, height));
  EXPECT_LE(up.first, up.second);
  EXPECT_LE(down.first, down.second);
  const TRect indicator = Grid->CellRect(0, Grid->Row());
  const auto arrow =
      InkSpan(*shown, Rect(bar, indicator.Top, bar + indicator.Right, indicator.Bottom));
  EXPECT_LE(arrow.first, arrow.second);
  EXPECT_EQ(Grid->CellAtPoint(2, indicator.Top + 2).X, 0);
  // Back left to right, the bar returns to the right and the client area to the left edge.
  Grid->SetBiDiMode(bdLeftToRight);
  auto back = TestInput::Grab(Grid);
  EXPECT_EQ(Grid->ClientToScreen({0, 0}).X, windowLeft);
  for (int y = 0; y < Grid->Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      ASSERT_EQ(pixel(*back, x, y), pixel(*plain, x, y)) << x << "," << y;
}

TEST_F(wwDBGridRightToLeftTest, UnmirroredTheLeftBarScrollsAndClicksLandOnTheCellsUnderThem) {
  Grid->SetBiDiMode(bdRightToLeftNoAlign);
  Show();
  const int bar = Width() - Grid->ClientWidth();
  ASSERT_EQ(bar, TWindowScrollBar::Size);
  // The last column ends at the client area's right edge, next to the window's.
  Grid->SetWidth(bar + Grid->CellRect(3, 0).Right + 1);
  ASSERT_EQ(Grid->ClientWidth(), Grid->CellRect(3, 0).Right + 1);
  // The down arrow at the bottom left, left of the client area, moves to the next record.
  TestInput::MouseClick(Grid, -bar / 2, Grid->ClientHeight() - 4);
  Application->ProcessMessages();
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bob");
  // A click lands on the cell painted under the pointer: Cid's price, the last cell.
  const TRect price = Grid->CellRect(3, 3);
  const TPoint at{(price.Left + price.Right) / 2, (price.Top + price.Bottom) / 2};
  EXPECT_EQ(Grid->CellAtPoint(at.X, at.Y), (TGridCoord{3, 3}));
  const auto ink = InkSpan(*TestInput::Grab(Grid), Rect(bar + price.Left, price.Top + 1,
                                                        bar + price.Right, price.Bottom - 1));
  EXPECT_LE(ink.first, ink.second) << "Cid's price is painted under the pointer";
  TestInput::MouseClick(Grid, at.X, at.Y);
  Application->ProcessMessages();
  EXPECT_EQ(Grid->Col(), 3);
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Cid");
  // What the moves repainted is where the cells are, up to the window's right edge: nothing
  // stale is left on the screen.
  ExpectNothingStale(Grid->Height());
  // The editor's window stands over the cell, past the bar.
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgAlwaysShowEditor});
  TInplaceEdit* editor = nullptr;
  ASSERT_TRUE(TestInput::WaitUntil([&] {
    editor = Grid->InplaceEditor();
    return editor && editor->Visible();
  }));
  EXPECT_EQ(editor->WindowBounds().Left, bar + editor->Left());
  EXPECT_GE(editor->Left(), price.Left - 1);
  EXPECT_LE(editor->Left() + editor->Width(), price.Right + 1);
}

TEST_F(wwDBGridRightToLeftTest, TheHorizontalScrollBarRunsFromTheRight) {
  Grid->SetWidth(180);
  Show();
  const int bottom = Grid->ClientHeight(), y = bottom + TWindowScrollBar::Size / 2;
  ASSERT_GT(Grid->Height(), bottom) << "the columns do not fit: a horizontal bar shows";
  const int left = Grid->LeftCol();
  // The bar's row: where its arrows' ink lies ('a'), and where the thumb's 3D edges break
  // the flat track between the arrows ('e').
  const int barLeft = Width() - Grid->ClientWidth(), arrow = TWindowScrollBar::Size;
  auto row = [&](TBitmap& Picture, int From) {
    std::string parts;
    for (int x = 0; x < Width(); ++x) {
      const TColor c = Picture.Canvas()->Pixels(x, y);
      const bool track = x >= From + arrow && x < From + Grid->ClientWidth() - arrow;
      parts += c == 0 ? 'a' : track && c != ColorToRGB(clBtnFace) ? 'e' : '.';
    }
    return parts;
  };
  auto thumb = [](const std::string& Row) { return std::pair{Row.find('e'), Row.rfind('e')}; };
  const std::string mirrored = row(*TestInput::Grab(Grid), barLeft);
  // The bar of the first columns is the left-to-right one reflected: its thumb at the right.
  Grid->SetBiDiMode(bdLeftToRight);
  std::string plain = row(*TestInput::Grab(Grid), 0);
  std::reverse(plain.begin(), plain.end());
  const auto [mirroredStart, mirroredEnd] = thumb(mirrored);
  const auto [plainStart, plainEnd] = thumb(plain);
  ASSERT_NE(mirroredStart, std::string::npos);
  EXPECT_GT(mirroredStart, static_cast<size_t>(Width() / 2));
  EXPECT_NEAR(static_cast<int>(mirroredStart), static_cast<int>(plainStart), 1);
  EXPECT_NEAR(static_cast<int>(mirroredEnd), static_cast<int>(plainEnd), 1);
  for (size_t x = 0; x < plain.size(); ++x)
    EXPECT_EQ(mirrored[x] == 'a', plain[x] == 'a') << "arrow ink reflected at " << x;
  Grid->SetBiDiMode(bdRightToLeft);
  // The arrow at its left end goes on to the columns at the left.
  TestInput::MouseClick(Grid, barLeft + 4, y);
  Application->ProcessMessages();
  EXPECT_GT(Grid->LeftCol(), left);
  EXPECT_LT(thumb(row(*TestInput::Grab(Grid), barLeft)).first, mirroredStart)
      << "the thumb moved towards the left";
  TestInput::MouseClick(Grid, Width() - 4, y);
  Application->ProcessMessages();
  EXPECT_EQ(Grid->LeftCol(), left) << "the arrow at the right end goes back";
  // The thumb dragged to the bar's left end shows the last columns.
  const int grab = (static_cast<int>(mirroredStart) + static_cast<int>(mirroredEnd)) / 2;
  TestInput::MousePress(Grid, mbLeft, grab, y);
  TestInput::MouseMove(Grid, grab - 10, y);
  TestInput::MouseMove(Grid, barLeft + arrow, y);
  TestInput::MouseRelease(Grid, mbLeft, barLeft + arrow, y);
  Application->ProcessMessages();
  EXPECT_EQ(Grid->LeftCol(), Grid->ColCount() - 1);
}

TEST_F(wwDBGridRightToLeftTest, LeftAndRightGoByWhatTheUserSees) {
  Show();
  Grid->SetCol(2);
  TestInput::KeyPress(Grid, VK_LEFT);
  EXPECT_EQ(Grid->Col(), 3) << "Left goes to the next field, which lies left";
  TestInput::KeyPress(Grid, VK_RIGHT);
  TestInput::KeyPress(Grid, VK_RIGHT);
  EXPECT_EQ(Grid->Col(), 1);
  TestInput::KeyPress(Grid, VK_RIGHT, {ssCtrl});
  EXPECT_EQ(Grid->Col(), 3) << "with Ctrl the keys keep their meaning: the last field";
  Grid->SetBiDiMode(bdLeftToRight);
  TestInput::KeyPress(Grid, VK_LEFT);
  EXPECT_EQ(Grid->Col(), 2);
}

TEST_F(wwDBGridRightToLeftTest, TheEditorOpensOverTheMirroredCellAndLeavesItAtTheTextsStart) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgAlwaysShowEditor});
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  Grid->SetFocus();
  Grid->SetCol(2);
  TInplaceEdit* editor = nullptr;
  ASSERT_TRUE(TestInput::WaitUntil([&] {
    editor = Grid->InplaceEditor();
    return editor && editor->Visible();
  }));
  const TRect cell = Shown(2, Grid->Row()), at = editor->BoundsRect();
  EXPECT_GE(at.Left, cell.Left - 1);
  EXPECT_LE(at.Right, cell.Right + 1);
  EXPECT_GT(at.Width(), cell.Width() - 4);
  editor->SetSelStart(1);
  editor->SetSelLength(0);
  TestInput::KeyPress(editor, VK_LEFT);
  TestInput::WaitUntilIdle();
  EXPECT_EQ(Grid->Col(), 2) << "inside the text the caret moves";
  EXPECT_EQ(editor->SelStart(), 0);
  editor->SetSelStart(0);
  TestInput::KeyPress(editor, VK_LEFT);
  TestInput::WaitUntilIdle();
  EXPECT_EQ(Grid->Col(), 3) << "at its start Left goes on to the next field, at the left";
}

TEST_F(wwDBGridRightToLeftTest, TheIndicatorButtonSitsOverTheIndicatorAtTheRight) {
  Show();
  auto* button = new TwwIButton(Form);
  button->SetParent(Grid);
  Grid->SetIndicatorButton(button);
  button->SetBounds(0, 0, 24, 20);
  EXPECT_EQ(button->Left(), Width() - 24);
  EXPECT_EQ(Grid->ColWidths(0), 23);
  Grid->SetWidth(300);
  EXPECT_EQ(button->Left(), Width() - 24) << "it follows the right edge";
  Grid->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(button->Left(), 0);
}

TEST_F(wwDBGridRightToLeftTest, AColumnIsSizedFromItsMirroredEdge) {
  Show();
  const int before = Grid->ColWidths(2);
  // Dragged By pixels from the column's end (its left edge on the screen when mirrored).
  auto sized = [&](int From, int By) {
    const int y = Grid->CellRect(2, 0).Top + 4;
    TestInput::MousePress(Grid, mbLeft, From, y);
    TestInput::MouseMove(Grid, From + By / 2, y);
    TestInput::MouseMove(Grid, From + By, y);
    // The sizing line follows the pointer where the user sees it.
    auto during = TestInput::Shown(Grid);
    EXPECT_NE(during->Canvas()->Pixels(From + By, Shown(2, 2).Top + 3), ColorToRGB(clWhite));
    TestInput::MouseRelease(Grid, mbLeft, From + By, y);
    Application->ProcessMessages();
    const int width = Grid->ColWidths(2);
    Grid->SetColWidths(2, before);
    return width;
  };
  std::vector<int> named;
  Grid->OnColWidthChanged = [&named](TObject*, int Column) { named.push_back(Column); };
  const TRect name = Shown(2, 0);
  EXPECT_TRUE(Grid->Sizing(name.Left - 1, name.Top + 4));
  EXPECT_FALSE(Grid->Sizing((name.Left + name.Right) / 2, name.Top + 4));
  const int mirrored = sized(name.Left - 1, -20);
  Grid->SetBiDiMode(bdLeftToRight);
  const int plain = sized(Grid->CellRect(2, 0).Right, 20);
  EXPECT_GT(mirrored, before) << "dragged leftwards, away from the column: wider";
  EXPECT_EQ(mirrored, plain);
  EXPECT_EQ(named, (std::vector<int>{2, 2})) << "OnColWidthChanged names the sized column";
}

// The base grid, as the lookup list and the pop-up grid use it, with proportional widths and
// ID and Name under one group header: mirrored, the column ending at a boundary lies right of
// it, so Name, the column before the last, sizes from its left edge, and the boundary between
// ID and Name stays unsizable inside the group header.
TEST_F(wwDBGridRightToLeftTest, TheBaseGridSizesTheColumnEndingAtAMirroredBoundary) {
  auto* plain = new TPlainGrid(Form);
  plain->SetParent(Form);
  plain->SetBounds(0, 0, 360, 180);
  plain->SetBiDiMode(bdRightToLeft);
  plain->SetOptions(plain->Options() + TwwDBGridOptions{dgProportionalColResize});
  plain->SetUseTFields(false);
  for (const char* entry : {"ID\t5\tID\tF\tPerson", "Name\t10\tName\tF\tPerson", "Price\t8\tPrice"})
    plain->Selected()->Add(entry);
  plain->SetDataSource(Source);
  Grid->Hide();
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  ASSERT_EQ(plain->ColCount(), 4);
  // A column's left edge on the screen, where it ends when mirrored.
  auto end = [plain](int ACol) { return plain->Width() - plain->CellRect(ACol, 0).Right - 1; };
  const int band = 2, below = plain->CellRect(1, 0).Bottom - 3;
  EXPECT_FALSE(plain->Sizing(end(1), band)) << "inside the group header";
  EXPECT_TRUE(plain->Sizing(end(1), below)) << "below the group header, ID's own end";
  EXPECT_TRUE(plain->Sizing(end(2), band)) << "Name's end, past the group";
  EXPECT_FALSE(plain->Sizing(end(3), below)) << "the last column";
  const int before = plain->ColWidths(2), x = end(2);
  TestInput::MousePress(plain, mbLeft, x, below);
  TestInput::MouseMove(plain, x - 10, below);
  TestInput::MouseMove(plain, x - 20, below);
  TestInput::MouseRelease(plain, mbLeft, x - 20, below);
  Application->ProcessMessages();
  EXPECT_GT(plain->ColWidths(2), before) << "dragged leftwards, away from Name: wider";
}

// The base grid with proportional widths and no groups: each column dragged 20 pixels away
// from its end grows by the same whole characters both ways, and the last column, whose end
// is the grid's, does not size.
TEST_F(wwDBGridRightToLeftTest, TheProportionalBaseGridSizesEachColumnAlikeBothWays) {
  Grid->Hide();
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  auto growth = [this](TBiDiMode Mode, int ACol) {
    auto* plain = new TPlainGrid(Form);
    plain->SetParent(Form);
    plain->SetBounds(0, 0, 360, 180);
    plain->SetBiDiMode(Mode);
    plain->SetOptions(plain->Options() + TwwDBGridOptions{dgProportionalColResize});
    plain->SetUseTFields(false);
    for (const char* entry : {"Name\t8\tName", "ID\t12\tTown", "Price\t4\tQty"})
      plain->Selected()->Add(entry);
    plain->SetDataSource(Source);
    Application->ProcessMessages();
    const bool mirrored = Mode == bdRightToLeft;
    const TRect cell = plain->CellRect(ACol, 0);
    const int end = mirrored ? plain->Width() - cell.Right - 1 : cell.Right;
    const int away = mirrored ? -20 : 20, y = cell.Top + 4;
    const int before = plain->ColWidths(ACol);
    TestInput::MousePress(plain, mbLeft, end, y);
    TestInput::MouseMove(plain, end + away / 2, y);
    TestInput::MouseMove(plain, end + away, y);
    TestInput::MouseRelease(plain, mbLeft, end + away, y);
    Application->ProcessMessages();
    const int grown = plain->ColWidths(ACol) - before;
    delete plain;
    return grown;
  };
  for (int col = 1; col <= 3; ++col) {
    const int plain = growth(bdLeftToRight, col), mirrored = growth(bdRightToLeft, col);
    if (col < 3)
      EXPECT_GT(plain, 0) << "column " << col << " left to right";
    else
      EXPECT_EQ(plain, 0) << "the last column";
    EXPECT_EQ(mirrored, plain) << "column " << col << " right to left";
  }
}

TEST_F(wwDBGridRightToLeftTest, AMovedColumnShowsItsDropMarkersMirrored) {
  Show();
  const TPoint price = Middle(3, 0), id = Middle(1, 0);
  TestInput::MousePress(Grid, mbLeft, price.X, price.Y);
  TestInput::MouseMove(Grid, price.X + 10, price.Y);
  TestInput::MouseMove(Grid, id.X, id.Y);
  // Dropping on ID puts Price before it: the arrows point at ID's right edge on the screen.
  const TRect target = Shown(1, 0);
  auto during = TestInput::Shown(Grid);
  const auto marks =
      InkSpan(*during, Rect(target.Right - 12, 0, std::min(Width(), target.Right + 12), 4));
  EXPECT_LE(marks.first, target.Right);
  EXPECT_GE(marks.second, target.Right - 1);
  TestInput::MouseRelease(Grid, mbLeft, id.X, id.Y);
  Application->ProcessMessages();
  EXPECT_EQ(Grid->GetMappedField(0)->FieldName(), "Price");
}

TEST_F(wwDBGridRightToLeftTest, HTMLExportReadsRightToLeftInEveryRightToLeftMode) {
  Show();
  const std::string target = (Folder / "people.html").string();
  Grid->ExportOptions()->SetFileName(target);
  Grid->ExportOptions()->ExportType = wwgetHTML;
  for (const auto& [mode, dir] :
       std::vector<std::pair<TBiDiMode, std::string>>{{bdRightToLeft, "RTL"},
                                                      {bdRightToLeftNoAlign, "RTL"},
                                                      {bdRightToLeftReadingOnly, "RTL"},
                                                      {bdLeftToRight, "LTR"}}) {
    Grid->SetBiDiMode(mode);
    Grid->ExportOptions()->Save();
    std::ifstream file(target, std::ios::binary);
    std::stringstream html;
    html << file.rdbuf();
    EXPECT_NE(html.str().find("CELLSPACING=\"0\" dir=\"" + dir + "\""), std::string::npos)
        << mode << "\n"
        << html.str();
    EXPECT_NE(html.str().find(">Bob</TD>"), std::string::npos) << html.str();
  }
}

}  // namespace
