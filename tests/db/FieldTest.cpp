/*
 * Checks single fields: the class each column type gets, the conversion of text and values both
 * ways, what is refused, and how fields look and are arranged. FieldTest opens a table whose
 * single row is all null and leaves it editing, so that its tests can write at once.
 * FieldLayoutTest uses the table of numbered names instead, with a recording link that shows when
 * a change to a field reaches the controls as LayoutChanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/db/Fields.h"
#include "tests/db/DataSetFixture.h"

namespace {

// One column of each type, one row of null values.
class FieldTest : public ::testing::Test {
 protected:
  FieldTest() {
    for (auto [name, type] : std::vector<std::pair<const char*, TFieldType>>{{"S", ftString},
                                                                             {"Small", ftSmallint},
                                                                             {"Int", ftInteger},
                                                                             {"W", ftWord},
                                                                             {"B", ftBoolean},
                                                                             {"F", ftFloat},
                                                                             {"Cur", ftCurrency},
                                                                             {"D", ftDate},
                                                                             {"T", ftTime},
                                                                             {"DT", ftDateTime},
                                                                             {"Big", ftLargeint},
                                                                             {"Memo", ftMemo},
                                                                             {"Bytes", ftBlob}})
      Table.Store().AddFieldDef(name, type);
    // One null value for each of the 13 columns above; a column added to the list needs this count
    // raised as well.
    Table.Store().AppendRow(TRecordValues(13));
    Table.Open();
    Table.Edit();
  }
  TField* F(const char* Name) { return Table.FieldByName(Name); }
  TMemoryDataSet Table{nullptr};
};

TEST_F(FieldTest, EachColumnTypeGetsItsFieldClassAndCode) {
  const std::vector<std::pair<const char*, const char*>> classes = {
      {"S", "TStringField"},     {"Small", "TSmallintField"}, {"Int", "TIntegerField"},
      {"W", "TWordField"},       {"B", "TBooleanField"},      {"F", "TFloatField"},
      {"Cur", "TCurrencyField"}, {"D", "TDateField"},         {"T", "TTimeField"},
      {"DT", "TDateTimeField"},  {"Big", "TLargeintField"},   {"Memo", "TMemoField"},
      {"Bytes", "TBlobField"}};
  for (auto [name, className] : classes) EXPECT_EQ(F(name)->ClassName(), className) << name;
  // These type codes are pinned as numbers, so a type put in before them in the enumeration would
  // fail here.
  EXPECT_EQ(static_cast<int>(F("Memo")->DataType()), 16);
  EXPECT_EQ(static_cast<int>(ftOraBlob), 30);
  EXPECT_EQ(static_cast<int>(ftOraClob), 31);
  // FieldNo counts from 1 in the order the columns were defined, and Int is the third.
  EXPECT_EQ(F("Int")->FieldNo(), 3);
}

TEST_F(FieldTest, DefaultDisplayWidthsFollowTheType) {
  const std::vector<std::pair<const char*, int>> widths = {
      {"S", 20}, {"Small", 6}, {"Int", 11}, {"W", 5},    {"B", 5},    {"F", 10},
      {"D", 10}, {"T", 10},    {"DT", 18},  {"Big", 15}, {"Memo", 10}};
  for (auto [name, width] : widths) EXPECT_EQ(F(name)->DisplayWidth(), width) << name;
  // A width set by hand takes the place of the type's default.
  F("S")->SetDisplayWidth(7);
  EXPECT_EQ(F("S")->DisplayWidth(), 7);
  EXPECT_EQ(F("Int")->Alignment(), taRightJustify);
  EXPECT_EQ(F("S")->Alignment(), taLeftJustify);
}

TEST_F(FieldTest, TextIsReadInTheFieldsType) {
  struct TCase {
    const char* Field;
    const char* Written;
    const char* Text;
  };
  // Text is read into the field's type and written back in that type's own form: the blanks around
  // -42 go, "t" becomes True, and a time without seconds gains them. 32767 is the most a signed
  // 16-bit number holds, and 9000000000 does not fit in 32 bits. The empty text comes last because
  // it clears Int, which the check after the loop relies on.
  const std::vector<TCase> cases = {
      {"S", "plain", "plain"},
      {"Int", " -42 ", "-42"},
      {"Small", "32767", "32767"},
      {"F", "2.5", "2.5"},
      {"B", "t", "True"},
      {"B", "FALSE", "False"},
      {"D", "3/4/2026", "3/4/2026"},
      {"T", "2:05 PM", "2:05:00 PM"},
      {"DT", "3/4/2026 14:05", "3/4/2026 2:05:00 PM"},
      {"Big", "9000000000", "9000000000"},
      {"Int", "", ""},
  };
  for (const TCase& c : cases) {
    F(c.Field)->SetText(c.Written);
    EXPECT_EQ(F(c.Field)->Text(), c.Text) << c.Field << " <- " << c.Written;
  }
  EXPECT_TRUE(F("Int")->IsNull());
}

TEST_F(FieldTest, ValuesTheTypeDoesNotTakeAreRefusedAndLeaveTheFieldAsItWas) {
  // A value is written first so that a refused write would have something to spoil.
  F("Int")->SetAsInteger(7);
  EXPECT_THROW(F("Int")->SetText("a"), EConvertError);
  // 40000 is above the 32767 of a signed 16-bit number, and a word has no negative values. A
  // number out of range raises EDatabaseError, while text that cannot be read raises
  // EConvertError. 2/30/2026 has the form of a date, but there is no such day.
  EXPECT_THROW(F("Small")->SetAsInteger(40000), EDatabaseError);
  EXPECT_THROW(F("W")->SetAsInteger(-1), EDatabaseError);
  EXPECT_THROW(F("B")->SetText("maybe"), EConvertError);
  EXPECT_THROW(F("D")->SetText("2/30/2026"), EConvertError);
  EXPECT_EQ(F("Int")->AsInteger(), 7);
  EXPECT_TRUE(F("Small")->IsNull());
}

TEST_F(FieldTest, AnIntegerFieldTakesDigitsAndSignsOnly) {
  TField* field = F("Int");
  // The check judges one character, not the whole text. A point is refused by the integer field
  // and taken by the float field, which also takes the E of an exponent.
  EXPECT_FALSE(field->IsValidChar('a'));
  EXPECT_TRUE(field->IsValidChar('-'));
  EXPECT_TRUE(field->IsValidChar('7'));
  EXPECT_FALSE(field->IsValidChar('.'));
  EXPECT_TRUE(F("F")->IsValidChar('.'));
  EXPECT_TRUE(F("F")->IsValidChar('E'));
  EXPECT_TRUE(F("S")->IsValidChar('a'));
}

TEST_F(FieldTest, DisplayTextUsesTheDisplayFormatAndTextDoesNot) {
  auto* price = static_cast<TFloatField*>(F("F"));
  price->SetAsFloat(1234.5);
  // The format adds the thousands separator and the second decimal to the display only. Text keeps
  // the plain form, 1234.5.
  price->SetDisplayFormat("#,##0.00");
  EXPECT_EQ(price->DisplayText(), "1,234.50");
  EXPECT_EQ(price->Text(), "1234.5");
  // D holds a TDateField, so the cast relies on that class deriving from TDateTimeField;
  // static_cast checks nothing at run time.
  auto* when = static_cast<TDateTimeField*>(F("D"));
  when->SetAsDateTime(EncodeDate(2026, 12, 13));
  when->SetDisplayFormat("yyyy-mm-dd");
  EXPECT_EQ(when->DisplayText(), "2026-12-13");
  EXPECT_EQ(when->Text(), "12/13/2026");
  // A null value shows as empty text, not as a formatted zero.
  price->Clear();
  EXPECT_EQ(price->DisplayText(), "");
}

TEST_F(FieldTest, BlobFieldsStreamTheirBytesAndTakeStringLines) {
  auto* bytes = static_cast<TBlobField*>(F("Bytes"));
  // The length is given because the content holds a zero byte, at which a string made from the
  // literal alone would end. The six characters before it, the zero and the x make 8.
  const std::string content("{\\rtf1\0x", 8);
  TMemoryStream in;
  in.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
  // Writing left the position at the end, so it goes back to the start before the field reads.
  in.SetPosition(0);
  bytes->LoadFromStream(&in);
  TMemoryStream out;
  bytes->SaveToStream(&out);
  EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), content);
  EXPECT_EQ(bytes->DisplayText(), "(BLOB)");

  auto* memo = static_cast<TBlobField*>(F("Memo"));
  // The display text stands for the content and tells by its case whether there is one: (Memo)
  // while the field is null, (MEMO) once it holds text.
  EXPECT_EQ(memo->DisplayText(), "(Memo)");
  TStringList lines;
  lines.Add("first");
  lines.Add("second");
  memo->Assign(&lines);
  // Each line ends with a carriage return and line feed, the last one included.
  EXPECT_EQ(memo->AsString(), "first\r\nsecond\r\n");
  EXPECT_EQ(memo->DisplayText(), "(MEMO)");
}

TEST_F(FieldTest, WritesNeedAnEditingDataSetAndAWritableField) {
  // The fixture leaves the dataset editing, so Cancel is needed to reach the state in which a
  // write is refused.
  Table.Cancel();
  EXPECT_THROW(F("S")->SetAsString("x"), EDatabaseError);
  Table.Edit();
  // The dataset is editing again, so the refusal now comes from the field's own flag, as the
  // message shows.
  F("S")->SetReadOnly(true);
  EXPECT_FALSE(F("S")->CanModify());
  try {
    F("S")->SetAsString("x");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Field 'S' cannot be modified");
  }
}

class FieldLayoutTest : public ::testing::Test, public DataSetFixture {};

TEST_F(FieldLayoutTest, OneIndexMoveIsOneLayoutChange) {
  TRecordingLink link(&Source);
  Table.Open();
  TField* name = Table.FieldByName("Name");
  link.Events.clear();
  // Name moves from index 1 to 0 and ID from 0 to 1. Two fields change places, but the controls
  // are told once.
  name->SetIndex(0);
  EXPECT_EQ(link.Events, std::vector<std::string>{"LayoutChanged"});
  EXPECT_EQ(Table.Fields()[0], name);
  EXPECT_EQ(Table.Fields()[1]->FieldName(), "ID");
  EXPECT_EQ(name->Index(), 0);
  // The value still comes from its own column.
  EXPECT_EQ(name->AsString(), "Name 1");
}

TEST_F(FieldLayoutTest, LookLikeChangesAreLayoutChangesOnlyWhenTheyChangeSomething) {
  TRecordingLink link(&Source);
  Table.Open();
  TField* name = Table.FieldByName("Name");
  link.Events.clear();
  name->SetVisible(false);
  // The second call changes nothing and is not told, so four calls make three events.
  name->SetVisible(false);
  name->SetDisplayWidth(30);
  name->SetDisplayLabel("Full name");
  EXPECT_EQ(link.Count("LayoutChanged"), 3);
  EXPECT_EQ(name->DisplayLabel(), "Full name");
}

TEST_F(FieldLayoutTest, FieldsAreFoundByNameWithoutRegardToCase) {
  Table.Open();
  EXPECT_EQ(Table.FindField("name"), Table.FieldByName("NAME"));
  // FindField answers null for an unknown name, whereas FieldByName raises with the name in its
  // message.
  EXPECT_EQ(Table.FindField("Nothing"), nullptr);
  try {
    Table.FieldByName("Nothing");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Field 'Nothing' not found");
  }
  EXPECT_EQ(Table.FieldCount(), 3);
  Table.Close();
  // Fields made for the columns go with the closing.
  EXPECT_EQ(Table.FieldCount(), 0);
}

}  // namespace
