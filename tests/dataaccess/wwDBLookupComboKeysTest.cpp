// The lookup combo under the keyboard: the keys that drop and close its list, the search of
// the typed text in the lookup table (delayed while dropped, with its case rules and the
// completion of ShowMatchText), the keys a list-style combo refuses, and the keys a data grid
// parent takes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwQuery.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "framework/db/DBTypes.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

// The combo with its searches counted and its timer in reach.
class TCountingLookupCombo : public TwwDBLookupCombo {
 public:
  using TwwDBLookupCombo::TwwDBLookupCombo;
  void PerformSearch() override {
    ++Searches;
    TwwDBLookupCombo::PerformSearch();
  }
  TTimer* SearchTimer() const { return FSearchTimer.get(); }
  int Searches = 0;
};

// A shown form with an unbound lookup combo over a table of names (Apple, Banana, ABC,
// Cherry) and a Cancel button whose clicks are counted.
class wwDBLookupComboKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Form->SetBounds(60, 40, 360, 240);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, Combo->Height());
    Combo->Selected()->Add("Name\t12\tName");
    Fruit->Store().AddFieldDef("ID", ftInteger);
    Fruit->Store().AddFieldDef("Name", ftString, 12);
    int id = 0;
    for (const char* name : {"Apple", "Banana", "ABC", "Cherry"})
      Fruit->Store().AppendRow({++id, std::string(name)});
    Fruit->Open();
    Combo->SetLookupTable(Fruit);
    Combo->SetLookupField("ID");
    CancelButton->SetParent(Form);
    CancelButton->SetBounds(200, 10, 80, 25);
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { ++CancelClicks; };
  }
  void TearDown() override { delete Form; }

  void ShowAndFocus() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Combo->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Combo->Focused(); }));
  }
  void Key(uint16_t VirtualKey, TShiftState Shift = {}) {
    TestInput::KeyPress(Combo, VirtualKey, Shift);
    Application->ProcessMessages();
  }
  // Ctrl held with Letter; the letter let go first, or Ctrl first.
  void CtrlKey(uint16_t Letter, bool CtrlReleasedFirst) {
    TestInput::KeyDown(Combo, VK_CONTROL, {ssCtrl});
    TestInput::KeyDown(Combo, Letter, {ssCtrl});
    if (CtrlReleasedFirst) {
      TestInput::KeyUp(Combo, VK_CONTROL);
      TestInput::KeyUp(Combo, Letter);
    } else {
      TestInput::KeyUp(Combo, Letter, {ssCtrl});
      TestInput::KeyUp(Combo, VK_CONTROL);
    }
    Application->ProcessMessages();
  }
  void Type(const std::string& Text) {
    TestInput::TypeText(Combo, Text);
    Application->ProcessMessages();
  }
  void DropByKey() {
    Key(VK_F4);
    ASSERT_TRUE(Combo->IsDroppedDown());
  }
  // Waits for the timer's search after typing into the dropped combo.
  void WaitForSearch() {
    ASSERT_TRUE(TestInput::WaitUntil([this] { return !Combo->SearchTimer()->Enabled(); }));
  }
  std::string CurrentName() const { return Fruit->FieldByName("Name")->AsString(); }

  TForm* Form = new TForm(nullptr);
  TCountingLookupCombo* Combo = new TCountingLookupCombo(Form);
  TMemoryDataSet* Fruit = new TMemoryDataSet(Form);
  TButton* CancelButton = new TButton(Form);
  int CancelClicks = 0;
};

TEST_F(wwDBLookupComboKeysTest, TwoKeysTypedQuicklyIntoADroppedComboSearchOnceAfterTheDelay) {
  ShowAndFocus();
  DropByKey();
  Combo->Searches = 0;
  Type("ba");
  EXPECT_EQ(Combo->Searches, 0) << "typing only starts the timer";
  EXPECT_TRUE(Combo->SearchTimer()->Enabled());
  EXPECT_EQ(Combo->SearchTimer()->Interval(), 200u);
  WaitForSearch();
  EXPECT_EQ(Combo->Searches, 1);
  EXPECT_EQ(CurrentName(), "Banana");
  EXPECT_EQ(Combo->Grid()->LookupValue(), "2");
  // No second search follows: the one timer that searches is off once the queue is drained.
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_FALSE(Combo->SearchTimer()->Enabled());
  EXPECT_EQ(Combo->Searches, 1);
}

TEST_F(wwDBLookupComboKeysTest, TheSearchDelayIsTheTimersIntervalOnceSet) {
  Combo->SearchDelay = 50;
  ShowAndFocus();
  DropByKey();
  Type("c");
  EXPECT_EQ(Combo->SearchTimer()->Interval(), 50u);
  WaitForSearch();
  EXPECT_EQ(CurrentName(), "Cherry");
}

// "ab" against ABC: found ignoring case, not found heeding it.
TEST_F(wwDBLookupComboKeysTest, CaseSensitiveSearchDecidesWhetherLowerCaseFindsUpperCase) {
  struct Case {
    bool CaseSensitive;
    bool Found;
  };
  ShowAndFocus();
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.CaseSensitive ? "case-sensitive" : "ignoring case");
    Combo->SeqSearchOptions = c.CaseSensitive ? TwwSeqSearchOptions{ssoEnabled, ssoCaseSensitive}
                                              : TwwSeqSearchOptions{ssoEnabled};
    DropByKey();
    Type("ab");
    WaitForSearch();
    EXPECT_EQ(Combo->ValueInList(), c.Found);
    EXPECT_EQ(CurrentName() == "ABC", c.Found);
    Key(VK_ESCAPE);
    ASSERT_FALSE(Combo->IsDroppedDown());
    Combo->SetText("");
  }
}

TEST_F(wwDBLookupComboKeysTest, ShowMatchTextCompletesTheTextAndBackspaceDoesNotCompleteAgain) {
  Combo->ShowMatchText = true;
  ShowAndFocus();
  Type("ap");
  EXPECT_EQ(Combo->Text(), "Apple");
  EXPECT_EQ(Combo->SelStart(), 2);
  EXPECT_EQ(Combo->SelLength(), 3) << "ple is selected";
  EXPECT_TRUE(Combo->ValueInList());

  Key(VK_BACK);
  EXPECT_EQ(Combo->Text(), "Ap");
  EXPECT_EQ(Combo->SelLength(), 0);

  // A text longer than its match is not in the list, though the table went to Apple.
  Type("ples");
  EXPECT_EQ(Combo->Text(), "Apples");
  EXPECT_FALSE(Combo->ValueInList());
  EXPECT_EQ(CurrentName(), "Apple");
}

// Ctrl+A selects the whole of a text found in the table, so that what is typed next replaces
// it instead of being added to it; Ctrl+C then copies it and leaves it selected. Either key
// may be let go first: a person rolling off the keys releases Ctrl before the letter.
TEST_F(wwDBLookupComboKeysTest, CtrlASelectsAllOfATextFoundInTheTable) {
  Combo->ShowMatchText = true;
  ShowAndFocus();
  for (bool ctrlReleasedFirst : {false, true}) {
    SCOPED_TRACE(ctrlReleasedFirst ? "Ctrl released first" : "the letter released first");
    Combo->SetText("");
    Type("ch");
    ASSERT_EQ(Combo->Text(), "Cherry");
    CtrlKey('A', ctrlReleasedFirst);
    EXPECT_EQ(Combo->SelStart(), 0);
    EXPECT_EQ(Combo->SelText(), "Cherry");
    Combo->SelectAll();
    CtrlKey('C', ctrlReleasedFirst);
    EXPECT_EQ(Combo->SelText(), "Cherry") << "after Ctrl+C";
    Type("ba");
    EXPECT_EQ(Combo->Text(), "Banana");
  }
}

// A table field shorter than the text finds the record holding the text's start, which
// still is not the text.
TEST_F(wwDBLookupComboKeysTest, ATextLongerThanTheFieldFindsItsStartButIsNotInTheList) {
  auto* shortNames = new TMemoryDataSet(Form);
  shortNames->Store().AddFieldDef("Name", ftString, 5);
  shortNames->Store().AppendRow({std::string("Pear")});
  shortNames->Store().AppendRow({std::string("Apple")});
  shortNames->Open();
  Combo->SetLookupField("Name");
  Combo->SetLookupTable(shortNames);
  ShowAndFocus();
  DropByKey();
  Type("Apples");
  WaitForSearch();
  EXPECT_EQ(shortNames->FieldByName("Name")->AsString(), "Apple");
  EXPECT_FALSE(Combo->ValueInList());
}

// Delete and Backspace on the whole text of a closed list-style combo: nothing without
// AllowClearKey, an empty text and value with it.
TEST_F(wwDBLookupComboKeysTest, AClosedListStyleComboClearsItsTextOnlyWithAllowClearKey) {
  Combo->SetStyle(csDropDownList);
  ShowAndFocus();
  for (bool allowClear : {false, true}) {
    for (uint16_t key : {VK_DELETE, VK_BACK}) {
      SCOPED_TRACE(std::string(allowClear ? "AllowClearKey, " : "") + "key " + std::to_string(key));
      Combo->AllowClearKey = allowClear;
      Combo->SetLookupValue("2");
      ASSERT_EQ(Combo->Text(), "Banana");
      Combo->SelectAll();
      Key(key);
      EXPECT_EQ(Combo->Text(), allowClear ? "" : "Banana");
      EXPECT_EQ(Combo->LookupValue(), allowClear ? "" : "2");
    }
  }
}

TEST_F(wwDBLookupComboKeysTest, TheWheelMovesADroppedListsHighlightAndLeavesAClosedCombo) {
  Combo->SetLookupValue("1");
  ShowAndFocus();
  TestInput::MouseWheel(Combo, 20, 5, -120);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Grid()->LookupValue(), "1");
  DropByKey();
  TestInput::MouseWheel(Combo, 20, 5, -120);
  EXPECT_EQ(Combo->Grid()->LookupValue(), "2") << "one record down";
  TestInput::MouseWheel(Combo, 20, 5, 120);
  EXPECT_EQ(Combo->Grid()->LookupValue(), "1");
}

TEST_F(wwDBLookupComboKeysTest, AltDownAndF4DropTheListButAltF4DoesNot) {
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    bool Drops;
  };
  ShowAndFocus();
  const std::vector<Case> cases{
      {VK_DOWN, {ssAlt}, true}, {VK_F4, {}, true}, {VK_F4, {ssAlt}, false}, {VK_DOWN, {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.Key) + (c.Shift.Contains(ssAlt) ? " with Alt" : ""));
    Key(c.Key, c.Shift);
    EXPECT_EQ(Combo->IsDroppedDown(), c.Drops);
    Combo->CloseUp(false);
  }
}

TEST_F(wwDBLookupComboKeysTest, EscapeClosesADroppedListWithoutReachingTheCancelButton) {
  ShowAndFocus();
  DropByKey();
  Key(VK_ESCAPE);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(CancelClicks, 0);
  EXPECT_TRUE(Form->Visible());
  EXPECT_TRUE(Combo->Focused());
  // Closed and unchanged, Escape is the dialog's again.
  Key(VK_ESCAPE);
  EXPECT_EQ(CancelClicks, 1);
}

TEST_F(wwDBLookupComboKeysTest, EscapeInAGridHandsTheKeysBackUnlessTheGridIsMirrored) {
  auto* grid = new TwwDBGrid(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 50, 340, 150);
  Combo->SetParent(grid);
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
    grid->SetBiDiMode(mode);
    ShowAndFocus();
    DropByKey();
    Key(VK_ESCAPE);
    EXPECT_FALSE(Combo->IsDroppedDown());
    EXPECT_EQ(grid->Focused(), mode == bdLeftToRight) << mode;
    EXPECT_EQ(Combo->Focused(), mode == bdRightToLeft) << mode;
  }
}

TEST_F(wwDBLookupComboKeysTest, AMirroredComboDropsAListLaidOutRightToLeft) {
  Combo->SetBiDiMode(bdRightToLeft);
  ShowAndFocus();
  DropByKey();
  TwwPopupGrid* list = Combo->Grid();
  EXPECT_EQ(list->BiDiMode(), bdRightToLeft);
  TestInput::WaitUntilIdle();
  auto shot = TestInput::Grab(list);
  // "Banana" in the second row reads from the row's right end.
  const TRect row = list->LayoutRect(list->CellRect(0, 1));
  int left = row.Right, right = -1;
  for (int y = row.Top + 1; y < row.Bottom - 1; ++y)
    for (int x = row.Left + 1; x < row.Right - 1; ++x)
      if (const TColor c = shot->Canvas()->Pixels(x, y);
          (c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(right, row.Right - 8);
  EXPECT_GT(left, row.Left + row.Width() / 3);
}

TEST_F(wwDBLookupComboKeysTest, EnterTakesTheRecordTheSearchFound) {
  ShowAndFocus();
  DropByKey();
  Type("ch");
  Key(VK_RETURN);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Cherry");
  EXPECT_EQ(Combo->LookupValue(), "4");
}

TEST_F(wwDBLookupComboKeysTest, ASearchThatRaisesLeavesTheTextAndTheTableWhereTheyWere) {
  Combo->OnPerformCustomSearch = [this](TObject*, TDataSet* Table, const std::string&,
                                        const std::string&, bool, bool&) {
    Table->Last();
    throw EDatabaseError("the search broke off");
  };
  Fruit->First();
  Combo->SetText("ba");
  EXPECT_THROW(Combo->RestartSearch(), EDatabaseError);
  EXPECT_EQ(Combo->Text(), "ba");
  EXPECT_EQ(CurrentName(), "Apple");
}

// Lookup tables on SQLite: a query that is not live, a table ordered by an index.
class wwDBLookupComboSQLiteTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec("CREATE TABLE name (ID INTEGER PRIMARY KEY, Name VARCHAR(12))");
    Exec("INSERT INTO name VALUES (1, 'Zed'), (2, 'ABC'), (3, 'Abe')");
    Query->SetDatabaseName("TESTDB");
    Query->SQL()->Add("SELECT ID, Name FROM name ORDER BY ID");
    Query->Open();
    Form->SetBounds(60, 40, 300, 200);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, Combo->Height());
    Combo->Selected()->Add("Name\t12\tName");
    Combo->SetLookupTable(Query);
    Combo->SetLookupField("ID");
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Combo->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Combo->Focused(); }));
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }
  void SearchClosed(const std::string& Text) {
    Query->First();
    Combo->SetText(Text);
    Combo->RestartSearch();
  }

  TForm* Form = new TForm(nullptr);
  TwwQuery* Query = new TwwQuery(Form);
  TCountingLookupCombo* Combo = new TCountingLookupCombo(Form);
};

TEST_F(wwDBLookupComboSQLiteTest, DroppedItMatchesPartlyIgnoringCaseClosedOnlyTheExactText) {
  TestInput::KeyPress(Combo, VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  TestInput::TypeText(Combo, "ab");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return !Combo->SearchTimer()->Enabled(); }));
  EXPECT_TRUE(Combo->ValueInList());
  EXPECT_EQ(Query->FieldByName("Name")->AsString(), "ABC");
  Combo->CloseUp(false);

  // Case-sensitivity asked for or not, a closed combo wants the text exactly.
  Combo->SeqSearchOptions = {ssoEnabled};
  SearchClosed("abc");
  EXPECT_FALSE(Combo->ValueInList());
  SearchClosed("AB");
  EXPECT_FALSE(Combo->ValueInList());
  SearchClosed("ABC");
  EXPECT_TRUE(Combo->ValueInList());
  EXPECT_EQ(Query->FieldByName("Name")->AsString(), "ABC");
}

// A live query searches its display field with the case rule of the index it maps to.
TEST_F(wwDBLookupComboSQLiteTest, ALiveQuerySearchesWithTheCaseRuleOfItsFieldsIndex) {
  Exec("CREATE INDEX byName ON name (Name)");
  Query->Close();
  Query->SetRequestLive(true);
  Query->Open();
  ASSERT_TRUE(Query->CanModify());
  TestInput::KeyPress(Combo, VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  TestInput::TypeText(Combo, "ab");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return !Combo->SearchTimer()->Enabled(); }));
  EXPECT_FALSE(Combo->ValueInList()) << "the index heeds case";
  Combo->SetText("");
  TestInput::TypeText(Combo, "Ab");
  ASSERT_TRUE(TestInput::WaitUntil([this] { return !Combo->SearchTimer()->Enabled(); }));
  EXPECT_TRUE(Combo->ValueInList());
  EXPECT_EQ(Query->FieldByName("Name")->AsString(), "Abe");
  Combo->CloseUp(false);
}

// A RovUrevu ordered by a NOCASE index of the display field is searched on that index.
TEST_F(wwDBLookupComboSQLiteTest, ATableOrderedByTheDisplayFieldIsSearchedOnItsIndex) {
  Exec("CREATE INDEX byName ON name (Name COLLATE NOCASE)");
  auto* table = new RovUrevu(Form);
  table->SetDatabaseName("TESTDB");
  table->SetTableName("name");
  table->SetIndexName("byName");
  table->Open();
  Combo->SetLookupTable(table);
  ASSERT_FALSE(Combo->UsesScanSearch());
  TestInput::KeyPress(Combo, VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  for (const char* typed : {"ab", "e"}) {
    TestInput::TypeText(Combo, typed);
    ASSERT_TRUE(TestInput::WaitUntil([this] { return !Combo->SearchTimer()->Enabled(); }));
  }
  EXPECT_TRUE(Combo->ValueInList());
  EXPECT_EQ(table->FieldByName("Name")->AsString(), "Abe");
  EXPECT_EQ(Combo->Grid()->LookupValue(), "3");
}

// The combo as the always-shown cell editor of a data grid.
TEST_F(wwDBLookupComboKeysTest, RightAtTheEndOfTheTextMovesToTheNextCellInTheMiddleTheCaret) {
  auto* grid = new TwwDBGrid(Form);
  auto* source = new TDataSource(Form);
  auto* orders = new TMemoryDataSet(Form);
  orders->Store().AddFieldDef("FruitID", ftInteger);
  orders->Store().AddFieldDef("Note", ftString, 10);
  orders->Store().AppendRow({2, std::string("x")});
  orders->Open();
  source->SetDataSet(orders);
  grid->SetParent(Form);
  grid->SetBounds(0, 50, 340, 150);
  grid->SetOptions(grid->Options() + TwwDBGridOptions{dgAlwaysShowEditor});
  grid->SetDataSource(source);
  Combo->SetParent(grid);
  Combo->SetText("Apple");
  ShowAndFocus();
  const int startCol = grid->Col();

  Combo->SetSelStart(2);
  Combo->SetSelLength(0);
  Key(VK_RIGHT);
  EXPECT_EQ(grid->Col(), startCol);
  EXPECT_EQ(Combo->SelStart(), 3);

  Combo->SetSelStart(5);
  Key(VK_RIGHT);
  EXPECT_EQ(grid->Col(), startCol + 1);
}

}  // namespace
