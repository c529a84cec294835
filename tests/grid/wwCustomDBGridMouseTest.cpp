// The data grid under synthetic mouse input: presses on data cells, title buttons, title
// drags and drops (columns and groups), column sizing and the write-back of widths, link
// cells handed to the desktop, cell hints, the wheel, the automatic scroll and the indicator
// button.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Panel.h"
#include "framework/Shell.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "grid/wwGridHintWindow.h"
#include "grid/wwIButton.h"

namespace {

// Brings protected members of the grid classes into reach of the tests through using-declarations
// and adds no behaviour. The last declaration inherits the constructors, so it is created like a
// plain TwwDBGrid.
class TMouseGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TCustomGrid::Sizing;
  using TwwCustomDBGrid::FCellHintTicks;
  using TwwCustomDBGrid::FCellHintTimer;
  using TwwCustomDBGrid::FDragImage;
  using TwwCustomDBGrid::FDragTimer;
  using TwwCustomDBGrid::FIndicatorColWidth;
  using TwwCustomDBGrid::FPressedTitleCol;
  using TwwCustomDBGrid::MouseDown;
  using TwwCustomDBGrid::TimedScroll;
  using TwwDBGrid::TwwDBGrid;
};

class wwCustomDBGridMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fields and rows go into the store while the dataset is still closed; Show() or a test opens
    // it later.
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 40);
    store.AddFieldDef("Price", ftFloat);
    store.AddFieldDef("Born", ftDateTime);
    // Record i holds i, "N" with i, i + 0.5 and day 40000 + i, so record 4 is 4, "N4", 4.5 and
    // 40004. ID and record number agree until a test changes the data.
    for (int i = 1; i <= 30; ++i)
      store.AppendRow({i, "N" + std::to_string(i), i + 0.5, 40000.0 + i});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 520, 320);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 460, 220);
    // A press where the test before pressed last must not count as its double click.
    TestInput::AdvanceTime(5000);
    // Links the grid would hand to the desktop are noted in Opened instead, and the hook returns
    // true as if opening had worked. The previous hook is kept for TearDown, because this one
    // captures the fixture and must not outlive it.
    SavedHook = ShellExecuteHook;
    ShellExecuteHook = [this](const std::string&, const std::string& File) {
      Opened.push_back(File);
      return true;
    };
  }
  void TearDown() override {
    ShellExecuteHook = SavedHook;
    // Form owns the dataset, the data source and the grid, so deleting it frees them as well.
    delete Form;
  }

  // With Bind false the grid is shown without a data source, which the wheel test needs. The
  // dataset may already be open, since ShowWithLongName opens it to change a record.
  void Show(bool Bind = true) {
    if (Bind) {
      if (!Data->Active()) Data->Open();
      Grid->SetDataSource(Source);
    }
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    // Focus is given after the form is on screen and then waited for, so that the first press or
    // key of a test finds the grid focused.
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  }

  // The middle of a cell, and a point of the title row at height Y.
  TPoint Middle(int ACol, int ARow) const {
    // Columns and rows are the grid's own: column 0 is the indicator and row 0 the title. Column
    // 2, row 3 is therefore the Name of record 3 while nothing is scrolled.
    const TRect r = Grid->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Click(TPoint P, TMouseButton Button = mbLeft) {
    TestInput::MouseClick(Grid, P.X, P.Y, Button);
    // Work that a click leaves in the message queue is finished before the test reads the result.
    Application->ProcessMessages();
  }
  // A press at From, moves to To, the release there.
  void Drag(TPoint From, TPoint To) {
    TestInput::MousePress(Grid, mbLeft, From.X, From.Y);
    // The pointer travels in two steps, the first halfway there. For a distance of 2 pixels it
    // moves 1 and then 2, so a short drag does not pass the drag threshold on the way.
    TestInput::MouseMove(Grid, (From.X + To.X) / 2, To.Y);
    TestInput::MouseMove(Grid, To.X, To.Y);
    TestInput::MouseRelease(Grid, mbLeft, To.X, To.Y);
    Application->ProcessMessages();
  }
  // The grid with cell hints over a narrow Name column; record 2 has a name too long for it.
  static constexpr const char* LongName = "A name far too long for its narrow column";
  void ShowWithLongName() {
    Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgShowCellHint});
    Data->Open();
    // Six characters are enough for names like "N3" but not for LongName.
    Data->FieldByName("Name")->SetDisplayWidth(6);
    Data->Next();
    Data->Edit();
    Data->FieldByName("Name")->SetAsString(LongName);
    Data->Post();
    // Back to record 1 before the grid is shown, so the long name lies in row 2 and is not in the
    // current cell.
    Data->First();
    Show();
  }
  std::vector<std::string> ShownFields() const {
    std::vector<std::string> names;
    // Reads the columns in the order in which the grid shows them, which is how the tests see
    // whether a drag moved one.
    for (int i = 0; i < Grid->GetMappedFieldCount(); ++i)
      names.push_back(Grid->GetMappedField(i)->FieldName());
    return names;
  }
  void UseSelected(const std::vector<std::string>& Entries) {
    // A new Selected list is laid out when UseTFields turns off.
    Grid->SetUseTFields(true);
    TStringList list;
    for (const std::string& entry : Entries) list.Add(entry);
    Grid->SetSelected(&list);
    Grid->SetUseTFields(false);
  }

  // Members are initialised in the order of declaration. Form has to come first, as the three
  // below take it as their owner.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TMouseGrid* Grid = new TMouseGrid(Form);
  std::function<bool(const std::string&, const std::string&)> SavedHook;
  std::vector<std::string> Opened;
};

// ----- Presses on data cells -----

TEST_F(wwCustomDBGridMouseTest, PressOnTheCurrentCellShowsTheEditorButNotWithTheRightButton) {
  Show();
  const TPoint current = Middle(Grid->Col(), Grid->Row());
  // The right button goes first; after the left one the editor would be open already and the check
  // would say nothing.
  Click(current, mbRight);
  EXPECT_FALSE(Grid->EditorMode());
  Click(current);
  EXPECT_TRUE(Grid->EditorMode());
}

TEST_F(wwCustomDBGridMouseTest, PressOnAnotherCellMovesCellAndRecordOnce) {
  Show();
  int cellChanges = 0, mouseDowns = 0;
  Grid->OnCellChanged = [&](TObject*) { ++cellChanges; };
  Grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseDowns; };
  // Both the column and the record change, to Price and record 4, yet OnCellChanged is expected
  // once, for the finished move. The first press on a cell does not open its editor either.
  Click(Middle(3, 4));
  EXPECT_EQ(Grid->Col(), 3);
  EXPECT_EQ(Data->RecNo(), 4);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(cellChanges, 1);
  EXPECT_EQ(mouseDowns, 1);
}

TEST_F(wwCustomDBGridMouseTest, DoubleClickFiresOnDblClickAndNeverMovesTheCurrentCell) {
  Show();
  int doubles = 0;
  Grid->OnDblClick = [&](TObject*) { ++doubles; };
  const TPoint other = Middle(3, 5);
  // The double click is given to the grid directly, with no plain click before it, so neither
  // column nor record may change. Further down the same point is double-clicked through the input
  // helper, which brings the count to 2.
  Grid->MouseDown(mbLeft, {ssDouble}, other.X, other.Y);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_EQ(Data->RecNo(), 1);
  TestInput::MouseDblClick(Grid, other.X, other.Y);
  Application->ProcessMessages();
  EXPECT_EQ(doubles, 2);
}

// ----- Title buttons -----

TEST_F(wwCustomDBGridMouseTest, TitleButtonClicksOnlyWhenReleasedOnThePressedTitleWithoutDrag) {
  Grid->SetTitleButtons(true);
  Show();
  std::vector<std::string> clicked;
  Grid->OnTitleButtonClick = [&](TObject*, const std::string& Name) { clicked.push_back(Name); };
  const TPoint name = Middle(2, 0);
  TestInput::MousePress(Grid, mbLeft, name.X, name.Y);
  // FPressedTitleCol holds the grid column of the title held down, 2 for Name, and -1 when none
  // is.
  EXPECT_EQ(Grid->FPressedTitleCol, 2) << "the title shows pressed while held";
  TestInput::MouseRelease(Grid, mbLeft, name.X, name.Y);
  Application->ProcessMessages();
  EXPECT_EQ(clicked, std::vector<std::string>{"Name"});
  EXPECT_EQ(Grid->FPressedTitleCol, -1);

  clicked.clear();
  const TPoint price = Middle(3, 0);
  // Pressed on Name and let go over Price, with no move reported in between: the release position
  // alone is enough to withhold the click.
  TestInput::MousePress(Grid, mbLeft, name.X, name.Y);
  TestInput::MouseRelease(Grid, mbLeft, price.X, price.Y);
  EXPECT_TRUE(clicked.empty()) << "released over another title";

  Drag(name, {name.X + 2, name.Y});
  EXPECT_EQ(clicked, std::vector<std::string>{"Name"}) << "2 pixels is no drag";
  clicked.clear();
  // One pixel more than the case above turns the click into a drag. As it is dropped on its own
  // title, the order of the columns stays as it was.
  Drag(name, {name.X + 3, name.Y});
  EXPECT_TRUE(clicked.empty()) << "3 pixels is a drag";
  EXPECT_EQ(ShownFields(), (std::vector<std::string>{"ID", "Name", "Price", "Born"}));
}

TEST_F(wwCustomDBGridMouseTest, ReleaseInsideAGroupHeaderPassesTheGroupNameBelowItTheField) {
  UseSelected(
      {"ID\t5\tID", "Name\t10\tName\tF\tMoney", "Price\t8\tPrice\tF\tMoney", "Born\t10\tBorn"});
  // The second line gives the titles room for a header over columns that share the fifth token,
  // here Money over Name and Price, with their own titles below it.
  Grid->SetTitleLines(2);
  Grid->SetTitleButtons(true);
  Show();
  std::vector<std::string> clicked;
  Grid->OnTitleButtonClick = [&](TObject*, const std::string& Name) { clicked.push_back(Name); };
  const TRect title = Grid->CellRect(3, 0);
  // The same column is clicked twice: near the top, where the header lies, the group's name is
  // passed, and near the bottom the field's.
  Click({(title.Left + title.Right) / 2, title.Top + 2});
  Click({(title.Left + title.Right) / 2, title.Bottom - 3});
  EXPECT_EQ(clicked, (std::vector<std::string>{"Money", "Price"}));
}

// ----- Title drag and drop -----

TEST_F(wwCustomDBGridMouseTest, DragStartsPastTwoPixelsAndTheImageGoesAtTheDrop) {
  Show();
  const TPoint name = Middle(2, 0);
  TestInput::MousePress(Grid, mbLeft, name.X, name.Y);
  // Two pixels right and two down is still no drag, while three to the right is. A press with a
  // slightly unsteady hand therefore remains a click.
  TestInput::MouseMove(Grid, name.X + 2, name.Y + 2);
  EXPECT_FALSE(Grid->FDragImage);
  TestInput::MouseMove(Grid, name.X + 3, name.Y);
  ASSERT_TRUE(Grid->FDragImage);
  // The image is as wide as the column. The image and the running timer exist for the length of
  // the drag, and the release ends both.
  EXPECT_EQ(Grid->FDragImage->Width(), Grid->ColWidths(2));
  EXPECT_TRUE(Grid->FDragTimer->Enabled());
  TestInput::MouseRelease(Grid, mbLeft, name.X + 3, name.Y);
  EXPECT_FALSE(Grid->FDragImage);
  EXPECT_FALSE(Grid->FDragTimer->Enabled());
}

TEST_F(wwCustomDBGridMouseTest, DraggedTitleImageIsFramedUnderThePointer) {
  Show();
  const TPoint name = Middle(2, 0);
  TestInput::MousePress(Grid, mbLeft, name.X, name.Y);
  TestInput::MouseMove(Grid, name.X + 40, name.Y);
  ASSERT_TRUE(Grid->FDragImage);
  TCanvas* surface = Grid->Surface()->Canvas();
  const TRect title = Grid->CellRect(2, 0);
  // The image lies DragVertOffset below the title's top, shifted with the pointer.
  const int left = title.Left + 40;
  // The last pixel row of the image, hence the minus 1. Five pixels in from the left edge, this
  // row should be the black line of the frame, and the top row the highlight.
  const int bottom = title.Top + Grid->DragVertOffset + Grid->FDragImage->Height() - 1;
  EXPECT_EQ(surface->Pixels(left + 5, bottom), ColorToRGB(clBlack));
  EXPECT_EQ(surface->Pixels(left + 5, title.Top + Grid->DragVertOffset),
            ColorToRGB(clBtnHighlight));
  TestInput::MouseRelease(Grid, mbLeft, name.X + 40, name.Y);
  EXPECT_FALSE(Grid->FDragImage);
}

TEST_F(wwCustomDBGridMouseTest, TitleHeldNearTheRightEdgeScrollsTheColumns) {
  // Made too narrow for the four columns, so there is something to scroll to.
  Grid->SetWidth(200);
  Show();
  ASSERT_EQ(Grid->LeftCol(), 1);
  const TPoint id = Middle(1, 0);
  TestInput::MousePress(Grid, mbLeft, id.X, id.Y);
  // The first move, 10 pixels, starts the drag; the second takes the pointer to 3 pixels inside
  // the right edge and leaves it there. No further move follows, so the scrolling that is waited
  // for has to come from the drag timer.
  TestInput::MouseMove(Grid, id.X + 10, id.Y);
  TestInput::MouseMove(Grid, Grid->ClientWidth() - 3, id.Y);
  EXPECT_TRUE(TestInput::WaitUntil([this] { return Grid->LeftCol() > 1; }));
  TestInput::MouseRelease(Grid, mbLeft, Grid->ClientWidth() - 3, id.Y);
  EXPECT_FALSE(Grid->FDragTimer->Enabled());
}

// One drag of a title and the order of columns it should leave. Name is more than a label: the
// test groups the columns when it contains "group".
struct TDropCase {
  const char* Name;
  int FromCol;
  bool GroupHeader;  // the press takes the upper half of a grouped title
  int ToX;           // -1: right of the last column; otherwise an x in the title row
  std::vector<std::string> Order;
};

TEST_F(wwCustomDBGridMouseTest, DropsTable) {
  const std::vector<TDropCase> cases = {
      {"right of the last column: last place", 2, false, -1, {"ID", "Price", "Born", "Name"}},
      {"on the indicator: first place", 4, false, 3, {"Born", "ID", "Name", "Price"}},
      {"grouped column out of its group: no move", 2, false, -1, {"ID", "Name", "Price", "Born"}},
      {"group moves as a block", 2, true, -1, {"ID", "Born", "Name", "Price"}},
      {"plain column onto a group: before it", 4, false, -2, {"ID", "Born", "Name", "Price"}},
  };
  // Two title lines, so that a grouped title has an upper part to take hold of.
  Grid->SetTitleLines(2);
  Show();
  for (const TDropCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Rewording a case can change its layout: with "group" in its name, Name and Price share the
    // header G, otherwise the columns stand by themselves.
    const bool grouped = std::string(c.Name).find("group") != std::string::npos;
    // The columns are laid out afresh, so each case starts from ID, Name, Price, Born whatever the
    // one before has moved.
    UseSelected({"ID\t5\tID", std::string("Name\t10\tName\tF\t") + (grouped ? "G" : ""),
                 std::string("Price\t8\tPrice\tF\t") + (grouped ? "G" : ""), "Born\t10\tBorn"});
    Application->ProcessMessages();
    int moves = 0;
    Grid->OnColumnMoved = [&](TObject*, int, int) { ++moves; };
    const TRect from = Grid->CellRect(c.FromCol, 0);
    // Three pixels from the top takes hold of the group's header, three from the bottom the single
    // column's title.
    const int y = c.GroupHeader ? from.Top + 3 : from.Bottom - 3;
    int toX = c.ToX;
    if (toX == -1) toX = Grid->CellRect(Grid->ColCount() - 1, 0).Right + 10;
    // The value -2 stands for a point just inside Price, the second column of the group. A plain
    // column dropped there must not split the group, so Born ends up before Name.
    if (toX == -2) toX = Grid->CellRect(3, 0).Left + 3;
    Drag({(from.Left + from.Right) / 2, y}, {toX, y});
    std::vector<std::string> order;
    // The new order is read from the entries in Selected, whose first token is the field name.
    for (int i = 0; i < Grid->Selected()->Count(); ++i)
      order.push_back(SplitEntry(Grid->Selected()->Strings(i), '\t')[0]);
    EXPECT_EQ(order, c.Order);
    // The event has to fire exactly when the order changed. Its number is left open, as a group
    // moves more than one column.
    EXPECT_EQ(moves > 0, c.Order != std::vector<std::string>({"ID", "Name", "Price", "Born"}));
  }
}

TEST_F(wwCustomDBGridMouseTest, MovedFieldColumnTakesTheTargetFieldsPlace) {
  Show();
  std::vector<std::pair<int, int>> moved;
  Grid->OnColumnMoved = [&](TObject*, int From, int To) { moved.push_back({From, To}); };
  const TPoint id = Middle(1, 0);
  // ID is dropped on Price and takes its place, with Name and Price moving one to the left. The
  // event reports field positions counted from 0, so grid columns 1 and 3 arrive as 0 and 2, and
  // the field's own Index follows.
  Drag(id, Middle(3, 0));
  EXPECT_EQ(ShownFields(), (std::vector<std::string>{"Name", "Price", "ID", "Born"}));
  EXPECT_EQ(Data->FieldByName("ID")->Index(), 2);
  EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// ----- Sizing and width write-back -----

TEST_F(wwCustomDBGridMouseTest, SizedColumnWritesItsWidthInCharactersIntoTheField) {
  Show();
  // The canvas may hold another font, so the grid's is assigned before measuring the "0" that
  // widths are counted in.
  Grid->Canvas()->Font()->Assign(Grid->Font());
  const int w0 = Grid->Canvas()->TextWidth("0");
  ASSERT_GT(w0, 0);
  // The width of the column alone counts, not the indicator column beside it.
  auto expected = [&](int Width) { return (Width - 4 + std::max(0, w0 / 2 - 3)) / w0; };
  for (int width : {30, 57, 100}) {
    Grid->SetColWidths(2, width);
    EXPECT_EQ(Data->FieldByName("Name")->DisplayWidth(), expected(width)) << width;
  }
  // Three characters' width less one pixel is two characters, with the indicator as without.
  Grid->SetColWidths(2, 3 * w0 + 3 - std::max(0, w0 / 2 - 3));
  EXPECT_EQ(Data->FieldByName("Name")->DisplayWidth(), 2);
  // The same through the mouse: the boundary dragged 20 pixels to the right.
  std::vector<int> sized;
  Grid->OnColWidthChanged = [&](TObject*, int Column) { sized.push_back(Column); };
  const TRect price = Grid->CellRect(3, 0);
  const int before = Grid->ColWidths(3);
  // The press lies on the right edge of Price in the title row, where a drag sizes the column and
  // does not move it.
  Drag({price.Right, price.Top + 5}, {price.Right + 20, price.Top + 5});
  EXPECT_EQ(Data->FieldByName("Price")->DisplayWidth(), expected(before + 20));
  EXPECT_EQ(sized, std::vector<int>{3});
}

TEST_F(wwCustomDBGridMouseTest, SizedRowSetsTheRowHeightPercent) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgRowResize});
  Show();
  Grid->Canvas()->Font()->Assign(Grid->Font());
  // The height of a plain row: the text, two pixels and one more. The percentage is the new height
  // measured against it, so a base of 16 and a height of 28 would give 28 * 100 / 16 = 175.
  const int base = Grid->Canvas()->TextHeight("W") + 2 + 1;
  const TRect row = Grid->CellRect(0, 1);
  const int height = Grid->RowHeights(1) + 12;
  Drag({row.Left + 3, row.Bottom}, {row.Left + 3, row.Bottom + 12});
  EXPECT_EQ(Grid->RowHeightPercent(), height * 100 / base);
  // Smaller than a plain line: the smallest percent allowed (the one set last) stays.
  const TRect sized = Grid->CellRect(0, 1);
  // Would leave a row 4 pixels high. The percentage keeps its earlier value and does not follow
  // the pointer down.
  Drag({sized.Left + 3, sized.Bottom}, {sized.Left + 3, sized.Top + 4});
  EXPECT_EQ(Grid->RowHeightPercent(), height * 100 / base);
}

TEST_F(wwCustomDBGridMouseTest, SizedColumnRewritesSelectedEntriesKeepingFiveTokens) {
  // The three entries have three, six and four tokens. Sizing the ID column writes the whole list
  // again: shorter entries keep their length, while the six-token one loses "extra".
  UseSelected({"ID\t5\tNo.", "Name\t10\tName\tT\tG\textra", "Price\t8\tPrice\tF"});
  Show();
  Grid->Canvas()->Font()->Assign(Grid->Font());
  const int w0 = Grid->Canvas()->TextWidth("0");
  Grid->SetColWidths(1, 60);
  // The same conversion as for fields: with w0 at 8, 60 pixels give 57 / 8 = 7 characters, and the
  // first entry becomes ID, 7, No.
  const int chars = (60 - 4 + std::max(0, w0 / 2 - 3)) / w0;
  EXPECT_EQ(Grid->Selected()->Strings(0), "ID\t" + std::to_string(chars) + "\tNo.");
  EXPECT_EQ(SplitEntry(Grid->Selected()->Strings(1), '\t').size(), 5u);
  EXPECT_EQ(SplitEntry(Grid->Selected()->Strings(2), '\t').size(), 4u);
}

TEST_F(wwCustomDBGridMouseTest, LastColumnIsNotSizableInProportionalMode) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgProportionalColResize});
  Show();
  const int last = Grid->ColCount() - 1;
  const TRect lastTitle = Grid->CellRect(last, 0);
  const TRect before = Grid->CellRect(last - 1, 0);
  // The right edge of the column before the last can still be taken hold of; that of the last one
  // cannot.
  EXPECT_TRUE(Grid->Sizing(before.Right, 5));
  EXPECT_FALSE(Grid->Sizing(lastTitle.Right, 5));
}

// ----- Link cells -----

TEST_F(wwCustomDBGridMouseTest, LinkCellsTable) {
  // The control type turns the Name column into links. It is set before Show(), so the cells are
  // link cells from the start.
  Grid->ControlType()->Add("Name;URL-Link");
  Show();
  struct TLinkCase {
    const char* Text;
    std::vector<std::string> Opened;
  };
  const std::vector<TLinkCase> cases = {
      {"Shown#http://x", {"http://x"}}, {"bob@site.com", {"MailTo:bob@site.com"}},
      {"john.smith@x.com", {}},         {"file:///etc/passwd", {}},
      {"/usr/bin/xterm", {}},
  };
  std::vector<std::string> handed;
  Grid->OnURLOpen = [&](TObject*, std::string& Link, TField*, bool&) { handed.push_back(Link); };
  for (const TLinkCase& c : cases) {
    SCOPED_TRACE(c.Text);
    // Each text goes into record 1, so its link cell is found at column 2, row 1.
    Data->First();
    Data->Edit();
    Data->FieldByName("Name")->SetAsString(c.Text);
    Data->Post();
    Opened.clear();
    handed.clear();
    Click(Middle(2, 1));
    EXPECT_EQ(Opened, c.Opened);
    EXPECT_EQ(handed.size(), 1u) << "OnURLOpen fires for every link";
    // Moves the current cell to ID of record 2, so the next case again clicks a link cell that is
    // not the current one.
    Click(Middle(1, 2));
  }
  Grid->OnURLOpen = [&](TObject*, std::string&, TField*, bool& UseDefault) { UseDefault = false; };
  Opened.clear();
  Click(Middle(2, 1));
  EXPECT_TRUE(Opened.empty());
}

TEST_F(wwCustomDBGridMouseTest, PointerIsTheHandOverLinkCellsOnly) {
  Grid->ControlType()->Add("Name;URL-Link");
  Show();
  const TPoint link = Middle(2, 3);
  TestInput::MouseMove(Grid, link.X, link.Y);
  EXPECT_EQ(Grid->Cursor(), crHandPoint);
  EXPECT_EQ(Grid->URLHotCol(), 2);
  EXPECT_EQ(Grid->URLHotRow(), 3);
  // Same row, next column: the hand must go as soon as the pointer leaves the link column, and -1
  // means that no link is under it.
  const TPoint plain = Middle(3, 3);
  TestInput::MouseMove(Grid, plain.X, plain.Y);
  EXPECT_EQ(Grid->Cursor(), crDefault);
  EXPECT_EQ(Grid->URLHotCol(), -1);
}

// ----- Cell hints -----

TEST_F(wwCustomDBGridMouseTest, CellHintShowsOnlyWhenTheTextDoesNotFit) {
  ShowWithLongName();
  // "N3" fits its cell, so no hint window is made for it. Starting here also shows that the hint
  // comes from the long text and not from any move over the column.
  const TPoint fits = Middle(2, 3);
  TestInput::MouseMove(Grid, fits.X, fits.Y);
  EXPECT_EQ(Grid->CellHint(), nullptr);
  const TPoint longText = Middle(2, 2);
  TestInput::MouseMove(Grid, longText.X, longText.Y);
  ASSERT_NE(Grid->CellHint(), nullptr);
  EXPECT_TRUE(Grid->CellHint()->Active());
  EXPECT_EQ(Grid->CellHint()->Caption(), LongName);
  // Needed for measuring: the window must hold a line of the grid's font plus 4 pixels for its
  // border and inset.
  Grid->Canvas()->Font()->Assign(Grid->Font());
  EXPECT_GE(Grid->CellHint()->Height(), Grid->Canvas()->TextHeight("W") + 4)
      << "the line is not cut by the window's border and inset";
  EXPECT_TRUE(Grid->FCellHintTimer->Enabled());
  TestInput::MouseMove(Grid, fits.X, fits.Y);
  EXPECT_EQ(Grid->CellHint(), nullptr) << "another cell takes the hint down";
}

TEST_F(wwCustomDBGridMouseTest, CellHintGoesAfterSixteenTicksAndItsTimerStops) {
  ShowWithLongName();
  const TPoint cell = Middle(2, 2);
  TestInput::MouseMove(Grid, cell.X + 1, cell.Y);
  ASSERT_NE(Grid->CellHint(), nullptr);
  int mostTicks = 0;
  ASSERT_TRUE(TestInput::WaitUntil([&] {
    // The highest count is kept while the hint is up, because the counter's value after it has
    // gone is not relied upon.
    mostTicks = std::max(mostTicks, Grid->FCellHintTicks);
    return Grid->CellHint() == nullptr;
  }));
  // 2500 / 250 is 10, less than the floor of 16, so the floor decides. The hint is still there at
  // tick 16 and is gone with the one after.
  EXPECT_EQ(mostTicks, 16) << "max(2500 div 250, 16) ticks shown, gone on the next";
  // Either a freed timer or a disabled one will do.
  EXPECT_FALSE(Grid->FCellHintTimer && Grid->FCellHintTimer->Enabled());
}

TEST_F(wwCustomDBGridMouseTest, CellHintGoesWhenTheRecordsOrTheColumnsScroll) {
  // Narrow enough to leave columns out of view, which the sideways case needs for its scrolling.
  Grid->SetWidth(200);
  ShowWithLongName();
  struct Case {
    const char* Scroll;
    std::function<void()> Run;
  } cases[] = {
      {"PgDn", [this] { TestInput::KeyPress(Grid, VK_NEXT); }},
      {"sideways", [this] { Grid->SetLeftCol(Grid->LeftCol() + 1); }},
  };
  for (const Case& c : cases) {
    Data->First();
    Grid->SetLeftCol(Grid->FixedCols());
    // The pointer is first taken to the corner, so that the next move enters the cell anew. The
    // first record and the first column are restored above because the case before has scrolled
    // one of them.
    TestInput::MouseMove(Grid, 1, 1);
    const TPoint cell = Middle(2, 2);
    TestInput::MouseMove(Grid, cell.X, cell.Y);
    ASSERT_NE(Grid->CellHint(), nullptr) << c.Scroll;
    c.Run();
    Application->ProcessMessages();
    EXPECT_EQ(Grid->CellHint(), nullptr) << c.Scroll << ": the hint showed another record's text";
  }
}

// ----- Wheel, automatic scroll, indicator button -----

TEST_F(wwCustomDBGridMouseTest, WheelMovesTheRecordAndIsConsumedWithoutADataset) {
  int formWheels = 0;
  Form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++formWheels; };
  // Shown without a data source: the wheel has nothing to move, but the form must not receive it
  // either.
  Show(false);
  TestInput::MouseWheel(Grid, 50, 50, -120);
  EXPECT_EQ(formWheels, 0);
  Data->Open();
  Grid->SetDataSource(Source);
  // One notch is 120, negative being down. Two down and one up lead from record 1 over 2 and 3
  // back to 2.
  TestInput::MouseWheel(Grid, 50, 50, -120);
  TestInput::MouseWheel(Grid, 50, 50, -120);
  TestInput::MouseWheel(Grid, 50, 50, 120);
  EXPECT_EQ(Data->RecNo(), 2);
  EXPECT_EQ(formWheels, 0);
}

TEST_F(wwCustomDBGridMouseTest, TimedScrollMovesPastTheShownRecords) {
  Show();
  // From record 1 to 13, far enough down to have records above the view for the upward scroll.
  Data->MoveBy(12);
  // CurrentDataRow counts the data rows from 0, and shown is the number of them in view.
  const int active = Grid->CurrentDataRow();
  const int recNo = Data->RecNo();
  const int shown = Grid->RowCount() - Grid->TitleRows();
  Grid->TimedScroll({sdDown});
  // The move goes to the first record below the view. With 10 rows shown and the current one in
  // row 9 that is 1 record on, from row 4 it would be 6.
  EXPECT_EQ(Data->RecNo(), recNo + (shown - active));
  // Record number less row gives the record in the top row, for instance 14 - 9 = 5. Scrolling up
  // then goes to the one before it, 4.
  const int top = Data->RecNo() - Grid->CurrentDataRow();
  Grid->TimedScroll({sdUp});
  EXPECT_EQ(Data->RecNo(), top - 1);
}

TEST_F(wwCustomDBGridMouseTest, IndicatorButtonSetsTheIndicatorWidthAndStaysInTheCorner) {
  Show();
  auto* button = new TwwIButton(Form);
  button->SetParent(Grid);
  // The requested position 5, 3 is given up for the corner, while the width is kept. Of the
  // button's 24 pixels the indicator column takes 23, and the line beside it makes up the last
  // one.
  button->SetBounds(5, 3, 24, 20);
  EXPECT_EQ(button->Left(), 0);
  EXPECT_EQ(button->Top(), 0);
  EXPECT_EQ(Grid->FIndicatorColWidth, 23);
  EXPECT_EQ(Grid->ColWidths(0), 23);
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  auto* stray = new TwwIButton(Form);
  stray->SetParent(panel);
  // This button's parent is a panel and not a grid, so setting its bounds fails with an exception
  // and is not passed over in silence.
  EXPECT_THROW(stray->SetBounds(0, 0, 30, 30), EInvalidCast);
}

TEST_F(wwCustomDBGridMouseTest, ATallIndicatorButtonRaisesTheTitleRowToItsHeight) {
  Show();
  // The title row must start out lower than 39, or the check below would hold without the button
  // having done anything.
  ASSERT_LT(Grid->RowHeights(0), 39);
  auto* button = new TwwIButton(Form);
  button->SetParent(Grid);
  // The grid is told of its button before the bounds are set, so the height of 40 arrives when the
  // grid already knows whose it is.
  Grid->SetIndicatorButton(button);
  button->SetBounds(0, 0, 24, 40);
  EXPECT_EQ(Grid->RowHeights(0), 39) << "the title row and its line are the button's 40 pixels";
  EXPECT_GE(Grid->CellRect(1, 1).Top, button->Height()) << "no data row under the button";
}

}  // namespace
