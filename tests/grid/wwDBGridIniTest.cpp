/*
 * Checks how a grid's column layout travels between its Selected list, or the dataset's fields,
 * and an ini file or the registry. Most tests write or save a stored layout, load it and compare
 * the tab-separated entries, the file text and the collected warnings. The fixture's own grid
 * loads and saves only when a test calls it to, while the enabled grids built here load with their
 * window and save when freed. A stored layout sits in section FG, the form's name followed by the
 * grid's, so a grid must have its name before it loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "platform/Registry.h"
#include "tests/TestFiles.h"
#include "tests/grid/wwDBGridFixture.h"

namespace fs = std::filesystem;

namespace {

// Grid "G" on form "F", its layout kept in a folder of the test's own; warnings are
// collected instead of shown.
class wwDBGridIniTest : public wwDBGridFixture {
 protected:
  void SetUp() override {
    wwDBGridFixture::SetUp();
    // The process id and the test's name keep runs side by side out of each other's folder;
    // anything left under the same name is removed first.
    Folder =
        fs::temp_directory_path() / ("vadoze-gridini-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    // An unset variable leaves OldConfigHome empty, which TearDown takes as the sign to unset it
    // again.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) OldConfigHome = old;
    ::setenv("XDG_CONFIG_HOME", Folder.c_str(), 1);
    Form->SetName("F");
    Grid->SetName("G");
    // The columns then come from the Selected list alone, so a test can work on entries without
    // opening the table.
    Grid->SetUseTFields(false);
    Grid->IniAttributes()->SetFileName(IniFile());
    Answered = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Warnings.push_back(Request.Text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetDialogAnswerer(Answered);
    // Frees the form and its grids while the folder and the changed environment still stand,
    // because an enabled grid writes its layout when it is freed.
    wwDBGridFixture::TearDown();
    if (OldConfigHome.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", OldConfigHome.c_str(), 1);
    fs::remove_all(Folder);
  }
  std::string IniFile() const { return (Folder / "layout.ini").string(); }
  // A grid "G" in place of the fixture's, loading and saving its layout by itself.
  TwwDBGrid* EnabledGridWithItsWindow() {
    // Gives up the name G first, so that only the new grid answers to section FG.
    Grid->SetName("Other");
    auto* grid = new TwwDBGrid(Form);
    grid->SetName("G");
    grid->SetUseTFields(false);
    grid->IniAttributes()->SetFileName(IniFile());
    // The file name and Enabled must be set before HandleNeeded, since the layout is read when the
    // window is created.
    grid->IniAttributes()->Enabled = true;
    grid->SetParent(Form);
    grid->HandleNeeded();
    return grid;
  }
  std::vector<std::string> SelectedLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Grid->Selected()->Count(); ++i)
      lines.push_back(Grid->Selected()->Strings(i));
    return lines;
  }

  fs::path Folder;
  std::string OldConfigHome;
  TDialogAnswerer Answered;
  std::vector<std::string> Warnings;
};

// An entry holds field, width, title, a T or F flag and a group title. A missing flag is written
// as F and a missing or empty group is left out, so "CustNo\t20\tTitle" becomes
// CustNo=20;;Title;;F.
TEST_F(wwDBGridIniTest, SavesEachColumnUnderTheFormAndGridSection) {
  SetLines(Grid->Selected(), {"CustNo\t20\tTitle", "Name\t12\tWho\tT\tPerson", "Notes\t5\tN\tF\t"});
  Grid->SaveToIniFile();
  EXPECT_EQ(ReadFile(IniFile()),
            "[FG]\nCustNo=20;;Title;;F\nName=12;;Who;;T;;Person\nNotes=5;;N;;F\n");
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(wwDBGridIniTest, SavingNoColumnsLeavesTheStoredLayoutAlone) {
  WriteFile(IniFile(), "[FG]\nCustNo=10;;A;;F\n");
  Grid->Selected()->Clear();
  Grid->SaveToIniFile();
  EXPECT_EQ(ReadFile(IniFile()), "[FG]\nCustNo=10;;A;;F\n");
}

// With "##" as delimiter a single # belongs to the text, so 10##A#B##T gives the title A#B. Two
// delimiters in a row give an empty title and do not shift the flag into its place.
TEST_F(wwDBGridIniTest, LoadingSplitsValuesAtWholeDelimiters) {
  struct Case {
    std::string Delimiter, Stored, Entry;
  } cases[] = {
      {";;", "10;;A;;F", "CustNo\t10\tA\tF"},
      {"##", "10##A#B##T", "CustNo\t10\tA#B\tT"},
      {";;", "10;;;;F", "CustNo\t10\t\tF"},
  };
  for (const Case& c : cases) {
    WriteFile(IniFile(), "[FG]\nCustNo=" + c.Stored + "\n");
    Grid->IniAttributes()->Delimiter = c.Delimiter;
    Grid->LoadFromIniFile();
    EXPECT_EQ(SelectedLines(), std::vector<std::string>{c.Entry}) << c.Stored;
  }
}

// Loading is all or nothing: CustNo is well formed but is dropped along with the two bad values,
// and those two give one warning between them.
TEST_F(wwDBGridIniTest, AValueWithoutTheDelimiterKeepsTheLayoutAndWarnsOnce) {
  SetLines(Grid->Selected(), {"Name\t12\tWho"});
  WriteFile(IniFile(), "[FG]\nCustNo=10;;A;;F\nName=12\nID=3\n");
  Grid->LoadFromIniFile();
  EXPECT_EQ(Warnings, std::vector<std::string>{"Key Delimiter Not Found"});
  EXPECT_EQ(SelectedLines(), std::vector<std::string>{"Name\t12\tWho"});
}

// Names match without regard to case: the stored "name" replaces the entry Name and brings its own
// spelling. Price is not in the file, so it stays as it was, after the stored columns.
TEST_F(wwDBGridIniTest, CheckNewFieldsKeepsColumnsAddedSinceTheSave) {
  SetLines(Grid->Selected(), {"Name\t12\tWho", "Price\t8\tCost"});
  WriteFile(IniFile(), "[FG]\nname=20;;Person;;T\n");
  Grid->IniAttributes()->CheckNewFields = true;
  Grid->LoadFromIniFile();
  EXPECT_EQ(SelectedLines(), (std::vector<std::string>{"name\t20\tPerson\tT", "Price\t8\tCost"}));
}

// Each call stops at its first problem, so each case yields one warning from the save and one from
// the load. The second case shows the differing order: with both a bad folder and no delimiter,
// saving reports the folder and loading the delimiter.
TEST_F(wwDBGridIniTest, SettingsThatCannotWorkAreReportedInTheirOrder) {
  struct Case {
    bool Registry;
    std::string FileName, Delimiter, Save, Load;
  } cases[] = {
      {true, "", "", "FileName required when saving to registry",
       "FileName required when saving to registry"},
      {false, "/no/such/folder/x.ini", "", "Directory does not exist", "Key delimiter required"},
      {false, "/no/such/folder/x.ini", ";;", "Directory does not exist",
       "Directory does not exist"},
      {false, "x.ini", "", "Key delimiter required", "Key delimiter required"},
  };
  SetLines(Grid->Selected(), {"Name\t12\tWho"});
  for (const Case& c : cases) {
    Grid->IniAttributes()->SaveToRegistry = c.Registry;
    Grid->IniAttributes()->SetFileName(c.FileName);
    Grid->IniAttributes()->Delimiter = c.Delimiter;
    Warnings.clear();
    Grid->SaveToIniFile();
    Grid->LoadFromIniFile();
    EXPECT_EQ(Warnings, (std::vector<std::string>{c.Save, c.Load})) << c.FileName;
    // Neither the refused save nor the refused load may touch the columns.
    EXPECT_EQ(SelectedLines(), std::vector<std::string>{"Name\t12\tWho"});
  }
}

// Unlike the registry, where an empty name is reported, an ini layout without a name is skipped
// silently.
TEST_F(wwDBGridIniTest, WithoutAnyFileNameNothingIsReadOrWritten) {
  Grid->IniAttributes()->SetFileName("");
  SetLines(Grid->Selected(), {"Name\t12\tWho"});
  Grid->SaveToIniFile();
  Grid->LoadFromIniFile();
  EXPECT_TRUE(Warnings.empty());
  EXPECT_EQ(SelectedLines(), std::vector<std::string>{"Name\t12\tWho"});
  EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(wwDBGridIniTest, TheRegistryKeepsTheLayoutInASubkeyReplacedWhole) {
  Grid->IniAttributes()->SaveToRegistry = true;
  Grid->IniAttributes()->SetFileName("Software\\Vadoze\\Grids");
  SetLines(Grid->Selected(), {"Name\t12\tWho", "Price\t8\tCost"});
  Grid->SaveToIniFile();
  // Name is missing from the second save, so it would come back in the load below if the subkey
  // were merged instead of replaced.
  SetLines(Grid->Selected(), {"Price\t9\tCost\tT"});
  Grid->SaveToIniFile();
  Grid->Selected()->Clear();
  Grid->LoadFromIniFile();
  EXPECT_EQ(SelectedLines(), std::vector<std::string>{"Price\t9\tCost\tT"});
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Software\\Vadoze\\Grids\\FG", false));
  EXPECT_EQ(registry.ReadString("Price"), "9;;Cost;;T");
}

// With UseTFields the columns are the dataset's fields: a loaded layout orders, sizes, titles
// and hides them.
TEST_F(wwDBGridIniTest, WithUseTFieldsALoadedLayoutIsShownAgain) {
  Grid->SetUseTFields(true);
  Open();
  TField* name = Data->FieldByName("Name");
  name->SetIndex(0);
  name->SetDisplayWidth(15);
  name->SetDisplayLabel("Who");
  Data->FieldByName("Price")->SetVisible(false);
  Grid->SaveToIniFile();
  // Undoes order, width, title and visibility, so that what is checked below can come only from
  // the load.
  name->SetIndex(1);
  name->SetDisplayWidth(5);
  name->SetDisplayLabel("Name");
  Data->FieldByName("Price")->SetVisible(true);
  Grid->LoadFromIniFile();
  std::vector<std::string> shown;
  for (int i = 0; i < Grid->GetMappedFieldCount(); ++i)
    shown.push_back(Grid->GetMappedField(i)->FieldName());
  EXPECT_EQ(shown, (std::vector<std::string>{"Name", "ID", "Born"}));
  EXPECT_EQ(name->DisplayLabel(), "Who");
  // A column is as wide as its display width in zeros of the grid's font plus 4 pixels, here 15
  // zeros and 4.
  EXPECT_EQ(Grid->ColWidths(Grid->IndicatorCols()), 15 * Zero() + 4);
}

// The layout is read when the grid gets its window, before it has a dataset; binding one
// applies it.
TEST_F(wwDBGridIniTest, WithUseTFieldsAnEnabledGridShowsItsStoredLayoutOnceBound) {
  WriteFile(IniFile(), "[FG]\nPrice=9;;Cost;;F\nID=4;;No;;F\n");
  Grid->SetName("Other");
  auto* grid = new TwwDBGrid(Form);
  grid->SetName("G");
  grid->IniAttributes()->SetFileName(IniFile());
  grid->IniAttributes()->Enabled = true;
  grid->SetParent(Form);
  grid->HandleNeeded();
  Data->Open();
  grid->SetDataSource(Source);
  // Only the two stored fields remain, in the file's order: Price comes before ID although the
  // table defines ID first.
  ASSERT_EQ(grid->GetMappedFieldCount(), 2);
  EXPECT_EQ(grid->GetMappedField(0)->FieldName(), "Price");
  EXPECT_EQ(grid->GetMappedField(0)->DisplayLabel(), "Cost");
  EXPECT_EQ(grid->GetMappedField(0)->DisplayWidth(), 9);
  EXPECT_EQ(grid->GetMappedField(1)->FieldName(), "ID");
}

// A key stored twice is one column (the first), a name in another case too, and no part of a
// value is longer than a title can use.
TEST_F(wwDBGridIniTest, ADuplicateKeyCountsOnceAndLongPartsAreCut) {
  // Long enough to show that each part is cut by itself after the split: the T behind the title
  // and the group behind that are still found, and both texts end at 1024 characters.
  const std::string title(2'000'000, 't');
  WriteFile(IniFile(), "[FG]\nName=12;;Who;;F\nPrice=8;;" + title + ";;T;;" + title +
                           "\nname=3;;Again;;F\nName=4;;More;;F\n");
  Grid->LoadFromIniFile();
  // Four keys give two columns, since name=3 and the second Name=4 both count as repeats of
  // Name=12.
  ASSERT_EQ(SelectedLines().size(), 2u);
  EXPECT_EQ(SelectedLines()[0], "Name\t12\tWho\tF");
  const std::vector<std::string> price = SplitEntry(SelectedLines()[1], '\t');
  ASSERT_EQ(price.size(), 5u);
  EXPECT_EQ(price[2], std::string(1024, 't'));
  EXPECT_EQ(price[3], "T");
  EXPECT_EQ(price[4], std::string(1024, 't'));
}

TEST_F(wwDBGridIniTest, AnEnabledGridLoadsWithItsWindowAndSavesWhenFreed) {
  WriteFile(IniFile(), "[FG]\nName=15;;Person;;F\n");
  TwwDBGrid* grid = EnabledGridWithItsWindow();
  EXPECT_EQ(grid->Selected()->Count(), 1);
  EXPECT_EQ(grid->Selected()->Strings(0), "Name\t15\tPerson\tF");
  // Changes the list after the load, so the file can gain Price only through the save made on
  // deletion.
  grid->Selected()->Add("Price\t8\tCost");
  delete grid;
  EXPECT_EQ(ReadFile(IniFile()), "[FG]\nName=15;;Person;;F\nPrice=8;;Cost;;F\n");
}

// Freed with its form, the grid stands on no form any more: a form built in code is named by
// the section it was read from all the same.
TEST_F(wwDBGridIniTest, AGridFreedWithItsFormSavesWhereItLoaded) {
  WriteFile(IniFile(), "[FG]\nName=15;;Person;;F\n");
  TwwDBGrid* grid = EnabledGridWithItsWindow();
  ASSERT_EQ(grid->Selected()->Count(), 1);
  // The width goes from 15 to 17 so that the file shows whether a save took place.
  grid->Selected()->SetStrings(0, "Name\t17\tPerson\tF");
  delete Form;
  // TearDown deletes Form again, which does nothing on null.
  Form = nullptr;
  EXPECT_EQ(ReadFile(IniFile()), "[FG]\nName=17;;Person;;F\n");
}

}  // namespace
