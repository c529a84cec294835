// The Image page's actions: navigation over the album list, the slide show, zoom, save as,
// copy and delete of the album's current entry. They show on ActionToolBarImage; the main
// window's keys run them while the Image page shows an existing file.

#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Timer.h"
#include "shell/DataModule1.h"

void TDataModule1::CreateImagePageActions() {
  struct TDesign {
    TAction** Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
    void (TDataModule1::*Execute)(TObject*);
  };
  const TDesign designs[] = {
      {&ActionCopyImage, "ActionCopyImage", "Copy Image",
       "Copy|Copy image or movie frame to clipboard.  Alt+C",
       &TDataModule1::ActionCopyImageExecute},
  };
  for (const TDesign& design : designs) {
    auto* action = new TAction(this);
    action->SetName(design.Name);
    action->SetActionList(ActionManagerImage);
    action->SetCaption(design.Caption);
    action->SetHint(design.Hint);
    action->OnExecute = [this, execute = design.Execute](TObject* Sender) {
      (this->*execute)(Sender);
    };
    *design.Action = action;
  }
  ActionImageEffects->OnExecute = [this](TObject* Sender) { ActionImageEffectsExecute(Sender); };
}
