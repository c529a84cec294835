// The main window's keyboard shortcuts and its help. The window sees every key before the
// focused control; a key that a shortcut takes is set to 0 so that nothing else sees it.
// Actions are found by name in the data module and run through their OnExecute, buttons
// through their OnClick, so a shortcut acts as soon as its action or button is wired.

#include <string>

#include "controls/fcButton.h"
#include "controls/fcImageButton.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Edit.h"
#include "framework/Keyboard.h"
#include "framework/Shell.h"
#include "framework/ShellCtrls.h"
#include "framework/SysUtils.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The help page the build puts beside the program, opened in the desktop's browser.
constexpr const char* HelpFileName = "vz.htm";

bool ActionEnabled(const char* Name) {
  TAction* action = ModuleAction(Name);
  return action && action->Enabled();
}

bool ActionVisible(const char* Name) {
  TAction* action = ModuleAction(Name);
  return action && action->Visible();
}

// Runs the action's handler, flipping its Checked first when Toggle; answers true, as the
// key is taken either way.
bool Run(TObject* Sender, const char* Name, bool Toggle = false) {
  if (TAction* action = ModuleAction(Name)) {
    if (Toggle) action->SetChecked(!action->Checked());
    if (action->OnExecute) action->OnExecute(Sender);
  }
  return true;
}

bool RunClick(TObject* Sender, TComponent* Component) {
  auto* control = dynamic_cast<TControl*>(Component);
  if (control && control->OnClick) control->OnClick(Sender);
  return true;
}

bool ToggleAndClick(TObject* Sender, TfcCustomBitBtn* Button) {
  Button->SetDown(!Button->Down());
  return RunClick(Sender, Button);
}

bool PressTitle(TObject* Sender, TfcCustomBitBtn* Button) {
  Button->SetDown(true);
  return RunClick(Sender, Button);
}

// A key that types a character: a letter, digit, blank, punctuation or a key of the numeric
// pad, with neither Ctrl nor Alt held.
bool TypesCharacter(uint16_t Key, TShiftState Shift) {
  if (Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return false;
  return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') || Key == VK_SPACE ||
         (Key >= VK_NUMPAD0 && Key <= VK_DIVIDE) || (Key >= VK_OEM_1 && Key <= 0xE2);
}

// The keys an edit control moves, selects, deletes, copies and pastes with.
bool EditingKey(uint16_t Key, TShiftState Shift) {
  switch (Key) {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DELETE:
    case VK_BACK: return true;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z': return Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    default: return TypesCharacter(Key, Shift);
  }
}

}  // namespace

void TFormRozaz::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // Ctrl+A in a text row selects its text rather than sending a mail, and Home moves the
  // caret rather than the folder source; the window's other shortcuts work from an editor.
  if (EditingKey(Key, Shift) && dynamic_cast<TCustomEdit*>(ActiveControl())) return;
  const bool taken =
      AlwaysShortcut(Sender, Key, Shift) ||
      (fcButtonGroupTitlefcShapeBtnVadOze->Down() && VadOzeShortcut(Sender, Key, Shift)) ||
      (fcButtonGroupTitlefcShapeBtnAlbum->Down() && Shift.Contains(ssAlt) &&
       Shift.Contains(ssCtrl) && AlbumShortcut(Sender, Key, Shift)) ||
      (fcButtonGroupTitlefcShapeBtnImage->Down() && FileExists(FAlbumFile) &&
       ImageShortcut(Sender, Key, Shift));
  if (taken) Key = 0;
}

void TFormRozaz::ActionHelpExecute(TObject*) { ShowHelp(); }

bool TFormRozaz::AlwaysShortcut(TObject* Sender, uint16_t Key, TShiftState Shift) {
  if (Key == VK_F1) {
    Run(Sender, "ActionHelp");
    return false;  // the focused control still sees F1
  }
  if (!Shift.Contains(ssAlt)) return false;
  switch (Key) {
    case 'X': Run(Sender, "ActionExit"); return false;
    case 'W':
      fcButtonGroupTitlefcShapeBtnVadOze->SetDown(true);
      fcButtonGroupTitlefcShapeBtnVadOzeClick(Sender);
      return true;
    case 'A': return PressTitle(Sender, fcButtonGroupTitlefcShapeBtnAlbum);
    case 'I': return PressTitle(Sender, fcButtonGroupTitlefcShapeBtnImage);
    case 'M':
      Close();  // hides the window to the tray
      return true;
    default: return false;
  }
}

bool TFormRozaz::VadOzeShortcut(TObject* Sender, uint16_t Key, TShiftState Shift) {
  if (Shift.Contains(ssCtrl)) {
    const bool video = ActionEnabled("ActionVideoOptions");
    const bool server = ActionEnabled("ActionHTTPServer");
    switch (Key) {
      case 'N': return Run(Sender, "ActionSendEmailInstant");
      case 'F': return ToggleAndClick(Sender, fcShapeBtnFtp);
      case 'H': return ToggleAndClick(Sender, fcShapeBtnHttp);
      case 'A': return Run(Sender, "ActionSendEmail");
      case VK_F6: return Run(Sender, "ActionSourcePipe");
      case VK_F5: return Run(Sender, "ActionSourceVadoze");
      case VK_F7: return Run(Sender, "ActionSourceDesktop");
      case VK_F8: return Run(Sender, "ActionSourceFolder");
      case 'G': return ActionEnabled("ActionGamers") && Run(Sender, "ActionGamers", true);
      case 'J': return Run(Sender, "ActionFullScreen", true);
      case 'P': return ToggleAndClick(Sender, fcShapeBtnLocally);
      case 'D': return fcShapeBtnMotion->Enabled() && ToggleAndClick(Sender, fcShapeBtnMotion);
      case 'S': return Run(Sender, "ActionVideoWindowSize");
      case 'E': return Run(Sender, "ActionEffects", true);
      case 'W': return Run(Sender, "ActionMark", true);
      case 'I': return Run(Sender, "ActionCaptureImage");
      case 'M': return ActionEnabled("ActionMovie") && Run(Sender, "ActionMovie", true);
      case 'L': return ActionEnabled("ActionLastSaved") && Run(Sender, "ActionLastSaved", true);
      case 'T': return video && Run(Sender, "ActionFormatSetup");
      case 'V': return video && Run(Sender, "ActionSourceSetup");
      case 'R': return video && Run(Sender, "ActionVideoCompression");
      case 'O': return video && Run(Sender, "ActionVideoOutput");
      case 'C': return server && Run(Sender, "ActionHTTPCopyClipboard");
      case 'B': return server && Run(Sender, "ActionRunBrowser");
      case 'U': return server && Run(Sender, "ActionHangUp");
      default: break;
    }
  }
  const bool cycling = ActionVisible("ActionCycleFile");
  switch (Key) {
    case 'Y': return cycling && Run(Sender, "ActionCycleFile", true);
    case VK_HOME: return cycling && Run(Sender, "ActionFirstFile");
    case VK_RIGHT: return cycling && Run(Sender, "ActionNextFile");
    case VK_LEFT: return cycling && Run(Sender, "ActionPriorFile");
    case VK_END: return cycling && Run(Sender, "ActionLastFile");
    case VK_F9: fcImageBtnExpandClick(Sender); return true;
    case VK_F8: return RunClick(Sender, fcImageBtnHide);
    default: return false;
  }
}

bool TFormRozaz::AlbumShortcut(TObject* Sender, uint16_t Key, TShiftState) {
  switch (Key) {
    case 'B': return Run(Sender, "ActionBack");
    case 'H': return Run(Sender, "ActionHome");
    case 'R': return Run(Sender, "ActionRefresh");
    case 'C': ShellListView1->SetViewStyle(vsIcon); return true;
    case 'S': ShellListView1->SetViewStyle(vsSmallIcon); return true;
    case 'L': ShellListView1->SetViewStyle(vsList); return true;
    case 'P': ShellListView1->SetViewStyle(vsReport); return true;
    default: return false;
  }
}

bool TFormRozaz::ImageShortcut(TObject* Sender, uint16_t Key, TShiftState Shift) {
  if (Key == VK_F9) return RunClick(Sender, FindComponent("fcImageBtnImageExpand"));
  if (Key == VK_F8) return RunClick(Sender, FindComponent("fcImageBtnImageHide"));
  if (Shift.Contains(ssAlt)) {
    switch (Key) {
      case 'R': return Run(Sender, "ActionWallpaperCenter");
      case 'T': return Run(Sender, "ActionWallpaperStretch");
      case 'D': return Run(Sender, "ActionWallpaperCopying");
      case 'O': return Run(Sender, "ActionWallpaperReturn");
      case 'L': return Run(Sender, "ActionSlideImage");
      case 'C': return Run(Sender, "ActionCopyImage");
      case 'S': return Run(Sender, "ActionSaveImage");
      case 'P': return Run(Sender, "ActionPrint");
      case 'E': return Run(Sender, "ActionImageEffects", true);
      default: break;
    }
  }
  switch (Key) {
    case VK_HOME: return Run(Sender, "ActionFirstImage");
    case VK_RIGHT: return Run(Sender, "ActionNextImage");
    case VK_LEFT: return Run(Sender, "ActionPrevImage");
    case VK_END: return Run(Sender, "ActionLastImage");
    case VK_DELETE: return Run(Sender, "ActionDeleteImage");
    case VK_ADD: return Run(Sender, "ActionIncImage");
    case VK_SUBTRACT: return Run(Sender, "ActionDecImage");
    case VK_DIVIDE: return Run(Sender, "ActionRealImage");
    default: return false;
  }
}

// The help file lies in the program's folder; the desktop opens it with the viewer it
// associates with it. A missing file or a refused request shows in the status line.
void TFormRozaz::ShowHelp() {
  const std::string file = FSettingsFolder + HelpFileName;
  const std::string unopened = "Help file could not be opened: " + file;
  // The desktop may take the request and then find no browser for the page.
  const auto report = [](const std::string& Problem) {
    if (!FormRozaz) return;
    FormRozaz->ShowStatusMessage(Problem);
    FormRozaz->WriteErrorLog(Problem);
  };
  if (!FileExists(file))
    report("Help file not found: " + file);
  else if (!ShellOpenWatched(file, [report, unopened] { report(unopened); }))
    report(unopened);
}
