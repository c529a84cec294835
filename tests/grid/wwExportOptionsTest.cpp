#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/Exceptions.h"
#include "tests/TestFiles.h"
#include "tests/grid/wwDBGridFixture.h"

namespace fs = std::filesystem;

namespace {

// The fixture's table with a quote in Bob's name, exported into a folder of the test's own.
class wwExportOptionsTest : public wwDBGridFixture {
 protected:
  void SetUp() override {
    wwDBGridFixture::SetUp();
    Open();
    Data->First();
    Data->Next();
    Data->Edit();
    Data->FieldByName("Name")->SetAsString("a\"b");
    Data->Post();
    Data->First();
    Folder =
        fs::temp_directory_path() / ("vadoze-export-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Options()->SetFileName(Target());
    Grid->OnExportField = [](TwwDBGrid*, TField* Field, bool& Accept) {
      Accept = Field->FieldName() == "ID" || Field->FieldName() == "Name";
    };
  }
  void TearDown() override {
    wwDBGridFixture::TearDown();
    fs::remove_all(Folder);
  }
  TwwExportOptions* Options() { return Grid->ExportOptions(); }
  std::string Target() const { return (Folder / "out.txt").string(); }

  fs::path Folder;
};

TEST_F(wwExportOptionsTest, DelimitedTextQuotesValuesWholeAndLeavesNoSeparatorForVetoedColumns) {
  Options()->Options = {esoShowHeader, esoDblQuoteFields, esoShowRecordNo};
  Options()->Save();
  EXPECT_EQ(ReadFile(Target()),
            "\"#\",\"ID\",\"Name\"\r\n"
            "\"1\",\"1\",\"Ann\"\r\n"
            "\"2\",\"2\",\"a\"\"b\"\r\n"
            "\"3\",\"3\",\"Cid\"\r\n");
}

TEST_F(wwExportOptionsTest, SelectedOnlyExportsTheSelectionInDatasetOrder) {
  Data->Last();
  Grid->SelectCurrentRecord();
  Data->First();
  Grid->SelectCurrentRecord();
  Options()->Options = {esoSaveSelectedOnly};
  Options()->Delimiter = ";";
  Options()->Save();
  EXPECT_EQ(ReadFile(Target()), "1;Ann\r\n3;Cid\r\n");
}

TEST_F(wwExportOptionsTest, AFailedExportLeavesTheOldFileAsItWas) {
  WriteFile(Target(), "old");
  Grid->OnExportField = [](TwwDBGrid*, TField*, bool&) { throw Exception("no"); };
  EXPECT_THROW(Options()->Save(), Exception);
  EXPECT_EQ(ReadFile(Target()), "old");
  Options()->SetFileName((Folder / "missing" / "out.txt").string());
  Grid->OnExportField = nullptr;
  EXPECT_THROW(Options()->Save(), EFCreateError);
  EXPECT_FALSE(fs::exists(Folder / "missing"));
}

TEST_F(wwExportOptionsTest, AnExportStartedFromWithinAnExportIsRefused) {
  int refused = 0;
  Grid->OnExportField = [&](TwwDBGrid*, TField*, bool&) {
    try {
      Options()->Save();
    } catch (const EInvalidOperation&) {
      ++refused;
    }
  };
  Options()->Options = {};
  Options()->Save();
  EXPECT_EQ(refused, Grid->GetMappedFieldCount());
  EXPECT_EQ(ReadFile(Target()).substr(0, 6), "1,Ann,");
}

}  // namespace
