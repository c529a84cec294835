// The video size: the size handler, the size action stepping through the list, the direct
// size actions and the gamer-view and view-switch variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

// Adds two short cuts to the pipeline fixture: the chosen size as text, and an inspector row found
// by its tag string, through which the tests fold and unfold groups.
class VideoSizeTest : public PipelineTest {
 protected:
  // Reads the option and not FVideoWidth, so the tests can tell the chosen size from the size that
  // was applied.
  std::string Size() { return Form->Options().Text("Video Window Size"); }
  TwwInspectorItem* Row(const char* Key) {
    return Form->InspectorOptions->FindItemByTagString(Key);
  }
};

// Starts at the third of five sizes and presses five times. The presses give the fourth, fifth,
// first, second and third size, so the run covers each step, the wrap after "640 x 480" and the
// return to the start.
TEST_F(VideoSizeTest, TheSizeActionStepsThroughTheListAndWraps) {
  SetOption("Video Window Size", "320 x 240");
  std::vector<std::string> seen;
  for (int press = 0; press < 5; ++press) {
    Module->ActionVideoWindowSize->Execute();
    seen.push_back(Size());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"352 x 288", "640 x 480", "160 x 120", "176 x 144",
                                            "320 x 240"}));
  // The last press chose "320 x 240", so the form's fields and the panel must hold the same
  // numbers as the text.
  EXPECT_EQ(Form->FVideoWidth, 320);
  EXPECT_EQ(Form->FVideoHeight, 240);
  EXPECT_EQ(Form->fcPanel1->Width(), 320);
  EXPECT_EQ(Form->fcPanel1->Height(), 240);
  EXPECT_TRUE(Module->ActionVideoWindowSize->Enabled());
}

// "300 x 200" has no place in the list and so no successor; the action falls back to the first
// entry and applies it.
TEST_F(VideoSizeTest, ASizeNotInTheListStartsTheListAgain) {
  SetOption("Video Window Size", "300 x 200");
  Module->ActionVideoWindowSize->Execute();
  EXPECT_EQ(Size(), "160 x 120");
  EXPECT_EQ(Form->FVideoWidth, 160);
}

// A direct size action with the option text it must leave and the same size as numbers.
struct TDirectCase {
  TAction* TDataModule1::*Action;
  const char* Size;
  int Width, Height;
};

TEST_F(VideoSizeTest, EachDirectActionEndsOnItsOwnSizeAndAppliesIt) {
  const TDirectCase actions[] = {
      {&TDataModule1::Action160x120, "160 x 120", 160, 120},
      {&TDataModule1::Action176x144, "176 x 144", 176, 144},
      {&TDataModule1::Action320x240, "320 x 240", 320, 240},
      {&TDataModule1::Action352x288, "352 x 288", 352, 288},
      {&TDataModule1::Action640x480, "640 x 480", 640, 480},
  };
  for (const TDirectCase& row : actions) {
    SCOPED_TRACE(row.Size);
    // Also from its own size: the size is applied again.
    for (const char* from : {"320 x 240", row.Size}) {
      SetOption("Video Window Size", from);
      // No case expects 1, so an action that left the size alone is noticed even when the option
      // already held the right text.
      Form->FVideoWidth = Form->FVideoHeight = 1;
      (Module->*row.Action)->Execute();
      EXPECT_EQ(Size(), row.Size);
      EXPECT_EQ(Form->FVideoWidth, row.Width);
      EXPECT_EQ(Form->FVideoHeight, row.Height);
      EXPECT_EQ(Form->fcPanel1->Width(), row.Width);
      // Whatever pause the change of size needs must be over when Execute returns.
      EXPECT_FALSE(Form->FPreviewPaused);
    }
  }
}

// With the gamer view on, both the stepping action and a direct one write the gamer option. It
// goes from "176 x 144" to "320 x 240", then to "640 x 480", while the normal option keeps its
// text.
TEST_F(VideoSizeTest, InGamerViewTheGamerSizeStepsAndTheNormalOneStays) {
  SetOption("Video Window Size", "320 x 240");
  SetOption("Video Window Size Gamer", "176 x 144");
  SetCheck("Gamer View Enable", true);
  Module->ActionVideoWindowSize->Execute();
  EXPECT_EQ(Form->Options().Text("Video Window Size Gamer"), "320 x 240");
  // Had the normal size stepped as well, it would now read "352 x 288".
  EXPECT_EQ(Size(), "320 x 240");
  Module->Action640x480->Execute();
  EXPECT_EQ(Form->Options().Text("Video Window Size Gamer"), "640 x 480");
  EXPECT_EQ(Size(), "320 x 240");
}

TEST_F(VideoSizeTest, AfterStartUpTheActionOpensTheVideoDeviceGroupUnlessTheViewSwitches) {
  Form->fcButtonGroupTitlefcShapeBtnVadOze->SetDown(true);
  SetOption("Video Window Size", "352 x 288");
  // Both groups start in the state opposite to the final one, so the second press has to change
  // each of them.
  Row("Video Device")->SetExpanded(false);
  Row("Watermark")->SetExpanded(true);
  // While this flag is set the action applies the current size without stepping and leaves the
  // groups as they are.
  Form->FViewSwitching = true;
  Module->ActionVideoWindowSize->Execute();
  EXPECT_EQ(Size(), "352 x 288");  // applied unchanged
  EXPECT_EQ(Form->FVideoWidth, 352);
  EXPECT_TRUE(Row("Watermark")->Expanded());
  // With the flag cleared the same action steps from "352 x 288" to "640 x 480", opens the video
  // device group and closes the watermark group.
  Form->FViewSwitching = false;
  Module->ActionVideoWindowSize->Execute();
  EXPECT_EQ(Size(), "640 x 480");
  EXPECT_TRUE(Row("Video Device")->Expanded());
  EXPECT_FALSE(Row("Watermark")->Expanded());
}

// Calls the row's handler directly with good and bad texts and checks three results: the size
// fields, the error report and whether a picture was composed.
TEST_F(VideoSizeTest, TheSizeHandlerTakesTheTextAndComposes) {
  struct TCase {
    const char* Text;
    int Width, Height;
    bool Reported;
  };
  const TCase cases[] = {
      {"352 x 288", 352, 288, false},
      {"no size", 320, 240, false},  // no "x": the size stays
      {"640 x", 320, 240, true},
      {"abc x 480", 320, 240, true},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(row.Text);
    // Each case starts from 320 by 240. For "640 x" the width can be read but the height cannot,
    // and the expected 320 shows that a half-read size is not stored.
    Form->FVideoWidth = 320;
    Form->FVideoHeight = 240;
    // Two cases in a row expect a report; the log is removed so that the first one's message
    // cannot count for the second.
    std::filesystem::remove(LogFolder / "vz.log");
    SetOption("Video Window Size", row.Text);
    ClockReads = 0;
    Form->InspectorOptionsItems0Items5ItemChanged(nullptr, nullptr, "0");
    EXPECT_EQ(Form->FVideoWidth, row.Width);
    EXPECT_EQ(Form->FVideoHeight, row.Height);
    EXPECT_EQ(ErrorHistory().find("Set video window size failed") != std::string::npos,
              row.Reported);
    // The clock reads stand for composing: one after "352 x 288" and also after "no size", none
    // when the text was reported as an error.
    EXPECT_EQ(ClockReads, row.Reported ? 0 : 1);
  }
}

}  // namespace
