// A grid over a SQLite file whose date, time and number columns hold blanks and texts another
// program stored that the fields cannot read: it paints every row, walks every row and exports
// them with no error, showing each unread text as it stands.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Database.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "grid/wwExportOptions.h"
#include "tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The blanks must stay in the first two places, because the test tells them from the unreadable
// texts by index. A text goes into SQL between single quotes without escaping, so it must not
// contain one.
const std::vector<std::string> StoredTexts = {"", "  ", "n/a", "9:15", "2024-1-5"};

class wwDBGridTypedTextTest : public ::testing::Test {
 protected:
  // The file is created through the alias before any SQL runs on it. The process number in the
  // folder's name keeps test runs at the same time apart, and leftovers under that name are
  // removed first.
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("vadoze-typed-text-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Session().AddAlias("ODDTEXTS", (Folder / "odd.sqlite").string());
    Session().OpenDatabase("ODDTEXTS")->OpenOrCreate();
    Run("CREATE TABLE odd (ID INTEGER PRIMARY KEY, Name VARCHAR(10), D DATE, T TIME, "
        "DT DATETIME, C CURRENCY, F FLOAT, I INTEGER)");
    // Puts one text into all six typed columns of a row. SQLite keeps text it cannot convert even
    // in a numeric column, so "n/a" is really stored there. ID is left out and numbered by SQLite,
    // so text n ends up in row n + 1.
    for (size_t n = 0; n < StoredTexts.size(); ++n) {
      const std::string text = "'" + StoredTexts[n] + "'";
      Run("INSERT INTO odd (Name, D, T, DT, C, F, I) VALUES ('Row " + std::to_string(n + 1) +
          "', " + text + ", " + text + ", " + text + ", " + text + ", " + text + ", " + text + ")");
    }
    Table->SetDatabaseName("ODDTEXTS");
    Table->SetTableName("odd");
    Source->SetDataSet(Table);
    Form->SetBounds(40, 30, 760, 300);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 740, 260);
    // Collects the errors that reach the application, so that a test can compare the list with an
    // empty one.
    Application->OnException = [this](TObject*, Exception* E) { Errors.push_back(E->Message); };
  }
  // The handler goes first because it refers to this fixture. The form, and with it the table,
  // goes before the databases are closed and the folder is removed.
  void TearDown() override {
    Application->OnException = nullptr;
    delete Form;
    Session().DeleteAlias("ODDTEXTS");
    Session().CloseDatabases();
    fs::remove_all(Folder);
  }
  // Plain SQL on the file, as another program writes it.
  static void Run(const std::string& Sql) {
    TQuery query(nullptr);
    query.SetDatabaseName("ODDTEXTS");
    query.SQL()->Add(Sql);
    query.ExecSQL();
  }
  // The dark (text) pixels the grid painted in data row Row, cell Col.
  int DarkPixels(int Col, int Row) const {
    const TRect cell = Grid->CellRect(Col, Row);
    int dark = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      for (int x = cell.Left; x < cell.Right; ++x) {
        const TColor p = Grid->Surface()->Canvas()->Pixels(x, y);
        // Adds the three colour channels: black gives 0 and counts, white gives 765 and does not,
        // and a mid grey of 128 each gives 384 and does not either.
        dark += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 200;
      }
    return dark;
  }
  // The result includes the indicator columns, as CellRect expects; it is -1 when the field is not
  // mapped.
  int ColumnOf(const std::string& FieldName) const {
    for (int i = 0; i < Grid->GetMappedFieldCount(); ++i)
      if (Grid->GetMappedField(i)->FieldName() == FieldName) return i + Grid->IndicatorCols();
    return -1;
  }

  fs::path Folder;
  std::vector<std::string> Errors;
  TForm* Form = new TForm(nullptr);
  TTable* Table = new TTable(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
};

TEST_F(wwDBGridTypedTextTest, EveryRowPaintsAndBrowsesWithoutAnError) {
  Table->Open();
  Grid->SetDataSource(Source);
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  // Paints at once, so that errors raised by painting are in the list before it is checked and the
  // pixels read below are current.
  Grid->Repaint();
  EXPECT_EQ(Errors, std::vector<std::string>{});
  const int name = ColumnOf("Name"), dateTime = ColumnOf("DT"), integer = ColumnOf("I");
  ASSERT_GE(name, 0);
  const int firstRow = Grid->FixedRows();
  for (size_t n = 0; n < StoredTexts.size(); ++n) {
    SCOPED_TRACE("row " + std::to_string(n + 1));
    const int row = firstRow + static_cast<int>(n);
    EXPECT_GT(DarkPixels(name, row), 0) << "the row is painted";
    // Rows 1 and 2 hold the blanks, whose number cell stays empty; rows 3 to 5 must show some text
    // in the date/time and the number cell.
    if (n < 2) {
      EXPECT_EQ(DarkPixels(integer, row), 0) << "a blank reads as null";
    } else {
      EXPECT_GT(DarkPixels(dateTime, row), 0) << "an unread text shows as it stands";
      EXPECT_GT(DarkPixels(integer, row), 0);
    }
  }
  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Grid->Focused(); }));
  // Starts at 2 because the grid opens on record 1, so each press should land on recNo.
  for (int recNo = 2; recNo <= static_cast<int>(StoredTexts.size()); ++recNo) {
    TestInput::KeyPress(Grid, VK_DOWN);
    // Stops waiting on an error too, so that the next line reports its message instead of the wait
    // running out.
    ASSERT_TRUE(TestInput::WaitUntil([&] { return Table->RecNo() == recNo || !Errors.empty(); }));
    EXPECT_EQ(Errors, std::vector<std::string>{});
  }
  for (const TwwGridExportType type : {wwgetTxt, wwgetHTML, wwgetSYLK}) {
    Grid->ExportOptions()->ExportType = type;
    Grid->ExportOptions()->SetFileName((Folder / "out").string());
    ASSERT_NO_THROW(Grid->ExportOptions()->Save());
    // Looks for one of the unreadable texts in the file, which shows that the export wrote it and
    // did not leave it blank.
    EXPECT_NE(ReadFile(Folder / "out").find("n/a"), std::string::npos) << type;
  }
}

}  // namespace
