// A form as a person builds one: a published data grid whose Color, Flag and Size columns are
// edited by a radio group, a check box and a combo of the same form, placed over the current
// cell by the grid and painted as copies in the other rows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Thread.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwDBComboBox.h"
#include "tests/TestFiles.h"

namespace {

void SetLines(TStrings* List, const std::vector<std::string>& Lines) {
  List->Clear();
  for (const std::string& line : Lines) List->Add(line);
}

class TCellGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TwwDBGrid::TwwDBGrid;
};

class wwDBGridCellControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Color", ftString, 1);
    store.AddFieldDef("Flag", ftString, 1);
    store.AddFieldDef("Size", ftString, 1);
    store.AppendRow({1, "R", "T", "M"});
    store.AppendRow({2, "G", "F", "S"});
    store.AppendRow({3, "B", "T", "L"});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 560, 260);
    Form->SetCaption("Cell controls");

    Group->SetName("ColorGroup");
    Group->SetParent(Form);
    Group->SetBounds(10, 200, 200, 24);
    Group->SetColumns(3);
    SetLines(Group->Items(), {"Red", "Green", "Blue"});
    SetLines(Group->Values(), {"R", "G", "B"});
    Box->SetName("FlagBox");
    Box->SetParent(Form);
    Box->SetBounds(220, 200, 80, 24);
    Box->SetValueChecked("T");
    Box->SetValueUnchecked("F");
    Combo->SetName("SizeCombo");
    Combo->SetParent(Form);
    Combo->SetBounds(310, 200, 80, 24);
    SetLines(Combo->Items(), {"S", "M", "L"});

    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 540, 190);
    SetLines(Grid->ControlType(), {"Color;CustomEdit;ColorGroup", "Flag;CustomEdit;FlagBox",
                                   "Size;CustomEdit;SizeCombo"});
    Data->Open();
    Data->FieldByName("Color")->SetDisplayWidth(30);
    Data->FieldByName("Flag")->SetDisplayWidth(8);
    Data->FieldByName("Size")->SetDisplayWidth(10);
    Grid->SetDataSource(Source);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  }
  void TearDown() override { delete Form; }

  void Key(TWinControl* Target, uint16_t VirtualKey) {
    TestInput::KeyPress(Target, VirtualKey);
    Application->ProcessMessages();
  }
  // The control shows over the current cell, alone among the three.
  ::testing::AssertionResult ShownOverCurrentCell(TWinControl* Control) {
    if (!TestInput::WaitUntil([Control] { return Control->Visible(); }))
      return ::testing::AssertionFailure() << Control->Name() << " never shows";
    for (TWinControl* other : std::vector<TWinControl*>{Group, Box, Combo})
      if (other != Control && other->Visible())
        return ::testing::AssertionFailure() << other->Name() << " shows as well";
    if (Control->Parent() != Grid) return ::testing::AssertionFailure() << "not in the grid";
    const TRect cell = Grid->CellRect(Grid->Col(), Grid->Row());
    if (Control->Left() != cell.Left || Control->Top() != cell.Top ||
        Control->Width() != cell.Width())
      return ::testing::AssertionFailure() << Control->Name() << " is not over its cell";
    return ::testing::AssertionSuccess();
  }

  static constexpr int ColorCol = 2;
  static constexpr int FlagCol = 3;
  static constexpr int SizeCol = 4;

  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwRadioGroup* Group = new TwwRadioGroup(Form);
  TwwCheckBox* Box = new TwwCheckBox(Form);
  TwwDBComboBox* Combo = new TwwDBComboBox(Form);
  TCellGrid* Grid = new TCellGrid(Form);
};

TEST_F(wwDBGridCellControlsTest, EachColumnsControlFollowsTheCurrentCellAndEditsItsField) {
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_EQ(Grid->GetColumnDisplayText(ColorCol - 1), "Red") << "the group's caption of R";

  Key(Grid, VK_RIGHT);
  ASSERT_TRUE(ShownOverCurrentCell(Group));
  // The other rows paint copies of the group that show their own record's item.
  std::unique_ptr<TBitmap> shown = TestInput::Grab(Grid);
  const TRect second = Grid->CellRect(ColorCol, 2);
  for (int i = 0; i < 3; ++i) {
    TGroupButton* button = Group->Buttons(i);
    const TRect glyph = button->GetGlyphRect();
    const TColor dot = shown->Canvas()->Pixels(second.Left + button->Left() + glyph.Left + 6,
                                               second.Top + button->Top() + glyph.Top + 6);
    EXPECT_EQ(dot == ColorToRGB(clWindowText), i == 1) << "button " << i << " of record 2";
  }

  // Picking Blue puts the record into edit; Right on the last button hands on to the grid,
  // and the group stores Blue as it loses the focus.
  TGroupButton* blue = Group->Buttons(2);
  const TRect blueGlyph = blue->GetGlyphRect();
  TestInput::MouseClick(blue, blueGlyph.Left + 6, blueGlyph.Top + 6);
  ASSERT_TRUE(TestInput::WaitUntil([blue] { return blue->Focused(); }));
  EXPECT_EQ(Group->ItemIndex(), 2);
  EXPECT_EQ(Data->State(), dsEdit);
  Key(blue, VK_RIGHT);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Col() == FlagCol; }));
  EXPECT_EQ(Data->FieldByName("Color")->AsString(), "B");
  ASSERT_TRUE(ShownOverCurrentCell(Box));
  EXPECT_TRUE(Box->Checked()) << "the record's T";

  // Space on the grid goes to the box, which unchecks; it stores F as the cell moves on.
  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  Key(Grid, VK_SPACE);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return !Box->Checked(); }));
  EXPECT_TRUE(Box->Focused());

  Key(Box, VK_RIGHT);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Col() == SizeCol; }));
  EXPECT_EQ(Data->FieldByName("Flag")->AsString(), "F");
  ASSERT_TRUE(ShownOverCurrentCell(Combo));
  EXPECT_EQ(Combo->Text(), "M") << "the combo shows the record's size";

  Data->Post();
  EXPECT_EQ(Data->FieldByName("Color")->AsString(), "B");
  EXPECT_EQ(Data->FieldByName("Flag")->AsString(), "F");
}

TEST_F(wwDBGridCellControlsTest, InAMirroredGridEachControlShowsOverItsMirroredCell) {
  Grid->SetBiDiMode(bdRightToLeft);
  Application->ProcessMessages();
  auto overMirroredCell = [this](TWinControl* Control) {
    EXPECT_TRUE(TestInput::WaitUntil([Control] { return Control->Visible(); }));
    const TRect cell = Grid->CellRect(Grid->Col(), Grid->Row());
    EXPECT_EQ(Control->Left(), Grid->Width() - cell.Right) << Control->Name();
    EXPECT_EQ(Control->Width(), cell.Width()) << Control->Name();
    EXPECT_EQ(Control->Top(), cell.Top) << Control->Name();
  };
  Key(Grid, VK_LEFT);
  ASSERT_EQ(Grid->Col(), ColorCol) << "Left goes to the next column, which lies left";
  overMirroredCell(Group);
  EXPECT_EQ(Group->BiDiMode(), bdRightToLeft) << "the control follows the grid";
  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  Key(Grid, VK_LEFT);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Col() == FlagCol; }));
  overMirroredCell(Box);
}

// One press on the radio group of another row both moves there and picks the item pressed,
// both ways round.
TEST_F(wwDBGridCellControlsTest, OnePressOnAnotherRowsGroupPicksTheItemUnderIt) {
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    SCOPED_TRACE(mode == bdRightToLeft ? "right to left" : "left to right");
    Grid->SetBiDiMode(mode);
    Data->First();
    Grid->SetCol(ColorCol);
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Group->Visible() && Group->Top() < 40; }));
    ASSERT_EQ(Group->BiDiMode(), mode);
    TGroupButton* green = Group->Buttons(1);
    const TRect glyph = MirroredGlyphRect(green);
    TRect third = Grid->CellRect(ColorCol, 3);
    if (mode == bdRightToLeft) third = Rect(Grid->Width() - third.Right, third.Top, 0, 0);
    TestInput::MouseClick(Grid, third.Left + green->Left() + glyph.Left + 6,
                          third.Top + green->Top() + glyph.Top + 6);
    EXPECT_EQ(Grid->Row(), 3);
    EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 3);
    EXPECT_TRUE(green->Checked()) << "the first press reaches the button under it";
    EXPECT_EQ(Group->ItemIndex(), 1);
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
    EXPECT_EQ(Data->FieldByName("Color")->AsString(), "G") << "stored as the group is left";
    Data->Cancel();
  }
}

// An export keeps each column's cell control from its start; one freed by a call that runs in
// the message pass after the first record leaves the records after it shown as the grid then
// shows them, with the stored value.
TEST_F(wwDBGridCellControlsTest, AnExportGoesOnWhenAColumnsControlIsFreedMidway) {
  const std::string target = (std::filesystem::temp_directory_path() /
                              ("vadoze-freed-control-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
  // Handed over from another thread, the call waits for the GUI thread's next message pass.
  std::thread([this] {
    TThread::Queue(nullptr, [this] {
      delete Group;
      Group = nullptr;
    });
  }).join();
  TwwExportOptions* options = Grid->ExportOptions();
  options->SetFileName(target);
  options->ExportType = wwgetTxt;
  options->Options = {};
  options->Save();
  EXPECT_EQ(Group, nullptr);
  EXPECT_EQ(ReadFile(target), "1,Red,T,M\r\n2,G,F,S\r\n3,B,T,L\r\n");
  std::filesystem::remove(target);
}

TEST_F(wwDBGridCellControlsTest, ACommitStoresThePickOfTheShownCellControl) {
  Key(Grid, VK_RIGHT);
  ASSERT_TRUE(ShownOverCurrentCell(Group));
  TGroupButton* blue = Group->Buttons(2);
  const TRect glyph = blue->GetGlyphRect();
  TestInput::MouseClick(blue, glyph.Left + 6, glyph.Top + 6);
  ASSERT_TRUE(TestInput::WaitUntil([blue] { return blue->Focused(); }));
  ASSERT_EQ(Data->FieldByName("Color")->AsString(), "R") << "the group holds the pick";

  // Through the base grid, as the library's other code commits a grid's cell.
  TwwCustomDBGrid* grid = Grid;
  grid->CommitCellEdit();
  EXPECT_EQ(Data->FieldByName("Color")->AsString(), "B");
  EXPECT_TRUE(Group->Visible()) << "the control stays over its cell";
  Data->Post();
  EXPECT_EQ(Data->FieldByName("Color")->AsString(), "B");
}

}  // namespace
