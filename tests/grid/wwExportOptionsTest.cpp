/*
 * Exports a three-record grid through its export options and checks what arrives, as delimited and
 * fixed-width text, HTML or SYLK, in a file or on the clipboard. The fixture's SetUp prepares the
 * data, a private folder and a column filter; a test then changes handlers and options, calls Save
 * and reads the result back. Assigning Options replaces the whole set, so each Save runs with just
 * the flags named last. Short results are compared literally, larger ones with golden files.
 * Several tests use the grid's handlers to fail, nest or observe an export while it is running.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/Clipboard.h"
#include "framework/Exceptions.h"
#include "framework/GraphicsObjects.h"
#include "framework/Keyboard.h"
#include "framework/SysUtils.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Thread.h"
#include "framework/db/Field.h"
#include "inspector/wwGridPaintOptions.h"
#include "tests/TestFiles.h"
#include "tests/grid/wwDBGridFixture.h"

namespace fs = std::filesystem;

namespace {

// The fixture's table with a quote in Bob's name, exported into a folder of the test's own.
class wwExportOptionsTest : public wwDBGridFixture {
 protected:
  // The base SetUp and Open come first because the edits below need the open table. Data goes back
  // to the first record at the end, and tests that walk the records from where they stand rely on
  // that.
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
    // The folder name holds the process id and the test name, so tests running side by side do not
    // share files. Clearing it first drops what an earlier process with the same id may have left;
    // a folder that does not exist is no error here.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Options()->SetFileName(Target());
    // Lets only ID and Name through. Tests that need the other columns replace this handler or set
    // it to nullptr.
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

  // The grid laid out from Selected: "Person" groups Name and Price, Born's title has two
  // lines; a bold title font, red titles, and Price cells above 2 on yellow.
  void UseGroupedLayout() {
    // With the fields' own layout switched off, the columns come from the tab-separated entries
    // below: field name, width, title, a flag and, for grouped columns, the group's title.
    Grid->SetUseTFields(false);
    SetLines(Grid->Selected(), {"ID\t4\tNo\tF", "Name\t10\tFull Name\tF\tPerson",
                                "Price\t6\tPrice\tF\tPerson", "Born\t12\tBorn~On\tF"});
    Grid->TitleFont()->SetStyle({fsBold});
    Grid->SetTitleColor(clRed);
    Grid->SetColor(clWhite);
    Grid->OnCalcCellColors = [](TObject*, TField* Field, TGridDrawState, bool, TFont* Font,
                                TBrush* Brush) {
      if (Field->FieldName() == "Price" && Field->AsFloat() > 2) {
        Brush->SetColor(clYellow);
        Font->SetColor(clNavy);
      }
    };
    // Drops SetUp's filter, so that Price and Born are exported as well.
    Grid->OnExportField = nullptr;
  }

  // The exported file with the test's folder named "FOLDER", as the golden files hold it.
  std::string Exported(const fs::path& File) const {
    std::string text = ReadFile(File);
    const std::string folder = Folder.string() + "/";
    // The search goes on from the place just replaced. That ends, because "FOLDER/" does not
    // itself contain the absolute folder path. The result depends on neither the temporary
    // directory nor the process id.
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
      text.replace(at, folder.size(), "FOLDER/");
    return text;
  }
  // Compares Text with the golden file Name; with VADOZE_UPDATE_GOLDEN set, the file is
  // rewritten from Text instead (look at the diff before committing it).
  static void ExpectGolden(const std::string& Text, const std::string& Name) {
    const fs::path golden = fs::path(VADOZE_GRID_GOLDEN_DIR) / Name;
    // After a rewrite the comparison below reads back the text just written, so a run with the
    // variable set says nothing about whether the output is right.
    if (std::getenv("VADOZE_UPDATE_GOLDEN")) WriteFile(golden, Text);
    EXPECT_EQ(Text, ReadFile(golden));
  }

  fs::path Folder;
};

// The header cells are quoted like the values, and a quote inside a value is doubled: a"b becomes
// "a""b". The vetoed columns must not leave empty cells or a trailing comma, and the last record
// ends with CR LF too.
TEST_F(wwExportOptionsTest, DelimitedTextQuotesValuesWholeAndLeavesNoSeparatorForVetoedColumns) {
  Options()->Options = {esoShowHeader, esoDblQuoteFields, esoShowRecordNo};
  Options()->Save();
  EXPECT_EQ(ReadFile(Target()),
            "\"#\",\"ID\",\"Name\"\r\n"
            "\"1\",\"1\",\"Ann\"\r\n"
            "\"2\",\"2\",\"a\"\"b\"\r\n"
            "\"3\",\"3\",\"Cid\"\r\n");
}

// The records are selected in the order 3, 1 but must come out as 1, 3, so the export may not
// simply follow the order of selection.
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

TEST_F(wwExportOptionsTest, SelectedOnlyAfterADeletionExportsTheRecordsLeft) {
  // Starts at the first record, where SetUp left the dataset, and selects all three.
  for (int i = 0; i < 3; ++i, Data->Next()) Grid->SelectCurrentRecord();
  Data->First();
  Data->Next();
  Data->Delete();
  EXPECT_EQ(Grid->SelectedBookmarks().size(), 2u) << "the deleted record left the selection";
  Options()->Options = {esoSaveSelectedOnly};
  Options()->Delimiter = ";";
  Options()->Save();
  EXPECT_EQ(ReadFile(Target()), "1;Ann\r\n3;Cid\r\n");
  // A deletion the grid has not heard of yet is skipped by the export.
  Data->DisableControls();
  // With the controls disabled the grid is not told of this deletion, so its selection can still
  // hold the deleted record's bookmark when Save runs. Save has to pass over it and go on to
  // record 3.
  Data->First();
  Data->Delete();
  Options()->Save();
  Data->EnableControls();
  EXPECT_EQ(ReadFile(Target()), "3;Cid\r\n");
}

TEST_F(wwExportOptionsTest, AFailedExportLeavesTheOldFileAsItWas) {
  WriteFile(Target(), "old");
  // The exception has to travel through Save to the caller. The old text can survive only if the
  // target is not emptied before the columns have been asked for.
  Grid->OnExportField = [](TwwDBGrid*, TField*, bool&) { throw Exception("no"); };
  EXPECT_THROW(Options()->Save(), Exception);
  EXPECT_EQ(ReadFile(Target()), "old");
  Options()->SetFileName((Folder / "missing" / "out.txt").string());
  // The throwing handler is removed, so that the next exception can only come from creating the
  // file. Save must not create the missing folder on its own.
  Grid->OnExportField = nullptr;
  EXPECT_THROW(Options()->Save(), EFCreateError);
  EXPECT_FALSE(fs::exists(Folder / "missing"));
}

TEST_F(wwExportOptionsTest, AnExportStartedFromWithinAnExportIsRefused) {
  int refused = 0;
  // Each call tries a nested export and catches the refusal here, since an exception leaving the
  // handler would end the outer export as well. Accept is left as it came in, so no column is
  // vetoed.
  Grid->OnExportField = [&](TwwDBGrid*, TField*, bool&) {
    try {
      Options()->Save();
    } catch (const EInvalidOperation&) {
      ++refused;
    }
  };
  Options()->Options = {};
  Options()->Save();
  // One refusal for each mapped field: the handler is asked once per column and not again for
  // every record.
  EXPECT_EQ(refused, Grid->GetMappedFieldCount());
  // Without a header the file starts with the first record, and the comma after Ann shows that the
  // outer export went on to a third column.
  EXPECT_EQ(ReadFile(Target()).substr(0, 6), "1,Ann,");
}

// A key and a click that reach the grid's window during an export wait for its end, while the
// grid repaints between records; an export started from a record's event is refused.
TEST_F(wwExportOptionsTest, InputWaitsForTheExportsEndWhileTheGridRepaints) {
  // The window has to be shown and focused before input is queued, or the key and the click might
  // not reach the grid.
  Form->Show();
  Grid->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  int keys = 0;
  int clicks = 0;
  int paints = 0;
  int refused = 0;
  bool queued = false;
  Grid->OnKeyDown = [&keys](TObject*, uint16_t& Key, TShiftState) { keys += Key == VK_DOWN; };
  Grid->OnMouseDown = [&clicks](TObject*, TMouseButton, TShiftState, int, int) { ++clicks; };
  Grid->OnBeforePaint = [&paints](TObject*) { ++paints; };
  Grid->OnCalcCellColors = [&](TObject*, TField*, TGridDrawState, bool, TFont*, TBrush*) {
    // The first colour request falls inside the export, so the input is queued while Save is
    // running. Setting paints back to zero drops earlier repaints, and only those after the
    // Invalidate count.
    if (!queued) {
      TestInput::QueueKeyPress(Grid, VK_DOWN);
      TestInput::QueueMouseClick(Grid, 60, 40);
      Grid->Invalidate();
      paints = 0;
      queued = true;
    }
    try {
      Options()->Save();
    } catch (const EInvalidOperation&) {
      ++refused;
    }
  };
  Options()->ExportType = wwgetHTML;
  Options()->Options = {esoDynamicColors};
  Options()->Save();
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(paints, 0) << "the grid repainted during the export";
  // At least one refusal for each of the three records. The exact number is left open, because
  // colours are asked for cell by cell and a repaint may ask for them too.
  EXPECT_GE(refused, 3);
  const std::string html = ReadFile(Target());
  // The nine characters are "</HTML>" and its CR LF. Together with the search for Cid, the last
  // record, this shows that the page was written to its end despite the refused exports.
  EXPECT_EQ(html.substr(html.size() - 9), "</HTML>\r\n");
  EXPECT_NE(html.find("Cid"), std::string::npos);
  // The key and the click were held back, not lost: once messages are handled again, each arrives
  // exactly once.
  EXPECT_TRUE(TestInput::WaitUntil([&] { return keys == 1 && clicks == 1; }));
  // The handlers count into this test's locals.
  Grid->OnCalcCellColors = nullptr;
  Grid->OnBeforePaint = nullptr;
}

// The pass after each record runs the calls handed over while the record was exported, also
// on the records after the first, whose pass leaves the windowing system for later.
TEST_F(wwExportOptionsTest, ACallHandedOverDuringARecordRunsBeforeTheNextRecord) {
  std::vector<std::string> log;
  Grid->OnCalcCellColors = [&log](TObject*, TField* Field, TGridDrawState, bool, TFont*, TBrush*) {
    const std::string record = Field->DataSet()->FieldByName("ID")->AsString();
    // Colours are asked for each cell, but only a record's first cell may log and queue. If the
    // queued call ran in the middle of a record, the log would end in "call 1" and the next cell
    // would add a second "record 1", which the expected list does not allow.
    if (!log.empty() && log.back() == "record " + record) return;
    log.push_back("record " + record);
    // The call is handed over from another thread, and join makes sure it is waiting before the
    // export goes on to the next cell.
    std::thread([&log, record] {
      TThread::Queue(nullptr, [&log, record] { log.push_back("call " + record); });
    }).join();
  };
  Options()->ExportType = wwgetHTML;
  Options()->Options = {esoDynamicColors};
  Options()->Save();
  Grid->OnCalcCellColors = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"record 1", "call 1", "record 2", "call 2", "record 3",
                                           "call 3"}));
}

TEST_F(wwExportOptionsTest, FixedWidthTextPadsColumnsToTitleOrWidthAndQuotesEveryValue) {
  Grid->OnExportField = nullptr;
  // Set here so that the side on which Name is padded does not depend on the field's default.
  Data->FieldByName("Name")->SetAlignment(taLeftJustify);
  Options()->Delimiter = "";
  Options()->Options = {esoShowHeader, esoDblQuoteFields, esoShowRecordNo};
  Options()->Save();
  ExpectGolden(ReadFile(Target()), "fixed.txt");
}

TEST_F(wwExportOptionsTest, HTMLTableMatchesTheGoldenFile) {
  UseGroupedLayout();
  Data->Last();
  Data->Edit();
  // Characters with a meaning in HTML go into a cell, the file name and the title, so the golden
  // file shows how each of these places writes them.
  Data->FieldByName("Name")->SetAsString("<b>&");
  Data->Post();
  Options()->SetFileName((Folder / "staff&co.html").string());
  Options()->ExportType = wwgetHTML;
  Options()->TitleName = "Staff <all>";
  Options()->Options = {esoShowHeader, esoShowTitle, esoShowRecordNo, esoDynamicColors};
  Options()->Save();
  ExpectGolden(Exported(Folder / "staff&co.html"), "grid.html");
}

TEST_F(wwExportOptionsTest, HTMLWithAnEmptySelectionSaysNoRecordsSelected) {
  Options()->ExportType = wwgetHTML;
  // Nothing has been selected, so Save must still write a whole table whose single body row
  // carries the message. Without esoShowHeader the THEAD stays empty.
  Options()->Options = {esoSaveSelectedOnly, esoShowRecordNo, esoTransparentGrid};
  Grid->SetTitleColor(clRed);
  Options()->Save();
  const std::string html = ReadFile(Target());
  EXPECT_NE(html.find("dir=\"LTR\">\r\n<THEAD>\r\n</THEAD>\r\n<TBODY>\r\n<TR BGCOLOR=#FF0000>"
                      "<TH colspan=5 scope=colgroup>No Records Selected</TH></TR>\r\n</TBODY>"),
            std::string::npos)
      << html;
}

TEST_F(wwExportOptionsTest, HTMLCellsTakeAlternatingColoursScaledWidthsAndLinks) {
  Grid->OnExportField = [](TwwDBGrid*, TField* Field, bool& Accept) {
    Accept = Field->FieldName() == "Name";
  };
  Grid->PaintOptions()->SetAlternatingRowColor(clLime);
  Data->ControlType.Add("Name;URL-Link");
  Data->First();
  Data->Edit();
  Data->FieldByName("Name")->SetAsString("ann@example.com");
  Data->Post();
  // One exported column, scaled so that the table (its width + 5 pixels) is 720 twips wide.
  Options()->OutputWidthinTwips = 720;
  Options()->ExportType = wwgetHTML;
  Options()->Options = {esoShowAlternating, esoEmbedURL};
  Options()->Save();
  const std::string html = ReadFile(Target());
  const int width = Grid->ColWidths(2);
  // Pixels become twips at 96 pixels and 1440 twips to the inch. For a column 91 pixels wide the
  // table has 96 pixels, or 1440 twips; the factor is 720 / 1440 = 0.5 and the cell gets
  // trunc(45.5) = 45.
  const double factor = 720 / ((width + 5) / 96.0 * 1440);
  const std::string half = std::to_string(static_cast<int>(std::trunc(width * factor)));
  // The first row has no BGCOLOR, and the export puts "MailTo:" before the stored address. The
  // second row takes the alternating colour and stays plain text.
  EXPECT_NE(html.find("<TD NOWRAP ALIGN=\"left\" WIDTH=\"" + half +
                      "\" SCOPE=\"row\"><A href=\"MailTo:ann@example.com\">ann@example.com</A>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("BGCOLOR=#00FF00 WIDTH=\"" + half + "\" SCOPE=\"row\">a&quot;b</TD>"),
            std::string::npos)
      << "no web or mail address, no link: " << html;
}

// A page opened in a browser must not carry a link that runs a script or opens a local file.
TEST_F(wwExportOptionsTest, HTMLLinksOnlyWebAndMailAddresses) {
  // A "#" in Value parts the shown text from the address; without one the value serves as both. A
  // refused address leaves only the shown text, as in "Run". The scheme is matched whatever its
  // case, and "&" in an address is written as "&amp;".
  struct Case {
    std::string Value, Cell;
  } cases[] = {
      {"Run#javascript:alert(1)", ">Run</TD>"},
      {"javascript:alert(1)", ">javascript:alert(1)</TD>"},
      {"Disk#file:///etc/passwd", ">Disk</TD>"},
      {"Site#HTTPS://example.com/a?b=1&c",
       "><A href=\"HTTPS://example.com/a?b=1&amp;c\">Site</A></TD>"},
      {"Mail#mailto:ann@example.com", "><A href=\"mailto:ann@example.com\">Mail</A></TD>"},
  };
  Grid->OnExportField = [](TwwDBGrid*, TField* Field, bool& Accept) {
    Accept = Field->FieldName() == "Name";
  };
  Data->ControlType.Add("Name;URL-Link");
  Options()->ExportType = wwgetHTML;
  Options()->Options = {esoEmbedURL, esoBestColFit};
  for (const Case& c : cases) {
    // Each round overwrites the same record and the same file, so the page read below belongs to
    // the current case.
    Data->First();
    Data->Edit();
    Data->FieldByName("Name")->SetAsString(c.Value);
    Data->Post();
    Options()->Save();
    const std::string html = ReadFile(Target());
    EXPECT_NE(html.find("SCOPE=\"row\"" + c.Cell), std::string::npos) << c.Value << "\n" << html;
  }
}

TEST_F(wwExportOptionsTest, SYLKSheetMatchesTheGoldenFile) {
  UseGroupedLayout();
  Grid->SetTitleLines(2);
  Data->Last();
  Data->Edit();
  // A semicolon separates the parts of a SYLK record, so one inside a value has to be written in a
  // way that keeps the record whole.
  Data->FieldByName("Name")->SetAsString("x;y");
  Data->Post();
  // Only Price gets a format of its own; for other fields Format is left as it was passed in.
  Grid->OnExportSYLKFormat = [](TwwDBGrid*, TField* Field, std::string& Format) {
    if (Field->FieldName() == "Price") Format = "0.00";
  };
  Options()->ExportType = wwgetSYLK;
  Options()->Options = {esoShowHeader, esoDblQuoteFields, esoShowRecordNo, esoDynamicColors};
  Options()->Save();
  ExpectGolden(ReadFile(Target()), "grid.slk");
}

// Texts are cut at 255 characters, numbers keep "." in a locale that writes ",", and an
// empty selection leaves the bounds at the title row.
TEST_F(wwExportOptionsTest, SYLKCutsLongTextsAndWritesPointDecimals) {
  Data->First();
  Data->Edit();
  Data->FieldByName("Name")->SetAsString(std::string(300, 'n'));
  Data->Post();
  Grid->OnExportField = [](TwwDBGrid*, TField* Field, bool& Accept) {
    Accept = Field->FieldName() == "Name" || Field->FieldName() == "Price";
  };
  const char separator = FormatSettings.DecimalSeparator;
  // FormatSettings is shared by the whole program, so the old separator is put back right after
  // Save, before any check.
  FormatSettings.DecimalSeparator = ',';
  Options()->ExportType = wwgetSYLK;
  Options()->Options = {esoDblQuoteFields};
  Options()->Save();
  FormatSettings.DecimalSeparator = separator;
  const std::string sheet = ReadFile(Target());
  // Of the 300 characters 255 remain. The price 1.5 stands without quotes although
  // esoDblQuoteFields is on, as that option applies to texts here.
  EXPECT_NE(
      sheet.find("C;K\"" + std::string(255, 'n') + "\"\r\nF;P0;SLTRBM0;FG0R;Y1;X2\r\nC;K1.5\r\n"),
      std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("B;Y3;X4\r\n"), std::string::npos) << sheet;

  Options()->Options = {esoShowHeader, esoSaveSelectedOnly};
  Options()->Save();
  EXPECT_NE(ReadFile(Target()).find("B;Y1;X4\r\n"), std::string::npos);
}

// A line end inside a text would end its record: a reader would take the "E" on a line of its
// own for the end of the sheet.
TEST_F(wwExportOptionsTest, SYLKKeepsEachRecordOnItsLineWhateverTheLineEndsInATextAre) {
  const std::string names[] = {"\nE\n", "a\r\nb\rc", "x;\ny"};
  Data->First();
  for (const std::string& name : names) {
    Data->Edit();
    Data->FieldByName("Name")->SetAsString(name);
    Data->Post();
    Data->Next();
  }
  Options()->ExportType = wwgetSYLK;
  Options()->Options = {esoDblQuoteFields};
  Options()->Save();
  const std::string sheet = ReadFile(Target());
  std::vector<std::string> records;
  // Splits at CR LF only, so a lone CR or LF stays inside its record and is found below. The part
  // after the last CR LF is kept too: a sheet ending in "E" and a line end would give an empty
  // last record and fail the check.
  for (size_t at = 0; at <= sheet.size();) {
    const size_t end = std::min(sheet.find("\r\n", at), sheet.size());
    records.push_back(sheet.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(records.back(), "E") << sheet;
  records.pop_back();
  for (const std::string& record : records) {
    EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << record;
    EXPECT_NE(record, "E") << "the sheet ends only at its end";
  }
  // Each line end turns into one space, CR LF counting as one: "a\r\nb\rc" becomes "a b c". The
  // semicolon is doubled, which gives "x;; y".
  for (const char* cell : {"C;K\" E \"", "C;K\"a b c\"", "C;K\"x;; y\""})
    EXPECT_NE(std::find(records.begin(), records.end(), cell), records.end()) << cell << sheet;
}

TEST_F(wwExportOptionsTest, TheClipboardGetsPlainTextHTMLAndSYLKForms) {
  Options()->Options = {esoClipboard};
  Options()->Save();
  EXPECT_EQ(Clipboard()->AsText(), "1,Ann\r\n2,a\"b\r\n3,Cid\r\n");

  Options()->ExportType = wwgetHTML;
  Options()->Save();
  // As plain text the clipboard holds a header of offsets followed by the page, while the
  // "text/html" form holds the page alone.
  const std::string described = Clipboard()->AsText();
  const std::string html = Clipboard()->AsFormat("text/html");
  ASSERT_EQ(html.rfind("<!--StartFragment-->\r\n<HTML>", 0), 0u) << html;
  EXPECT_EQ(described.substr(described.size() - html.size()), html);
  // Reads the ten characters after "Key:" as a decimal number, so "StartHTML:0000000105" gives
  // 105.
  auto number = [&](const std::string& Key) {
    return std::stoul(described.substr(described.find(Key + ":") + Key.size() + 1, 10));
  };
  EXPECT_EQ(number("StartHTML"), described.size() - html.size());
  EXPECT_EQ(number("EndHTML"), described.size());
  EXPECT_EQ(described.substr(number("StartFragment") - 1, 20), "<!--StartFragment-->");
  EXPECT_EQ(described.substr(number("EndFragment") - 1), "<!--EndFragment-->");
  EXPECT_EQ(number("StartSelection"), number("StartFragment"));
  EXPECT_EQ(number("EndSelection"), number("EndFragment"));

  Options()->ExportType = wwgetSYLK;
  Options()->Save();
  const std::string sheet = Clipboard()->AsFormat(SylkMimeType);
  EXPECT_EQ(sheet.rfind("ID;PKorvast;N;E\r\n", 0), 0u) << sheet;
  EXPECT_EQ(Clipboard()->AsText(), sheet);
  // The file name from SetUp is still set, yet none of the three exports to the clipboard may
  // create the file.
  EXPECT_FALSE(fs::exists(Target()));
  Clipboard()->Clear();
}

}  // namespace
