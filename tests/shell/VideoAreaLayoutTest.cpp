// The video container of the VadOze page through the real main window, started as the program
// starts: it keeps the video size and its centred place however the window and the options
// panel change, and the exit writes the sizes it had.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "controls/fcGroupBox.h"
#include "controls/fcPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/ScreenAreas.h"
#include "framework/Splitter.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class VideoAreaLayoutTest : public StartedWindowTest {
 protected:
  // With VADOZE_SHOTS naming a folder, the window is saved there to look at.
  static void SaveShot(int Step, const std::string& Name) {
    const char* folder = std::getenv("VADOZE_SHOTS");
    if (!folder) return;
    std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz);
    shot->SaveToFile(std::string(folder) + "/layout-" + std::to_string(Step) + "-" + Name + ".bmp");
  }
  // The container and the picture where `ArrangePanels` puts them for the video area's
  // present size, within one pixel.
  static void ExpectArranged(int VideoWidth, int VideoHeight) {
    TFormRozaz* form = FormRozaz;
    TfcPanel* contain = form->fcPanelContain;
    const int boxW = form->fcGroupBoxButtons->Width(), boxH = form->fcGroupBoxButtons->Height();
    const int width = boxW < VideoWidth ? VideoWidth : boxW;
    const int height = boxH + VideoHeight + 10;
    EXPECT_EQ(form->fcPanel1->Width(), VideoWidth);
    EXPECT_EQ(form->fcPanel1->Height(), VideoHeight);
    EXPECT_EQ(contain->Width(), width);
    EXPECT_EQ(contain->Height(), height);
    EXPECT_TRUE(contain->Visible() && form->fcPanel1->Visible());
    const int c = form->fcPanelVideo->Width() / 2 - width / 2;
    EXPECT_NEAR(contain->Left(), c < 0 ? 0 : c, 1);
    const int t = form->ActionToolBar2->Height();
    const int d = form->fcPanelVideo->Height() / 2 - height / 2;
    EXPECT_NEAR(contain->Top(), d - t / 2 < 0 ? t : t / 2 + d, 1);
    EXPECT_EQ(form->fcPanel1->Left(), width / 2 - VideoWidth / 2);
  }
  static void Press(uint16_t Key) {
    TestInput::KeyPress(FormRozaz->InspectorOptions, Key);
    Settle();
  }
  static void DragSplitter(int By) {
    TSplitter* splitter = FormRozaz->Splitter1;
    const int y = 10;                      // above the hide button in the middle of the bar
    TestInput::MouseMove(splitter, 4, y);  // the pointer comes to the bar first
    TestInput::MousePress(splitter, mbLeft, 4, y);
    TestInput::MouseMove(splitter, 4 + By, y);
    TestInput::MouseRelease(splitter, mbLeft, 4, y);  // the bar has moved with the mouse
    Settle();
  }
  static void ResizeTo(int Width, int Height) {
    FormRozaz->SetClientWidth(Width);
    FormRozaz->SetClientHeight(Height);
    Settle();
  }
  static void SetState(TWindowState State) {
    FormRozaz->SetWindowState(State);
    TestInput::WaitUntil([State] { return FormRozaz->WindowState() == State; });
    Settle();
  }
};

TEST_F(VideoAreaLayoutTest, TheContainerKeepsItsSizeAndCentreThroughEveryChangeOfTheWindow) {
  Start();
  ASSERT_TRUE(FormRozaz->Visible());
  const struct {
    const char* Name;
    std::function<void()> Change;
    int OptionsWidth;
  } steps[] = {
      {"start", [] {}, 234},
      {"splitter-left-60", [] { DragSplitter(-60); }, 174},
      {"splitter-right-60", [] { DragSplitter(60); }, 234},
      {"F8-hides-the-options", [] { Press(VK_F8); }, 1},
      {"F8-restores-them", [] { Press(VK_F8); }, 234},
      {"F9", [] { Press(VK_F9); }, 234},
      {"maximised", [] { SetState(wsMaximized); }, 234},
      {"restored", [] { SetState(wsNormal); }, 234},
      {"420x300", [] { ResizeTo(420, 300); }, 234},
      {"back-to-732x514", [] { ResizeTo(732, 514); }, 234},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Name);
    s.Change();
    SaveShot(++step, s.Name);
    EXPECT_EQ(FormRozaz->fcPanelInspector->Width(), s.OptionsWidth);
    ExpectArranged(320, 240);
  }

  FormRozaz->ActionExitExecute(nullptr);
  const std::string ini = ReadFile(Folder / "vz.ini");
  EXPECT_NE(ini.find("PanelWidth=320\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PanelHeight=240\n"), std::string::npos) << ini;
}

// A settings file written by an earlier run, or edited by hand, may hold sizes that would
// make the video panel vanish: the size in force stays (the design size when there is none),
// the history says so, and no such size is written back.
TEST_F(VideoAreaLayoutTest, ASavedSizeOfZeroOrLessIsNeverTaken) {
  const struct {
    const char* Settings;
    int VideoWidth, VideoHeight;
    const char* Reported;
  } table[] = {
      {"PanelWidth=0\r\nPanelHeight=0\r\n", 320, 240, "is not a positive size"},
      {"PanelWidth=-20\r\nPanelHeight=480\r\n", 320, 240, "is not a positive size"},
      {"PanelWidth=352\r\nPanelHeight=288\r\nVideo Window Size=0 x 0\r\n", 352, 288,
       "Set video window size failed"},
      {"PanelWidth=0\r\nPanelHeight=-1\r\nVideo Window Size=640 x -480\r\n", 320, 240,
       "Set video window size failed"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Settings);
    Start(row.Settings);
    EXPECT_EQ(FormRozaz->FVideoWidth, row.VideoWidth);
    EXPECT_EQ(FormRozaz->FVideoHeight, row.VideoHeight);
    ExpectArranged(row.VideoWidth, row.VideoHeight);
    EXPECT_NE(ReadFile(Folder / "vz.log").find(row.Reported), std::string::npos);
    FormRozaz->ActionExitExecute(nullptr);
    const std::string ini = ReadFile(Folder / "vz.ini");
    EXPECT_NE(ini.find("PanelWidth=" + std::to_string(row.VideoWidth) + "\n"), std::string::npos)
        << ini;
    EXPECT_NE(ini.find("PanelHeight=" + std::to_string(row.VideoHeight) + "\n"), std::string::npos)
        << ini;
    TearDown();
    SetUp();
  }
}

// A size too large for the window grows it until the picture and the service buttons under it
// show whole, as far as the work area lets it; a smaller size afterwards does not shrink it,
// and a maximised window keeps its size.
TEST_F(VideoAreaLayoutTest, ALargerSizeGrowsTheWindowUntilThePictureAndTheButtonsShow) {
  Start();
  ResizeTo(560, 360);
  const auto shownWhole = [] {
    TFormRozaz* form = FormRozaz;
    const TRect box = form->fcPanelContain->BoundsRect();
    return box.Left >= 0 && box.Right <= form->fcPanelVideo->ClientWidth() &&
           box.Top >= form->ActionToolBar2->Height() &&
           box.Bottom <= form->fcPanelVideo->ClientHeight();
  };
  const auto onWorkArea = [] {
    const TRect area = Screen->WorkAreaRect(), window = FramedBoundsRect(FormRozaz);
    return window.Left >= area.Left && window.Top >= area.Top && window.Right <= area.Right &&
           window.Bottom <= area.Bottom;
  };
  ASSERT_FALSE(shownWhole()) << "the picture is cut before the size is picked";
  DataModule1->Action352x288Execute(nullptr);
  Settle();
  ExpectArranged(352, 288);
  EXPECT_TRUE(shownWhole());
  EXPECT_TRUE(onWorkArea());
  const TRect grown = FormRozaz->BoundsRect();
  DataModule1->Action160x120Execute(nullptr);
  Settle();
  EXPECT_EQ(FormRozaz->BoundsRect(), grown);

  // Larger than the work area: the window takes the work area and no more.
  DataModule1->Action640x480Execute(nullptr);
  Settle();
  EXPECT_TRUE(onWorkArea());
  ExpectArranged(640, 480);

  SetState(wsMaximized);
  // A window manager gives the maximised window the work area once it has taken the state.
  TestInput::WaitUntil(
      [] { return FramedBoundsRect(FormRozaz).Width() == Screen->WorkAreaRect().Width(); });
  Settle();
  const TRect maximised = FormRozaz->BoundsRect();
  DataModule1->Action352x288Execute(nullptr);
  DataModule1->Action640x480Execute(nullptr);
  Settle();
  EXPECT_EQ(FormRozaz->BoundsRect(), maximised);
}

// Whatever set the video size to nothing during the run, the exit keeps the size last saved.
TEST_F(VideoAreaLayoutTest, TheExitNeverWritesASizeOfZeroOrLess) {
  Start("PanelWidth=352\r\nPanelHeight=288\r\n");
  FormRozaz->FVideoWidth = 0;
  FormRozaz->FVideoHeight = -3;
  FormRozaz->ActionExitExecute(nullptr);
  const std::string ini = ReadFile(Folder / "vz.ini");
  EXPECT_NE(ini.find("PanelWidth=352\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PanelHeight=288\n"), std::string::npos) << ini;
}

}  // namespace
