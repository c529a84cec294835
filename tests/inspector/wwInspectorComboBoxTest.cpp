/*
 * Drives the drop-down editor an inspector places on rows with a pick list, and checks what
 * reaches the row's value and the log of changes. Simulated keys and clicks on a shown, focused
 * form go through one shared combo and its popup list to the item's text, and from there to
 * Changes. The fixture supplies the form, the rows and that log. The Size row starts on the value
 * "352 x 288", which its mapped list shows as "Best", so many checks tell the shown text from the
 * stored value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/DropDown.h"
#include "framework/Exceptions.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwInspectorComboBox.h"
#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

class InspectorComboTest : public InspectorEditingFixture {
 protected:
  // Asked of the inspector at each call, because the combo does not exist until a row first needs
  // it; a pointer taken at the start of a test would be null.
  TwwInspectorComboBox* Combo() const { return Inspector->DefaultCombo(); }
  // Selects the row and opens its combo's list.
  void DropSize() {
    // The row has to be current and the combo in place before F4 can open the list. An ASSERT that
    // fails here returns from this helper alone, and the calling test runs on.
    ShowFocused();
    ClickValue(Size);
    ASSERT_EQ(Inspector->CurrentEditor(), Combo());
    TestInput::KeyPress(Combo(), VK_F4);
    ASSERT_TRUE(Combo()->IsDroppedDown());
  }
  // A press on a row of the shown list and its release.
  void ClickListRow(int Index) {
    TwwPopupListbox* list = Combo()->List();
    const TRect r = list->ItemRect(Index);
    // The point lies half-way down the row in the list's own coordinates: a row from 16 to 32 is
    // pressed at y = 16 + 16 / 2 = 24.
    TestInput::MouseClick(list, r.Left + 10, r.Top + r.Height() / 2);
  }
};

TEST_F(InspectorComboTest, APickListRowGetsTheSharedComboLoadedFromItsValue) {
  EXPECT_EQ(Combo(), nullptr) << "made on first need";
  ShowFocused();
  ClickValue(Size);
  ASSERT_NE(Combo(), nullptr);
  EXPECT_EQ(Inspector->CurrentEditor(), Combo());
  EXPECT_TRUE(Combo()->Visible());
  EXPECT_EQ(Combo()->Parent(), Inspector);
  // The combo holds the display half of the entry, and index 1 shows that the stored value was
  // found as the second entry.
  EXPECT_EQ(Combo()->Text(), "Best");
  EXPECT_EQ(Combo()->ItemIndex(), 1);
  EXPECT_TRUE(Combo()->MapList);
  EXPECT_EQ(Combo()->BoundsRect(), Inspector->GetCustomControlRect(1, Inspector->Row()));
  EXPECT_EQ(Combo()->ButtonStyle(), cbsDownArrow);
  EXPECT_FALSE(Combo()->TabStop());

  ClickValue(Name);
  EXPECT_FALSE(Combo()->Visible());
  EXPECT_TRUE(Changes.empty()) << "an untouched combo commits nothing";
}

TEST_F(InspectorComboTest, ChoosingAnotherEntryWritesItsValueAndReportsOnceAtCloseUp) {
  // The row already holds the second entry's value, so it is moved to "Current" first; otherwise
  // choosing index 1 would change nothing and report nothing.
  Size->SetEditText("Current");
  DropSize();
  ClickListRow(1);
  EXPECT_FALSE(Combo()->IsDroppedDown());
  EXPECT_EQ(Size->EditText(), "352 x 288");
  // Close-up writes the mapped value, not "Best", and reports it while the row is still current.
  EXPECT_EQ(Changes, std::vector<std::string>{"Size=352 x 288"});
  ClickValue(Name);
  EXPECT_EQ(Changes, (std::vector<std::string>{"Size=352 x 288", "Size=352 x 288"}))
      << "the combo reports itself modified when the row is left";
  EXPECT_EQ(Size->EditText(), "352 x 288");
}

TEST_F(InspectorComboTest, TheEntryAlreadyChosenOrEscapeReportNothingAtCloseUp) {
  DropSize();
  ClickListRow(1);  // "Best", the current value
  EXPECT_TRUE(Changes.empty());
  // With the list open again, Up moves from index 1 to 0 and changes the combo's text while the
  // row keeps its value. Escape drops that keyed choice, so there is nothing to write.
  TestInput::KeyPress(Combo(), VK_F4);
  TestInput::KeyPress(Combo(), VK_UP);
  EXPECT_EQ(Combo()->Text(), "Current");
  TestInput::KeyPress(Combo(), VK_ESCAPE);
  EXPECT_FALSE(Combo()->IsDroppedDown());
  EXPECT_EQ(Size->EditText(), "352 x 288");
  EXPECT_TRUE(Changes.empty());
}

// The rows share one list: filled for a row with more entries than the row before had, and
// scrolled to its last entry while it still had the shorter list's size, it shows every entry
// from the first once it has its own size.
TEST_F(InspectorComboTest, AListLongerThanThePreviousRowsOpensWithEveryEntry) {
  // The value "30" is the last of five entries, so index 4 must end up current while the list
  // still starts at entry 0. RebuildRows then gives the new item a row that can be clicked.
  TwwInspectorItem* rate = AddItem(Video, "Rate", "30");
  for (const char* entry : {"5", "10", "15", "25", "30"}) rate->PickList()->Items()->Add(entry);
  Inspector->RebuildRows();
  // Opening Size first leaves the shared list with a two-entry size; Escape closes it without
  // changing the value before Rate takes it over.
  DropSize();
  TestInput::KeyPress(Combo(), VK_ESCAPE);
  ClickValue(rate);
  ASSERT_EQ(Inspector->CurrentEditor(), Combo());
  TestInput::KeyPress(Combo(), VK_F4);
  ASSERT_TRUE(Combo()->IsDroppedDown());
  TwwPopupListbox* list = Combo()->List();
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->TopIndex(), 0);
  // A top index of 0 would not reveal a list too short for its last entries, so the rectangle of
  // each row is checked against the client area.
  for (int i = 0; i < list->Count(); ++i) {
    EXPECT_GE(list->ItemRect(i).Top, 0) << i;
    EXPECT_LE(list->ItemRect(i).Bottom, list->ClientHeight()) << i;
  }
  EXPECT_EQ(list->ItemIndex(), 4);
}

// A row's list left open while the inspector's form moves keeps its place against the combo.
TEST_F(InspectorComboTest, TheListStaysUnderTheRowsComboWhileTheFormMoves) {
  DropSize();
  // Measures from the combo's bottom left corner to the list's top left corner, both on the
  // screen, so the result stays the same if the two move together.
  const auto offset = [this] {
    const TPoint list = Combo()->List()->BoundsRect().TopLeft();
    const TRect combo = ScreenBounds(Combo());
    return TPoint{list.X - combo.Left, list.Y - combo.Bottom};
  };
  const TPoint before = offset();
  EXPECT_EQ(before.X, 0) << "the list starts at the combo's left";
  Form->SetBounds(Form->Left() + 70, Form->Top() + 50, Form->Width(), Form->Height());
  // Polled, as the list may follow the form a little after SetBounds returns.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return offset() == before; }));
  EXPECT_TRUE(Combo()->IsDroppedDown());
}

TEST_F(InspectorComboTest, EnterAcceptsTheKeyedEntry) {
  // Without this option Enter accepts the entry and stays; with it, Enter also leaves the row, as
  // the next test shows.
  Inspector->SetOptions(Inspector->Options() - TwwDataInspectorOptions{ovEnterToTab});
  DropSize();
  TestInput::KeyPress(Combo(), VK_UP);
  TestInput::KeyPress(Combo(), VK_RETURN);
  EXPECT_FALSE(Combo()->IsDroppedDown());
  EXPECT_EQ(Size->EditText(), "Current");
  EXPECT_EQ(Changes, std::vector<std::string>{"Size=Current"});
  EXPECT_EQ(Inspector->ActiveItem(), Size) << "Enter stays on the row";
}

// With Enter moving on as Tab does, the row is committed once as it is left.
TEST_F(InspectorComboTest, EnterAsTabCommitsTheKeyedEntryAndMovesOn) {
  DropSize();
  TestInput::KeyPress(Combo(), VK_UP);
  TestInput::KeyPress(Combo(), VK_RETURN);
  // The move to the next row may come after the key press returns. A timeout is not checked here,
  // because the comparison of the active item below fails in that case.
  TestInput::WaitUntil([this] { return Inspector->ActiveItem() != Size; });
  EXPECT_FALSE(Combo()->IsDroppedDown());
  EXPECT_NE(Inspector->ActiveItem(), Size);
  EXPECT_EQ(Size->EditText(), "Current");
  EXPECT_EQ(Changes, std::vector<std::string>{"Size=Current"});
}

// Focus arriving from elsewhere places the combo on the current row with the entry's text,
// never the raw value, which a mapped list could not map back.
TEST_F(InspectorComboTest, FocusEnteringOnAPickListRowShowsTheEntryAndKeepsTheValue) {
  auto* other = new TCustomEdit(Form);
  other->SetParent(Form);
  other->SetBounds(0, 205, 100, 20);
  ShowFocused();
  ClickValue(Size);
  // Focus has to leave the inspector and come back, so that the combo is placed by the focus
  // change and not by a click.
  other->SetFocus();
  Inspector->SetFocus();
  TestInput::WaitUntilIdle();
  ASSERT_EQ(Inspector->CurrentEditor(), Combo());
  EXPECT_EQ(Combo()->Text(), "Best");
  ClickValue(Name);
  EXPECT_EQ(Size->EditText(), "352 x 288");
  EXPECT_TRUE(Changes.empty());
}

TEST_F(InspectorComboTest, AnEditButtonHandlerReplacesTheListAndIsReportedWhenTheRowIsLeft) {
  int calls = 0;
  Folder->OnEditButtonClick = [&](TwwDataInspector* Sender, TwwInspectorItem* Item) {
    ++calls;
    EXPECT_EQ(Sender, Inspector);
    EXPECT_EQ(Item, Folder);
    Sender->CurrentEditor()->SetText("/home");
  };
  // Expanded before the click, so that Folder has a row to click on.
  Output->SetExpanded(true);
  ShowFocused();
  ClickValue(Folder);
  ASSERT_EQ(Inspector->CurrentEditor(), Combo()) << "a row with the handler is a combo row";
  // Calls the button's action directly. With a handler set, it runs in place of opening the list.
  Combo()->ButtonClick(Combo()->Button());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Combo()->IsDroppedDown());
  // The text set by the handler reaches the item at once, but the change is reported later, when
  // the click on Name leaves the row.
  EXPECT_EQ(Folder->EditText(), "/home");
  EXPECT_TRUE(Changes.empty());
  ClickValue(Name);
  EXPECT_EQ(Changes, std::vector<std::string>{"Folder=/home"});
}

TEST_F(InspectorComboTest, APressOnTheComboSoonAfterOneOnTheInspectorIsADoubleClick) {
  int doubles = 0;
  Inspector->OnDblClick = [&](TObject*) { ++doubles; };
  ShowFocused();
  ClickValue(Size);
  EXPECT_EQ(doubles, 0) << "the press that placed the combo is an ordinary one";
  // The first press landed on the inspector, which put the combo under the pointer, so this one
  // lands on another control. The pair still has to reach the inspector's OnDblClick.
  TestInput::MouseClick(Combo(), 10, 5);
  EXPECT_EQ(doubles, 1);
  ClickValue(Name);
  ClickValue(Size);
  // Moves the test clock just past the double-click limit, so the next press on the combo stands
  // alone.
  TestInput::AdvanceTime(Application->DoubleClickTime() + 50);
  TestInput::MouseClick(Combo(), 10, 5);
  EXPECT_EQ(doubles, 1) << "too late for a double click";
}

TEST_F(InspectorComboTest, AClickOnTheButtonOfAnotherRowSelectsItAndDropsItsList) {
  ShowFocused();
  ClickValue(Name);
  const TRect cell = Inspector->CellRect(1, Inspector->GetRowOfItem(Size));
  // The second argument counts from the cell's left edge: 6 short of the full width falls on the
  // drop-down button, while 20 below falls on the text.
  ClickValue(Size, cell.Width() - 6);
  EXPECT_EQ(Inspector->ActiveItem(), Size);
  EXPECT_TRUE(Combo()->IsDroppedDown());
  // The list is closed first, so the last check tells whether the click in the text opened it.
  TestInput::KeyPress(Combo(), VK_ESCAPE);
  ClickValue(Size, 20);
  EXPECT_FALSE(Combo()->IsDroppedDown()) << "a click in the text of a free-text combo";
}

TEST_F(InspectorComboTest, OnlyAnInspectorCanOwnIt) {
  EXPECT_THROW(TwwInspectorComboBox combo(Form), EInvalidCast);
  int made = 0;
  // Set before the first click, since the event comes when the combo is made. Going to Name and
  // back shows that the second visit to Size makes no other.
  Inspector->OnCreateDefaultCombo = [&](TwwDataInspector*, TwwInspectorComboBox* Combo) {
    ++made;
    EXPECT_EQ(Combo->Inspector(), Inspector);
  };
  ShowFocused();
  ClickValue(Size);
  ClickValue(Name);
  ClickValue(Size);
  EXPECT_EQ(made, 1) << "one combo serves every pick-list row";
}

// A look at the open list over the inspector: the picture goes to a file for the eye, and
// the list must show both entries, the current one highlighted, right under the row.
TEST_F(InspectorComboTest, TheOpenListLiesUnderItsRowWithTheCurrentEntryHighlighted) {
  DropSize();
  TwwPopupListbox* list = Combo()->List();
  auto form = TestInput::Grab(Form);
  auto shown = TestInput::Grab(list);
  const TPoint formOrigin = Form->ClientToScreen({0, 0});
  // The list's position is on the screen, so the form's client origin is subtracted to find where
  // to draw it into the form's picture.
  const TPoint at{list->Left() - formOrigin.X, list->Top() - formOrigin.Y};
  form->Canvas()->Draw(at.X, at.Y, shown.get());
  // Without the variable getenv returns null and no file is written; the checks below use the
  // list's own picture and not the combined one.
  if (const char* folder = std::getenv("VADOZE_SHOTS"))
    form->SaveToFile(std::string(folder) + "/inspector-combo.bmp");

  const TRect row = Inspector->CellRect(1, Inspector->Row());
  const TPoint rowBottom = Inspector->ClientToScreen({row.Left, row.Bottom});
  EXPECT_LE(std::abs(list->Top() - rowBottom.Y), 2);
  EXPECT_EQ(list->Count(), 2);
  const TRect best = list->ItemRect(1);
  // Sampled near the right edge, away from the start of the text, so the pixel shows the row's
  // background. A row from 16 to 32 gives y = 16 + 8 + 1 = 25.
  const int bestY = best.Top + best.Height() / 2 + 1;
  // clHighlight names a system colour, so it is turned into plain RGB before it is compared with a
  // pixel.
  EXPECT_EQ(shown->Canvas()->Pixels(best.Right - 2, bestY), ColorToRGB(clHighlight));
  const TRect current = list->ItemRect(0);
  EXPECT_EQ(shown->Canvas()->Pixels(current.Right - 2, current.Top + current.Height() / 2 + 1),
            ColorToRGB(list->Color()));
}

}  // namespace
