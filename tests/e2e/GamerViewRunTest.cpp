// The gamer view as a user meets it: Ctrl+G in the window shrinks it around the video, the
// end of the session keeps the view and both views' geometry, and the next start opens in it.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/DesktopFixture.h"
#include "tests/e2e/ProgramRun.h"

namespace {

struct TShownWindow {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The program's shown windows too small for the normal view: its gamer window.
std::vector<TShownWindow> GamerWindows(const TXDisplay& Display) {
  const std::string out =
      XDoToolOutput(Display, "search --onlyvisible --class vadoze getwindowgeometry %@");
  // "  Position: <left>,<top> (screen: 0)" then "  Geometry: <width>x<height>" per window.
  std::vector<TShownWindow> windows;
  std::istringstream lines(out);
  TShownWindow window;
  for (std::string line; std::getline(lines, line);) {
    std::sscanf(line.c_str(), " Position: %d,%d", &window.Left, &window.Top);
    if (std::sscanf(line.c_str(), " Geometry: %dx%d", &window.Width, &window.Height) == 2 &&
        window.Width > 24 && window.Width < 400)
      windows.push_back(window);
  }
  return windows;
}

// No tray icon, and the normal window 760 x 560 with its frame at (50, 40).
const std::vector<TSetting> kNormalWindowAt50x40 = {
    {"Options", "Show VadOze icon in system tray", "False"},
    {"Options", "FormWidth", "760"},
    {"Options", "FormHeight", "560"},
    {"Options", "FormLeft", "50"},
    {"Options", "FormTop", "40"}};

TEST(GamerViewRunTest, CtrlGIsKeptByTheSessionsEndAndTheNextStartOpensInTheGamerView) {
  TXDisplay display;
  std::string settings;
  TShownWindow gamer;
  {
    TProgramRun run("gamer-view");
    run.SetDisplay(&display);
    run.WriteSettings(kNormalWindowAt50x40);
    run.Start();
    ASSERT_TRUE(run.PressKeys({"ctrl+g"})) << run.Output();
    ASSERT_TRUE(run.WaitFor("the gamer window", [&] { return !GamerWindows(display).empty(); }));
    gamer = GamerWindows(display).front();
    run.StopCleanly();
    EXPECT_EQ(run.SettingsValue("Options", "Gamer View Enable"), "True");
    EXPECT_EQ(run.SettingsValue("Options", "FormLeftGamer"), std::to_string(gamer.Left));
    EXPECT_EQ(run.SettingsValue("Options", "FormTopGamer"), std::to_string(gamer.Top));
    EXPECT_EQ(run.SettingsValue("Options", "FormWidth"), "760");
    EXPECT_EQ(run.SettingsValue("Options", "FormHeight"), "560");
    EXPECT_EQ(run.SettingsValue("Options", "FormLeft"), "50");
    EXPECT_EQ(run.SettingsValue("Options", "FormTop"), "40");
    settings = run.ReadFile("vz.ini");
  }
  TProgramRun again("gamer-view-again");
  again.SetDisplay(&display);
  again.WriteFile("vz.ini", settings);
  again.Start();
  ASSERT_TRUE(again.WaitFor("the gamer window", [&] {
    for (const TShownWindow& window : GamerWindows(display))
      if (window.Width == gamer.Width && window.Height == gamer.Height) return true;
    return false;
  }));
  again.StopCleanly();
}

// The program's window as the window manager frames it; Width 0 while none is shown.
TFramedWindow ShownWindow(const TXDisplay& Display) {
  for (const TFramedWindow& window : FramedWindows(Display, "^Quellor VadOze"))
    if (window.Width > 100) return window;
  return {};
}

// Three round trips to the gamer view leave its window where the normal one lay, and its tool
// bar's first entry, "Gamer", answers a click by going back to the normal view.
TEST(GamerViewRunTest, AfterThreeRoundTripsTheGamerWindowStaysInPlaceAndItsGamerButtonWorks) {
  TXDisplay display;
  TProgramRun run("gamer-trips");
  run.SetDisplay(&display);
  TDisplayClient windowManager(display, {"openbox"});
  ASSERT_TRUE(run.WaitFor("the window manager", [&] { return WindowManagerReady(display); }));
  run.WriteSettings(kNormalWindowAt50x40);
  run.Start();
  const auto framed = [&](bool Gamer) {
    const TFramedWindow window = ShownWindow(display);
    return window.Left == 50 && window.Top == 40 && (window.Width < 400) == Gamer;
  };
  ASSERT_TRUE(run.WaitFor(
      "the normal window", [&] { return framed(false); }, TProgramRun::StartBound));
  for (int trip = 0; trip < 7; ++trip) {
    const bool gamer = trip % 2 == 0;
    ASSERT_TRUE(run.PressKeys({"ctrl+g"}));
    ASSERT_TRUE(run.WaitFor(gamer ? "the gamer window in place" : "the normal window in place",
                            [&] { return framed(gamer); }));
  }
  // The first entry of the tool bar, a little inside its left edge.
  const TFramedWindow gamer = ShownWindow(display);
  ASSERT_TRUE(display.XDoTool({"mousemove", std::to_string(gamer.Left + 1 + 15),
                               std::to_string(gamer.Top + 20 + 10), "click", "1"}));
  EXPECT_TRUE(
      run.WaitFor("the normal window after a click on Gamer", [&] { return framed(false); }));
  run.StopCleanly();
}

}  // namespace
