/*
 * Checks the main window's status bars and service toggle buttons against the settings they must
 * start with. The fixture builds the whole window before each test and frees it afterwards, so no
 * test sees what another one changed. Two tests walk a table whose rows hold pointers to form
 * members, which are resolved against the live FormRozaz inside the loop. The last test shows the
 * window and reads a pixel from a grabbed picture, so it covers painting as well as properties.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/fcCaptionText.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/ProgressBar.h"
#include "framework/TestInput.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class StatusBarsAndTogglesTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateMainWindow(); }
  void TearDown() override { FreeMainWindow(); }
};

TEST_F(StatusBarsAndTogglesTest, ServiceTogglesEachToggleAloneWithTheirHintsAndColours) {
  const struct {
    TfcShapeBtn* TFormRozaz::*Button;
    int GroupIndex;
    TColor Color;
    bool Enabled;
    const char* Hint;
  } table[] = {
      {&TFormRozaz::fcShapeBtnFtp, 1, 0xC0DCC0, true, "Enable FTP upload cycle  Ctrl+F"},
      {&TFormRozaz::fcShapeBtnHttp, 2, 0xC0DCC0, true, "Enable HTTP server broadcasting  Ctrl+H"},
      {&TFormRozaz::fcShapeBtnLocally, 3, 0xC0DCC0, true, "Enable save picture cycle  Ctrl+P"},
      {&TFormRozaz::fcShapeBtnMotion, 4, 0xDDDDDD, false, "Enable motion detection cycle  Ctrl+D"},
  };
  for (const auto& row : table) {
    TfcShapeBtn* button = FormRozaz->*row.Button;
    SCOPED_TRACE(button->Name());
    EXPECT_EQ(button->GroupIndex(), row.GroupIndex);
    // A button alone in its group can only be released again when all buttons may be up; the four
    // different group numbers keep one service from switching off another.
    EXPECT_TRUE(button->AllowAllUp());
    EXPECT_TRUE(button->Options().Contains(boToggleOnUp));
    EXPECT_EQ(button->Color(), row.Color);
    EXPECT_EQ(button->Enabled(), row.Enabled);
    EXPECT_EQ(button->Hint(), row.Hint);
    EXPECT_FALSE(button->Down());
  }
}

TEST_F(StatusBarsAndTogglesTest, StatusPanelsHaveTheirDesignSettings) {
  const struct {
    TfcStatusBar* TFormRozaz::*Bar;
    const char* Name;
    // Width is compared as text because it comes either as a share such as "90%" or as a plain
    // number such as "104".
    const char* Width;
    TfcStatusPanelStyle Style;
    int Indent;
    TAlignment Alignment;
    TfcStatusPanelBevel Bevel;
  } table[] = {
      {&TFormRozaz::fcStatusBar1, "Panel0", "90%", psHint, 3, taLeftJustify, pbLowered},
      {&TFormRozaz::fcStatusBar1, "Panel1", "10%", psTime, 0, taCenter, pbLowered},
      {&TFormRozaz::fcStatusBarFTP, "PanelText", "88%", psTextOnly, 3, taLeftJustify, pbLowered},
      {&TFormRozaz::fcStatusBarFTP, "PanelBar", "104", psControl, 0, taLeftJustify, pbNone},
      {&TFormRozaz::fcStatusBarFTP, "PanelTime", "10%", psTime, 0, taCenter, pbLowered},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.Name);
    TfcStatusPanel* panel = (FormRozaz->*row.Bar)->Panels()->PanelByName(row.Name);
    // A missing panel ends the test here, since the checks below dereference the pointer.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Width(), row.Width);
    EXPECT_EQ(panel->Style(), row.Style);
    EXPECT_EQ(panel->Indent(), row.Indent);
    EXPECT_EQ(panel->TextOptions()->Alignment(), row.Alignment);
    EXPECT_EQ(panel->Bevel(), row.Bevel);
    EXPECT_EQ(panel->Color(), static_cast<TColor>(0xFBDDB5));
    EXPECT_EQ(panel->Font()->Name(), "Verdana");
    EXPECT_EQ(panel->Font()->Height(), -11);
  }
  // PanelBar is the psControl row of the table, so it needs a control to host.
  EXPECT_EQ(FormRozaz->fcStatusBarFTP->Panels()->PanelByName("PanelBar")->Component(),
            FormRozaz->ProgressBarFTP);
  EXPECT_FALSE(FormRozaz->fcStatusBarFTP->Visible());
  EXPECT_FALSE(FormRozaz->fcStatusBarFTP->Enabled());
  EXPECT_TRUE(FormRozaz->fcStatusBar1->OnDrawPanel);
}

// The status line shows its panel colour; VADOZE_STATUS_SHOT names a file for the grab.
TEST_F(StatusBarsAndTogglesTest, TheStatusLineIsPaintedInItsPanelColour) {
  FormRozaz->Show();
  // The grab needs a window that is already on screen.
  TestInput::WaitUntilShown(FormRozaz);
  std::unique_ptr<TBitmap> shot = TestInput::Grab(FormRozaz->fcStatusBar1);
  // Saved before the colour check, so the picture is there to look at when that check fails;
  // without the variable no file is written.
  if (const char* path = std::getenv("VADOZE_STATUS_SHOT")) shot->SaveToFile(path);
  const int middle = shot->Height() / 2;
  // A third of the way across lies inside Panel0, which takes 90%: in a bar 900 wide, x is 300 and
  // the panel ends near 810. Half the height keeps clear of the bevel.
  EXPECT_EQ(shot->Canvas()->Pixels(shot->Width() / 3, middle), static_cast<TColor>(0xFBDDB5));
}

}  // namespace
