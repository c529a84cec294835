// The Image page's actions: navigation over the album list, the slide show, zoom, save as,
// copy and delete of the album's current entry. They show on ActionToolBarImage; the main
// window's keys run them while the Image page shows an existing file.

#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Timer.h"
#include "shell/DataModule1.h"

// Makes the Image page's actions from a table, one row an action, and wires their handlers to this
// data module. Each new action is named, joined to ActionManagerImage and stored in its own
// member. Other code finds these actions by name, so this must run before CreateImagePageTools,
// which leaves out of the tool bar any action not yet made.
void TDataModule1::CreateImagePageActions() {
  struct TDesign {
    TAction** Action;
    // The lookup key: UpdateAlbumActions passes the same text to FindComponent and skips a name it
    // can't find, so a renamed row would silently stop being enabled and disabled.
    const char* Name;
    const char* Caption;
    // The text before the bar is the short hint, the text after it the long one.
    const char* Hint;
    void (TDataModule1::*Execute)(TObject*);
  };
  const TDesign designs[] = {
      {&ActionFirstImage, "ActionFirstImage", "First Image", "First|First Image. Home",
       &TDataModule1::ActionFirstImageExecute},
      {&ActionPrevImage, "ActionPrevImage", "Prior Image", "Prior|Prior Image. Left Arrow",
       &TDataModule1::ActionPrevImageExecute},
      {&ActionNextImage, "ActionNextImage", "Next Image", "Next|Next Image. Right Arrow",
       &TDataModule1::ActionNextImageExecute},
      {&ActionLastImage, "ActionLastImage", "Last Image", "Last|Last Image. End",
       &TDataModule1::ActionLastImageExecute},
      {&ActionSlideImage, "ActionSlideImage", "Image Slide", "Slide|Image Slide. Alt+L",
       &TDataModule1::ActionSlideImageExecute},
      {&ActionIncImage, "ActionIncImage", "Increase Image",
       "Increase|Increase image size. NumPad +", &TDataModule1::ActionIncImageExecute},
      {&ActionDecImage, "ActionDecImage", "Decrease  Image",
       "Decrease|Decrease  image size. NumPad -", &TDataModule1::ActionDecImageExecute},
      {&ActionRealImage, "ActionRealImage", "Real Image", "Restore|Real image size. NumPad /",
       &TDataModule1::ActionRealImageExecute},
      {&ActionSaveImage, "ActionSaveImage", "Save Image", "Save|Save image or movie frame.  Alt+S",
       &TDataModule1::ActionSaveImageExecute},
      {&ActionCopyImage, "ActionCopyImage", "Copy Image",
       "Copy|Copy image or movie frame to clipboard.  Alt+C",
       &TDataModule1::ActionCopyImageExecute},
      {&ActionDeleteImage, "ActionDeleteImage", "Delete Image",
       "Delete|Delete image or movie.  Del", &TDataModule1::ActionDeleteImageExecute},
  };
  for (const TDesign& design : designs) {
    auto* action = new TAction(this);
    action->SetName(design.Name);
    action->SetActionList(ActionManagerImage);
    action->SetCaption(design.Caption);
    action->SetHint(design.Hint);
    // The member pointer is captured by value because the table is local and gone by the time the
    // action runs.
    action->OnExecute = [this, execute = design.Execute](TObject* Sender) {
      (this->*execute)(Sender);
    };
    *design.Action = action;
  }
  // These two get only a handler here, so both objects must exist before this call.
  ActionImageEffects->OnExecute = [this](TObject* Sender) { ActionImageEffectsExecute(Sender); };
  TimerImageSlide->OnTimer = [this](TObject* Sender) { TimerImageSlideTimer(Sender); };
}
