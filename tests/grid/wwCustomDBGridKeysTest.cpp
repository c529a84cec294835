#include "tests/grid/wwDBGridNavigationFixture.h"

namespace {

using wwCustomDBGridKeysTest = wwDBGridNavigationFixture;

// Three columns, the first read-only ("T"): Tab and editing skip it.
void ShowReadOnlyIdColumns(TwwCustomDBGrid* Grid) {
  Grid->SetUseTFields(false);
  Grid->Selected()->Clear();
  Grid->Selected()->Add("ID\t5\tID\tT");
  Grid->Selected()->Add("Name\t10\tName\tF");
  Grid->Selected()->Add("Price\t8\tPrice\tF");
}

TEST_F(wwCustomDBGridKeysTest, DownOnTheLastRecordAppendsAndUpCancelsTheUntouchedInsert) {
  Show();
  Data->Last();
  Key(VK_DOWN);
  EXPECT_EQ(Data->State(), dsInsert);
  Key(VK_DOWN);
  EXPECT_EQ(Data->State(), dsInsert) << "Down on an untouched insert stays";
  EXPECT_EQ(Data->RecordCount(), 30);
  Key(VK_UP);
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 30);
  EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 30);
}

TEST_F(wwCustomDBGridKeysTest, DownOnTheLastRecordStaysWithoutAllowInsert) {
  Grid->KeyOptions = {dgAllowDelete};
  Show();
  Data->Last();
  Key(VK_DOWN);
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(RecNo(), 30);
}

TEST_F(wwCustomDBGridKeysTest, NavigationKeysMoveThroughTheDataset) {
  Show();
  const int visible = Grid->VisibleRowCount();
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    int RecNo;
  } cases[] = {
      {VK_DOWN, {}, 2},
      {VK_DOWN, {}, 3},
      {VK_NEXT, {ssCtrl}, visible},  // the last visible record
      {VK_PRIOR, {ssCtrl}, 1},       // the first visible record
      {VK_NEXT, {}, 1 + visible},
      {VK_PRIOR, {}, 1},
      {VK_END, {ssCtrl}, 30},
      {VK_HOME, {ssCtrl}, 1},
  };
  for (const TCase& c : cases) {
    Key(c.Key, c.Shift);
    EXPECT_EQ(RecNo(), c.RecNo) << "key " << c.Key;
  }
}

TEST_F(wwCustomDBGridKeysTest, ArrowsHomeAndEndMoveBetweenColumns) {
  Show();
  ASSERT_EQ(FieldIndex(), 0);
  Key(VK_RIGHT);
  EXPECT_EQ(FieldIndex(), 1);
  Key(VK_END);
  EXPECT_EQ(FieldIndex(), 3);
  Key(VK_LEFT);
  EXPECT_EQ(FieldIndex(), 2);
  Key(VK_HOME);
  EXPECT_EQ(FieldIndex(), 0);
  EXPECT_EQ(RecNo(), 1);
}

TEST_F(wwCustomDBGridKeysTest, TabOnTheLastColumnGoesToTheFirstTabStopOfTheNextRecord) {
  ShowReadOnlyIdColumns(Grid);
  Show();
  EXPECT_FALSE(Grid->TabStops(Grid->IndicatorCols()));
  Grid->SetCurrentColumn(2);
  Key(VK_TAB);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(FieldIndex(), 1) << "the read-only ID column is skipped";
  Key(VK_TAB, {ssShift});
  EXPECT_EQ(RecNo(), 1);
  EXPECT_EQ(FieldIndex(), 2);
}

TEST_F(wwCustomDBGridKeysTest, TabOnTheLastColumnLeavesTheGridWithTabExitsOnLastCol) {
  ShowReadOnlyIdColumns(Grid);
  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgTabExitsOnLastCol});
  Show();
  Grid->SetCurrentColumn(2);
  Key(VK_TAB);
  EXPECT_TRUE(TestInput::WaitUntil([this] { return Other->Focused(); }));
  EXPECT_EQ(RecNo(), 1);
}

TEST_F(wwCustomDBGridKeysTest, CtrlDeleteAsksAndDeletesOnlyWhenAllowed) {
  Show();
  struct TCase {
    bool AllowDelete;
    int Answer;
    size_t Asked;
    int Left;
  } cases[] = {{true, IDCANCEL, 1, 30}, {true, IDOK, 2, 29}, {false, IDOK, 2, 29}};
  for (const TCase& c : cases) {
    Grid->KeyOptions = c.AllowDelete ? TwwDBGridKeyOptions{dgAllowDelete, dgAllowInsert}
                                     : TwwDBGridKeyOptions{dgAllowInsert};
    Answer = c.Answer;
    uint16_t key = VK_DELETE;
    ASSERT_TRUE(Grid->Focused());
    Grid->HandKeyDown(key, {ssCtrl});
    EXPECT_EQ(key, 0) << "the key is consumed";
    EXPECT_EQ(Asked.size(), c.Asked);
    EXPECT_EQ(Data->RecordCount(), c.Left);
  }
  EXPECT_EQ(Asked[0], "Delete record?");
}

TEST_F(wwCustomDBGridKeysTest, CtrlDeleteTypedDeletesWithoutConfirmDelete) {
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgConfirmDelete});
  Show();
  Key(VK_DELETE, {ssCtrl});
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Data->RecordCount(), 29);
}

TEST_F(wwCustomDBGridKeysTest, LeavingTheGridDropsAnUntouchedInsert) {
  Show();
  Key(VK_INSERT);
  ASSERT_EQ(Data->State(), dsInsert);
  Other->SetFocus();
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 30);
  EXPECT_FALSE(Grid->HasFocus());
}

}  // namespace
