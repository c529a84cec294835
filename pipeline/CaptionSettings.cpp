// The caption and watermark settings that show at once: the compositor reads every caption
// setting at each frame, so a change only has to compose a new one. The other caption rows
// (texts, fonts, colours, offsets) show with the next frame the cycle composes.

#include "framework/ActnList.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

// Binds the caption editors to their handlers by component name. A name that is not found, or
// whose component has another class, is passed over silently, so renaming a component cuts its
// live update without any error.
void TFormRozaz::ConnectCaptionSettings() {
  DataModule1->ActionMark->OnExecute = [this](TObject* Sender) { ActionMarkExecute(Sender); };
  using THandler = void (TFormRozaz::*)(TObject*);
  // Pairs each editor with a member function so that one loop can bind them all. The two format
  // combos share a single handler.
  const std::pair<const char*, THandler> changes[] = {
      {"wwDBSpinEditPicturePlacementHorizontal",
       &TFormRozaz::wwDBSpinEditPicturePlacementHorizontalChange},
      {"wwDBSpinEditPicturePlacementVertical",
       &TFormRozaz::wwDBSpinEditPicturePlacementVerticalChange},
      {"wwDBSpinEditTextPlacementHorizontal",
       &TFormRozaz::wwDBSpinEditTextPlacementHorizontalChange},
      {"wwDBSpinEditTextPlacementVertical", &TFormRozaz::wwDBSpinEditTextPlacementVerticalChange},
      {"wwDBSpinEditTimePlacementHorizontal",
       &TFormRozaz::wwDBSpinEditTimePlacementHorizontalChange},
      {"wwDBSpinEditTimePlacementVertical", &TFormRozaz::wwDBSpinEditTimePlacementVerticalChange},
      {"wwDBSpinEditTransperarency", &TFormRozaz::wwDBSpinEditTransperarencyChange},
      {"wwDBSpinEditTextFontSize", &TFormRozaz::wwDBSpinEditTextFontSizeChange},
      {"wwDBSpinEditTimeFontSize", &TFormRozaz::wwDBSpinEditTimeFontSizeChange},
      {"wwDBComboBoxTimeFormat", &TFormRozaz::wwDBComboBoxTimeFormatChange},
      {"wwDBComboBoxTextFormat", &TFormRozaz::wwDBComboBoxTimeFormatChange},
  };
  // The lambda holds its own copy of the member pointer, because the table is gone once this
  // method returns while the events fire later.
  for (const auto& [name, handler] : changes)
    if (auto* edit = dynamic_cast<TCustomEdit*>(FindComponent(name)))
      edit->OnChange = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
  // The format combos refresh on a key press as well as on a change, so they get a second event
  // besides the one bound above.
  for (const char* name : {"wwDBComboBoxTimeFormat", "wwDBComboBoxTextFormat"})
    if (auto* combo = dynamic_cast<TWinControl*>(FindComponent(name)))
      combo->OnKeyPress = [this](TObject* Sender, char& Key) {
        wwDBComboBoxTimeFormatKeyPress(Sender, Key);
      };
  if (auto* file = dynamic_cast<TwwDBComboDlg*>(FindComponent("wwDBComboDlgPictureStamp"))) {
    file->OnCustomDlg = [this](TObject* Sender) { wwDBComboDlgPictureStampCustomDlg(Sender); };
    // Key is passed on by reference, so a change the handler makes to it reaches the control.
    file->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboDlgPictureStampKeyPress(Sender, Key);
    };
  }
}

// Runs for a change of the option itself and is also called by ActionMarkExecute, which passes
// null for the inspector and the item. The parameters must therefore stay unused or be tested
// first.
void TFormRozaz::InspectorOptionsItems4Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  ReadFrameSettings();
  // The option leads and the action follows, which keeps the action's check in step when the
  // change came from the inspector. Coming from ActionMarkExecute, the option already holds the
  // action's value.
  DataModule1->ActionMark->SetChecked(Options().Checked("Enable picture stamp"));
  RefreshImageMain(false);
}

// The action has flipped its check already; the option takes it over and its handler runs once,
// here, as writing the option fires nothing.
void TFormRozaz::ActionMarkExecute(TObject*) {
  TwwInspectorItem* item = InspectorOptions->FindItemByTagString("Enable picture stamp");
  // Without the inspector row there is no option to write, so neither the settings nor the picture
  // are touched.
  if (!item) return;
  item->SetChecked(DataModule1->ActionMark->Checked());
  // Must follow the write above: the handler copies the option back into the action, so running it
  // earlier would undo the user's click.
  InspectorOptionsItems4Items0ItemChanged(nullptr, nullptr, "0");
  // The group is revealed only once FStarted is set, so executing the action before that leaves
  // the inspector's groups as they are.
  if (FStarted) RevealOptionGroup("Watermark");
  InspectorOptions->Refresh();
}

// Does the same as the picture stamp's handler, but has no action to keep in step.
void TFormRozaz::InspectorOptionsItems3Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  ReadFrameSettings();
  RefreshImageMain(false);
}

// Unlike the two item handlers above, the Change handlers skip ReadFrameSettings and only ask for
// a new picture.
void TFormRozaz::wwDBSpinEditPicturePlacementHorizontalChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditPicturePlacementVerticalChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTextPlacementHorizontalChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTextPlacementVerticalChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTimePlacementHorizontalChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTimePlacementVerticalChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTransperarencyChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTextFontSizeChange(TObject*) { RefreshImageMain(false); }
void TFormRozaz::wwDBSpinEditTimeFontSizeChange(TObject*) { RefreshImageMain(false); }
// Serves the text format combo as well as the time format combo, so anything added here affects
// both.
void TFormRozaz::wwDBComboBoxTimeFormatChange(TObject*) { RefreshImageMain(false); }
// The key itself still goes into the combo.
void TFormRozaz::wwDBComboBoxTimeFormatKeyPress(TObject*, char&) { RefreshImageMain(false); }
