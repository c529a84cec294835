/*
 * Runs the five path pickers of the main window against dialogs that are answered by the test. The
 * table kPickers ties each editor to its option row and its kind of dialog, and the tests loop
 * over it. An answerer set with SetDialogAnswerer receives the request, notes what the dialog was
 * opened with and returns the button pressed. A picker then has to pass the choice to both editor
 * and row, or leave both alone. The fixture gives each test a temporary folder with real files,
 * since the pickers check that a choice exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "controls/fcImageButton.h"
#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"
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

// Editor is the component's name on the form and Key the key of its option row. Folder selects the
// kind of dialog expected; for folder pickers the filter is empty and not checked.
struct TPicker {
  const char* Editor;
  const char* Key;
  bool Folder;
  const char* Filter;  // of a file picker's dialog
};

// Pairs of label and pattern divided by bars. The first label reads "All Files", but its pattern
// lists just the three sound types. The text is compared whole, so the closing semicolon counts.
const char* const kSoundFilter =
    "All Files|*.wav;*.mid;*.mp3;|Wav Files(*.wav)|*.wav|Midi Files(*.mid)|*.mid|MP3 "
    "Files(*.mp3)|*.mp3";

// The keys are used for the lookup as they stand, including the two blanks in "Play  capture sound
// File name".
const TPicker kPickers[] = {
    {"wwDBComboDlgLocallyFile", "Picture Target Folder", true, ""},
    {"wwDBComboDlgMotion", "Motion detection Target folder", true, ""},
    {"wwDBComboDlgLaunch", "Launch Program File name", false, "All Files(*.*)|*.*"},
    {"wwDBComboDlgSoundName", "Play Sound File name", false, kSoundFilter},
    {"wwDBComboDlgCaptureSoundFileName", "Play  capture sound File name", false, kSoundFilter},
};

class PathPickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name keep runs at the same time apart, and what an earlier run left
    // behind is removed first.
    Folder =
        fs::temp_directory_path() / ("vadoze-pickers-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder / "elsewhere");
    fs::create_directories(Folder / "shots");
    std::ofstream(Folder / "bark.wav") << "RIFF";
    Start = fs::current_path();
    // The current folder differs from the settings folder, so a picker that changes it, or
    // confuses the two, is noticed.
    fs::current_path(Folder / "elsewhere");
    CreateMainWindow();
    // Set after the window exists, with the closing slash, as the expected start folders are made
    // by appending to it.
    FormRozaz->FSettingsFolder = Folder.string() + "/";
  }
  void TearDown() override {
    // The answerers refer to local variables of the tests, so none may stay set when a test stops
    // early at an ASSERT.
    SetDialogAnswerer(nullptr);
    FreeMainWindow();
    // Leaves the temporary folder before it is deleted, because the current folder lies inside it.
    fs::current_path(Start);
    fs::remove_all(Folder);
  }
  // Gives null for an unknown name and also for a component of another type; the first test
  // asserts on that before it goes on.
  static TwwDBComboDlg* Editor(const TPicker& Picker) {
    return dynamic_cast<TwwDBComboDlg*>(FormRozaz->FindComponent(Picker.Editor));
  }
  static TwwInspectorItem* Row(const TPicker& Picker) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Picker.Key);
  }

  fs::path Folder;
  fs::path Start;
};

// Every picker over confirm, cancel and a choice that is not there: only a confirmed existing
// folder or file reaches the editor and the row, always as a full path, and the current folder
// is the one from before.
TEST_F(PathPickersTest, OnlyAConfirmedExistingChoiceReachesTheEditorAndTheRow) {
  enum TOutcome { Confirm, Cancel, Missing };
  // A bare name that exists neither as a file nor as a folder here, so "unchanged" can be told
  // from any path a dialog returns.
  const std::string before = "dog.wav";
  for (const TPicker& picker : kPickers) {
    for (TOutcome outcome : {Confirm, Cancel, Missing}) {
      SCOPED_TRACE(std::string(picker.Key) + " outcome " + std::to_string(outcome));
      TwwDBComboDlg* editor = Editor(picker);
      TwwInspectorItem* row = Row(picker);
      ASSERT_TRUE(editor && row);
      ASSERT_TRUE(editor->OnCustomDlg);
      editor->SetText(before);
      row->SetEditText(before);
      const std::string chosen =
          picker.Folder ? (Folder / "shots").string() : (Folder / "bark.wav").string();
      // A cancelled dialog also hands back a path, so a picker that copied the value without
      // looking at the button would fail.
      const std::string answer =
          outcome == Missing ? (Folder / "not-there").string() : (Folder / "x").string();
      TDialogRequest seen;
      std::string initialDir, shownValue;
      int asked = 0;
      // Message boxes are answered without being counted, so asked stands for the real dialogs
      // alone.
      SetDialogAnswerer([&](const TDialogRequest& R) {
        if (R.Kind == dkMessageBox) return IDNO;  // not made: the missing folder stays missing
        ++asked;
        seen = R;
        // Read before the answer overwrites it: at this point it is the value the dialog was
        // opened with.
        shownValue = *R.Value;
        if (R.Kind == dkFileDialog) initialDir = static_cast<TOpenDialog*>(R.Dialog)->InitialDir();
        *R.Value = outcome == Confirm ? chosen : answer;
        return outcome == Cancel ? IDCANCEL : IDOK;
      });
      editor->OnCustomDlg(editor);
      SetDialogAnswerer(nullptr);

      ASSERT_EQ(asked, 1);
      EXPECT_EQ(seen.Kind, picker.Folder ? dkFolderDialog : dkFileDialog);
      if (picker.Folder) {
        // "dog.wav" is no folder here: the dialog starts in "My Pictures" of the program folder.
        EXPECT_EQ(shownValue, Folder.string() + "/My Pictures");
      } else {
        EXPECT_EQ(seen.Text, picker.Filter);
        EXPECT_EQ(initialDir, Folder.string() + "/");
        EXPECT_EQ(shownValue, before);
      }
      // Cancel and a missing choice must leave the old text in both places; a half-done change
      // would fail one of the next two checks.
      const std::string expected = outcome == Confirm ? chosen : before;
      EXPECT_EQ(editor->Text(), expected);
      EXPECT_EQ(row->EditText(), expected);
      EXPECT_EQ(fs::current_path(), Folder / "elsewhere");
    }
  }
}

TEST_F(PathPickersTest, TheFileDialogsKeepTheFolderAndShowNoReadOnlyBox) {
  for (TOpenDialog* dialog : {DataModule1->OpenDialogLaunch, DataModule1->OpenDialogSoundFile}) {
    SCOPED_TRACE(dialog->Name());
    // With ofNoChangeDir the dialog leaves the process's current folder alone. The set is compared
    // as a whole, so an added option fails as well.
    EXPECT_EQ(dialog->Options(), (TOpenOptions{ofHideReadOnly, ofNoChangeDir, ofEnableSizing}));
    EXPECT_EQ(dialog->Title(), "");
  }
}

// A folder the row names is where the dialog starts; the tree is repainted however the dialog
// ends, by the folder pickers only.
TEST_F(PathPickersTest, FolderPickersStartAtTheirFolderAndRepaintTheTreeEvenAfterACancel) {
  FormRozaz->Show();
  // A window that is not shown is not painted, so the count below would stay 0.
  TestInput::WaitUntilShown(FormRozaz);
  int paints = 0;
  FormRozaz->InspectorOptions->OnBeforePaint = [&](TObject*) { ++paints; };
  for (const TPicker& picker : kPickers) {
    SCOPED_TRACE(picker.Key);
    Row(picker)->SetEditText(picker.Folder ? (Folder / "shots").string() : "dog.wav");
    Editor(picker)->SetText(Row(picker)->EditText());
    // The new texts cause paints of their own. They have to be over before the count is set to 0,
    // or a file picker would seem to repaint the tree.
    TestInput::WaitUntilIdle();
    std::string shown;
    SetDialogAnswerer([&](const TDialogRequest& R) {
      shown = *R.Value;
      return IDCANCEL;
    });
    paints = 0;
    Editor(picker)->OnCustomDlg(Editor(picker));
    SetDialogAnswerer(nullptr);
    // Checked without waiting for events, so the repaint has to happen before the handler returns.
    EXPECT_EQ(paints > 0, picker.Folder);
    if (picker.Folder) {
      EXPECT_EQ(shown, (Folder / "shots").string());
    }
  }
  // The handler counts into a local variable and must not outlive this function.
  FormRozaz->InspectorOptions->OnBeforePaint = nullptr;
}

TEST_F(PathPickersTest, ATypedLetterChangesNoPathRow) {
  FormRozaz->Show();
  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  // The button works as a toggle, and with Tag 0 the next click opens the groups instead of
  // closing them.
  FormRozaz->fcImageBtnExpand->Tag = 0;
  FormRozaz->fcImageBtnExpandClick(nullptr);  // every group open
  inspector->FindItemByTagString("Motion detection")->SetVisible(true);
  for (const TPicker& picker : kPickers) {
    SCOPED_TRACE(picker.Key);
    TwwDBComboDlg* editor = Editor(picker);
    const std::string before = Row(picker)->EditText();
    inspector->SetFocus();
    inspector->SetActiveItem(Row(picker));
    // The editor appears after its row becomes active, once the events have run, so the test waits
    // for it before typing.
    ASSERT_TRUE(TestInput::WaitUntil([&] { return editor->Visible(); }));
    editor->SetFocus();
    TestInput::TypeText(editor, "ab");
    TestInput::WaitUntilIdle();
    EXPECT_EQ(editor->Text(), before);
    EXPECT_EQ(Row(picker)->EditText(), before);
  }
}

}  // namespace
