// A published data grid over a table on SQLite whose Size column is edited by a value-mapping
// combo of the form and whose date columns get the grid's own date/time picker: what the
// user picks in those cell controls is stored into the record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/Keyboard.h"
#include "framework/SysUtils.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

// Each test drives a real form with keys or mouse clicks, waits for the control or grid to reach
// the expected state, then compares what the control shows with the dataset's field, and in the
// storing tests with the row read back by SQL. The fixture builds the controls, fills the table
// and leaves the grid focused on the first record, so tests start by moving right or down from
// there. Cell controls appear only once their column is current, which is why checks follow a
// wait. The grid subclass just opens up the cell geometry and the built-in picker.
class TCellGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TwwDBGrid::TwwDBGrid;
  TwwDBCustomDateTimePicker* Picker() const { return FDateTimePickerCtl; }
};

class wwBoundGridCellsTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    // The order of the fields fixes the column constants below: ID is column 1, Size 2, and so on.
    // A field added in the middle shifts them.
    Exec(
        "CREATE TABLE parts (ID INTEGER PRIMARY KEY, Size VARCHAR(2), Born DATE, Made DATE, "
        "Name VARCHAR(8))");
    Exec(
        "INSERT INTO parts VALUES (1, 'M', NULL, '2020-05-06', 'Bolt'),"
        " (2, 'S', '2019-01-02', NULL, 'Nut'), (3, 'L', NULL, NULL, 'Pin')");
    Table = new RovUrevu(Form);
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName("parts");
    // Each entry names the field, the control kind and the control's name, so the last part must
    // equal the SetName given below to the combo and the edit.
    Table->ControlType()->Add("Size;CustomEdit;SizeCombo");
    Table->ControlType()->Add("Name;CustomEdit;NameEdit");
    Source->SetDataSet(Table);
    Form->SetBounds(40, 30, 520, 240);
    Form->SetCaption("Bound cell controls");

    Combo->SetName("SizeCombo");
    Combo->SetParent(Form);
    Combo->SetBounds(10, 190, 100, 24);
    Combo->MapList = true;
    // Display text, a tab, then the stored value: with MapList on, a record's M reads "Medium",
    // and picking "Large" stores L.
    for (const char* entry : {"Small\tS", "Medium\tM", "Large\tL"}) Combo->Items()->Add(entry);
    Edit->SetName("NameEdit");
    Edit->SetParent(Form);
    Edit->SetBounds(120, 190, 100, 24);

    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 500, 180);
    Table->Open();
    // Looked up after Open, since no fields are created by hand here.
    Table->FieldByName("Made")->SetReadOnly(true);
    Grid->SetDataSource(Source);
    Form->Show();
    // A fatal failure in SetUp makes gtest skip the test body, while TearDown still runs.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Grid->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  }
  void TearDown() override {
    // Form owns the controls, the source and the table, so all of them go before the base fixture
    // is torn down.
    delete Form;
    wwTableFixture::TearDown();
  }

  // Target receives the key directly, so callers switch from the grid to the cell's control once
  // that control should handle it. Messages the key posted are processed before returning.
  void Key(TWinControl* Target, uint16_t VirtualKey, TShiftState Shift = {}) {
    TestInput::KeyPress(Target, VirtualKey, Shift);
    Application->ProcessMessages();
  }
  // Moves only to the right: from a column past the wanted one no key is sent and the wait fails.
  // The assertion ends this helper, not the calling test.
  void ToColumn(int Column) {
    while (Grid->Col() < Column) Key(Grid, VK_RIGHT);
    ASSERT_TRUE(TestInput::WaitUntil([this, Column] { return Grid->Col() == Column; }));
  }
  void SaveShot(const char* Name) {
    if (const char* folder = std::getenv("VADOZE_SHOTS"))
      TestInput::Grab(Form)->SaveToFile(std::string(folder) + "/" + Name);
  }

  static constexpr int SizeCol = 2;
  static constexpr int BornCol = 3;
  static constexpr int MadeCol = 4;
  static constexpr int NameCol = 5;

  // Declared first because members are initialised in this order and the others take Form as their
  // owner.
  TForm* Form = new TForm(nullptr);
  TDataSource* Source = new TDataSource(Form);
  TwwDBComboBox* Combo = new TwwDBComboBox(Form);
  TwwDBEdit* Edit = new TwwDBEdit(Form);
  TCellGrid* Grid = new TCellGrid(Form);
  RovUrevu* Table = nullptr;
};

TEST_F(wwBoundGridCellsTest, AValuePickedInTheCellsComboIsStoredInTheRecord) {
  ToColumn(SizeCol);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Combo->Visible(); }));
  EXPECT_EQ(Combo->Text(), "Medium") << "the record's M through the value map";

  Key(Grid, VK_DOWN, {ssAlt});
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Combo->IsDroppedDown(); }));
  // One step down from "Medium" in the list is "Large".
  Key(Combo, VK_DOWN);
  Key(Combo, VK_RETURN);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); }));
  EXPECT_EQ(Combo->Text(), "Large");
  // The pick has only put the record in edit state; the database gets the value at Post.
  EXPECT_EQ(Table->State(), dsEdit);
  SaveShot("bound-combo-cell.bmp");

  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  EXPECT_EQ(Table->FieldByName("Size")->AsString(), "L");
  Table->Post();
  EXPECT_EQ(Scalar("SELECT Size FROM parts WHERE ID = 1"), "L");
}

TEST_F(wwBoundGridCellsTest, ADateAcceptedInTheCellsPickerIsStoredInTheRecord) {
  ToColumn(BornCol);
  ASSERT_NE(Grid->Picker(), nullptr);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Picker()->Visible(); }));
  TwwDBCustomDateTimePicker* picker = Grid->Picker();
  EXPECT_EQ(picker->Text(), "") << "a null date shows nothing";

  Key(Grid, VK_DOWN, {ssAlt});
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return picker->IsDroppedDown(); }));
  // The record's date is null, so the expected date is read from the open calendar instead of
  // being assumed.
  const TDate picked = picker->Calendar()->Date();
  Key(picker, VK_RETURN);
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return !picker->IsDroppedDown(); }));
  EXPECT_EQ(picker->Text(), DateToStr(picked));
  SaveShot("bound-picker-cell.bmp");

  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  EXPECT_DOUBLE_EQ(Table->FieldByName("Born")->AsDateTime(), picked);
  Table->Post();
  EXPECT_EQ(Scalar("SELECT Born FROM parts WHERE ID = 1"), FormatDateTime("yyyy-mm-dd", picked));
}

// A title click whose handler sorts the table by that column keeps the record the user was
// on current, now at its place in the new order (Pin, Bolt, Nut by size).
TEST_F(wwBoundGridCellsTest, ATitleClickThatSortsKeepsTheCurrentRecord) {
  Grid->SetTitleButtons(true);
  Grid->OnTitleButtonClick = [this](TObject*, const std::string& Name) {
    Table->SetIndexFieldNames(Name);
  };
  // Nut is second now and third by size (L, M, S), so a grid that merely kept its row number would
  // fail.
  Key(Grid, VK_DOWN);
  ASSERT_EQ(Table->FieldByName("Name")->AsString(), "Nut");
  // Row 0 holds the titles, so data rows count from 1 and match RecNo here.
  const TRect title = Grid->CellRect(SizeCol, 0);
  const TPoint middle{(title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2};
  TestInput::MousePress(Grid, mbLeft, middle.X, middle.Y);
  TestInput::MouseRelease(Grid, mbLeft, middle.X, middle.Y);
  Application->ProcessMessages();
  EXPECT_EQ(Table->IndexFieldNames(), "Size");
  EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Nut");
  EXPECT_EQ(Table->RecNo(), 3);
  EXPECT_EQ(Grid->Row(), 3) << "the grid shows the record where it now stands";
}

// At the column's default width the grid's picker shows the whole date, left of its button:
// its ink spans the date's width and ends before the button starts.
TEST_F(wwBoundGridCellsTest, AtTheDefaultWidthTheWholeDateStandsLeftOfThePickersButton) {
  // Written past the open table, which sees the new date only after Refresh.
  Exec("UPDATE parts SET Born = '2026-12-15' WHERE ID = 2");
  Table->Refresh();
  Key(Grid, VK_DOWN);
  ToColumn(BornCol);
  TwwDBCustomDateTimePicker* picker = Grid->Picker();
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return picker && picker->Visible(); }));
  const std::string date = DateToStr(EncodeDate(2026, 12, 15));
  ASSERT_EQ(picker->Text(), date);
  picker->Repaint();
  SaveShot("bound-picker-default-width.bmp");
  std::unique_ptr<TBitmap> shown = TestInput::Grab(picker);
  TCanvas* pixels = shown->Canvas();
  const int buttonLeft = picker->GetTextAreaRight() + 1;
  const int middle = picker->ClientHeight() / 2;
  // The last text column serves as background, so no ink may reach it.
  const TColor ground = pixels->Pixels(buttonLeft - 1, middle);
  int inkLeft = -1, inkRight = -1;
  // Ink is a pixel unlike both the background and the left edge of its own row, which leaves out
  // lines running across the control.
  for (int x = 0; x < buttonLeft; ++x)
    for (int y = 2; y < picker->ClientHeight() - 2; ++y)
      if (pixels->Pixels(x, y) != ground && pixels->Pixels(x, y) != pixels->Pixels(0, y)) {
        // x ascends in the outer loop, so the first hit stays as the left end and the last hit
        // wins as the right.
        inkLeft = inkLeft < 0 ? x : inkLeft;
        inkRight = x;
      }
  TCanvas measure;
  measure.Font()->Assign(picker->Font());
  // Ink from 5 to 64 is 60 pixels wide; the 3 counts both ends and allows 2 more for blank margins
  // of the glyphs. Without ink both ends stay -1 and the span of 3 is too small.
  EXPECT_GE(inkRight - inkLeft + 3, measure.TextWidth(date)) << "the date is not cut";
  EXPECT_LT(inkRight, buttonLeft - 1) << "the date ends before the button";
}

TEST_F(wwBoundGridCellsTest, ThePickerOfAReadOnlyFieldChangesNothing) {
  ToColumn(MadeCol);
  ASSERT_NE(Grid->Picker(), nullptr);
  TwwDBCustomDateTimePicker* picker = Grid->Picker();
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return picker->Visible(); }));
  EXPECT_TRUE(picker->ReadOnly());
  // F2 moves the focus from the grid into the picker, so the next keys are tried on its text.
  Key(Grid, VK_F2);
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return picker->Focused(); }));
  const std::string shown = picker->Text();
  EXPECT_FALSE(shown.empty());
  Key(picker, VK_UP);
  Key(picker, VK_DELETE);
  EXPECT_EQ(picker->Text(), shown);
  EXPECT_EQ(Table->State(), dsBrowse);
}

// Over the current cell of the focused grid the edit shows the grid's highlight, which the
// grid's OnCalcCellColors changes for the edit's field.
TEST_F(wwBoundGridCellsTest, AnEditOverTheCurrentCellTakesItsColoursFromTheGridsEvent) {
  std::string coloured;
  Grid->OnCalcCellColors = [&](TObject* Sender, TField* Field, TGridDrawState, bool Highlight,
                               TFont*, TBrush* ABrush) {
    // The event also comes for other cells, so only the highlighted Name cell is coloured and
    // recorded.
    if (Sender != Grid || !Highlight || Field->FieldName() != "Name") return;
    coloured = Field->FieldName();
    ABrush->SetColor(clYellow);
  };
  ToColumn(NameCol);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Visible(); }));
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ(Edit->Text(), "Bolt");
  // Draws at once, so the event has run before its result is checked.
  Edit->Repaint();
  EXPECT_EQ(coloured, "Name");
  std::unique_ptr<TBitmap> shown = TestInput::Grab(Edit);
  // Near the right edge, beyond the short "Bolt", the pixel is background and not text.
  EXPECT_EQ(shown->Canvas()->Pixels(Edit->ClientWidth() - 4, Edit->ClientHeight() / 2),
            ColorToRGB(clYellow));
  SaveShot("bound-edit-cell.bmp");
}

// With dgAlwaysShowEditor the cell's control has the focus, and the keys that would leave
// its text go to the grid instead.
TEST_F(wwBoundGridCellsTest, WithTheEditorAlwaysShownKeysAtTheTextsEndsMoveTheCell) {
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgAlwaysShowEditor});
  ToColumn(NameCol);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Edit->Focused(); }));
  // With the caret inside "Bolt", Home still has somewhere to go; at position 0 the following Left
  // has not, and moves the cell.
  Edit->SetSelStart(2);
  Key(Edit, VK_HOME);
  EXPECT_EQ(Grid->Col(), NameCol) << "inside the text Home stays in the edit";
  EXPECT_EQ(Edit->SelStart(), 0);
  Key(Edit, VK_LEFT);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Col() == MadeCol; }));

  TwwDBCustomDateTimePicker* picker = Grid->Picker();
  ASSERT_TRUE(TestInput::WaitUntil([picker] { return picker && picker->Focused(); }));
  // With the whole text selected Left leaves the cell too, from Made to Born.
  picker->SelectAll();
  Key(picker, VK_LEFT);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Col() == BornCol; }));
}

}  // namespace
