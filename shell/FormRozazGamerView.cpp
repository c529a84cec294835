// The gamer view: a compact window of the video and the action tool bar, with its own
// position, size entry, stay-on-top and translucency. The normal view's geometry is parked
// in hidden options while it is on, and the gamer position while the normal view is.

#include <string>

#include "controls/fcButtonGroup.h"
#include "controls/fcGroupBox.h"
#include "controls/fcImageButton.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/PageControl.h"
#include "framework/Splitter.h"
#include "framework/SysUtils.h"
#include "imaging/fcImager.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/VideoSources.h"
#include "platform/IdHTTPServer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr const char* kGamerView = "Gamer View Enable";
constexpr const char* kToNormalViewHint = "Double-click to restore a Normal View";
constexpr const char* kToAlbumHint = "Double-click to Album page";
// Not set: the window keeps what it has.
constexpr int kUnset = -1;

// The normal view's geometry, parked while the gamer view is on, in the order it is restored.
constexpr const char* kNormalGeometry[] = {"FormWidth", "FormHeight", "FormLeft", "FormTop"};

}  // namespace

void TFormRozaz::ConnectGamerView() {
  DataModule1->ActionGamers->OnExecute = [this](TObject* Sender) { ActionGamersExecute(Sender); };
  DataModule1->ActionButtons->OnExecute = [this](TObject* Sender) { ActionButtonsExecute(Sender); };
  ImageMain->OnDblClick = [this](TObject* Sender) { ImageMainDblClick(Sender); };
  ImageLastShot->OnDblClick = [this](TObject* Sender) { ImageLastShotDblClick(Sender); };
  for (TfcImager* picture : {ImageMain, ImageLastShot}) {
    picture->SetHint(kToAlbumHint);
    picture->SetShowHint(true);
  }
}

// Only a hand-edited settings file holds anything but a whole number here; such a text
// counts as not set, so the switch still ends with the window shown.
int TFormRozaz::GeometryOption(const char* Key) { return Options().Integer(Key).value_or(kUnset); }

void TFormRozaz::SetGeometryOption(const char* Key, int Value) {
  if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(Key))
    item->SetEditText(std::to_string(Value));
}

void TFormRozaz::InspectorOptionsItems12Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  const bool gamer = Options().Checked(kGamerView);
  DataModule1->ActionGamers->SetChecked(gamer);
  if (FStarted) FocusIfShown(ActionToolBar2);
  // The steps in between are not seen.
  Hide();
  try {
    if (gamer)
      EnterGamerView();
    else
      LeaveGamerView();
    PageControl1->SetLeft(-1);
    PageControl1->SetWidth(Width() + 2);
    Splitter1Moved(nullptr);
    FViewSwitching = true;
    ActionButtonsExecute(nullptr);
    DataModule1->ActionVideoWindowSizeExecute(nullptr);
  } catch (...) {
    FViewSwitching = false;
    Show();
    throw;
  }
  FViewSwitching = false;
  Show();
}

void TFormRozaz::EnterGamerView() {
  for (TControl* control :
       {static_cast<TControl*>(fcPanelTitle), static_cast<TControl*>(fcStatusBar1),
        static_cast<TControl*>(fcGroupBoxButtons)})
    control->SetVisible(false);
  DataModule1->ActionButtons->SetVisible(true);
  DataModule1->ActionButtons->SetChecked(true);
  ActionToolBar2->SetSpacing(1);
  ActionToolBar2->SetHorizontalMargin(3);
  // The value is in place for when translucency is switched on; off, the window stays opaque.
  SetAlphaBlendValue(TranslucencyAlpha("wwDBSpinEditTranslucentGamer"));
  SetAlphaBlend(Options().Checked("Translucent Gamer"));
  InspectorOptionsItems12Items3ItemChanged(nullptr, nullptr, "0");
  ImageMain->SetHint(kToNormalViewHint);
  ImageLastShot->SetHint(kToNormalViewHint);

  const int normal[] = {Width(), Height(), Left(), Top()};
  for (int i = 0; i < 4; ++i) SetGeometryOption(kNormalGeometry[i], normal[i]);
  SetGeometryOption("BtnHideTag", fcImageBtnHide->Tag);
  SetGeometryOption("SplitterLeft", FOptionsPanelWidth);
  fcImageBtnHide->Tag = 0;
  fcImageBtnHideClick(nullptr);

  SetWidth(Splitter1->Width() + FVideoWidth + 2);
  SetHeight(ActionToolBar2->Height() + FVideoHeight + PageControl1->TabHeight());
  if (const int left = GeometryOption("FormLeftGamer"); left != kUnset) SetLeft(left);
  if (const int top = GeometryOption("FormTopGamer"); top != kUnset) SetTop(top);
  PageControl1->SetTop(0);
  PageControl1->SetHeight(Height());
}

void TFormRozaz::LeaveGamerView() {
  for (TControl* control :
       {static_cast<TControl*>(fcPanelTitle), static_cast<TControl*>(fcStatusBar1),
        static_cast<TControl*>(fcGroupBoxButtons)})
    control->SetVisible(true);
  DataModule1->ActionButtons->SetChecked(false);
  DataModule1->ActionButtons->SetVisible(false);
  ActionToolBar2->SetSpacing(3);
  ActionToolBar2->SetHorizontalMargin(5);
  ImageMain->SetHint(kToAlbumHint);
  ImageLastShot->SetHint(kToAlbumHint);
  wwDBSpinEditTranslucentChange(nullptr);
  SetAlphaBlend(Options().Checked("Translucent"));
  InspectorOptionsItems1Items8ItemChanged(nullptr, nullptr, "0");

  SetGeometryOption("FormLeftGamer", Left());
  SetGeometryOption("FormTopGamer", Top());
  void (TControl::*const restore[])(int) = {&TControl::SetWidth, &TControl::SetHeight,
                                            &TControl::SetLeft, &TControl::SetTop};
  for (int i = 0; i < 4; ++i)
    if (const int value = GeometryOption(kNormalGeometry[i]); value != kUnset)
      (this->*restore[i])(value);

  // The click toggles the Tag back to the parked state. A panel that goes back to collapsed
  // would remember its collapsed width of 1, so the parked width is put back after it.
  const int panelWidth = GeometryOption("SplitterLeft");
  fcImageBtnHide->Tag = GeometryOption("BtnHideTag") == 0 ? 1 : 0;
  FOptionsPanelWidth = panelWidth;
  fcImageBtnHideClick(nullptr);
  if (fcImageBtnHide->Tag == 1) FOptionsPanelWidth = panelWidth;

  PageControl1->SetTop(fcPanelTitle->Height());
  PageControl1->SetHeight(Height() - fcPanelTitle->Height() - fcStatusBar1->Height() -
                          PageControl1->TabHeight());
}

// The action has flipped its check already; the option takes it over.
void TFormRozaz::ActionGamersExecute(TObject*) {
  if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(kGamerView))
    item->SetChecked(DataModule1->ActionGamers->Checked());
  RevealOptionGroup("Gamer View");
  InspectorOptions->Refresh();
  InspectorOptionsItems12Items0ItemChanged(nullptr, nullptr, "0");
}

void TFormRozaz::ActionButtonsExecute(TObject*) {
  TDataModule1* module = DataModule1;
  if (module->ActionButtons->Checked()) {
    for (TAction* action :
         {module->ActionVideoOptions, module->ActionMark, module->ActionCaptureImage,
          module->ActionMovie, module->ActionLastSaved, module->ActionSendEmailInstant,
          module->ActionHTTPServer, module->ActionHangUp, module->ActionHelp,
          module->ActionFullScreen, module->ActionVideoSource})
      action->SetVisible(false);
  } else {
    const std::string source = Options().Text("Video Source");
    if (source == kSourceCapture)
      for (TAction* action : {module->ActionVideoOptions, module->ActionMovie, module->ActionMark})
        action->SetVisible(true);
    for (TAction* action :
         {module->ActionCaptureImage, module->ActionLastSaved, module->ActionSendEmailInstant,
          module->ActionHTTPServer, module->ActionHangUp, module->ActionHelp})
      action->SetVisible(true);
    if (source != kSourceDesktop) module->ActionFullScreen->SetVisible(true);
    module->ActionVideoSource->SetVisible(true);
  }
  fcPanelVideo->Realign();
  Application->ProcessMessages();
  if (!FViewSwitching) FitWindowToVideo();
}

// The inside is sized, not the window: the window's frame lies outside its bounds here, and
// the window then agrees with the video size. Beside and around the video panel lie the
// collapsed options panel, the splitter and the page's edges; the inside is made larger by
// what they take, measured with the pages in place, so that the picture shows whole.
void TFormRozaz::FitWindowToVideo() {
  PageControl1->SetBounds(-1, 0, Width() + 2, Height());
  const int aside = ClientWidth() - fcPanelVideo->Width();
  const int around = ClientHeight() - fcPanelVideo->Height();
  SetClientWidth(FVideoWidth + aside);
  SetClientHeight(FVideoHeight + ActionToolBar2->Height() + around);
  PageControl1->SetBounds(-1, 0, Width() + 2, Height());
  Splitter1Moved(nullptr);
}

// A size that is not two whole numbers above 0 leaves the size as it was and is reported,
// as the normal view's twin does.
void TFormRozaz::InspectorOptionsItems12Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {
  if (!Options().Checked(kGamerView)) return;
  const int oldWidth = FVideoWidth, oldHeight = FVideoHeight;
  if (!ReadVideoSize(Options().Text("Video Window Size Gamer"), FVideoWidth, FVideoHeight)) {
    WriteErrorLog("Set video window size failed");
    return;
  }
  // Without a size before there is nothing to scale from.
  if (oldWidth > 0)
    for (float* x : {&FTextPosX, &FTimePosX, &FPicturePosX})
      *x = static_cast<float>(FVideoWidth) * *x / static_cast<float>(oldWidth);
  if (oldHeight > 0)
    for (float* y : {&FTextPosY, &FTimePosY, &FPicturePosY})
      *y = static_cast<float>(FVideoHeight) * *y / static_cast<float>(oldHeight);
  InspectorOptions->Refresh();
  ApplyVideoSize();
  RefreshImageMain(false);
  if (FStarted && Options().Checked("Enable HTTP Server")) {
    DataModule1->HTTPServer->SetActive(false);
    InspectorOptionsItems7Items0ItemChanged(nullptr, nullptr, "0");
  }
}

void TFormRozaz::ImageMainDblClick(TObject*) {
  if (Options().Checked(kGamerView)) {
    if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(kGamerView))
      item->SetChecked(false);
    InspectorOptionsItems12Items0ItemChanged(nullptr, nullptr, "0");
    ImageMain->SetHint(kToAlbumHint);
  } else {
    fcButtonGroupTitlefcShapeBtnAlbum->SetDown(true);
    fcButtonGroupTitlefcShapeBtnAlbumClick(nullptr);
  }
}

void TFormRozaz::ImageLastShotDblClick(TObject* Sender) { ImageMainDblClick(Sender); }
