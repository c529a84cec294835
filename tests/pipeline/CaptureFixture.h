#pragma once
// The main window for tests of the capture driver: a driver list of the test's own, the
// test pattern (entry 1) and a scripted driver (entry 2), a 320 x 240 video size, captions off
// and a grey no-video picture.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/TestInput.h"
#include "inspector/wwDBComboBox.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureWindow.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/pipeline/ScriptedDriver.h"

class CaptureFixture : public PipelineTest {
 protected:
  void SetUp() override {
    SetCaptureDrivers(std::make_unique<TCaptureDriverList>(Drivers()));
    // A loaded machine can take longer than the grab's own wait to hand a frame over: a tick
    // here gets its frame whatever the load, and a test of a stalled read says so.
    TCaptureWindow::SetGrabWaitLimit(std::chrono::milliseconds(TestInput::LongWaitMs));
    PipelineTest::SetUp();
    CaptionsOff();
    FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, {50, 50, 50});
    Form->FVideoWidth = 320;
    Form->FVideoHeight = 240;
  }
  void TearDown() override {
    Script->Release();
    PipelineTest::TearDown();
    SetCaptureDrivers(nullptr);
    TCaptureWindow::SetGrabWaitLimit(kGrabWait);
  }
  // Reads stall from now on, and a grab gives up after its own short wait as in the program.
  void StallReads() {
    TCaptureWindow::SetGrabWaitLimit(kGrabWait);
    Script->StallIn(TDriverScript::TStall::ReadFrame);
  }
  static constexpr std::chrono::milliseconds kGrabWait{50};
  std::vector<TCaptureDriverList::TEntry> Drivers() {
    return {{"Test Pattern", "1.0", [] { return std::make_unique<TTestPatternDriver>(); }},
            {"Scripted", "2.0", [this] { return std::make_unique<TScriptedDriver>(Script); }}};
  }
  TwwDBComboBox* Combo() {
    return dynamic_cast<TwwDBComboBox*>(Form->FindComponent("wwDBComboBoxSelectDriver"));
  }
  // Picks combo entry Entry as a user does: the entry, then the close-up.
  void Choose(int Entry) {
    Combo()->SetItemIndex(Entry);
    SetOption("Select driver", Combo()->Items()->Strings(Entry));
    Form->wwDBComboBoxSelectDriverCloseUp(Combo(), true);
  }
  bool NoVideoShown() { return PixelAt(Current(), 5, 5) == TBgr{50, 50, 50}; }

  std::shared_ptr<TDriverScript> Script = std::make_shared<TDriverScript>();
};
