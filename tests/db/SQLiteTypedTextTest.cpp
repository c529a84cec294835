// Typed columns (dates, times, numbers) holding texts another program stored that the fields
// cannot read, or blanks: browsing reads them without an error, a blank as null, any other as
// the text it is; the program's own reading as the type refuses them; nothing read is written
// back; Locate and filters take values as the fields read them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"
#include "tests/db/SQLiteFixture.h"

namespace {

const std::vector<std::string> StoredTexts = {"", "  ", "n/a", "9:15", "2024-1-5"};
const std::vector<std::string> TypedColumns = {"D", "T", "DT", "C", "F", "I"};

class SQLiteTypedTextTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    SQLiteFixture::SetUp();
    Saved = FormatSettings;
    FormatSettings.ShortDateFormat = "m/d/yyyy";
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = ':';
    FormatSettings.DecimalSeparator = '.';
  }
  void TearDown() override {
    FormatSettings = Saved;
    SQLiteFixture::TearDown();
  }
  // A table odd(ID, Name, D DATE, T TIME, DT DATETIME, C CURRENCY, F FLOAT, I INTEGER), written
  // by plain SQL as another program writes it: row n holds StoredTexts[n - 1] in every typed
  // column.
  void MakeOddTexts() {
    Exec(
        "CREATE TABLE odd (ID INTEGER PRIMARY KEY, Name VARCHAR(20), D DATE, T TIME, "
        "DT DATETIME, C CURRENCY, F FLOAT, I INTEGER)");
    for (const std::string& text : StoredTexts)
      Exec("INSERT INTO odd (Name, D, T, DT, C, F, I) VALUES ('x', '" + text + "', '" + text +
           "', '" + text + "', '" + text + "', '" + text + "', '" + text + "')");
  }
  std::vector<std::string> Names(TTable& Table) {
    std::vector<std::string> names;
    for (Table.First(); !Table.Eof(); Table.Next())
      names.push_back(Table.FieldByName("Name")->AsString());
    return names;
  }
  TFormatSettings Saved;
};

TEST_F(SQLiteTypedTextTest, TextsATypedFieldCannotReadShowAsTheyStandAndBlanksReadAsNull) {
  MakeOddTexts();
  auto table = OpenTable("odd");
  for (const std::string& text : StoredTexts) {
    for (const std::string& column : TypedColumns) {
      SCOPED_TRACE("'" + text + "' in " + column);
      TField* field = table->FieldByName(column);
      std::string shown, asString, edited;
      ASSERT_NO_THROW(shown = field->DisplayText());
      ASSERT_NO_THROW(asString = field->AsString());
      ASSERT_NO_THROW(edited = field->Text());
      if (Trim(text).empty()) {
        EXPECT_TRUE(field->IsNull());
        EXPECT_EQ(shown, "");
      } else if (text == "9:15" && (column == "T" || column == "DT")) {
        EXPECT_EQ(field->AsDateTime(), EncodeTime(9, 15, 0, 0)) << "the locale's time reads";
      } else {
        EXPECT_FALSE(field->IsNull());
        EXPECT_EQ(shown, text);
        EXPECT_EQ(asString, text);
        EXPECT_EQ(edited, text);
        EXPECT_THROW(field->AsFloat(), EConvertError) << "asked for as its type, it refuses";
        EXPECT_THROW(field->AsDateTime(), EConvertError);
      }
    }
    table->Next();
  }
}

TEST_F(SQLiteTypedTextTest, ReadingAndPostingAnotherFieldLeavesTheStoredTextsAsTheyWere) {
  MakeOddTexts();
  const std::string stored = Scalar(
      "SELECT group_concat(quote(D) || quote(T) || quote(DT) || quote(C) || quote(F) || quote(I), "
      "'|') FROM odd");
  auto table = OpenTable("odd");
  for (table->First(); !table->Eof(); table->Next()) {
    table->Edit();
    table->FieldByName("Name")->SetAsString("edited");
    table->Post();
  }
  EXPECT_EQ(Scalar("SELECT group_concat(quote(D) || quote(T) || quote(DT) || quote(C) || "
                   "quote(F) || quote(I), '|') FROM odd"),
            stored);
  EXPECT_EQ(Scalar("SELECT count(*) FROM odd WHERE Name = 'edited'"), "5");
}

// Each text a typed field reads from the file it takes when assigned, and one it cannot read
// it refuses: reading and assigning agree.
TEST_F(SQLiteTypedTextTest, ATypedFieldReadsAndTakesTheSameTexts) {
  MakeOddTexts();
  Exec(
      "INSERT INTO odd (Name, D, T, DT, C, F, I) VALUES ('y', '5/17/1980', '07:30', "
      "'1980-05-17 07:30:00', ' 12.5 ', '1.25e2', '+42')");
  auto table = OpenTable("odd");
  std::vector<std::vector<Variant>> read;
  for (table->First(); !table->Eof(); table->Next()) {
    read.emplace_back();
    for (const std::string& column : TypedColumns)
      read.back().push_back(table->FieldByName(column)->Value());
  }
  table->Last();
  for (const std::string& column : TypedColumns)
    EXPECT_FALSE(table->FieldByName(column)->Value().IsText()) << column << " reads its type";
  for (size_t row = 0; row < read.size(); ++row) {
    for (size_t c = 0; c < TypedColumns.size(); ++c) {
      TField* field = table->FieldByName(TypedColumns[c]);
      const std::string text =
          row < StoredTexts.size()
              ? StoredTexts[row]
              : Scalar("SELECT " + TypedColumns[c] + " FROM odd WHERE Name = 'y'");
      SCOPED_TRACE("'" + text + "' in " + TypedColumns[c]);
      table->Append();
      if (read[row][c].IsText()) {
        EXPECT_THROW(field->SetAsString(text), EConvertError);
      } else {
        field->SetAsString(text);
        EXPECT_EQ(field->Value(), read[row][c]);
      }
      table->Cancel();
    }
  }
}

// Locate takes a text for a typed field as assigning it does, however the date is written.
TEST_F(SQLiteTypedTextTest, LocateFindsADateGivenAsText) {
  Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Born DATE)");
  Exec(
      "INSERT INTO people (Name, Born) VALUES ('Ann', '1975-01-02'), ('Bob', '1980-05-17'), "
      "('Cy', 'unknown'), ('Di', '')");
  for (const bool indexed : {false, true}) {
    if (indexed) Exec("CREATE INDEX ByBorn ON people (Born)");
    auto table = OpenTable("people");
    if (indexed) table->SetIndexName("ByBorn");
    for (const char* text : {"5/17/1980", "1980-05-17", " 5/17/80 "}) {
      for (const TLocateOptions options :
           {TLocateOptions(), TLocateOptions{loCaseInsensitive}, TLocateOptions{loPartialKey},
            TLocateOptions{loCaseInsensitive, loPartialKey}}) {
        SCOPED_TRACE(std::string(text) + (indexed ? " by the index" : ""));
        table->First();
        ASSERT_TRUE(table->Locate("Born", {Variant(text)}, options));
        EXPECT_EQ(table->FieldByName("Name")->AsString(), "Bob");
      }
    }
    EXPECT_TRUE(table->Locate("Born", {Variant("unknown")}, TLocateOptions()));
    EXPECT_EQ(table->FieldByName("Name")->AsString(), "Cy") << "an unread text finds itself";
    EXPECT_FALSE(table->Locate("Born", {Variant("5/18/1980")}, TLocateOptions()));
  }
}

// A condition on a typed column keeps only the rows whose value, as the field reads it, meets
// it: a text the field cannot read meets none.
TEST_F(SQLiteTypedTextTest, AFilterKeepsOnlyRowsWhoseReadValueMeetsTheCondition) {
  Exec(
      "CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Born DATE, K BOOLEAN, "
      "Paid CURRENCY)");
  Exec(
      "INSERT INTO people (Name, Born, K, Paid) VALUES ('new', '2024-03-01', 'true', '12.5'), "
      "('old', '1990-01-01', 'false', '3'), ('odd', 'garbage', 'yes', 'n/a'), "
      "('blank', '', '', '')");
  auto table = OpenTable("people");
  struct TCondition {
    TFilterOperator Operator;
    const char* Column;
    Variant Value;
    std::vector<std::string> Kept;
  };
  const std::vector<TCondition> conditions = {
      {foGreaterOrEqual, "Born", Variant(EncodeDate(2024, 1, 1)), {"new"}},
      {foGreaterOrEqual, "Born", Variant("1/1/2024"), {"new"}},
      {foGreater, "Born", Variant(EncodeDate(2024, 1, 1)), {"new"}},
      {foNotEqual, "Born", Variant(EncodeDate(2024, 3, 1)), {"old"}},
      {foGreaterOrEqual, "K", Variant(true), {"new"}},
      {foLess, "K", Variant(true), {"old"}},
      {foGreaterOrEqual, "Paid", Variant(10.0), {"new"}},
      {foGreater, "Paid", Variant(1), {"new", "old"}},
  };
  for (const TCondition& condition : conditions) {
    SCOPED_TRACE(std::string(condition.Column) + " " + condition.Value.AsString());
    const TFilterHandle filter = table->AddFilter(
        TFilterNode::Operator(condition.Operator, TFilterNode::Field(condition.Column),
                              TFilterNode::Constant(condition.Value)));
    table->ActivateFilter(filter);
    EXPECT_EQ(Names(*table), condition.Kept);
    table->DropFilter(filter);
  }
}

}  // namespace
