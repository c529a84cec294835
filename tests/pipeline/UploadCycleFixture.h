#pragma once
// The upload cycle on the real main window and data module against an FTP server on loopback:
// the peer of FtpPeerScript.h on a home folder of the test.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/Timer.h"
#include "inspector/wwDBDateTimePicker.h"
#include "platform/IdFTP.h"
#include "platform/JpegCodec.h"
#include "shell/DataModule1.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/platform/FtpPeerScript.h"
#include "tests/platform/PythonPeer.h"

class UploadCycleTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    Home = LogFolder / "home";
    std::filesystem::create_directories(Home);
    TBitmap picture;
    FillTestPattern(picture, 320, 240, 3);
    ASSERT_TRUE(Form->FCurrentFrame->Publish(picture));
    SetCheck("EnableFTP", true);
    Form->fcShapeBtnFtp->SetDown(true);
    Module->TimerFTP->SetEnabled(false);
    SetOption("FTPUsername", "cam");
    SetOption("FTPPassword", "secret");
    SetOption("FTPServer", "127.0.0.1");
    Serve("good");
  }
  void TearDown() override {
    Server.reset();
    PipelineTest::TearDown();
  }

  // A server of Mode (see FtpPeerScript.h) reading uploads at ReadLimit bytes a second (0: no
  // limit).
  void Serve(const std::string& Mode, int ReadLimit = 0) {
    Server.reset();
    std::filesystem::remove(Log());
    Server = std::make_unique<TPythonPeer>(
        kFtpPeerScript,
        std::vector<std::string>{Home.string(), Log(), "0", Mode, std::to_string(ReadLimit)});
    SetOption("FTPPort", std::to_string(Server->Port));
  }
  std::string Log() const { return (LogFolder / "commands.log").string(); }
  // The commands the server heard, one per line.
  std::string Commands() const { return Read(Log()); }
  // The same without the data-connection set-up (PORT, PASV), one entry per command.
  std::vector<std::string> Heard() const {
    std::vector<std::string> lines;
    std::istringstream text(Commands());
    for (std::string line; std::getline(text, line);)
      if (line.rfind("PORT", 0) != 0 && line.rfind("PASV", 0) != 0) lines.push_back(line);
    return lines;
  }
  static std::string Read(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::set<std::string> Held() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Home))
      names.insert(entry.path().filename().string());
    return names;
  }
  bool IsJpeg(const std::string& Name) const {
    return Read(Home / Name).substr(0, 3) == "\xFF\xD8\xFF";
  }
  void Put(const std::string& Name, const std::string& Text) const {
    std::ofstream(Home / Name, std::ios::binary) << Text;
  }
  // One run as the timer gives it.
  void UploadOnce() { Module->TimerFTPTimer(Module->TimerFTP); }
  std::string StatusText() { return Form->fcStatusBar1->Panels()->PanelByName("Panel0")->Text(); }
  std::string PanelText() {
    return Form->fcStatusBarFTP->Panels()->PanelByName("PanelText")->Text();
  }

  void SetClock(int Hour, int Minute, int Second) {
    SetPipelineClock([=, this] {
      ++ClockReads;
      return EncodeDate(2003, 12, 16) + EncodeTime(Hour, Minute, Second, 0);
    });
  }
  void SetPicker(const char* Name, int Hour, int Minute, int Second) {
    auto* picker = dynamic_cast<TwwDBDateTimePicker*>(Form->FindComponent(Name));
    ASSERT_NE(picker, nullptr) << Name;
    picker->SetTime(EncodeTime(Hour, Minute, Second, 0));
  }

  std::filesystem::path Home;
  std::unique_ptr<TPythonPeer> Server;
};
