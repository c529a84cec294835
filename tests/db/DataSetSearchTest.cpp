/*
 * Checks the ways of finding records and of filling fields that no column stores. Locate moves to
 * a match, Lookup reads one without moving, calculated fields get their value from OnCalcFields,
 * and lookup fields fetch theirs from another dataset or their own. Tests that add fields do so
 * before Open, which matches them with the columns. Bookmarks come last, compared by the order of
 * their records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/db/Fields.h"
#include "tests/db/DataSetFixture.h"
#include "tests/db/PersistentFields.h"

namespace {

class DataSetSearchTest : public ::testing::Test, public DataSetFixture {};

TEST_F(DataSetSearchTest, LocateFindsTheFirstMatchAndTellsTheControls) {
  TRecordingLink link(&Source, 4);
  Table.Open();
  struct TCase {
    const char* Fields;
    std::vector<Variant> Values;
    TLocateOptions Options;
    int Id;  // 0: not found
  };
  // Field names ignore case, values only with loCaseInsensitive. The partial key "Name 1" fits
  // rows 1 and 10, and the first wins. A value is compared in the column's type, so the string "9"
  // finds ID 9, and the price 4.5 is row 3 (3 * 1.5). Fields joined by a semicolon must all match
  // in the same record.
  const std::vector<TCase> cases = {
      {"Name", {"Name 7"}, {}, 7},
      {"name", {"NAME 7"}, {}, 0},
      {"Name", {"NAME 7"}, {loCaseInsensitive}, 7},
      {"Name", {"Name 1"}, {loPartialKey}, 1},
      {"Name", {"name 1"}, {loPartialKey, loCaseInsensitive}, 1},
      {"ID", {9}, {}, 9},
      {"ID", {"9"}, {}, 9},
      {"Price", {4.5}, {}, 3},
      {"ID;Name", {5, "Name 5"}, {}, 5},
      {"ID;Name", {5, "Name 6"}, {}, 0},
  };
  Table.SetRecNo(2);
  for (const TCase& c : cases) {
    link.Events.clear();
    // The cases run on from one another, so a miss must stay on the record the last find left
    // current: the second case stays on 7.
    int before = CurrentId();
    bool found = Table.Locate(c.Fields, c.Values, c.Options);
    EXPECT_EQ(found, c.Id != 0) << c.Fields;
    EXPECT_EQ(CurrentId(), found ? c.Id : before) << c.Fields;
    // A find is told once even when the match is already current, as in the second search for ID
    // 9. A miss is not told.
    EXPECT_EQ(link.Count("DataSetChanged"), found ? 1 : 0);
  }
  // An unknown field raises and is not treated as a search without a match.
  EXPECT_THROW(Table.Locate("Nothing", {1}, {}), EDatabaseError);
}

TEST_F(DataSetSearchTest, LookupReadsWithoutMoving) {
  Table.Open();
  Table.SetRecNo(4);
  EXPECT_EQ(Table.Lookup("ID", {8}, "Name").AsString(), "Name 8");
  // No row has ID 80; the answer is a null value, not an exception.
  EXPECT_TRUE(Table.Lookup("ID", {80}, "Name").IsNull());
  EXPECT_EQ(CurrentId(), 4);
}

TEST_F(DataSetSearchTest, CalculatedFieldsAreFilledForEveryRecordRead) {
  auto* total = new TFloatField(&Table);
  total->SetFieldName("Total");
  total->SetFieldKind(fkCalculated);
  // Fields made beforehand are the dataset's fields: the columns shown need them too.
  for (const char* column : {"ID", "Name", "Price"}) {
    TField* field = CreateField(&Table, column[0] == 'P'   ? ftFloat
                                        : column[0] == 'I' ? ftInteger
                                                           : ftString);
    field->SetFieldName(column);
    field->SetDataSet(&Table);
  }
  total->SetDataSet(&Table);
  std::vector<TDataSetState> states;
  Table.OnCalcFields = [&](TDataSet* DataSet) {
    // The state is noted inside the handler because dsCalcFields holds only while records are
    // being calculated. In that state Total takes a value, while the same write raises in dsEdit
    // below.
    states.push_back(DataSet->State());
    DataSet->FieldByName("Total")->SetAsFloat(DataSet->FieldByName("Price")->AsFloat() * 2);
  };
  TRecordingLink link(&Source, 3);
  Table.Open();
  // The link's window of three rows makes Open read three records, and the handler runs once for
  // each.
  EXPECT_EQ(states, std::vector<TDataSetState>(3, dsCalcFields));
  EXPECT_EQ(Table.State(), dsBrowse);
  // Row 1 has the price 1.5, doubled to 3. Row 10 has 15, doubled to 30.
  EXPECT_DOUBLE_EQ(total->AsFloat(), 3.0);
  Table.SetRecNo(10);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 30.0);
  // Editing a column recalculates the record at once.
  Table.Edit();
  Table.FieldByName("Price")->SetAsFloat(100);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 200.0);
  EXPECT_THROW(total->SetAsFloat(1), EDatabaseError);
  EXPECT_FALSE(total->CanModify());
}

TEST_F(DataSetSearchTest, ALookupFieldShowsTheResultOfTheMatchingRecord) {
  TMemoryDataSet orders(nullptr);
  orders.Store().AddFieldDef("OrderNo", ftInteger);
  orders.Store().AddFieldDef("Customer", ftInteger);
  // Customer 3 exists in Table, 99 does not, and the third order has none. The last two both show
  // an empty text and raise nothing.
  orders.Store().AppendRow({1, 3});
  orders.Store().AppendRow({2, 99});
  orders.Store().AppendRow({3, Variant()});
  for (const char* column : {"OrderNo", "Customer"}) AddPersistentField(&orders, column, ftInteger);
  TField* customerName = AddLookupField(&orders, "CustomerName", "Customer", &Table, "ID", "Name");
  // The dataset looked up in is opened first, so its records are there when orders reads its own.
  Table.Open();
  orders.Open();
  std::vector<std::string> names;
  for (; !orders.Eof(); orders.Next()) names.push_back(customerName->AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Name 3", "", ""}));
}

TEST_F(DataSetSearchTest, ALookupFieldMayLookUpInItsOwnDataSet) {
  TMemoryDataSet people(nullptr);
  people.Store().AddFieldDef("ID", ftInteger);
  people.Store().AddFieldDef("Name", ftString);
  people.Store().AddFieldDef("Parent", ftInteger);
  people.Store().AppendRow({1, "Ada", Variant()});
  people.Store().AppendRow({2, "Ben", 1});
  for (auto [column, type] :
       {std::pair{"ID", ftInteger}, {"Name", ftString}, {"Parent", ftInteger}})
    AddPersistentField(&people, column, type);
  TField* parentName = AddLookupField(&people, "ParentName", "Parent", &people, "ID", "Name");
  people.Open();
  people.Last();
  EXPECT_EQ(parentName->AsString(), "Ada");
  // The search goes by a value that no column stores. Ada has no parent and Ben's parent is Ada,
  // so Ben is the match.
  EXPECT_TRUE(people.Locate("ParentName", {"Ada"}, {}));
  EXPECT_EQ(people.FieldByName("Name")->AsString(), "Ben");
}

TEST_F(DataSetSearchTest, AFieldMadeBeforehandMustNameAColumn) {
  TField* field = new TStringField(&Table);
  field->SetFieldName("Missing");
  field->SetDataSet(&Table);
  // The name is checked on opening, not when it is set. The failed Open leaves the dataset closed,
  // so the field can be renamed and Open tried again.
  EXPECT_THROW(Table.Open(), EDatabaseError);
  EXPECT_FALSE(Table.Active());
  field->SetFieldName("Name");
  Table.Open();
  // One field made by hand is enough to stop the dataset from making its own, so ID and Price have
  // none.
  EXPECT_EQ(Table.FieldCount(), 1);
  EXPECT_EQ(field->AsString(), "Name 1");
  // A field cannot be taken from its dataset while that is open.
  EXPECT_THROW(field->SetDataSet(nullptr), EDatabaseError);
}

TEST_F(DataSetSearchTest, BookmarksCompareByTheRecordsOrder) {
  Table.Open();
  TBookmark first = Table.GetBookmark();
  Table.Last();
  TBookmark last = Table.GetBookmark();
  EXPECT_EQ(Table.CompareBookmarks(first, last), -1);
  EXPECT_EQ(Table.CompareBookmarks(last, first), 1);
  EXPECT_EQ(Table.CompareBookmarks(last, last), 0);
  // An empty bookmark sorts before the first record, yet it is not a valid place to go to.
  EXPECT_EQ(Table.CompareBookmarks(TBookmark(), first), -1);
  EXPECT_FALSE(Table.BookmarkValid(TBookmark()));
}

}  // namespace
