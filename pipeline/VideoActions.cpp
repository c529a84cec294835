// The tool-bar actions that choose the video source and the video size, and the live page's
// tool bar with its drop-down menus.

#include <utility>
#include <vector>

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

// Builds the actions for choosing a video source or a window size from one local table, then lays
// out the live page's tool bar from the data module's actions. Each table row yields an action
// whose pointer is stored in a data module member. The tool bar code later reads those members, so
// the actions must be created before the bar is filled.
void TDataModule1::CreateVideoActions() {
  using THandler = void (TDataModule1::*)(TObject*);
  struct TDesign {
    // Address of the member that receives the new action, hence the double pointer: the loop
    // writes through it.
    TAction** Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
    // A pointer to member function has no object of its own; the loop pairs it with this module.
    THandler Execute;
  };
  // Nothing checks that a row's member, name and handler belong together, so change them as a set.
  // The keys named in the hints are text only here: editing "Ctrl+F5" binds no other key.
  const TDesign designs[] = {
      {&ActionVideoSource, "ActionVideoSource", "Video Source", "Source|Video source selection.",
       &TDataModule1::ActionVideoSourceExecute},
      {&ActionSourceVadoze, "ActionSourceVadoze", "Vadoze or frame grabber",
       "Vadoze or frame grabber video source. Ctrl+F5", &TDataModule1::ActionSourceVadozeExecute},
      {&ActionSourcePipe, "ActionSourcePipe", "Vadoze Relay", "Vadoze relay video source. Ctrl+F6",
       &TDataModule1::ActionSourcePipeExecute},
      {&ActionSourceDesktop, "ActionSourceDesktop", "Desktop", "Desktop video source. Ctrl+F7",
       &TDataModule1::ActionSourceDesktopExecute},
      {&ActionSourceFolder, "ActionSourceFolder", "Hard disk directory",
       "The contents of a file directory as a video source. Ctrl+F8",
       &TDataModule1::ActionSourceFolderExecute},
      {&ActionVideoWindowSize, "ActionVideoWindowSize", "Video Window Size",
       "Video Size|Video Window Size.  Ctrl+S", &TDataModule1::ActionVideoWindowSizeExecute},
      {&Action160x120, "Action160x120", "160 x 120", "Video Window Size.",
       &TDataModule1::Action160x120Execute},
      {&Action176x144, "Action176x144", "176 x 144", "Video Window Size.",
       &TDataModule1::Action176x144Execute},
      {&Action320x240, "Action320x240", "320 x 240", "Video Window Size.",
       &TDataModule1::Action320x240Execute},
      {&Action352x288, "Action352x288", "352 x 288", "Video Window Size.",
       &TDataModule1::Action352x288Execute},
      {&Action640x480, "Action640x480", "640 x 480", "Video Window Size.",
       &TDataModule1::Action640x480Execute},
  };
  for (const TDesign& design : designs) {
    TAction* action = AddToolBarAction(design.Name, design.Caption, design.Hint);
    // The handler pointer is copied into the closure because the table is local and gone by the
    // time an action fires. The module is held by plain pointer and must outlive these handlers.
    action->OnExecute = [this, execute = design.Execute](TObject* Sender) {
      (this->*execute)(Sender);
    };
    *design.Action = action;
  }
}

// DataModule1 must exist by now, since its action pointers are copied into the table as it is
// built; a member assigned later would not reach the bar.
void TFormRozaz::FillVideoToolBar() {
  const TDataModule1* m = DataModule1;
  // Buttons are added in row order. The second part of a row holds its drop-down entries, and an
  // empty list gives a button without any.
  const std::pair<TAction*, std::vector<TAction*>> buttons[] = {
      {m->ActionGamers, {}},
      {m->ActionButtons, {}},
      {m->ActionEffects, {}},
      {m->ActionVideoOptions,
       {m->ActionFormatSetup, m->ActionSourceSetup, m->ActionVideoOutput,
        m->ActionVideoCompression}},
      {m->ActionMark, {}},
      {m->ActionCaptureImage, {}},
      {m->ActionMovie, {}},
      {m->ActionLastSaved, {}},
      {m->ActionSendEmailInstant, {}},
      {m->ActionHTTPServer, {m->ActionRunBrowser, m->ActionHTTPCopyClipboard, m->ActionSendEmail}},
      {m->ActionCycleFile, {}},
      {m->ActionFirstFile, {}},
      {m->ActionPriorFile, {}},
      {m->ActionNextFile, {}},
      {m->ActionLastFile, {}},
      {m->ActionSeparatorFiles, {}},
      {m->ActionHangUp, {}},
      {m->ActionFullScreen, {}},
      {m->ActionHelp, {}},
      {m->ActionExit, {}},
      {m->ActionVideoSource,
       {m->ActionSourceVadoze, m->ActionSourcePipe, m->ActionSourceDesktop, m->ActionSourceFolder}},
      {m->ActionVideoWindowSize,
       {m->Action160x120, m->Action176x144, m->Action320x240, m->Action352x288, m->Action640x480}},
  };
  // When AddAction returns null, that row's entries are skipped and the next row goes on. The
  // window size row, for example, adds one button and then five entries, from 160 x 120 to 640 x
  // 480.
  for (const auto& [action, entries] : buttons)
    if (TActionClientItem* button = ActionToolBar2->AddAction(action))
      for (TAction* entry : entries) button->Add(entry);
}
