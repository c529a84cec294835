/*
 * Builds the main window: the constructor makes the controls in code, parents before children, and
 * then connects events to the window's member functions. The small helpers in the unnamed
 * namespace make panels, title buttons and the four service toggles with their labels, so that
 * each kind is set up alike. The Create steps store what they make in public members, which later
 * steps read without testing them, so the order of calls in the constructor is part of the design.
 * The two option inspectors start empty and get their rows and editors from the option catalogues
 * once both exist. The destructor runs the shutdown handler while the members are still alive.
 */
#include "shell/FormRozaz.h"

#include "controls/fcButtonGroup.h"
#include "controls/fcGroupBox.h"
#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Bitmap.h"
#include "framework/PageControl.h"
#include "framework/Picture.h"
#include "framework/ProgressBar.h"
#include "framework/Splitter.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/SyncObjs.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/FrameEncoder.h"
#include "shell/DataModule1.h"
#include "shell/MakeControl.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionTreeBuilder.h"
#include "shell/ProgramIcon.h"

// Null until it is assigned; the constructor's own statements do not set it, so a step that runs
// during construction should use this and not the global.
TFormRozaz* FormRozaz = nullptr;

namespace {

// The window's colour, set on the form before any child is made; the panels that follow their
// parent's colour take it from there. It equals 0xFCE9D0 in the notation of the constants below.
constexpr TColor FormColor = 16574928;
// The colour every service toggle starts with in ServiceToggle. CreateServiceButtons then replaces
// it on the motion toggle with ServiceUnavailableColor, because that one also starts disabled.
constexpr TColor ServiceOffColor = 0xC0DCC0;
constexpr TColor ServiceUnavailableColor = 0xDDDDDD;
constexpr TColor StatusPanelColor = 0xFBDDB5;
// Wide enough that, beside the caption column and the scroll bar, a row's value column shows
// "Western" and "Verdana" whole before the row's button.
constexpr int OptionsPanelWidth = 234;

// Owner and Parent are separate on purpose: the owner, here the window, frees the panel and finds
// it by name, while the parent is the control it is shown in. The caption is emptied because these
// panels serve as containers and should show no text of their own.
TfcPanel* MakePanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align) {
  auto* panel = Make<TfcPanel>(Owner, Parent, Name);
  panel->SetCaption("");
  panel->SetBevelOuter(bvNone);
  panel->SetAlign(Align);
  panel->SetParentColor(true);
  return panel;
}

// The button is made by the group's item list and not by Make, so the group decides its class. The
// cast is not checked at run time: Group must be one that makes TfcShapeBtn buttons.
TfcShapeBtn* NamedButton(TfcCustomButtonGroup* Group, const char* Name, const char* Caption) {
  TfcCustomBitBtn* button = Group->ButtonItems()->AddItem()->Button();
  button->SetName(Name);
  button->SetCaption(Caption);
  return static_cast<TfcShapeBtn*>(button);
}

// A small slanted caption beside its toggle, centred on the toggle's height.
TfcLabel* ServiceLabel(TComponent* Owner, TWinControl* Parent, const char* Name,
                       const char* Caption, int Left, int Rotation) {
  auto* label = Make<TfcLabel>(Owner, Parent, Name);
  label->Font()->SetHeight(-9);
  label->Font()->SetStyle({fsItalic});
  label->TextOptions()->SetRotation(Rotation);
  label->TextOptions()->SetDoubleBuffered(true);
  label->SetCaption(Caption);
  label->SetLeft(Left);
  // The toggles lie at top 16 with height 18, so their middle is 16 + 9 = 25. A label 20 high gets
  // top 25 - 10 = 15. The height is read only after font, rotation and caption are set, since
  // these can change it.
  label->SetTop(25 - label->Height() / 2);
  return label;
}

// Each toggle is alone in its group, so that it goes down and up by itself.
TfcShapeBtn* ServiceToggle(TComponent* Owner, TWinControl* Parent, const char* Name, int Left,
                           int GroupIndex, const char* Hint) {
  auto* button = Make<TfcShapeBtn>(Owner, Parent, Name);
  button->SetCaption("");
  button->SetShape(bsCustom);
  // A right-angled triangle with its corner at the top left, before the orientation is applied.
  // The points are written with Width and Height, so the outline does not depend on the 18 x 18
  // bounds that are set further down.
  button->PointList()->SetText("0, 0\nWidth, 0\n0, Height");
  button->SetOrientation(soDown);
  button->SetShadeStyle(fbsFlat);
  // GroupIndex must differ for each toggle: two that shared one would release each other, and FTP
  // and HTTP, for example, could no longer be on together. AllowAllUp is what lets the only member
  // of a group come up again.
  button->SetGroupIndex(GroupIndex);
  button->SetAllowAllUp(true);
  // Adds the one option to those the button already has; setting the new set alone would clear the
  // others.
  button->SetOptions(button->Options() + TfcButtonOptions{boToggleOnUp});
  button->SetColor(ServiceOffColor);
  button->SetHint(Hint);
  button->SetShowHint(true);
  // ServiceLabel centres its text on 25, which comes from this top and height. Change the numbers
  // in both places together.
  button->SetBounds(Left, 16, 18, 18);
  return button;
}

}  // namespace

// The order matters. CreatePages makes the sheets that the panel steps use as parents,
// CreateVideoPanel makes fcPanelContain for CreateServiceButtons, and CreateOptionTrees needs the
// inspectors from CreateOptionsPanel and CreateImagePage. A new step belongs after the one that
// makes the controls it touches.
TFormRozaz::TFormRozaz(TComponent* AOwner) : TForm(AOwner) {
  SetName("FormRozaz");
  SetCaption("Quellor VadOze 1.4");
  // Clears the program-wide dial-up handle, where 0 means that the program holds no connection of
  // its own.
  DialUpConnection = 0;
  InstallProgramIcon();
  SetColor(FormColor);
  Font()->SetName("Verdana");
  Font()->SetHeight(-11);
  // Lets the form see a key before the focused control does; without it the shortcuts in
  // FormKeyDown would be missed while an editor or a list has the focus.
  KeyPreview = true;
  SetClientWidth(732);
  SetClientHeight(514);
  // The list exists before any step that could fill or serve the viewer page runs.
  FViewerPage = std::make_unique<TStringList>();
  CreateStatusBars();
  CreateTitle();
  CreatePages();
  CreateOptionsPanel();
  CreateVideoPanel();
  CreateServiceButtons();
  CreateImagePage();
  CreateAlbumPage();
  CreateMovieControls();
  CreateOptionTrees();
  BindOptionHints();
  BindOptionRowPainting();
  ConnectWindowEvents();
  ShowExpandGlyph();
  ConnectStatusLineAndTray();
  ConnectLogFileChooser();
  ConnectDirectoryChooser();
  ConnectWindowAppearance();
  ConnectOptionsButtonAndLinks();
  ConnectShutdown();
  ConnectFeatureSwitches();
  ConnectIntervalOptions();
  ConnectPictureServer();
  ConnectCaptionSettings();
  ConnectFrameSettings();
  CreateImagePageTools();
  ConnectImageEffectSettings();
  ConnectPathPickers();
  ConnectGamerView();
  ConnectAlbumPage();
  ConnectToolbarToggles();
  ConnectFullScreen();
  ConnectStartup();
  // Comes after CreateOptionTrees, which makes the rows and editors whose lists are measured here.
  FitOptionListsToEntries();
}

// The window's own events and those of the controls made above.
void TFormRozaz::ConnectWindowEvents() {
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  };
  // The help action belongs to the data module and not to this window, so DataModule1 must have
  // been created before the window is.
  DataModule1->ActionHelp->OnExecute = [this](TObject* Sender) { ActionHelpExecute(Sender); };
  Splitter1->OnMoved = [this](TObject* Sender) { Splitter1Moved(Sender); };
  fcImageBtnExpand->OnClick = [this](TObject* Sender) { fcImageBtnExpandClick(Sender); };
  fcOutlookBar1->OnChange = [this](TfcCustomButtonGroup* Group, TfcButtonGroupItem* Old,
                                   TfcButtonGroupItem* Selected) {
    fcOutlookBar1Change(Group, Old, Selected);
  };
  fcButtonGroupTitlefcShapeBtnVadOze->OnClick = [this](TObject* Sender) {
    fcButtonGroupTitlefcShapeBtnVadOzeClick(Sender);
  };
}

TFormRozaz::~TFormRozaz() {
  DoDestroy();  // FormDestroy uses the members, so it runs before they go
}

void TFormRozaz::CreateTitle() {
  fcPanelTitle = MakePanel(this, this, "fcPanelTitle", alTop);
  fcPanelTitle->SetHeight(110);
  fcButtonGroupTitle = Make<TfcButtonGroup>(this, fcPanelTitle, "fcButtonGroupTitle");
  fcButtonGroupTitle->SetLayout(loHorizontal);
  fcButtonGroupTitle->SetControlSpacing(25);
  fcButtonGroupTitle->SetMaxControlSize(80);
  // Three buttons of at most 80 with two gaps of 25 need 3 x 80 + 2 x 25 = 290, which the width of
  // 291 just holds. A fourth button or a wider gap needs a wider group.
  fcButtonGroupTitle->SetBounds(230, 60, 291, 46);
  fcButtonGroupTitlefcShapeBtnVadOze =
      NamedButton(fcButtonGroupTitle, "fcButtonGroupTitlefcShapeBtnVadOze", "VadOze");
  fcButtonGroupTitlefcShapeBtnAlbum =
      NamedButton(fcButtonGroupTitle, "fcButtonGroupTitlefcShapeBtnAlbum", "Album");
  fcButtonGroupTitlefcShapeBtnImage =
      NamedButton(fcButtonGroupTitle, "fcButtonGroupTitlefcShapeBtnImage", "Image");
  for (TfcShapeBtn* button : {fcButtonGroupTitlefcShapeBtnVadOze, fcButtonGroupTitlefcShapeBtnAlbum,
                              fcButtonGroupTitlefcShapeBtnImage})
    button->SetShape(bsTrapezoid);
  // Matches the page that CreatePages makes active. The button's OnClick is connected only later,
  // in ConnectWindowEvents, so pressing it here does not run that handler.
  fcButtonGroupTitlefcShapeBtnVadOze->SetDown(true);
  // In spite of the member's name, its caption and hint offer minimizing. With a client width of
  // 732 the button ends at 690 + 32 = 722, ten pixels from the edge.
  fcShapeBtnExit = Make<TfcShapeBtn>(this, fcPanelTitle, "fcShapeBtnExit");
  fcShapeBtnExit->SetCaption("_");
  fcShapeBtnExit->SetShape(bsTriangle);
  fcShapeBtnExit->SetOrientation(soDown);
  fcShapeBtnExit->SetHint("Minimize application  Alt+M");
  fcShapeBtnExit->SetShowHint(true);
  fcShapeBtnExit->SetBounds(690, 8, 32, 24);
  fcPanelQuellorVadOze = Make<TfcPanel>(this, fcPanelTitle, "fcPanelQuellorVadOze");
  fcPanelQuellorVadOze->SetCaption("");
  fcPanelQuellorVadOze->SetBevelOuter(bvNone);
  fcPanelQuellorVadOze->SetParentColor(true);
  fcPanelQuellorVadOze->SetBounds(8, 8, 214, 94);
  fcLabelQuellorVadOze = Make<TfcLabel>(this, fcPanelQuellorVadOze, "fcLabelQuellorVadOze");
  fcLabelQuellorVadOze->SetCaption("Quellor VadOze");
  fcLabelQuellorVadOze->Font()->SetHeight(-20);
  fcLabelQuellorVadOze->Font()->SetStyle({fsBold});
  fcLabelQuellorVadOze->SetLeft(8);
  fcLabelQuellorVadOze->SetTop(30);
  // Raised letters standing out of the panel: the far layer has the panel's colour.
  TfcCaptionText* title = fcLabelQuellorVadOze->TextOptions();
  title->SetStyle(fclsRaised);
  // The panel's colour is read once, at this point, so SetParentColor has to come before it. Code
  // that changes the panel's colour later must set the far colour again, or the letters' edge will
  // stand out.
  title->ExtrudeEffects()->SetFarColor(fcPanelQuellorVadOze->Color());
  title->ExtrudeEffects()->SetDepth(4);
  title->ExtrudeEffects()->SetEnabled(true);
  title->SetDoubleBuffered(true);
}

void TFormRozaz::CreatePages() {
  PageControl1 = Make<TPageControl>(this, this, "PageControl1");
  PageControl1->SetAlign(alClient);
  PageControl1->SetParentColor(true);
  auto sheet = [this](const char* Name, const char* Caption) {
    auto* page = new TTabSheet(this);
    page->SetName(Name);
    page->SetCaption(Caption);
    page->SetPageControl(PageControl1);
    // The tabs stay hidden because the title buttons choose the page; the caption given above is
    // therefore not seen as a tab.
    page->SetTabVisible(false);
    page->SetParentColor(true);
    return page;
  };
  TabSheetVadOze = sheet("TabSheetVadOze", "Video");
  TabSheetAlbum = sheet("TabSheetAlbum", "Album");
  TabSheetImage = sheet("TabSheetImage", "Image");
  PageControl1->SetActivePage(TabSheetVadOze);
}

void TFormRozaz::CreateOptionsPanel() {
  fcPanelInspector = MakePanel(this, TabSheetVadOze, "fcPanelInspector", alLeft);
  fcPanelInspector->SetWidth(OptionsPanelWidth);
  Splitter1 = Make<TSplitter>(this, TabSheetVadOze, "Splitter1");
  Splitter1->SetAlign(alLeft);
  // Controls docked to the same side are ordered by their Left. Placing the splitter at the
  // panel's width keeps it to the right of fcPanelInspector; with a smaller Left it could dock
  // before the panel.
  Splitter1->SetLeft(OptionsPanelWidth);
  Splitter1->SetWidth(9);
  // A minimum of 1 lets the user drag the options panel almost shut.
  Splitter1->SetMinSize(1);
  fcImageBtnHide = Make<TfcImageBtn>(this, TabSheetVadOze, "fcImageBtnHide");
  fcImageBtnHide->SetCaption("");
  // The button lies over the splitter, which covers 234 to 243, and takes 235 to 241 of it. It is
  // made after the splitter so that it is in front.
  fcImageBtnHide->SetBounds(OptionsPanelWidth + 1, 100, 6, 77);
  fcImageBtnHide->SetHint("Hide Options F8");
  fcImageBtnHide->SetShowHint(true);

  fcOutlookBar1 = Make<TfcOutlookBar>(this, fcPanelInspector, "fcOutlookBar1");
  // Placed by bounds and not docked, so the height is the one the panel has at this moment;
  // resizing has to set it again.
  fcOutlookBar1->SetBounds(6, 0, OptionsPanelWidth - 5, fcPanelInspector->Height());
  TfcOutlookPage* options = fcOutlookBar1->OutlookItems()->AddPage();
  options->Button()->SetName("fcOutlookBar1fcShapeBtnVadoze");
  options->Button()->SetCaption("Options");
  fcOutlookBar1fcShapeBtnVadoze = static_cast<TfcShapeBtn*>(options->Button());
  OutlookPanel1 = options->Panel();
  TfcOutlookPage* about = fcOutlookBar1->OutlookItems()->AddPage();
  about->Button()->SetName("fcOutlookBar1fcShapeBtnAbout");
  about->Button()->SetCaption("About");
  fcOutlookBar1fcShapeBtnAbout = static_cast<TfcShapeBtn*>(about->Button());
  OutlookPanel4 = about->Panel();
  fcOutlookBar1->SetActivePage(options->Button());
  InspectorOptions = Make<TwwDataInspector>(this, OutlookPanel1, "InspectorOptions");
  InspectorOptions->SetAlign(alClient);
  ApplyInspectorSettings(InspectorOptions, 142);
  // Attached after ApplyInspectorSettings has given the inspector its design caption width of 142,
  // so the column starts from that width.
  FOptionsCaptionColumn.Attach(InspectorOptions);

  // A child of the same panel as fcOutlookBar1 and made after it, so that it lies in front of the
  // bar's heading.
  fcImageBtnExpand = Make<TfcImageBtn>(this, fcPanelInspector, "fcImageBtnExpand");
  fcImageBtnExpand->SetCaption("");
  fcImageBtnExpand->SetBounds(210, 6, 13, 9);
  // fcImageBtnExpandClick follows Tag to decide between expanding and collapsing. It starts at 1,
  // together with the hint that offers expanding; the two must agree.
  fcImageBtnExpand->Tag = 1;
  fcImageBtnExpand->SetHint("Expand Options F9");
  fcImageBtnExpand->SetShowHint(true);
}

void TFormRozaz::CreateVideoPanel() {
  fcPanelVideo = MakePanel(this, TabSheetVadOze, "fcPanelVideo", alClient);
  ActionToolBar2 = Make<TActionToolBar>(this, fcPanelVideo, "ActionToolBar2");
  ActionToolBar2->SetAlign(alTop);
  ActionToolBar2->SetHeight(51);
  // The normal view's spacing, which leaving the gamer view sets again.
  ActionToolBar2->SetSpacing(3);
  ActionToolBar2->SetHorizontalMargin(5);
  if (DataModule1) {
    ActionToolBar2->SetActionManager(DataModule1->ActionManagerVadOze);
    // Filled before its height is set, because the preferred height depends on the buttons the bar
    // holds.
    FillVideoToolBar();
    // The buttons show captions without images: the bar is as high as one line of them.
    ActionToolBar2->SetHeight(ActionToolBar2->PreferredHeight());
  }
  fcPanelContain = Make<TfcPanel>(this, fcPanelVideo, "fcPanelContain");
  fcPanelContain->SetCaption("");
  fcPanelContain->SetBevelOuter(bvNone);
  fcPanelContain->SetParentColor(true);
  // Holds the video and the service buttons as one block that ArrangePanels can centre. The video
  // is 240 high and the group box starts at 250 and is 43 high, which gives 250 + 43 = 293.
  fcPanelContain->SetBounds(0, 51, 323, 293);
  fcPanel1 = Make<TfcPanel>(this, fcPanelContain, "fcPanel1");
  fcPanel1->SetCaption("");
  fcPanel1->SetBevelOuter(bvNone);
  fcPanel1->SetBounds(1, 0, 320, 240);
  fcPanel1->SetColor(clBlack);
  ImageMain = Make<TfcImager>(this, fcPanel1, "ImageMain");
  ImageMain->SetAlign(alClient);
  // The effects run at the panel's size, and a turned picture keeps its proportions.
  ImageMain->SetPreProcess(false);
  ImageMain->SetDrawStyle(dsProportional);
  ImageMain->SetSmoothStretching(true);
  // Fills the same area as ImageMain, so only one of the two should be visible at a time; the live
  // picture is the one shown at first.
  ImageLastShot = Make<TfcImager>(this, fcPanel1, "ImageLastShot");
  ImageLastShot->SetAlign(alClient);
  ImageLastShot->SetDrawStyle(dsNormal);
  ImageLastShot->SetVisible(false);
  // A hidden holder for the relay error picture. It must exist before DrawRelayErrorPicture, which
  // draws into it at the end of this function.
  ImagePipeMsg = Make<TfcImager>(this, fcPanelVideo, "ImagePipeMsg");
  ImagePipeMsg->SetVisible(false);
  DrawRelayErrorPicture();
}

void TFormRozaz::CreateServiceButtons() {
  fcGroupBoxButtons = Make<TfcGroupBox>(this, fcPanelContain, "fcGroupBoxButtons");
  fcGroupBoxButtons->SetCaption("");
  fcGroupBoxButtons->SetParentColor(true);
  fcGroupBoxButtons->SetBounds(0, 250, 323, 43);
  // Toggles start 78 apart, at 10, 88, 166 and 244, and each label starts 22 after its toggle. As
  // a toggle is 18 wide, this leaves a gap of 4.
  fcLabelFtp = ServiceLabel(this, fcGroupBoxButtons, "fcLabelFtp", "FTP", 32, 45);
  fcShapeBtnFtp = ServiceToggle(this, fcGroupBoxButtons, "fcShapeBtnFtp", 10, 1,
                                "Enable FTP upload cycle  Ctrl+F");
  fcLabelHttp = ServiceLabel(this, fcGroupBoxButtons, "fcLabelHttp", "HTTP", 110, 45);
  fcShapeBtnHttp = ServiceToggle(this, fcGroupBoxButtons, "fcShapeBtnHttp", 88, 2,
                                 "Enable HTTP server broadcasting  Ctrl+H");
  fcLabelFile = ServiceLabel(this, fcGroupBoxButtons, "fcLabelFile", "File", 188, 45);
  fcShapeBtnLocally = ServiceToggle(this, fcGroupBoxButtons, "fcShapeBtnLocally", 166, 3,
                                    "Enable save picture cycle  Ctrl+P");
  fcLabelMotion = ServiceLabel(this, fcGroupBoxButtons, "fcLabelMotion", "motion", 266, 40);
  fcShapeBtnMotion = ServiceToggle(this, fcGroupBoxButtons, "fcShapeBtnMotion", 244, 4,
                                   "Enable motion detection cycle  Ctrl+D");
  // Available only with a source that can detect motion.
  fcShapeBtnMotion->SetColor(ServiceUnavailableColor);
  fcShapeBtnMotion->SetEnabled(false);
}

void TFormRozaz::CreateImagePage() {
  fcPanelAlbumImage = MakePanel(this, TabSheetImage, "fcPanelAlbumImage", alClient);
  // The album picture at its own size; the album's effect rows drive its options.
  fcImagerAlbumImage = Make<TfcImager>(this, fcPanelAlbumImage, "fcImagerAlbumImage");
  fcImagerAlbumImage->SetPreProcess(false);
  fcImagerAlbumImage->SetDrawStyle(dsStretch);
  // Shown once it holds a picture: an empty imager is a white square.
  fcImagerAlbumImage->SetVisible(false);
  fcPanelImage = MakePanel(this, TabSheetImage, "fcPanelImage", alLeft);
  fcPanelImage->SetWidth(230);
  Splitter3 = Make<TSplitter>(this, TabSheetImage, "Splitter3");
  Splitter3->SetAlign(alLeft);
  // Follows the rule of Splitter1: the Left equal to the panel's width of 230 docks the splitter
  // to the right of the panel, and the hide button sits one pixel inside it at 231.
  Splitter3->SetLeft(230);
  Splitter3->SetWidth(9);
  Splitter3->SetCursor(crHSplit);
  fcImageBtnImageHide = Make<TfcImageBtn>(this, TabSheetImage, "fcImageBtnImageHide");
  fcImageBtnImageHide->SetCaption("");
  fcImageBtnImageHide->SetBounds(231, 100, 6, 77);
  fcImageBtnImageHide->SetHint("Hide Image Options F8");
  fcImageBtnImageHide->SetShowHint(true);
  fcOutlookBarImage = Make<TfcOutlookBar>(this, fcPanelImage, "fcOutlookBarImage");
  fcOutlookBarImage->SetAlign(alClient);
  TfcOutlookPage* page = fcOutlookBarImage->OutlookItems()->AddPage();
  page->Button()->SetCaption("Image");
  // Works only while the outlook bar makes its page buttons as TfcShapeBtn, since the cast is
  // unchecked.
  static_cast<TfcShapeBtn*>(page->Button())->SetShape(bsRoundRect);
  fcOutlookBarImage->SetActivePage(page->Button());
  InspectorImageEffects = Make<TwwDataInspector>(this, page->Panel(), "InspectorImageEffects");
  InspectorImageEffects->SetAlign(alClient);
  ApplyInspectorSettings(InspectorImageEffects, 140);
  FImageCaptionColumn.Attach(InspectorImageEffects);
}

void TFormRozaz::CreateStatusBars() {
  // Widths are passed as text because the panels mix shares of the bar, such as "90%", with a
  // plain number, such as "104" for the progress bar.
  auto panel = [](TfcStatusBar* Bar, const char* Name, const char* Width,
                  TfcStatusPanelStyle Style) {
    TfcStatusPanel* added = Bar->Panels()->Add();
    added->SetName(Name);
    added->SetWidth(Width);
    added->SetStyle(Style);
    added->SetColor(StatusPanelColor);
    added->Font()->SetName("Verdana");
    added->Font()->SetHeight(-11);
    return added;
  };
  fcStatusBar1 = Make<TfcStatusBar>(this, this, "fcStatusBar1");
  fcStatusBar1->SetAlign(alBottom);
  // Has to stay the first panel: ShowStatusMessage shows its texts there in place of the hints.
  panel(fcStatusBar1, "Panel0", "90%", psHint)->SetIndent(3);
  panel(fcStatusBar1, "Panel1", "10%", psTime)->TextOptions()->SetAlignment(taCenter);
  fcStatusBarFTP = Make<TfcStatusBar>(this, this, "fcStatusBarFTP");
  // Placed over fcStatusBar1 by bounds, not stacked above it.
  fcStatusBarFTP->SetAlign(alNone);
  // Starts hidden and disabled, so that fcStatusBar1 under it is seen until the upload bar is
  // wanted.
  fcStatusBarFTP->SetVisible(false);
  fcStatusBarFTP->SetEnabled(false);
  panel(fcStatusBarFTP, "PanelText", "88%", psTextOnly)->SetIndent(3);
  TfcStatusPanel* bar = panel(fcStatusBarFTP, "PanelBar", "104", psTextOnly);
  bar->SetBevel(pbNone);
  panel(fcStatusBarFTP, "PanelTime", "10%", psTime)->TextOptions()->SetAlignment(taCenter);
  // Made without a parent, unlike the controls that go through Make; the window owns it and the
  // status panel takes it over through SetComponent.
  ProgressBarFTP = new TProgressBar(this);
  ProgressBarFTP->SetName("ProgressBarFTP");
  bar->SetComponent(ProgressBarFTP);
}

void TFormRozaz::CreateOptionTrees() {
  // Rows come first, since AttachRowEditors attaches each editor to an existing row. Both calls
  // for an inspector must get the same catalogue, or editors would be looked up for rows the tree
  // does not have. OptionHandlers finds a row's change handler by its name.
  BuildOptionTree(InspectorOptions->Tree(), OptionsCatalogue(), OptionHandlers());
  BuildOptionTree(InspectorImageEffects->Tree(), ImageEffectsCatalogue(), OptionHandlers());
  // Also makes the JPEG quality editor that is looked up by name below. If no spin edit has that
  // name, the cast gives null and the flat style is left out without an error.
  AttachRowEditors(InspectorOptions, OptionsCatalogue());
  AttachRowEditors(InspectorImageEffects, ImageEffectsCatalogue());
  // The one spin edit whose buttons stay flat until the pointer is over them.
  if (auto* spin = dynamic_cast<TwwDBSpinEdit*>(FindComponent("wwDBSpinEditJPEGQuality")))
    spin->ButtonEffects()->SetFlat(true);
}
