// Small option handlers that push one value into the running program at once: the upload and
// save intervals, the preview rate, the picture format with the file names' extensions, the
// rows that only make sense with another option on, the sound switches and the spin editors
// that must not go below zero.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "platform/SoundDevice.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

struct TPeriodUnit {
  const char* Name;
  int64_t Milliseconds;
};

constexpr TPeriodUnit kPeriodUnits[] = {
    {"seconds", 1000},
    {"minutes", 60000},
    {"hours", 3600000},
};

constexpr int64_t kLongestInterval = std::numeric_limits<uint32_t>::max();

// The frame rates the preview editor allows; a typed 0 would otherwise divide by zero.
constexpr double kSlowestRate = 1;
constexpr double kFastestRate = 30;

}  // namespace

void TFormRozaz::ConnectIntervalOptions() {
  if (auto* rate = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditPreviewRate")))
    rate->OnChange = [this](TObject* Sender) { wwDBSpinEditPreviewRateChange(Sender); };
  if (auto* delay = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditStartingDelay")))
    delay->AfterDownClick = [this](TObject* Sender) {
      wwDBSpinEditStartingDelayAfterDownClick(Sender);
    };
  if (auto* minutes = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditMessagePerMin")))
    minutes->AfterDownClick = [this](TObject* Sender) {
      wwDBSpinEditMessagePerMinAfterDownClick(Sender);
    };
}

void TFormRozaz::SetOptionVisible(const std::string& Key, bool Visible) {
  if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(Key))
    item->SetVisible(Visible);
}

// The value times the unit's milliseconds, worked out in 64 bits: a hand-edited settings file
// can hold a value the editor would not allow. An unknown unit leaves the interval alone.
void TFormRozaz::ApplyCycleInterval(TTimer* Timer, const std::string& ValueKey,
                                    const std::string& PeriodKey) {
  const std::string period = InspectorOptions->Tree().ReadOption(PeriodKey);
  const auto unit = std::find_if(std::begin(kPeriodUnits), std::end(kPeriodUnits),
                                 [&](const TPeriodUnit& Unit) { return period == Unit.Name; });
  if (unit == std::end(kPeriodUnits)) return;
  const std::string text = InspectorOptions->Tree().ReadOption(ValueKey);
  int value = 0;
  if (!TryStrToInt(text, value)) {
    WriteErrorLog(ValueKey + " \"" + text + "\" is not a whole number; the interval stays " +
                  IntToStr(Timer->Interval()) + " ms");
    return;
  }
  const int64_t wanted = value * unit->Milliseconds;
  const int64_t interval = std::clamp<int64_t>(wanted, 0, kLongestInterval);
  if (interval != wanted)
    WriteErrorLog(ValueKey + " " + text + " " + period + " is outside the timer's range; the " +
                  "interval is set to " + IntToStr(interval) + " ms");
  Timer->SetInterval(static_cast<unsigned>(interval));
}

void TFormRozaz::InspectorOptionsItems6Items6Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyCycleInterval(DataModule1->TimerFTP, "FTPCaptureValue", "FTPCapturePeriod");
  BuildViewerPage();
}

void TFormRozaz::InspectorOptionsItems6Items6Items1ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  InspectorOptionsItems6Items6Items0ItemChanged(nullptr, nullptr, "0");
}

void TFormRozaz::InspectorOptionsItems8Items3Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  ApplyCycleInterval(DataModule1->TimerSaveLocally, "Picture Value", "Picture Period");
}

void TFormRozaz::InspectorOptionsItems8Items3Items1ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  InspectorOptionsItems8Items3Items0ItemChanged(nullptr, nullptr, "0");
}

// Runs on every change of the editor's text, also half-way through typing.
void TFormRozaz::wwDBSpinEditPreviewRateChange(TObject*) {
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditPreviewRate"));
  if (!spin) return;
  double rate = spin->Value();
  rate = rate >= kSlowestRate ? std::min(rate, kFastestRate) : kSlowestRate;
  DataModule1->TimerPreview->SetInterval(static_cast<unsigned>(1000 / rate));
}

// Everything after the first dot of a file name is the extension here, as the save and
// upload cycles keep the name's extension as it stands.
void TFormRozaz::InspectorOptionsItems5Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string NewValue) {
  const bool jpeg = NewValue == "JPEG";
  SetOptionVisible("Jpeg Quality", jpeg);
  const std::string extension = jpeg ? "jpg" : "bmp";
  for (const char* key : {"FTPFileName", "Picture FileName"}) {
    TwwInspectorItem* item = InspectorOptions->FindItemByTagString(key);
    if (!item) continue;
    const std::string& name = item->EditText();
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) item->SetEditText(name.substr(0, dot + 1) + extension);
  }
}

void TFormRozaz::InspectorOptionsItems1Items12Items2Items2ItemChanged(TwwDataInspector*,
                                                                      TwwInspectorItem*,
                                                                      std::string) {
  const bool login = Options().Checked("SMTP Server Login");
  SetOptionVisible("SMTP Server Account", login);
  SetOptionVisible("SMTP Server Password", login);
}

void TFormRozaz::InspectorOptionsItems4Items3ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  InspectorOptionsItems4Items2ItemChanged(nullptr, nullptr, "0");
}

void TFormRozaz::InspectorOptionsItems1Items14ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  if (!Options().Checked("Play  capture sound")) CloseSoundDevice(FSoundDeviceID);
}

void TFormRozaz::InspectorOptionsItems8Items5Items4ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                               std::string) {
  if (!Options().Checked("Play Sound motion detection")) CloseSoundDevice(FSoundDeviceID);
}

void TFormRozaz::wwDBSpinEditStartingDelayAfterDownClick(TObject*) {
  KeepSpinAtLeastZero("wwDBSpinEditStartingDelay");
}

void TFormRozaz::wwDBSpinEditMessagePerMinAfterDownClick(TObject*) {
  KeepSpinAtLeastZero("wwDBSpinEditMessagePerMin");
}

void TFormRozaz::KeepSpinAtLeastZero(const char* SpinName) {
  auto* spin = dynamic_cast<TwwDBSpinEdit*>(FindComponent(SpinName));
  if (spin && spin->Value() < 0) spin->SetValue(0);
}
