// Toggles of the video page's tool bar: image effects on or off, mirrored in their option,
// and the last saved picture shown instead of the live one. (The watermark toggle lives
// with the watermark settings.)

#include "framework/ActnList.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

void TFormRozaz::ConnectToolbarToggles() {
  DataModule1->ActionEffects->OnExecute = [this](TObject* Sender) { ActionEffectsExecute(Sender); };
  DataModule1->ActionLastSaved->OnExecute = [this](TObject* Sender) {
    ActionLastSavedExecute(Sender);
  };
}

// The action has flipped its check already; the option takes it over, and the apply-all sets
// the action from the option again.
void TFormRozaz::ActionEffectsExecute(TObject*) {
  if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString("Enable Image Effects"))
    item->SetChecked(DataModule1->ActionEffects->Checked());
  RevealOptionGroup("Image Effects");
  InspectorOptions->Refresh();
  InspectorOptionsItems10Items16ItemChanged(nullptr, nullptr, "0");
  // Run from the full-screen form's menu: the form takes the keys again and the picture,
  // paused by the menu, moves on.
  TForm* fullScreen = DataModule1->FFullScreenForm;
  if (FStarted && DataModule1->ActionFullScreen->Checked() && fullScreen) {
    FocusIfShown(fullScreen);
    FPreviewPaused = false;
  }
}

void TFormRozaz::ActionLastSavedExecute(TObject*) {
  const bool lastSaved = DataModule1->ActionLastSaved->Checked();
  ImageLastShot->SetVisible(lastSaved);
  ImageMain->SetVisible(!lastSaved);
}
