// What a user meets on a desktop with a window manager and a notification area: the picture
// goes on after the tray menu is dismissed, a double click on the live picture opens the
// album, and a second start from the same folder brings the running copy to the front.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/GreyJpeg.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/e2e/TrayMenu.h"
#include "tests/platform/RawHttp.h"

namespace {

using namespace std::chrono_literals;

// The served picture, empty while the server has none.
std::string Picture(int Port) {
  const std::string answer = RawGet(Port, "/vz.jpg");
  return StatusOf(answer) == 200 ? BodyOf(answer) : "";
}

TEST(DesktopUseRunTest, ThePictureGoesOnAfterTheTrayMenuIsDismissed) {
  TXDisplay display;
  TProgramRun run("tray-menu");
  run.SetDisplay(&display);
  TTray tray(display);
  TTrayDesktop desktop;
  ASSERT_NO_FATAL_FAILURE(StartTrayDesktop(run, display, tray, desktop));
  const int port = FreeLoopbackPort();
  run.WriteSettings({{"Options", "Select driver", "Test Pattern 1.0"},
                     {"Options", "Enable HTTP Server", "True"},
                     {"Options", "HTTP Server Port", std::to_string(port)},
                     {"Options", "HTTP Temp Address", "http://127.0.0.1:" + std::to_string(port)},
                     {"Options", "Enable time/time stamp", "True"}});
  run.Start();
  ASSERT_TRUE(run.WaitFor(
      "the icon", [&] { return ShowsTrayIcon(display); }, TProgramRun::StartBound));
  ASSERT_TRUE(run.WaitFor("a picture from the server", [&] { return !Picture(port).empty(); }));

  TMenuPlace menu;
  ASSERT_TRUE(OpenTheMenu(run, tray, menu));
  ASSERT_TRUE(display.XDoTool({"key", "Escape"}));
  ASSERT_TRUE(run.WaitFor("the menu to go", [&] { return MenuPlace(display).Width == 0; }));
  const std::string first = Picture(port);
  std::this_thread::sleep_for(1s);  // the time caption moves on by a second
  EXPECT_TRUE(run.WaitFor(
      "a newer picture", [&] { return Picture(port) != first; }, 10s));
  run.StopCleanly();
}

// Starts the program of Run once more from its folder, on Display and with the same home,
// as a user starting it again would; answers whether it ended within Bound (else it is killed).
bool StartAgainEndsWithin(const TProgramRun& Run, const TXDisplay& Display,
                          std::chrono::seconds Bound) {
  const std::filesystem::path root = Run.Folder().parent_path();
  const auto start = std::chrono::steady_clock::now();
  const pid_t test = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    EndWithTheTest(test);
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    ::setenv("DISPLAY", Display.Name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string program = Run.Program().string();
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  while (::waitpid(pid, nullptr, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() - start > Bound) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::string ActiveWindowPid(const TXDisplay& Display) {
  std::string pid = XDoToolOutput(Display, "getactivewindow getwindowpid");
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid;
}

TEST(DesktopUseRunTest, ASecondStartFromTheSameFolderBringsTheFirstWindowToTheFrontAndEnds) {
  TXDisplay display;
  TProgramRun run("second-start");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  // Minimised at start, without a notification area: the window is not in front.
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Minimize on start", "True"}});
  run.Start();
  const std::string first = std::to_string(run.Pid());
  ASSERT_NE(ActiveWindowPid(display), first);
  // A generous bound: a loaded machine starts a program slowly.
  ASSERT_TRUE(StartAgainEndsWithin(run, display, 15s)) << "the second start did not end";
  EXPECT_TRUE(
      run.WaitFor("the first window in front", [&] { return ActiveWindowPid(display) == first; }));
  run.StopCleanly();
  EXPECT_FALSE(std::filesystem::exists(run.Folder() / "vz.lock") &&
               !run.ReadFile("vz.lock").empty());  // let go at the end
}

TEST(DesktopUseRunTest, ADoubleClickOnTheLivePictureOpensTheAlbumPage) {
  TXDisplay display;
  TProgramRun run("double-click");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const std::filesystem::path folder = run.Folder().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  constexpr int kGrey = 37;
  WriteGreyJpeg(folder / "grey.jpg", 320, 240, kGrey);
  run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                     {"Options", "Video Source", "Hard disk directory"},
                     {"Options", "Hard disk directory Name", folder.string()},
                     {"Options", "Enable text/text stamp", "False"},
                     {"Options", "Enable time/time stamp", "False"}});
  run.Start();
  TScreenBox picture;
  ASSERT_TRUE(run.WaitFor("the picture on the screen", [&] {
    picture = GreyOnScreen(display, kGrey);
    return !picture.Empty() && picture.Right - picture.Left > 100;
  }));
  const std::string x = std::to_string((picture.Left + picture.Right) / 2);
  const std::string y = std::to_string((picture.Top + picture.Bottom) / 2);
  ASSERT_TRUE(display.XDoTool({"mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"}));
  EXPECT_TRUE(run.WaitFor("the album page instead of the picture",
                          [&] { return GreyOnScreen(display, kGrey).Empty(); }));
  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "TitleActiveButton"), "1");
}

}  // namespace
