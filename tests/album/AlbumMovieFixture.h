#pragma once
// The started main window with an album folder of test movies in its "My Pictures", for the
// tests of movie preview and playback. Frame k of a test movie has a colour of its own.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/fcShapeButton.h"
#include "framework/Bitmap.h"
#include "framework/ShellCtrls.h"
#include "framework/TestInput.h"
#include "imaging/fcImager.h"
#include "platform/AviStillFrames.h"
#include "platform/MediaPlayer.h"
#include "tests/platform/MovieFixture.h"
#include "tests/shell/StartedWindowFixture.h"

class AlbumMovieTest : public StartedWindowTest {
 protected:
  void SetUp() override {
    StartedWindowTest::SetUp();
    Pictures = Folder / "My Pictures";
    std::filesystem::create_directories(Pictures);
  }

  // Writes movie Name with Frames frames, 100 ms each.
  std::string Movie(const std::string& Name, int Width, int Height, int Frames) {
    std::vector<int> slots;
    for (int k = 0; k < Frames; ++k) slots.push_back(k);
    const std::string path = (Pictures / Name).string();
    WriteTestMovie(path, Width, Height, slots);
    return path;
  }

  // Starts the program on the Album or the Image page with the album folder listed.
  void ShowPage(bool Album) {
    Start();
    if (Album) {
      FormRozaz->fcButtonGroupTitlefcShapeBtnAlbum->SetDown(true);
      FormRozaz->fcButtonGroupTitlefcShapeBtnAlbumClick(nullptr);
    } else {
      FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
      FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
    }
    FormRozaz->ShellTreeView1->SetPath(Pictures.string());
    Settle();
  }
  void ShowAlbumPage() { ShowPage(true); }
  void ShowImagePage() { ShowPage(false); }

  // Selects the movie's row and opens it as the selection does.
  bool Preview(const std::string& Path, long long KiloBytes = 1) {
    TShellListView* list = FormRozaz->ShellListView1;
    list->SetItemIndex(list->IndexOfPath(Path));
    const bool opened = FormRozaz->PreviewAlbumAvi(Path, KiloBytes);
    FormRozaz->ArrangePanels();
    return opened;
  }

  // A movie of Frames frames made and opened on the Image page; true once its player has
  // played past frame 3.
  bool PlayOnImagePage(const std::string& Name, int Frames) {
    const std::string path = Movie(Name, 64, 48, Frames);
    ShowImagePage();
    FormRozaz->FAlbumFile = path;
    return Preview(path) &&
           TestInput::WaitUntil([] { return FormRozaz->MediaPlayerImage->Position() >= 3; });
  }

  // Selects Path's row by the list's own click handler, as the user does.
  void Select(const std::string& Path) {
    TShellListView* list = FormRozaz->ShellListView1;
    list->SetItemIndex(list->IndexOfPath(Path));
    FormRozaz->ShellListView1Click(list);
  }

  void Click(TMediaPlayer* Player, TMPBtnType Button) {
    const TRect r = Player->ButtonRect(Button);
    TestInput::MouseClick(Player, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  static bool SamePixels(TBitmap* A, TBitmap* B) {
    if (A->Width() != B->Width() || A->Height() != B->Height()) return false;
    for (int y = 0; y < A->Height(); ++y)
      if (std::memcmp(A->ScanLine(y), B->ScanLine(y), A->Width() * 3) != 0) return false;
    return true;
  }
  // True when Picture has exactly the pixels the movie reader gives for frame Index.
  static bool IsReaderFrame(TBitmap* Picture, const std::string& Path, int Index) {
    TAviStillFrames reader(Path);
    TBitmap frame;
    return reader.GetFrame(Index, frame) && SamePixels(Picture, &frame);
  }
  // The still picture now; each new frame replaces it.
  static TBitmap* Still(TfcImager* Imager) { return Imager->Picture()->Bitmap(); }

  int LogLines(const std::string& Part) {
    int count = 0;
    std::istringstream in(ReadFile(Folder / "vz.log"));
    for (std::string line; std::getline(in, line);) count += line.find(Part) != std::string::npos;
    return count;
  }

  std::filesystem::path Pictures;
};
