// A video size the user picks, through the real main window started as the program starts:
// the size row, the tool bar's "Video Window Size" menu and the window that grows for the
// picture only then.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/fcPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/ScreenAreas.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorComboBox.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class VideoSizePickTest : public StartedWindowTest {
 protected:
  // With VADOZE_SHOTS naming a folder, the window is saved there to look at.
  static void SaveShot(const std::string& Name) {
    const char* folder = std::getenv("VADOZE_SHOTS");
    if (!folder) return;
    std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz);
    shot->SaveToFile(std::string(folder) + "/size-" + Name + ".bmp");
  }
  // A click on the button of the size row's value, which opens its list, and one on Entry.
  static void PickInSizeRow(const std::string& Entry) {
    TFormRozaz* form = FormRozaz;
    TwwDataInspector* inspector = form->InspectorOptions;
    form->RevealOptionGroup("Video Device");
    Settle();
    TwwInspectorItem* item = Option("Video Window Size");
    const TRect cell = inspector->CellRect(1, inspector->GetRowOfItem(item));
    TestInput::MouseClick(inspector, cell.Right - 6, (cell.Top + cell.Bottom) / 2);
    TwwInspectorComboBox* combo = inspector->DefaultCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(inspector->CurrentEditor(), combo);
    ASSERT_TRUE(TestInput::WaitUntil([combo] { return combo->IsDroppedDown(); }));
    TwwPopupListbox* list = combo->List();
    const int index = list->Items()->IndexOf(Entry);
    ASSERT_GE(index, 0) << Entry;
    const TRect r = list->ItemRect(index);
    TestInput::MouseMove(list, r.Left + 10, r.Top + r.Height() / 2);
    TestInput::MouseClick(list, r.Left + 10, r.Top + r.Height() / 2);
    Settle();
  }
  // Entry of the "Video Window Size" menu chosen as a user reaches it on the tool bar, whose
  // buttons beyond its width are offered by its chevron ("»"): a click on the chevron, on
  // "Video Window Size" there and on Entry.
  static void PickFromSizeMenu(const std::string& Entry) {
    TActionToolBar* bar = FormRozaz->ActionToolBar2;
    TControl* chevron = nullptr;
    for (int i = 0; i < bar->ControlCount(); ++i)
      if (dynamic_cast<TActionToolBarChevron*>(bar->Controls(i)) && bar->Controls(i)->Visible())
        chevron = bar->Controls(i);
    ASSERT_NE(chevron, nullptr) << "the size button lies beyond the bar";
    bool offered = false;
    TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
      if (Request.Kind != dkPopupMenu) return 0;
      for (int i = 0; i < Request.Menu->Items()->Count(); ++i) {
        TMenuItem* menu = Request.Menu->Items()->Items(i);
        if (menu->Caption() != "Video Window Size") continue;
        for (int j = 0; j < menu->Count(); ++j)
          if (menu->Items(j)->Caption() == Entry) {
            offered = true;
            return static_cast<int>(menu->Items(j)->Command());
          }
      }
      return 0;
    });
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(chevron, chevron->Width() / 2, chevron->Height() / 2);
    Settle();
    SetDialogAnswerer(previous);
    EXPECT_TRUE(offered) << Entry;
  }
  static void ExpectSize(int Width, int Height) {
    const std::string text = std::to_string(Width) + " x " + std::to_string(Height);
    EXPECT_EQ(Text("Video Window Size"), text);
    EXPECT_EQ(FormRozaz->FVideoWidth, Width);
    EXPECT_EQ(FormRozaz->FVideoHeight, Height);
    EXPECT_EQ(FormRozaz->fcPanel1->Width(), Width);
    EXPECT_EQ(FormRozaz->fcPanel1->Height(), Height);
  }
  static void ResizeTo(int Width, int Height) {
    FormRozaz->SetBounds(FormRozaz->Left(), FormRozaz->Top(), Width, Height);
    TestInput::WaitUntil(
        [Width, Height] { return FormRozaz->Width() == Width && FormRozaz->Height() == Height; });
    Settle();
  }
  // Whether the frame the window manager draws lies within the work area.
  static bool FramedOnWorkArea() {
    const TRect area = Screen->WorkAreaRect(), framed = FramedBoundsRect(FormRozaz);
    return framed.Left >= area.Left && framed.Top >= area.Top && framed.Right <= area.Right &&
           framed.Bottom <= area.Bottom;
  }
};

// The row's list applies its pick at once and leaves its editor open; a size chosen from the
// menu afterwards is the one in force, in the row, the picture and the window, also once the
// row is left.
TEST_F(VideoSizePickTest, TheMenusPickWinsOverASizePickedInTheRowBefore) {
  Start();
  PickInSizeRow("352 x 288");
  ExpectSize(352, 288);
  ASSERT_EQ(FormRozaz->InspectorOptions->CurrentEditor(),
            FormRozaz->InspectorOptions->DefaultCombo())
      << "the row's editor stays open";

  PickFromSizeMenu("640 x 480");
  ExpectSize(640, 480);
  // Leaving the options commits what their open editor holds.
  TestInput::MouseClick(FormRozaz->fcPanelTitle, 20, 20);
  Settle();
  ExpectSize(640, 480);
  TestInput::KeyPress(FormRozaz, VK_F9);
  Settle();
  ExpectSize(640, 480);
  SaveShot("menu-pick-after-row");
  if (TWinControl* editor = FormRozaz->InspectorOptions->CurrentEditor()) {
    EXPECT_EQ(editor->Text(), "640 x 480");
  }
}

// Every live apply-all runs the size handler: none of them grows a window the user made
// smaller than the picture; a size picked afterwards does.
TEST_F(VideoSizePickTest, OnlyAPickedSizeGrowsTheWindowNeverALiveApplyAll) {
  Start("Video Window Size=352 x 288\r\nPanelWidth=352\r\nPanelHeight=288\r\n");
  ResizeTo(560, 360);
  const TRect small = FormRozaz->BoundsRect();
  TestInput::KeyPress(FormRozaz, 'E', {ssCtrl});
  Settle();
  ASSERT_TRUE(DataModule1->ActionEffects->Checked()) << "Ctrl+E switched the effects on";
  EXPECT_EQ(FormRozaz->BoundsRect(), small);
  SaveShot("apply-all-keeps-the-window");
  TwwInspectorItem* enable = Option("Enable Image Effects");
  enable->SetChecked(false);
  enable->DoItemChanged();
  Settle();
  EXPECT_EQ(FormRozaz->BoundsRect(), small);

  TestInput::KeyPress(FormRozaz, 'S', {ssCtrl});
  Settle();
  ExpectSize(640, 480);
  EXPECT_GT(FormRozaz->Height(), small.Height());
  SaveShot("ctrl-s-grows-the-window");
}

// Start-up gives the window the geometry saved for it, however small for the picture, and
// the exit saves that again.
TEST_F(VideoSizePickTest, StartUpGivesTheSavedGeometryEvenWhenThePictureIsCut) {
  Start(
      "Video Window Size=352 x 288\r\nPanelWidth=352\r\nPanelHeight=288\r\n"
      "FormWidth=560\r\nFormHeight=360\r\nFormLeft=40\r\nFormTop=30\r\n");
  EXPECT_EQ(FormRozaz->Width(), 560);
  EXPECT_EQ(FormRozaz->Height(), 360);
  FormRozaz->ActionExitExecute(nullptr);
  const std::string ini = ReadFile(Folder / "vz.ini");
  EXPECT_NE(ini.find("FormWidth=560\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("FormHeight=360\n"), std::string::npos) << ini;
}

// A window near the bottom of the screen grown for a large size moves up so that its frame,
// status bar included, stays on the work area.
TEST_F(VideoSizePickTest, AWindowGrownNearTheScreensBottomKeepsItsFrameOnTheWorkArea) {
  Start("Video Window Size=352 x 288\r\nPanelWidth=352\r\nPanelHeight=288\r\n");
  const TRect area = Screen->WorkAreaRect();
  FormRozaz->SetBounds(area.Left + 40, area.Bottom - 420, 560, 360);
  TestInput::WaitUntil([] { return FormRozaz->Height() == 360; });
  Settle();
  TestInput::KeyPress(FormRozaz, 'S', {ssCtrl});
  Settle();
  ExpectSize(640, 480);
  EXPECT_TRUE(FramedOnWorkArea()) << FramedBoundsRect(FormRozaz).Bottom << " " << area.Bottom;
  EXPECT_GT(FormRozaz->Height(), 360);
}

}  // namespace
