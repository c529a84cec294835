/*
 * Runs the file and folder dialogs without a user: an installed answerer receives each dialog
 * request, writes the chosen name through its Value pointer and returns the button pressed. The
 * tests then check what the dialog makes of that answer, such as the completed name, the current
 * folder and any further questions. Each test works in a temporary folder, and the fixture
 * restores the process-wide answerer and current folder afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"

namespace fs = std::filesystem;

namespace {

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folders.
    Folder = fs::temp_directory_path() / ("vadoze-filedialog-" + std::to_string(::getpid()));
    fs::create_directories(Folder / "pictures");
    // Remembered because a confirmed dialog can change the current folder of the whole process.
    Start = fs::current_path();
  }
  void TearDown() override {
    // The answerer holds a pointer to this fixture, so it must go before the fixture does.
    SetDialogAnswerer(nullptr);
    // Leaves the temporary folder before deleting it, as the process may be standing inside it.
    fs::current_path(Start);
    fs::remove_all(Folder);
  }
  // The user picks Name with filter FilterIndex and confirms (or cancels).
  void Answer(const std::string& Name, int FilterIndex, int Button = IDOK) {
    // The arguments are captured by value because the answerer runs later, in Execute, when they
    // are gone.
    SetDialogAnswerer([=, this](const TDialogRequest& R) {
      Seen = R;
      *R.Value = Name;
      // The cast holds only for file dialogs, so this helper does not suit the folder dialog.
      static_cast<TOpenDialog*>(R.Dialog)->SetFilterIndex(FilterIndex);
      return Button;
    });
  }

  fs::path Folder;
  fs::path Start;
  TDialogRequest Seen;
};

TEST_F(FileDialogsTest, ConfirmingTakesTheNameTheFilterAndTheFolder) {
  TSavePictureDialog dialog(nullptr);
  dialog.SetFilter("JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
  dialog.SetDefaultExt("jpg");
  dialog.SetFileName("old.jpg");
  // The name has no extension, so the default one is added: "shot" becomes "shot.jpg", even though
  // filter 2 is the bitmap one.
  Answer((Folder / "pictures" / "shot").string(), 2);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Seen.Kind, dkFileDialog);
  EXPECT_EQ(Seen.Caption, "Save As");
  EXPECT_EQ(Seen.Text, dialog.Filter());
  EXPECT_EQ(dialog.FileName(), (Folder / "pictures" / "shot.jpg").string());
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_EQ(fs::current_path(), Folder / "pictures") << "the chosen folder becomes current";
}

TEST_F(FileDialogsTest, NoChangeDirKeepsTheFolderAndCancellingKeepsTheName) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle("Select picture");
  dialog.SetInitialDir(Folder.string());
  dialog.SetOptions({ofHideReadOnly, ofNoChangeDir});
  // A relative name is resolved against the initial folder, not the current one.
  Answer("pictures/a.bmp", 1);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Seen.Caption, "Select picture");
  EXPECT_EQ(dialog.FileName(), (Folder / "pictures" / "a.bmp").string()) << "inside InitialDir";
  EXPECT_EQ(fs::current_path(), Start);

  // The answerer writes the new name even when cancelling, so the dialog itself has to discard it.
  Answer("other.bmp", 1, IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), (Folder / "pictures" / "a.bmp").string());
}

TEST_F(FileDialogsTest, FilterPairsAreCountedFromOne) {
  TOpenDialog dialog(nullptr);
  // Descriptions and patterns alternate between the bars, so six parts make three pairs. The
  // semicolon that ends the first pattern list is kept.
  dialog.SetFilter("All Files|*.wav;*.mid;*.mp3;|Wav Files(*.wav)|*.wav|Midi Files(*.mid)|*.mid");
  EXPECT_EQ(dialog.FilterCount(), 3);
  EXPECT_EQ(dialog.FilterDescription(2), "Wav Files(*.wav)");
  EXPECT_EQ(dialog.FilterPatterns(1), "*.wav;*.mid;*.mp3;");
  // Pairs run from 1 to 3, so 4 is one past the last and is answered without an error.
  EXPECT_EQ(dialog.FilterPatterns(4), "");
  EXPECT_EQ(TOpenDialog(nullptr).FilterCount(), 0);
}

// The library's folder dialog: a folder still to be made is made only after a Yes, and one
// that cannot be made is reported by the dialog and refused.
TEST_F(FileDialogsTest, TheFolderDialogMakesANamedFolderOnlyAfterTheUserAgrees) {
  // A plain file stands where a parent folder would be needed, so no folder can be created below
  // it.
  std::ofstream(Folder / "file") << "x";
  const std::string existing = (Folder / "pictures").string();
  const std::string missing = (Folder / "new" / "shots").string();
  const std::string impossible = (Folder / "file" / "shots").string();
  const TSelectDirOpts all = {sdAllowCreate, sdPerformCreate, sdPrompt};
  const struct {
    const char* Case;
    std::string Answer;
    int Button;
    TSelectDirOpts Options;
    int Yes;  // the answer to the question whether to make it
    bool Taken;
    // The dialogs expected, in order. A second message box is the report that the folder could not
    // be made.
    std::vector<TDialogKind> Asked;
  } table[] = {
      {"existing folder", existing, IDOK, all, IDYES, true, {dkFolderDialog}},
      {"cancelled", missing, IDCANCEL, all, IDYES, false, {dkFolderDialog}},
      {"missing, not allowed", missing, IDOK, {}, IDYES, false, {dkFolderDialog}},
      {"missing, refused", missing, IDOK, all, IDNO, false, {dkFolderDialog, dkMessageBox}},
      {"missing, agreed", missing, IDOK, all, IDYES, true, {dkFolderDialog, dkMessageBox}},
      {"missing, made unasked",
       missing,
       IDOK,
       {sdAllowCreate, sdPerformCreate},
       IDNO,
       true,
       {dkFolderDialog}},
      {"cannot be made",
       impossible,
       IDOK,
       all,
       IDYES,
       false,
       {dkFolderDialog, dkMessageBox, dkMessageBox}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Case);
    // Removes what an earlier row created, so that the folder is missing again for this one.
    fs::remove_all(Folder / "new");
    std::vector<TDialogKind> asked;
    SetDialogAnswerer([&](const TDialogRequest& R) {
      asked.push_back(R.Kind);
      // Any request other than the folder dialog is a message box and gets the row's Yes or No.
      if (R.Kind != dkFolderDialog) return row.Yes;
      EXPECT_EQ(R.Caption, "Select Directory");
      EXPECT_EQ(*R.Value, Start.string());
      *R.Value = row.Answer;
      return row.Button;
    });
    std::string folder = Start.string();
    EXPECT_EQ(SelectDirectory(folder, row.Options, 0), row.Taken);
    // The caller's folder changes only when the choice is taken. A refusal leaves the starting
    // value.
    EXPECT_EQ(folder, row.Taken ? row.Answer : Start.string());
    EXPECT_EQ(asked, row.Asked);
    // The missing folder may exist only if this row chose it and was accepted, so a refused row
    // must leave nothing on disk.
    EXPECT_EQ(fs::is_directory(missing), row.Taken && row.Answer == missing);
  }
}

}  // namespace
