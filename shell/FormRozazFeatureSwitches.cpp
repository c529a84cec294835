// The upload, save-picture and motion switches: each is a check-box option and a toggle
// button under the live picture that always agree. The option is the state; the button's
// colour and down state and the cycle's timer follow it. A click on a button also brings the
// switch's option group into view.

#include "controls/fcImageButton.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/Messages.h"
#include "framework/Timer.h"
#include "framework/WindowScrollBar.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/SwitchColors.h"
#include "platform/SoundDevice.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr TColor kUnavailableColor = 0xDDDDDD;

// Switched off, a cycle stops and ends its series of failures, so that a failure after it is
// switched on again reaches the history.
void StopCycle(TTimer* Timer, TfcShapeBtn* Button, TFailureSeries& Failures) {
  Failures.End();
  Timer->SetEnabled(false);
  Button->SetColor(kCycleOffColor);
}

}  // namespace

void TFormRozaz::ConnectFeatureSwitches() {
  fcShapeBtnFtp->OnClick = [this](TObject* Sender) { fcShapeBtnFtpClick(Sender); };
  fcShapeBtnLocally->OnClick = [this](TObject* Sender) { fcShapeBtnLocallyClick(Sender); };
  fcShapeBtnMotion->OnClick = [this](TObject* Sender) { fcShapeBtnMotionClick(Sender); };
}

// With "FTP Interval" off the switch leaves the timer and the colour as they were: the
// upload then runs only when forced.
void TFormRozaz::InspectorOptionsItems6Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  const bool on = Options().Checked("EnableFTP");
  if (on && Options().Checked("FTP Interval")) {
    DataModule1->TimerFTP->SetEnabled(true);
    FFtpBusy = false;
    fcShapeBtnFtp->SetColor(kCycleOnColor);
  } else if (!on) {
    StopCycle(DataModule1->TimerFTP, fcShapeBtnFtp, DataModule1->FFtpFailures);
    fcStatusBarFTP->SetVisible(false);
    fcStatusBarFTP->SetEnabled(false);
    fcStatusBar1->BringToFront();
  }
  fcShapeBtnFtp->SetDown(on);
}

// Without "Picture Interval" the saves run only when forced, so the timer is left as it was.
void TFormRozaz::InspectorOptionsItems8Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  const bool on = Options().Checked("Enable Picture");
  if (on) {
    if (Options().Checked("Picture Interval")) DataModule1->TimerSaveLocally->SetEnabled(true);
    fcShapeBtnLocally->SetColor(kCycleOnColor);
  } else {
    StopCycle(DataModule1->TimerSaveLocally, fcShapeBtnLocally, DataModule1->FSaveFailures);
  }
  fcShapeBtnLocally->SetDown(on);
}

// Switching motion detection off silences a motion sound that is still playing.
void TFormRozaz::InspectorOptionsItems9Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  const bool on = Options().Checked("Enable motion detection");
  if (!fcShapeBtnMotion->Enabled()) {
    fcShapeBtnMotion->SetColor(kUnavailableColor);
  } else if (on) {
    fcShapeBtnMotion->SetColor(kCycleOnColor);
  } else {
    fcShapeBtnMotion->SetColor(kCycleOffColor);
    CloseSoundDevice(FSoundDeviceID);
  }
  fcShapeBtnMotion->SetDown(on);
}

void TFormRozaz::fcShapeBtnFtpClick(TObject*) {
  SwitchClicked(fcShapeBtnFtp, "EnableFTP", "FTP Upload");
}

void TFormRozaz::fcShapeBtnLocallyClick(TObject*) {
  SwitchClicked(fcShapeBtnLocally, "Enable Picture", "Picture");
}

void TFormRozaz::fcShapeBtnMotionClick(TObject*) {
  SwitchClicked(fcShapeBtnMotion, "Enable motion detection", "Motion detection");
}

// The button has flipped its down state already; the option takes it over and its own
// handler runs. Writing the option fires nothing, so that handler runs once, here.
void TFormRozaz::SwitchClicked(TfcShapeBtn* Button, const char* EnableKey, const char* GroupKey) {
  TwwInspectorItem* item = InspectorOptions->FindItemByTagString(EnableKey);
  if (!item) return;
  item->SetChecked(Button->Down());
  if (item->OnItemChanged) item->OnItemChanged(nullptr, nullptr, "0");
  if (FStarted) RevealOptionGroup(GroupKey);
  InspectorOptions->Refresh();
}

// Collapses every option, opens the group and scrolls it to the second row, one line at a
// time as a user would, so that the inspector keeps its editor and row placement right.
void TFormRozaz::RevealOptionGroup(const std::string& GroupKey) {
  fcImageBtnExpand->Tag = 1;
  fcImageBtnExpandClick(fcImageBtnExpand);
  TwwInspectorItem* group = InspectorOptions->FindItemByTagString(GroupKey);
  if (!group) return;
  group->SetExpanded(true);
  InspectorOptions->BeginUpdate();
  for (int line = 1; line < group->Index(); ++line)
    InspectorOptions->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  InspectorOptions->EndUpdate(false);
}
