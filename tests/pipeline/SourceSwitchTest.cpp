// The switch of the video source: what shows for each source, the caption, the one forced
// composition, and the source actions.
#include <gtest/gtest.h>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

const char* const kFolderActions[] = {"ActionFirstFile", "ActionNextFile",  "ActionPriorFile",
                                      "ActionLastFile",  "ActionCycleFile", "ActionSeparatorFiles"};

class SourceSwitchTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    // The actions of the folder source, the movie and the driver's dialogs, where their parts
    // of the program have not made them.
    for (const char* name : kFolderActions) ModuleAction(name);
    ModuleAction("ActionMovie");
    ModuleAction("ActionVideoOptions");
  }
  TAction* ModuleAction(const char* Name) {
    if (auto* action = dynamic_cast<TAction*>(Module->FindComponent(Name))) return action;
    auto* action = new TAction(Module);
    action->SetName(Name);
    return action;
  }
  bool RowVisible(const char* Key) {
    TwwInspectorItem* item = Form->InspectorOptions->FindItemByTagString(Key);
    EXPECT_NE(item, nullptr) << Key;
    return item && item->Visible();
  }
  bool Expanded(const char* Key) {
    return Form->InspectorOptions->FindItemByTagString(Key)->Expanded();
  }
  void Switch(const std::string& Source) {
    SetOption("Video Source", Source);
    Form->InspectorOptionsItems0Items4ItemChanged(nullptr, nullptr, "0");
  }
};

struct TSourceCase {
  const char* Source;
  bool Folder, Capture, Motion, FullScreen, Stamps;
};

const TSourceCase kSources[] = {
    // Source                     folder capture motion full   stamps
    {"Vadoze or frame grabber", false, true, true, true, true},
    {"Vadoze Relay", false, false, true, true, false},
    {"Desktop", false, false, false, false, true},
    {"Hard disk directory", true, false, false, true, true},
    // Two blanks are the group's key, not a source: nothing of the capture driver shows.
    {"Vadoze or  frame grabber", false, false, false, true, true},
};

TEST_F(SourceSwitchTest, EachSourceShowsItsOwnActionsAndOptionGroups) {
  for (const TSourceCase& row : kSources) {
    SCOPED_TRACE(row.Source);
    for (bool buttonsHidden : {false, true}) {
      for (bool gamer : {false, true}) {
        Module->ActionButtons->SetChecked(buttonsHidden);
        Module->ActionGamers->SetChecked(gamer);
        Switch(row.Source);
        for (const char* name : kFolderActions)
          EXPECT_EQ(ModuleAction(name)->Visible(), row.Folder) << name;
        EXPECT_EQ(ModuleAction("ActionMovie")->Visible(), row.Capture && !buttonsHidden);
        EXPECT_EQ(ModuleAction("ActionVideoOptions")->Visible(), row.Capture && !buttonsHidden);
        EXPECT_EQ(RowVisible("Motion detection"), row.Motion);
        EXPECT_EQ(RowVisible("Full Screen"), row.FullScreen);
        EXPECT_EQ(Module->ActionFullScreen->Visible(), row.FullScreen && !gamer);
        for (const char* key : {"Watermark", "Text Caption", "Time Caption"})
          EXPECT_EQ(RowVisible(key), row.Stamps) << key;
        // Every source shows at the video size.
        EXPECT_TRUE(RowVisible("Video Window Size"));
        EXPECT_TRUE(Module->ActionVideoWindowSize->Visible());
        EXPECT_EQ(Module->ActionMark->Visible(), row.Stamps && !buttonsHidden);
        EXPECT_EQ(Form->Caption(), Form->FCaptionBase + " - " + row.Source);
      }
    }
  }
}

// The option's value has one blank, the key of the driver's group two; neither is
// "corrected" into the other.
TEST_F(SourceSwitchTest, TheCaptureValueAndTheDriverGroupKeyKeepTheirBlanks) {
  EXPECT_NE(Form->InspectorOptions->FindItemByTagString("Vadoze or  frame grabber"), nullptr);
  EXPECT_EQ(Form->InspectorOptions->FindItemByTagString("Vadoze or frame grabber"), nullptr);
  Switch("Vadoze or frame grabber");
  EXPECT_TRUE(ModuleAction("ActionMovie")->Visible());
}

TEST_F(SourceSwitchTest, TheRelayKeepsTheMotionButtonReadyWithoutADriver) {
  Form->fcShapeBtnMotion->SetEnabled(false);
  Form->fcShapeBtnMotion->SetColor(TColor(0xDDDDDD));
  Switch("Vadoze Relay");
  EXPECT_FALSE(Form->FDriverConnected);
  EXPECT_TRUE(Form->fcShapeBtnMotion->Enabled());
  EXPECT_EQ(Form->fcShapeBtnMotion->Color(), TColor(0xC0DCC0));
}

TEST_F(SourceSwitchTest, TheSwitchEndsWithOneForcedCompositionAndARunningPreview) {
  for (const char* source : {"Vadoze or frame grabber", "Desktop"}) {
    SCOPED_TRACE(source);
    Form->FMinimized = true;  // only a forced composition runs now
    Form->FComposing = true;  // a stuck flag does not block the switch
    Module->TimerPreview->SetEnabled(false);
    ClockReads = 0;
    Switch(source);
    EXPECT_EQ(ClockReads, 1);
    EXPECT_FALSE(Form->FPreviewPaused);
    EXPECT_FALSE(Form->FComposing);
    EXPECT_TRUE(Module->TimerPreview->Enabled());
    EXPECT_EQ(Module->FDirectoryCommand, 0);
  }
}

// Start-up runs the switch before it has finished: the source switched command lets its
// compositions through (the connect's, as no driver is chosen, and the switch's own).
TEST_F(SourceSwitchTest, StartUpsSwitchComposesBeforeStartUpHasFinished) {
  Form->FStarted = false;
  CaptionsOff();
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 8, 8, {1, 2, 3});
  Switch("Vadoze or frame grabber");
  ASSERT_EQ(Current().Width(), 320);
  EXPECT_EQ(PixelAt(Current(), 5, 5), (TBgr{1, 2, 3}));
  Form->RefreshImageMain(true);  // and nothing else composes yet
  EXPECT_EQ(ClockReads, 2);
}

struct TActionCase {
  TAction* TDataModule1::*Action;
  const char* Source;
};

// A square peer picture sizes the video to itself; a switch to another source sizes it by the
// size row again, so that a folder's pictures are not squeezed into the peer's square.
TEST_F(SourceSwitchTest, LeavingTheRelayTakesTheVideoSizeFromTheSizeRowAgain) {
  SetOption("Video Window Size", "352 x 288");
  for (const char* source : {"Hard disk directory", "Desktop"}) {
    SCOPED_TRACE(source);
    Switch("Vadoze Relay");
    Form->FVideoWidth = Form->FVideoHeight = 240;  // as the relay's last picture left them
    Switch(source);
    EXPECT_EQ(Form->FVideoWidth, 352);
    EXPECT_EQ(Form->FVideoHeight, 288);
  }
}

TEST_F(SourceSwitchTest, TheSourceActionsSwitchAndOpenTheVideoDeviceGroupAfterStartUp) {
  const TActionCase actions[] = {
      {&TDataModule1::ActionSourceDesktop, "Desktop"},
      {&TDataModule1::ActionSourcePipe, "Vadoze Relay"},
      {&TDataModule1::ActionSourceFolder, "Hard disk directory"},
      {&TDataModule1::ActionSourceVadoze, "Vadoze or frame grabber"},
  };
  for (const TActionCase& row : actions) {
    SCOPED_TRACE(row.Source);
    Form->InspectorOptions->FindItemByTagString("Video Device")->SetExpanded(false);
    Form->InspectorOptions->FindItemByTagString("Preferences")->SetExpanded(true);
    (Module->*row.Action)->Execute();
    EXPECT_EQ(Form->Options().Text("Video Source"), row.Source);
    EXPECT_EQ(Form->Caption(), Form->FCaptionBase + " - " + row.Source);
    EXPECT_TRUE(Expanded("Video Device"));
    EXPECT_FALSE(Expanded("Preferences"));
  }
  Form->FStarted = false;
  Form->InspectorOptions->FindItemByTagString("Preferences")->SetExpanded(true);
  Module->ActionSourceDesktop->Execute();
  EXPECT_EQ(Form->Options().Text("Video Source"), "Desktop");
  EXPECT_TRUE(Expanded("Preferences"));
}

}  // namespace
