/*
 * Drives a grid's in-place editor with simulated keys, text and clicks, and checks when it
 * appears, where it sits and what it writes back. The test grid keeps its texts in a map: the
 * editor loads a cell through GetEditText and returns text through SetEditText, which also logs
 * the write. Switches on the grid let a test refuse showing or modifying. Most tests share a
 * fixture that shows the form and focuses the grid before any input is sent; later grids
 * substitute their own editor or open it on focus.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/InplaceEdit.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// A grid of texts that records what the editor hands back.
class TTextGrid : public TCustomGrid {
 public:
  explicit TTextGrid(TComponent* AOwner) : TCustomGrid(AOwner) {
    SetDefaultColWidth(60);
    SetDefaultRowHeight(22);
    SetOptions(Options() + TGridOptions{goEditing});
  }
  using TCustomGrid::InvalidateEditor;
  using TCustomGrid::ShowEditor;

  std::map<std::pair<int, int>, std::string> Cells;
  std::vector<std::string> Written;
  bool Modifiable = true;
  bool ShowAllowed = true;
  std::string Mask;

 protected:
  // Indexing the map adds an empty entry for a cell not set before, so such cells edit as empty
  // text.
  std::string GetEditText(int ACol, int ARow) override { return Cells[{ACol, ARow}]; }
  // Logs each call in order as "column,row=text", so a test can count the writes as well as see
  // the last value.
  void SetEditText(int ACol, int ARow, const std::string& Value) override {
    Written.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "=" + Value);
    Cells[{ACol, ARow}] = Value;
  }
  bool CanEditModify() override { return Modifiable; }
  bool CanEditShow() override { return ShowAllowed && TCustomGrid::CanEditShow(); }
  // Only row 2 carries the mask; the tests editing row 1 get plain text even when Mask is set.
  std::string GetEditMask(int ACol, int ARow) override { return ARow == 2 ? Mask : ""; }
  int GetEditLimit() override { return 6; }
};

class GridEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form owns the grid, so deleting the form in TearDown frees both.
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 300, 200);
    Grid = new TTextGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 280, 160);
    Grid->Cells[{1, 1}] = "ab";
    Grid->Cells[{1, 2}] = "row two";
    Grid->Cells[{2, 1}] = "right";
  }
  void TearDown() override { delete Form; }

  void ShowFocused() {
    Form->Show();
    TestInput::WaitUntilShown(Form);
    Grid->SetFocus();
  }
  TInplaceEdit* Editor() const { return Grid->InplaceEditor(); }
  // The grid may have no editor yet, hence the null check before asking whether it is visible.
  bool EditorShown() const { return Editor() && Editor()->Visible(); }

  TForm* Form = nullptr;
  TTextGrid* Grid = nullptr;
};

TEST_F(GridEditorTest, SetEditTextRunsOnEachKeystrokeAndWhenTheEditorHides) {
  ShowFocused();
  TestInput::KeyPress(Grid, VK_F2);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->Text(), "ab");
  EXPECT_TRUE(Editor()->Focused());
  EXPECT_TRUE(Grid->Written.empty());  // loading the text hands nothing back
  TestInput::TypeText(Editor(), "cd");
  EXPECT_EQ(Grid->Written, (std::vector<std::string>{"1,1=abc", "1,1=abcd"}));
  TestInput::KeyPress(Editor(), VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(EditorShown());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ(Grid->Written.back(), "1,1=abcd");
  // Two keystrokes and the hiding editor make three writes; the last repeats "abcd" although the
  // text had not changed since.
  EXPECT_EQ(Grid->Written.size(), 3u);
}

TEST_F(GridEditorTest, CanEditShowDecidesAndInvalidateEditorLoadsTheCellAgain) {
  Grid->ShowAllowed = false;
  ShowFocused();
  TestInput::KeyPress(Grid, VK_F2);
  // Editing mode and a visible editor are separate states: F2 turns the mode on even while
  // CanEditShow refuses the editor.
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_FALSE(EditorShown());
  Grid->ShowAllowed = true;
  Grid->ShowEditor();
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->Text(), "ab");

  // At 14 characters this exceeds the edit limit of 6, yet the reload is expected to show it
  // whole.
  Grid->Cells[{1, 1}] = "from elsewhere";
  Grid->InvalidateEditor();
  EXPECT_EQ(Editor()->Text(), "from elsewhere");
  EXPECT_TRUE(Grid->Written.empty()) << "reloading hands nothing back";
  EXPECT_TRUE(EditorShown());
}

TEST_F(GridEditorTest, TypingIntoTheGridStartsEditingWithTheCharacter) {
  ShowFocused();
  TestInput::TypeText(Grid, "x");
  ASSERT_TRUE(EditorShown());
  // The typed character replaces the cell's "ab" rather than being appended to it, and is written
  // back at once.
  EXPECT_EQ(Editor()->Text(), "x");
  EXPECT_EQ((Grid->Cells[{1, 1}]), "x");
}

TEST_F(GridEditorTest, TheEditorSitsOnTheCurrentCellAndFollowsScrolling) {
  Grid->SetRowCount(30);
  Grid->Mask = "!99;1;_";
  ShowFocused();
  Grid->SetRow(2);
  TestInput::KeyPress(Grid, VK_RETURN);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(1, 2));
  EXPECT_EQ(Editor()->EditMask(), "!99;1;_");
  EXPECT_EQ(Editor()->Text(), "__") << "the cell's text in the mask's template: no digits";
  EXPECT_EQ(Editor()->MaxLength(), 6);
  // With row 3 on top, the edited row 2 is scrolled out of view and its editor hides until the row
  // returns.
  Grid->SetTopRow(3);
  EXPECT_FALSE(Editor()->Visible());
  Grid->SetTopRow(2);
  EXPECT_TRUE(Editor()->Visible());
  EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(1, 2));
  // Narrowing column 0 from 60 to 30 shifts the edited cell to the left, and the editor must move
  // with it.
  Grid->SetColWidths(0, 30);
  EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(1, 2));
}

TEST_F(GridEditorTest, MovingToAnotherCellStoresTheTextAndEndsEditing) {
  ShowFocused();
  TestInput::KeyPress(Grid, VK_F2);
  // F2 leaves the caret behind the loaded text, so "!" turns "ab" into "ab!".
  TestInput::TypeText(Editor(), "!");
  TestInput::KeyPress(Editor(), VK_DOWN);
  EXPECT_EQ(Grid->Row(), 2);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(EditorShown());
  EXPECT_EQ((Grid->Cells[{1, 1}]), "ab!");
}

TEST_F(GridEditorTest, AnAlwaysShownEditorFollowsTheCurrentCell) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goAlwaysShowEditor});
  // The grid takes the focus as the form's first control and hands it to its editor.
  Form->Show();
  TestInput::WaitUntilShown(Form);
  ASSERT_TRUE(EditorShown());
  EXPECT_TRUE(Editor()->Focused());
  EXPECT_EQ(Editor()->SelText(), "ab");
  TestInput::KeyPress(Editor(), VK_RIGHT);  // the whole text selected: the caret is at its end
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Editor()->Text(), "right");
  EXPECT_EQ(Editor()->BoundsRect(), Grid->CellRect(2, 1));
  Editor()->SetSelStart(0);
  TestInput::KeyPress(Editor(), VK_RIGHT);  // within the text the arrows move the caret
  EXPECT_EQ(Grid->Col(), 2);
  EXPECT_EQ(Editor()->SelStart(), 1);
  // The caret stands at 1: the first press takes it to 0, and the second, finding it at the start,
  // moves to column 1.
  TestInput::KeyPress(Editor(), VK_LEFT);
  TestInput::KeyPress(Editor(), VK_LEFT);
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_TRUE(Editor()->Focused());
}

TEST_F(GridEditorTest, ARefusedModificationKeepsTheText) {
  Grid->Modifiable = false;
  ShowFocused();
  TestInput::KeyPress(Grid, VK_F2);
  ASSERT_TRUE(EditorShown());
  // Typing, Backspace and Delete over a full selection are each tried, as all must ask
  // CanEditModify before touching the text.
  TestInput::TypeText(Editor(), "zz");
  TestInput::KeyPress(Editor(), VK_BACK);
  Editor()->SelectAll();
  TestInput::KeyPress(Editor(), VK_DELETE);
  EXPECT_EQ(Editor()->Text(), "ab");
  EXPECT_TRUE(Grid->Written.empty());
}

TEST_F(GridEditorTest, APressOnTheCurrentCellStartsEditing) {
  ShowFocused();
  TRect cell = Grid->CellRect(2, 2);
  // Starting from another cell, this click only makes (2,2) current; the second, on the cell now
  // current, opens the editor.
  TestInput::MouseClick(Grid, cell.Left + 5, cell.Top + 5);
  EXPECT_FALSE(Grid->EditorMode());
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Grid, cell.Left + 5, cell.Top + 5);
  EXPECT_TRUE(EditorShown());
  EXPECT_EQ(Editor()->BoundsRect(), cell);
}

// An editor that counts its placements and edits word-wrapped lines.
class TWrappingEdit : public TInplaceEdit {
 public:
  using TInplaceEdit::TInplaceEdit;
  int Placements = 0;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TInplaceEdit::CreateParams(Params);
    // A multiline edit wraps its lines only without horizontal auto-scrolling, so that style bit
    // is cleared as the other is set.
    Params.Style = (Params.Style | ES_MULTILINE) & ~ES_AUTOHSCROLL;
  }
  void BoundsChanged() override {
    ++Placements;
    TInplaceEdit::BoundsChanged();
  }
};

class TWrappingGrid : public TTextGrid {
 public:
  using TTextGrid::TTextGrid;

 protected:
  TInplaceEdit* CreateEditor() override { return new TWrappingEdit(this); }
};

TEST_F(GridEditorTest, ADescendantEditorEditsWrappedLines) {
  // The fixture's plain grid goes first, and Grid is then pointed at the new one so that
  // ShowFocused focuses the right control.
  delete Grid;
  auto* grid = new TWrappingGrid(Form);
  Grid = grid;
  grid->SetParent(Form);
  grid->SetBounds(0, 0, 280, 160);
  grid->SetRowHeights(1, 40);
  grid->Cells[{1, 1}] = "one two three four";
  ShowFocused();
  TestInput::KeyPress(grid, VK_F2);
  auto* editor = dynamic_cast<TWrappingEdit*>(grid->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  // Opening the editor must place it just once; an extra move or resize would raise the count.
  EXPECT_EQ(editor->Placements, 1);
  EXPECT_TRUE(editor->WindowStyle() & ES_MULTILINE);
  // Enter does not break the line; it ends editing.
  TestInput::KeyPress(editor, VK_RETURN);
  EXPECT_EQ((grid->Cells[{1, 1}]), "one two three four");
  // The text wraps: the lower half of the editor shows ink.
  TestInput::KeyPress(grid, VK_F2);
  auto pixels = TestInput::Grab(editor);
  bool ink = false;
  // Any pixel differing from the background counts as ink. The editor's colour goes through
  // ColorToRGB so that it compares with the RGB values read from the bitmap.
  for (int y = pixels->Height() / 2; y < pixels->Height(); ++y)
    for (int x = 0; x < pixels->Width(); ++x)
      ink = ink || pixels->Canvas()->Pixels(x, y) != ColorToRGB(editor->Color());
  EXPECT_TRUE(ink);
}

// A grid that places its editor whenever it takes the focus, as the option inspector does.
class TFocusEditingGrid : public TTextGrid {
 public:
  using TTextGrid::TTextGrid;

 protected:
  // The base handler runs first; ShowEditor then runs on every focus the grid receives, including
  // one arriving while the editor is being moved.
  void WMSetFocus(TMessage& Message) override {
    TTextGrid::WMSetFocus(Message);
    ShowEditor();
  }
};

TEST(GridEditorFocusTest, AFocusedEditorMovedToAnotherCellKeepsTheFocus) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(40, 30, 300, 200);
  auto* grid = new TFocusEditingGrid(form.get());
  grid->SetParent(form.get());
  grid->SetBounds(0, 0, 280, 160);
  grid->SetOptions(grid->Options() + TGridOptions{goAlwaysShowEditor});
  grid->Cells[{2, 1}] = "right";
  form->Show();
  TestInput::WaitUntilShown(form.get());
  grid->SetFocus();
  // The pointer is taken once and used after the move too, so the same editor object must serve
  // both cells.
  TInplaceEdit* editor = grid->InplaceEditor();
  ASSERT_TRUE(TestInput::WaitUntil([editor] { return editor && editor->Focused(); }));

  grid->SetCol(2);
  EXPECT_EQ(form->ActiveControl(), editor);
  EXPECT_TRUE(editor->Focused());
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Text(), "right");
}

}  // namespace
