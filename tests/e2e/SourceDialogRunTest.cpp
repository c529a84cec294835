// The source dialog of the running program: Ctrl+V opens it as a second window, the picture
// the server gives keeps moving while it is open, and Escape closes it with the picture
// still moving.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/platform/RawHttp.h"

namespace {

bool Within(const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A later picture differs from the one fetched now. A loaded machine can hold the frame timer
// back for a while, so a later picture has a few seconds to come; a picture frozen behind the
// dialog never does.
bool PictureMoves(int Port) {
  const std::string first = BodyOf(RawGet(Port, "/vz.jpg"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!first.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string later = BodyOf(RawGet(Port, "/vz.jpg"));
    if (!later.empty() && later != first) return true;
  }
  return false;
}

TEST(SourceDialogRunTest, ThePictureKeepsMovingBehindTheSourceDialog) {
  TXDisplay display;
  TProgramRun run("source-dialog");
  run.SetDisplay(&display);
  const int port = FreeLoopbackPort();
  run.WriteSettings(
      {{"Options", "Select driver", "Test Pattern 1.0"},
       {"Options", "Enable HTTP Server", "True"},
       {"Options", "HTTP Server Port", std::to_string(port)},
       {"Options", "HTTP Temp Address", "http://127.0.0.1:" + std::to_string(port) + "/"},
       {"Options", "Show VadOze icon in system tray", "False"}});
  run.Start();
  ASSERT_TRUE(Within([&] { return StatusOf(RawGet(port, "/vz.jpg")) == 200; })) << run.Output();
  ASSERT_TRUE(Within([&] { return ShownProgramWindows(display) == 1; }));

  ASSERT_TRUE(display.XDoTool({"search", "--sync", "--onlyvisible", "--name", "Quellor VadOze",
                               "windowfocus", "--sync", "key", "ctrl+v"}));
  ASSERT_TRUE(Within([&] { return ShownProgramWindows(display) == 2; })) << run.Output();
  EXPECT_TRUE(PictureMoves(port));

  ASSERT_TRUE(display.XDoTool({"search", "--sync", "--onlyvisible", "--name", "Video Source",
                               "windowfocus", "--sync", "key", "Escape"}));
  ASSERT_TRUE(Within([&] { return ShownProgramWindows(display) == 1; })) << run.Output();
  EXPECT_TRUE(PictureMoves(port));
  run.StopCleanly();
}

}  // namespace
