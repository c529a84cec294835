/*
 * Drives the tab stop dialog with simulated clicks and keys and checks both its list and the stops
 * that end up in the rich edit's paragraph. Each test puts a script in Work before opening the
 * dialog; the script runs while the dialog is up, and the stops are read after it closes.
 * Positions pass from the edit to the list when set, and from the list to the paragraph on OK,
 * which also deals with a position still waiting in the edit. The list shows text in inches, while
 * the paragraph holds twips, 1440 to the inch.
 */
#include "dataaccess/wwRichTabDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Button.h"
#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/ListBox.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/TestKeyInput.h"
#include "tests/dataaccess/wwRichDialogsFixture.h"

namespace {

class wwRichTabDialogTest : public wwRichDialogTest<TwwRichTabDialog> {
 protected:
  // The base SetUp has to come first, as the lines after it already use the edit and the form.
  void SetUp() override {
    wwRichDialogTest::SetUp();
    Edit->SetText("Text");
    Form->Show();
  }
  // The stops in the paragraph's own order and in twips, so comparing with a whole vector checks
  // their order as well as their values.
  std::vector<int> Tabs() const {
    std::vector<int> tabs;
    for (int i = 0; i < Edit->Paragraph()->TabCount(); ++i)
      tabs.push_back(Edit->Paragraph()->Tab(i));
    return tabs;
  }
};

// Types Position into the edit and presses Set.
void SetPosition(TwwRichTabDialog* Dialog, const std::string& Position) {
  // The edit tells the outcome afterwards: it is empty when the position was taken and keeps its
  // text when it was refused.
  Dialog->Edit1->SetText(Position);
  TestInput::MouseClick(Dialog->Button1, 10, 10);
}

std::vector<std::string> Entries(TwwRichTabDialog* Dialog) {
  std::vector<std::string> entries;
  for (int i = 0; i < Dialog->ListBox1->Count(); ++i)
    entries.push_back(Dialog->ListBox1->Items()->Strings(i));
  return entries;
}

void PressOK(TwwRichTabDialog* Dialog) { TestInput::MouseClick(Dialog->OKButton, 10, 10); }

}  // namespace

// 0.5 is set after 1 but is listed before it. The second 1 adds no entry and stays in the edit.
TEST_F(wwRichTabDialogTest, SetKeepsTheListInOrderAndRefusesADuplicate) {
  Work = [](TwwRichTabDialog* Dialog) {
    SetPosition(Dialog, "1");
    SetPosition(Dialog, "0.5");
    EXPECT_EQ(Dialog->Edit1->Text(), "");
    SetPosition(Dialog, "1");
    EXPECT_EQ(Entries(Dialog), (std::vector<std::string>{"0.5''", "1''"}));
    EXPECT_EQ(Dialog->Edit1->Text(), "1");
    // With VADOZE_SHOTS naming a folder, the dialog is saved there to look at.
    if (const char* folder = std::getenv("VADOZE_SHOTS"))
      TestInput::Grab(Dialog)->SaveToFile(std::string(folder) + "/tab-dialog.bmp");
    // OK also takes up what is still in the edit, so the refused duplicate is removed to confirm
    // the list alone.
    Dialog->Edit1->SetText("");
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteTabDialog(Edit));
  EXPECT_EQ(Tabs(), (std::vector<int>{720, 1440}));
  // Opened again, the dialog lists the paragraph's stops.
  std::vector<std::string> listed;
  // Nothing is pressed in this script, so the dialog is not confirmed and the call returns false.
  Work = [&listed](TwwRichTabDialog* Dialog) { listed = Entries(Dialog); };
  EXPECT_FALSE(ExecuteTabDialog(Edit));
  EXPECT_EQ(listed, (std::vector<std::string>{"0.5''", "1''"}));
}

TEST_F(wwRichTabDialogTest, ANegativeOrFarPositionIsNotSetAndOKClosesWithoutIt) {
  Work = [](TwwRichTabDialog* Dialog) {
    SetPosition(Dialog, "2");
    for (const char* refused : {"-1", "23", "abc"}) {
      SetPosition(Dialog, refused);
      EXPECT_EQ(Dialog->Edit1->Text(), refused);
    }
    EXPECT_EQ(Entries(Dialog), (std::vector<std::string>{"2''"}));
    // A number out of range does not hold the dialog open: OK drops the -1 and applies only the
    // listed 2'', which is 2880 twips. Text that is no number is treated differently, as the next
    // test shows.
    Dialog->Edit1->SetText("-1");
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteTabDialog(Edit));
  EXPECT_EQ(Tabs(), (std::vector<int>{2880}));
}

TEST_F(wwRichTabDialogTest, OKWithAPositionThatIsNoNumberStaysOpenOnTheEdit) {
  bool onEdit = false;
  Work = [&onEdit](TwwRichTabDialog* Dialog) {
    Dialog->Edit1->SetText("abc");
    PressOK(Dialog);
    // Read inside the script, while the dialog is still open after the refused OK.
    onEdit = Dialog->ActiveControl() == Dialog->Edit1;
  };
  EXPECT_FALSE(ExecuteTabDialog(Edit));
  EXPECT_TRUE(onEdit);
}

// 0.25'' never goes through Set, yet OK puts it in its place before the listed stop: 360 and then
// 1440.
TEST_F(wwRichTabDialogTest, APendingPositionIsSetByOK) {
  Work = [](TwwRichTabDialog* Dialog) {
    SetPosition(Dialog, "1");
    Dialog->Edit1->SetText("0.25''");
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteTabDialog(Edit));
  EXPECT_EQ(Tabs(), (std::vector<int>{360, 1440}));
}

TEST_F(wwRichTabDialogTest, OnlyTheFirst32PositionsAreApplied) {
  Work = [](TwwRichTabDialog* Dialog) {
    // Positions a tenth of an inch apart, 144 twips each, from 0.1 to 4 inches. The list takes all
    // 40; the cut to 32 shows only in the paragraph, whose last stop is 32 * 144 = 4608, and the
    // positions from 3.3 inches on are left out.
    for (int i = 1; i <= 40; ++i) SetPosition(Dialog, FloatToStr(i / 10.0));
    EXPECT_EQ(Dialog->ListBox1->Count(), 40);
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteTabDialog(Edit));
  const std::vector<int> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 32u);
  EXPECT_EQ(tabs.front(), 144);
  EXPECT_EQ(tabs.back(), 32 * 144);
}

TEST_F(wwRichTabDialogTest, ClearRemovesTheSelectedEntriesAndClearAllEveryOne) {
  Work = [](TwwRichTabDialog* Dialog) {
    for (const char* position : {"1", "2", "3", "4"}) SetPosition(Dialog, position);
    TCustomListBox* list = Dialog->ListBox1;
    TestInput::MouseClick(list, 10, list->ItemRect(1).Top + 3);
    // Ctrl adds to the selection, so the entries at indexes 1 and 3, 2'' and 4'', are selected
    // together and Clear leaves 1'' and 3''.
    TestInput::MouseClick(list, 10, list->ItemRect(3).Top + 3, mbLeft, {ssCtrl});
    EXPECT_EQ(list->SelCount(), 2);
    TestInput::MouseClick(Dialog->Button2, 10, 10);
    EXPECT_EQ(Entries(Dialog), (std::vector<std::string>{"1''", "3''"}));
    TestInput::MouseClick(Dialog->Button4, 10, 10);
    EXPECT_EQ(list->Count(), 0);
    // A position set after Clear All shows that the emptied list still takes entries, and that
    // none of the old ones reach the paragraph: 1.5 * 1440 = 2160 is the only stop.
    SetPosition(Dialog, "1.5");
    PressOK(Dialog);
  };
  ASSERT_TRUE(ExecuteTabDialog(Edit));
  EXPECT_EQ(Tabs(), (std::vector<int>{2160}));
}

// While a position is typed, Enter sets it; Enter in the empty edit confirms the dialog.
TEST_F(wwRichTabDialogTest, EnterInTheEditSetsThePositionOrConfirms) {
  std::vector<std::string> entries;
  Work = [&entries](TwwRichTabDialog* Dialog) {
    Dialog->Edit1->SetFocus();
    // With the focus in the edit, OK is not the default button, so Enter can set the position
    // instead of confirming at once.
    EXPECT_FALSE(Dialog->OKButton->Default());
    TestInput::TypeText(Dialog->Edit1, "3");
    TestInput::KeyPress(Dialog->Edit1, VK_RETURN);
    entries = Entries(Dialog);
    // The first Enter must leave the dialog open. It also empties the edit, which is what makes
    // the second Enter confirm.
    EXPECT_EQ(Dialog->ModalResult(), mrNone);
    TestInput::KeyPress(Dialog->Edit1, VK_RETURN);
  };
  ASSERT_TRUE(ExecuteTabDialog(Edit));
  EXPECT_EQ(entries, (std::vector<std::string>{"3''"}));
  EXPECT_EQ(Tabs(), (std::vector<int>{3 * 1440}));
}
