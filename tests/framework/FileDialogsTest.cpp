#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "framework/Dialogs.h"
#include "framework/FileDialogs.h"

namespace fs = std::filesystem;

namespace {

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("vadoze-filedialog-" + std::to_string(::getpid()));
    fs::create_directories(Folder / "pictures");
    Start = fs::current_path();
  }
  void TearDown() override {
    SetDialogAnswerer(nullptr);
    fs::current_path(Start);
    fs::remove_all(Folder);
  }
  // The user picks Name with filter FilterIndex and confirms (or cancels).
  void Answer(const std::string& Name, int FilterIndex, int Button = IDOK) {
    SetDialogAnswerer([=, this](const TDialogRequest& R) {
      Seen = R;
      *R.Value = Name;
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
  Answer("pictures/a.bmp", 1);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(Seen.Caption, "Select picture");
  EXPECT_EQ(dialog.FileName(), (Folder / "pictures" / "a.bmp").string()) << "inside InitialDir";
  EXPECT_EQ(fs::current_path(), Start);

  Answer("other.bmp", 1, IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), (Folder / "pictures" / "a.bmp").string());
}

TEST_F(FileDialogsTest, FilterPairsAreCountedFromOne) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("All Files|*.wav;*.mid;*.mp3;|Wav Files(*.wav)|*.wav|Midi Files(*.mid)|*.mid");
  EXPECT_EQ(dialog.FilterCount(), 3);
  EXPECT_EQ(dialog.FilterDescription(2), "Wav Files(*.wav)");
  EXPECT_EQ(dialog.FilterPatterns(1), "*.wav;*.mid;*.mp3;");
  EXPECT_EQ(dialog.FilterPatterns(4), "");
  EXPECT_EQ(TOpenDialog(nullptr).FilterCount(), 0);
}

}  // namespace
