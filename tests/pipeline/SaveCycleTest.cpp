// The save cycle: names, the two numbering orders, the schedule gate, capture-now, what is
// written, and the capture sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "controls/fcShapeButton.h"
#include "framework/Thread.h"
#include "tests/pipeline/SaveCycleFixture.h"
#include "tests/shell/SoundFixture.h"

namespace {

// Each case runs twice in an emptied folder to tell overwriting from shifting: a plain name must
// leave exactly one file, while a numbered one also leaves the older picture. The number goes
// after the part before the first dot and what lies between the dots is dropped, so "cam.day.jpg"
// gives "cam0001.jpg". A count of 0 writes the plain name even with numbering on, and blanks
// around a name are cut.
TEST_F(SaveCycleTest, NamesFollowTheFileNameAndTheNumbering) {
  struct TCase {
    const char* FileName;
    bool Numbered;
    const char* SaveLast;
    const char* Written;
  };
  const TCase cases[] = {
      {"vz.jpg", true, "3", "vz0001.jpg"},     {"cam.day.jpg", true, "3", "cam0001.jpg"},
      {"snapshot", true, "3", "snapshot0001"}, {"vz.jpg", true, "0", "vz.jpg"},
      {"vz.jpg", false, "3", "vz.jpg"},        {" vz.jpg ", false, "3", "vz.jpg"},
  };
  for (const TCase& c : cases) {
    // The folder goes too, not just its files, so each case also shows that a run makes a missing
    // target folder.
    std::filesystem::remove_all(Pictures);
    SetOption("Picture FileName", c.FileName);
    SetCheck("Enable Save number", c.Numbered);
    SetOption("Picture  Save Last", c.SaveLast);
    SaveOnce();
    SaveOnce();  // a plain name is overwritten; a numbered one shifts
    const std::set<std::string> plain = {c.Written};
    if (std::string(c.Written).find("0001") == std::string::npos)
      EXPECT_EQ(Saved(), plain) << c.FileName << " " << c.SaveLast;
    else
      EXPECT_TRUE(Saved().count(c.Written)) << c.FileName;
  }
}

TEST_F(SaveCycleTest, AnEmptyTargetFolderMeansMyPicturesInTheProgramFolder) {
  // Blanks alone count as empty. No file name is set, so the expected "vz.jpg" is the default one.
  SetOption("Picture Target Folder", "  ");
  SaveOnce();
  EXPECT_EQ(Saved(LogFolder / "My Pictures"), std::set<std::string>{"vz.jpg"});
}

TEST_F(SaveCycleTest, ShiftOrderMovesTheHistoryUpAndWritesTheNewestAsNumberOne) {
  Numbering(3, false);
  // An ofstream does not make folders and would fail here without a word. Short texts stand in for
  // older pictures, so their contents show which file moved where.
  std::filesystem::create_directories(Pictures);
  std::ofstream(Pictures / "vz0001.jpg") << "one";
  std::ofstream(Pictures / "vz0002.jpg") << "two";
  SaveOnce();
  EXPECT_EQ(Bytes("vz0003.jpg"), "two");
  EXPECT_EQ(Bytes("vz0002.jpg"), "one");
  EXPECT_EQ(Decode(Bytes("vz0001.jpg")).Width, 320);
  SaveOnce();  // the oldest goes: never more than three
  // The second run drops "two", moves "one" from 2 to 3 and the first run's picture from 1 to 2.
  EXPECT_EQ(Saved(), (std::set<std::string>{"vz0001.jpg", "vz0002.jpg", "vz0003.jpg"}));
  EXPECT_EQ(Bytes("vz0003.jpg"), "one");
}

// The counter holds the number the next run will use. With a count of 3, a start at 1 writes 1, 2,
// 3, 1 and ends at 2. A counter of 7 is taken as 3 and then wraps, and anything below 1 is taken
// as 1.
TEST_F(SaveCycleTest, DirectOrderCyclesTheCounterThroughTheCount) {
  struct TCase {
    int Counter;
    std::vector<std::string> Written;
    int CounterAfter;
  };
  const TCase cases[] = {
      {1, {"vz0001.jpg", "vz0002.jpg", "vz0003.jpg", "vz0001.jpg"}, 2},
      {7, {"vz0003.jpg", "vz0001.jpg"}, 2},  // a count lowered under the counter
      {0, {"vz0001.jpg"}, 2},                // a hand-edited counter below 1
      {-5, {"vz0001.jpg"}, 2},
  };
  Numbering(3, true);
  for (const TCase& c : cases) {
    Module->FDirectSaveNumber = c.Counter;
    for (std::size_t run = 0; run < c.Written.size(); ++run) {
      // Emptied before each run, the folder holds just the file of that run, so its name gives the
      // number used.
      std::filesystem::remove_all(Pictures);
      SaveOnce();
      EXPECT_EQ(Saved(), std::set<std::string>{c.Written[run]}) << c.Counter << " run " << run;
      // The wrap comes at the end of the run that wrote number 3: the counter already stands at 1,
      // not at 4.
      if (c.Counter == 1 && run == 2) {
        EXPECT_EQ(Module->FDirectSaveNumber, 1);
      }
    }
    EXPECT_EQ(Module->FDirectSaveNumber, c.CounterAfter) << c.Counter;
  }
}

// A run that cannot write leaves the history as it was: the new picture is written whole
// before anything moves.
TEST_F(SaveCycleTest, FailingRunsLeaveEveryOlderPictureInPlace) {
  Numbering(3, false);
  SaveOnce();
  PublishPattern(9);
  SaveOnce();
  const std::string first = Bytes("vz0001.jpg"), second = Bytes("vz0002.jpg");
  // If both pictures had the same bytes, a wrong shift would pass the comparisons below unseen.
  ASSERT_NE(first, second);
  const auto logSize = static_cast<rlim_t>(ErrorHistory().size());
  const auto limit = static_cast<rlim_t>(first.size() / 2);
  // The size limit holds for every file the process writes, the log included. It must therefore be
  // too small for a picture yet leave the log 1000 bytes for the failure line: a picture of 12000
  // bytes gives a limit of 6000, and the log must then be under 5000.
  ASSERT_LT(logSize + 1000, limit);
  SetCheck("Enable Picture", true);
  {
    TFileSizeLimit nearlyFull(limit);
    for (int run = 0; run < 3; ++run) SaveOnce();
    EXPECT_EQ(Form->fcShapeBtnLocally->Color(), clRed);  // failing while it lasts
  }
  EXPECT_EQ(Bytes("vz0001.jpg"), first);
  EXPECT_EQ(Bytes("vz0002.jpg"), second);
  EXPECT_EQ(Saved(), (std::set<std::string>{"vz0001.jpg", "vz0002.jpg"}));  // no leftovers
  // Once for the series, with the file and the system's reason.
  const std::string reason =
      "Cannot create file \"" + (Pictures / "vz0001.jpg").string() + "\". File too large";
  EXPECT_EQ(Count(ErrorHistory(), "Save picture failed: " + reason), 1);
  // The count above looks for the full reason, this one for any failed save, so together they rule
  // out a second line with other words.
  EXPECT_EQ(Count(ErrorHistory(), "Save picture failed"), 1);
  EXPECT_EQ(StatusText(), "  Save locally failed: " + reason);
  // A failed run must let go of the frame as a good one does.
  EXPECT_FALSE(Form->FCurrentFrame->FrameInUseSave());
  // With the limit lifted, this good run ends the series of failures, which is why the next
  // failure is written again.
  SaveOnce();
  EXPECT_EQ(Form->fcShapeBtnLocally->Color(), clLime);
  {
    TFileSizeLimit nearlyFull(limit);
    SaveOnce();  // a new series is reported again
  }
  EXPECT_EQ(Count(ErrorHistory(), "Save picture failed"), 2);
}

// The bad number must not escape the timer handler as an exception: the run ends without a file
// and reports itself like a failed write.
TEST_F(SaveCycleTest, ASaveLastTextThatIsNoNumberFailsTheRun) {
  SetCheck("Enable Save number", true);
  SetOption("Picture  Save Last", "five");
  SaveOnce();
  EXPECT_TRUE(Saved().empty());
  EXPECT_EQ(Count(ErrorHistory(), "Save picture failed"), 1);
}

// 2003-12-16 is a Tuesday. The bounds come from the pickers; the option texts say otherwise.
TEST_F(SaveCycleTest, TheScheduleGateLetsRunsPassOnlyInsideTheWindow) {
  // A window from 22 to 6 spans midnight, so 23:30 and 5:00 are inside and 12:00 is outside. Both
  // bounds belong to the window: for 9 to 17, 17:00:00 saves and 17:00:01 does not, 9:00:00 saves
  // and 8:59:59 does not.
  struct TCase {
    int FromHour, ToHour;
    int Hour, Minute, Second;
    bool Saves;
  };
  const TCase cases[] = {
      {22, 6, 23, 30, 0, true},  {22, 6, 5, 0, 0, true},   {22, 6, 12, 0, 0, false},
      {9, 17, 17, 0, 0, true},   {9, 17, 17, 0, 1, false}, {9, 17, 9, 0, 0, true},
      {9, 17, 8, 59, 59, false},
  };
  SetCheck("Enable Picture", true);
  SetCheck("Picture Schedule", true);
  // These texts cover the whole day, so a gate that read them instead of the pickers would save in
  // the cases that expect nothing.
  SetOption("Picture Schedule From", "0:00:00");
  SetOption("Picture Schedule To", "23:59:59");
  for (const TCase& c : cases) {
    std::filesystem::remove_all(Pictures);
    SetPicker("wwTimePickerLocallyRestrictCaptuningFrom", c.FromHour, 0, 0);
    SetPicker("wwTimePickerLocallyRestrictCaptuningTo", c.ToHour, 0, 0);
    SetClock(c.Hour, c.Minute, c.Second);
    // The handler is called without SaveOnce, because a forced run would pass the window and prove
    // nothing.
    Module->TimerSaveLocallyTimer(nullptr);
    EXPECT_EQ(!Saved().empty(), c.Saves)
        << c.FromHour << "-" << c.ToHour << " at " << c.Hour << ":" << c.Minute << ":" << c.Second;
  }
  // A forced run passes the window.
  std::filesystem::remove_all(Pictures);
  // The clock still stands at 8:59:59 from the last case, outside 9 to 17.
  SaveOnce();
  EXPECT_FALSE(Saved().empty());
}

// Unlike the time window, the weekday also stops a forced run. The refused run must still tidy up:
// CaptureNow has cut the interval to 1 ms, and the run puts 60000 back and clears the force flag,
// or the timer would go on firing every millisecond.
TEST_F(SaveCycleTest, TodaysWeekdayOffRefusesAForcedRunAndTheIntervalComesBack) {
  SetCheck("Picture Schedule", true);
  SetCheck("Picture Tuesday", false);
  Module->TimerSaveLocally->SetInterval(60000);
  Form->CaptureNow();
  EXPECT_EQ(Module->TimerSaveLocally->Interval(), 1u);
  Module->TimerSaveLocallyTimer(nullptr);
  EXPECT_TRUE(Saved().empty());
  EXPECT_EQ(Module->TimerSaveLocally->Interval(), 60000u);
  EXPECT_FALSE(Form->FForceSave);
}

TEST_F(SaveCycleTest, CaptureNowWithSavingOffSavesOnceAndLeavesTheTimerStopped) {
  SetCheck("Play  capture sound", false);
  Module->ActionCaptureImage->Execute();
  Module->TimerSaveLocallyTimer(nullptr);
  EXPECT_EQ(Saved(), std::set<std::string>{"vz.jpg"});
  EXPECT_EQ(Form->fcShapeBtnLocally->Color(), TColor(0xC0DCC0));
  // The request must not leave periodic saving running when the option is off.
  EXPECT_FALSE(Module->TimerSaveLocally->Enabled());
}

TEST_F(SaveCycleTest, CaptureNowWithSavingOnIsYellowDuringTheRunAndLimeAfter) {
  SetCheck("Play  capture sound", false);
  SetCheck("Enable Picture", true);
  Module->TimerSaveLocally->SetInterval(5000);
  Form->CaptureNow();
  // Queued from another thread, it runs when the run first lets messages through.
  TColor during = clNone;
  // The join makes sure the call is queued before the run starts. If the run never let messages
  // through, the colour would stay clNone and the check for yellow would fail.
  std::thread([&] {
    TThread::Queue(nullptr, [&] { during = Form->fcShapeBtnLocally->Color(); });
  }).join();
  Module->TimerSaveLocallyTimer(nullptr);
  EXPECT_EQ(during, clYellow);
  EXPECT_EQ(Form->fcShapeBtnLocally->Color(), clLime);
  EXPECT_TRUE(Module->TimerSaveLocally->Enabled());
  EXPECT_EQ(Module->TimerSaveLocally->Interval(), 5000u);
  EXPECT_EQ(Saved(), std::set<std::string>{"vz.jpg"});
}

TEST_F(SaveCycleTest, CaptureNowArmsTheUploadOnlyWhenItIsOn) {
  SetCheck("Play  capture sound", false);
  TTimer* ftp = Module->TimerFTP;
  ftp->SetEnabled(false);
  ftp->SetInterval(30000);
  SetCheck("EnableFTP", false);
  Form->CaptureNow();
  // The request is noted even with the upload off, but its timer keeps its state and interval.
  EXPECT_TRUE(Form->FForceFtp);
  EXPECT_FALSE(ftp->Enabled());
  EXPECT_EQ(ftp->Interval(), 30000u);

  Form->FForceFtp = false;
  SetCheck("EnableFTP", true);
  Form->CaptureNow();
  Form->CaptureNow();  // a second request keeps the configured interval, not the 1 ms
  EXPECT_TRUE(Form->FForceFtp);
  EXPECT_TRUE(ftp->Enabled());
  EXPECT_EQ(ftp->Interval(), 1u);
  // The second request finds the interval already at 1. Saving that value over the 30000 would
  // lose the configured interval for good.
  EXPECT_EQ(Form->FSavedFtpInterval, 30000u);
}

TEST_F(SaveCycleTest, ABitmapFormatWritesBitmapBytesUnderTheNameGiven) {
  SetOption("JPEG", "BMP");
  SaveOnce();
  const std::string bytes = Bytes("vz.jpg");
  // A bitmap's file header of 14 bytes and info header of 40 make 54, so a longer file also holds
  // pixels.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  TBitmap read;
  read.LoadFromFile((Pictures / "vz.jpg").string());
  // The pixels can be compared exactly since this format loses nothing, unlike JPEG.
  EXPECT_EQ(PixelAt(read, 100, 100), PixelAt(Current(), 100, 100));
}

// The same frame is saved each time, so only the quality can change the size. The value is set on
// the editor itself, not through the option text.
TEST_F(SaveCycleTest, TheJpegQualityOfTheSpinEditorIsPassedThrough) {
  auto* quality = dynamic_cast<TwwDBSpinEdit*>(Form->FindComponent("wwDBSpinEditJPEGQuality"));
  ASSERT_NE(quality, nullptr);
  quality->SetValue(50);
  SaveOnce();
  const std::string low = Bytes("vz.jpg");
  quality->SetValue(95);
  SaveOnce();
  const std::string high = Bytes("vz.jpg");
  EXPECT_LT(low.size(), high.size());
  EXPECT_NE(Decode(low).Bytes, Decode(high).Bytes);
  quality->SetValue(0);  // taken as 1
  SaveOnce();
  EXPECT_LT(Bytes("vz.jpg").size(), low.size());
}

TEST_F(SaveCycleTest, TheLastShotShowsTheSavedPicture) {
  ASSERT_FALSE(Module->ActionLastSaved->Enabled());
  SaveOnce();
  TBitmap* shot = Form->ImageLastShot->Picture()->Bitmap();
  ASSERT_EQ(shot->Width(), 320);
  // Exact equality fits a copy of the frame; a picture read back from the JPEG could differ
  // slightly.
  EXPECT_EQ(PixelAt(*shot, 200, 50), PixelAt(Current(), 200, 50));
  EXPECT_TRUE(Module->ActionLastSaved->Enabled());
  EXPECT_FALSE(Form->FCurrentFrame->FrameInUseSave());
  EXPECT_FALSE(Form->FLastShotCopying);
}

// With no picture the run stops early, yet it must release the frame and leave the last shot and
// its action untouched.
TEST_F(SaveCycleTest, AnEmptyCurrentPictureSavesNothing) {
  Form->FCurrentFrame->Clear();
  SaveOnce();
  EXPECT_EQ(Count(ErrorHistory(), "Assign jpg failed"), 1);
  EXPECT_TRUE(Saved().empty());
  EXPECT_TRUE(Form->ImageLastShot->Picture()->Bitmap()->Empty());
  EXPECT_FALSE(Module->ActionLastSaved->Enabled());
  EXPECT_FALSE(Form->FCurrentFrame->FrameInUseSave());
}

// While the source gives no picture, run after run has none to save: the history tells why
// once for the series and the File button shows the failing colour; a picture saved ends the
// series.
TEST_F(SaveCycleTest, RunsWithoutAPictureAreReportedOnceWithTheCause) {
  SetCheck("Enable Picture", true);
  Form->FCurrentFrame->Clear();
  for (int run = 0; run < 3; ++run) {
    SaveOnce();
    EXPECT_EQ(Form->fcShapeBtnLocally->Color(), clRed) << run;
  }
  EXPECT_EQ(Count(ErrorHistory(), "Assign jpg failed"), 1) << ErrorHistory();
  EXPECT_EQ(Count(ErrorHistory(), "Assign jpg failed: the video source gives no picture"), 1);
  EXPECT_TRUE(Saved().empty());
  PublishPattern(4);
  SaveOnce();
  EXPECT_EQ(Form->fcShapeBtnLocally->Color(), clLime);
  Form->FCurrentFrame->Clear();
  // The picture saved just before closed the first series, so this failure counts as the first of
  // another.
  SaveOnce();
  EXPECT_EQ(Count(ErrorHistory(), "Assign jpg failed"), 2) << "a new series is written again";
}

// Saving switched off and on (its option, which the File button writes) begins a new series,
// as the upload's switch does: a cause that goes on is written again.
TEST_F(SaveCycleTest, SavingSwitchedOffAndOnBeginsANewSeries) {
  // Sets the option and calls its change handler by hand, then checks that the File button
  // follows.
  const auto turn = [this](bool On) {
    SetCheck("Enable Picture", On);
    Form->InspectorOptionsItems8Items0ItemChanged(nullptr, nullptr, "0");
    EXPECT_EQ(Form->fcShapeBtnLocally->Down(), On);
    Module->TimerSaveLocally->SetEnabled(false);  // the test runs the cycle itself
  };
  Form->FCurrentFrame->Clear();
  turn(true);
  for (int run = 0; run < 2; ++run) SaveOnce();
  ASSERT_EQ(Count(ErrorHistory(), "Assign jpg failed"), 1) << ErrorHistory();
  turn(false);
  turn(true);
  // Without the switch between them, all four failing runs would be one series and the count would
  // stay at 1.
  for (int run = 0; run < 2; ++run) SaveOnce();
  EXPECT_EQ(Count(ErrorHistory(), "Assign jpg failed"), 2) << ErrorHistory();
}

// Without a picture neither format writes a file or moves the numbered pictures; the history
// tells why once, in the words of the format's own failure.
TEST_F(SaveCycleTest, RunsWithoutAPictureLeaveTheNumberedPicturesAsTheyAreInEitherFormat) {
  struct TCase {
    const char* Format;
    const char* FileName;
    const char* Line;
  };
  const TCase cases[] = {
      {"JPEG", "vz.jpg", "Assign jpg failed: the video source gives no picture"},
      {"BMP", "vz.bmp", "Save picture failed: the video source gives no picture"},
  };
  SetCheck("Enable Picture", true);
  Numbering(3, false);
  Form->FCurrentFrame->Clear();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Format);
    SetOption("JPEG", c.Format);
    SetOption("Picture FileName", c.FileName);
    std::filesystem::remove_all(Pictures);
    std::filesystem::create_directories(Pictures);
    // Both names start with a stem of two letters, so "vz.jpg" splits into "vz" and ".jpg", and
    // the number goes between. A case with a longer stem would need another split.
    const std::string base = std::string(c.FileName).substr(0, 2);
    const std::string ext = std::string(c.FileName).substr(2);
    std::set<std::string> names;
    for (const char* number : {"0001", "0002", "0003"}) {
      names.insert(base + number + ext);
      std::ofstream(Pictures / (base + number + ext)) << "picture " << number;
    }
    // The history runs on through both cases, so only the text added from here is checked. No
    // picture is saved between the cases, yet the second format must still write its own line.
    const std::size_t before = ErrorHistory().size();
    // Four runs are more than the count of three, so even one shift per run would have pushed out
    // every prepared file.
    for (int run = 0; run < 4; ++run) SaveOnce();
    EXPECT_EQ(Saved(), names);
    for (const char* number : {"0001", "0002", "0003"})
      EXPECT_EQ(Bytes(base + number + ext), std::string("picture ") + number);
    const std::string added = ErrorHistory().substr(before);
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    EXPECT_EQ(Count(added, c.Line), 1) << added;
    EXPECT_EQ(Form->fcShapeBtnLocally->Color(), clRed);
  }
}

// A composition while a save holds the picture shows the new frame but leaves the held one.
TEST_F(SaveCycleTest, ACompositionLeavesAHeldPictureAlone) {
  // A caption drawn over the frame could change the pixels compared below.
  CaptionsOff();
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {1, 2, 3});
  {
    TFrameHold hold(*Form->FCurrentFrame, ckSave);
    EXPECT_TRUE(Form->FCurrentFrame->FrameInUseSave());
    Form->RefreshImageMain(false);
    // The held picture is still frame 3, published in SetUp, although the composition drew the
    // no-video picture.
    EXPECT_EQ(PixelAt(hold.Picture(), 10, 10), TTestPatternDriver::Pixel(10, 10, 320, 3));
  }
  // Once the hold has ended, the same call does replace the current frame.
  Form->RefreshImageMain(false);
  EXPECT_EQ(PixelAt(Current(), 10, 10), (TBgr{1, 2, 3}));
}

class PlaySoundFileTest : public SaveCycleTest {
 protected:
  // The device is closed first, while the form that keeps its ID still exists.
  void TearDown() override {
    CloseSoundDevice(Form->FSoundDeviceID);
    SaveCycleTest::TearDown();
  }
};

TEST_F(PlaySoundFileTest, ABareNameIsTakenFromTheProgramFolder) {
  WriteShortWave(LogFolder / "save.wav");
  Form->PlaySoundFile("save.wav");
  EXPECT_NE(Form->FSoundDeviceID, 0u);
  EXPECT_TRUE(SoundDeviceOpen(Form->FSoundDeviceID));
}

TEST_F(PlaySoundFileTest, ASecondSoundClosesTheFirstDevice) {
  WriteShortWave(LogFolder / "save.wav");
  Form->PlaySoundFile((LogFolder / "save.wav").string());
  // The second call overwrites the ID, so it is kept here to ask about the first device
  // afterwards.
  const TSoundDeviceID first = Form->FSoundDeviceID;
  Form->PlaySoundFile((LogFolder / "save.wav").string());
  EXPECT_NE(Form->FSoundDeviceID, first);
  EXPECT_FALSE(SoundDeviceOpen(first));
  EXPECT_TRUE(SoundDeviceOpen(Form->FSoundDeviceID));
}

TEST_F(PlaySoundFileTest, AMissingSoundIsNotReportedAndTheCaptureGoesOn) {
  Form->PlaySoundFile("missing.wav");
  // An ID of 0 means no device is open. The capture below meets the sound step too and must still
  // write its picture.
  EXPECT_EQ(Form->FSoundDeviceID, 0u);
  Form->CaptureNow();  // "Play  capture sound" is on by default
  Module->TimerSaveLocallyTimer(nullptr);
  EXPECT_EQ(Saved(), std::set<std::string>{"vz.jpg"});
}

}  // namespace
