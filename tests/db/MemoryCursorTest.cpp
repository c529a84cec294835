/*
 * Checks the in-memory cursor through a dataset: the order rows are kept in, the numbers an
 * autoincrement column hands out, and the refusal of rows that do not fit. The order is given to
 * the store before the table opens, and the tests then read back through ordinary navigation,
 * which shows the order the cursor serves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/db/DataSetFixture.h"

namespace {

class MemoryCursorTest : public ::testing::Test, public DataSetFixture {
 protected:
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (Table.First(); !Table.Eof(); Table.Next()) ids.push_back(CurrentId());
    return ids;
  }
};

TEST_F(MemoryCursorTest, AnOrderSortsTheRowsAndPlacesPostedOnesByIt) {
  TMemoryCursor& store = Table.Store();
  store.SetOrder("Name");  // as text: "Name 10" comes after "Name 1"
  Table.Open();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 10, 2, 3, 4, 5, 6, 7, 8, 9}));
  Table.Append();
  // Price is left unset here, so this row has a null price when the second order is tried.
  Table.FieldByName("ID")->SetAsInteger(11);
  Table.FieldByName("Name")->SetAsString("Name 0");
  Table.Post();
  EXPECT_EQ(Table.RecNo(), 1);
  EXPECT_EQ(CurrentId(), 11);
  Table.Close();
  store.SetOrder("Price;ID");
  Table.Open();
  EXPECT_EQ(Ids().front(), 11);  // a null price sorts first
  EXPECT_THROW(store.SetOrder("Nothing"), EDatabaseError);
}

TEST_F(MemoryCursorTest, AutoincColumnsNumberTheRowsAddedWithoutANumber) {
  TMemoryDataSet table(nullptr);
  table.Store().AddFieldDef("No", ftAutoInc);
  table.Store().AddFieldDef("Text", ftString);
  table.Store().AppendRow({Variant(), "a"});
  // The explicit 7 moves the counter on: the null before it became 1, and the row appended later
  // gets 8.
  table.Store().AppendRow({7, "b"});
  table.Open();
  table.Append();
  table.FieldByName("Text")->SetAsString("c");
  table.Post();
  std::vector<int64_t> numbers;
  for (table.First(); !table.Eof(); table.Next())
    numbers.push_back(table.FieldByName("No")->AsInteger());
  EXPECT_EQ(numbers, (std::vector<int64_t>{1, 7, 8}));
}

TEST_F(MemoryCursorTest, ARowOfTheWrongWidthIsRefused) {
  EXPECT_THROW(Table.Store().AppendRow({1, "x"}), EDatabaseError);
}

}  // namespace
