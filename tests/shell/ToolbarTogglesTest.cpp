/*
 * Drives toolbar actions the way a click does and checks what follows in the options inspector and
 * the picture area. Each test starts from a started window, flips an action through Click and
 * compares the visible result with the action's new state.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/fcImageButton.h"
#include "framework/ActnList.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/StartedWindowFixture.h"

namespace {

class ToolbarTogglesTest : public StartedWindowTest {
 protected:
  // The base set-up has to run before Start.
  void SetUp() override {
    StartedWindowTest::SetUp();
    Start();
  }
  // As a click on the tool bar: the check flips, then the action runs.
  static void Click(TAction* Action) {
    Action->SetChecked(!Action->Checked());
    // Stops before an unset handler is called. The check is flipped first because the handler acts
    // on the new state.
    ASSERT_TRUE(Action->OnExecute) << Action->Name();
    Action->OnExecute(Action);
  }
};

// Effects reveals its group also during start-up; the watermark only after it. Both options
// follow the toggle and the toggle follows the option back.
TEST_F(ToolbarTogglesTest, TheEffectsAndWatermarkTogglesWriteTheirOptionAndRevealTheirGroup) {
  const struct {
    TAction* TDataModule1::*Action;
    const char* Key;
    const char* Group;
    bool RevealsBeforeStart;
  } table[] = {
      {&TDataModule1::ActionEffects, "Enable Image Effects", "Image Effects", true},
      {&TDataModule1::ActionMark, "Enable picture stamp", "Watermark", false},
  };
  for (const auto& row : table) {
    TAction* action = DataModule1->*row.Action;
    // The two passes also cover both directions: an action that begins unchecked writes "True"
    // while starting and "False" once started.
    for (bool started : {false, true}) {
      SCOPED_TRACE(std::string(row.Key) + (started ? " started" : " starting"));
      FormRozaz->FStarted = started;
      // Collapsed before each click, so an open group afterwards is the work of that click.
      Option(row.Group)->SetExpanded(false);
      const bool before = action->Checked();
      Click(action);
      EXPECT_EQ(Option(row.Key)->EditText(), before ? "False" : "True");
      EXPECT_EQ(action->Checked(), !before);
      // For ActionMark while starting, false || false leaves the group closed; switching an option
      // off reveals its group just as switching it on does.
      EXPECT_EQ(Option(row.Group)->Expanded(), started || row.RevealsBeforeStart);
    }
  }
}

TEST_F(ToolbarTogglesTest, LastSavedShowsTheLastShotInsteadOfTheLivePictureAndBack) {
  TAction* lastSaved = DataModule1->ActionLastSaved;
  // Expects the action to begin unchecked, so the first click shows the last shot and the second
  // brings the live picture back.
  for (bool checked : {true, false}) {
    SCOPED_TRACE(checked);
    Click(lastSaved);
    EXPECT_EQ(lastSaved->Checked(), checked);
    EXPECT_EQ(FormRozaz->ImageLastShot->Visible(), checked);
    EXPECT_EQ(FormRozaz->ImageMain->Visible(), !checked);
  }
}

}  // namespace
