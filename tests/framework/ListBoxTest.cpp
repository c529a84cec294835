/*
 * Drives a list of eight rows by keys, mouse, wheel and code, and checks the selection, the scroll
 * position, the events and the painted pixels. The list has room for five rows, so its top index
 * runs from 0 to 3, and many expected values follow from that. The click handlers just count,
 * which tells a row chosen by the user from one set by code, which fires nothing. SetUp shows the
 * form and focuses the list, because keys are sent to the form and have to find their way to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/ListBox.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 220, 160);
    List = new TCustomListBox(Form);
    // Two border pixels at the top and two at the bottom, plus five whole rows. List is already
    // set, so RowHeight() asks it and does not fall back to 15.
    List->SetBounds(10, 10, 120, 4 + 5 * RowHeight());
    List->SetParent(Form);
    for (const char* item : {"apple", "banana", "cherry", "date", "elder", "fig", "grape", "hazel"})
      List->Items()->Add(item);
    List->OnClick = [this](TObject*) { ++Clicks; };
    List->OnDblClick = [this](TObject*) { ++DoubleClicks; };
    Form->Show();
    List->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  int RowHeight() const { return List ? List->ItemHeight() : 15; }
  // Whether the client row band of the list shows the highlight colour.
  bool RowHighlighted(int Row) {
    auto pixels = TestInput::Grab(List);
    // The picture includes the border, hence the 2; half a row more lands mid-row. With rows 16
    // high, row 1 is probed at 2 + 16 + 8 = 26.
    int y = 2 + Row * List->ItemHeight() + List->ItemHeight() / 2;
    return pixels->Canvas()->Pixels(List->ClientWidth() - 8, y) == ColorToRGB(clHighlight);
  }

  TForm* Form = nullptr;
  TCustomListBox* List = nullptr;
  int Clicks = 0;
  int DoubleClicks = 0;
};

TEST_F(ListBoxTest, TheSelectedRowIsPaintedInTheHighlightColours) {
  EXPECT_FALSE(RowHighlighted(1));
  List->SetItemIndex(1);
  EXPECT_TRUE(RowHighlighted(1));
  EXPECT_FALSE(RowHighlighted(0));
  EXPECT_EQ(Clicks, 0) << "code selecting fires nothing";
}

// Eight rows in the room of five and a half: a bar beside the rows, only whole rows shown,
// and the bar's arrow and drag scroll without choosing a row.
TEST_F(ListBoxTest, RowsThatDoNotFitShowWholeBesideAScrollBar) {
  List->SetHeight(4 + 5 * RowHeight() + RowHeight() / 2);
  const int border = 2;
  // The bar takes 16 pixels and the borders 4, so a list 120 wide keeps 100 for its rows.
  EXPECT_EQ(List->ClientWidth(), List->Width() - 2 * border - 16);
  auto pixels = TestInput::Grab(List);
  for (int y = 5 * RowHeight() + border; y < List->Height() - border; ++y)
    ASSERT_EQ(pixels->Canvas()->Pixels(List->ClientWidth() / 2, y), ColorToRGB(List->Color()))
        << "no part of a sixth row at " << y;
  // Mouse positions count from the client area, and the bar lies just outside it: 8 more is the
  // middle of its 16 pixels.
  const int barX = List->ClientWidth() + 8;
  TestInput::MouseClick(List, barX, List->ClientHeight() - 4);
  EXPECT_EQ(List->TopIndex(), 1) << "the down arrow";
  TestInput::MousePress(List, mbLeft, barX, List->ClientHeight() / 2);
  // The drag ends 40 pixels below the client area, past the bar's end, and the top index still has
  // to stop at 8 - 5 = 3.
  TestInput::MouseMove(List, barX, List->ClientHeight() + 40, {ssLeft});
  TestInput::MouseRelease(List, mbLeft, barX, List->ClientHeight() + 40);
  EXPECT_EQ(List->TopIndex(), 3) << "dragged to the end, the last row shows";
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
  List->SetHeight(4 + 8 * RowHeight());
  EXPECT_EQ(List->ClientWidth(), List->Width() - 2 * border) << "all rows fit: no bar";
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
  TestInput::KeyPress(Form, VK_DOWN);
  EXPECT_EQ(List->ItemIndex(), 0);
  TestInput::KeyPress(Form, VK_END);
  EXPECT_EQ(List->ItemIndex(), 7);
  // Row 7 is shown last of five, so the top row is 7 - 4 = 3.
  EXPECT_EQ(List->TopIndex(), 3);
  TestInput::KeyPress(Form, VK_HOME);
  EXPECT_EQ(List->TopIndex(), 0);
  TestInput::KeyPress(Form, VK_NEXT);
  // A page down goes to the last row in view, from 0 to 4, and not five rows on.
  EXPECT_EQ(List->ItemIndex(), 4);
  // Each of the four keys changed the selection, and a change by key counts as a click.
  EXPECT_EQ(Clicks, 4);
  EXPECT_TRUE(List->Focused()) << "the list keeps its arrows";
}

TEST_F(ListBoxTest, ATypedLetterSelectsTheNextRowStartingWithIt) {
  List->Items()->Add("Grain");
  TestInput::TypeText(Form, "g");
  EXPECT_EQ(List->ItemIndex(), 6);
  // The search goes on from the row after the selected one: from "grape" at 6 it passes "hazel"
  // and takes "Grain" at 8, whatever the case.
  TestInput::TypeText(Form, "g");
  EXPECT_EQ(List->ItemIndex(), 8);
}

TEST_F(ListBoxTest, AClickSelectsTheRowUnderThePointer) {
  // Takes the focus off the list, so that the click has to bring it back.
  Form->SetActiveControl(nullptr);
  TestInput::MouseClick(List, 20, RowHeight() * 2 + 3);
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_TRUE(List->Focused());
  EXPECT_EQ(Clicks, 1);
  TestInput::MouseDblClick(List, 20, RowHeight() * 2 + 3);
  EXPECT_EQ(DoubleClicks, 1);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ListBoxTest, TheWheelScrolls) {
  TestInput::MouseWheel(List, 20, 20, -WHEEL_DELTA);
  // This is as far as the list can go: eight rows less the five that fit.
  EXPECT_EQ(List->TopIndex(), 3);
  TestInput::MouseWheel(List, 20, 20, WHEEL_DELTA);
  EXPECT_EQ(List->TopIndex(), 0);
}

TEST_F(ListBoxTest, RowsAndPositionsFollowTheTopIndex) {
  List->SetTopIndex(2);
  int h = List->ItemHeight();
  // Positions count from the client area's top, so with row 2 at the top y = 0 is row 2 and y = h
  // is row 3.
  EXPECT_EQ(List->ItemAtPos({5, 0}, true), 2);
  EXPECT_EQ(List->ItemAtPos({5, h}, true), 3);
  EXPECT_EQ(List->ItemRect(3), Rect(0, h, List->ClientWidth(), 2 * h));
  List->SetTopIndex(3);
  EXPECT_EQ(List->ItemAtPos({5, 4 * h}, true), 7);
  List->SetHeight(4 + 10 * h);
  EXPECT_EQ(List->ItemAtPos({5, 9 * h}, true), -1) << "below the last row";
  // With ten rows of room the list is back at top 0 and y = 9h lies below row 7. Without the
  // demand for an existing row the answer is the count, 8, one past the last index.
  EXPECT_EQ(List->ItemAtPos({5, 9 * h}, false), 8);
}

// The rows below the first one shown reach down to the list's end, whatever moved them: rows
// above stay hidden only while the list has no room for them. Five rows show of eight.
TEST_F(ListBoxTest, NoRoomIsLeftBelowTheLastRowWhileRowsAboveAreHidden) {
  struct Case {
    const char* How;
    std::function<void()> Move;
    int Top;
  };
  const int h = RowHeight();
  const Case cases[] = {
      {"set past the last page", [&] { List->SetTopIndex(7); }, 3},
      {"the wheel turned twice",
       [&] {
         TestInput::MouseWheel(List, 20, 20, -WHEEL_DELTA);
         TestInput::MouseWheel(List, 20, 20, -WHEEL_DELTA);
       },
       3},
      {"the list made taller",
       [&] {
         List->SetTopIndex(3);
         // Seven rows fit now, so only 8 - 7 = 1 may stay hidden above.
         List->SetHeight(4 + 7 * h);
       },
       1},
      {"rows deleted",
       [&] {
         List->SetTopIndex(3);
         List->Items()->Delete(0);
         // Six rows are left and five fit, which leaves one hidden.
         List->Items()->Delete(0);
       },
       1},
      {"rows made low enough for all to show",
       [&] {
         List->SetTopIndex(3);
         // The division rounds down, so eight rows never need more than the client height and none
         // stays hidden.
         List->SetItemHeight(List->ClientHeight() / 8);
       },
       0},
  };
  for (const Case& c : cases) {
    List->SetHeight(4 + 5 * h);
    List->SetItemHeight(h);
    // Emptying the list also takes the top index back to 0, so the wheel case starts at the first
    // row whatever the case before it did.
    List->Items()->Clear();
    for (const char* item : {"apple", "banana", "cherry", "date", "elder", "fig", "grape", "hazel"})
      List->Items()->Add(item);
    c.Move();
    EXPECT_EQ(List->TopIndex(), c.Top) << c.How;
    const TRect last = List->ItemRect(List->Count() - 1);
    EXPECT_LE(last.Bottom, List->ClientHeight()) << c.How << ": the last row shows whole";
    if (c.Top > 0) {
      // Checked only while rows are hidden above: five rows of height h end at 5h, and a sixth
      // would end at 6h, past the client area.
      EXPECT_GT(last.Bottom + List->ItemHeight(), List->ClientHeight())
          << c.How << ": no room for another row below it";
    }
  }
}

TEST_F(ListBoxTest, SelectStringFindsAPrefixIgnoringCaseFromTheRowAfterTheStartAndWraps) {
  struct Case {
    int Start;
    const char* Prefix;
    int Expected;
  } cases[] = {{-1, "CH", 2}, {2, "c", 2}, {5, "b", 1}, {0, "x", LB_ERR}, {-1, "", 0}};
  for (const Case& c : cases) {
    intptr_t found = List->Perform(LB_SELECTSTRING, c.Start, reinterpret_cast<intptr_t>(c.Prefix));
    EXPECT_EQ(found, c.Expected) << c.Start << " " << c.Prefix;
    // LB_ERR is negative, so a search without a match names no row to compare.
    if (found >= 0) {
      EXPECT_EQ(List->ItemIndex(), c.Expected);
    }
  }
}

TEST_F(ListBoxTest, OwnerDrawnRowsArePaintedByOnDrawItem) {
  List->SetStyle(lbOwnerDrawFixed);
  List->SetItemHeight(20);
  List->SetItemIndex(1);
  std::vector<std::pair<int, TRect>> drawn;
  std::vector<bool> selected;
  List->OnDrawItem = [&](TWinControl*, int Index, TRect R, TOwnerDrawState State) {
    drawn.push_back({Index, R});
    selected.push_back(State.Contains(odSelected));
    List->Canvas()->Brush()->SetColor(clLime);
    List->Canvas()->FillRect(R);
  };
  // Grabbing the picture makes the list paint, which fills both vectors before they are read.
  auto pixels = TestInput::Grab(List);
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], (std::pair<int, TRect>{0, Rect(0, 0, List->ClientWidth(), 20)}));
  EXPECT_EQ(drawn[1].second.Top, 20);
  EXPECT_EQ(selected[1], true);
  EXPECT_EQ(selected[0], false);
  // Below the 2 border pixels, 25 lies in row 1, which spans 20 to 40. That row is selected, yet
  // it shows the handler's colour.
  EXPECT_EQ(pixels->Canvas()->Pixels(30, 2 + 25), clLime);
}

TEST_F(ListBoxTest, VariableRowsTakeTheirHeightsFromMeasureItem) {
  List->SetStyle(lbOwnerDrawVariable);
  List->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 + Index; };
  // The rows are 10, 11 and 12 high, so row 2 runs from 10 + 11 = 21 to 33, and y = 20 is the last
  // line of row 1.
  EXPECT_EQ(List->ItemRect(2), Rect(0, 21, List->ClientWidth(), 33));
  EXPECT_EQ(List->ItemAtPos({5, 20}, true), 1);
}

TEST_F(ListBoxTest, RemovingTheSelectedRowClearsTheSelection) {
  List->SetItemIndex(7);
  List->Items()->Delete(7);
  EXPECT_EQ(List->ItemIndex(), -1);
  List->Items()->Clear();
  EXPECT_EQ(List->TopIndex(), 0);
  TestInput::KeyPress(Form, VK_DOWN);
  // With no rows there is nothing for Down to choose, so the index has to stay at -1.
  EXPECT_EQ(List->ItemIndex(), -1);
}

}  // namespace

namespace {

// A list that is told it has the focus while the focus stays elsewhere, as a drop-down list
// does.
class TToldFocusList : public TCustomListBox {
 public:
  using TCustomListBox::TCustomListBox;
  // Hands the message to the list directly. A real change of focus would take it from the other
  // list, which the test needs to stay focused.
  void TellFocused() {
    TMessage message{WM_SETFOCUS, 0, 0, 0};
    DefaultHandler(message);
  }
};

TEST_F(ListBoxTest, AListToldItHasTheFocusDrawsTheFocusRectangle) {
  auto* told = new TToldFocusList(Form);
  told->SetBounds(140, 10, 70, 60);
  told->SetParent(Form);
  told->Items()->Add("one");
  told->SetItemIndex(0);
  auto before = TestInput::Grab(told);
  told->TellFocused();
  auto after = TestInput::Grab(told);
  // The first pixel inside the border is the corner of the selected row, where the focus
  // rectangle's outline runs.
  EXPECT_NE(before->Canvas()->Pixels(2, 2), after->Canvas()->Pixels(2, 2));
  EXPECT_TRUE(List->Focused());
}

}  // namespace

// With MultiSelect a click selects its row alone and Ctrl+click adds or removes one; each
// selected row is painted highlighted.
TEST_F(ListBoxTest, CtrlClicksSelectSeveralRows) {
  List->SetMultiSelect(true);
  auto clickRow = [this](int Row, TShiftState Shift) {
    TestInput::MouseClick(List, 10, Row * List->ItemHeight() + 3, mbLeft, Shift);
  };
  clickRow(1, {});
  clickRow(3, {ssCtrl});
  clickRow(4, {ssCtrl});
  EXPECT_EQ(List->SelCount(), 3);
  EXPECT_TRUE(RowHighlighted(1));
  EXPECT_TRUE(RowHighlighted(3));
  EXPECT_FALSE(RowHighlighted(2));
  clickRow(3, {ssCtrl});
  EXPECT_FALSE(List->Selected(3));
  EXPECT_TRUE(List->Selected(4));
  // The Ctrl+click took row 3 out of the selection but still made it the current row, so ItemIndex
  // may name a row that is not selected.
  EXPECT_EQ(List->ItemIndex(), 3);
  clickRow(2, {});
  EXPECT_EQ(List->SelCount(), 1);
  EXPECT_TRUE(List->Selected(2));
  // Rows 1, 3, 4, 3 and 2 were clicked; the click that deselected a row counts as well.
  EXPECT_EQ(Clicks, 5);
  // A change of the rows drops the selection.
  List->Items()->Delete(0);
  EXPECT_EQ(List->SelCount(), 0);
}
