// The screen-saver mode: a 10 ms poll watches the desktop's pointer and keys, and after
// "Screensaver Mode Min" minutes without any activity a one-shot countdown starts the
// full-screen view; the next activity ends it. The full-screen form takes no input in this
// mode, so activity seen by the poll is the only way out.

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Timer.h"
#include "inspector/wwDBSpinEdit.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kScreenSaverMode = "Screensaver Mode";

}  // namespace

// Switched off, the countdown goes with the poll: no poll is left to cancel it, and once run
// out it would cover the screen with a view that no activity ends any more.
void TFormRozaz::InspectorOptionsItems13Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  TDataModule1* module = DataModule1;
  TAction* action = module->ActionFullScreen;
  if (Options().Checked(kScreenSaverMode)) {
    action->SetHint("Screen Saver|Screen Saver Mode. Ctrl+J");
    action->SetImageIndex(235);
    if (!FScreenSaverLib) FScreenSaverLib = OpenDesktopActivity();
    module->TimerScreenSaver1->SetEnabled(true);
  } else {
    action->SetHint("Full screen|Full Screen View. Ctrl+J");
    action->SetImageIndex(234);
    module->TimerScreenSaver1->SetEnabled(false);
    module->TimerScreenSaver15->SetEnabled(false);
    FScreenSaverLib.reset();
  }
  ActionToolBar2->Repaint();
  Application->ProcessMessages();
}

// A desktop that cannot be watched, or that does not answer, counts as busy: the screen is
// never covered on a guess.
bool TFormRozaz::IsUserActive() {
  if (!FScreenSaverLib) return true;
  TDesktopInput input;
  if (!FScreenSaverLib->Read(input)) return true;
  if (input.Cursor.X != FLastCursorX || input.Cursor.Y != FLastCursorY) {
    FLastCursorX = input.Cursor.X;
    FLastCursorY = input.Cursor.Y;
    return true;
  }
  return input.KeysDown.any();
}

void TFormRozaz::TimerScreenSaver1Timer(TObject*) {
  TDataModule1* module = DataModule1;
  FUserActive = IsUserActive();
  if (FUserActive) {
    FUserActive = false;
    module->TimerScreenSaver15->SetEnabled(false);
    ArmScreenSaverCountdown();
    if (module->FFullScreenForm && Options().Checked(kScreenSaverMode)) {
      module->ActionFullScreen->SetChecked(false);
      ActionFullScreenExecute(nullptr);
    }
    return;
  }
  if (module->FFullScreenForm || module->TimerScreenSaver15->Enabled()) return;
  if (Options().Checked(kScreenSaverMode)) {
    ArmScreenSaverCountdown();
    module->TimerScreenSaver15->SetEnabled(true);
  }
}

// The minutes of the row's editor, read at each arming.
void TFormRozaz::ArmScreenSaverCountdown() {
  auto* minutes = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditScreensaver"));
  const double value = minutes ? minutes->Value() : Options().Number("Screensaver Mode Min");
  DataModule1->TimerScreenSaver15->SetInterval(static_cast<unsigned>(value * 60 * 1000));
}

void TFormRozaz::TimerScreenSaver15Timer(TObject*) {
  TDataModule1* module = DataModule1;
  module->ActionFullScreen->SetChecked(true);
  ActionFullScreenExecute(nullptr);
  module->TimerScreenSaver15->SetEnabled(false);
}
