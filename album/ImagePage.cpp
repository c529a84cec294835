// The Image page's own controls: its tool bar, the button that expands or collapses every
// album option row, the options panel's page switch and the effects toggle.

#include "controls/fcButtonGroup.h"
#include "controls/fcImageButton.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Messages.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr int ToolBarHeight = 51;
// The expand button keeps this far from the options panel's right edge.
constexpr int ExpandButtonOffset = 20;

// The tool bar shows the actions in this order, a separator for each empty name; an action
// not made (yet) is left out, so each part of the page brings its own button.
void AddImageActions(TActionToolBar* Bar) {
  for (const char* name : {"ActionFirstImage",     "ActionPrevImage",
                           "ActionNextImage",      "ActionLastImage",
                           "ActionSlideImage",     "",
                           "ActionIncImage",       "ActionDecImage",
                           "ActionRealImage",      "",
                           "ActionImageEffects",   "",
                           "ActionWallpaper",      "",
                           "ActionSendEmailImage", "",
                           "ActionPrint",          "",
                           "ActionSaveImage",      "ActionCopyImage",
                           "ActionDeleteImage"}) {
    if (!*name) {
      Bar->AddSeparator();
      continue;
    }
    TAction* action = ModuleAction(name);
    if (!action) continue;
    TActionClientItem* item = Bar->AddAction(action);
    if (action != ModuleAction("ActionWallpaper") || !item) continue;
    for (const char* entry : {"ActionWallpaperStretch", "ActionWallpaperCenter",
                              "ActionWallpaperCopying", "ActionWallpaperReturn"})
      if (TAction* wallpaper = ModuleAction(entry)) item->Add(wallpaper);
  }
}

}  // namespace

void TFormRozaz::CreateImagePageTools() {
  ActionToolBarImage = new TActionToolBar(this);
  ActionToolBarImage->SetName("ActionToolBarImage");
  ActionToolBarImage->SetParent(TabSheetImage);
  ActionToolBarImage->SetAlign(alTop);
  ActionToolBarImage->SetHeight(ToolBarHeight);
  if (DataModule1) {
    ActionToolBarImage->SetActionManager(DataModule1->ActionManagerImage);
    AddImageActions(ActionToolBarImage);
    ActionToolBarImage->SetHeight(ActionToolBarImage->PreferredHeight());
  }

  fcShapeBtnImageEffects = static_cast<TfcShapeBtn*>(fcOutlookBarImage->ActivePage());
  fcShapeBtnImageEffects->SetName("fcShapeBtnImageEffects");
  fcImageBtnImageExpand = new TfcImageBtn(this);
  fcImageBtnImageExpand->SetName("fcImageBtnImageExpand");
  fcImageBtnImageExpand->SetParent(fcPanelImage);
  fcImageBtnImageExpand->SetCaption("");
  fcImageBtnImageExpand->SetBounds(fcPanelImage->Width() - ExpandButtonOffset, 6, 13, 9);
  fcImageBtnImageExpand->Tag = 1;
  fcImageBtnImageExpand->SetHint("Expand Image Options");
  fcImageBtnImageExpand->SetShowHint(true);
  ShowTriangle(fcImageBtnImageExpand, 1);

  fcImageBtnImageExpand->OnClick = [this](TObject* Sender) { fcImageBtnImageExpandClick(Sender); };
  // A toggle, so that it shows down while the panel is hidden.
  fcImageBtnImageHide->SetGroupIndex(1);
  fcImageBtnImageHide->SetAllowAllUp(true);
  fcImageBtnImageHide->OnClick = [this](TObject* Sender) { fcImageBtnImageHideClick(Sender); };
  fcOutlookBarImage->OnChange = [this](TfcCustomButtonGroup* Group, TfcButtonGroupItem* Old,
                                       TfcButtonGroupItem* Selected) {
    fcOutlookBarImageChange(Group, Old, Selected);
  };
  // The button stays at the header's right end however wide the panel is.
  fcPanelImage->OnResize = [this](TObject*) {
    fcImageBtnImageExpand->SetLeft(fcPanelImage->Width() - ExpandButtonOffset);
  };
}

void TFormRozaz::fcImageBtnImageExpandClick(TObject*) {
  if (FStarted) {
    // Passing the focus through the title panel commits an open row editor.
    FocusIfShown(fcPanelTitle);
    if (Splitter3->Visible() && fcOutlookBarImage->ActivePage() == fcShapeBtnImageEffects)
      FocusIfShown(InspectorImageEffects);
  }
  InspectorImageEffects->BeginUpdate();
  fcImageBtnImageExpand->Tag = fcImageBtnImageExpand->Tag == 0 ? 1 : 0;
  const bool expand = fcImageBtnImageExpand->Tag != 0;
  for (TwwInspectorItem* item = InspectorImageEffects->GetFirstItem(false); item;
       item = InspectorImageEffects->GetNextItem(item, false, false))
    item->SetExpanded(expand);
  fcImageBtnImageExpand->SetHint(expand ? "Collapse Image Options F9" : "Expand Image Options F9");
  ShowTriangle(fcImageBtnImageExpand, expand ? 1 : 0);
  InspectorImageEffects->EndUpdate(true);
}

// The button hides the options panel down to one pixel and brings it back at its width.
void TFormRozaz::fcImageBtnImageHideClick(TObject*) {
  fcImageBtnImageHide->Tag = fcImageBtnImageHide->Tag == 0 ? 1 : 0;
  const bool hide = fcImageBtnImageHide->Tag != 0;
  fcImageBtnImageHide->SetDown(hide);
  fcImageBtnImageHide->SetHint(hide ? "Restore Image Options F8" : "Hide Image Options F8");
  if (hide) {
    FImagePanelWidth = fcPanelImage->Width();
    fcPanelImage->SetWidth(1);
  } else {
    fcPanelImage->SetWidth(FImagePanelWidth);
  }
  Splitter3Moved(fcImageBtnImageHide);
}

void TFormRozaz::fcOutlookBarImageChange(TfcCustomButtonGroup*, TfcButtonGroupItem*,
                                         TfcButtonGroupItem* Selected) {
  fcImageBtnImageExpand->SetVisible(
      Selected && Selected->Button() == static_cast<TfcCustomBitBtn*>(fcShapeBtnImageEffects));
}

// The action has flipped its check already; the album gate takes it over, only the effects'
// group stays open, and the apply-all sets the action from the gate again.
void TDataModule1::ActionImageEffectsExecute(TObject*) {
  TFormRozaz* form = FormRozaz;
  TwwDataInspector* inspector = form->InspectorImageEffects;
  if (TwwInspectorItem* gate = inspector->FindItemByTagString("Enable Image Effects"))
    gate->SetChecked(ActionImageEffects->Checked());
  form->fcImageBtnImageExpand->Tag = 1;
  form->fcImageBtnImageExpandClick(form->fcImageBtnImageExpand);
  if (TwwInspectorItem* group = inspector->FindItemByTagString("Image Effects")) {
    group->SetExpanded(true);
    inspector->BeginUpdate();
    for (int line = 0; line < group->Index(); ++line)
      inspector->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    inspector->EndUpdate(false);
  }
  inspector->Refresh();
  form->InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
}
