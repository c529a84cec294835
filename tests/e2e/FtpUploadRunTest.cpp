// The upload cycle in the running program: numbered pictures arrive on an FTP server on
// loopback at the interval, a server that goes away is reported, and uploads resume when it
// is back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/JpegCodec.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/platform/FtpPeerScript.h"
#include "tests/platform/PythonPeer.h"

namespace {

namespace fs = std::filesystem;

class FtpUploadRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Home = Run.Folder() / "server";
    fs::create_directories(Home);
    Serve(0);
  }
  // ReadLimit: bytes a second the server reads of an upload (0: no limit).
  void Serve(int Port, int ReadLimit = 0) {
    Server = std::make_unique<TPythonPeer>(
        kFtpPeerScript,
        std::vector<std::string>{Home.string(), (Run.Folder() / "ftp.log").string(),
                                 std::to_string(Port), "good", std::to_string(ReadLimit)});
  }
  // The settings of an upload every two seconds to the server.
  std::vector<TSetting> UploadSettings() const {
    return {{"Options", "Select driver", "Test Pattern 1.0"},
            {"Options", "Show VadOze icon in system tray", "False"},
            {"Options", "EnableFTP", "True"},
            {"Options", "FTP Interval", "True"},
            {"Options", "FTPCaptureValue", "2"},
            {"Options", "FTPCapturePeriod", "seconds"},
            {"Options", "FTPServer", "127.0.0.1"},
            {"Options", "FTPPort", std::to_string(Server->Port)},
            {"Options", "FTPUsername", "cam"},
            {"Options", "FTPPassword", "secret"}};
  }
  bool Holds(const std::string& Name) const { return fs::exists(Home / Name); }

  TProgramRun Run{"ftp-upload"};
  fs::path Home;
  std::unique_ptr<TPythonPeer> Server;
};

TEST_F(FtpUploadRunTest, NumberedPicturesArriveAtTheIntervalAndUploadsResumeAfterAnOutage) {
  const int port = Server->Port;
  std::vector<TSetting> settings = UploadSettings();
  settings.push_back({"Options", "Enable Upload number", "True"});
  settings.push_back({"Options", "FTPSaveLast", "3"});
  Run.WriteSettings(settings);
  Run.Start();
  ASSERT_TRUE(Run.WaitFor("three numbered pictures on the server", [&] {
    return Holds("vz0001.jpg") && Holds("vz0002.jpg") && Holds("vz0003.jpg");
  }));
  EXPECT_FALSE(Holds("vz.tmp"));
  for (const char* name : {"vz0001.jpg", "vz0002.jpg", "vz0003.jpg"}) {
    std::ifstream in(Home / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const TPixels24 picture =
        DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(picture.Width, 320) << name;
    EXPECT_EQ(picture.Height, 240) << name;
  }

  Server->Kill();
  ASSERT_TRUE(Run.WaitFor("the outage in the error history", [&] {
    return Run.ReadFile("vz.log").find("FTP connection failed") != std::string::npos;
  }));
  fs::remove(Home / "vz0001.jpg");
  Serve(port);
  ASSERT_TRUE(Run.WaitFor("an upload after the outage", [&] { return Holds("vz0001.jpg"); }));
  Run.StopCleanly();
}

// The session ends while a picture is on its way: the program ends at once and cleanly, and
// the server's picture is the one it had; only the temporary name holds the broken-off part.
TEST_F(FtpUploadRunTest, TheEndOfTheSessionDuringAnUploadLosesNothing) {
  Server.reset();
  Serve(0, 4096);  // a 230 KB bitmap takes about a minute
  std::vector<TSetting> settings = UploadSettings();
  settings.push_back({"Options", "JPEG", "BMP"});
  Run.WriteSettings(settings);
  const std::string older = "the picture of an earlier run";
  std::ofstream(Home / "vz.jpg", std::ios::binary) << older;
  Run.Start();
  ASSERT_TRUE(Run.WaitFor("a picture arriving on the server", [&] {
    std::error_code missing;
    return fs::file_size(Home / "vz.tmp", missing) > 0 && !missing;
  }));
  Run.StopCleanly();
  EXPECT_EQ(Run.ReadFile("ftp.log").find("RNFR"), std::string::npos) << "the store was over";
  std::ifstream in(Home / "vz.jpg", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), older);
  EXPECT_EQ(Run.ReadFile("vz.log").find("Ftp upload failed"), std::string::npos) << Run.Output();
}

}  // namespace
