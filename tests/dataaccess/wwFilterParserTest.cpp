// The filter text compiled into the engine's buffer and installed on a SQLite table.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataaccess/wwFilter.h"
#include "dataaccess/wwFilterCodec.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/db/FilterExpression.h"
#include "tests/db/SQLiteFixture.h"

namespace {

// Tests the path from a filter text to the rows it keeps, in two stages. The first group compiles
// a text against a field list, compares the resulting buffer byte by byte or decodes it back into
// a tree, and runs sample records through that tree. The second group installs filters on a SQLite
// table and reads back the IDs still visible. Its tests share the fixture's table, a filter slot
// that is zero while no filter is installed, and a log of the dialogs shown. Each filter call gets
// the slot by reference and updates it, so a test's later calls depend on its earlier ones.
const std::vector<TFieldDef> OrderFields = {
    {"State", ftString, 2}, {"Amount", ftInteger, 0}, {"A", ftInteger, 0},
    {"B", ftInteger, 0},    {"C", ftInteger, 0},
};

// A refused text comes back as an empty buffer, so callers test empty() instead of an optional.
// Nothing is caught here: a conversion error passes straight through to the test.
TwwFilterBuffer Compile(const std::string& Text, std::string* Warning = nullptr) {
  std::string warning;
  std::optional<TwwFilterBuffer> buffer = CompileFilter(Text, OrderFields, warning);
  if (Warning) *Warning = warning;
  return buffer ? *buffer : TwwFilterBuffer();
}

// Copies the bytes out because a field in the buffer need not be aligned for its type. The offset
// is not checked, so the caller must know the buffer is long enough.
int Int16At(const TwwFilterBuffer& Buffer, size_t Offset) {
  int16_t value = 0;
  std::memcpy(&value, Buffer.data() + Offset, sizeof value);
  return value;
}

int32_t Int32At(const TwwFilterBuffer& Buffer, size_t Offset) {
  int32_t value = 0;
  std::memcpy(&value, Buffer.data() + Offset, sizeof value);
  return value;
}

// Little-endian bytes of a record's fields: two int32 values, then int16 values.
std::vector<uint8_t> Record(int32_t Class, int32_t Code, std::vector<int16_t> Words) {
  // Zero filling lets a record with fewer words leave the rest at 0, as the two-word operator
  // records do. At most three words fit: 8 + 3 * 2 = 14 bytes, the step between the record offsets
  // below.
  std::vector<uint8_t> bytes(FilterNodeSize, 0);
  std::memcpy(bytes.data(), &Class, 4);
  std::memcpy(bytes.data() + 4, &Code, 4);
  for (size_t i = 0; i < Words.size(); ++i) std::memcpy(bytes.data() + 8 + 2 * i, &Words[i], 2);
  return bytes;
}

TEST(wwFilterCompileTest, WritesHeaderNodeRecordsAndLiteralsByteForByte) {
  const TwwFilterBuffer buffer = Compile(R"(State = "CA" AND Amount > 100)");
  // Seven records of 14 bytes after these 10 bytes end at 108, where the literals begin; 20 bytes
  // of literals bring the whole to 128. Operand offsets in the records count from the first
  // record, literal offsets from 108.
  TwwFilterBuffer expected = {1, 0, 128, 0, 7, 0, 10, 0, 108, 0};
  const std::vector<std::vector<uint8_t>> records = {
      Record(2, 10, {56, 14}),    // 0: AND of "=" and ">"
      Record(2, 5, {42, 28}),     // 14: Amount > 100
      Record(5, 14, {6, 4, 16}),  // 28: 100, a 32-bit integer of 4 bytes at 16
      Record(4, 13, {2, 9}),      // 42: Amount, the second field, its name at 9
      Record(2, 3, {84, 70}),     // 56: State = "CA"
      Record(5, 14, {1, 3, 6}),   // 70: "CA", a string of 3 bytes at 6
      Record(4, 13, {1, 0}),      // 84: State, the first field, its name at 0
  };
  for (const auto& record : records) expected.insert(expected.end(), record.begin(), record.end());
  const char names[] = "State\0CA\0Amount";
  // sizeof counts the closing zero too, giving 6 + 3 + 7 = 16 bytes. That puts "CA" at 6, Amount
  // at 9 and the integer 100 at 16, as the records expect.
  expected.insert(expected.end(), names, names + sizeof names);
  expected.insert(expected.end(), {100, 0, 0, 0});
  EXPECT_EQ(buffer, expected);
}

// (A > 1 OR B > 2) AND C > 3: the root is the AND, its left operand the OR.
TEST(wwFilterCompileTest, LogicalOperatorsGroupFromTheLeft) {
  const TwwFilterBuffer buffer = Compile("A > 1 OR B > 2 AND C > 3");
  ASSERT_FALSE(buffer.empty());
  EXPECT_EQ(Int32At(buffer, FilterHeaderSize + 4), 10) << "the root is AND";
  // The offset counts from the first record, so the header size is added again when it is
  // followed.
  const int left = Int16At(buffer, FilterHeaderSize + 8);
  EXPECT_EQ(Int32At(buffer, FilterHeaderSize + left + 4), 11) << "its left side is OR";
  std::unique_ptr<TFilterNode> tree = DecodeFilterExpression(buffer);
  ASSERT_TRUE(tree);
  tree->Bind(OrderFields);
  // Values stand in the order of OrderFields, so here A is 2 and B and C are 0. Had AND bound
  // tighter than OR, A > 1 alone would have let this record pass.
  EXPECT_FALSE(tree->Accepts({"", 0, 2, 0, 0})) << "A > 1 alone does not pass C > 3";
  EXPECT_TRUE(tree->Accepts({"", 0, 0, 3, 4}));
}

TEST(wwFilterCompileTest, ALeftOperandThatIsNoFieldIsRefusedWithAWarning) {
  std::string warning;
  EXPECT_TRUE(Compile("10 > Amount", &warning).empty());
  EXPECT_EQ(warning, "10\rField not found in Table. ");
}

TEST(wwFilterCompileTest, TextsThatDoNotCompileGiveNoBuffer) {
  // Six characters over the limit of 64 named in the case below.
  const std::string longName(70, 'Q');
  const struct {
    const char* Why;
    std::string Text;
  } cases[] = {
      {"a doubled comparison sign", "A == 5"},
      {"an unquoted value swallowing the rest", "State = CA AND Amount > 100"},
      {"an unquoted date leaving text over", "A = 12/31/2003"},
      {"an unclosed parenthesis", "(A > 1"},
      {"a missing operand", "A > 1 AND"},
      {"an operand past 64 characters", "A = " + longName},
      {"deep nesting", std::string(500, '(') + "A > 1" + std::string(500, ')')},
  };
  // A refusal has to show as an empty buffer; an exception thrown for one of these texts would
  // fail the test as well.
  for (const auto& c : cases) EXPECT_TRUE(Compile(c.Text).empty()) << c.Why;
}

TEST(wwFilterCompileTest, FieldNamesWithBlanksAndLettersOfAnyScriptReadWhole) {
  const std::vector<TFieldDef> fields = {{"First Name", ftString, 20}, {"Ārsta Nr", ftInteger, 0}};
  std::string warning;
  // Calls CompileFilter directly because the Compile helper is tied to OrderFields.
  std::optional<TwwFilterBuffer> buffer =
      CompileFilter(R"(First Name = "Jo" AND Ārsta Nr > 7)", fields, warning);
  ASSERT_TRUE(buffer) << warning;
  std::unique_ptr<TFilterNode> tree = DecodeFilterExpression(*buffer);
  ASSERT_TRUE(tree);
  tree->Bind(fields);
  EXPECT_TRUE(tree->Accepts({"Jo", 8}));
  // 7 is the boundary: the comparison is strict, so the equal value is left out.
  EXPECT_FALSE(tree->Accepts({"Jo", 7}));
}

TEST(wwFilterCompileTest, ConstantsThatDoNotConvertRaiseConversionErrors) {
  std::string warning;
  // Unlike a text that cannot be parsed, which gives no buffer, a constant unfit for its field's
  // type throws.
  EXPECT_THROW(CompileFilter("Amount > abc", OrderFields, warning), EConvertError);
}

// Any prefix or any corrupted byte of a good buffer decodes to a tree or to nothing; the
// sanitizer builds catch a read outside it.
TEST(wwFilterCompileTest, DecodingRefusesDamagedBuffersWithoutReadingPastThem) {
  const TwwFilterBuffer good = Compile(R"(State = "CA" AND Amount > 100 OR A <> 7)");
  ASSERT_TRUE(DecodeFilterExpression(good));
  // Runs from the empty buffer to one byte short of the whole, and each of these must decode to
  // nothing.
  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(DecodeFilterExpression(TwwFilterBuffer(good.begin(), good.begin() + size)));
  for (size_t i = 0; i < good.size(); ++i) {
    TwwFilterBuffer damaged = good;
    // XOR with a nonzero value changes the byte whatever it held, and the fresh copy keeps the
    // damage to one byte at a time.
    damaged[i] ^= 0x5A;
    // The result is not checked, since a changed byte, in a literal for instance, may still leave
    // a decodable tree.
    DecodeFilterExpression(damaged);
  }
}

// ----- installed on a table -----

class wwFilterTableTest : public SQLiteFixture {
 protected:
  void SetUp() override {
    Application->Initialize();
    SQLiteFixture::SetUp();
    // Records each dialog's text and answers OK at once, so no test waits for a user. The lambda
    // holds this fixture's pointer, which is why TearDown puts the earlier answerer back.
    FOldAnswerer = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Dialogs.push_back(Request.Text);
      return IDOK;
    });
    Exec(
        "CREATE TABLE orders (ID INTEGER PRIMARY KEY, State VARCHAR(2), Amount INTEGER, "
        "Day DATE, Stamp DATETIME, Paid BOOLEAN, Price FLOAT, Cost DECIMAL(10,2), "
        "Small SMALLINT, At TIME)");
    Exec(
        "INSERT INTO orders VALUES "
        "(1, 'CA', 50, '2003-12-31', '2003-12-31 10:00:00', 1, 1.5, 10.25, -3, '08:30:00'), "
        "(2, 'CA', 150, '2004-01-01', '2004-01-01 00:00:00', 0, 2.5, 20.50, 7, '12:00:00'), "
        "(3, 'NY', 250, '2004-01-02', '2003-12-31 10:00:00', 1, 3.5, 30.75, 300, '17:45:00')");
    Table = std::make_unique<TTable>(nullptr);
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName("orders");
    Table->Open();
  }
  void TearDown() override {
    Table.reset();
    SetDialogAnswerer(FOldAnswerer);
    SQLiteFixture::TearDown();
  }
  // Walks the table from its first row, so only rows passing the installed filters are collected.
  // The cursor is left at the end.
  std::vector<int64_t> Ids() {
    std::vector<int64_t> ids;
    for (Table->First(); !Table->Eof(); Table->Next())
      ids.push_back(Table->FieldByName("ID")->AsInteger());
    return ids;
  }

  std::unique_ptr<TTable> Table;
  TFilterHandle Slot = 0;
  std::vector<std::string> Dialogs;

 private:
  TDialogAnswerer FOldAnswerer;
};

const std::vector<int64_t> AllRows = {1, 2, 3};

TEST_F(wwFilterTableTest, AnInstalledFilterKeepsExactlyTheRowsItDescribes) {
  // The cases run in turn on one slot, so each text must replace the one before: were filters to
  // pile up, the second case would keep only row 2. In the third, row 1 gives -50 > -3, row 2
  // gives 50 > 7 and row 3 gives 150 > 300, so only row 2 stays. Row 2's Stamp is exactly
  // midnight, which the strict Stamp < "1/1/2004" leaves out.
  const struct {
    const char* Text;
    std::vector<int64_t> Kept;
  } cases[] = {
      {R"(State = "CA" AND Amount > 100)", {2}},
      {"Amount >= 150 OR Amount < 60", {1, 2, 3}},
      {"(Amount) - (100) > Small", {2}},
      {R"(Day = "1/1/2004")", {2}},
      {R"(Stamp = "12/31/2003 10:00:00")", {1, 3}},
      {R"(Stamp < "1/1/2004")", {1, 3}},
      {R"(At > "12:00:00")", {3}},
      {"Paid = True", {1, 3}},
      {"Price > 2", {2, 3}},
      {"Cost = 20.5", {2}},
      {"Small = 300 OR Small < 0", {1, 3}},
      {R"(State <> "CA")", {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_TRUE(ApplyFilterExpression(c.Text, Table.get(), Slot, false));
    EXPECT_NE(Slot, 0);
    EXPECT_EQ(Ids(), c.Kept);
  }
  EXPECT_TRUE(Dialogs.empty());
}

TEST_F(wwFilterTableTest, AFilterThatCannotBeSetWarnsAndLeavesEveryRowVisible) {
  std::string tooLong;
  // Each value has 58 characters, under the operand limit of 64, while the whole text reaches 17 *
  // 68 + 16 * 4 = 1220 characters.
  for (int i = 0; i < 17; ++i)
    tooLong += (i ? " OR " : "") + std::string(R"(State = ")") + std::string(58, 'x') + '"';
  for (const std::string& text : {std::string("A == 5"), std::string("Amount == 5"), tooLong,
                                  std::string("State = CA AND Amount > 100")}) {
    SCOPED_TRACE(text);
    // Every pass starts with a working filter, so the checks below can tell that a failed change
    // also removes the old one.
    ASSERT_TRUE(ApplyFilterExpression(R"(State = "NY")", Table.get(), Slot, false));
    ASSERT_EQ(Ids(), std::vector<int64_t>{3});
    Dialogs.clear();
    EXPECT_FALSE(ChangeFilterExpression(text, Table.get(), Slot));
    // Only the last dialog is compared, because a compile warning may come before it, as the next
    // test shows.
    EXPECT_EQ(Dialogs.back(), "Fail to set filter");
    EXPECT_EQ(Slot, 0) << "no filter stays installed";
    EXPECT_EQ(Ids(), AllRows) << "the earlier filter is gone too";
  }
}

TEST_F(wwFilterTableTest, AnOperandThatIsNoFieldWarnsBeforeTheFilterFails) {
  EXPECT_FALSE(ChangeFilterExpression("10 > Amount", Table.get(), Slot));
  EXPECT_EQ(Dialogs,
            (std::vector<std::string>{"10\rField not found in Table. ", "Fail to set filter"}));
}

// A memo field maps to no constant type, so the value is read as a second field name, which
// the engine cannot bind.
TEST_F(wwFilterTableTest, TheEngineRefusingTheExpressionAnswersFalse) {
  Table.reset();
  Exec("CREATE TABLE notes (ID INTEGER PRIMARY KEY, Body TEXT)");
  Table = std::make_unique<TTable>(nullptr);
  Table->SetDatabaseName("TESTDB");
  Table->SetTableName("notes");
  Table->Open();
  EXPECT_FALSE(ApplyFilterExpression("Body = Missing", Table.get(), Slot, false));
  EXPECT_EQ(Slot, 0);
  // An arithmetic left side leaves the right operand a field reference too.
  EXPECT_FALSE(ApplyFilterExpression("(ID) * (2) > 4", Table.get(), Slot, false));
}

TEST_F(wwFilterTableTest, AConversionErrorPropagatesWithTheOldFilterRemoved) {
  ASSERT_TRUE(ApplyFilterExpression(R"(State = "NY")", Table.get(), Slot, false));
  EXPECT_THROW(ApplyFilterExpression("Amount > abc", Table.get(), Slot, false), EConvertError);
  // The old filter goes before the new text is compiled, so the exception leaves the slot at zero
  // and all rows visible.
  EXPECT_EQ(Slot, 0);
  EXPECT_EQ(Ids(), AllRows);
}

TEST_F(wwFilterTableTest, AnEmptyTextRemovesTheFilterAndAClosedTableForgetsItsSlot) {
  ASSERT_TRUE(ApplyFilterExpression("Amount > 100", Table.get(), Slot, false));
  ASSERT_EQ(Ids(), (std::vector<int64_t>{2, 3}));
  EXPECT_TRUE(ApplyFilterExpression("", Table.get(), Slot, false));
  EXPECT_EQ(Slot, 0);
  EXPECT_EQ(Ids(), AllRows);
  Table->Close();
  // A made-up leftover handle: with the table closed, the call must succeed, install nothing and
  // reset the slot to zero.
  Slot = 5;
  EXPECT_TRUE(ApplyFilterExpression("Amount > 100", Table.get(), Slot, false));
  EXPECT_EQ(Slot, 0);
}

// A table installing its filter as it opens, before the first records are read.
class TFilterOnOpenTable : public TTable {
 public:
  using TTable::TTable;
  std::string FilterText;
  TFilterHandle FilterHandle = 0;
  bool Installed = false;

 protected:
  // Runs inside Open, so FilterText has to be set before the table is opened. The call passes true
  // as its last argument, where the calls on tables already open pass false.
  void PrepareCursor() override {
    FilterHandle = 0;  // the last cursor took its filter with it
    Installed = ApplyFilterExpression(FilterText, this, FilterHandle, true);
  }
};

TEST_F(wwFilterTableTest, AFilterInstalledWhileOpeningLimitsTheFirstRecordsRead) {
  TFilterOnOpenTable table(nullptr);
  table.SetDatabaseName("TESTDB");
  table.SetTableName("orders");
  table.FilterText = "Amount > 100";
  table.Open();
  EXPECT_TRUE(table.Installed);
  EXPECT_NE(table.FilterHandle, 0);
  EXPECT_EQ(table.RecordCount(), 2);
  // Read without calling First: opening already stands on ID 2, since row 1 with an amount of 50
  // is filtered out.
  EXPECT_EQ(table.FieldByName("ID")->AsInteger(), 2);
}

TEST_F(wwFilterTableTest, TheCallbackFilterIsReplacedAndRemoved) {
  // A slot of its own lets the callback filter stand beside the expression filter and be replaced
  // or removed without touching it.
  TFilterHandle callbackSlot = 0;
  auto keepAbove = [](int64_t Limit) {
    // Limit is captured by value, so the returned filter stays valid after keepAbove has returned.
    return [Limit](TDataSet* DataSet, bool& Accept) {
      Accept = DataSet->FieldByName("Amount")->AsInteger() > Limit;
    };
  };
  ASSERT_TRUE(ApplyFilterExpression(R"(State = "CA")", Table.get(), Slot, false));
  EXPECT_TRUE(InstallCallbackFilter(keepAbove(100), Table.get(), callbackSlot));
  EXPECT_EQ(Ids(), std::vector<int64_t>{2}) << "both filters apply";
  // Had the callback with limit 100 stayed installed, row 1 with its amount of 50 would still be
  // missing.
  EXPECT_TRUE(InstallCallbackFilter(keepAbove(10), Table.get(), callbackSlot));
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2}));
  // A null callback removes the filter. Both CA rows exceed 10, so the rows do not change; the
  // zero slot shows the removal, and the absence of row 3 shows that the State filter is still in
  // force.
  EXPECT_TRUE(InstallCallbackFilter(nullptr, Table.get(), callbackSlot));
  EXPECT_EQ(callbackSlot, 0);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2}));
}

}  // namespace
