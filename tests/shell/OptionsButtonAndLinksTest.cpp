/*
 * Drives the real main window with simulated mouse and key input and checks the hide button of the
 * options panel, the links on the about page and a few details of layout and colour. The fixture
 * puts a recorder in place of the desktop's open call, so a clicked link ends up in Opened instead
 * of starting a browser. ShellAccepts decides what that recorder answers. Input and size changes
 * take effect through the event loop, so the tests call Settle before they look at the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Keyboard.h"
#include "framework/ProgressBar.h"
#include "framework/Shell.h"
#include "framework/Splitter.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDataInspector.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class OptionsButtonAndLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    // Keeps each request as "verb file", for example "open mailto:...", and returns the current
    // ShellAccepts, so a test can change the answer after the window is up.
    ShellExecuteHook = [this](const std::string& Verb, const std::string& File) {
      Opened.push_back(Verb + " " + File);
      return ShellAccepts;
    };
    ShowMainWindow();
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture and would outlive it if it were not cleared.
    ShellExecuteHook = nullptr;
    FreeMainWindow();
  }
  static void Settle() { TestInput::WaitUntilIdle(); }
  static void ClickHide() {
    // The same button hides and restores, so calling this twice gives the round trip.
    TfcImageBtn* button = FormRozaz->fcImageBtnHide;
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    Settle();
  }
  static void ShowAboutPage() {
    FormRozaz->fcOutlookBar1->SetActivePage(FormRozaz->fcOutlookBar1fcShapeBtnAbout);
    Settle();
  }
  // The hide button sits in the middle of the splitter, whatever the panel's width.
  static void ExpectButtonOnSplitter() {
    // Both halves are rounded down separately, as in the expected position: with a splitter at
    // 230, 7 wide, and a button 12 wide, the button belongs at 230 + 3 - 6 = 227.
    EXPECT_EQ(FormRozaz->fcImageBtnHide->Left(), FormRozaz->Splitter1->Left() +
                                                     FormRozaz->Splitter1->Width() / 2 -
                                                     FormRozaz->fcImageBtnHide->Width() / 2);
  }

  bool ShellAccepts = true;
  std::vector<std::string> Opened;
};

TEST_F(OptionsButtonAndLinksTest, HideThenRestoreComesBackToTheRememberedWidth) {
  // The widths run on in one window, so each round starts from the restored state of the last. A
  // width of 1 is the edge case: it equals the hidden width, and Tag, Down and Hint alone tell the
  // two states apart.
  for (int width : {230, 120, 400, 1}) {
    SCOPED_TRACE(width);
    FormRozaz->fcPanelInspector->SetWidth(width);
    FormRozaz->Splitter1Moved(nullptr);  // as after dragging the splitter there
    Settle();

    ClickHide();
    TfcImageBtn* button = FormRozaz->fcImageBtnHide;
    // Hidden means one pixel wide, not invisible, and Tag 1 marks that state.
    EXPECT_EQ(FormRozaz->fcPanelInspector->Width(), 1);
    EXPECT_EQ(button->Tag, 1);
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->Hint(), "Restore Options F8");
    EXPECT_EQ(FormRozaz->FOptionsPanelWidth, width);
    ExpectButtonOnSplitter();

    ClickHide();
    EXPECT_EQ(FormRozaz->fcPanelInspector->Width(), width);
    EXPECT_EQ(button->Tag, 0);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(button->Hint(), "Hide Options F8");
    // The panel begins at the left edge, so the splitter's position equals the panel's width.
    EXPECT_EQ(FormRozaz->Splitter1->Left(), width);
    ExpectButtonOnSplitter();
  }
}

TEST_F(OptionsButtonAndLinksTest, F8HidesAndRestoresThePanel) {
  FormRozaz->fcPanelInspector->SetWidth(180);
  FormRozaz->Splitter1Moved(nullptr);
  // The key goes to the options tree and not to the form, so the shortcut has to work while the
  // tree has the focus. The second press goes to the same tree while its panel is one pixel wide.
  TestInput::KeyPress(FormRozaz->InspectorOptions, VK_F8, {});
  Settle();
  EXPECT_EQ(FormRozaz->fcPanelInspector->Width(), 1);
  TestInput::KeyPress(FormRozaz->InspectorOptions, VK_F8, {});
  Settle();
  EXPECT_EQ(FormRozaz->fcPanelInspector->Width(), 180);
  EXPECT_EQ(FormRozaz->fcImageBtnHide->Hint(), "Hide Options F8");
}

TEST_F(OptionsButtonAndLinksTest, EachLinkOpensItsTarget) {
  ShowAboutPage();
  struct Case {
    TfcLabel* Label;
    const char* Caption;
    const char* Target;
  };
  const Case cases[] = {
      {FormRozaz->fcLabelWebSite, "Home page", "https://www.vadoze.example/"},
      {FormRozaz->fcLabelForum, "Forum", "https://www.vadoze.example/forum/"},
      {FormRozaz->fcLabelSupport, "Support", "mailto:support@vadoze.example"},
      {FormRozaz->fcLabelSales, "Sales", "mailto:sales@vadoze.example"},
      {FormRozaz->fcLabelInfo, "Info", "mailto:info@vadoze.example"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    ASSERT_NE(c.Label, nullptr);
    EXPECT_EQ(c.Label->Caption(), c.Caption);
    EXPECT_EQ(c.Label->Hint(), c.Target);
    // Emptied for each link, so that the comparison below also proves that one click opens exactly
    // one target.
    Opened.clear();
    // Three pixels from the left edge at half height hits the start of the caption, however long
    // it is.
    TestInput::MouseClick(c.Label, 3, c.Label->Height() / 2);
    Settle();
    EXPECT_EQ(Opened, std::vector<std::string>{std::string("open ") + c.Target});
  }
}

TEST_F(OptionsButtonAndLinksTest, ALinkTheDesktopRefusesIsReportedInTheStatusLine) {
  ShowAboutPage();
  // The recorder now returns false, which stands for a desktop that has no program for the link.
  ShellAccepts = false;
  TfcLabel* label = FormRozaz->fcLabelSupport;
  TestInput::MouseClick(label, 3, label->Height() / 2);
  Settle();
  // The two leading blanks are part of the panel's text, and the target is named in full.
  EXPECT_EQ(FormRozaz->fcStatusBar1->Panels()->PanelByName("Panel0")->Text(),
            "  Link could not be opened: mailto:support@vadoze.example");
}

TEST_F(OptionsButtonAndLinksTest, ALinkTurnsBlueUnderThePointerAndBlackAfter) {
  ShowAboutPage();
  TfcLabel* label = FormRozaz->fcLabelForum;
  TestInput::MouseMove(label, 3, label->Height() / 2);
  Settle();
  // A TColor holds blue in its high byte and red in its low byte, so 0xFF0000 is blue.
  EXPECT_EQ(label->Font()->Color(), TColor(0xFF0000));
  // A point on the bar away from the label, so that the label sees the pointer leave.
  TestInput::MouseMove(FormRozaz->fcOutlookBar1, 150, 300);
  Settle();
  EXPECT_EQ(label->Font()->Color(), TColor(0));
}

TEST_F(OptionsButtonAndLinksTest, TheLinksLetTheWhitePageShowRoundTheirText) {
  ShowAboutPage();
  TfcLabel* label = FormRozaz->fcLabelInfo;
  // The label's Left and Top are used as positions in this picture, so the grab has to be of the
  // panel that holds it.
  std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz->OutlookPanel4);
  // Takes the page colour from a point 4 pixels right of the label instead of assuming a value.
  // Two opposite corners of the label must match it, which a label with a filled background of its
  // own would not do.
  const TColor page = shot->Canvas()->Pixels(label->Left() + label->Width() + 4, label->Top() + 2);
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(label->Left() + label->Width() - 1, label->Top())),
            ColorToRGB(page));
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(label->Left(), label->Top() + label->Height() - 1)),
            ColorToRGB(page));
}

// The expand-all button stays at the right end of the options header as the panel widens.
TEST_F(OptionsButtonAndLinksTest, TheExpandButtonFollowsTheRightEdgeOfTheOptionsPanel) {
  for (int width : {230, 330, 180}) {
    FormRozaz->fcPanelInspector->SetWidth(width);
    FormRozaz->Splitter1Moved(nullptr);
    Settle();
    // The button's right edge stays 7 pixels inside the panel: 223 at a width of 230, 323 at 330
    // and 173 at 180. The last width is smaller than the one before, so narrowing is covered too.
    EXPECT_EQ(FormRozaz->fcImageBtnExpand->Left() + FormRozaz->fcImageBtnExpand->Width(),
              FormRozaz->fcPanelInspector->Width() - 7)
        << width;
  }
}

TEST_F(OptionsButtonAndLinksTest, TheUploadBarTakesThePanelColour) {
  // Starts from a wrong colour on purpose, so the check shows that it is set again when the status
  // bar is shown and painted.
  FormRozaz->ProgressBarFTP->Brush()->SetColor(clWhite);
  FormRozaz->fcStatusBarFTP->SetVisible(true);
  FormRozaz->fcStatusBarFTP->Repaint();
  Settle();
  EXPECT_EQ(FormRozaz->ProgressBarFTP->Brush()->Color(), TColor(0xFBDDB5));
  std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz->ProgressBarFTP);
  TProgressBar* bar = FormRozaz->ProgressBarFTP;
  // The brush may hold the right colour without being used, so the middle of the drawn bar is
  // looked at as well.
  EXPECT_EQ(shot->Canvas()->Pixels(bar->Width() / 2, bar->Height() / 2), TColor(0xFBDDB5));
}

}  // namespace
