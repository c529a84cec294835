// The tool-bar actions that follow the capture driver: the movie and the driver's dialogs.
// The connect enables "Video Options" and the movie and shows the dialogs the driver has;
// their handlers come with the movie recording and the capture dialogs.
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "shell/DataModule1.h"

void TDataModule1::CreateCaptureActions() {
  struct TDesign {
    TAction** Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
    int Tag;
    bool AutoCheck;
  };
  // The four dialogs are entries of the drop-down menu of ActionVideoOptions (Tag 1).
  const TDesign designs[] = {
      {&ActionVideoOptions, "ActionVideoOptions", "Video Options", "Options|Video Options", 0,
       false},
      {&ActionFormatSetup, "ActionFormatSetup", "Video Format", "Video Format Ctrl+T", 1, false},
      {&ActionSourceSetup, "ActionSourceSetup", "Video Source", "Video Source Ctrl+V", 1, false},
      {&ActionVideoOutput, "ActionVideoOutput", "Video Output", "Video Output Ctrl+O", 1, false},
      {&ActionVideoCompression, "ActionVideoCompression", "Video Compression",
       "Video Compression Ctrl+R", 1, false},
      {&ActionMovie, "ActionMovie", "Movie",
       "Movie Save|Movie Save. See 'Motion Detection / Capture video' options. Ctrl+M", 0, true},
  };
  for (const TDesign& design : designs) {
    TAction* action = AddToolBarAction(design.Name, design.Caption, design.Hint);
    action->Tag = design.Tag;
    action->SetAutoCheck(design.AutoCheck);
    // The connect enables what the driver offers.
    action->SetEnabled(false);
    action->SetVisible(false);
    *design.Action = action;
  }
  // The dialogs are only shown and hidden.
  for (TAction* dialog :
       {ActionFormatSetup, ActionSourceSetup, ActionVideoOutput, ActionVideoCompression})
    dialog->SetEnabled(true);
}
