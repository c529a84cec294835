// Date, time, date-time and number keys as other programs store them (ISO texts with a blank
// or a "T", with or without seconds, day numbers, both in one column, numbers as texts in a
// column without a type, texts no field reads as its type): ordered, ranged, searched, located
// and deleted by what the field reads, never by the stored form, which SQLite sorts by its
// storage class first.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/db/SQLiteStatement.h"
#include "tests/db/StoredKeyFixture.h"

namespace {

struct TStoredKeyCase {
  const char* Name;
  const char* DeclaredType;
  // Row n holds the n-th SQL literal.
  std::vector<std::string> Stored;
  // The IDs in the order of what the rows read, equal keys in ID order.
  std::vector<int64_t> Order;
  // A range's bounds, as the field reads them, and the IDs it keeps, in its order.
  Variant Low;
  Variant High;
  std::vector<int64_t> InRange;
  // A key and the first row in the order that reads it.
  Variant Sought;
  int64_t Found;
};

void PrintTo(const TStoredKeyCase& Case, std::ostream* Out) { *Out << Case.Name; }

// A date, a time or both as a field reads the ISO text.
Variant Iso(const char* Text) {
  double value = 0;
  if (!TryIsoToDateTime(Text, value)) throw std::invalid_argument(Text);
  return Variant(value);
}

class SQLiteStoredKeyTest : public StoredKeyFixture,
                            public ::testing::WithParamInterface<TStoredKeyCase> {
 protected:
  std::unique_ptr<TTable> OpenStored() {
    MakeKeyed(GetParam().DeclaredType, GetParam().Stored);
    return OpenKeyed("byKept");
  }
};

TEST_P(SQLiteStoredKeyTest, TheIndexOrdersTheRowsByWhatTheyRead) {
  auto table = OpenStored();
  EXPECT_EQ(Ids(*table), GetParam().Order);

  table->SetIndexFieldNames("Kept");
  EXPECT_EQ(Ids(*table), GetParam().Order) << "ordered by the field's name";
}

TEST_P(SQLiteStoredKeyTest, ARangeKeepsExactlyTheRowsThatReadInIt) {
  auto table = OpenStored();
  table->SetRange({GetParam().Low}, {GetParam().High});
  EXPECT_EQ(Ids(*table), GetParam().InRange);
  EXPECT_EQ(table->RecordCount(), static_cast<int>(GetParam().InRange.size()));
}

TEST_P(SQLiteStoredKeyTest, DeletingOverARangeRemovesOnlyItsRows) {
  auto table = OpenStored();
  table->SetRange({GetParam().Low}, {GetParam().High});
  while (!table->IsEmpty()) table->Delete();
  std::vector<int64_t> kept;
  for (int64_t id = 1; id <= static_cast<int64_t>(GetParam().Stored.size()); ++id)
    if (std::find(GetParam().InRange.begin(), GetParam().InRange.end(), id) ==
        GetParam().InRange.end())
      kept.push_back(id);
  EXPECT_EQ(StoredRows(), StoredRowsOf(GetParam().Stored, kept));
}

// FindKey, FindNearest, GotoKey and Locate land on the first row in the order that reads the
// key; after a delete the key values are no longer kept, and the searches read the rows.
TEST_P(SQLiteStoredKeyTest, KeySearchesAndLocateLandOnTheFirstRowThatReadsTheKey) {
  auto table = OpenStored();
  const Variant& sought = GetParam().Sought;
  for (bool afterDelete : {false, true}) {
    SCOPED_TRACE(afterDelete ? "after a delete" : "with the key values kept");
    if (afterDelete) {
      table->Last();
      if (CurrentId(*table) == GetParam().Found) table->Prior();
      table->Delete();
    }
    table->First();
    ASSERT_TRUE(table->FindKey({sought}));
    EXPECT_EQ(CurrentId(*table), GetParam().Found);
    table->Last();
    table->FindNearest({sought});
    EXPECT_EQ(CurrentId(*table), GetParam().Found);
    table->First();
    table->SetKey();
    table->FieldByName("Kept")->SetValue(sought);
    ASSERT_TRUE(table->GotoKey());
    EXPECT_EQ(CurrentId(*table), GetParam().Found);
    table->Last();
    ASSERT_TRUE(table->Locate("Kept", {sought}, {}));
    EXPECT_EQ(CurrentId(*table), GetParam().Found);
    EXPECT_EQ(table->Lookup("Kept", {sought}, "ID"), Variant(GetParam().Found));
  }
}

INSTANTIATE_TEST_SUITE_P(
    StoredForms, SQLiteStoredKeyTest,
    ::testing::Values(
        // 2024-01-04 is day 45295.
        TStoredKeyCase{
            "DatesAsIsoTextsAndDayNumbers",
            "DATE",
            {"'2024-01-07'", "45295", "'2024-01-05'", "45297", "NULL", "'2024-01-03'", "45296"},
            {5, 6, 2, 3, 7, 4, 1},
            Iso("2024-01-04"),
            Iso("2024-01-05"),
            {2, 3, 7},
            Iso("2024-01-05"),
            3},
        TStoredKeyCase{"DateTimesWithABlankOrAT",
                       "DATETIME",
                       {"'2024-01-05 09:00'", "'2024-01-05T08:00'", "'2024-01-05 10:30:00'",
                        "'2024-01-05T10:00:00.500'", "'2024-01-04T23:59'"},
                       {5, 2, 1, 4, 3},
                       Iso("2024-01-05 08:30"),
                       Iso("2024-01-05 10:15"),
                       {1, 4},
                       Iso("2024-01-05 08:00"),
                       2},
        TStoredKeyCase{"DateTimesAsNumbersAndTexts",
                       "TIMESTAMP",
                       {"45296.5", "'2024-01-05 06:00'", "45296.25", "'2024-01-06'", "45295",
                        "'2024-01-04 18:00'"},
                       {5, 6, 2, 3, 1, 4},
                       Iso("2024-01-05"),
                       Iso("2024-01-05 12:00"),
                       {2, 3, 1},
                       Iso("2024-01-05 06:00:00"),
                       2},
        // 'n/a' is no time the field reads: it stays a text, after every time.
        TStoredKeyCase{"TimesWithAndWithoutSecondsAmongUnreadTexts",
                       "TIME",
                       {"'10:00:30'", "'n/a'", "'10:00'", "0.375", "'08:05:00'"},
                       {5, 4, 3, 1, 2},
                       Iso("09:00"),
                       Iso("10:00"),
                       {4, 3},
                       Iso("08:05"),
                       5},
        // The column takes its field's type from the first value, an integer; 'ten' is no
        // number the field reads.
        TStoredKeyCase{"NumbersAsTextsWithoutADeclaredType",
                       "",
                       {"9", "'10'", "11", "'3'", "'ten'", "10"},
                       {4, 1, 2, 6, 3, 5},
                       Variant(5),
                       Variant(10),
                       {1, 2, 6},
                       Variant(10),
                       2}),
    [](const ::testing::TestParamInfo<TStoredKeyCase>& Info) { return Info.param.Name; });

}  // namespace
