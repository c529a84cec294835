#pragma once
// The save cycle on the real main window: a test-pattern picture as the current frame, the
// picture folder in the test's temporary folder, and readers of what a run wrote.

#include <sys/resource.h>

#include <csignal>
#include <set>
#include <string>

#include "controls/fcStatusBar.h"
#include "framework/ActnList.h"
#include "framework/Stream.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "platform/JPEGImage.h"
#include "tests/pipeline/PipelineFixture.h"

class SaveCycleTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    Pictures = LogFolder / "pictures";
    SetOption("Picture Target Folder", Pictures.string());
    PublishPattern(3);
  }

  void PublishPattern(uint32_t Frame) {
    TBitmap picture;
    FillTestPattern(picture, 320, 240, Frame);
    ASSERT_TRUE(Form->FCurrentFrame->Publish(picture));
  }
  // One forced run, as capture-now gives.
  void SaveOnce() {
    Form->ForceSaveCycle();
    Module->TimerSaveLocallyTimer(nullptr);
  }
  void Numbering(int SaveLast, bool Direct) {
    SetCheck("Enable Save number", true);
    SetCheck("Direct Save Order", Direct);
    SetOption("Picture  Save Last", std::to_string(SaveLast));
  }
  std::set<std::string> Saved(const std::filesystem::path& Folder) const {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Folder, ignored))
      names.insert(entry.path().filename().string());
    return names;
  }
  std::set<std::string> Saved() const { return Saved(Pictures); }
  std::string Bytes(const std::string& Name) const {
    std::ifstream in(Pictures / Name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static TPixels24 Decode(const std::string& Bytes) {
    return DecodeJpeg(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
  }
  void SetPicker(const char* Name, int Hour, int Minute, int Second) {
    auto* picker = dynamic_cast<TwwDBDateTimePicker*>(Form->FindComponent(Name));
    ASSERT_NE(picker, nullptr) << Name;
    picker->SetTime(EncodeTime(Hour, Minute, Second, 0));
  }
  void SetClock(int Hour, int Minute, int Second) {
    SetPipelineClock(
        [=] { return EncodeDate(2003, 12, 16) + EncodeTime(Hour, Minute, Second, 0); });
  }
  std::string StatusText() { return Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text(); }
  int Count(const std::string& Text, const std::string& Part) {
    int count = 0;
    for (std::size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
      ++count;
    return count;
  }

  std::filesystem::path Pictures;
};

// Files may grow to Bytes at most while it lives, as on a nearly full disk; a write past that
// fails (for every user, unlike a read-only folder, which does not stop the superuser).
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit limit = FOld;
    limit.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldSignal);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FOld{};
  void (*FOldSignal)(int) = nullptr;
};
