#include "dataaccess/wwDBLookupList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "tests/dataaccess/wwCityLookupFixture.h"

namespace {

// The list with its layout pass in reach.
class TProbeLookupList : public TwwDBLookupList {
 public:
  using TwwDBLookupList::DataLink;
  using TwwDBLookupList::RebuildLayout;
  using TwwDBLookupList::TwwDBLookupList;
};

// A lookup list placed on a shown form by itself (no combo owns it), over a table of fruit
// (ID, Name, Colour): Apple, Banana, Cherry, then "Fruit N".
class wwDBLookupListTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Form->SetBounds(60, 40, 360, 320);
    Fruit->Store().AddFieldDef("ID", ftInteger);
    Fruit->Store().AddFieldDef("Name", ftString, 12);
    Fruit->Store().AddFieldDef("Colour", ftString, 8);
    const std::vector<std::string> names{"Apple", "Banana", "Cherry"};
    for (int i = 1; i <= 30; ++i)
      Fruit->Store().AppendRow(
          {i, i <= 3 ? names[i - 1] : "Fruit " + std::to_string(i), "c" + std::to_string(i)});
    Fruit->Open();
    List->SetParent(Form);
    List->SetBounds(10, 10, 200, 160);
  }
  void TearDown() override { delete Form; }

  void Link(const std::string& LookupField) {
    List->SetLookupTable(Fruit);
    List->SetLookupField(LookupField);
  }
  void Show() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  }
  int RowHeight() const { return List->DefaultRowHeight(); }
  // The client point in the middle of grid row Row's first cell.
  int RowMiddle(int Row) const { return List->CellRect(0, Row).Top + RowHeight() / 2; }

  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Fruit = new TMemoryDataSet(Form);
  TProbeLookupList* List = new TProbeLookupList(Form);
};

TEST_F(wwDBLookupListTest, ThreeLookupFieldsGiveThreeValueFieldsAndTheirValues) {
  Link("ID;Name;Colour");
  Show();
  TestInput::MouseClick(List, 5, RowMiddle(1));
  EXPECT_EQ(List->ValueField(), Fruit->FieldByName("ID"));
  EXPECT_EQ(List->LookupValue(), "2");
  EXPECT_EQ(List->LookupValue2(), "Banana");
  EXPECT_EQ(List->LookupValue3(), "c2");
}

TEST_F(wwDBLookupListTest, AMissingValueFieldIsReportedOnlyWhenTheTableIsWritten) {
  List->SetLookupField("X");
  try {
    List->SetLookupTable(Fruit);
    FAIL() << "no error";
  } catch (const EInvalidOperation& E) {
    EXPECT_STREQ(E.what(), "Field 'X' not found");
  }
  EXPECT_EQ(List->ValueField(), nullptr);
  // Building the columns again only leaves the grid without them.
  EXPECT_NO_THROW(List->RebuildLayout());
  EXPECT_EQ(List->DataLink()->MappedCount(), 0);
  EXPECT_EQ(List->ValueField(), nullptr);
}

TEST_F(wwDBLookupListTest, TheDisplayFieldIsTheFirstSelectedFieldElseTheValueField) {
  Link("ID");
  EXPECT_EQ(List->DisplayField(), Fruit->FieldByName("ID"));
  List->Selected()->Add("Name\t20\ttitle");
  List->RebuildLayout();
  EXPECT_EQ(List->DisplayField(), Fruit->FieldByName("Name"));
  // An entry without a TAB names no field.
  List->Selected()->SetStrings(0, "Name");
  List->RebuildLayout();
  EXPECT_EQ(List->DisplayField(), Fruit->FieldByName("ID"));
}

// The list picks the record it is clicked on, follows a drag, and fires OnClick on release;
// a press on the title row picks nothing.
TEST_F(wwDBLookupListTest, AListWithoutAComboPicksRowsByClickDragAndKeys) {
  Link("ID");
  List->Selected()->Add("Name\t10\tFruit");
  List->SetOptions({loTitles});
  int clicks = 0;
  List->OnClick = [&](TObject*) { ++clicks; };
  Show();
  EXPECT_EQ(List->FirstDataRow(), 1);

  TestInput::MouseClick(List, 5, RowMiddle(0));
  EXPECT_EQ(List->LookupValue(), "");
  EXPECT_EQ(clicks, 0) << "the title row selects nothing";

  TestInput::MouseClick(List, 5, RowMiddle(2));
  EXPECT_EQ(List->LookupValue(), "2");
  EXPECT_EQ(List->DisplayText(), "Banana");
  EXPECT_EQ(clicks, 1);

  TestInput::MousePress(List, mbLeft, 5, RowMiddle(1));
  TestInput::MouseMove(List, 5, RowMiddle(3), {ssLeft});
  TestInput::MouseRelease(List, mbLeft, 5, RowMiddle(3));
  EXPECT_EQ(List->DisplayText(), "Cherry") << "the row the drag ended on";
  EXPECT_EQ(clicks, 2);

  TestInput::Grab(List);  // the paint marks Cherry's row as the highlighted one
  TestInput::KeyDown(List, VK_DOWN);
  EXPECT_EQ(List->DisplayText(), "Fruit 4");
  TestInput::KeyDown(List, VK_HOME);
  EXPECT_EQ(List->DisplayText(), "Apple");
  EXPECT_EQ(clicks, 4);
}

// The row of the value is highlighted on the screen; the second press of a double click
// fires DblClick and picks nothing.
TEST_F(wwDBLookupListTest, TheValuesRowIsHighlightedAndADoubleClickOnlyFiresDblClick) {
  List->Selected()->Add("Name\t10\tFruit");
  Link("ID");
  Show();
  int doubles = 0;
  List->OnDblClick = [&](TObject*) { ++doubles; };
  TestInput::MouseClick(List, 5, RowMiddle(2));
  ASSERT_EQ(List->DisplayText(), "Cherry");
  TestInput::AdvanceTime(2000);
  auto shot = TestInput::Grab(List);
  EXPECT_EQ(List->HighlightRow(), 2);
  EXPECT_EQ(shot->Canvas()->Pixels(3, RowMiddle(2)), ColorToRGB(clHighlight));
  EXPECT_NE(shot->Canvas()->Pixels(3, RowMiddle(1)), ColorToRGB(clHighlight));

  int clicks = 0;
  List->OnClick = [&](TObject*) { ++clicks; };
  TestInput::MouseDblClick(List, 5, RowMiddle(4));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(clicks, 1) << "only the first press picked a row";
  EXPECT_EQ(List->DisplayText(), "Fruit 5");
}

// The last column takes the rest of the client width, unless the others nearly fill it.
TEST_F(wwDBLookupListTest, TheLastColumnFillsTheClientWidth) {
  List->SetUseTFields(false);
  Link("ID");
  Show();
  struct TCase {
    int FirstChars;
    bool Fills;
  };
  for (const TCase& c : {TCase{6, true}, TCase{40, false}}) {
    List->Selected()->Clear();
    List->Selected()->Add("Name\t" + std::to_string(c.FirstChars) + "\tName");
    List->Selected()->Add("ID\t3\tNo.");
    List->RebuildLayout();
    const int first = List->ColWidths(0);
    SCOPED_TRACE(first);
    if (c.Fills) {
      ASSERT_LT(first, List->ClientWidth() - 15);
      EXPECT_EQ(List->ColWidths(1), List->ClientWidth() - first);
    } else {
      ASSERT_GE(first, List->ClientWidth() - 15);
      EXPECT_LT(List->ColWidths(1), 60) << "keeps the width of its three characters";
    }
  }
  List->Selected()->Clear();
  List->Selected()->Add("Name\t4\tName");
  List->RebuildLayout();
  EXPECT_EQ(List->ColWidths(0), List->ClientWidth()) << "a single column fills the client";
}

// Keys move on from the highlighted record. While the bound field cannot be edited the
// arrows are refused, the page keys are not; Insert never reaches the grid.
TEST_F(wwDBLookupListTest, ArrowsNeedAnEditableFieldAndInsertNeverReachesTheGrid) {
  TMemoryDataSet orders(nullptr);
  orders.Store().AddFieldDef("FruitID", ftInteger);
  orders.Store().AppendRow({3});
  orders.Open();
  TDataSource source(nullptr);
  source.AutoEdit = false;
  source.SetDataSet(&orders);
  Link("ID");
  List->SetDataSource(&source);
  List->SetDataField("FruitID");
  Show();
  EXPECT_EQ(List->LookupValue(), "3") << "the bound field's value";
  List->SetFocus();
  TestInput::Grab(List);
  ASSERT_EQ(List->HighlightRow(), 2);

  const int records = Fruit->RecordCount();
  TestInput::KeyDown(List, VK_INSERT);
  EXPECT_EQ(Fruit->RecordCount(), records);
  EXPECT_EQ(Fruit->State(), dsBrowse);

  const int before = Fruit->RecNo();
  TestInput::KeyDown(List, VK_DOWN);
  EXPECT_EQ(Fruit->RecNo(), before) << "Down refused";
  EXPECT_EQ(List->LookupValue(), "3");
  TestInput::KeyDown(List, VK_NEXT);
  EXPECT_GT(Fruit->RecNo(), 3) << "PageDown moves on from the highlighted record";
  EXPECT_EQ(List->LookupValue(), "3") << "but the value stays with the field";

  List->SetDataSource(nullptr);
}

// A list bound to an order's FruitID, showing the fruit's names, on the shown form.
class wwDBLookupListBoundTest : public wwDBLookupListTest {
 protected:
  void SetUp() override {
    wwDBLookupListTest::SetUp();
    Orders->Store().AddFieldDef("FruitID", ftInteger);
    Orders->Store().AppendRow({3});
    Orders->Open();
    OrderSource->SetDataSet(Orders);
    List->Selected()->Add("Name\t10\tFruit");
    Link("ID");
    List->SetDataSource(OrderSource);
    List->SetDataField("FruitID");
    Show();
    List->SetFocus();
  }

  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* OrderSource = new TDataSource(Form);
};

// Typing goes to the first name that starts with what was typed, in any case, and edits the
// order, never the fruit: a character that no name continues with starts the search anew,
// Backspace takes one back, and Delete changes nothing.
TEST_F(wwDBLookupListBoundTest, TypingSeeksANameAndEditsOnlyTheBoundRecord) {
  struct TCase {
    const char* Typed;
    uint16_t Key;
    const char* Shown;
  } cases[] = {
      {"b", 0, "Banana"},         {"ANA", 0, "Banana"},        {"c", 0, "Cherry"},
      {"fruit 1", 0, "Fruit 10"}, {"2", 0, "Fruit 12"},        {"", VK_BACK, "Fruit 10"},
      {"x", 0, "Fruit 10"},       {"", VK_DELETE, "Fruit 10"}, {"3", 0, "Fruit 13"},
  };
  const int records = Fruit->RecordCount();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key ? std::to_string(c.Key) : c.Typed);
    if (c.Key)
      TestInput::KeyPress(List, c.Key);
    else
      TestInput::TypeText(List, c.Typed);
    EXPECT_EQ(List->DisplayText(), c.Shown);
    EXPECT_EQ(Fruit->FieldByName("Name")->AsString(), c.Shown);
    EXPECT_EQ(Fruit->State(), dsBrowse);
    EXPECT_EQ(Orders->State(), dsEdit);
  }
  EXPECT_EQ(Fruit->RecordCount(), records);
  Orders->Post();
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 13);
}

// Escape shows the order's fruit again; a change of the fruit that another control began is
// not the list's to cancel.
TEST_F(wwDBLookupListBoundTest, EscapeLeavesAnEditOfTheLookupTableAlone) {
  std::vector<std::string> questions;
  const TDialogAnswerer before = SetDialogAnswerer([&](const TDialogRequest& Request) {
    questions.push_back(Request.Text);
    return IDYES;
  });
  TestInput::Grab(List);  // the paint marks Cherry's row as the highlighted one
  TestInput::KeyPress(List, VK_DOWN);
  ASSERT_EQ(List->DisplayText(), "Fruit 4");
  Fruit->Edit();
  Fruit->FieldByName("Colour")->SetAsString("green");
  TestInput::KeyPress(List, VK_ESCAPE);
  SetDialogAnswerer(before);
  EXPECT_EQ(List->DisplayText(), "Cherry");
  EXPECT_TRUE(questions.empty()) << questions.front();
  // Whether or not the list's return to Cherry wrote it, the change stays.
  if (Fruit->State() == dsEdit) Fruit->Post();
  Fruit->Locate("ID", {Variant(4)}, {});
  EXPECT_EQ(Fruit->FieldByName("Colour")->AsString(), "green");
}

// A scroll moves the highlighted row with the records until the next paint decides again;
// one past the visible rows clears it.
TEST_F(wwDBLookupListTest, TheHighlightedRowFollowsAScrollOfTheTable) {
  Link("ID");
  Show();
  TestInput::MouseClick(List, 5, RowMiddle(5));
  ASSERT_EQ(List->LookupValue(), "6");
  TestInput::Grab(List);
  ASSERT_EQ(List->HighlightRow(), 5);
  const int visible = List->VisibleRowCount();
  ASSERT_GT(visible, 6);
  Fruit->First();
  Fruit->MoveBy(visible - 1 + 3);  // three records past the last one shown
  EXPECT_EQ(List->HighlightRow(), 2);
  Fruit->MoveBy(visible);
  EXPECT_EQ(List->HighlightRow(), -1);
}

// A combo bound to an order's CityID over a lookup table of cities that follows a master
// table of countries.
class wwDBLookupListMasterTest : public wwCityLookupFixture {
 protected:
  void SetUp() override {
    wwCityLookupFixture::SetUp();
    Orders->Store().AddFieldDef("CityID", ftInteger);
    Orders->Store().AppendRow({3});
    Combo->SetLookupField("ID");
    BindAndShow("CityID");
  }
};

TEST_F(wwDBLookupListMasterTest, AMasterMoveRefreshesTheCombosValueButASearchDoesNot) {
  Countries->Locate("ID", {Variant(2)}, {});
  EXPECT_EQ(Combo->Text(), "Lyon");
  EXPECT_EQ(Combo->Grid()->LookupValue(), "3");
  Countries->First();
  EXPECT_EQ(Combo->Text(), "") << "Lyon is not among Italy's cities";
  Countries->Next();
  EXPECT_EQ(Combo->Text(), "Lyon");
  // While a search moves the lookup table, its records are not the master's doing.
  ++Cities->FFindDepth;
  Countries->First();
  --Cities->FFindDepth;
  EXPECT_EQ(Combo->Text(), "Lyon");
}

// A combo bound to an order's FruitID over forty fruit whose names run against their keys,
// ordered by a NOCASE index of the name.
class wwDBLookupListIndexedTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec("CREATE TABLE fruit (ID INTEGER PRIMARY KEY, Name VARCHAR(12), Code INTEGER)");
    Exec("CREATE INDEX byName ON fruit (Name COLLATE NOCASE)");
    Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
        "INSERT INTO fruit SELECT i, printf('Item %02d', 41 - i), 10 * i FROM n");
    Fruit->SetDatabaseName("TESTDB");
    Fruit->SetTableName("fruit");
    Fruit->SetIndexName("byName");
    Fruit->Open();
    Orders->Store().AddFieldDef("FruitID", ftInteger);
    Orders->Store().AppendRow({5});
    Orders->Open();
    OrderSource->SetDataSet(Orders);
    Form->SetBounds(60, 40, 300, 200);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, Combo->Height());
    Combo->Selected()->Add("Name\t12\tName");
    Combo->SetLookupTable(Fruit);
    Combo->SetLookupField("ID");
    Combo->SetDataSource(OrderSource);
    Combo->SetDataField("FruitID");
    Form->Show();
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }

  TForm* Form = new TForm(nullptr);
  RovUrevu* Fruit = new RovUrevu(Form);
  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* OrderSource = new TDataSource(Form);
  TwwDBLookupCombo* Combo = new TwwDBLookupCombo(Form);
};

// The value is sought on the key's order; dropped, the list stands in the name's order on the
// value's record, far below the first rows, with that row highlighted.
TEST_F(wwDBLookupListIndexedTest, TheValueIsSoughtByKeyAndTheListDropsOnItsRecord) {
  EXPECT_EQ(Combo->Text(), "Item 36");
  Combo->SetFocus();
  Combo->DropDown();
  ASSERT_TRUE(Combo->IsDroppedDown());
  EXPECT_EQ(Fruit->IndexName(), "byName");
  EXPECT_EQ(Fruit->FieldByName("ID")->AsInteger(), 5);
  TwwPopupGrid* grid = Combo->Grid();
  ASSERT_TRUE(TestInput::WaitUntil([grid] { return grid->HighlightRow() >= 0; }));
  Combo->CloseUp(false);

  Orders->Edit();
  Orders->FieldByName("FruitID")->SetAsInteger(30);
  Orders->Post();
  EXPECT_EQ(Combo->Text(), "Item 11");
  Orders->Edit();
  Orders->FieldByName("FruitID")->SetAsInteger(99);
  Orders->Post();
  EXPECT_EQ(Combo->Text(), "");
}

// Without an index of the lookup field the value is found all the same.
TEST_F(wwDBLookupListIndexedTest, AValueFieldWithoutAnIndexIsFoundAllTheSame) {
  Orders->Edit();
  Orders->FieldByName("FruitID")->SetAsInteger(70);
  Orders->Post();
  Combo->SetLookupField("Code");
  EXPECT_EQ(Combo->Text(), "Item 34");
  EXPECT_EQ(Fruit->FieldByName("ID")->AsInteger(), 7);
}

}  // namespace
