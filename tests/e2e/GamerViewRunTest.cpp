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

TEST(GamerViewRunTest, CtrlGIsKeptByTheSessionsEndAndTheNextStartOpensInTheGamerView) {
  TXDisplay display;
  std::string settings;
  TShownWindow gamer;
  {
    TProgramRun run("gamer-view");
    run.SetDisplay(&display);
    run.WriteSettings({{"Options", "Show VadOze icon in system tray", "False"},
                       {"Options", "FormWidth", "760"},
                       {"Options", "FormHeight", "560"},
                       {"Options", "FormLeft", "50"},
                       {"Options", "FormTop", "40"}});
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

}  // namespace
