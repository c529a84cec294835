// Where the main window, started as the program starts, is put and saved on the desktop: a
// place the user left keeps, on whichever screen, while a screen shows the title bar. The
// cases of two screens run where the desktop has two side by side (the suite once more with
// tests/shell/TwoScreens.json); elsewhere they are skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/ScreenAreas.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class WindowPlaceTest : public StartedWindowTest {
 protected:
  // The second screen's work area; an empty one where there is none.
  static TRect SecondScreen() {
    const std::vector<TRect> areas = ScreenWorkAreas();
    return areas.size() < 2 ? TRect{} : areas[1];
  }
  static std::string Geometry(int Left, int Top) {
    return "FormWidth=560\r\nFormHeight=400\r\nFormLeft=" + std::to_string(Left) +
           "\r\nFormTop=" + std::to_string(Top) + "\r\n";
  }
  void ExpectSaved(int Left, int Top) {
    FormRozaz->ActionExitExecute(nullptr);
    const std::string ini = ReadFile(Folder / "vz.ini");
    EXPECT_NE(ini.find("FormLeft=" + std::to_string(Left) + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("FormTop=" + std::to_string(Top) + "\n"), std::string::npos) << ini;
  }
  // Whether the frame's top row lies on some screen's work area over a stretch to grab.
  static bool TitleBarOnAScreen() {
    const TRect framed = FramedBoundsRect(FormRozaz);
    for (const TRect& area : ScreenWorkAreas())
      if (framed.Top >= area.Top && framed.Top < area.Bottom &&
          std::min(framed.Right, area.Right) - std::max(framed.Left, area.Left) >= 40)
        return true;
    return false;
  }
};

// A window the user parked partly off the left edge stays there, at the next start and in
// what the exit saves.
TEST_F(WindowPlaceTest, AWindowPartlyOffAnEdgeStaysWhereTheUserLeftIt) {
  Start(Geometry(-200, 100));
  EXPECT_EQ(FormRozaz->Left(), -200);
  EXPECT_EQ(FormRozaz->Top(), 100);
  ExpectSaved(-200, 100);
}

// A saved place whose title bar no screen would show comes onto the screen nearest to it.
TEST_F(WindowPlaceTest, APlaceWithTheTitleBarOffEveryScreenIsMovedOntoOne) {
  for (const TPoint saved : {TPoint{9000, 100}, TPoint{100, 9000}, TPoint{100, -300}}) {
    SCOPED_TRACE(std::to_string(saved.X) + "," + std::to_string(saved.Y));
    Start(Geometry(saved.X, saved.Y));
    EXPECT_TRUE(TitleBarOnAScreen());
    TearDown();
    SetUp();
  }
}

TEST_F(WindowPlaceTest, APlaceOnTheSecondScreenIsKeptAtStartAndExit) {
  const TRect second = SecondScreen();
  if (second.Width() == 0) GTEST_SKIP() << "a desktop of one screen";
  const int left = second.Left + 220, top = second.Top + 100;
  Start(Geometry(left, top));
  EXPECT_EQ(FormRozaz->Left(), left);
  EXPECT_EQ(FormRozaz->Top(), top);
  ExpectSaved(left, top);
}

// A window on the second screen grown for a picked size stays on that screen, moved in from
// its right edge as far as the grown frame needs.
TEST_F(WindowPlaceTest, AWindowGrownOnTheSecondScreenStaysOnIt) {
  const TRect second = SecondScreen();
  if (second.Width() == 0) GTEST_SKIP() << "a desktop of one screen";
  Start(Geometry(second.Right - 600, second.Top + 100));
  DataModule1->Action640x480Execute(nullptr);
  Settle();
  const TRect framed = FramedBoundsRect(FormRozaz);
  EXPECT_GT(FormRozaz->Width(), 560);
  EXPECT_GE(framed.Left, second.Left);
  EXPECT_LE(framed.Right, second.Right);
  EXPECT_GE(framed.Top, second.Top);
  EXPECT_LE(framed.Bottom, second.Bottom);
}

}  // namespace
