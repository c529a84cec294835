/*
 * Checks how the main window's change handlers turn option rows into timer intervals, file
 * extensions, row visibility and an open or closed sound. The tests write a row's text or check
 * state first and then call the handler directly, because the handler works from what the rows
 * hold at that moment. The spin edit tests instead act on the controls and read the result back.
 * Each test gets a freshly created main window and a history file of its own, so that lines logged
 * by a handler can be counted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/Timer.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/SoundDevice.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/SoundFixture.h"

namespace {

class IntervalOptionsTest : public ::testing::Test {
 protected:
  // The window has to exist before Option can find a row. A file left under the same process id is
  // removed so that it can't add to the counts.
  void SetUp() override {
    CreateMainWindow();
    // A history of this test's own: other tests write the program folder's at the same time.
    LogPath = (std::filesystem::temp_directory_path() /
               ("interval-options-" + std::to_string(::getpid()) + ".log"))
                  .string();
    std::filesystem::remove(LogPath);
    Option("Log File")->SetEditText(LogPath);
  }
  void TearDown() override {
    FreeMainWindow();
    std::filesystem::remove(LogPath);
  }
  TwwInspectorItem* Option(const std::string& Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }
  // Null when the form has no component of that name or it is no spin edit, so callers assert the
  // result before using it.
  TwwDBSpinEdit* Spin(const char* Name) {
    return dynamic_cast<TwwDBSpinEdit*>(FormRozaz->FindComponent(Name));
  }
  // Counts newline characters, so an unfinished last line is not included. A history that doesn't
  // exist yet reads as empty text and gives 0.
  int HistoryLines() {
    std::ifstream in(LogPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
  }
  std::string LogPath;
};

TEST_F(IntervalOptionsTest, CycleIntervalsAreValueTimesTheUnitHeldToTheTimersRange) {
  // A starting interval that no row computes, so finding it afterwards shows that the handler left
  // the timer alone.
  constexpr unsigned kBefore = 12345;
  // The largest 32-bit unsigned value. 5000000 hours is 18000000000000 ms, far beyond it, so the
  // interval is held here and one history line is written; -3 minutes is held to 0 in the same
  // way.
  constexpr unsigned kLongest = 4294967295u;
  const struct {
    const char* Value;
    const char* Period;
    unsigned Interval;
    int Lines;
  } table[] = {
      {"60", "seconds", 60000, 0},       {"5", "minutes", 300000, 0},
      {"2", "hours", 7200000, 0},        {"0", "seconds", 0, 0},  // a timer that never fires
      {"60", "Seconds", kBefore, 0},                              // no such unit: left alone
      {"5000000", "hours", kLongest, 1}, {"-3", "minutes", 0, 1},
      {"abc", "seconds", kBefore, 1},
  };
  const struct {
    TTimer* Timer;
    const char *ValueKey, *PeriodKey;
    void (TFormRozaz::*Handler)(TwwDataInspector*, TwwInspectorItem*, std::string);
  } cycles[] = {
      {DataModule1->TimerFTP, "FTPCaptureValue", "FTPCapturePeriod",
       &TFormRozaz::InspectorOptionsItems6Items6Items0ItemChanged},
      {DataModule1->TimerSaveLocally, "Picture Value", "Picture Period",
       &TFormRozaz::InspectorOptionsItems8Items3Items0ItemChanged},
  };
  for (const auto& cycle : cycles) {
    for (const auto& row : table) {
      SCOPED_TRACE(std::string(cycle.ValueKey) + " " + row.Value + " " + row.Period);
      cycle.Timer->SetInterval(kBefore);
      Option(cycle.ValueKey)->SetEditText(row.Value);
      Option(cycle.PeriodKey)->SetEditText(row.Period);
      // Taken after both rows are set, so that the difference below counts just the lines written
      // by the handler call.
      const int lines = HistoryLines();
      (FormRozaz->*cycle.Handler)(nullptr, nullptr, "0");
      EXPECT_EQ(cycle.Timer->Interval(), row.Interval);
      EXPECT_EQ(HistoryLines() - lines, row.Lines);
      EXPECT_FALSE(cycle.Timer->Enabled());  // set, not started
    }
  }
}

TEST_F(IntervalOptionsTest, ChangingOnlyThePeriodRecomputesFromTheValue) {
  const struct {
    TTimer* Timer;
    const char *ValueKey, *PeriodKey;
    void (TFormRozaz::*PeriodHandler)(TwwDataInspector*, TwwInspectorItem*, std::string);
  } cycles[] = {
      {DataModule1->TimerFTP, "FTPCaptureValue", "FTPCapturePeriod",
       &TFormRozaz::InspectorOptionsItems6Items6Items1ItemChanged},
      {DataModule1->TimerSaveLocally, "Picture Value", "Picture Period",
       &TFormRozaz::InspectorOptionsItems8Items3Items1ItemChanged},
  };
  for (const auto& cycle : cycles) {
    SCOPED_TRACE(cycle.PeriodKey);
    // Started beforehand to show that a recomputation leaves a running timer running; the test
    // above shows the same for a stopped one.
    cycle.Timer->SetEnabled(true);
    Option(cycle.ValueKey)->SetEditText("3");
    Option(cycle.PeriodKey)->SetEditText("minutes");
    (FormRozaz->*cycle.PeriodHandler)(nullptr, nullptr, "hours");
    // The period comes from the row and not from the handler's last argument: 3 minutes is 180000
    // ms, while the "hours" passed in would have given 10800000.
    EXPECT_EQ(cycle.Timer->Interval(), 180000u);
    EXPECT_TRUE(cycle.Timer->Enabled());
    cycle.Timer->SetEnabled(false);
  }
}

TEST_F(IntervalOptionsTest, PreviewRateSetsTheFrameTimerOnEveryTextChange) {
  TwwDBSpinEdit* rate = Spin("wwDBSpinEditPreviewRate");
  ASSERT_NE(rate, nullptr);
  // The interval is 1000 ms divided by the rate, with the fraction dropped: 1000 / 7 gives 142 and
  // 1000 / 15 gives 66. Empty text and 0 give the same 1000 as a rate of 1.
  const struct {
    const char* Text;
    unsigned Interval;
  } table[] = {{"7", 142}, {"15", 66},  {"30", 33}, {"1", 1000},
               {"", 1000}, {"0", 1000}, {"3", 333}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.Text);
    // 5 is no row's expected interval, so a text change that failed to reach the timer would show.
    DataModule1->TimerPreview->SetInterval(5);
    rate->SetText(row.Text);
    EXPECT_EQ(DataModule1->TimerPreview->Interval(), row.Interval);
  }
}

TEST_F(IntervalOptionsTest, PictureFormatSwitchesTheExtensionsAndTheQualityRow) {
  // The name is cut at its first dot, so "cam.2003.jpg" becomes "cam.bmp" and loses the middle
  // part as well. A name without a dot gets no extension.
  const struct {
    const char* Format;
    const char* Before;
    const char* After;
  } table[] = {
      {"BMP", "vz.jpg", "vz.bmp"},      {"BMP", "cam.2003.jpg", "cam.bmp"},
      {"BMP", "snapshot", "snapshot"},  {"JPEG", "vz.bmp", "vz.jpg"},
      {"JPEG", "snapshot", "snapshot"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.Format) + " " + row.Before);
    for (const char* key : {"FTPFileName", "Picture FileName"})
      Option(key)->SetEditText(row.Before);
    Option("JPEG")->SetEditText(row.Format);
    FormRozaz->InspectorOptionsItems5Items0ItemChanged(nullptr, nullptr, row.Format);
    for (const char* key : {"FTPFileName", "Picture FileName"})
      EXPECT_EQ(Option(key)->EditText(), row.After) << key;
    EXPECT_EQ(Option("Jpeg Quality")->Visible(), std::string(row.Format) == "JPEG");
  }
}

TEST_F(IntervalOptionsTest, SmtpAccountRowsShowExactlyWhileLoginIsOn) {
  // The second true checks that rows hidden by the step before come back.
  for (bool login : {true, false, true}) {
    Option("SMTP Server Login")->SetChecked(login);
    FormRozaz->InspectorOptionsItems1Items12Items2Items2ItemChanged(nullptr, nullptr, "0");
    EXPECT_EQ(Option("SMTP Server Account")->Visible(), login);
    EXPECT_EQ(Option("SMTP Server Password")->Visible(), login);
  }
}

// The editors' own limits apply first; below them, only the two floors of zero.
TEST_F(IntervalOptionsTest, DownClicksStopAtZeroAndTheDefaultSixtyStepsIntoRange) {
  TwwDBSpinEdit* delay = Spin("wwDBSpinEditStartingDelay");
  ASSERT_NE(delay, nullptr);
  delay->SetText("0");
  delay->DownClick(delay);
  EXPECT_EQ(delay->Text(), "0");

  TwwDBSpinEdit* minutes = Spin("wwDBSpinEditMessagePerMin");
  ASSERT_NE(minutes, nullptr);
  minutes->SetText("1");
  minutes->DownClick(minutes);
  EXPECT_GE(minutes->Value(), 0);

  // Both directions end at 59: a step down from 60 gives it directly, and a step up is brought
  // back to it.
  for (bool up : {true, false}) {
    TwwDBSpinEdit* value = Spin("wwDBSpinEditFTPValue");
    ASSERT_NE(value, nullptr);
    value->SetText("60");
    up ? value->UpClick(value) : value->DownClick(value);
    EXPECT_EQ(value->Text(), "59") << up;
  }
}

TEST_F(IntervalOptionsTest, SwitchingASoundOffClosesThePlayingSound) {
  const struct {
    const char* Key;
    void (TFormRozaz::*Handler)(TwwDataInspector*, TwwInspectorItem*, std::string);
  } switches[] = {
      {"Play  capture sound", &TFormRozaz::InspectorOptionsItems1Items14ItemChanged},
      {"Play Sound motion detection", &TFormRozaz::InspectorOptionsItems8Items5Items4ItemChanged},
  };
  // Built on LogPath, so the name carries the process id too. TearDown removes just the log, which
  // is why the test deletes this file itself.
  const std::filesystem::path wave = LogPath + ".wav";
  WriteShortWave(wave);
  for (const auto& sound : switches) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(sound.Key) + (on ? " on" : " off"));
      // Opened anew on each pass, since the pass before ended with its device closed.
      FormRozaz->FSoundDeviceID = OpenSoundDevice(wave.string());
      Option(sound.Key)->SetChecked(on);
      (FormRozaz->*sound.Handler)(nullptr, nullptr, "0");
      EXPECT_EQ(SoundDeviceOpen(FormRozaz->FSoundDeviceID), on);
      // After the "on" pass the sound is still open and has to be closed here, so that the second
      // handler call meets an id that is no longer open in both cases.
      CloseSoundDevice(FormRozaz->FSoundDeviceID);
      // An id no longer open is passed over.
      (FormRozaz->*sound.Handler)(nullptr, nullptr, "0");
    }
  }
  std::filesystem::remove(wave);
}

}  // namespace
