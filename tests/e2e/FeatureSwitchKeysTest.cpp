#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/e2e/ProgramRun.h"

namespace {

// The toggles of the upload and save cycles turn lime when on; nothing else in the window is.
int LimePixels(const TXDisplay& Display) { return Display.CountPixels(0, 255, 0); }

// Presses Ctrl+F and Ctrl+P in the main window, found by its caption.
bool PressSwitchKeys(const TXDisplay& Display) {
  return Display.XDoTool({"search", "--sync", "--onlyvisible", "--name", "Quellor VadOze",
                          "windowfocus", "--sync", "key", "ctrl+f", "ctrl+p"});
}

// The history without the entries of grabs that found the test device busy: a preview tick
// that comes while a loaded machine holds up the driver writes one, as it should.
std::string WithoutBusyGrabs(std::string Log) {
  const std::string busy = "capGrabFrameNoStop failed\r\n";
  for (size_t at; (at = Log.find(busy)) != std::string::npos;) {
    const size_t start = Log.rfind("\r\n", at);
    const size_t from = start == std::string::npos ? 0 : start + 2;
    Log.erase(from, at + busy.size() - from);
  }
  return Log;
}

// Waits on the screen rather than a clock: the keys have been taken once the toggles show it.
bool ScreenShows(const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The keys flip the switches, and the switches are options: the session's end writes them
// back. The history holds nothing but the closing mark.
TEST(FeatureSwitchKeysTest, CtrlFAndCtrlPSwitchTheCyclesAndTheSettingsKeepThem) {
  const struct {
    int Presses;
    const char* Value;
  } table[] = {{1, "True"}, {2, "False"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.Presses);
    TXDisplay display;
    TProgramRun run("switch-keys-" + std::to_string(row.Presses));
    run.SetDisplay(&display);
    // The bare display has no notification area: the window is shown instead of an icon.
    run.WriteFile("vz.ini", "[Options]\r\nShow VadOze icon in system tray=False\r\n");
    run.Start();
    // The captions (aqua) show with the first composed frame: start-up is over, the keys
    // reach the window's handlers.
    ASSERT_TRUE(ScreenShows([&] { return display.CountPixels(0, 255, 255) > 0; }));
    ASSERT_EQ(LimePixels(display), 0);
    ASSERT_TRUE(PressSwitchKeys(display));
    ASSERT_TRUE(ScreenShows([&] { return LimePixels(display) > 0; })) << run.Output();
    if (row.Presses == 2) {
      ASSERT_TRUE(PressSwitchKeys(display));
      ASSERT_TRUE(ScreenShows([&] { return LimePixels(display) == 0; })) << run.Output();
    }
    const int status = run.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << run.Output();

    for (const char* key : {"EnableFTP", "Enable Picture"})
      EXPECT_EQ(run.SettingsValue("Options", key), row.Value) << key;
    // One entry: its time, two blanks and an empty line.
    const std::string log = WithoutBusyGrabs(run.ReadFile("vz.log"));
    EXPECT_EQ(log.find("\r\n"), log.size() - 4) << log;
    EXPECT_EQ(log.substr(log.size() < 6 ? 0 : log.size() - 6), "  \r\n\r\n") << log;
  }
}

}  // namespace
