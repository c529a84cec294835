/*
 * Drives the combo box's drop-down list with simulated keys and mouse input on a real form, and
 * checks placement, selection, closing and painting. The combo's handlers append to one event log,
 * so a test can compare both which events fired and their order. Most tests open the list through
 * the fixture's key helper, which empties that log, and then act on the list. Where focus or the
 * window manager is involved, they wait for a condition, since the effect may come later than the
 * input. Painted results are read from a grabbed image of the control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboBox.h"
#include "wwEditFixtures.h"

namespace {

class wwDBComboBoxDropDownTest : public wwEditFormTest {
 protected:
  // The base set-up comes first because the combos need its form as owner. A change is logged with
  // the text at that moment, and closing with 1 or 0 for whether the selection was taken.
  void SetUp() override {
    wwEditFormTest::SetUp();
    Combo = Place(new TwwDBComboBox(Form), 10);
    Other = Place(new TwwDBComboBox(Form), 100);
    for (const char* entry : {"Red", "Green", "Blue"}) Combo->Items()->Add(entry);
    Combo->OnChange = [this](TObject*) { Events.push_back("change:" + Combo->Text()); };
    Combo->OnDropDown = [this](TObject*) { Events.push_back("dropdown"); };
    Combo->OnCloseUp = [this](TObject*, bool Select) {
      Events.push_back(Select ? "closeup:1" : "closeup:0");
    };
  }
  // Clears the log after opening, so the expected events of a test begin with what it does next.
  // Tests that want to see "dropdown" press F4 themselves.
  void DropByKey() {
    ShowAndFocus(Combo);
    Key(VK_F4);
    ASSERT_TRUE(Combo->IsDroppedDown());
    Events.clear();
  }
  TwwPopupListbox* List() const { return Combo->List(); }
  // The middle of a list row, in the list's client coordinates.
  TPoint RowCentre(int Index) const {
    const TRect r = List()->ItemRect(Index);
    return {r.Left + 20, r.Top + r.Height() / 2};
  }
  // Measures the combo's own font plus 2 pixels, so the expected heights follow whatever font is
  // in use.
  int RowHeight() {
    TCanvas canvas;
    canvas.Font()->Assign(Combo->Font());
    return canvas.TextHeight("A") + 2;
  }

  TwwDBComboBox* Combo = nullptr;
  TwwDBComboBox* Other = nullptr;
  std::vector<std::string> Events;
};

using Events_ = std::vector<std::string>;

TEST_F(wwDBComboBoxDropDownTest, F4AndAltDownDropAListSizedToItsRowsUnderTheCombo) {
  ShowAndFocus(Combo);
  Key(VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  EXPECT_TRUE(List()->Showing());
  EXPECT_TRUE(Combo->Focused()) << "the focus stays in the edit";
  EXPECT_EQ(List()->Height(), 3 * RowHeight() + 4);
  EXPECT_EQ(List()->Width(), Combo->Width());
  const TPoint comboTopLeft = Combo->ClientToScreen({0, 0});
  // ClientToScreen gives the corner inside the border, so the border width is taken off to reach
  // the combo's outer corner. The list then starts one pixel above the combo's bottom edge and
  // overlaps its border line.
  const int border = (Combo->Width() - Combo->ClientWidth()) / 2;
  EXPECT_EQ(List()->Left(), comboTopLeft.X - border);
  EXPECT_EQ(List()->Top(), comboTopLeft.Y - border + Combo->Height() - 1);
  Key(VK_F4);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_FALSE(List()->Showing());
  Key(VK_DOWN, {ssAlt});
  EXPECT_TRUE(Combo->IsDroppedDown());
  Key(VK_UP, {ssAlt});
  EXPECT_FALSE(Combo->IsDroppedDown());

  // Makes 20 entries, more than the list may show at once.
  for (int i = 0; i < 17; ++i) Combo->Items()->Add("more " + std::to_string(i));
  Key(VK_F4);
  EXPECT_EQ(List()->Height(), 8 * RowHeight() + 4) << "at most DropDownCount rows";
}

// A list dropped as the form is shown, before a window manager has placed the form, and a list
// left open while the form moves, stay at the combo's bottom-left.
TEST_F(wwDBComboBoxDropDownTest, TheListFollowsTheComboWhenItsFormIsPlacedOrMoved) {
  const auto underCombo = [this] {
    const TRect combo = ScreenBounds(Combo);
    return List()->BoundsRect().TopLeft() == TPoint{combo.Left, combo.Bottom - 1};
  };
  // The list is dropped before the wait on purpose: the form may still be moved to its final
  // place, and the list has to go with it.
  Form->Show();
  Combo->DropDown();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  EXPECT_TRUE(TestInput::WaitUntil(underCombo)) << "placed by the window manager";
  Form->SetBounds(Form->Left() + 70, Form->Top() + 50, Form->Width(), Form->Height());
  EXPECT_TRUE(TestInput::WaitUntil(underCombo)) << "moved";
  EXPECT_TRUE(Combo->IsDroppedDown());
}

TEST_F(wwDBComboBoxDropDownTest, ArrowsInTheListChangeTheTextEnterAcceptsWithoutAnotherChange) {
  DropByKey();
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Green");
  Key(VK_RETURN);
  EXPECT_FALSE(Combo->IsDroppedDown());
  // Two arrow presses give two changes. Enter adds just the closing event, because the text
  // already matches the row.
  EXPECT_EQ(Events, (Events_{"change:Red", "change:Green", "closeup:1"}));
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_TRUE(Combo->Modified());
}

TEST_F(wwDBComboBoxDropDownTest, EscapeClosesWithoutCommittingAndKeepsANavigatedText) {
  Combo->SetItemIndex(0);
  DropByKey();
  Key(VK_ESCAPE);
  EXPECT_EQ(Events, Events_{"closeup:0"});
  EXPECT_EQ(Combo->Text(), "Red");
  Events.clear();
  // F4 is pressed directly here, so this time the log keeps "dropdown".
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_EQ(Events, (Events_{"dropdown", "change:Green", "closeup:0"}));
  EXPECT_EQ(Combo->Text(), "Green");
  EXPECT_EQ(Combo->ItemIndex(), 1) << "the list keeps its selection";
}

TEST_F(wwDBComboBoxDropDownTest, AClickOnARowTakesItAfterOnDropDownFilledTheList) {
  // Replaces the fixture's handler with one that also adds an entry, as a program that fills its
  // list on demand would.
  Combo->OnDropDown = [this](TObject*) {
    Events.push_back("dropdown");
    Combo->Items()->Add("Cyan");
  };
  ShowAndFocus(Combo);
  Combo->ButtonClick(Combo->Button());
  ASSERT_TRUE(Combo->IsDroppedDown());
  ASSERT_EQ(List()->Count(), 4) << "the entries OnDropDown added are shown at once";
  const TPoint p = RowCentre(3);
  // Press and release are sent apart because the row is taken on release.
  TestInput::MousePress(List(), mbLeft, p.X, p.Y);
  EXPECT_EQ(Combo->Text(), "") << "the press only highlights";
  TestInput::MouseRelease(List(), mbLeft, p.X, p.Y);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Cyan");
  EXPECT_EQ(Events, (Events_{"dropdown", "change:Cyan", "closeup:1"}));
  EXPECT_TRUE(Combo->Focused());
}

TEST_F(wwDBComboBoxDropDownTest, AClickElsewhereClosesTheListKeepingTheHighlightedRow) {
  DropByKey();
  // Moving the highlight this way leaves the combo's text alone; the text changes, once, when the
  // list closes.
  List()->SetItemIndex(2);  // highlighted, as the mouse leaves it
  TestInput::MouseClick(Form, 250, 150);
  TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); });
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Blue");
  EXPECT_EQ(Events, (Events_{"change:Blue", "closeup:1"}));

  Events.clear();
  Key(VK_F4);
  TestInput::MouseClick(Combo, 5, 5);
  TestInput::WaitUntilIdle();
  EXPECT_TRUE(Combo->IsDroppedDown()) << "a press in the combo itself keeps the list";
  const TPoint inOther{10, 5};
  // Other can take the focus, unlike the bare form clicked before, so this closes the list by
  // another route.
  TestInput::MouseClick(Other, inOther.X, inOther.Y);
  TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); });
  EXPECT_FALSE(Combo->IsDroppedDown()) << "focus moving on closes it too";
}

// A press in another window closes the list through the mouse hook.
TEST_F(wwDBComboBoxDropDownTest, APressInAnotherWindowClosesTheList) {
  // This form has no owner, so the test deletes it at the end.
  auto* second = new TForm(nullptr);
  second->SetBounds(420, 40, 120, 100);
  second->Show();
  // The other window is on the screen, and settled as the window manager placed and activated
  // it, before the combo's form is shown and focused over it.
  ASSERT_TRUE(TestInput::WaitUntilShown(second));
  DropByKey();
  List()->SetItemIndex(1);
  TestInput::MouseClick(second, 50, 50);
  TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); });
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Green");
  delete second;
}

TEST_F(wwDBComboBoxDropDownTest, TheLetterSIsACharacterWhileTheListIsShown) {
  Combo->Items()->Add("Silver");
  DropByKey();
  // Silver is row 3, the first that starts with the typed letter. The text stays "s": the search
  // moves the highlight but does not complete the word.
  Type("s");
  EXPECT_TRUE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "s");
  EXPECT_EQ(List()->ItemIndex(), 3) << "the list searched for the typed text";
  Type("x");
  EXPECT_EQ(List()->ItemIndex(), -1) << "a text no row starts with clears the highlight";
}

TEST_F(wwDBComboBoxDropDownTest, DisableDropDownListFiresOnDropDownAndShowsNothing) {
  Combo->DisableDropDownList = true;
  ShowAndFocus(Combo);
  Key(VK_F4);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Events, Events_{"dropdown"});
}

TEST_F(wwDBComboBoxDropDownTest, NearTheBottomOfTheScreenTheListOpensAbove) {
  // Puts the form's bottom edge 10 pixels below the work area and the combo at the bottom of the
  // form, so no room is left for a list underneath.
  Form->SetTop(Screen->WorkAreaHeight() - Form->Height() + 10);
  Combo->SetTop(Form->ClientHeight() - Combo->Height() - 2);
  DropByKey();
  const int comboTop =
      Combo->ClientToScreen({0, 0}).Y - (Combo->Height() - Combo->ClientHeight()) / 2;
  EXPECT_EQ(List()->Top() + List()->Height(), comboTop);
}

// The recent values form a block at the top with a line under it; a search skips the block.
TEST_F(wwDBComboBoxDropDownTest, RecentValuesSitAboveASeparatorAndSearchesSkipThem) {
  TwwHistoryList* history = Combo->HistoryList();
  history->Enabled = true;
  history->MRUEnabled = true;
  Combo->AddHistoryItem("Blue", true);
  Combo->AddHistoryItem("Brown", true);
  DropByKey();
  ASSERT_EQ(List()->Count(), 6);
  EXPECT_EQ(List()->Items()->Strings(0), "Brown") << "the newest on top";
  EXPECT_EQ(List()->Items()->Strings(1), "Blue");
  // The image includes the list's border while ItemRect counts from inside it, hence the added
  // border in the coordinates below. The column near the right edge keeps the check away from the
  // row texts.
  auto pixels = TestInput::Grab(List());
  const int border = 1;
  const TRect second = List()->ItemRect(1);
  const TRect third = List()->ItemRect(2);
  const int x = List()->ClientWidth() - 3 + border;
  // The line is looked for on both sides of the boundary: the last pixel row of the block and the
  // second pixel row below it. Two rows further down it must have ended.
  EXPECT_EQ(pixels->Canvas()->Pixels(x, second.Bottom - 1 + border), ColorToRGB(clBtnShadow));
  EXPECT_EQ(pixels->Canvas()->Pixels(x, third.Top + 1 + border), ColorToRGB(clBtnShadow));
  EXPECT_NE(pixels->Canvas()->Pixels(x, third.Top + 3 + border), ColorToRGB(clBtnShadow));
  Type("b");
  // Blue is also in row 1, inside the block, so finding it at 2 or later shows the block was
  // skipped.
  EXPECT_GE(List()->ItemIndex(), 2) << "found below the block";
  EXPECT_EQ(List()->Items()->Strings(List()->ItemIndex()), "Blue");
}

// Fifteen formats in a list of eight rows: a scroll bar beside whole rows, no ninth cut in
// half, and the bar's arrow and drag reach the last row.
TEST_F(wwDBComboBoxDropDownTest, AListLongerThanItsRowsShowsWholeRowsAndAScrollBar) {
  for (int i = 0; i < 12; ++i) Combo->Items()->Add("Format " + std::to_string(i));
  DropByKey();
  const int border = 1;
  ASSERT_EQ(List()->Height(), 8 * RowHeight() + 4);
  EXPECT_EQ(List()->ClientWidth(), List()->Width() - 2 * border - 16) << "room for the bar";
  auto pixels = TestInput::Grab(List());
  // Row 7 is the eighth and last whole row; from its bottom to the border there may be nothing but
  // background.
  const int below = List()->ItemRect(7).Bottom + border;
  for (int y = below; y < List()->Height() - border; ++y)
    for (int x = border; x < List()->ClientWidth(); ++x)
      ASSERT_EQ(pixels->Canvas()->Pixels(x, y), ColorToRGB(List()->Color()))
          << "no part of a ninth row at " << x << ", " << y;
  // The middle of the 16 pixel wide bar, which lies just outside the client width.
  const int barX = List()->ClientWidth() + 8;
  TestInput::MouseClick(List(), barX, List()->ClientHeight() - 4);
  EXPECT_EQ(List()->TopIndex(), 1) << "the down arrow";
  EXPECT_TRUE(Combo->IsDroppedDown()) << "a press on the bar chooses nothing";
  // The drag ends 40 pixels below the list, beyond the bar's range, so the position has to stop at
  // the last possible top row: 15 - 8 = 7.
  TestInput::MousePress(List(), mbLeft, barX, List()->ClientHeight() / 2);
  TestInput::MouseMove(List(), barX, List()->ClientHeight() + 40, {ssLeft});
  TestInput::MouseRelease(List(), mbLeft, barX, List()->ClientHeight() + 40);
  EXPECT_EQ(List()->TopIndex(), List()->Count() - 8) << "dragged to the end, the last row shows";
  EXPECT_EQ(Events, Events_{});
}

// A text wider than the box, selected whole as the list opens, shows its beginning.
TEST_F(wwDBComboBoxDropDownTest, AnOpenedComboShowsTheStartOfATextTooWideForIt) {
  Combo->SetWidth(40);
  // One visible letter and 30 spaces make 31 characters, far wider than the 40 pixel box. If the
  // view had scrolled to the end, only blanks would show.
  Combo->SetText("W" + std::string(30, ' '));
  DropByKey();
  EXPECT_EQ(Combo->SelStart(), 0);
  EXPECT_EQ(Combo->SelLength(), 31);
  // Inside the selection's band only spaces would leave nothing of the text colour.
  auto pixels = TestInput::Grab(Combo);
  const auto is = [&](int X, int Y, TColor Color) {
    return pixels->Canvas()->Pixels(X, Y) == ColorToRGB(Color);
  };
  // In each pixel row the outermost highlighted pixels mark the selection's band, and the pixels
  // of the selected text colour between them are counted. A row without highlight leaves first at
  // -1 and adds nothing.
  int letter = 0;
  for (int y = 0; y < Combo->Height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < Combo->Width(); ++x)
      if (is(x, y, clHighlight)) {
        if (first < 0) first = x;
        last = x;
      }
    for (int x = first + 1; first >= 0 && x < last; ++x) letter += is(x, y, clHighlightText);
  }
  EXPECT_GT(letter, 5) << "the W, drawn in the selection's text colour";
}

TEST_F(wwDBComboBoxDropDownTest, TwoColumnsShowTheEntryAndItsStoredValue) {
  Combo->Items()->Clear();
  // The tab separates the shown entry from its stored value.
  Combo->Items()->Add("Best\t352 x 288");
  Combo->MapList = true;
  Combo->TwoColumnDisplay = true;
  Combo->Column1Width = 60;
  DropByKey();
  auto pixels = TestInput::Grab(List());
  // Tells whether any pixel in the given columns of the first row has the text colour.
  auto inkIn = [&](int From, int To) {
    for (int x = From; x < To; ++x)
      for (int y = 1; y < List()->ItemRect(0).Bottom; ++y)
        if (pixels->Canvas()->Pixels(x, y) == ColorToRGB(clWindowText)) return true;
    return false;
  };
  EXPECT_EQ(List()->Width(), 90) << "Column1Width x 3 / 2";
  EXPECT_TRUE(inkIn(1, 60));
  // Starts 2 pixels beyond the first column's 60, and stops short of the right border at 89.
  EXPECT_TRUE(inkIn(62, 89)) << "the stored value in the second column";
}

}  // namespace
