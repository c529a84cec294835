// The tool-bar actions that choose the video source and the video size, and their drop-down
// menus on the live page's tool bar.

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

void TDataModule1::CreateVideoActions() {
  using THandler = void (TDataModule1::*)(TObject*);
  struct TDesign {
    TAction** Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
    THandler Execute;
  };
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
    action->OnExecute = [this, execute = design.Execute](TObject* Sender) {
      (this->*execute)(Sender);
    };
    *design.Action = action;
  }
}

void TFormRozaz::AddVideoMenus() {
  TDataModule1* module = DataModule1;
  if (TActionClientItem* sources = ActionToolBar2->AddAction(module->ActionVideoSource))
    for (TAction* source : {module->ActionSourceVadoze, module->ActionSourcePipe,
                            module->ActionSourceDesktop, module->ActionSourceFolder})
      sources->Add(source);
  if (TActionClientItem* sizes = ActionToolBar2->AddAction(module->ActionVideoWindowSize))
    for (TAction* size : {module->Action160x120, module->Action176x144, module->Action320x240,
                          module->Action352x288, module->Action640x480})
      sizes->Add(size);
}
