// A proportional data grid whose layout is kept in an INI file, over a SQLite table: started
// (shown), freed (which saves the layout) and started again (which loads it), left to right
// and right to left, it shows at every start the widths it showed at the first, whether they
// came from its Selected list or from a column boundary the user dragged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/TestInput.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Database.h"
#include "grid/wwDBGrid.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class TStoredGrid : public TwwDBGrid {
 public:
  using TCustomGrid::CellRect;
  using TwwDBGrid::TwwDBGrid;
};

enum class TWidthsFrom { SelectedList, NameDraggedWider, BirthdayDraggedNarrower };
const char* const WidthsFromNames[] = {"the Selected list", "Name dragged wider",
                                       "Birthday dragged narrower"};

struct TStart {
  TBiDiMode Mode;
  // The grid is shown at its default size, its table opened and its titles set in another
  // font before it is aligned to the form: every layout pass before the last one runs narrower.
  bool SizedLate;
};

class wwDBGridStoredLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("vz_stored_layout_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    DatabaseFile = (Folder / "people.sqlite").string();
    Session().OpenDatabase(DatabaseFile)->OpenOrCreate();
    TQuery make(nullptr);
    make.SetDatabaseName(DatabaseFile);
    for (const char* sql :
         {"CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(30), City VARCHAR(20), "
          "Birthday DATE, Notes VARCHAR(60))",
          "INSERT INTO people VALUES (1, 'Ada', 'Lyon', '1990-01-02', 'first')",
          "INSERT INTO people VALUES (2, 'Bea', 'Bern', '1985-06-30', 'second')"}) {
      make.SQL()->Clear();
      make.SQL()->Add(sql);
      make.ExecSQL();
    }
  }
  void TearDown() override {
    delete Form;
    Session().CloseDatabases();
    fs::remove_all(Folder);
  }

  fs::path IniFile() const { return Folder / "layout.ini"; }

  // The program's form as another project writes it: a named form built in code, the grid's
  // columns from Selected, its layout kept in an INI file.
  void Start(const TStart& How) {
    Form = new TForm(nullptr);
    Form->SetName("People");
    Form->SetBounds(40, 30, 520, 300);
    auto* table = new TTable(Form);
    table->SetDatabaseName(DatabaseFile);
    table->SetTableName("people");
    auto* source = new TDataSource(Form);
    source->SetDataSet(table);
    Grid = new TStoredGrid(Form);
    Grid->SetName("Grid");
    Grid->SetUseTFields(false);
    Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgProportionalColResize});
    for (const char* entry :
         {"Name\t24\tName", "City\t14\tCity", "Birthday\t10\tBirthday", "Notes\t30\tNotes"})
      Grid->Selected()->Add(entry);
    Grid->IniAttributes()->SetFileName(IniFile().string());
    Grid->IniAttributes()->Enabled = true;
    Grid->SetBiDiMode(How.Mode);
    Grid->SetParent(Form);
    Grid->SetDataSource(source);
    if (How.SizedLate) {
      Form->Show();
      ASSERT_TRUE(TestInput::WaitUntilShown(Form));
      table->Open();
      Grid->TitleFont()->SetStyle({fsBold});
      Grid->SetAlign(alClient);
    } else {
      Grid->SetAlign(alClient);
      table->Open();
      Form->Show();
      ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    }
    Application->ProcessMessages();
  }
  // Freeing the form frees the grid, which saves its layout.
  void Stop() {
    delete Form;
    Form = nullptr;
  }

  std::vector<int> ShownWidths() const {
    std::vector<int> widths;
    for (int c = 0; c < Grid->ColCount(); ++c) widths.push_back(Grid->ColWidths(c));
    return widths;
  }
  int Zero() const {
    TCanvas canvas;
    canvas.Font()->Assign(Grid->Font());
    return canvas.TextWidth("0");
  }
  // Drags the boundary at the end of ACol in the title row by Pixels, away from the column
  // (wider) when positive; right to left the column ends at its left on the screen.
  void DragColumnEnd(int ACol, int Pixels) {
    const TRect cell = Grid->CellRect(ACol, 0);
    const bool mirrored = Grid->BiDiMode() == bdRightToLeft;
    const int end = mirrored ? Grid->Width() - cell.Right - 1 : cell.Right;
    const int to = mirrored ? end - Pixels : end + Pixels;
    const int y = cell.Top + 4;
    TestInput::MousePress(Grid, mbLeft, end, y);
    TestInput::MouseMove(Grid, (end + to) / 2, y);
    TestInput::MouseMove(Grid, to, y);
    TestInput::MouseRelease(Grid, mbLeft, to, y);
    Application->ProcessMessages();
  }
  void SetWidths(TWidthsFrom From) {
    if (From == TWidthsFrom::NameDraggedWider) {
      const int target = 30 * Zero() + 4;
      DragColumnEnd(1, target - Grid->ColWidths(1));
      EXPECT_EQ(Grid->ColWidths(1), target) << "Name dragged to 30 characters";
    } else if (From == TWidthsFrom::BirthdayDraggedNarrower) {
      const int before = Grid->ColWidths(3);
      DragColumnEnd(3, -2 * Zero());
      EXPECT_EQ(Grid->ColWidths(3), before - 2 * Zero()) << "Birthday two characters narrower";
    }
  }

  fs::path Folder;
  std::string DatabaseFile;
  TForm* Form = nullptr;
  TStoredGrid* Grid = nullptr;
};

TEST_F(wwDBGridStoredLayoutTest, TheWidthsShownComeBackAtEveryStart) {
  for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft})
    for (bool late : {false, true})
      for (TWidthsFrom from : {TWidthsFrom::SelectedList, TWidthsFrom::NameDraggedWider,
                               TWidthsFrom::BirthdayDraggedNarrower}) {
        SCOPED_TRACE(testing::Message()
                     << (mode == bdRightToLeft ? "right to left" : "left to right")
                     << (late ? ", sized late" : "") << ", widths from "
                     << WidthsFromNames[static_cast<int>(from)]);
        fs::remove(IniFile());
        const TStart how{mode, late};
        ASSERT_NO_FATAL_FAILURE(Start(how));
        SetWidths(from);
        const std::vector<int> shown = ShownWidths();
        Stop();
        const std::string stored = ReadFile(IniFile());
        ASSERT_NE(stored, "");
        for (int cycle = 1; cycle <= 3; ++cycle) {
          ASSERT_NO_FATAL_FAILURE(Start(how));
          EXPECT_EQ(ShownWidths(), shown) << "start " << cycle;
          Stop();
          EXPECT_EQ(ReadFile(IniFile()), stored) << "start " << cycle;
        }
      }
}

}  // namespace
