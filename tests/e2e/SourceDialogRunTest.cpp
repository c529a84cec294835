// The source dialog of the running program: Ctrl+V opens it as a second window, the picture
// the server gives keeps moving while it is open, and Escape closes it with the picture
// still moving.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/platform/RawHttp.h"

namespace {

// The served picture; empty while there is none. Before the first frame the server answers
// the picture's address with an empty 200, so a status alone does not show a picture.
std::string Picture(int Port) {
  const std::string answer = RawGet(Port, "/vz.jpg");
  return StatusOf(answer) == 200 ? BodyOf(answer) : std::string();
}

// A later picture differs from the one fetched now. A loaded machine can hold the frame timer
// back for a while, so the wait is the run's generous bound; a picture frozen behind the
// dialog never changes.
bool PictureMoves(const TProgramRun& Run, int Port) {
  std::string first;
  if (!Run.WaitFor("a picture", [&] { return !(first = Picture(Port)).empty(); })) return false;
  return Run.WaitFor("a later picture", [&] {
    const std::string later = Picture(Port);
    return !later.empty() && later != first;
  });
}

TEST(SourceDialogRunTest, ThePictureKeepsMovingBehindTheSourceDialog) {
  TXDisplay display;
  TProgramRun run("source-dialog");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  const int port = FreeLoopbackPort();
  run.WriteSettings(
      {{"Options", "Select driver", "Test Pattern 1.0"},
       {"Options", "Enable HTTP Server", "True"},
       {"Options", "HTTP Server Port", std::to_string(port)},
       {"Options", "HTTP Temp Address", "http://127.0.0.1:" + std::to_string(port) + "/"},
       {"Options", "Show VadOze icon in system tray", "False"}});
  run.Start();
  ASSERT_TRUE(PictureMoves(run, port));
  ASSERT_TRUE(run.WaitFor("the main window", [&] { return ShownProgramWindows(display) == 1; }));

  ASSERT_TRUE(run.PressKeys({"ctrl+v"}));
  ASSERT_TRUE(run.WaitFor("the source dialog", [&] { return ShownProgramWindows(display) == 2; }));
  EXPECT_TRUE(PictureMoves(run, port));

  // Escape through the keyboard, to whatever has the focus, as a person's key goes. Sent to
  // the window found, the release would go to a window that the press has closed and the
  // program has let go (BadWindow), once the machine is slow enough between the two.
  ASSERT_TRUE(display.XDoTool({"search", "--sync", "--onlyvisible", "--name", "^Video Source$",
                               "windowfocus", "--sync", "%1"}));
  ASSERT_TRUE(display.XDoTool({"key", "Escape"}));
  ASSERT_TRUE(
      run.WaitFor("the dialog to close", [&] { return ShownProgramWindows(display) == 1; }));
  EXPECT_TRUE(PictureMoves(run, port));
  run.StopCleanly();
}

}  // namespace
