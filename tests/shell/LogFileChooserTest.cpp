/*
 * Drives the log file row's chooser button in the built main window with no real file dialog and
 * no outside program. An answerer stands in for the dialog, giving a file name or a cancel, and
 * ShellExecuteHook stands in for opening a file. Every test starts by putting one path into both
 * the inspector row and its editor, then calls the button's handler or types into the editor. What
 * follows is read from the files on disk, the two texts, the recorded calls and the status line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
#include "framework/Shell.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

class LogFileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep the folder apart from that of another test
    // or of a second run going on at the same time.
    Folder =
        fs::temp_directory_path() / ("vadoze-logchooser-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder / "elsewhere");
    CreateMainWindow();
    // The slash belongs to the setting: the dialog's initial folder is expected below with the
    // same slash at its end.
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    Chooser = dynamic_cast<TwwDBComboDlg*>(FormRozaz->FindComponent("wwDBComboDlgLogFile"));
    Row = FormRozaz->InspectorOptions->FindItemByTagString("Log File");
    // Returning true reports a successful open. Each call is kept as "verb path", for example
    // "open /tmp/x/history.log", so one comparison checks both.
    ShellExecuteHook = [this](const std::string& Verb, const std::string& File) {
      Opened.push_back(Verb + " " + File);
      return true;
    };
  }
  void TearDown() override {
    // The hook captures this fixture, so it must go before the fixture does.
    ShellExecuteHook = nullptr;
    FreeMainWindow();
    // The tests move the current folder into Folder, which goes now.
    fs::current_path(StartFolder);
    fs::remove_all(Folder);
  }
  // The row and its editor each hold a text of their own. Both are set, so that a later difference
  // comes from the code under test.
  void SetLogFile(const std::string& Text) {
    Row->SetEditText(Text);
    Chooser->SetText(Text);
  }

  fs::path Folder;
  // Set while the fixture is constructed, before SetUp and the test body run, so it holds the
  // folder to return to.
  const fs::path StartFolder = fs::current_path();
  TwwDBComboDlg* Chooser = nullptr;
  TwwInspectorItem* Row = nullptr;
  std::vector<std::string> Opened;
};

TEST_F(LogFileChooserTest, TheChooserCreatesOnlyAMissingHistoryAndTakesAnExistingChoice) {
  const std::string history = (Folder / "history.log").string();
  const std::string other = (Folder / "other.log").string();
  const struct {
    const char* Case;
    int HistoryBytes;                   // -1: no history file before
    std::optional<std::string> Answer;  // empty: the dialog is cancelled
    bool Taken;
  } table[] = {
      {"missing history chosen", -1, history, true},
      {"existing history chosen", 300, history, true},
      {"other existing file chosen", 300, other, true},
      {"dialog cancelled", -1, std::nullopt, false},
      {"chosen name does not exist", 300, (Folder / "nothing.log").string(), false},
  };
  // Written once for all rounds, since the loop deletes only the history file.
  std::ofstream(other) << "other";
  for (const auto& row : table) {
    SCOPED_TRACE(row.Case);
    fs::remove(history);
    // The 300 bytes make a truncated or rewritten history show up in the size check below.
    if (row.HistoryBytes >= 0) std::ofstream(history) << std::string(row.HistoryBytes, 'x');
    SetLogFile(history);
    Opened.clear();
    std::vector<TDialogRequest> asked;
    std::string initialDir;
    TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
      asked.push_back(Request);
      // The dialog is asked for its folder while it is being answered, since the request's pointer
      // is not used after the handler returns.
      initialDir = static_cast<TOpenDialog*>(Request.Dialog)->InitialDir();
      if (!row.Answer) return IDCANCEL;
      *Request.Value = *row.Answer;
      return IDOK;
    });
    const fs::path before = fs::current_path();
    // A current folder different from the settings folder shows whether the handler moves the
    // process to another one.
    fs::current_path(Folder / "elsewhere");
    Chooser->OnCustomDlg(Chooser);
    const fs::path after = fs::current_path();
    // Back where the process was: the test's folder goes when the test ends.
    fs::current_path(before);
    SetDialogAnswerer(previous);

    EXPECT_EQ(after, Folder / "elsewhere");
    ASSERT_TRUE(fs::exists(history));
    // With HistoryBytes -1 the expected size is max(-1, 0) = 0: a missing history is created
    // empty, even when the dialog is then cancelled. With 300 the file keeps its size.
    EXPECT_EQ(fs::file_size(history), static_cast<uintmax_t>(std::max(row.HistoryBytes, 0)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, dkFileDialog);
    EXPECT_EQ(asked[0].Text, "Log Files(*.log)|*.log");
    EXPECT_EQ(initialDir, Folder.string() + "/");
    // A cancelled dialog or a name without a file leaves the old path in place, and nothing is
    // opened.
    const std::string expected = row.Taken ? *row.Answer : history;
    EXPECT_EQ(Chooser->Text(), expected);
    EXPECT_EQ(Row->EditText(), expected);
    EXPECT_EQ(Opened, row.Taken ? std::vector<std::string>{"open " + expected}
                                : std::vector<std::string>{});
  }
}

TEST_F(LogFileChooserTest, ARefusedOpenIsReportedInTheStatusLineAndTheHistory) {
  const std::string history = (Folder / "history.log").string();
  SetLogFile(history);
  // Replaces the fixture's hook with one that refuses every open; TearDown clears this one too.
  ShellExecuteHook = [](const std::string&, const std::string&) { return false; };
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
    *Request.Value = history;
    return IDOK;
  });
  Chooser->OnCustomDlg(Chooser);
  SetDialogAnswerer(previous);
  std::ifstream in(history);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string problem = "Log file could not be opened: " + history;
  // The message is searched for within the file, so other text may stand around it.
  EXPECT_NE(text.find(problem), std::string::npos) << text;
  TfcStatusPanel* panel = FormRozaz->fcStatusBar1->Panels()->PanelByName("Panel0");
  EXPECT_TRUE(TestInput::WaitUntil([&] { return panel->Text() == "  " + problem; }))
      << panel->Text();
}

TEST_F(LogFileChooserTest, ATypedLetterChangesNothing) {
  const std::string history = (Folder / "history.log").string();
  SetLogFile(history);
  FormRozaz->Show();
  FormRozaz->InspectorOptions->SetFocus();
  FormRozaz->InspectorOptions->SetActiveItem(Row);
  // The editor appears only after its row has become current, so the test waits; the assertion
  // below decides if it came.
  TestInput::WaitUntil([this] { return Chooser->Visible(); });
  ASSERT_TRUE(Chooser->Visible());
  Chooser->SetFocus();
  TestInput::TypeText(Chooser, "ab");
  TestInput::WaitUntilIdle();
  EXPECT_EQ(Chooser->Text(), history);
  EXPECT_EQ(Row->EditText(), history);
}

}  // namespace
