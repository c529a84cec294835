// Start-up of the main window: the settings file is loaded, every option is pushed into its
// editor, the data module's timers and actions and the tray icon, the machine's lists are
// filled and the option handlers apply the options; then FStarted marks the end.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcColorCombo.h"
#include "controls/fcFontCombo.h"
#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "controls/fcTreeView.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Color.h"
#include "framework/Exceptions.h"
#include "framework/PageControl.h"
#include "framework/Picture.h"
#include "framework/ShellCtrls.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/SyncObjs.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDateTimeText.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/ConnectionRows.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/PictureServerAnswer.h"
#include "platform/AtomicFile.h"
#include "platform/SystemVersion.h"
#include "platform/TrayIcon.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionColor.h"
#include "shell/OptionRows.h"
#include "shell/SettingsFile.h"
#include "shell/SettingsFileCheck.h"
#include "shell/WorkAreaPlace.h"

namespace {

const std::string kSettingsFileName = "vz.ini";

// The rows whose own editor start-up turns off: headings that only group other rows.
const char* const kHeadingRows[] = {"Preferences",
                                    "Video Device",
                                    "Text Caption",
                                    "Time Caption",
                                    "Enable picture stamp",
                                    "Picture Quality",
                                    "FTP Upload",
                                    "HTTP Server",
                                    "Picture",
                                    "Motion detection",
                                    "Text placement",
                                    "Time placement",
                                    "Picture placement",
                                    "Misc",
                                    "Watermark",
                                    "Video Window Size",
                                    "FTP Interval",
                                    "FTPProxy",
                                    "FTPAdvanced",
                                    "Picture Interval",
                                    "Connections",
                                    "Image Effects",
                                    "Actions motion detection",
                                    "Email Settings",
                                    "SMTP Server",
                                    "POP Server",
                                    "HTTP Server Send Email",
                                    "Send Photo Vadoze",
                                    "Dial-Up",
                                    "Gamer View",
                                    "Desktop",
                                    "Hard disk directory",
                                    "Vadoze or  frame grabber",
                                    "Full Screen",
                                    "Vadoze Relay"};

// Password editors and the option each shows.
const std::pair<const char*, const char*> kPasswordEditors[] = {
    {"wwDBEditFTPPassword", "FTPPassword"},
    {"wwDBEditHTTPPassword", "Picture Server Password  Protection"},
    {"wwDBEditSMTPPassword", "SMTP Server Password"},
    {"wwDBEditPOPPassword", "POP Server Password"},
    {"wwDBEditDialUpPassword", "Non-default connection Password"},
    {"wwDBEditRelayPassword", "Relay Authentication Password"}};

const std::pair<const char*, const char*> kSchedulePickers[] = {
    {"wwTimePickerFTPRestrictCaptuningFrom", "FTP Schedule From"},
    {"wwTimePickerFTPRestrictCaptuningTo", "FTP Schedule To"},
    {"wwTimePickerLocallyRestrictCaptuningFrom", "Picture Schedule From"},
    {"wwTimePickerLocallyRestrictCaptuningTo", "Picture Schedule To"}};

const std::pair<const char*, const char*> kColorCombos[] = {
    {"fcColorComboText", "Color Text Stamp"},
    {"fcColorComboTime", "Color Time Stamp"},
    {"fcColorComboShadowText", "Shadow Color Text Stamp"},
    {"fcColorComboShadowTime", "Shadow Color Time Stamp"},
    {"fcColorComboImageEffects", "Image Effects Color"},
    {"fcColorComboImageEffectsTint", "Image Effects TintColor"}};

const std::pair<const char*, const char*> kImageColorCombos[] = {
    {"fcColorComboImageImageEffects", "Image Effects Color"},
    {"fcColorComboImageImageEffectsTint", "Image Effects TintColor"}};

const std::string& DesignValue(TwwDataInspector* Inspector, const std::string& Key) {
  const bool options = Inspector->Name() == "InspectorOptions";
  return DesignValueOf(options ? OptionsCatalogue() : ImageEffectsCatalogue(), Key);
}

}  // namespace

void TFormRozaz::ConnectStartup() {
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  if (auto* driver = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxSelectDriver"))) {
    driver->OnCloseUp = [this](TObject* Sender, bool Select) {
      wwDBComboBoxSelectDriverCloseUp(Sender, Select);
    };
    driver->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboBoxSelectDriverKeyPress(Sender, Key);
    };
  }
  fcButtonGroupTitlefcShapeBtnAlbum->OnClick = [this](TObject* Sender) {
    fcButtonGroupTitlefcShapeBtnAlbumClick(Sender);
  };
  fcButtonGroupTitlefcShapeBtnImage->OnClick = [this](TObject* Sender) {
    fcButtonGroupTitlefcShapeBtnImageClick(Sender);
  };
}

void TFormRozaz::FormCreate(TObject* /*Sender*/) {
  CreateStartupObjects();
  LoadSettingsFile();
  FHelpCookie = 0;  // the desktop's help opener needs no set-up
  ApplyEditorOptions();
  ReadFrameSettings();
  ApplyViewState();
  ApplyTitlePage();
  ApplyGeometry();
  ApplyMachineLists();
  ApplyHeadingRowsAndVersion();
  ApplyTrayOptions();
  RunApplyHandlers();
  ApplyAlbumListOptions();
  // The window got its size and the video its size at different steps; the panels are
  // placed once more for both, as they are shown.
  FormResize(nullptr);
  ApplyCaptionWidths();
  DataModule1->Timer1->SetEnabled(true);
  FStarted = true;
  if (Options().Checked("Full Screen Enable")) ActionFullScreenExecute(nullptr);
}

// Steps before the settings: the window's own objects and the page control's place.
void TFormRozaz::CreateStartupObjects() {
  if (!fcLabelBuildAbout) {
    fcLabelBuildAbout = new TfcLabel(this);
    fcLabelBuildAbout->SetName("fcLabelBuildAbout");
    fcLabelBuildAbout->SetParent(OutlookPanel4);
    // Under the about page's links, which it must not cover.
    const int top = fcLabelInfo ? fcLabelInfo->Top() + fcLabelInfo->Height() + 8 : 8;
    fcLabelBuildAbout->SetBounds(16, top, 120, 14);
  }
  fcLabelBuildAbout->SetCaption("Dec 16 2003");
  FCaptionBase = Caption();
  FNoVideoPicture = std::make_unique<TPicture>();
  FNoVideoPicture->Bitmap()->Assign(ImageMain->Picture()->Bitmap());
  FCurrentFrame = std::make_unique<TCurrentFrame>();
  FFrameEncoder = std::make_unique<TFrameEncoder>(*FCurrentFrame);
  ConnectPictureAnswer();
  ImageMain->SetPicture(nullptr);
  FLock = std::make_unique<TCriticalSection>();
  FWatermark = std::make_unique<TBitmap>();
  FFrameStream = std::make_unique<TMemoryStream>();
  FCaptureBitmap = std::make_unique<TBitmap>();
  FOutFormatSize = 40;
  fcStatusBar1->BringToFront();
  TabSheetAlbum->SetTabVisible(false);
  TabSheetImage->SetTabVisible(false);
  TabSheetVadOze->SetTabVisible(false);
  PageControl1->SetAlign(alNone);
  PlacePageControl();
  DataModule1->FMotionLabelLeft = fcLabelMotion->Left();
  DataModule1->FMotionLabelTop = fcLabelMotion->Top();
}

// A file that is not a settings file is set aside, not loaded and not overwritten: the
// program starts on the design values and the next exit writes a fresh file beside it.
void TFormRozaz::LoadSettingsFile() {
  const std::string path = FSettingsFolder + kSettingsFileName;
  // A write that the end of the process cut short leaves its temporary file behind.
  RemoveStalePendingFiles(path);
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
  std::string fault = SettingsFileFault(path);
  if (fault.empty()) {
    try {
      TSettingsFile settings(FSettingsFolder, InspectorImageEffects->Tree(),
                             InspectorOptions->Tree());
      settings.OnSpinEditExit = [this](TObject* Sender) { InspectorSpinEditExit(Sender); };
      // Told once the whole file is in, so that the history's own options are the user's.
      std::vector<std::string> refused;
      settings.OnValueRefused = [&refused](const std::string& Key, const std::string& Text,
                                           const std::string& Kept) {
        refused.push_back("Option \"" + Key + "\": \"" + Text +
                          "\" is not a whole number; the design value \"" + Kept + "\" is used");
      };
      settings.LoadOptions(kSettingsFileName);
      for (const std::string& line : refused) WriteErrorLog(line);
      if (settings.ReadAsWindows1252())
        WriteErrorLog("Settings file " + path +
                      " is not UTF-8: read as Windows-1252, it is written as UTF-8 at exit");
      return;
    } catch (const Exception& E) {
      fault = E.Message;
    }
  }
  std::string line = "Settings file " + path + " not loaded: " + fault;
  if (std::filesystem::is_directory(path, error)) {
    // Nothing the user sets in this run can be kept: told now, not first at the exit.
    ShowStatusMessage(line + "; the settings cannot be saved");
  } else {
    const std::string aside = SetSettingsFileAside(path);
    line += aside.empty() ? "; it could not be set aside" : "; kept as " + aside;
  }
  WriteErrorLog(line);
}

// Character set, passwords, schedule, placements, fonts and colours into their editors.
void TFormRozaz::ApplyEditorOptions() {
  if (auto* charset = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxCharSet"))) {
    charset->SetItemIndex(charset->Items()->IndexOf(Options().Text("Charset")));
    charset->SetReadOnly(true);
  }
  wwDBComboBoxCharSetChange(nullptr);
  wwDBSpinEditPreviewRateChange(nullptr);
  for (auto [name, key] : kPasswordEditors)
    if (auto* edit = dynamic_cast<TwwDBEdit*>(FindComponent(name)))
      edit->SetText(Options().Text(key));
  for (auto [name, key] : kSchedulePickers)
    if (auto* picker = dynamic_cast<TwwDBDateTimePicker*>(FindComponent(name)))
      picker->SetTime(OptionTime(key));
  FTextPosX = static_cast<float>(OptionNumber(InspectorOptions, "Text horisontal placement"));
  FTextPosY = static_cast<float>(OptionNumber(InspectorOptions, "Text vertical placement"));
  FTimePosX = static_cast<float>(OptionNumber(InspectorOptions, "Time horisontal placement"));
  FTimePosY = static_cast<float>(OptionNumber(InspectorOptions, "Time vertical placement"));
  FPicturePosX = static_cast<float>(OptionNumber(InspectorOptions, "Picture horisontal placement"));
  FPicturePosY = static_cast<float>(OptionNumber(InspectorOptions, "Picture vertical placement"));
  for (auto [name, key] : {std::pair{"fcFontComboText", "Font Text Stamp"},
                           std::pair{"fcFontComboTime", "Font Time Stamp"}}) {
    if (auto* font = dynamic_cast<TfcFontCombo*>(FindComponent(name))) {
      // The families are listed at the first drop-down, which selects the node of the text.
      const std::string family = Options().Text(key);
      TfcPopupTreeView* tree = font->TreeView();
      tree->SelectNode(tree->FindNodeByText(font->Items(), family, false));
      font->SetText(family);
    }
  }
  auto applyColors = [this](TwwDataInspector* Inspector, const auto& Combos) {
    for (auto [name, key] : Combos)
      if (auto* combo = dynamic_cast<TfcColorCombo*>(FindComponent(name)))
        combo->SetSelectedColor(OptionColor(Inspector, key));
  };
  applyColors(InspectorOptions, kColorCombos);
  applyColors(InspectorImageEffects, kImageColorCombos);
}

// The "Misc" rows: panel sizes, splitters, hide buttons, tags and the outlook page.
void TFormRozaz::ApplyViewState() {
  TwwDataInspector* options = InspectorOptions;
  FVideoWidth = OptionSize(options, "PanelWidth");
  FVideoHeight = OptionSize(options, "PanelHeight");
  FOptionsPanelWidth = OptionNumber(options, "SplitterLeft");
  FImagePanelWidth = OptionNumber(options, "SplitterImageLeft");
  FAlbumSplitterPos = OptionNumber(options, "SplitterAlbum");
  fcImageBtnHide->Tag = OptionNumber(options, "BtnHideTag");
  const int imageHideTag = OptionNumber(options, "BtnImageHideTag");
  if (auto* imageHide = dynamic_cast<TfcImageBtn*>(FindComponent("fcImageBtnImageHide")))
    imageHide->Tag = imageHideTag;
  fcPanelInspector->SetWidth(OptionNumber(options, "PanelInspectorWidth"));
  fcPanelImage->SetWidth(OptionNumber(options, "PanelImageWidth"));
  const int videoOptionsTag = OptionNumber(options, "VideoOptionsTag");
  if (TAction* action = ModuleAction("ActionVideoOptions")) action->Tag = videoOptionsTag;
  const int httpServerTag = OptionNumber(options, "HTTPServerTag");
  if (TAction* action = ModuleAction("ActionHTTPServer")) action->Tag = httpServerTag;
  DataModule1->FDirectSaveNumber = OptionNumber(options, "DirectCurrNumber");
  if (auto* albumLeft = dynamic_cast<TControl*>(FindComponent("fcPanelAlbumLeft")))
    albumLeft->SetWidth(FAlbumSplitterPos);
  const int outlookPage = OptionNumber(options, "OutlookBarActiveButton");
  if (TfcButtonGroupItem* page = fcOutlookBar1->ButtonItems()->FindItemByID(outlookPage))
    fcOutlookBar1->SelectGroupItem(page);
  FAlbumFile = Options().Text("SelectedPathName");
  std::error_code error;
  if (!FAlbumFile.empty() && std::filesystem::exists(FAlbumFile, error)) FReselectAlbumFile = true;
}

void TFormRozaz::ApplyCaptionWidths() {
  FOptionsCaptionColumn.SetWidth(OptionNumber(InspectorOptions, "CaptionWidthOptions"));
  FImageCaptionColumn.SetWidth(OptionNumber(InspectorOptions, "CaptionWidthImage"));
}

// The saved title page, the time formats and the hide buttons.
void TFormRozaz::ApplyTitlePage() {
  const int title = OptionNumber(InspectorOptions, "TitleActiveButton");
  if (TfcButtonGroupItem* item = fcButtonGroupTitle->ButtonItems()->FindItemByID(title))
    fcButtonGroupTitle->SelectGroupItem(item);
  if (TfcButtonGroupItem* selected = fcButtonGroupTitle->SelectedItem())
    selected->Button()->Click();
  FReselectAlbumFile = false;
  auto* timeFormat = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxTimeFormat"));
  TwwInspectorItem* timeFormatRow = InspectorOptions->FindItemByTagString("Time Format");
  if (timeFormat && timeFormatRow && timeFormatRow->PickList()->Items()->Count() > 0)
    timeFormat->Items()->Assign(timeFormatRow->PickList()->Items());
  // A panel that shows counts as shown whatever its saved tag says, as after a move of its
  // splitter: the window shows and takes keys before the start-up is over, and F8 then hides
  // the panel the user sees instead of widening it.
  const bool hidden = fcImageBtnHide->Tag != 0 && fcPanelInspector->Width() == 1;
  fcImageBtnHide->Tag = hidden ? 1 : 0;
  fcImageBtnHide->SetDown(hidden);
  fcImageBtnHide->SetHint(hidden ? "Restore Options F8" : "Hide Options F8");
  if (auto* imageHide = dynamic_cast<TfcImageBtn*>(FindComponent("fcImageBtnImageHide"))) {
    const bool imageHidden = imageHide->Tag != 0 && fcPanelImage->Width() <= 1;
    imageHide->Tag = imageHidden ? 1 : 0;
    imageHide->SetDown(imageHidden);
    imageHide->SetHint(imageHidden ? "Restore Image Options F8" : "Hide Image Options F8");
  }
}

// The saved size, then the saved place, or the centre of the screen (for the size the window
// now has) where no place was saved, fitted on the desktop. Before the window manager frames
// the window its frame is not known: the fitting is done once more when it is.
void TFormRozaz::ApplyGeometry() {
  const auto saved = [this](const char* Key) -> std::optional<int> {
    const int value = OptionNumber(InspectorOptions, Key);  // a bad text becomes the design "-1"
    if (Options().Text(Key) == "-1") return std::nullopt;
    return value;
  };
  if (const auto width = saved("FormWidth")) SetWidth(*width);
  if (const auto height = saved("FormHeight")) SetHeight(*height);
  const std::optional<int> left = saved("FormLeft"), top = saved("FormTop");
  SetLeft(left.value_or((Screen->Width() - Width()) / 2));
  SetTop(top.value_or((Screen->Height() - Height()) / 2));
  FSavedPlaceFitted = false;
  FFitOnceFramed = FramedBoundsRect(this) == BoundsRect();
  FitSavedGeometry();
}

// A saved place stays as it is, on a second screen or partly off an edge, unless no screen
// would show the title bar to grab (a screen gone or made smaller): the whole frame then comes
// onto the work area under it. A frame larger than that area (the window was maximised when
// the program ended) is made as large as the area holds, and comes onto it too.
void TFormRozaz::FitSavedGeometry() {
  const TRect framed = FramedBoundsRect(this);
  const TRect area = WorkAreaUnder(framed);
  if (IsRectEmpty(area)) return;
  const int frameWidth = framed.Width() - Width(), frameHeight = framed.Height() - Height();
  const int width = std::min(Width(), area.Width() - frameWidth);
  const int height = std::min(Height(), area.Height() - frameHeight);
  if (width < Width() || height < Height() || !TitleBarShown(framed)) FSavedPlaceFitted = true;
  const TPoint place =
      FSavedPlaceFitted
          ? FitOnArea(Bounds(Left(), Top(), width + frameWidth, height + frameHeight), area)
          : TPoint{Left(), Top()};
  SetBounds(place.X, place.Y, width, height);
}

void TFormRozaz::WindowFramed() {
  if (!FFitOnceFramed) return;
  FFitOnceFramed = false;
  if (WindowState() == wsNormal && !Options().Checked("Gamer View Enable")) FitSavedGeometry();
}

// The machine's addresses, drivers and dial-up entries, and the selections among them.
void TFormRozaz::ApplyMachineLists() {
  FillIPAddressList();
  FillDriverList();
  EnumDialUpEntries();
  SetOptionText(InspectorOptions, "Connections Qty", "");
  SetOptionText(InspectorOptions, "Connections IP", "");
  FConnections = std::make_shared<TStringList>();
  FConnections->OwnsObjects = true;
  DataModule1->FConnectionRows->SetRows(FConnections);
  DataModule1->TimerHTTPConnections->SetEnabled(true);
  if (auto* driver = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxSelectDriver"))) {
    driver->SetItemIndex(driver->Items()->IndexOf(Options().Text("Select driver")));
    driver->SetReadOnly(true);
  }
  if (auto* timeFormat = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxTimeFormat"))) {
    const std::string format = Options().Text("Time Format");
    timeFormat->SetItemIndex(timeFormat->Items()->IndexOf(format));
    timeFormat->SetText(format);
  }
  if (auto* addresses = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxIPAddresses"))) {
    const std::string saved = Options().Text("IndexIpAddresses");
    int index = 0;
    if (!saved.empty() && saved != "-1") index = OptionNumber(InspectorOptions, "IndexIpAddresses");
    if (index < 0 || index >= addresses->Items()->Count()) index = 0;
    addresses->SetItemIndex(index);
    if (addresses->Items()->Count() > 0)
      SetOptionText(InspectorOptions, "Picture Server IP Addresses",
                    addresses->Items()->Strings(index));
    wwDBComboBoxIPAddressesCloseUp(nullptr, false);
    addresses->SetReadOnly(true);
  }
}

// Heading rows lose their own editor; see-through windows need a platform that has them.
void TFormRozaz::ApplyHeadingRowsAndVersion() {
  for (const char* key : kHeadingRows)
    if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(key))
      item->DisableDefaultEditor = true;
  if (TwwInspectorItem* item = InspectorImageEffects->FindItemByTagString("Send Email Image"))
    item->DisableDefaultEditor = true;
  const bool translucent = PlatformMajorVersion() >= 5;
  for (const char* key : {"Translucent", "Transparency", "Translucent Gamer"})
    if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(key))
      item->SetVisible(translucent);
}

// Without a notification area the icon cannot be shown; the window then starts as it does
// without the tray option, so that there is always something to bring it back with.
void TFormRozaz::ApplyTrayOptions() {
  TTrayIcon* tray = DataModule1->TrayIcon;
  const bool trayWanted = Options().Checked("Show VadOze icon in system tray");
  try {
    tray->SetVisible(trayWanted);
  } catch (const Exception&) {
    const std::string missing =
        "No notification area: the VadOze icon cannot be shown, the window stays on the task bar";
    ShowStatusMessage(missing);
    WriteErrorLog(missing);
  }
  tray->SetHide(Options().Checked("Hide minimized window"));
  tray->Update();
  Application->ShowMainForm = !tray->Visible();
  if (Options().Checked("Gamer View Enable"))
    InspectorOptionsItems12Items0ItemChanged(nullptr, nullptr, "0");
  FMinimized = Options().Checked("Minimize on start");
  if (!FMinimized)
    tray->Restore();
  else if (tray->Visible())
    tray->Minimize();
  else
    SetWindowState(wsMinimized);
}

// The handlers that apply the loaded options to the running parts, then the views.
void TFormRozaz::RunApplyHandlers() {
  InspectorOptionsItems1Items8ItemChanged(nullptr, nullptr, "0");
  InspectorOptionsItems1Items11ItemChanged(nullptr, nullptr, "0");
  InspectorOptionsItems1Items12Items2Items2ItemChanged(nullptr, nullptr, "0");
  InspectorOptionsItems0Items0Items2Items1ItemChanged(nullptr, nullptr, "0");
  InspectorOptionsItems13Items2ItemChanged(nullptr, nullptr, "0");
  BuildViewerPage();
  LoadWatermark();
  fcOutlookBar1->Repaint();
  InspectorOptionsItems10Items16ItemChanged(nullptr, nullptr, "0");
  InspectorOptions->BeginUpdate();
  InspectorOptions->EndUpdate(true);
  InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
  InspectorImageEffects->BeginUpdate();
  InspectorImageEffects->EndUpdate(true);
  fcPanelVideo->Realign();
  Application->ProcessMessages();
  FDirectoryFile = Options().Text("lastDirectoryFile");
  if (TAction* cycle = ModuleAction("ActionCycleFile"))
    cycle->SetChecked(Options().Checked("ImageCycleChecked"));
  InspectorOptionsItems0Items4ItemChanged(nullptr, nullptr, "0");
  if (Options().Checked("Auto Dial-Up") && Options().Checked("Connect After Start")) DialUp();
  if (Options().Checked("Full Screen Enable"))
    if (TAction* fullScreen = ModuleAction("ActionFullScreen")) fullScreen->SetChecked(true);
}

// The album list's order and view style; a style outside the four takes the design value.
void TFormRozaz::ApplyAlbumListOptions() {
  ShellListView1->SetSorted(Options().Checked("AlbumSorted"));
  int style = OptionNumber(InspectorOptions, "AlbumViewStyle");
  if (style < vsIcon || style > vsReport) {
    RestoreDesignValue(InspectorOptions, "AlbumViewStyle", "is not a view style (0 to 3)");
    style = StrToIntDef(DesignValue(InspectorOptions, "AlbumViewStyle"), vsReport);
  }
  ShellListView1->SetViewStyle(static_cast<TViewStyle>(style));
  ShellListView1->Refresh();
}

void TFormRozaz::wwDBComboBoxSelectDriverCloseUp(TObject* /*Sender*/, bool /*Select*/) {
  ConnectCaptureDriver();
}

// A driver is picked from the list only.
void TFormRozaz::wwDBComboBoxSelectDriverKeyPress(TObject* /*Sender*/, char& Key) { Key = 0; }

void TFormRozaz::InspectorSpinEditExit(TObject* Sender) {
  if (auto* control = dynamic_cast<TWinControl*>(Sender))
    if (InspectorOptions->Top() + InspectorOptions->Height() < control->Top() + control->Height())
      return;
  if (InspectorOptions->Row() < InspectorOptions->TopRow()) return;
  if (!FStarted) return;
  TWinControl* toolBar = nullptr;
  if (fcButtonGroupTitlefcShapeBtnVadOze->Down())
    toolBar = ActionToolBar2;
  else if (fcButtonGroupTitlefcShapeBtnImage->Down())
    toolBar = dynamic_cast<TWinControl*>(FindComponent("ActionToolBarImage"));
  if (toolBar) FocusIfShown(toolBar);
}

int TFormRozaz::OptionNumber(TwwDataInspector* Inspector, const std::string& Key) {
  if (const std::optional<int> number = TOptionReader(Inspector).Integer(Key)) return *number;
  RestoreDesignValue(Inspector, Key, "is not a whole number");
  return StrToIntDef(DesignValue(Inspector, Key), 0);
}

// A video panel of size 0 would vanish for good: nothing gives it a size again.
int TFormRozaz::OptionSize(TwwDataInspector* Inspector, const std::string& Key) {
  const int size = OptionNumber(Inspector, Key);
  if (size > 0) return size;
  RestoreDesignValue(Inspector, Key, "is not a positive size");
  return StrToIntDef(DesignValue(Inspector, Key), 0);
}

double TFormRozaz::OptionTime(const std::string& Key) {
  const std::string text = Options().Text(Key);
  if (IsTimeText(text)) return TimeTextToValue(text);
  RestoreDesignValue(InspectorOptions, Key, "is not a time");
  return TimeTextToValue(DesignValue(InspectorOptions, Key));
}

TColor TFormRozaz::OptionColor(TwwDataInspector* Inspector, const std::string& Key) {
  if (const std::optional<TColor> color = TOptionReader(Inspector).Color(Key)) return *color;
  RestoreDesignValue(Inspector, Key, "is not a colour");
  TColor color = clNone;
  OptionTextToColor(DesignValue(Inspector, Key), color);
  return color;
}

void TFormRozaz::RestoreDesignValue(TwwDataInspector* Inspector, const std::string& Key,
                                    const std::string& Why) {
  const std::string design = DesignValue(Inspector, Key);
  WriteErrorLog("Option \"" + Key + "\": \"" + TOptionReader(Inspector).Text(Key) + "\" " + Why +
                "; the design value \"" + design + "\" is used");
  SetOptionText(Inspector, Key, design);
}
