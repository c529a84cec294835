#pragma once
// The main window and data module for tests of the frame path: members start-up makes, a
// 320 x 240 video panel, a fixed pipeline clock (2003-12-16 21:05:07) that counts its reads,
// option writers and frame readers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/fcPanel.h"
#include "framework/Bitmap.h"
#include "framework/Picture.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/PipelineClock.h"
#include "platform/ScreenGrab.h"
#include "platform/TestPatternDriver.h"
#include "tests/pipeline/TestPatternBitmap.h"
#include "tests/shell/MainWindowFixture.h"

using TBgr = std::array<uint8_t, 3>;

// A 24-bit picture of one colour.
inline void FillBitmap(TBitmap& Bitmap, int W, int H, TBgr Colour) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) std::copy(Colour.begin(), Colour.end(), Bitmap.ScanLine(y) + 3 * x);
}

inline TBgr PixelAt(const TBitmap& Bitmap, int X, int Y) {
  const uint8_t* p = const_cast<TBitmap&>(Bitmap).ScanLine(Y) + 3 * X;
  return {p[0], p[1], p[2]};
}

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    Form = FormRozaz;
    Module = DataModule1;
    LogFolder =
        std::filesystem::temp_directory_path() / ("vadoze-pipeline-" + std::to_string(::getpid()));
    std::filesystem::remove_all(LogFolder);
    std::filesystem::create_directories(LogFolder);
    // Start-up on a program folder of the test's own, without a settings file.
    Form->FSettingsFolder = LogFolder.string() + "/";
    SetOption("Log File", (LogFolder / "vz.log").string());
    // Start-up connects no camera of the machine.
    SetOption("Select driver", "no driver");
    BeforeStartup();
    Form->DoCreate();
    SetCheck("Error history", true);
    // The tests run the timers' handlers themselves.
    Module->Timer1->SetEnabled(false);
    Module->TimerPreview->SetEnabled(false);
    Form->fcPanel1->SetAlign(alNone);
    Form->fcPanel1->SetBounds(0, 0, 320, 240);
    ClockReads = 0;
    SetPipelineClock([this] {
      ++ClockReads;
      return EncodeDate(2003, 12, 16) + EncodeTime(21, 5, 7, 0);
    });
  }
  void TearDown() override {
    SetPipelineClock({});
    TScreenGrab::SetTestScreen(nullptr);
    FreeMainWindow();
    std::filesystem::remove_all(LogFolder);
  }

  // What a suite sets up between the window's construction and its start-up.
  virtual void BeforeStartup() {}

  // Writing a row commits nothing, so the frame settings are read again as a commit would.
  void SetOption(const char* Key, const std::string& Text) {
    TwwInspectorItem* item = Form->InspectorOptions->FindItemByTagString(Key);
    ASSERT_NE(item, nullptr) << Key;
    item->SetEditText(Text);
    Form->ReadFrameSettings();
  }
  void SetCheck(const char* Key, bool On) {
    TwwInspectorItem* item = Form->InspectorOptions->FindItemByTagString(Key);
    ASSERT_NE(item, nullptr) << Key;
    item->SetChecked(On);
    Form->ReadFrameSettings();
  }
  // No captions, no watermark: the frame as the source gives it.
  void CaptionsOff() {
    for (const char* key : {"Enable text/text stamp", "Enable text/time stamp",
                            "Enable time/time stamp", "Enable time/text stamp"})
      SetCheck(key, false);
  }
  const TBitmap& Current() { return Form->FCurrentFrame->Picture(); }
  std::string ErrorHistory() {
    std::ifstream in(LogFolder / "vz.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TFormRozaz* Form = nullptr;
  TDataModule1* Module = nullptr;
  std::filesystem::path LogFolder;
  int ClockReads = 0;  // one a composition of every source but the relay
};
