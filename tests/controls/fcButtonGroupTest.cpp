/*
 * Drives a button group by mouse, keyboard and calls from code, and checks its selection, the
 * placing of its buttons and the tie between items and buttons. AddGroup builds a filled group on
 * the fixture's form and hooks its change handlers to Events, while clicks on its buttons count in
 * Clicks. Tests that look at events clear or read these to see what fired and in which order. The
 * layout tests compare exact rectangles, so they depend on the bounds given to AddGroup.
 */
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcButtonFixture.h"

namespace {

class ButtonGroupTest : public ButtonFixture {
 protected:
  // Makes a group with Count buttons captioned A, B, C and so on. The default bounds make it 100
  // by 100 pixels, the figure behind the expected rectangles in tests that pass none.
  TfcButtonGroup* AddGroup(int Count, TRect Bounds = Rect(10, 10, 110, 110)) {
    auto* group = new TfcButtonGroup(Form);
    group->SetParent(Form);
    group->SetBoundsRect(Bounds);
    for (int i = 0; i < Count; ++i) {
      TfcButtonGroupItem* item = group->ButtonItems()->AddItem();
      item->Button()->SetCaption(std::string(1, static_cast<char>('A' + i)));
      item->Button()->OnClick = [this](TObject*) { ++Clicks; };
    }
    // The handlers go on after the items are in, so nothing raised while the group is being filled
    // gets into Events.
    group->OnChanging = [this](TfcCustomButtonGroup*, TfcButtonGroupItem* Old,
                               TfcButtonGroupItem* New) {
      Events.push_back("changing " + Name(Old) + ">" + Name(New));
    };
    group->OnChange = [this](TfcCustomButtonGroup*, TfcButtonGroupItem* Old,
                             TfcButtonGroupItem* New) {
      Events.push_back("change " + Name(Old) + ">" + Name(New));
    };
    Settle();
    return group;
  }
  // Gives the caption of the item's button, or "-" for no item or no button, so a first selection
  // reads "changing ->C".
  static std::string Name(TfcButtonGroupItem* Item) {
    return Item && Item->Button() ? Item->Button()->Caption() : "-";
  }
  static TRect BoundsOf(TfcButtonGroup* Group, int Index) {
    return Group->Items(Index)->Button()->BoundsRect();
  }
  void Click(TfcButtonGroup* Group, int Index) {
    TestInput::MouseClick(Group->Items(Index)->Button(), 5, 5);
    // Moves the test clock on, so that a following click comes well after this one.
    TestInput::AdvanceTime(1000);
  }

  std::vector<std::string> Events;
};

TEST_F(ButtonGroupTest, AClickInARadioGroupMovesTheSelectionWithEventsAroundIt) {
  TfcButtonGroup* g = AddGroup(3);
  g->SelectGroupItem(g->Items(0));
  // Selecting by code raises events too; they are dropped here so that the lists below hold the
  // click alone.
  Events.clear();
  TfcCustomBitBtn* a = g->Items(0)->Button();
  TfcCustomBitBtn* b = g->Items(1)->Button();
  // The click is split in two because the halves do different work: OnChanging comes with the
  // press, OnChange with the release.
  TestInput::MousePress(b, mbLeft, 5, 5);
  EXPECT_EQ(Events, std::vector<std::string>{"changing A>B"}) << "at the press";
  EXPECT_TRUE(a->Down()) << "the old button stays down until the release";
  TestInput::MouseRelease(b, mbLeft, 5, 5);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing A>B", "change A>B"}));
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(g->SelectedItem(), g->Items(1));
  EXPECT_TRUE(b->Font()->Style().Contains(fsBold));
  EXPECT_FALSE(a->Font()->Style().Contains(fsBold));
  TestInput::AdvanceTime(1000);
  Events.clear();
  Click(g, 1);
  EXPECT_TRUE(Events.empty()) << "the selected button stays selected, quietly";
  EXPECT_TRUE(b->Down());
  // Both clicks reached the button's OnClick, even the second, which changed no selection and
  // raised no group event.
  EXPECT_EQ(Clicks, 2);
}

TEST_F(ButtonGroupTest, SelectingAnItemByCode) {
  TfcButtonGroup* g = AddGroup(3);
  // Selecting null while nothing is selected is silent: the list below starts with the events for
  // C.
  g->SelectGroupItem(nullptr);
  EXPECT_EQ(g->SelectedItem(), nullptr);
  g->SelectGroupItem(g->Items(2));
  EXPECT_EQ(Events, (std::vector<std::string>{"changing ->C", "change ->C"}));
  g->SelectGroupItem(g->Items(0));
  EXPECT_EQ(Events.back(), "change C>A");
  EXPECT_FALSE(g->Items(2)->Button()->Down());
  Events.clear();
  g->SelectGroupItem(g->Items(0));
  EXPECT_TRUE(Events.empty());
}

TEST_F(ButtonGroupTest, ACheckListTogglesEachButtonOnItsOwn) {
  TfcButtonGroup* g = AddGroup(3);
  g->SetClickStyle(bcsCheckList);
  Click(g, 2);
  Click(g, 0);
  EXPECT_TRUE(g->Items(0)->Button()->Down());
  EXPECT_TRUE(g->Items(2)->Button()->Down());
  // Two buttons are down, yet SelectedItem names one item: 0 for now, and 2 once button 0 has been
  // raised.
  EXPECT_EQ(g->SelectedItem(), g->Items(0));
  EXPECT_FALSE(g->Items(0)->Button()->Font()->Style().Contains(fsBold))
      << "bold is for radio groups";
  Click(g, 0);
  EXPECT_FALSE(g->Items(0)->Button()->Down());
  EXPECT_EQ(g->SelectedItem(), g->Items(2));
  TfcButtonGroupItem* added = g->ButtonItems()->AddItem();
  EXPECT_EQ(added->GetGroupIndex(), 4) << "a new check-list button gets a group of its own";
}

TEST_F(ButtonGroupTest, TheClickStyleMakesPushButtons) {
  TfcButtonGroup* g = AddGroup(2);
  // In this style the buttons have group index 0, so a click is counted but leaves nothing down
  // and nothing selected.
  g->SetClickStyle(bcsClick);
  Click(g, 1);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(g->Items(1)->Button()->Down());
  EXPECT_EQ(g->SelectedItem(), nullptr);
  EXPECT_EQ(g->ButtonItems()->AddItem()->GetGroupIndex(), 0);
}

TEST_F(ButtonGroupTest, TheTitleRowKeepsItsButtonsAtTheirMaximumSize) {
  // The group is 291 by 46 pixels. Sharing it out gives (291 - 2 * 25) / 3, a little over 80, so
  // the limit of 80 applies. Buttons start 80 + 25 = 105 pixels apart and the last ends at 290,
  // one pixel short of the edge.
  TfcButtonGroup* g = AddGroup(0, Rect(10, 10, 301, 56));
  g->SetLayout(loHorizontal);
  g->SetControlSpacing(25);
  g->SetMaxControlSize(80);
  for (int i = 0; i < 3; ++i) g->ButtonItems()->AddItem();
  EXPECT_EQ(BoundsOf(g, 0), Rect(0, 0, 80, 46));
  EXPECT_EQ(BoundsOf(g, 1), Rect(105, 0, 185, 46));
  EXPECT_EQ(BoundsOf(g, 2), Rect(210, 0, 290, 46));
}

TEST_F(ButtonGroupTest, TwoColumnsOfFiveFillTheFirstColumnWithThree) {
  TfcButtonGroup* g = AddGroup(5);
  // Five items in two columns need three rows, filled downwards. With gaps of one pixel the width
  // splits into 50 + 1 + 49 and the height into 33 + 1 + 33 + 1 + 32, the earlier cells taking the
  // spare pixels.
  g->SetColumns(2);
  EXPECT_EQ(BoundsOf(g, 0), Rect(0, 0, 50, 33));
  EXPECT_EQ(BoundsOf(g, 1), Rect(0, 34, 50, 67));
  EXPECT_EQ(BoundsOf(g, 2), Rect(0, 68, 50, 100));
  EXPECT_EQ(BoundsOf(g, 3), Rect(51, 0, 100, 33));
  EXPECT_EQ(BoundsOf(g, 4), Rect(51, 34, 100, 67));
  // A negative count is ignored and the former one stays.
  g->SetColumns(-1);
  EXPECT_EQ(g->Columns(), 2);
}

TEST_F(ButtonGroupTest, TheGroupFitsItselfToAResizedButton) {
  TfcButtonGroup* g = AddGroup(4);
  g->SetColumns(2);
  TSize size;
  g->SizeToButtons(nullptr, false, size);
  const TRect first = BoundsOf(g, 0);
  // The size is reckoned as if the buttons were all as large as the first: one 50 wide would give
  // 51 * 2 - 1 = 101, the gap after the last column being taken off again.
  EXPECT_EQ(size.cx, (first.Width() + 1) * 2 - 1);
  EXPECT_EQ(size.cy, (first.Height() + 1) * 2 - 1);
  // Resizing one button sets the size for the whole grid: 40 + 1 + 40 = 81 wide and 20 + 1 + 20 =
  // 41 high, with item 3 in the lower right cell.
  g->Items(0)->Button()->SetBounds(0, 0, 40, 20);
  EXPECT_EQ(g->Width(), 81);
  EXPECT_EQ(g->Height(), 41);
  EXPECT_EQ(BoundsOf(g, 3), Rect(41, 21, 81, 41)) << "and arranges the buttons in it";
}

TEST_F(ButtonGroupTest, AHiddenButtonIsSkippedAndTheOthersCloseTheGap) {
  TfcButtonGroup* g = AddGroup(3, Rect(10, 10, 110, 72));
  // Three rows in 62 pixels are 20 high with gaps of one, so their tops are 0, 21 and 42.
  EXPECT_EQ(BoundsOf(g, 2).Top, 42);
  g->Items(1)->Button()->SetVisible(false);
  g->ArrangeButtons();
  EXPECT_EQ(BoundsOf(g, 0), Rect(0, 0, 100, 20));
  // C moves up to 21 but keeps its height of 20; sharing the height between two rows would have
  // made them about 30 high.
  EXPECT_EQ(BoundsOf(g, 2), Rect(0, 21, 100, 41)) << "the rows are still those of three";
}

TEST_F(ButtonGroupTest, ArrowKeysMoveTheSelectionRoundTheGroup) {
  TfcButtonGroup* g = AddGroup(3);
  g->SetFocus();
  TestInput::KeyPress(g, VK_HOME);
  EXPECT_EQ(g->SelectedItem(), g->Items(0));
  TestInput::KeyPress(g, VK_LEFT);
  EXPECT_EQ(g->SelectedItem(), g->Items(2)) << "left of the first is the last";
  TestInput::KeyPress(g, VK_DOWN);
  EXPECT_EQ(g->SelectedItem(), g->Items(0));
  TestInput::KeyPress(g, VK_END);
  EXPECT_EQ(g->SelectedItem(), g->Items(2));
}

TEST_F(ButtonGroupTest, ItemsAndButtonsGoTogether) {
  TfcButtonGroup* g = AddGroup(3);
  TfcCustomBitBtn* b = g->Items(1)->Button();
  EXPECT_EQ(g->ButtonItems()->FindItemByButton(b), g->Items(1));
  EXPECT_EQ(g->ButtonItems()->FindItemByID(g->Items(2)->ID()), g->Items(2));
  // From here on b must not be used, and C moves down to index 1.
  delete b;
  ASSERT_EQ(g->ButtonItems()->Count(), 2) << "freeing a button frees its item";
  EXPECT_EQ(Name(g->Items(1)), "C");
  // Counted after the first deletion, so that the difference below comes from the item alone.
  const int controls = g->ControlCount();
  delete g->Items(0);
  EXPECT_EQ(g->ControlCount(), controls - 1) << "freeing an item frees its button";
  EXPECT_EQ(BoundsOf(g, 0).Top, 0) << "and the rest is arranged again";
}

TEST_F(ButtonGroupTest, MovingAnItemMovesItsButtonInTheRowAndAmongTheChildren) {
  TfcButtonGroup* g = AddGroup(3);
  TfcCustomBitBtn* c = g->Items(2)->Button();
  // The order of the items and of the group's child controls must stay in step, so both are
  // checked after the move.
  g->Items(2)->SetIndex(0);
  EXPECT_EQ(g->Items(0)->Button(), c);
  EXPECT_EQ(g->Controls(0), c);
  EXPECT_EQ(BoundsOf(g, 0).Top, 0) << "the moved button stands first";
  EXPECT_EQ(Name(g->Items(1)), "A");
  EXPECT_GT(BoundsOf(g, 1).Top, 0);
}

TEST_F(ButtonGroupTest, TheButtonClassIsChosenByNameAndAChangeClearsTheItems) {
  TfcButtonGroup* g = AddGroup(2);
  EXPECT_EQ(g->ButtonClassName(), "TfcShapeBtn");
  // The failed lookup leaves the group as it was, with both items still there.
  EXPECT_THROW(g->SetButtonClassName("TfcNoSuchBtn"), EClassNotFound);
  EXPECT_EQ(g->ButtonItems()->Count(), 2);
  g->SetButtonClassName("TfcImageBtn");
  EXPECT_EQ(g->ButtonItems()->Count(), 0);
  TfcButtonGroupItem* item = g->ButtonItems()->AddItem();
  EXPECT_TRUE(item->Button()->InheritsFrom("TfcImageBtn"));
}

TEST_F(ButtonGroupTest, NewButtonsTakeTheFirstButtonsLook) {
  TfcButtonGroup* g = AddGroup(1);
  TfcCustomBitBtn* first = g->Items(0)->Button();
  first->SetColor(clLime);
  first->SetSpacing(9);
  TfcCustomBitBtn* added = g->ButtonItems()->AddItem()->Button();
  EXPECT_EQ(added->Color(), clLime);
  EXPECT_EQ(added->Spacing(), 9);
  EXPECT_EQ(added->Owner(), Form) << "buttons belong to the group's owner";
  EXPECT_EQ(added->Parent(), g);
}

TEST_F(ButtonGroupTest, ShowDownAsUpKeepsTheSelectedButtonLookingUp) {
  TfcButtonGroup* g = AddGroup(2);
  g->SetShowDownAsUp(true);
  g->SelectGroupItem(g->Items(0));
  TfcCustomBitBtn* a = g->Items(0)->Button();
  EXPECT_TRUE(a->Down());
  // The state and the look part here: the button is down, but its top edge is painted in the
  // highlight colour of a raised one.
  EXPECT_FALSE(a->ShownDown());
  EXPECT_EQ(Pixel(a, a->Width() / 2, 0), ColorToRGB(clBtnHighlight));
}

TEST_F(ButtonGroupTest, LoadingBindsTheButtonsReadFromTheFormAndArrangesOnce) {
  auto* g = new TfcButtonGroup(Form);
  g->BeginLoading();
  g->SetParent(Form);
  g->SetBounds(10, 10, 100, 100);
  for (int i = 0; i < 2; ++i) {
    auto* button = new TfcShapeBtn(Form);
    button->SetCaption(i == 0 ? "first" : "second");
    // Giving a button the group as parent is enough to get it an item, in the order of parenting.
    button->SetParent(g);
  }
  ASSERT_EQ(g->ButtonItems()->Count(), 2);
  EXPECT_EQ(BoundsOf(g, 1).Top, 0) << "nothing is arranged while loading";
  // Does the arranging put off until now: 100 pixels of height split into 50 + 1 + 49, so the
  // second button starts at 51.
  g->EndLoading();
  EXPECT_EQ(Name(g->Items(0)), "first");
  EXPECT_EQ(BoundsOf(g, 1), Rect(0, 51, 100, 100));
}

}  // namespace
