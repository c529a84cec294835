// The caption and watermark settings that compose at once, and the live apply-all that
// start-up runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ActnList.h"
#include "framework/Edit.h"
#include "pipeline/core/Captions.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

using CaptionSettingsTest = PipelineTest;

TEST_F(CaptionSettingsTest, EachRecomposeHandlerComposesExactlyOnce) {
  const char* const edits[] = {
      "wwDBSpinEditPicturePlacementHorizontal",
      "wwDBSpinEditPicturePlacementVertical",
      "wwDBSpinEditTextPlacementHorizontal",
      "wwDBSpinEditTextPlacementVertical",
      "wwDBSpinEditTimePlacementHorizontal",
      "wwDBSpinEditTimePlacementVertical",
      "wwDBSpinEditTransperarency",
      "wwDBSpinEditTextFontSize",
      "wwDBSpinEditTimeFontSize",
      "wwDBComboBoxTimeFormat",
      "wwDBComboBoxTextFormat",
  };
  for (const char* name : edits) {
    SCOPED_TRACE(name);
    auto* edit = dynamic_cast<TCustomEdit*>(Form->FindComponent(name));
    ASSERT_NE(edit, nullptr);
    ClockReads = 0;
    edit->SetText(edit->Text() == "9" ? "10" : "9");
    EXPECT_EQ(ClockReads, 1);
  }
  for (const char* name : {"wwDBComboBoxTimeFormat", "wwDBComboBoxTextFormat"}) {
    SCOPED_TRACE(name);
    auto* combo = dynamic_cast<TWinControl*>(Form->FindComponent(name));
    ClockReads = 0;
    char key = 'H';
    combo->OnKeyPress(combo, key);
    EXPECT_EQ(ClockReads, 1);
    EXPECT_EQ(key, 'H');  // the key still goes into the combo
  }
  TwwInspectorItem* timeStamp =
      Form->InspectorOptions->FindItemByTagString("Enable time/time stamp");
  ClockReads = 0;
  timeStamp->OnItemChanged(nullptr, timeStamp, "False");
  EXPECT_EQ(ClockReads, 1);
}

TEST_F(CaptionSettingsTest, AFontChangeShowsOnlyWithTheNextComposition) {
  ClockReads = 0;
  SetOption("Font Text Stamp", "DejaVu Serif");
  EXPECT_EQ(ClockReads, 0);
  Form->RefreshImageMain(false);
  EXPECT_EQ(ClockReads, 1);
  EXPECT_EQ(Form->CaptionStyle("Text").FontName, "DejaVu Serif");
}

// A frame reads the caption settings the rows last committed, not the rows themselves.
TEST_F(CaptionSettingsTest, ACommittedRowReachesTheNextFrameAndAnUncommittedTextDoesNot) {
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {0, 0, 0});
  CaptionsOff();
  SetCheck("Enable text/text stamp", true);
  SetOption("Text/Text", "Garden");
  SetOption("Color Text Stamp", "White");
  SetOption("Shadow Color Text Stamp", "None");
  auto captionIn = [this](TBgr Colour) {
    Form->RefreshImageMain(false);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 320; ++x)
        if (PixelAt(Current(), x, y) == Colour) return true;
    return false;
  };
  const TBgr white{255, 255, 255}, red{0, 0, 255};
  EXPECT_TRUE(captionIn(white));
  TwwInspectorItem* colour = Form->InspectorOptions->FindItemByTagString("Color Text Stamp");
  colour->SetEditText("Red");
  EXPECT_TRUE(captionIn(white));
  EXPECT_FALSE(captionIn(red));
  colour->DoItemChanged();  // what the inspector does when the row commits
  EXPECT_TRUE(captionIn(red));
  EXPECT_FALSE(captionIn(white));
}

TEST_F(CaptionSettingsTest, ThePictureStampSwitchChecksTheToolBarActionAndComposes) {
  TwwInspectorItem* stamp = Form->InspectorOptions->FindItemByTagString("Enable picture stamp");
  for (bool on : {true, false}) {
    stamp->SetChecked(on);
    ClockReads = 0;
    stamp->OnItemChanged(nullptr, stamp, "0");
    EXPECT_EQ(Module->ActionMark->Checked(), on);
    EXPECT_EQ(ClockReads, 1);
  }
}

// The tool bar's Watermark toggle (Ctrl+W runs it too) switches the stamp option; once start-up
// has finished it also opens the "Watermark" group.
TEST_F(CaptionSettingsTest, TheWatermarkToggleSwitchesTheStampAndOpensItsGroupAfterStartUp) {
  TwwInspectorItem* group = Form->InspectorOptions->FindItemByTagString("Watermark");
  TwwInspectorItem* stamp = Form->InspectorOptions->FindItemByTagString("Enable picture stamp");
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "started" : "starting");
    Form->FStarted = started;
    group->SetExpanded(false);
    for (bool on : {true, false}) {
      ClockReads = 0;
      Module->ActionMark->Execute();
      EXPECT_EQ(Module->ActionMark->Checked(), on);
      EXPECT_EQ(stamp->IsChecked(), on);
      EXPECT_EQ(ClockReads, started ? 1 : 0);  // no unforced composition before start-up ends
      EXPECT_EQ(group->Expanded(), started);
    }
  }
}

// The apply-all's order: the transparency rule, the size, then the switches and intervals.
const char* const kApplyAllOrder[] = {
    "InspectorOptionsItems4Items2ItemChanged",
    "InspectorOptionsItems0Items5ItemChanged",
    "InspectorOptionsItems6Items0ItemChanged",
    "InspectorOptionsItems7Items0ItemChanged",
    "InspectorOptionsItems8Items0ItemChanged",
    "InspectorOptionsItems9Items0ItemChanged",
    "InspectorOptionsItems4Items0ItemChanged",
    "InspectorOptionsItems6Items6Items0ItemChanged",
    "InspectorOptionsItems8Items3Items0ItemChanged",
    "InspectorOptionsItems1Items7ItemChanged",
    "InspectorOptionsItems1Items6ItemChanged",
};

class LiveApplyAllTest : public PipelineTest {
 protected:
  // Start-up again, now from a settings file; Ran gets the handlers run by name.
  void StartWith(const std::string& Settings) {
    FreeMainWindow();
    std::ofstream(LogFolder / "vz.ini")
        << "[Options]\nLog File=" << (LogFolder / "vz.log").string() << "\nError history=True\n"
        << Settings;
    CreateMainWindow();
    Form = FormRozaz;
    Module = DataModule1;
    Form->FSettingsFolder = LogFolder.string() + "/";
    Form->OnOptionHandlerRun = [this](const std::string& Name) { Ran.push_back(Name); };
    Form->DoCreate();
    Module->Timer1->SetEnabled(false);
    Module->TimerPreview->SetEnabled(false);
  }
  // The handlers of the apply-all that are built by now, in the order given.
  std::vector<std::string> Built() {
    std::vector<std::string> built;
    for (const char* name : kApplyAllOrder) {
      const size_t before = Ran.size();
      Form->RunOptionHandler(name);
      if (Ran.size() > before) built.push_back(name);
    }
    Ran.clear();
    return built;
  }
  std::vector<std::string> Ran;
};

TEST_F(LiveApplyAllTest, StartUpAppliesTheOptionsInOrderFromTheSettingsFile) {
  StartWith(
      "Enable picture transparency=True\nVideo Window Size=640 x 480\nGamer View Enable=False\n"
      "Enable Image Effects=True\nEnable picture stamp=True\n");
  const std::vector<std::string> ran = Ran;
  EXPECT_TRUE(Form->InspectorOptions->FindItemByTagString("Picture transperarency")->Visible());
  EXPECT_EQ(Form->FVideoWidth, 640);
  EXPECT_EQ(Form->FVideoHeight, 480);
  EXPECT_TRUE(Module->ActionEffects->Checked());
  EXPECT_TRUE(Module->ActionMark->Checked());
  EXPECT_EQ(ran, Built());
}

// A hand-edited size that is no size is reported by the size handler, and the options after
// it are still applied.
TEST_F(LiveApplyAllTest, ABadSizeTextLeavesTheOtherOptionsApplied) {
  StartWith("Video Window Size=abc x 480\nEnable picture stamp=True\nEnable Image Effects=False\n");
  EXPECT_NE(ErrorHistory().find("Set video window size failed"), std::string::npos);
  EXPECT_TRUE(Module->ActionMark->Checked());
  EXPECT_FALSE(Module->ActionEffects->Checked());
  EXPECT_FALSE(Ran.empty());
  EXPECT_EQ(Ran.back(), "InspectorOptionsItems1Items6ItemChanged");
}

}  // namespace
