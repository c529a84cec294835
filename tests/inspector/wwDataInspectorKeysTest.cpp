/*
 * Checks the keys that move through an inspector's rows, leave it, open and close its groups, and
 * commit or undo typed text. Keys are sent to the form and so act on whatever has the focus, which
 * may be the inspector, its text editor or a control placed on a row. Each test then looks at the
 * active row, the focused control and the recorded changes. An extra edit below the inspector
 * takes the focus when Tab or Enter goes past the last row.
 */
#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

class KeysTest : public InspectorEditingFixture {
 protected:
  void SetUp() override {
    InspectorEditingFixture::SetUp();
    Next = new TCustomEdit(Form);
    Next->SetParent(Form);
    Next->SetBounds(0, 205, 100, 20);
    // Without a tab stop behind the inspector, leaving the last row would have nowhere to put the
    // focus.
    Next->SetTabStop(true);
  }
  // Presses Key where the focus is now, as typing does.
  void Press(uint16_t Key, TShiftState Shift = {}) {
    TestInput::KeyPress(Form, Key, Shift);
    // Lets pending work finish, so that the checks see the final row and focus.
    TestInput::WaitUntilIdle();
  }
  std::string Active() {
    // The dash keeps a missing active row distinct from an item with an empty caption.
    return Inspector->ActiveItem() ? Inspector->ActiveItem()->Caption() : "-";
  }

  TCustomEdit* Next = nullptr;
};

TEST_F(KeysTest, UpAndDownStepThroughTheShownRowsAndStopAtTheEnds) {
  ShowFocused();
  EXPECT_EQ(Active(), "Video");
  Press(VK_UP);
  EXPECT_EQ(Active(), "Video");
  std::vector<std::string> seen;
  // Five rows lie below Video because Folder is hidden in its closed group. The sixth press finds
  // no further row and stays on Name.
  for (int i = 0; i < 6; ++i) {
    Press(VK_DOWN);
    seen.push_back(Active());
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Frame rate", "Enabled", "Size", "Output", "Name", "Name"}));
  Press(VK_HOME, {ssCtrl});  // Home alone moves the editor's caret
  EXPECT_EQ(Active(), "Video");
  Press(VK_END, {ssCtrl});
  EXPECT_EQ(Active(), "Name");
}

TEST_F(KeysTest, PageKeysMoveByAPageOfRows) {
  // With these there are 26 rows of 20 pixels in a height of 200, so a page is shorter than the
  // list.
  for (int i = 0; i < 20; ++i) AddItem(nullptr, "More " + std::to_string(i), "");
  Inspector->RebuildRows();
  ShowFocused();
  const int page = Inspector->PageRowCount();
  Press(VK_NEXT);
  EXPECT_EQ(Inspector->Row(), page);
  Press(VK_PRIOR);
  EXPECT_EQ(Inspector->Row(), 0);
}

TEST_F(KeysTest, EnterAndTabGoToTheNextTabStopRowThenToTheNextControl) {
  // Enter on Video must pass over Frame rate and land on Enabled.
  FrameRate->TabStop = false;
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovTabToVisibleOnly});
  ShowFocused();
  Press(VK_RETURN);
  EXPECT_EQ(Active(), "Enabled");
  Press(VK_TAB);
  EXPECT_EQ(Active(), "Size");
  Press(VK_TAB);
  EXPECT_EQ(Active(), "Output");
  Press(VK_TAB);  // the children of a collapsed group are skipped
  EXPECT_EQ(Active(), "Name");
  Press(VK_TAB, {ssShift});
  EXPECT_EQ(Active(), "Output");
  Press(VK_TAB);
  // Name is the last row, so Enter hands the focus to the next control.
  Press(VK_RETURN);
  EXPECT_TRUE(Next->Focused());
  EXPECT_FALSE(Inspector->HasFocus());
}

TEST_F(KeysTest, WithoutTabToVisibleOnlyTabEntersACollapsedGroup) {
  ShowFocused();
  Inspector->SetActiveItem(Output);
  // Tab goes to the next item in the tree, not the next shown row, and opens the group to make
  // that item visible.
  Press(VK_TAB);
  EXPECT_EQ(Active(), "Folder");
  EXPECT_TRUE(Output->Expanded());
}

TEST_F(KeysTest, TypedTextIsCommittedWhenEnterLeavesTheRow) {
  ShowFocused();
  Inspector->SetActiveItem(Name);
  ASSERT_TRUE(Inspector->InplaceEditor()->Focused());
  TestInput::TypeText(Inspector->InplaceEditor(), "web");
  // Name is the last row, so this one key commits the text and also moves the focus out of the
  // inspector.
  Press(VK_RETURN);
  EXPECT_EQ(Name->EditText(), "web");
  EXPECT_EQ(Changes, std::vector<std::string>{"Name=web"});
  EXPECT_TRUE(Next->Focused());
}

// Escape takes back what was typed into the row, as the row's other editors do: the row
// keeps its text, and leaving it reports no change. A second Escape has nothing to undo.
TEST_F(KeysTest, EscapeUndoesTheTextTypedIntoTheRowAndLeavingThenReportsNothing) {
  ShowFocused();
  const std::string before = Name->EditText();
  Inspector->SetActiveItem(Name);
  ASSERT_TRUE(Inspector->InplaceEditor()->Focused());
  TestInput::TypeText(Inspector->InplaceEditor(), "web");
  // Makes sure that there is something to undo. Otherwise the checks after Escape would pass
  // without proving anything.
  ASSERT_NE(Inspector->InplaceEditor()->Text(), before);
  Press(VK_ESCAPE);
  EXPECT_EQ(Inspector->InplaceEditor()->Text(), before);
  EXPECT_EQ(Name->EditText(), before);
  EXPECT_TRUE(Inspector->InplaceEditor()->Focused());
  Press(VK_ESCAPE);
  EXPECT_EQ(Name->EditText(), before);
  // Enter commits only a changed row. Since Escape restored the text, leaving reports nothing.
  Press(VK_RETURN);
  EXPECT_EQ(Name->EditText(), before);
  EXPECT_TRUE(Changes.empty());
}

TEST_F(KeysTest, DownInAPlacedEditorMovesOnAndCommitsUnlessF2KeepsTheKeys) {
  auto* spin = new TCustomEdit(Form);
  spin->SetParent(Form);
  spin->SetText("15");
  FrameRate->SetCustomControl(spin);
  ShowFocused();
  Inspector->SetActiveItem(FrameRate);
  ASSERT_TRUE(spin->Focused());
  spin->SelectAll();
  TestInput::TypeText(spin, "20");
  // The control itself would take Down as a caret key, but the inspector gets it first, moves on
  // and commits "20".
  Press(VK_DOWN);
  EXPECT_EQ(Active(), "Enabled");
  EXPECT_EQ(Changes, std::vector<std::string>{"Frame rate=20"});
  Press(VK_UP);
  ASSERT_TRUE(spin->Focused());
  // From here on the arrow keys belong to the control, so Down no longer changes the row.
  Press(VK_F2);
  Press(VK_DOWN);
  EXPECT_EQ(Active(), "Frame rate");
  EXPECT_TRUE(spin->Focused());
}

TEST_F(KeysTest, CtrlArrowsCollapseAndExpandGroupsWhileArrowsAloneBelongToTheEditor) {
  std::vector<std::string> log;
  // Asked before the group closes. The flag is left as it came, so the collapse goes ahead, and
  // the log shows that the question precedes the report.
  Inspector->OnCanCollapse = [&](TwwDataInspector*, TwwInspectorItem* Item, bool&) {
    log.push_back("can " + Item->Caption());
  };
  Inspector->OnCollapsed = [&](TwwDataInspector*, TwwInspectorItem* Item) {
    log.push_back("collapsed " + Item->Caption());
  };
  ShowFocused();
  Press(VK_LEFT);  // the row is writable: the key is the editor's
  EXPECT_TRUE(Video->Expanded());
  Press(VK_LEFT, {ssCtrl});
  EXPECT_FALSE(Video->Expanded());
  EXPECT_EQ(log, (std::vector<std::string>{"can Video", "collapsed Video"}));
  Press(VK_RIGHT, {ssCtrl});
  EXPECT_TRUE(Video->Expanded());
  // A read-only row has no caret to move, so Left alone now closes the group.
  Video->ReadOnly = true;
  Press(VK_LEFT);
  EXPECT_FALSE(Video->Expanded());
}

TEST_F(KeysTest, KeysOnAnEmptyInspectorDoNothing) {
  // After this the fixture's item pointers no longer stand for rows, so only the inspector itself
  // may be used.
  Inspector->Items()->Clear();
  Inspector->RebuildRows();
  ShowFocused();
  for (uint16_t key : {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_NEXT, VK_PRIOR, VK_SPACE})
    Press(key, {ssCtrl});
  EXPECT_EQ(Inspector->ActiveItem(), nullptr);
}

}  // namespace
