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
  void Serve(int Port) {
    Server = std::make_unique<TPythonPeer>(
        kUploadServer, std::vector<std::string>{Home.string(), (Run.Folder() / "ftp.log").string(),
                                                std::to_string(Port), "good"});
  }
  bool Holds(const std::string& Name) const { return fs::exists(Home / Name); }

  TProgramRun Run{"ftp-upload"};
  fs::path Home;
  std::unique_ptr<TPythonPeer> Server;
};

TEST_F(FtpUploadRunTest, NumberedPicturesArriveAtTheIntervalAndUploadsResumeAfterAnOutage) {
  const int port = Server->Port;
  Run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "EnableFTP", "True"},
                     {"Options", "FTP Interval", "True"},
                     {"Options", "FTPCaptureValue", "2"},
                     {"Options", "FTPCapturePeriod", "seconds"},
                     {"Options", "FTPServer", "127.0.0.1"},
                     {"Options", "FTPPort", std::to_string(port)},
                     {"Options", "FTPUsername", "cam"},
                     {"Options", "FTPPassword", "secret"},
                     {"Options", "Enable Upload number", "True"},
                     {"Options", "FTPSaveLast", "3"}});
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

}  // namespace
