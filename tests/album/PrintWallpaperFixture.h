#pragma once
// The Image page showing a 320 x 240 picture of one colour, with a desktop that records its
// wallpapers, a store and a data folder of the test's own, and message boxes answered and
// kept.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Dialogs.h"
#include "framework/Printers.h"
#include "tests/RecordingWallpaper.h"
#include "tests/pipeline/PipelineFixture.h"

constexpr TBgr kPictureColour{0x80, 0x40, 0x20};

class PrintWallpaperTest : public PipelineTest {
 protected:
  void BeforeStartup() override {
    ::setenv("XDG_CONFIG_HOME", (LogFolder / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (LogFolder / "data").c_str(), 1);
    InstallWallpaperSetter(Desktop);
    SetDialogAnswerer([this](const TDialogRequest& Request) {
      Boxes.push_back(Request);
      return Answer;
    });
  }
  void SetUp() override {
    PipelineTest::SetUp();
    TBitmap picture;
    FillBitmap(picture, 320, 240, kPictureColour);
    Form->fcImagerAlbumImage->SetBounds(0, 0, 320, 240);
    Form->fcImagerAlbumImage->Picture()->Assign(&picture);
  }
  void TearDown() override {
    SetDialogAnswerer({});
    InstallWallpaperSetter(nullptr);
    Printer()->SelectPdfPrinter("", 0);
    PipelineTest::TearDown();
  }

  // The picture shown larger, as the Image page's zoom leaves it.
  void ShowZoomed(int Width, int Height) {
    Form->fcImagerAlbumImage->SetBounds(0, 0, Width, Height);
  }

  std::string StatusLine() { return Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text(); }

  std::shared_ptr<TRecordingWallpaper> Desktop = std::make_shared<TRecordingWallpaper>();
  std::vector<TDialogRequest> Boxes;
  int Answer = IDOK;
};
