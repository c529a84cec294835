// The motion reaction: which actions run for motion and for a movie made by hand, how a
// program is launched, the indication of the motion button and label, and the timers that
// start and end it, with real timers where the timing is the point.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>

#include "controls/fcLabel.h"
#include "controls/fcShapeButton.h"
#include "framework/TestInput.h"
#include "tests/pipeline/MotionFixture.h"
#include "tests/shell/SoundFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

class MotionReactionTest : public MotionFixture {
 protected:
  void SetUp() override {
    MotionFixture::SetUp();
    WriteShortWave(LogFolder / "dog.wav");
    WriteShortWave(LogFolder / "save.wav");
    Program = LogFolder / "alarm.sh";
    std::ofstream(Program) << "#!/bin/sh\necho ran > '" << Marker().string() << "'\n";
    ::chmod(Program.c_str(), 0755);
    for (const char* key : {"Play Sound motion detection", "Launch Program motion detection",
                            "Motion detection Upload to FTP", "Motion detection Picture",
                            "Motion detection Capture video", "Send Email motion detection"})
      SetCheck(key, false);
  }
  std::filesystem::path Marker() const { return LogFolder / "marker"; }
  // The state every action leaves behind, cleared.
  void Reset() {
    CloseSoundDevice(Form->FSoundDeviceID);
    Form->FSoundDeviceID = 0;
    Form->FForceFtp = Form->FForceSave = false;
    Module->TimerFTP->SetEnabled(false);
    Module->TimerSaveLocally->SetEnabled(false);
    std::filesystem::remove(Marker());
  }

  std::filesystem::path Program;
};

struct TActionCase {
  const char* Option;
  bool OnManualMovie;
};

TEST_F(MotionReactionTest, EachActionRunsForMotionAndSomeForAMovieMadeByHand) {
  SetOption("Launch Program File name", Program.string());
  // A forced cycle runs at the first message processing; here it only counts.
  int uploads = 0, saves = 0;
  Module->TimerFTP->OnTimer = [&](TObject*) { ++uploads; };
  Module->TimerSaveLocally->OnTimer = [&](TObject*) { ++saves; };
  const auto forced = [](int& Runs, TTimer* Timer, bool Flag) {
    const bool armed = Runs > 0 || (Flag && Timer->Interval() == 1 && Timer->Enabled());
    Runs = 0;
    return armed;
  };
  // Each answers whether its action ran; Expected says how long the program it started may
  // take to show: until the wait gives up when it should run, a moment when it should not.
  const std::map<std::string, std::function<bool(bool Expected)>> ran = {
      {"Play Sound motion detection", [&](bool) { return SoundDeviceOpen(Form->FSoundDeviceID); }},
      {"Launch Program motion detection",
       [&](bool Expected) {
         return TestInput::WaitUntil([&] { return std::filesystem::exists(Marker()); },
                                     Expected ? TestInput::LongWaitMs : 500);
       }},
      {"Motion detection Upload to FTP",
       [&](bool) { return forced(uploads, Module->TimerFTP, Form->FForceFtp); }},
      {"Motion detection Picture",
       [&](bool) { return forced(saves, Module->TimerSaveLocally, Form->FForceSave); }},
  };
  const TActionCase cases[] = {
      {"Play Sound motion detection", true},
      {"Launch Program motion detection", true},
      {"Motion detection Upload to FTP", false},
      {"Motion detection Picture", false},
  };
  for (const TActionCase& c : cases) {
    SetCheck(c.Option, true);
    SetCheck("Enable motion detection", true);
    Reset();
    React();
    EXPECT_TRUE(ran.at(c.Option)(true)) << c.Option << " for motion";
    SetCheck("Enable motion detection", false);
    Reset();
    ReactForMovie();
    EXPECT_EQ(ran.at(c.Option)(c.OnManualMovie), c.OnManualMovie)
        << c.Option << " for a movie made by hand";
    Reset();
    React();
    EXPECT_FALSE(ran.at(c.Option)(false)) << c.Option << " with motion detection off";
    SetCheck(c.Option, false);
  }
  EXPECT_TRUE(Opened.empty());
}

TEST_F(MotionReactionTest, AFileThatIsNoProgramIsOpenedByTheDesktopAndAMissingOneNot) {
  SetCheck("Enable motion detection", true);
  SetCheck("Launch Program motion detection", true);
  const std::string text = (LogFolder / "notes.txt").string();
  std::ofstream(text) << "not a program";
  SetOption("Launch Program File name", text);
  React();
  EXPECT_EQ(Opened, std::vector<std::string>{text});
  SetOption("Launch Program File name", (LogFolder / "missing.sh").string());
  React();
  EXPECT_EQ(Opened.size(), 1u);
  EXPECT_EQ(ErrorHistory().find("Motion detection failed"), std::string::npos);
}

TEST_F(MotionReactionTest, AMovieMadeByHandRecordsWithMotionDetectionAndCaptureVideoOff) {
  Choose(1);
  SetCheck("Enable motion detection", false);
  ReactForMovie();
  EXPECT_EQ(MovieFiles(), std::set<std::string>{Name(1)});
  EXPECT_FALSE(Form->FForceSave);
}

TEST_F(MotionReactionTest, TheMovieActionShowsMovieAndStartsTheReactionAtOnce) {
  EXPECT_EQ(Form->fcLabelMotion->Caption(), "motion");
  SetOption("Motion detection Capture video (sec)", "1.5");
  Module->ActionMovie->SetChecked(true);
  Module->ActionMovieExecute(Module->ActionMovie);
  EXPECT_EQ(Form->fcLabelMotion->Caption(), "movie");
  EXPECT_EQ(Form->fcLabelMotion->Left(), Module->FMotionLabelLeft + 2);
  EXPECT_EQ(Form->fcLabelMotion->Top(), Module->FMotionLabelTop + 2);
  EXPECT_EQ(Form->fcShapeBtnMotion->Color(), clYellow);
  EXPECT_TRUE(Module->TimerMotion->Enabled());
  EXPECT_EQ(Module->TimerMotion->Interval(), 1u);
  EXPECT_TRUE(Module->TimerMovie->Enabled());
  EXPECT_EQ(Module->TimerMovie->Interval(), 1500u);

  SetCheck("Play  capture sound", true);
  Module->TimerMovieTimer(Module->TimerMovie);
  EXPECT_TRUE(SoundDeviceOpen(Form->FSoundDeviceID));  // the capture sound at its end
  EXPECT_EQ(Form->fcLabelMotion->Caption(), "motion");
  EXPECT_EQ(Form->fcLabelMotion->Left(), Module->FMotionLabelLeft);
  EXPECT_EQ(Form->fcLabelMotion->Top(), Module->FMotionLabelTop);
  EXPECT_FALSE(Module->ActionMovie->Checked());
  EXPECT_FALSE(Module->TimerMovie->Enabled());
}

TEST_F(MotionReactionTest, TheEndOfTheIndicationColoursTheButtonByItsState) {
  struct TCase {
    bool Enabled, MotionOn;
    TColor Colour;
  };
  for (const TCase& c : {TCase{true, true, clLime}, TCase{true, false, TColor(0xC0DCC0)},
                         TCase{false, true, TColor(0xDDDDDD)}}) {
    Form->fcShapeBtnMotion->SetEnabled(c.Enabled);
    Form->fcShapeBtnMotion->SetColor(clYellow);
    SetCheck("Enable motion detection", c.MotionOn);
    Module->TimerMovieTimer(Module->TimerMovie);
    EXPECT_EQ(Form->fcShapeBtnMotion->Color(), c.Colour) << c.Enabled << c.MotionOn;
  }
  Reset();
  Module->TimerMovieTimer(Module->TimerMovie);  // no movie made by hand: no capture sound
  EXPECT_EQ(Form->FSoundDeviceID, 0u);
}

// Real timers from here: the test pattern moves on every sample at sensibility 30.
class MotionTimingTest : public MotionReactionTest {
 protected:
  void Watch(int Driver) {
    Choose(Driver);
    SetCheck("Enable motion detection", true);
    SetOption("Motion detection Sensibility", "30");
    Module->TimerPreview->SetEnabled(true);
  }
};

TEST_F(MotionTimingTest, TheReactionStartsTheDelayAfterTheFirstDetection) {
  const std::string text = (LogFolder / "notes.txt").string();
  std::ofstream(text) << "not a program";
  SetCheck("Launch Program motion detection", true);
  SetOption("Launch Program File name", text);
  SetOption("Starting Delay", "0.01");  // 600 ms
  Watch(1);
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Form->fcShapeBtnMotion->Color() == clYellow; }));
  const auto detected = Clock::now();
  // Motion goes on all the while: a countdown restarted by each detection would never end.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return !Opened.empty(); }));
  EXPECT_GT(Clock::now() - detected, std::chrono::milliseconds(450));
}

TEST_F(MotionTimingTest, TheButtonStaysYellowForTheMovieLengthAfterTheLastDetection) {
  Watch(2);
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Form->fcShapeBtnMotion->Color() == clYellow; }));
  Script->RepeatFrame = true;  // a frozen camera: the next sample is the last that moves
  const auto frozen = Clock::now();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return Form->fcShapeBtnMotion->Color() == clLime; }));
  EXPECT_GT(Clock::now() - frozen, std::chrono::milliseconds(900));
}

TEST_F(MotionTimingTest, ContinuousMotionGivesOneMovieAfterAnother) {
  SetCheck("Motion detection Capture video", true);
  Watch(1);
  ASSERT_TRUE(TestInput::WaitUntil([&] { return MovieFiles().count(Name(3)) > 0; }));
  Module->TimerPreview->SetEnabled(false);
  Module->TimerMotion->SetEnabled(false);
  // Each movie whole: a second recording never cut into the one before.
  for (int k = 2; k <= 3; ++k) EXPECT_TRUE(WholeMovie(Movies / Name(k), 1));
}

}  // namespace
