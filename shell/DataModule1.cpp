/*
 * Builds the components that the program's windows and handlers share, and looks up actions by
 * name for callers that hold no pointer to them. The constructor runs a fixed series of steps,
 * each making one group of components with the module as owner, naming them and storing them in
 * public members. Later steps read members that earlier ones filled, so their order matters. The
 * timers are made disabled, and the tool-bar actions made from the table get their handlers
 * elsewhere.
 */
#include "shell/DataModule1.h"

#include <array>
#include <utility>

#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/FileDialogs.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"
#include "framework/Timer.h"
#include "pipeline/core/RelayFetch.h"
#include "platform/IdAntiFreeze.h"
#include "platform/IdFTP.h"
#include "platform/IdHTTP.h"
#include "platform/IdHTTPServer.h"
#include "platform/IdMessage.h"
#include "platform/IdSMTP.h"
#include "platform/TrayIcon.h"

// While this is null, ModuleAction answers nullptr and ShowModuleAction does nothing, so both may
// be called without a module.
TDataModule1* DataModule1 = nullptr;

TAction* ModuleAction(const char* Name) {
  // The cast also turns away a component of another type: the name "Timer1" belongs to a timer, so
  // asking for it gives nullptr just as an unknown name does.
  return DataModule1 ? dynamic_cast<TAction*>(DataModule1->FindComponent(Name)) : nullptr;
}

void ShowModuleAction(const char* Name, bool Visible) {
  if (TAction* action = ModuleAction(Name)) action->SetVisible(Visible);
}

namespace {

// The timer is switched off before it gets its interval, so it cannot tick while the module is
// still being built. Interval is in milliseconds.
TTimer* NewTimer(TComponent* Owner, const char* Name, unsigned Interval) {
  auto* timer = new TTimer(Owner);
  timer->SetName(Name);
  timer->SetEnabled(false);
  timer->SetInterval(Interval);
  return timer;
}

// Items stand in the menu in the order of these calls. A caption of "-" makes a separator line,
// and the caption may be empty when an action is to supply it.
TMenuItem* NewMenuItem(TPopupMenu* Menu, const char* Name, const char* Caption) {
  auto* item = new TMenuItem(Menu);
  item->SetName(Name);
  item->SetCaption(Caption);
  Menu->Items()->Add(item);
  return item;
}

// A triangle glyph of the expand button: pointing down to expand, up to collapse.
void AddTriangle(TImageList* List, bool PointsUp) {
  TBitmap glyph;
  glyph.SetSize(List->Width(), List->Height());
  TCanvas* canvas = glyph.Canvas();
  // The background must be the colour that AddMasked gets below, since the pixels of that colour
  // become transparent. The triangle therefore needs another colour, and brush and pen share it so
  // that outline and inside look alike.
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, List->Width(), List->Height()});
  canvas->Brush()->SetColor(clNavy);
  canvas->Pen()->SetColor(clNavy);
  // These are the last column and row, not the size. For the 13 by 9 list w is 12 and h is 8: the
  // triangle pointing down has its corners at (1,1), (11,1) and (6,7), the one pointing up at
  // (1,7), (11,7) and (6,1), which leaves a margin of one pixel all round.
  const int w = List->Width() - 1, h = List->Height() - 1;
  std::array<TPoint, 3> points = {TPoint{1, 1}, TPoint{w - 1, 1}, TPoint{w / 2, h - 1}};
  if (PointsUp) points = {TPoint{1, h - 1}, TPoint{w - 1, h - 1}, TPoint{w / 2, 1}};
  canvas->Polygon(points);
  List->AddMasked(&glyph, clWhite);
}

}  // namespace

// The pointer members without an initializer in the header hold no valid value until their step
// has run, not even null. A step that is moved or added must come after those whose members it
// reads.
TDataModule1::TDataModule1(TComponent* AOwner) : TDataModule(AOwner) {
  SetName("DataModule1");
  CreateTimers();
  CreateActions();
  CreateCaptureActions();
  CreateNetwork();
  CreateTray();
  CreateDialogs();
  ConnectFrameCycle();
  CreatePictureServer();
  ConnectSaveCycle();
  ConnectUploadCycle();
  ConnectFolderSource();
  CreateEmailActions();
  CreateAlbumActions();
  CreatePrintActions();
  ConnectMotionReaction();
  CreateDialUpAction();
  ConnectCaptureDialogs();
  ConnectLivenessWatchdog();
}

// The header only declares TRelayFetch, while the unique_ptr needs the complete type to delete it,
// so the destructor is defined here. The reset runs in the body, ahead of the destruction of the
// other members and of the base class.
TDataModule1::~TDataModule1() { FRelayFetch.reset(); }

void TDataModule1::CreateTimers() {
  Timer1 = NewTimer(this, "Timer1", 1000);
  TimerFTP = NewTimer(this, "TimerFTP", 1000);
  TimerSaveLocally = NewTimer(this, "TimerSaveLocally", 1000);
  TimerMotion = NewTimer(this, "TimerMotion", 1);
  // A tick every 66 ms gives about 15 preview frames a second (1000 / 66).
  TimerPreview = NewTimer(this, "TimerPreview", 66);
  TimerInLive = NewTimer(this, "TimerInLive", 3000);
  TimerIconInfo = NewTimer(this, "TimerIconInfo", 10000);
  TimerDelayPicture = NewTimer(this, "TimerDelayPicture", 500);
  TimerAlbum = NewTimer(this, "TimerAlbum", 500);
  TimerHTTPConnections = NewTimer(this, "TimerHTTPConnections", 1000);
  // An interval of 1 ms makes the tick follow almost at once when the timer is enabled, which
  // suits a timer used to request a single run.
  TimerRefreshMain = NewTimer(this, "TimerRefreshMain", 1);
  TimerMovie = NewTimer(this, "TimerMovie", 1);
  TimerImageSlide = NewTimer(this, "TimerImageSlide", 1500);
  TimerDelayPreview = NewTimer(this, "TimerDelayPreview", 500);
  TimerMessagePer = NewTimer(this, "TimerMessagePer", 500);
  // 900000 ms are 15 minutes.
  TimerScreenSaver15 = NewTimer(this, "TimerScreenSaver15", 900000);
  TimerScreenSaver1 = NewTimer(this, "TimerScreenSaver1", 10);
}

void TDataModule1::CreateActions() {
  ImageListTriangle = new TImageList(this);
  ImageListTriangle->SetName("ImageListTriangle");
  // The size has to be set before the glyphs are added, because AddTriangle draws them as large as
  // the list says.
  ImageListTriangle->SetWidth(13);
  ImageListTriangle->SetHeight(9);
  // The order fixes the indexes: in the new, empty list the triangle pointing down becomes image 0
  // and the one pointing up image 1.
  AddTriangle(ImageListTriangle, false);
  AddTriangle(ImageListTriangle, true);
  ImageList1 = new TImageList(this);
  ImageList1->SetName("ImageList1");

  // Each row holds the address of a member, so the loop stores the new manager in the module
  // itself and not in a copy.
  std::pair<TActionManager**, const char*> managers[] = {
      {&ActionManagerVadOze, "ActionManagerVadOze"},
      {&ActionManagerAlbum, "ActionManagerAlbum"},
      {&ActionManagerImage, "ActionManagerImage"}};
  for (auto& [manager, name] : managers) {
    *manager = new TActionManager(this);
    (*manager)->SetName(name);
  }
  alGeneral = new TActionList(this);
  alGeneral->SetName("alGeneral");
  acActivate = new TAction(this);
  acActivate->SetName("acActivate");
  acActivate->SetActionList(alGeneral);
  // This has to follow the loop above, since AddToolBarAction puts its actions into
  // ActionManagerVadOze.
  CreateShellActions();
  CreateVideoActions();
  // This one is made by hand because AddToolBarAction would put it into the live page's manager,
  // and it belongs to the Image page's. It has the same caption as ActionEffects but is a separate
  // action.
  ActionImageEffects = new TAction(this);
  ActionImageEffects->SetName("ActionImageEffects");
  ActionImageEffects->SetActionList(ActionManagerImage);
  ActionImageEffects->SetCaption("Image Effects");
  ActionImageEffects->SetHint("Effects|Image Effects.  Alt+E");
  ActionImageEffects->SetAutoCheck(true);
  CreateImagePageActions();
}

// Sets neither a tag nor a handler; the caller adds what else the action needs.
TAction* TDataModule1::AddToolBarAction(const char* Name, const char* Caption, const char* Hint) {
  auto* action = new TAction(this);
  action->SetName(Name);
  action->SetActionList(ActionManagerVadOze);
  action->SetCaption(Caption);
  action->SetHint(Hint);
  return action;
}

TAction* TDataModule1::AddToolBarAction(const char* Name, const char* Caption, const char* Hint,
                                        int ActionTag, void (TDataModule1::*Execute)(TObject*)) {
  TAction* action = AddToolBarAction(Name, Caption, Hint);
  action->Tag = ActionTag;
  // The lambda keeps the module's address and the method pointer, so the action must not be
  // executed once the module is gone, and Execute must not be null.
  action->OnExecute = [this, Execute](TObject* Sender) { (this->*Execute)(Sender); };
  return action;
}

// Hints are the tooltip, "|", then the status-line text. Their handlers belong to the main
// window, which binds them.
void TDataModule1::CreateShellActions() {
  // One row describes one action. Action is the address of the member that receives it, which lets
  // the loop fill the members although the table is const.
  struct TDesign {
    TAction** Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
    int ImageIndex;
    // An action with this set flips its checked state by itself each time it is executed.
    bool AutoCheck;
    // Enabled and Visible are independent: ActionLastSaved starts shown but greyed,
    // ActionFullScreen usable but hidden, and the four steps through the folder's files both
    // hidden and disabled.
    bool Enabled;
    bool Visible;
  };
  const TDesign designs[] = {
      {&ActionExit, "ActionExit", "Exit", "Exit|Exit. Alt+X", -1, false, true, true},
      {&ActionHelp, "ActionHelp", "Help", "Help|Help. F1", -1, false, true, true},
      {&ActionGamers, "ActionGamers", "Gamer", "", -1, true, true, true},
      {&ActionButtons, "ActionButtons", "Hide buttons", "", -1, true, true, false},
      {&ActionFullScreen, "ActionFullScreen", "Full Screen", "Full screen|Full Screen View. Ctrl+J",
       234, true, true, false},
      {&ActionEffects, "ActionEffects", "Image Effects", "Effects|Image Effects. Ctrl+E", 222, true,
       true, true},
      {&ActionMark, "ActionMark", "Watermark", "Watermark|Watermark. Ctrl+W", 199, true, true,
       true},
      {&ActionLastSaved, "ActionLastSaved", "Last Saved", "Last saved|Last Saved. Ctrl+L", 87, true,
       false, true},
      {&ActionCaptureImage, "ActionCaptureImage", "Image",
       "Capture|Capture an Image. Save and FTP upload, if enabled. Ctrl+I", -1, false, true, true},
      {&ActionCycleFile, "ActionCycleFile", "Image Cycle", "Cycle|Image Cycle. Ctrl+Y", -1, true,
       true, false},
      {&ActionFirstFile, "ActionFirstFile", "First Image", "First|First Image. Home", -1, false,
       false, false},
      {&ActionNextFile, "ActionNextFile", "Next Image", "Next|Next Image. Right Arrow", -1, false,
       false, false},
      {&ActionPriorFile, "ActionPriorFile", "Prior Image", "Prior|Prior Image. Left Arrow", -1,
       false, false, false},
      {&ActionLastFile, "ActionLastFile", "Last Image", "Last|Last Image. End", -1, false, false,
       false},
      {&ActionSeparatorFiles, "ActionSeparatorFiles", "|", "", -1, false, false, false},
  };
  for (const TDesign& design : designs) {
    TAction* action = AddToolBarAction(design.Name, design.Caption, design.Hint);
    action->SetImageIndex(design.ImageIndex);
    action->SetAutoCheck(design.AutoCheck);
    action->SetEnabled(design.Enabled);
    action->SetVisible(design.Visible);
    *design.Action = action;
  }
  // Possible only after the loop, which sets the member. As the action checks itself, its first
  // execution switches the cycle off.
  ActionCycleFile->SetChecked(true);
}

// Only makes and configures the components; no step here asks for a connection or starts the
// server.
void TDataModule1::CreateNetwork() {
  HTTPServer = new TIdHTTPServer(this);
  HTTPServer->SetName("HTTPServer");
  IdFTP1 = new TIdFTP(this);
  IdFTP1->SetName("IdFTP1");
  IdHTTPClient = new TIdHTTP(this);
  IdHTTPClient->SetName("IdHTTPClient");
  // A relay fetch gives up after 20 s of silence, and after 20 s in all however the peer
  // drips its answer.
  IdHTTPClient->ReadTimeout = 20000;
  // ReadTimeout alone would not end a slow answer: a peer sending one byte every 5 s never reaches
  // 20 s of silence, but this limit still stops it.
  IdHTTPClient->RequestTimeout = 20000;
  SMTP = new TIdSMTP(this);
  SMTP->SetName("SMTP");
  SMTP->MailAgent = "Quellor Software Mail Agent";
  // A mail server that cannot be reached in 30 s, or falls silent for a minute, fails the send.
  SMTP->ConnectTimeout = 30000;
  SMTP->ReadTimeout = 60000;
  Msg = new TIdMessage(this);
  Msg->SetName("Msg");
  IdMsgSend = new TIdMessage(this);
  IdMsgSend->SetName("IdMsgSend");
  // In Indy, this component keeps the main thread handling its messages while a blocking network
  // call runs there.
  IdAntiFreeze1 = new TIdAntiFreeze(this);
  IdAntiFreeze1->SetName("IdAntiFreeze1");
}

void TDataModule1::CreateTray() {
  PopupMenuTray = new TPopupMenu(this);
  PopupMenuTray->SetName("PopupMenuTray");
  MenuItemOpen = NewMenuItem(PopupMenuTray, "MenuItemOpen", "Open");
  MenuItemOpen->SetDefault(true);
  MenuItemSeparator = NewMenuItem(PopupMenuTray, "MenuItemSeparator", "-");
  MenuItemExit = NewMenuItem(PopupMenuTray, "MenuItemExit", "Exit");
  MenuItemExit->SetHint("Application Close");
  PopupFull = new TPopupMenu(this);
  PopupFull->SetName("PopupFull");
  NormalView = NewMenuItem(PopupFull, "NormalView", "Normal View");
  NormalView->SetHint("Normal View");
  NormalView->SetDefault(true);
  Minimize = NewMenuItem(PopupFull, "Minimize", "Minimize");
  Minimize->SetHint("Minimize application");
  // The caption stays empty because the action assigned next supplies it, along with its state.
  // ActionEffects must exist by now, so CreateActions has to run before this method.
  ImageEffects = NewMenuItem(PopupFull, "ImageEffects", "");
  ImageEffects->SetAction(ActionEffects);
  // No member keeps this separator; it is reached only through the menu.
  NewMenuItem(PopupFull, "SeparatorFull", "-");
  Exit = NewMenuItem(PopupFull, "Exit", "Exit");
  Exit->SetHint("Application Close");

  TrayIcon = new TTrayIcon(this);
  TrayIcon->SetName("TrayIcon");
  TrayIcon->SetHint("Quellor VadOze");
  TrayIcon->SetPopupMenu(PopupMenuTray);
  TrayIcon->SetHide(true);
  TrayIcon->RestoreOn = imLeftDblClick;
  TrayIcon->PopupMenuOn = imRightClickUp;
}

void TDataModule1::CreateDialogs() {
  OpenDialogLogFile = new TOpenDialog(this);
  OpenDialogLogFile->SetName("OpenDialogLogFile");
  OpenDialogLogFile->SetFilter("Log Files(*.log)|*.log");
  OpenPictureDialogPictureStamp = new TOpenPictureDialog(this);
  OpenPictureDialogPictureStamp->SetName("OpenPictureDialogPictureStamp");
  OpenPictureDialogPictureStamp->SetTitle("Select picture");
  // A filter is a list of pairs, a description and its patterns, parted by "|"; patterns within a
  // pair are parted by ";". A new file type goes both into the first pair and into one of its own.
  OpenPictureDialogPictureStamp->SetFilter(
      "All supported files|*.bmp;*.jpg;*.gif;*.png;*.tif;*.ico|Bitmaps (*.bmp)|*.bmp|"
      "Jpeg(*.jpg)|*.jpg|Gif(*.gif)|*.gif|Png(*.png)|*.png|Tiff(*.tif)|*.tif|Icon(*.ico)|*.ico");
  OpenPictureDialogAlphaBlend = new TOpenPictureDialog(this);
  OpenPictureDialogAlphaBlend->SetName("OpenPictureDialogAlphaBlend");
  OpenPictureDialogAlphaBlend->SetTitle("Select picture");
  OpenPictureDialogAlphaBlend->SetFilter(
      "All supported files|*.bmp;*.jpg;*.ico;|Bitmaps (*.bmp)|*.bmp|Jpeg(*.jpg)|*.jpg|Icon(*.ico)|"
      "*.ico");
  SavePictureDialogImage = new TSavePictureDialog(this);
  SavePictureDialogImage->SetName("SavePictureDialogImage");
  SavePictureDialogImage->SetFilter("JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
  // ofNoChangeDir keeps the process's current folder where it was, so relative paths mean the same
  // after the dialog closes.
  SavePictureDialogImage->SetOptions({ofHideReadOnly, ofNoChangeDir, ofEnableSizing});
  // The pickers of the motion reaction's program and sounds keep the current folder.
  const TOpenOptions pickerOptions = {ofHideReadOnly, ofNoChangeDir, ofEnableSizing};
  OpenDialogLaunch = new TOpenDialog(this);
  OpenDialogLaunch->SetName("OpenDialogLaunch");
  OpenDialogLaunch->SetFilter("All Files(*.*)|*.*");
  OpenDialogLaunch->SetOptions(pickerOptions);
  OpenDialogSoundFile = new TOpenDialog(this);
  OpenDialogSoundFile->SetName("OpenDialogSoundFile");
  // The first pair offers the three sound types together, so other files are not listed under it.
  OpenDialogSoundFile->SetFilter(
      "All Files|*.wav;*.mid;*.mp3;|Wav Files(*.wav)|*.wav|Midi Files(*.mid)|*.mid|MP3 "
      "Files(*.mp3)|*.mp3");
  OpenDialogSoundFile->SetOptions(pickerOptions);
}
