#pragma once
// The program started on a program folder of the test's own whose "My Pictures" holds the
// album the test writes: pictures through the JPEG and bitmap writers, any other file as bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/ShellCtrls.h"
#include "framework/TestInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/JpegCodec.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/MainWindowFixture.h"

class AlbumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("vadoze-album-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    Pictures = Folder / "My Pictures";
    std::filesystem::create_directories(Pictures);
  }
  void TearDown() override {
    FreeMainWindow();
    std::filesystem::remove_all(Folder);
  }

  // Lines are settings of [Options]. A driver is chosen, as on a first run the driver search
  // would bring the VadOze page to the front.
  void Start(const std::string& Lines = "") {
    WriteFile(Folder / "vz.ini",
              "[Options]\r\nShow VadOze icon in system tray=False\r\nSelect driver=no driver\r\n" +
                  Lines);
    CreateMainWindow([] { DataModule1->DoCreate(); });
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    Option("Log File")->SetEditText((Folder / "vz.log").string());
    FormRozaz->DoCreate();
    // The user meets the window once a window manager has put it on the screen.
    EXPECT_TRUE(TestInput::WaitUntilShown(FormRozaz));
  }
  static void Settle() { TestInput::WaitUntilIdle(); }
  static TwwInspectorItem* Option(const char* Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }

  // A picture of one colour (blue, green, red) in the JPEG file Name of the album.
  std::string PutJpeg(const std::string& Name, int W, int H, std::array<uint8_t, 3> Bgr = {}) {
    TPixels24 pixels = TPixels24::Blank(W, H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) std::copy(Bgr.begin(), Bgr.end(), pixels.Row(y) + 3 * x);
    const TJpegStream data = EncodeJpeg(pixels.View(), 95);
    return PutBytes(Name, std::string(data.begin(), data.end()));
  }
  std::string PutBmp(const std::string& Name, int W, int H, TColor Color = clBlack) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(W, H);
    bitmap.Canvas()->Brush()->SetColor(Color);
    bitmap.Canvas()->FillRect(TRect{0, 0, W, H});
    const std::string path = (Pictures / Name).string();
    bitmap.SaveToFile(path);
    return path;
  }
  std::string PutBytes(const std::string& Name, const std::string& Bytes) {
    const std::string path = (Pictures / Name).string();
    WriteFile(path, Bytes);
    return path;
  }

  // The Album page shown by its title button, as the user opens it.
  static void OpenAlbum() {
    FormRozaz->fcButtonGroupTitlefcShapeBtnAlbum->SetDown(true);
    FormRozaz->fcButtonGroupTitlefcShapeBtnAlbumClick(nullptr);
  }
  static TShellListView* List() { return FormRozaz->ShellListView1; }
  static std::vector<std::string> Rows() {
    std::vector<std::string> names;
    for (int i = 0; i < List()->Count(); ++i) names.push_back(List()->Folders(i)->DisplayName);
    return names;
  }
  // A click on the row of Name (which must be listed) or, for -1, below the last row.
  static void ClickRow(const std::string& Name) {
    int row = -1;
    for (int i = 0; i < List()->Count(); ++i)
      if (List()->Folders(i)->DisplayName == Name) row = i;
    ASSERT_GE(row, 0) << Name;
    const TRect r = List()->ItemRect(row);
    TestInput::MouseClick(List(), r.Left + 5, (r.Top + r.Bottom) / 2);
  }
  int LogLines(const std::string& Part) const {
    int count = 0;
    std::istringstream in(ReadFile(Folder / "vz.log"));
    for (std::string line; std::getline(in, line);) count += line.find(Part) != std::string::npos;
    return count;
  }

  std::filesystem::path Folder;
  std::filesystem::path Pictures;
};
