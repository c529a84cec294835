#pragma once
// The motion reaction on the real main window with the test drivers of CaptureFixture: a
// movie folder of the test's own, one-second movies at 10 frames a second, and the files
// the desktop was asked to open.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ActnList.h"
#include "framework/Shell.h"
#include "framework/Timer.h"
#include "platform/AviStillFrames.h"
#include "platform/SoundDevice.h"
#include "tests/pipeline/CaptureFixture.h"
#include "tests/platform/MovieProbe.h"

class MotionFixture : public CaptureFixture {
 protected:
  void SetUp() override {
    CaptureFixture::SetUp();
    Movies = LogFolder / "movies";
    SetOption("Motion detection Target folder", Movies.string());
    SetOption("Frame Rate", "10");
    SetOption("Motion detection Capture video (sec)", "1");
    ShellExecuteHook = [this](const std::string&, const std::string& File) {
      Opened.push_back(File);
      return true;
    };
  }
  void TearDown() override {
    ShellExecuteHook = {};
    CloseSoundDevice(Form->FSoundDeviceID);
    CaptureFixture::TearDown();
  }

  // One firing of TimerMotion.
  void React() { Module->TimerMotionTimer(Module->TimerMotion); }
  // One firing of TimerMotion for a movie made by hand.
  void ReactForMovie() {
    Module->ActionMovie->SetChecked(true);
    React();
    Module->ActionMovie->SetChecked(false);
  }
  std::set<std::string> Files(const std::filesystem::path& Folder) const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder, ignored))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::set<std::string> MovieFiles() const { return Files(Movies); }
  static std::string Name(int Number) {
    char name[16];
    std::snprintf(name, sizeof name, "video%02d.avi", Number);
    return name;
  }
  // A stand-in movie whose bytes tell which it was.
  void PutMovie(int Number, const std::string& Tag) {
    std::filesystem::create_directories(Movies);
    std::ofstream(Movies / Name(Number), std::ios::binary) << Tag;
  }
  std::string Content(int Number) const {
    std::ifstream in(Movies / Name(Number), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The frame numbers the test pattern's counter strip shows in each time slot of the movie.
  static std::vector<uint32_t> PatternCounters(const std::filesystem::path& File) {
    TAviStillFrames frames(File.string());
    std::vector<uint32_t> counters;
    TBitmap frame;
    for (int slot = 0; frames.GetFrame(slot, frame); ++slot) {
      uint32_t counter = 0;
      for (int bit = 0; bit < 32; ++bit)
        if (PixelAt(frame, 8 * bit + 4, 4)[0] > 128) counter |= 1u << bit;
      counters.push_back(counter);
    }
    return counters;
  }
  // A movie of Seconds at 10 frames a second recorded whole, however loaded the machine: it
  // lasts its time limit, and beside the slots a busy machine skipped (so the number of
  // pictures is no measure), each picture stored is a frame of its own, in the order the
  // camera made them. Where the counter strip is covered (a watermark over it) only the
  // numbers are looked at.
  static ::testing::AssertionResult WholeMovie(const std::filesystem::path& File, int Seconds,
                                               bool CounterShown = true) {
    const TMovieProbe probe = ProbeMovie(File);
    if (probe.Frames < 1 || probe.Frames > probe.Length || probe.Length != Seconds * 10)
      return ::testing::AssertionFailure() << File.filename() << ": " << probe.Frames
                                           << " pictures in " << probe.Length << " slots";
    if (!CounterShown) return ::testing::AssertionSuccess();
    std::vector<uint32_t> counters = PatternCounters(File);
    if (!std::is_sorted(counters.begin(), counters.end()))
      return ::testing::AssertionFailure() << File.filename() << ": frames out of order";
    const auto distinct = std::unique(counters.begin(), counters.end()) - counters.begin();
    if (distinct != probe.Frames)
      return ::testing::AssertionFailure() << File.filename() << ": " << distinct
                                           << " camera frames in " << probe.Frames << " pictures";
    return ::testing::AssertionSuccess();
  }

  std::filesystem::path Movies;
  std::vector<std::string> Opened;
};
