// A Boolean column as other programs store it (-1, 1/0 among 'true'/'false' texts, blanks,
// beginnings like 't', texts no Boolean reads): read, ordered, ranged, searched and deleted by
// what the field reads, never by the stored form.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "tests/db/StoredKeyFixture.h"

namespace {

// A stored SQL literal and what the field reads of it: "True", "False", "" for null, or the
// stored text itself where no Boolean reads it.
struct TStoredFlag {
  const char* Stored;
  const char* Reads;
};

struct TStoredFormsCase {
  const char* Name;
  std::vector<TStoredFlag> Rows;
};

void PrintTo(const TStoredFormsCase& Case, std::ostream* Out) { *Out << Case.Name; }

class SQLiteBooleanKeyTest : public StoredKeyFixture,
                             public ::testing::WithParamInterface<TStoredFormsCase> {
 protected:
  // keyed(ID, Kept BOOLEAN), row n holding Rows[n - 1].
  void MakeFlags() { MakeKeyed("BOOLEAN", Stored()); }
  std::vector<std::string> Stored() const {
    std::vector<std::string> stored;
    for (const TStoredFlag& row : GetParam().Rows) stored.emplace_back(row.Stored);
    return stored;
  }
  // The IDs of the rows that read as Reads, in ID order.
  std::vector<int64_t> IdsReading(const std::string& Reads) const {
    std::vector<int64_t> ids;
    for (size_t n = 0; n < GetParam().Rows.size(); ++n)
      if (GetParam().Rows[n].Reads == Reads) ids.push_back(static_cast<int64_t>(n + 1));
    return ids;
  }
  static std::string Read(TTable& Table) {
    TField* flag = Table.FieldByName("Kept");
    return flag->IsNull() ? "" : flag->AsString();
  }
};

TEST_P(SQLiteBooleanKeyTest, EachStoredFormReadsAsTheFieldReadsIt) {
  MakeFlags();
  auto table = OpenKeyed("");
  for (const TStoredFlag& row : GetParam().Rows) {
    SCOPED_TRACE(row.Stored);
    EXPECT_EQ(Read(*table), row.Reads);
    table->Next();
  }
}

// The index order puts nulls first, then False, True and the texts no Boolean reads in their
// order, equal keys in ID order.
TEST_P(SQLiteBooleanKeyTest, TheIndexOrdersTheRowsByWhatTheyRead) {
  MakeFlags();
  auto table = OpenKeyed("byKept");
  std::vector<int64_t> expected;
  for (const char* reads : {"", "False", "True"})
    for (int64_t id : IdsReading(reads)) expected.push_back(id);
  std::vector<std::pair<std::string, int64_t>> unread;
  for (size_t n = 0; n < GetParam().Rows.size(); ++n) {
    const std::string reads = GetParam().Rows[n].Reads;
    if (reads != "" && reads != "False" && reads != "True")
      unread.emplace_back(reads, static_cast<int64_t>(n + 1));
  }
  std::sort(unread.begin(), unread.end());
  for (const auto& text : unread) expected.push_back(text.second);
  EXPECT_EQ(Ids(*table), expected);
}

TEST_P(SQLiteBooleanKeyTest, ARangeKeepsExactlyTheRowsThatReadInIt) {
  MakeFlags();
  auto table = OpenKeyed("byKept");
  for (bool value : {true, false}) {
    SCOPED_TRACE(value);
    table->SetRange({value}, {value});
    EXPECT_EQ(Ids(*table), IdsReading(value ? "True" : "False"));
    EXPECT_EQ(table->RecordCount(), static_cast<int>(IdsReading(value ? "True" : "False").size()));
  }
}

// Keys are given as the field takes them: a Boolean, its text, a beginning of it or a number.
// Every case stores both values.
TEST_P(SQLiteBooleanKeyTest, FindKeyAndLocateLandOnTheFirstRowThatReadsTheKey) {
  MakeFlags();
  auto table = OpenKeyed("byKept");
  const std::vector<std::pair<Variant, const char*>> keys = {
      {Variant(true), "True"}, {Variant("t"), "True"},    {Variant("TRUE"), "True"},
      {Variant(-1), "True"},   {Variant(false), "False"}, {Variant("f"), "False"},
      {Variant(0), "False"}};
  for (const auto& [key, reads] : keys) {
    SCOPED_TRACE(key.AsString());
    table->First();
    ASSERT_TRUE(table->FindKey({key}));
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), IdsReading(reads).front());
    table->First();
    ASSERT_TRUE(table->Locate("Kept", {key}, {}));
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), IdsReading(reads).front());
  }
}

// The rows left in the file keep the forms they were stored in.
TEST_P(SQLiteBooleanKeyTest, DeletingOverARangeRemovesOnlyItsRows) {
  MakeFlags();
  auto table = OpenKeyed("byKept");
  table->SetRange({false}, {false});
  while (!table->IsEmpty()) table->Delete();
  std::vector<int64_t> kept;
  for (size_t n = 0; n < GetParam().Rows.size(); ++n)
    if (std::string(GetParam().Rows[n].Reads) != "False")
      kept.push_back(static_cast<int64_t>(n + 1));
  EXPECT_EQ(StoredRows(), StoredRowsOf(Stored(), kept));

  // The deletes dropped the key values kept with the rows: the search reads the rows.
  table->CancelRange();
  ASSERT_TRUE(table->FindKey({true}));
  EXPECT_EQ(table->FieldByName("ID")->AsInteger(), IdsReading("True").front());
}

INSTANTIATE_TEST_SUITE_P(StoredForms, SQLiteBooleanKeyTest,
                         ::testing::Values(TStoredFormsCase{"MinusOneAndZero",
                                                            {{"-1", "True"},
                                                             {"0", "False"},
                                                             {"-1", "True"},
                                                             {"0", "False"},
                                                             {"1", "True"},
                                                             {"-1", "True"}}},
                                           TStoredFormsCase{"OneAndZeroAmongTexts",
                                                            {{"'true'", "True"},
                                                             {"0", "False"},
                                                             {"'false'", "False"},
                                                             {"1", "True"},
                                                             {"'TRUE'", "True"},
                                                             {"'False'", "False"},
                                                             {"0", "False"},
                                                             {"1", "True"}}},
                                           TStoredFormsCase{"BlanksBeginningsAndUnreadableTexts",
                                                            {{"'yes'", "yes"},
                                                             {"1", "True"},
                                                             {"''", ""},
                                                             {"'t'", "True"},
                                                             {"NULL", ""},
                                                             {"0", "False"},
                                                             {"' F '", "False"},
                                                             {"'no'", "no"},
                                                             {"'f'", "False"}}}),
                         [](const ::testing::TestParamInfo<TStoredFormsCase>& Info) {
                           return Info.param.Name;
                         });

// What a Boolean field reads of a stored text it takes when assigned, and what it cannot read
// it refuses to take, and raises when the program asks for it as a Boolean.
class SQLiteBooleanTextTest : public SQLiteFixture {};

TEST_F(SQLiteBooleanTextTest, ABooleanFieldReadsAndTakesTheSameTexts) {
  Exec("CREATE TABLE flags (ID INTEGER PRIMARY KEY, Flag BOOLEAN)");
  const std::vector<std::string> texts = {"t", "F", "tRuE", "fals", " true ", "", "yes", "truex"};
  for (const std::string& text : texts) Exec("INSERT INTO flags (Flag) VALUES ('" + text + "')");
  TTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("flags");
  table.Open();
  TField* flag = table.FieldByName("Flag");
  std::vector<Variant> read;
  for (table.First(); !table.Eof(); table.Next()) read.push_back(flag->Value());
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE("'" + texts[i] + "'");
    table.Append();
    if (read[i].IsText()) {
      EXPECT_EQ(read[i].AsString(), texts[i]);
      EXPECT_THROW(flag->SetAsString(texts[i]), EConvertError);
      EXPECT_THROW(read[i].AsBoolean(), EConvertError);
    } else {
      flag->SetAsString(texts[i]);
      EXPECT_EQ(flag->Value(), read[i]);
    }
    table.Cancel();
  }
  EXPECT_EQ(read[5], Variant()) << "a blank text reads as null";
}

}  // namespace
