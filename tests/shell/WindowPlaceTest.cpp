// Where the main window, started as the program starts, is put and saved on the desktop: a
// place the user left keeps, on whichever screen, while a screen shows the title bar. The
// cases of two screens run where the desktop has two side by side (the suite once more with
// tests/shell/TwoScreens.json); elsewhere they are skipped.

#include <gtest/gtest.h>

#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "controls/fcStatusBar.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/ScreenAreas.h"
#include "framework/TestInput.h"
#include "framework/WindowWidget.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/DesktopInput.h"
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
  // The window's frame as the windowing system shows it.
  static TRect ShownFrame() {
    const QRect frame = WindowWidgetOf(FormRozaz)->windowHandle()->frameGeometry();
    return Bounds(frame.x(), frame.y(), frame.width(), frame.height());
  }
  // What a user sees: the whole frame, and the status bar at the bottom of the window, on one
  // screen's work area; the form has its frame where it shows.
  static bool WholeFrameOnAWorkArea() {
    const TRect frame = ShownFrame();
    TfcStatusBar* bar = FormRozaz->fcStatusBar1;
    const TPoint barEnd = bar->ClientToScreen({bar->Width(), bar->Height()});
    for (const TRect& area : ScreenWorkAreas())
      if (frame.Left >= area.Left && frame.Top >= area.Top && frame.Right <= area.Right &&
          frame.Bottom <= area.Bottom && barEnd.X <= area.Right && barEnd.Y <= area.Bottom)
        return FramedBoundsRect(FormRozaz) == frame;
    return false;
  }
  // The window's geometry the exit wrote, as lines of a settings file.
  std::string SavedGeometry() {
    std::istringstream ini(ReadFile(Folder / "vz.ini"));
    std::string lines;
    for (std::string line; std::getline(ini, line);)
      for (const char* key : {"FormWidth=", "FormHeight=", "FormLeft=", "FormTop="})
        if (line.rfind(key, 0) == 0) lines += line + "\n";
    return lines;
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

// A saved place whose title bar no screen would show brings the whole window, frame and status
// bar, onto the screen nearest to it.
TEST_F(WindowPlaceTest, APlaceWithTheTitleBarOffEveryScreenBringsTheWholeFrameOntoOne) {
  for (const TPoint saved :
       {TPoint{9000, 100}, TPoint{100, 9000}, TPoint{100, 5000}, TPoint{100, -300}}) {
    SCOPED_TRACE(std::to_string(saved.X) + "," + std::to_string(saved.Y));
    Start(Geometry(saved.X, saved.Y));
    EXPECT_TRUE(TitleBarOnAScreen());
    EXPECT_TRUE(TestInput::WaitUntil(WholeFrameOnAWorkArea));
    TearDown();
    SetUp();
  }
}

// A window maximised when the program ended starts, no longer maximised, with its whole frame
// on the work area.
TEST_F(WindowPlaceTest, AWindowThatEndedMaximisedStartsWithItsWholeFrameOnTheWorkArea) {
  if (!OnDesktop()) GTEST_SKIP() << "maximising by the title bar needs a window manager";
  Start(Geometry(40, 30));
  ASSERT_TRUE(DoubleClickTitleBar());
  ASSERT_TRUE(TestInput::WaitUntil([] { return FormRozaz->WindowState() == wsMaximized; }));
  FormRozaz->ActionExitExecute(nullptr);
  const std::string geometry = SavedGeometry();
  FreeMainWindow();
  Start(geometry);
  EXPECT_EQ(FormRozaz->WindowState(), wsNormal);
  EXPECT_TRUE(TestInput::WaitUntil(WholeFrameOnAWorkArea)) << geometry;
}

// Switching translucency on and off changes how the shown window looks, not the window: it
// stays on the screen, where it was and framed as it was.
TEST_F(WindowPlaceTest, SwitchingTranslucencyKeepsTheShownWindowWhereItWas) {
  Start(Geometry(40, 30));
  QWidget* window = WindowWidgetOf(FormRozaz);
  const WId shown = window->winId();
  const TRect frame = ShownFrame();
  TwwInspectorItem* translucent = Option("Translucent");
  for (const char* on : {"True", "False", "True"}) {
    SCOPED_TRACE(on);
    translucent->SetEditText(on);
    translucent->OnItemChanged(FormRozaz->InspectorOptions, translucent, on);
    SettleShown();
    EXPECT_EQ(window->winId(), shown);
    EXPECT_EQ(ShownFrame(), frame);
    EXPECT_EQ(FormRozaz->BoundsRect(), Bounds(40, 30, 560, 400));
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
