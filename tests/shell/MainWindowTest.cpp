/*
 * Builds the data module and the main window and checks the state they start in, the layout worked
 * out for different video and window sizes, and the option tree with its expand button and row
 * editors. Many tests call a handler of the window directly with a null sender and then read the
 * controls it should have changed. Those that depend on painting, mouse input or real sizes show
 * the window first; the others use it built but not shown. Each test gets a new module and window,
 * so nothing it changes reaches the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/fcButtonGroup.h"
#include "controls/fcGroupBox.h"
#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/ActionToolBar.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionCatalogue.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateMainWindow(); }
  void TearDown() override { FreeMainWindow(); }
  // Switches the gamer view the way a user does, through the text of its option row, and not by
  // setting a field of the window.
  void SetGamerView(bool On) {
    FormRozaz->InspectorOptions->FindItemByTagString("Gamer View Enable")
        ->SetEditText(On ? "True" : "False");
  }
};

TEST_F(MainWindowTest, TimersStartDisabledWithTheirDesignIntervals) {
  const struct {
    // A pointer to member names the timer without needing an object. It is applied to the current
    // DataModule1 in the loop, after SetUp has made one.
    TTimer* TDataModule1::*Timer;
    unsigned Interval;
  } table[] = {
      {&TDataModule1::Timer1, 1000},           {&TDataModule1::TimerFTP, 1000},
      {&TDataModule1::TimerSaveLocally, 1000}, {&TDataModule1::TimerMotion, 1},
      {&TDataModule1::TimerPreview, 66},       {&TDataModule1::TimerInLive, 3000},
      {&TDataModule1::TimerIconInfo, 10000},   {&TDataModule1::TimerDelayPicture, 500},
      {&TDataModule1::TimerAlbum, 500},        {&TDataModule1::TimerHTTPConnections, 1000},
      {&TDataModule1::TimerRefreshMain, 1},    {&TDataModule1::TimerMovie, 1},
      {&TDataModule1::TimerImageSlide, 1500},  {&TDataModule1::TimerDelayPreview, 500},
      {&TDataModule1::TimerMessagePer, 500},   {&TDataModule1::TimerScreenSaver15, 900000},
      {&TDataModule1::TimerScreenSaver1, 10},
  };
  for (const auto& row : table) {
    TTimer* timer = DataModule1->*row.Timer;
    ASSERT_NE(timer, nullptr);
    SCOPED_TRACE(timer->Name());
    // Building the module must not set anything ticking; a timer runs only once some code enables
    // it.
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), row.Interval);
    EXPECT_EQ(timer->Owner(), DataModule1);
  }
}

TEST_F(MainWindowTest, DataModuleIsThereWhenTheWindowsCreateHandlerRuns) {
  int ticks = 0;
  // Replaces the window's create handler with a probe, which DoCreate then runs. The probe uses
  // the data module at once, so the module has to exist by then.
  FormRozaz->OnCreate = [&](TObject*) {
    DataModule1->TimerRefreshMain->OnTimer = [&](TObject*) {
      ++ticks;
      // The timer repeats, so it is switched off within its first tick; that is why exactly one
      // tick is expected.
      DataModule1->TimerRefreshMain->SetEnabled(false);
    };
    DataModule1->TimerRefreshMain->SetEnabled(true);
  };
  FormRozaz->DoCreate();
  EXPECT_TRUE(TestInput::WaitUntil([&] { return ticks > 0; }));
  EXPECT_EQ(ticks, 1);
  // The tool bar takes its actions from the data module's manager, another reason for making the
  // module before the window.
  EXPECT_EQ(FormRozaz->ActionToolBar2->ActionManager(), DataModule1->ActionManagerVadOze);
}

TEST_F(MainWindowTest, MembersStartAsTheHandlersExpect) {
  EXPECT_EQ(FormRozaz->FLocalHostName, "0");
  EXPECT_FALSE(FormRozaz->FWindowShown);
  EXPECT_FALSE(FormRozaz->FStarted);
  ASSERT_NE(FormRozaz->FViewerPage, nullptr);
  EXPECT_EQ(DataModule1->FZoomStepMovie, 5);
  EXPECT_EQ(DataModule1->FDirectSaveNumber, 1);
  EXPECT_TRUE(DataModule1->FMotionMailAllowed);
}

TEST_F(MainWindowTest, WindowHasItsDesignSizeAndBothOptionTrees) {
  EXPECT_EQ(FormRozaz->Caption(), "Quellor VadOze 1.4");
  EXPECT_EQ(FormRozaz->ClientWidth(), 732);
  EXPECT_EQ(FormRozaz->ClientHeight(), 514);
  // With KeyPreview the form sees a key before the focused control does, which the window's
  // shortcuts depend on.
  EXPECT_TRUE(FormRozaz->KeyPreview);
  EXPECT_NE(FormRozaz->InspectorOptions->FindItemByTagString("Gamer View Enable"), nullptr);
  EXPECT_GT(FormRozaz->InspectorImageEffects->Items()->Count(), 0);
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetVadOze);
}

TEST_F(MainWindowTest, VideoContainerIsCentredAndNeverLeftOfTheVideoArea) {
  // The normal height is the picture's plus 43 and 10, so 240 gives 293 and 480 gives 533. The
  // normal width is that of the wider of picture and button box: 323 for a 320 picture, 640 for a
  // 640 one.
  const struct {
    int Video, Height;
    bool Gamer;
    int ContainWidth, ContainHeight;
  } table[] = {
      {320, 240, false, 323, 43 + 240 + 10},  // the button box is wider than the picture
      {640, 480, false, 640, 43 + 480 + 10},
      {320, 240, true, 320, 240},  // the gamer view counts the picture alone
  };
  ShowMainWindow();
  for (const auto& row : table) {
    SCOPED_TRACE(row.Video);
    SetGamerView(row.Gamer);
    FormRozaz->FVideoWidth = row.Video;
    FormRozaz->FVideoHeight = row.Height;
    FormRozaz->ArrangePanels();
    TfcPanel* contain = FormRozaz->fcPanelContain;
    EXPECT_EQ(contain->Width(), row.ContainWidth);
    EXPECT_EQ(contain->Height(), row.ContainHeight);
    // Halves each width before subtracting, in whole numbers. For an area of 500 and a container
    // of 323 this gives 250 - 161 = 89; one subtraction followed by a halving would give 88.
    const int c = FormRozaz->fcPanelVideo->Width() / 2 - contain->Width() / 2;
    // A container wider than the area would get a negative position, which has to become 0.
    EXPECT_EQ(contain->Left(), c < 0 ? 0 : c);
    EXPECT_EQ(FormRozaz->fcPanel1->Width(), row.Video);
    // The picture is centred in the container with the same whole-number halves: 323 and 320 give
    // 161 - 160 = 1, and equal widths give 0.
    EXPECT_EQ(FormRozaz->fcPanel1->Left(), contain->Width() / 2 - row.Video / 2);
    if (row.Gamer) {
      // In the gamer view the picture begins directly below the tool bar.
      EXPECT_EQ(contain->Top(), FormRozaz->ActionToolBar2->Height());
    }
  }
}

TEST_F(MainWindowTest, WideVideoInANarrowAreaStartsAtTheLeftEdge) {
  ShowMainWindow();
  FormRozaz->FVideoWidth = 640;
  FormRozaz->FVideoHeight = 480;
  FormRozaz->ArrangePanels();
  // The test means something only while the area is narrower than the picture. With an area of
  // 500, centring would give 250 - 320 = -70, and the left edge must be 0 instead.
  ASSERT_LT(FormRozaz->fcPanelVideo->Width(), 640);
  EXPECT_EQ(FormRozaz->fcPanelContain->Left(), 0);
}

TEST_F(MainWindowTest, ResizeHidesTheExitButtonWhenTheTitleButtonsReachIt) {
  ShowMainWindow();
  FormRozaz->FormResize(nullptr);
  EXPECT_TRUE(FormRozaz->fcShapeBtnExit->Visible());
  // Narrow enough for the title buttons to reach the exit button.
  FormRozaz->SetClientWidth(400);
  FormRozaz->FormResize(nullptr);
  EXPECT_FALSE(FormRozaz->fcShapeBtnExit->Visible());
  // Going back to the first width shows that the button is hidden only while there is no room for
  // it.
  FormRozaz->SetClientWidth(732);
  FormRozaz->FormResize(nullptr);
  EXPECT_TRUE(FormRozaz->fcShapeBtnExit->Visible());
  // The two status bars share one place, so the FTP bar has to follow the other through every
  // resize.
  EXPECT_EQ(FormRozaz->fcStatusBarFTP->BoundsRect(), FormRozaz->fcStatusBar1->BoundsRect());
}

TEST_F(MainWindowTest, CollapsedOptionsPanelKeepsTheLastOpenWidth) {
  ShowMainWindow();
  FormRozaz->fcPanelInspector->SetWidth(180);
  FormRozaz->Splitter1Moved(nullptr);
  EXPECT_EQ(FormRozaz->FOptionsPanelWidth, 180);
  // The bar inside follows the panel's width: 180 - 6 + 1 = 175.
  EXPECT_EQ(FormRozaz->fcOutlookBar1->Width(), 180 - 6 + 1);
  // A width of 1 stands for the closed panel. It must not replace the remembered 180, or the width
  // to open to again would be lost.
  FormRozaz->fcPanelInspector->SetWidth(1);
  FormRozaz->Splitter1Moved(nullptr);
  EXPECT_EQ(FormRozaz->FOptionsPanelWidth, 180);
  TSplitter* splitter = FormRozaz->Splitter1;
  TfcImageBtn* hide = FormRozaz->fcImageBtnHide;
  // The hide button stays centred on the splitter, wherever the splitter has moved.
  EXPECT_EQ(hide->Left(), splitter->Left() + splitter->Width() / 2 - hide->Width() / 2);
}

TEST_F(MainWindowTest, ShownWindowPaintsTheVideoPanelInsideTheVideoArea) {
  ShowMainWindow();
  FormRozaz->FVideoWidth = 320;
  FormRozaz->FVideoHeight = 240;
  FormRozaz->FormResize(nullptr);
  std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz);
  ASSERT_EQ(shot->Width(), FormRozaz->Width());
  // Setting this variable to a path saves the picture for a look by eye; the checks do not depend
  // on it.
  if (const char* path = std::getenv("VADOZE_SHOT")) shot->SaveToFile(path);
  TfcPanel* contain = FormRozaz->fcPanelContain;
  EXPECT_GE(contain->Top(), FormRozaz->ActionToolBar2->Height());
  EXPECT_LE(contain->Left() + contain->Width(), FormRozaz->fcPanelVideo->Width());
}

// The tool bars' buttons show captions without images: the VadOze and Image pages' bars are
// one line of captions high, with no empty strip under it where a second line would fit.
TEST_F(MainWindowTest, TheToolBarsAreOneLineOfCaptionsHigh) {
  ShowMainWindow();
  for (TActionToolBar* bar : {FormRozaz->ActionToolBar2, FormRozaz->ActionToolBarImage}) {
    SCOPED_TRACE(bar->Name());
    std::unique_ptr<TBitmap> shot = TestInput::Grab(bar);
    // Only the columns of the first button are searched, so other parts of the bar cannot count as
    // its caption.
    const TRect button = bar->Items()->Items(0)->Control()->BoundsRect();
    // A control's color may be a system color number. It is turned into real RGB, since it is
    // compared with painted pixels.
    const TColor face = ColorToRGB(bar->Color());
    // Stays -1 if nothing but background is found. The rows are scanned from top to bottom, so the
    // last hit is the lowest one.
    int lowestInk = -1;
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = button.Left; x < button.Right; ++x)
        if (shot->Canvas()->Pixels(x, y) != face) lowestInk = y;
    ASSERT_GE(lowestInk, 0) << "the first button shows its caption";
    // Counts the empty rows under the caption. A bar 24 high with its lowest ink in row 17 has 24
    // - 1 - 17 = 6, while room for a second line would leave 12 or more.
    EXPECT_LT(bar->Height() - 1 - lowestInk, 12);
  }
}

// Expanded state of every visible row, in tree order.
std::string ExpandedStates(TwwDataInspector* Inspector) {
  // One letter for each row, so a single string comparison covers the whole tree and a failure
  // shows which rows differ.
  std::string states;
  TwwInspectorTree& tree = Inspector->Tree();
  for (TwwInspectorItem* item = tree.GetFirstItem(true); item;
       item = tree.GetNextItem(item, true, false))
    states += item->Expanded() ? 'E' : 'c';
  return states;
}

TEST_F(MainWindowTest, ExpandButtonGivesEveryVisibleRowOneStateThenTheOther) {
  // The first invisible row that has children, if the tree has one. The button must leave it
  // alone, and without such a row that check is skipped.
  TwwInspectorItem* hidden = nullptr;
  TwwInspectorTree& tree = FormRozaz->InspectorOptions->Tree();
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item && !hidden;
       item = tree.GetNextItem(item, false, false))
    if (!item->Visible() && item->Items()->Count() > 0) hidden = item;
  // The test for null comes first, so Expanded() is never called without a row.
  const bool hiddenState = hidden && hidden->Expanded();
  FormRozaz->fcImageBtnExpand->Tag = 0;  // the next press expands
  FormRozaz->fcImageBtnExpandClick(nullptr);
  const std::string expanded = ExpandedStates(FormRozaz->InspectorOptions);
  // The expected string takes its length from the result, so the test does not depend on the
  // number of options.
  EXPECT_EQ(expanded, std::string(expanded.size(), 'E'));
  // The hint names what the next press will do, so it is the opposite of what has just happened.
  EXPECT_EQ(FormRozaz->fcImageBtnExpand->Hint(), "Collapse Options F9");
  FormRozaz->fcImageBtnExpandClick(nullptr);
  const std::string collapsed = ExpandedStates(FormRozaz->InspectorOptions);
  EXPECT_EQ(collapsed, std::string(collapsed.size(), 'c'));
  EXPECT_EQ(FormRozaz->fcImageBtnExpand->Hint(), "Expand Options F9");
  if (hidden) {
    EXPECT_EQ(hidden->Expanded(), hiddenState);
  }
}

// The button shows one triangle at a time: after a click the screen holds what a whole
// repaint of the window would show, with no trace of the triangle before.
TEST_F(MainWindowTest, ExpandButtonShowsOnlyItsNewTriangleAfterAClick) {
  ShowMainWindow();
  TfcImageBtn* button = FormRozaz->fcImageBtnExpand;
  // Turns a picture into lines of # for navy and dots for the rest. Only the triangle's color
  // counts, and a failed comparison prints as a readable drawing.
  auto navy = [](TBitmap& Picture) {
    std::string cells;
    for (int y = 0; y < Picture.Height(); ++y, cells += '\n')
      for (int x = 0; x < Picture.Width(); ++x)
        cells += Picture.Canvas()->Pixels(x, y) == clNavy ? '#' : '.';
    return cells;
  };
  // Two clicks cover both directions, as each one swaps the triangle for the other.
  for (int click = 0; click < 2; ++click) {
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    TestInput::WaitUntilIdle();
    EXPECT_EQ(navy(*TestInput::Shown(button)), navy(*TestInput::Grab(button))) << "click " << click;
  }
}

TEST_F(MainWindowTest, ExpandButtonDoesNothingWhileTheTitleIsHidden) {
  FormRozaz->fcPanelTitle->SetVisible(false);
  // Tag holds the direction of the next press. It has to stay along with the rows, or the next
  // real press would go the wrong way.
  const int tag = FormRozaz->fcImageBtnExpand->Tag;
  const std::string before = ExpandedStates(FormRozaz->InspectorOptions);
  FormRozaz->fcImageBtnExpandClick(nullptr);
  EXPECT_EQ(FormRozaz->fcImageBtnExpand->Tag, tag);
  EXPECT_EQ(ExpandedStates(FormRozaz->InspectorOptions), before);
}

TEST_F(MainWindowTest, ExpandButtonShowsOnlyOnTheOptionsPage) {
  ShowMainWindow();
  TfcOutlookBar* bar = FormRozaz->fcOutlookBar1;
  bar->SetActivePage(FormRozaz->fcOutlookBar1fcShapeBtnAbout);
  TestInput::WaitUntilIdle();
  EXPECT_FALSE(FormRozaz->fcImageBtnExpand->Visible());
  bar->SetActivePage(FormRozaz->fcOutlookBar1fcShapeBtnVadoze);
  TestInput::WaitUntilIdle();
  EXPECT_TRUE(FormRozaz->fcImageBtnExpand->Visible());
  // The bar's active page is still the options page, yet the button must go: with null passed for
  // the pages, the handler does not fall back on the bar's own state.
  FormRozaz->fcOutlookBar1Change(bar, nullptr, nullptr);
  EXPECT_FALSE(FormRozaz->fcImageBtnExpand->Visible());
}

TEST_F(MainWindowTest, VadOzeTitleButtonShowsTheVideoPage) {
  // Starts from another page, because the video page is already active in a new window.
  FormRozaz->PageControl1->SetActivePage(FormRozaz->TabSheetImage);
  FormRozaz->fcButtonGroupTitlefcShapeBtnVadOzeClick(nullptr);
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetVadOze);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, RowsThatNameAnEditorGetItHiddenUntilTheirRowIsCurrent) {
  int attached = 0;
  for (const TOptionRow& row : OptionsCatalogue()) {
    // Rows without an editor name have no control of their own to look for.
    if (row.EditorName.empty()) continue;
    SCOPED_TRACE(row.TagString);
    TwwInspectorItem* item = FormRozaz->InspectorOptions->FindItemByTagString(row.TagString);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->CustomControl(), nullptr);
    EXPECT_EQ(item->CustomControl()->Name(), row.EditorName);
    EXPECT_FALSE(item->CustomControl()->Visible());
    // Counted so that a catalogue without editor names cannot let the loop pass with nothing
    // checked.
    ++attached;
  }
  EXPECT_GT(attached, 10);
  auto* password = dynamic_cast<TCustomEdit*>(FormRozaz->FindComponent("wwDBEditSMTPPassword"));
  ASSERT_NE(password, nullptr);
  // The password's characters must be masked from the start, before any row shows this editor.
  EXPECT_EQ(password->PasswordChar(), '*');
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ClickingARowWithAnEditorShowsTheEditorInItsCell) {
  ShowMainWindow();
  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  // The x lies 40 pixels in from the right edge, within the value column. The y falls into the
  // eighth row: with rows 20 high it is 7 * 20 + 8 = 148, inside 140 to 159.
  TestInput::MouseClick(inspector, inspector->Width() - 40, 7 * inspector->RowHeights(0) + 8);
  TestInput::WaitUntilIdle();
  TwwInspectorItem* item = inspector->ActiveItem();
  ASSERT_NE(item, nullptr);
  // Which row lies under the click depends on the order of the options and on the open groups, so
  // a failure names the row that was hit.
  ASSERT_NE(item->CustomControl(), nullptr) << item->TagString();
  EXPECT_TRUE(item->CustomControl()->Visible());
  EXPECT_GT(item->CustomControl()->Left(), inspector->Left());
}

}  // namespace
