// The full-screen view: the live picture over the whole screen in a borderless topmost form
// that lives exactly as long as the view. The form draws nothing itself; the compositor
// stretches every shown picture into its window. The "Desktop" source has no full-screen
// view, as its frames would show the form itself.

#include <string>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/ScopeExit.h"
#include "framework/Timer.h"
#include "framework/WindowDC.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/VideoSources.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The form is gone, however it went: nothing may draw into it or show it any more.
void ForgetFullScreenForm(TObject* Form) {
  if (!DataModule1 || DataModule1->FFullScreenForm != Form) return;
  DataModule1->FFullScreenForm = nullptr;
  if (FormRozaz && FormRozaz->FFullScreenDC) {
    ReleaseDC(static_cast<TForm*>(Form), FormRozaz->FFullScreenDC);
    FormRozaz->FFullScreenDC = nullptr;
  }
}

}  // namespace

void TFormRozaz::ConnectFullScreen() {
  TDataModule1* module = DataModule1;
  module->ActionFullScreen->OnExecute = [this](TObject* Sender) {
    ActionFullScreenExecute(Sender);
  };
  module->PopupFull->OnPopup = [this](TObject* Sender) { PopupFullPopup(Sender); };
  module->NormalView->OnClick = [this](TObject* Sender) { NormalViewClick(Sender); };
  module->Minimize->OnClick = [this](TObject* Sender) { MinimizeClick(Sender); };
  module->Exit->OnClick = [this](TObject* Sender) { ExitClick(Sender); };
  module->TimerScreenSaver1->OnTimer = [this](TObject* Sender) { TimerScreenSaver1Timer(Sender); };
  module->TimerScreenSaver15->OnTimer = [this](TObject* Sender) {
    TimerScreenSaver15Timer(Sender);
  };
}

// Callers set the action's checked state first; it gives the way. A call made while one runs
// (from the messages the size change lets through) returns at once.
void TFormRozaz::ActionFullScreenExecute(TObject*) {
  TDataModule1* module = DataModule1;
  TAction* action = module->ActionFullScreen;
  if (Options().Text("Video Source") == kSourceDesktop) {
    // The view stays as it is, and so does the action, which would otherwise be saved as
    // full screen and make the next toggle under another source go the wrong way.
    action->SetChecked(module->FFullScreenForm != nullptr);
    return;
  }
  if (module->FFullScreenBusy) return;
  TFlagScope busy(module->FFullScreenBusy);
  if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString("Full Screen Enable"))
    item->SetChecked(action->Checked());
  if (!action->Checked() || module->FFullScreenForm)
    LeaveFullScreen();
  else
    EnterFullScreen();
}

void TFormRozaz::LeaveFullScreen() {
  TDataModule1* module = DataModule1;
  const std::string remembered = Options().Text("After Full Screen");
  FPreviewPaused = FViewSwitching = true;
  const bool gamer = Options().Checked("Gamer View Enable");
  if (gamer)
    InspectorOptionsItems12Items3ItemChanged(nullptr, nullptr, "0");
  else
    InspectorOptionsItems1Items8ItemChanged(nullptr, nullptr, "0");
  PutVideoSizeInForce(InspectorOptions->FindItemByTagString(VideoSizeKey(gamer)), remembered);
  FPreviewPaused = FViewSwitching = false;
  FreeFullScreenForm();
  if (FMinimized && !(Options().Checked("Enable motion detection") && FDriverConnected))
    module->TimerPreview->SetEnabled(false);
  if (fcButtonGroupTitlefcShapeBtnVadOze->Down()) {
    RevealOptionGroup("Full Screen");
    InspectorOptions->Refresh();
  }
}

void TFormRozaz::EnterFullScreen() {
  TDataModule1* module = DataModule1;
  SetFormStyle(fsNormal);
  const bool gamer = Options().Checked("Gamer View Enable");
  TwwInspectorItem* sizeItem = InspectorOptions->FindItemByTagString(VideoSizeKey(gamer));
  const std::string size = Options().Text("Full Screen Size");
  if (TwwInspectorItem* after = InspectorOptions->FindItemByTagString("After Full Screen"))
    if (sizeItem) after->SetEditText(sizeItem->EditText());
  if (size != "Current") {
    FPreviewPaused = true;
    PutVideoSizeInForce(sizeItem, size);
    FPreviewPaused = false;
  }

  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, Screen->Width(), Screen->Height());
  form->OnDestroy = [](TObject* Sender) { ForgetFullScreenForm(Sender); };
  module->FFullScreenForm = form;
  const bool screenSaver = Options().Checked("Screensaver Mode");
  if (FMinimized || screenSaver) {
    form->SetCursor(crNone);
  } else {
    form->KeyPreview = true;
    form->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
      FullScreenKeyDown(Sender, Key, Shift);
    };
    form->OnClick = [this](TObject* Sender) { FullScreenClick(Sender); };
    form->SetPopupMenu(module->PopupFull);
    // A window manager that keeps Alt+F4 for itself closes the window instead.
    form->OnClose = [this](TObject*, TCloseAction& Action) {
      Action = caNone;
      ToggleFullScreen();
    };
  }
  FFullScreenDC = GetWindowDC(form);
  module->TimerPreview->SetEnabled(true);
  if (!FMinimized || screenSaver) form->Show();
  // Above the others once shown; one kept hidden while the main window is in the tray goes
  // above them as it shows.
  form->SetFormStyle(fsStayOnTop);
}

// With FViewSwitching set the size action applies exactly the entry written.
void TFormRozaz::PutVideoSizeInForce(TwwInspectorItem* SizeItem, const std::string& Size) {
  if (!SizeItem || SizeItem->EditText() == Size) return;
  SizeItem->SetEditText(Size);
  const bool switching = FViewSwitching;
  FViewSwitching = true;
  DataModule1->ActionVideoWindowSizeExecute(nullptr);
  FViewSwitching = switching;
}

// The form may be inside its own key or close handler: it goes once that has ended.
void TFormRozaz::FreeFullScreenForm() {
  TForm* form = DataModule1->FFullScreenForm;
  if (!form) return;
  ForgetFullScreenForm(form);
  form->Hide();
  form->Release();
}

void TFormRozaz::InspectorOptionsItems13Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  DataModule1->ActionFullScreen->SetChecked(Options().Checked("Full Screen Enable"));
  ActionFullScreenExecute(nullptr);
}

void TFormRozaz::ToggleFullScreen() {
  TAction* action = DataModule1->ActionFullScreen;
  action->SetChecked(!action->Checked());
  ActionFullScreenExecute(nullptr);
}

// A key that matched is spent, so that the tests after it do not match it again.
void TFormRozaz::FullScreenKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && DataModule1->ActionFullScreen->Enabled()) {
    Key = 0;
    ToggleFullScreen();
  }
  if (Key == VK_F4 && Shift.Contains(ssAlt)) {
    Key = 0;
    ToggleFullScreen();
  }
  if (Key == 'J' && Shift.Contains(ssCtrl)) {
    Key = 0;
    ToggleFullScreen();
  }
}

// The picture stands still while the menu is open; a click on it, also after a dismissed
// menu, lets it move again.
void TFormRozaz::PopupFullPopup(TObject*) { FPreviewPaused = true; }
void TFormRozaz::FullScreenClick(TObject*) { FPreviewPaused = false; }

void TFormRozaz::NormalViewClick(TObject*) {
  ToggleFullScreen();
  FPreviewPaused = false;
}

// Closing the main window without the exit flag hides it to the tray; the view stays.
void TFormRozaz::MinimizeClick(TObject*) {
  Close();
  FPreviewPaused = false;
}

void TFormRozaz::ExitClick(TObject*) {
  Close();
  FExitRequested = true;
  Close();
}
