/*
 * Checks how values are edited in an inspector's rows and when a change is reported. Rows are
 * edited in the inspector's own text editor, in a control placed on the row, or by toggling a
 * check box. Typing into the built-in editor reaches the item at once, while a placed control
 * keeps its text until the commit; in both cases OnItemChanged fires only when the row or the
 * inspector is left. The fixture collects these reports in Changes, so the tests can tell a commit
 * from a mere keystroke. The rest covers refused cells and editors, and editors whose rows move,
 * disappear or are destroyed.
 */
#include <string>
#include <vector>

#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

class EditingTest : public InspectorEditingFixture {
 protected:
  TwwDataInspectorEdit* Editor() { return Inspector->InplaceEditor(); }
  // A stand-in for an editor control placed on a row (a spin edit paints itself the same way).
  TCustomEdit* PlaceEdit(TwwInspectorItem* Item) {
    // The form owns the edit and frees it. Its text is filled from the item here, so that it
    // starts out with the row's value.
    auto* edit = new TCustomEdit(Form);
    edit->SetParent(Form);
    edit->SetText(Item->EditText());
    Item->SetCustomControl(edit);
    return edit;
  }
};

TEST_F(EditingTest, TypingFollowsEveryKeystrokeButCommitsOnLeavingTheRow) {
  ShowFocused();
  ClickValue(Name);
  ASSERT_EQ(Inspector->ActiveItem(), Name);
  ASSERT_TRUE(Editor()->Visible());
  EXPECT_TRUE(Editor()->Focused());
  // Puts the caret behind "cam", so that the typed characters are appended.
  TestInput::KeyPress(Editor(), VK_END);
  TestInput::TypeText(Editor(), "1");
  EXPECT_EQ(Name->EditText(), "cam1");
  TestInput::TypeText(Editor(), "2");
  EXPECT_EQ(Name->EditText(), "cam12");
  // The item already holds the new text, but nothing has been reported yet.
  EXPECT_TRUE(Changes.empty());
  ClickValue(FrameRate);
  EXPECT_EQ(Changes, std::vector<std::string>{"Name=cam12"});
  ClickValue(Name);
  ClickValue(FrameRate);  // left untouched: nothing more
  EXPECT_EQ(Changes.size(), 1u);
}

// A window manager activates a shown form only later; a paint before that must not take the
// editor from the row the program focused.
TEST_F(EditingTest, AnInspectorFocusedAsItsFormIsShownKeepsItsEditorUntilTheFormIsActive) {
  Form->Show();
  Inspector->SetFocus();
  // The case only exists while the form is shown but not yet active, so this has to hold before
  // the repaint.
  ASSERT_FALSE(Form->Active());
  ASSERT_TRUE(Editor()->Focused());
  Inspector->Repaint();
  EXPECT_TRUE(Editor()->Visible());
  EXPECT_TRUE(Editor()->Focused());
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  EXPECT_TRUE(Editor()->Focused());
}

TEST_F(EditingTest, FocusLeavingTheInspectorCommitsOnce) {
  auto* other = new TCustomEdit(Form);
  other->SetParent(Form);
  // Just below the inspector, which ends at 200.
  other->SetBounds(0, 205, 100, 20);
  ShowFocused();
  ClickValue(FrameRate);
  // Entering the row selects its text, so "30" replaces "15" instead of extending it.
  TestInput::TypeText(Editor(), "30");
  other->SetFocus();
  EXPECT_EQ(FrameRate->EditText(), "30");
  EXPECT_EQ(Changes, std::vector<std::string>{"Frame rate=30"});
  EXPECT_FALSE(Inspector->HasFocus());
  // Coming back and leaving again without typing must not report the old change a second time.
  Inspector->SetFocus();
  other->SetFocus();
  EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(EditingTest, SpaceTogglesACheckBoxUnlessReadOnly) {
  ShowFocused();
  ClickValue(Enabled, 60);  // beside the box: selects only
  ASSERT_EQ(Inspector->ActiveItem(), Enabled);
  EXPECT_EQ(Enabled->EditText(), "True");
  // A check box row has no text editor, so the focus stays on the inspector, and Space is sent
  // there.
  EXPECT_TRUE(Inspector->Focused());
  TestInput::KeyPress(Inspector, VK_SPACE);
  EXPECT_EQ(Enabled->EditText(), "False");
  EXPECT_EQ(Changes, std::vector<std::string>{"Enabled=False"});
  Enabled->ReadOnly = true;
  TestInput::KeyPress(Inspector, VK_SPACE);
  EXPECT_EQ(Enabled->EditText(), "False");
  EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(EditingTest, AClickInTheBoxOrOnePixelAroundItToggles) {
  ShowFocused();
  // A rectangle's Right is the first column outside it. A click there still toggles, one at Right
  // + 2 does not.
  const TRect box =
      Inspector->GetCheckBoxRect(Inspector->CellRect(1, Inspector->GetRowOfItem(Enabled)));
  TestInput::MouseClick(Inspector, box.Left + 5, box.Top + 5);
  EXPECT_EQ(Enabled->EditText(), "False");
  TestInput::MouseClick(Inspector, box.Right, box.Top + 5);  // one pixel outside
  EXPECT_EQ(Enabled->EditText(), "True");
  TestInput::MouseClick(Inspector, box.Right + 2, box.Top + 5);
  EXPECT_EQ(Enabled->EditText(), "True");
  EXPECT_EQ(Changes, (std::vector<std::string>{"Enabled=False", "Enabled=True"}));
}

TEST_F(EditingTest, AToggleWithoutAnOffEntryDoesNothing) {
  // Entry 1 is "False", the text for the unchecked state. Without it there is no value to switch
  // to, so the item must stay "True" and nothing may be reported.
  Enabled->PickList()->Items()->Delete(1);
  ShowFocused();
  Inspector->ToggleCheckItem(Enabled);
  EXPECT_EQ(Enabled->EditText(), "True");
  EXPECT_TRUE(Changes.empty());
}

TEST_F(EditingTest, APlacedControlCommitsWhenModifiedSinceTheRowWasEntered) {
  TCustomEdit* spin = PlaceEdit(FrameRate);
  ShowFocused();
  ClickValue(FrameRate);
  ASSERT_EQ(Inspector->CurrentEditor(), spin);
  EXPECT_TRUE(spin->Visible());
  EXPECT_TRUE(spin->Focused());
  spin->SelectAll();
  TestInput::TypeText(spin, "25");
  EXPECT_EQ(FrameRate->EditText(), "15");  // the value lives in the control until the commit
  ClickValue(Name);
  EXPECT_EQ(FrameRate->EditText(), "25");
  EXPECT_EQ(Changes, std::vector<std::string>{"Frame rate=25"});
  EXPECT_FALSE(spin->Visible());
  // The modified state counts from entering the row: the edit was changed on the earlier visit,
  // but this one adds no report.
  ClickValue(FrameRate);
  ClickValue(Name);
  EXPECT_EQ(Changes.size(), 1u);
}

TEST_F(EditingTest, MovingToTheSameCellReplacesTheEditorWithoutCommit) {
  TCustomEdit* spin = PlaceEdit(FrameRate);
  ShowFocused();
  ClickValue(FrameRate);
  TestInput::TypeText(spin, "9");
  // The row is already current, so this is no leaving: the typed "9" stays uncommitted in the
  // control.
  Inspector->MoveToCell(1, Inspector->GetRowOfItem(FrameRate));
  EXPECT_EQ(Inspector->CurrentEditor(), spin);
  EXPECT_TRUE(Changes.empty());
}

TEST_F(EditingTest, CalcCustomEditMayRefuseTheControl) {
  PlaceEdit(FrameRate);
  // The row still becomes active, but it gets no editor at all: the built-in one does not step in
  // for the refused control.
  Inspector->OnCalcCustomEdit = [](TwwDataInspector*, TwwInspectorItem*, TWinControl*,
                                   bool& Allow) { Allow = false; };
  ShowFocused();
  ClickValue(FrameRate);
  EXPECT_EQ(Inspector->ActiveItem(), FrameRate);
  EXPECT_EQ(Inspector->CurrentEditor(), nullptr);
}

TEST_F(EditingTest, CellSelectionCanBeRefused) {
  Inspector->OnBeforeSelectCell = [this](TwwDataInspector*, TwwInspectorItem* Item, bool& Allowed) {
    Allowed = Item != Name;
  };
  ShowFocused();
  ClickValue(FrameRate);
  // The refused click leaves the selection where the click before it had put it.
  ClickValue(Name);
  EXPECT_EQ(Inspector->ActiveItem()->Caption(), "Frame rate");
}

TEST_F(EditingTest, TheEditorFollowsItsItemWhenAGroupAboveOpensOrCloses) {
  ShowFocused();
  ClickValue(Name);
  TestInput::KeyPress(Editor(), VK_END);
  TestInput::TypeText(Editor(), "x");
  ASSERT_EQ(Name->EditText(), "camx");
  for (bool expanded : {true, false}) {
    SCOPED_TRACE(expanded);
    // Read before the group changes. Opening it adds the Folder row above Name and moves Name down
    // by one, closing it moves Name back up.
    const int row = Inspector->Row();
    Output->SetExpanded(expanded);  // Folder shows or goes above Name
    EXPECT_EQ(Inspector->ActiveItem(), Name);
    EXPECT_EQ(Inspector->Row(), row + (expanded ? 1 : -1));
    EXPECT_EQ(Editor()->BoundsRect().Top, Inspector->CellRect(1, Inspector->Row()).Top);
    EXPECT_EQ(Editor()->Text(), "camx");
    EXPECT_TRUE(Editor()->Focused());
    // The caret must stay behind "camx". If the editor were filled afresh, the next character
    // could replace the text or land elsewhere.
    EXPECT_EQ(Editor()->SelStart(), 4);
  }
  TestInput::TypeText(Editor(), "y");  // the caret stayed at the end
  EXPECT_EQ(Editor()->Text(), "camxy");
  EXPECT_EQ(Name->EditText(), "camxy");
  ClickValue(FrameRate);
  // Opening and closing the group commits nothing by itself. One report comes at the end, and the
  // rows that moved past the editor keep their own texts.
  EXPECT_EQ(Changes, std::vector<std::string>{"Name=camxy"});
  EXPECT_EQ(Folder->EditText(), "/tmp");
  EXPECT_EQ(Output->EditText(), "");
}

// A window of many row editors used to repaint the inspector once for each as they went.
TEST_F(EditingTest, FreeingTheWindowFreesItsRowEditorsWithoutRepaintingTheInspector) {
  for (TwwInspectorItem* item : {FrameRate, Folder, Name}) PlaceEdit(item);
  ShowFocused();
  int paints = 0;
  // The counter must outlive the form, because the handler may still run while the form is being
  // destroyed.
  Inspector->OnBeforePaint = [&](TObject*) { ++paints; };
  delete Form;
  // TearDown deletes Form as well. Deleting a null pointer does nothing, so this prevents a second
  // delete.
  Form = nullptr;
  EXPECT_EQ(paints, 0);
}

TEST_F(EditingTest, AnEditedItemThatGoesOutOfSightLeavesAHeadingRowUntyped) {
  Output->SetExpanded(true);
  Name->DisableDefaultEditor = true;  // a heading, as the program makes its group rows
  ShowFocused();
  ClickValue(Folder);
  ASSERT_TRUE(Editor()->Visible());
  // Folder is in row 5, below Video with its three children and Output. When the group closes,
  // Name moves up from row 6 to 5.
  const int row = Inspector->Row();
  Output->SetExpanded(false);  // Folder is hidden; the heading Name moves to its row
  ASSERT_EQ(Inspector->GetItemByRow(row), Name);
  EXPECT_FALSE(Editor()->Visible());
  // Keys are sent both to the inspector and to the hidden editor. Neither way may they reach the
  // heading or the hidden Folder item.
  TestInput::TypeText(Inspector, "ZZZ");
  TestInput::TypeText(Editor(), "ZZZ");
  EXPECT_EQ(Name->EditText(), "cam");
  EXPECT_EQ(Folder->EditText(), "/tmp");
}

}  // namespace
