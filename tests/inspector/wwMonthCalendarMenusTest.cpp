/*
 * Checks the menus that open from the month and year in the calendar's title, and the box for
 * typing a year. The fixture answers each menu or box in place of a user: it records what was
 * shown, then picks an item by caption or hands out the next prepared answer. A test therefore
 * sets the dates and calls Choose before it presses a title part, and afterwards checks the
 * records, the calendar's value and the count of change events.
 */
#include <string>
#include <vector>

#include "framework/Menus.h"
#include "wwMonthCalendarFixture.h"

namespace {

// A copy of what a test needs from a menu item, taken while the menu is up so that it can be
// checked after the menu has closed.
struct TShownItem {
  std::string Caption;
  bool Checked;
  bool Enabled;
  TMenuBreak Break;
};

class MonthCalendarMenusTest : public MonthCalendarTest {
 protected:
  // Records each menu shown and chooses the item captioned Choice (none when empty); each
  // input box is answered with the next of Answers (cancelled when they run out).
  void Choose(std::string Choice) {
    // Choice is captured by value because the answerer stays in place after Choose returns.
    Answer([this, Choice](const TDialogRequest& r) -> int {
      if (r.Kind == dkInputBox) {
        // Recorded before an answer is written, so Default holds the text the box opened with.
        Boxes.push_back({r.Caption, r.Text, *r.Value});
        if (Answers.empty()) return IDCANCEL;
        *r.Value = Answers.front();
        Answers.erase(Answers.begin());
        return IDOK;
      }
      ++MenusShown;
      // Read while the menu is up; by the time Press returns, the calendar should report false
      // again.
      ShowingWhileUp = Calendar->IsTitleMenuShowing();
      Shown.clear();
      // Stays 0, which chooses nothing, when no caption equals Choice.
      int command = 0;
      for (int i = 0; i < r.Menu->Items()->Count(); ++i) {
        TMenuItem* item = r.Menu->Items()->Items(i);
        Shown.push_back({item->Caption(), item->Checked(), item->Enabled(), item->Break()});
        if (item->Caption() == Choice) command = static_cast<int>(item->Command());
      }
      return command;
    });
  }
  // Looks the place up afresh on each press, since a changed month or year can move the title
  // parts.
  void Press(unsigned Hit) {
    Click(PlacePoint(Hit));
    TestInput::WaitUntilIdle();  // the chosen item clicks after the menu closed
  }
  // Null when no item has the caption. The pointer leads into Shown and holds only until the next
  // menu clears it.
  const TShownItem* Item(const std::string& Caption) {
    for (const TShownItem& item : Shown)
      if (item.Caption == Caption) return &item;
    return nullptr;
  }

  struct TBox {
    std::string Caption, Prompt, Default;
  };
  int MenusShown = 0;
  bool ShowingWhileUp = false;
  std::vector<TShownItem> Shown;
  // Used up from the front, one for each box.
  std::vector<std::string> Answers;
  std::vector<TBox> Boxes;
};

// Ten years to a column: 1990 to 1999 fill the first, so the break falls on 2000 and on no other
// year checked.
TEST_F(MonthCalendarMenusTest, TheYearMenuShowsTwoColumnsOfTenYearsFrom1990) {
  Calendar->SetDate(EncodeDate(2003, 7, 4));
  Choose("");
  Press(MCHT_TITLEYEAR);
  ASSERT_EQ(Shown.size(), 20u);
  EXPECT_EQ(Shown.front().Caption, "1990");
  EXPECT_EQ(Shown.back().Caption, "2009");
  EXPECT_EQ(Item("2000")->Break, mbBarBreak);
  EXPECT_EQ(Item("1990")->Break, mbNone);
  EXPECT_EQ(Item("2001")->Break, mbNone);
  EXPECT_TRUE(Item("2003")->Checked);
  EXPECT_FALSE(Item("2004")->Checked);
  EXPECT_TRUE(ShowingWhileUp);
  EXPECT_FALSE(Calendar->IsTitleMenuShowing());
}

TEST_F(MonthCalendarMenusTest, TheEditItemLeadsTheYearMenuAndPushesItsYearsAside) {
  Calendar->SetDate(EncodeDate(2003, 7, 4));
  Calendar->PopupYearOptions()->SetShowEditYear(true);
  Choose("");
  Press(MCHT_TITLEYEAR);
  ASSERT_GE(Shown.size(), 3u);
  EXPECT_EQ(Shown[0].Caption, "Edit Year");
  EXPECT_EQ(Shown[1].Caption, "-");
  // The edit item and its separator take the first column, so even the first year now needs a
  // break.
  EXPECT_EQ(Item("1990")->Break, mbBarBreak);

  Calendar->PopupYearOptions()->SetYearsPerColumn(1);
  Press(MCHT_CALENDARDAY);  // a press elsewhere lets the year menu open again
  Press(MCHT_TITLEYEAR);
  EXPECT_EQ(Item("1990")->Break, mbNone);
  EXPECT_EQ(Item("1991")->Break, mbBarBreak);
  EXPECT_THROW(Calendar->PopupYearOptions()->SetYearsPerColumn(0), EInvalidOperation);
}

// A year is judged by the date it would give: 20 March 2005 lies after 15 March 2005, so 2005 is
// disabled although its first weeks are allowed.
TEST_F(MonthCalendarMenusTest, YearsWhoseDateWouldPassTheMaximumAreDisabled) {
  Calendar->SetDate(EncodeDate(2003, 3, 20));
  Calendar->SetMaxDate(EncodeDate(2005, 3, 15));
  Choose("");
  Press(MCHT_TITLEYEAR);
  EXPECT_FALSE(Item("2005")->Enabled);
  EXPECT_TRUE(Item("2004")->Enabled);
}

// 29 February does not exist in 2003 and becomes the 28th; the fraction 0.25, six in the morning,
// stays.
TEST_F(MonthCalendarMenusTest, ChoosingAYearKeepsTheDayCutToTheMonthAndTheTime) {
  SetValue(EncodeDate(2024, 2, 29) + 0.25);
  Choose("2003");
  Press(MCHT_TITLEYEAR);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2003, 2, 28) + 0.25);
  EXPECT_EQ(Changes, 1);
}

TEST_F(MonthCalendarMenusTest, ChoosingAMonthKeepsTheDayCutToTheMonthAndTheTime) {
  SetValue(EncodeDate(2024, 3, 31) + 0.25);
  Choose("April");
  Press(MCHT_TITLEMONTH);
  EXPECT_TRUE(Item("March")->Checked);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2024, 4, 30) + 0.25);
  EXPECT_EQ(Changes, 1);
  // The day now counts from 30 April, so January gives the 30th: the 31st it started with is not
  // remembered. The menu opens again at once here because an item was chosen from the last one.
  Choose("January");
  Press(MCHT_TITLEMONTH);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2024, 1, 30) + 0.25);
}

// After a menu closes with nothing chosen, just one press on the same title is ignored: the count
// stays at 1 for the second press and reaches 2 with the third.
TEST_F(MonthCalendarMenusTest, ASecondPressOnTheSameTitleRightAfterItsMenuOpensNothing) {
  Calendar->SetDate(EncodeDate(2024, 3, 31));
  Choose("");
  Press(MCHT_TITLEMONTH);
  Press(MCHT_TITLEMONTH);
  EXPECT_EQ(MenusShown, 1);
  Press(MCHT_TITLEMONTH);
  EXPECT_EQ(MenusShown, 2);
}

// 1 March 2000 lies before the minimum of 15 June 2000, so 2001 is the first year allowed. The
// three answers in turn are no number, too early, and accepted.
TEST_F(MonthCalendarMenusTest, TheEditYearBoxRepeatsUntilAnAllowedYear) {
  Calendar->SetDate(EncodeDate(2003, 3, 1));
  Calendar->SetMinDate(EncodeDate(2000, 6, 15));
  Calendar->PopupYearOptions()->SetShowEditYear(true);
  Answers = {"abc", "1999", "2011"};
  Choose("Edit Year");
  Press(MCHT_TITLEYEAR);
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_EQ(Boxes[0].Caption, "Enter Valid Year (>=2001)");
  EXPECT_EQ(Boxes[0].Prompt, "Enter New Year:");
  EXPECT_EQ(Boxes[0].Default, "2003");
  EXPECT_EQ(Boxes[1].Default, "2003") << "not a number: the default stays";
  EXPECT_EQ(Boxes[2].Default, "2001") << "too early: the first allowed year";
  EXPECT_EQ(Calendar->Date(), EncodeDate(2011, 3, 1));
}

// 1 March 2000 is within the limits and 1 March 2010 is past the maximum, hence 2000-2009. No
// answers are prepared, so the box is cancelled.
TEST_F(MonthCalendarMenusTest, CancellingTheEditYearBoxOnTheTitlesYearChangesNothing) {
  Calendar->SetDate(EncodeDate(2003, 3, 1));
  Calendar->SetMinDate(EncodeDate(2000, 1, 1));
  Calendar->SetMaxDate(EncodeDate(2010, 1, 1));
  Calendar->PopupYearOptions()->SetShowEditYear(true);
  Choose("Edit Year");
  Press(MCHT_TITLEYEAR);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Enter Valid Year (2000-2009)");
  EXPECT_EQ(Boxes[0].Prompt, "") << "the first showing asks with the caption alone";
  EXPECT_EQ(Calendar->Date(), EncodeDate(2003, 3, 1));
  EXPECT_EQ(Changes, 0);
}

TEST_F(MonthCalendarMenusTest, TheEditYearBoxGivesUpWhenNoYearIsAllowed) {
  Calendar->SetDate(EncodeDate(2003, 3, 1));
  // The value lies beyond the limits, and no year puts its 1 March within them.
  Calendar->SetMinDate(EncodeDate(2000, 6, 15));
  // 1 March 2000 comes before these six days and 1 March 2001 after them.
  Calendar->SetMaxDate(EncodeDate(2000, 6, 20));
  Calendar->PopupYearOptions()->SetShowEditYear(true);
  Choose("Edit Year");
  Press(MCHT_TITLEYEAR);
  // One showing only: with no year to offer, the box must not repeat.
  EXPECT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Calendar->Date(), EncodeDate(2003, 3, 1));
}

}  // namespace
