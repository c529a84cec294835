// The main window's own steps that move the focus, run while the window is hidden in the tray:
// none raises for the hidden window, and the window stays in the tray.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/ActnList.h"
#include "framework/Form.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class TrayFocusTest : public StartedWindowTest {
 protected:
  void TearDown() override {
    // The form belongs to the application, which outlives the test.
    if (DataModule1) delete DataModule1->FFullScreenForm;
    StartedWindowTest::TearDown();
  }
  // As Ctrl+J, Escape or the view's "Normal View": the action flips, then runs.
  static void ToggleFullScreen() {
    TAction* action = DataModule1->ActionFullScreen;
    action->SetChecked(!action->Checked());
    FormRozaz->ActionFullScreenExecute(nullptr);
  }
  // As the view's menu item "Image Effects", which the action checks before it runs.
  static void ToggleImageEffects() {
    TAction* action = DataModule1->ActionEffects;
    action->SetChecked(!action->Checked());
    FormRozaz->ActionEffectsExecute(nullptr);
  }
  // The icon hides the application's main form, which the test's window is not: it is hidden
  // here as the icon would.
  static void HideToTheTray() {
    DataModule1->TrayIcon->Minimize();
    FormRozaz->Hide();
    Settle();
  }
};

TEST_F(TrayFocusTest, EveryStepThatMovesTheFocusLeavesTheWindowInTheTrayWithNoError) {
  const struct {
    const char* Name;
    bool InFullScreen;  // the view is on as the window goes to the tray
    std::function<void()> Step;
  } table[] = {
      {"the view left", true, ToggleFullScreen},
      {"Image Effects from the view's menu", true, ToggleImageEffects},
      {"the options expanded", false, [] { FormRozaz->fcImageBtnExpandClick(nullptr); }},
      {"the image effects expanded", false, [] { FormRozaz->fcImageBtnImageExpandClick(nullptr); }},
      {"the album page", false, [] { FormRozaz->fcButtonGroupTitlefcShapeBtnAlbumClick(nullptr); }},
  };
  Start();
  ASSERT_TRUE(FormRozaz->FWindowShown);
  for (const auto& row : table) {
    SCOPED_TRACE(row.Name);
    if (row.InFullScreen) ToggleFullScreen();
    HideToTheTray();
    ASSERT_FALSE(FormRozaz->Visible());
    EXPECT_NO_THROW(row.Step());
    Settle();
    EXPECT_FALSE(FormRozaz->Visible());
    EXPECT_TRUE(FormRozaz->FMinimized);
    if (TForm* view = DataModule1->FFullScreenForm) {
      EXPECT_TRUE(view->Visible());
    }
    DataModule1->TrayIcon->Restore();
    if (DataModule1->FFullScreenForm) ToggleFullScreen();
    Settle();
  }
}

}  // namespace
