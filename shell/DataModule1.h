#pragma once
// The program's data module: the timers, actions, network components, tray icon, menus,
// dialogs and image lists that the main window and its handlers share. It is created before
// the main window and lives as long as it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/DataModule.h"
#include "pipeline/FailureSeries.h"
#include "pipeline/FolderSource.h"
#include "platform/IdFTP.h"

class TTimer;
class TActionManager;
class TActionList;
class TAction;
class TIdHTTPServer;
class TIdHTTP;
class TRelayFetch;
class TIdSMTP;
class TIdMessage;
class TIdAntiFreeze;
class TTrayIcon;
class TPopupMenu;
class TMenuItem;
class TOpenDialog;
class TOpenPictureDialog;
class TSavePictureDialog;
class TImageList;
class TForm;
class TActionClientItem;
class TIdPeerThread;
class TIdHTTPRequestInfo;
class TIdHTTPResponseInfo;
class THttpServing;
class TPictureServerAnswer;
class TConnectionRows;
class TCaptureWindow;

class TDataModule1 : public TDataModule {
  FW_CLASS(TDataModule1, TDataModule)
 public:
  explicit TDataModule1(TComponent* AOwner);
  // A relay fetch still running is stopped before the client it uses goes.
  ~TDataModule1() override;

  // Timers; every one starts disabled.
  TTimer* Timer1;
  TTimer* TimerFTP;
  TTimer* TimerSaveLocally;
  TTimer* TimerMotion;
  TTimer* TimerPreview;
  TTimer* TimerInLive;
  TTimer* TimerIconInfo;
  TTimer* TimerDelayPicture;
  TTimer* TimerAlbum;
  TTimer* TimerHTTPConnections;
  TTimer* TimerRefreshMain;
  TTimer* TimerMovie;
  TTimer* TimerImageSlide;
  TTimer* TimerDelayPreview;
  TTimer* TimerMessagePer;
  TTimer* TimerScreenSaver15;
  TTimer* TimerScreenSaver1;

  // Actions, one manager per tool bar.
  TActionManager* ActionManagerVadOze;
  TActionManager* ActionManagerAlbum;
  TActionManager* ActionManagerImage;
  TActionList* alGeneral;
  TAction* acActivate;
  // The shell's actions on ActionToolBar2.
  TAction* ActionExit;
  TAction* ActionHelp;
  TAction* ActionGamers;
  TAction* ActionButtons;
  TAction* ActionFullScreen;
  TAction* ActionEffects;
  TAction* ActionMark;
  TAction* ActionLastSaved;
  // The Image page's effects toggle, mirroring the album "Enable Image Effects" row.
  TAction* ActionImageEffects;
  // The Image page's actions on ActionToolBarImage (album/ImagePage*.cpp).
  TAction* ActionFirstImage;
  TAction* ActionPrevImage;
  TAction* ActionNextImage;
  TAction* ActionLastImage;
  TAction* ActionSlideImage;
  TAction* ActionIncImage;
  TAction* ActionDecImage;
  TAction* ActionRealImage;
  TAction* ActionSaveImage;
  TAction* ActionCopyImage;
  TAction* ActionDeleteImage;
  void ActionImageEffectsExecute(TObject* Sender);
  void ActionFirstImageExecute(TObject* Sender);
  void ActionPrevImageExecute(TObject* Sender);
  void ActionNextImageExecute(TObject* Sender);
  void ActionLastImageExecute(TObject* Sender);
  void ActionSlideImageExecute(TObject* Sender);
  void TimerImageSlideTimer(TObject* Sender);
  void ActionIncImageExecute(TObject* Sender);
  void ActionDecImageExecute(TObject* Sender);
  void ActionRealImageExecute(TObject* Sender);
  void ActionSaveImageExecute(TObject* Sender);
  void ActionCopyImageExecute(TObject* Sender);
  void ActionDeleteImageExecute(TObject* Sender);
  // ActionDelete of the Album page's tool bar.
  void ActionDeleteExecute(TObject* Sender);
  // The video source and video size actions; the sources and sizes are the entries of the
  // drop-down menus of ActionVideoSource and ActionVideoWindowSize.
  TAction* ActionVideoSource;
  TAction* ActionSourceVadoze;
  TAction* ActionSourcePipe;
  TAction* ActionSourceDesktop;
  TAction* ActionSourceFolder;
  TAction* ActionVideoWindowSize;
  TAction* Action160x120;
  TAction* Action176x144;
  TAction* Action320x240;
  TAction* Action352x288;
  TAction* Action640x480;
  TAction* ActionCaptureImage;
  // The folder source's navigation, shown only with that source.
  TAction* ActionCycleFile;
  TAction* ActionFirstFile;
  TAction* ActionNextFile;
  TAction* ActionPriorFile;
  TAction* ActionLastFile;
  TAction* ActionSeparatorFiles;

  // Network.
  TIdHTTPServer* HTTPServer;
  TIdFTP* IdFTP1;
  TIdHTTP* IdHTTPClient;
  TIdSMTP* SMTP;
  TIdMessage* Msg;
  TIdMessage* IdMsgSend;
  TIdAntiFreeze* IdAntiFreeze1;

  // Tray icon and pop-up menus.
  TTrayIcon* TrayIcon;
  TPopupMenu* PopupMenuTray;
  TMenuItem* MenuItemOpen;
  TMenuItem* MenuItemSeparator;
  TMenuItem* MenuItemExit;
  // The full-screen form's menu.
  TPopupMenu* PopupFull;
  TMenuItem* NormalView;
  TMenuItem* Minimize;
  TMenuItem* ImageEffects;
  TMenuItem* Exit;

  // Dialogs.
  TOpenDialog* OpenDialogLogFile;
  TOpenPictureDialog* OpenPictureDialogPictureStamp;
  TOpenPictureDialog* OpenPictureDialogAlphaBlend;
  TSavePictureDialog* SavePictureDialogImage;
  TOpenDialog* OpenDialogLaunch;
  TOpenDialog* OpenDialogSoundFile;

  // Image lists.
  TImageList* ImageListTriangle;
  TImageList* ImageList1;

  // The movie and the capture driver's dialogs (pipeline/CaptureActions.cpp).
  TAction* ActionVideoOptions;
  TAction* ActionFormatSetup;
  TAction* ActionSourceSetup;
  TAction* ActionVideoOutput;
  TAction* ActionVideoCompression;
  TAction* ActionMovie;

  TForm* FFullScreenForm = nullptr;
  // Zoom of the Image page's movie and picture in percent of their own size (0 = own size),
  // and the step of each zoom.
  int FZoomStepMovie = 5;
  int FZoomStepPicture = 5;
  int FFtpTimeoutTicks = 0;
  double FFtpSpeed = 0;
  double FFtpStartTime = 0;
  int FFtpWorkMax = 0;
  bool FToolMenuHot = false;
  bool FFullScreenBusy = false;
  bool FFtpConnecting = false;
  bool FToolBarScanBusy = false;
  int FZoomPercentMovie = 0;
  int FZoomPercentPicture = 0;
  int FMotionLabelLeft = 0;
  int FMotionLabelTop = 0;
  int FDirectSaveNumber = 1;
  // The save cycle's failures since its last picture written.
  TFailureSeries FSaveFailures;
  bool FMotionMailAllowed = true;
  // The folder source's pending step, a TDirectoryCommand (pipeline/FolderSource.h).
  int FDirectoryCommand = dcNone;

  // The frame cycle.
  // One preview tick: a frame of the current source, unless paused or a menu is hovered.
  void TimerPreviewTimer(TObject* Sender);
  // Timer1: a composition each second while no driver is connected.
  void TimerRefreshImageMain(TObject* Sender);
  // One preview tick at once, on request.
  void TimerRefreshMainTimer(TObject* Sender);
  // Sets FToolMenuHot while the cursor rests on a drop-down menu item of a shown tool bar.
  void PauseWhileMenuHovered();
  void ToolbarHoverProbe(TActionClientItem* Item);

  // The picture server, its address actions and its connection list (pipeline/).
  TAction* ActionHTTPServer;
  TAction* ActionRunBrowser;
  TAction* ActionHTTPCopyClipboard;
  // The server's handlers, for a caller of another thread; the server itself calls
  // FPictureServer and FConnectionRows, which read nothing of the window or of this module.
  void HTTPServerCommandGet(TIdPeerThread* AThread, TIdHTTPRequestInfo* ARequestInfo,
                            TIdHTTPResponseInfo* AResponseInfo);
  void HTTPServerConnect(TIdPeerThread* AThread);
  void HTTPServerDisconnect(TIdPeerThread* AThread);
  void acActivateExecute(TObject* Sender);
  void TimerDelayPictureTimer(TObject* Sender);
  void TimerHTTPConnectionsTimer(TObject* Sender);
  void ActionHTTPServerExecute(TObject* Sender);
  void ActionRunBrowserExecute(TObject* Sender);
  void ActionHTTPCopyClipboardExecute(TObject* Sender);
  std::shared_ptr<THttpServing> FHttpServing;
  std::shared_ptr<TPictureServerAnswer> FPictureServer;
  std::shared_ptr<TConnectionRows> FConnectionRows;
  // The video source and video size actions (pipeline/SourceSwitch.cpp, VideoSize.cpp).
  void ActionVideoSourceExecute(TObject* Sender);
  void ActionSourceVadozeExecute(TObject* Sender);
  void ActionSourcePipeExecute(TObject* Sender);
  void ActionSourceDesktopExecute(TObject* Sender);
  void ActionSourceFolderExecute(TObject* Sender);
  // The next entry of the size list, applied; with a connected driver its answer is final.
  void ActionVideoWindowSizeExecute(TObject* Sender);
  void Action160x120Execute(TObject* Sender);
  void Action176x144Execute(TObject* Sender);
  void Action320x240Execute(TObject* Sender);
  void Action352x288Execute(TObject* Sender);
  void Action640x480Execute(TObject* Sender);
  // The save cycle (pipeline/SaveCycle.cpp).
  void TimerSaveLocallyTimer(TObject* Sender);
  // One run: the current picture into the picture folder. Raises on an unexpected failure.
  void SavePictureCycle();
  // Text in the error history, and Status (when there is one) on the status line, once for
  // a series of failures.
  void ReportSaveFailure(const std::string& Text, const std::string& Status = "");
  void ActionCaptureImageExecute(TObject* Sender);
  // The upload cycle (pipeline/UploadCycle.cpp).
  void TimerFTPTimer(TObject* Sender);
  // One run: the current picture to the FTP server. Raises on an unexpected failure.
  void UploadPictureCycle();
  // The upload cycle's failures since its last whole upload, its FTP rows' change or the
  // upload switched off.
  TFailureSeries FFtpFailures;

 private:
  // The steps of one upload run.
  bool TakeUploadPicture(std::string& Content);
  bool ConnectFtpServer();
  // Shows Kind on the status line (unless ShowStatus is off), and Kind with its Cause in the
  // error history unless the series has reported that text already: a missing folder fails
  // every run alike.
  void ReportFtpFailure(const std::string& Kind, const std::string& Cause = "",
                        bool ShowStatus = true);
  // The FTP rows as the series found them.
  std::string FFtpSeriesRows;

 public:
  void IdFTP1WorkBegin(TObject* Sender, TWorkMode AWorkMode, int64_t AWorkCountMax);
  void IdFTP1Work(TObject* Sender, TWorkMode AWorkMode, int64_t AWorkCount);
  void IdFTP1WorkEnd(TObject* Sender, TWorkMode AWorkMode);
  void IdFTP1Connected(TObject* Sender);
  void IdFTP1Disconnected(TObject* Sender);
  // Timer1's second duty: breaks off an FTP connect that outlasts "FTPTimeout".
  void FtpConnectWatchdog();

  // Dial-up or hang-up (pipeline/DialUp.cpp).
  TAction* ActionHangUp;
  void ActionHangUpExecute(TObject* Sender);

  // The relay source (pipeline/RelayClient.cpp), one step a preview tick: the picture of the
  // fetch finished since the last tick goes into the capture bitmap (the error picture when
  // the peer failed), and the next fetch starts unless one still runs.
  void FetchRelayFrame();
  // The first half of that step; false while a fetch runs or when none ran.
  bool TakeRelayFrame();
  // Breaks a running fetch off and waits for its thread; its outcome is taken at the next
  // tick.
  void StopRelayFetch();
  std::unique_ptr<TRelayFetch> FRelayFetch;
  // Set by a failed or timed-out fetch, cleared by a good one: one error-history line a
  // series.
  bool FRelayFailing = false;
  void ReportRelayOutage(const std::string& Cause);

  // E-mail (pipeline/Email.cpp): the address mail, the photo now and the album picture.
  TAction* ActionSendEmail;
  TAction* ActionSendEmailInstant;
  TAction* ActionSendEmailImage;
  void ActionSendEmailExecute(TObject* Sender);
  void ActionSendEmailInstantExecute(TObject* Sender);
  void ActionSendEmailImageExecute(TObject* Sender);

  // The folder source's navigation (pipeline/FolderSource.cpp).
  void ActionCycleFileExecute(TObject* Sender);
  void ActionFirstFileExecute(TObject* Sender);
  void ActionNextFileExecute(TObject* Sender);
  void ActionPriorFileExecute(TObject* Sender);
  void ActionLastFileExecute(TObject* Sender);
  void ActionSeparatorFilesExecute(TObject* Sender);

  // The motion reaction and the movie (pipeline/MotionReaction.cpp, MovieRecording.cpp).
  // One reaction, guarded by FMotionBusy; a failure is reported in the error history.
  void TimerMotionTimer(TObject* Sender);
  // The reaction itself, also the movie made by hand while ActionMovie is checked. Raises on
  // an unexpected failure.
  void ReactToMotion();
  // The end of the motion indication and of a movie made by hand.
  void TimerMovieTimer(TObject* Sender);
  // Opens the alarm mail gate again.
  void TimerMessagePerTimer(TObject* Sender);
  // A movie made by hand: the indication shows "movie" and the reaction runs at once.
  void ActionMovieExecute(TObject* Sender);
  // The capture driver's dialogs and the live view behind the source dialog
  // (pipeline/CaptureDialogs.cpp), and the liveness watchdog (pipeline/LivenessWatchdog.cpp).
  void ActionVideoOptionsExecute(TObject* Sender);
  void ActionFormatSetupExecute(TObject* Sender);
  void ActionSourceSetupExecute(TObject* Sender);
  void ActionVideoOutputExecute(TObject* Sender);
  void ActionVideoCompressionExecute(TObject* Sender);
  void TimerDelayPreviewTimer(TObject* Sender);
  void TimerInLiveTimer(TObject* Sender);

  // The album page's actions on ActionToolBar3 (album/AlbumActions.cpp).
  TAction* ActionHome;
  TAction* ActionBack;
  TAction* ActionRefresh;
  TAction* ActionDelete;
  TAction* ActionViewAlbum;
  TAction* ActionIcon;
  TAction* ActionSmallIcon;
  TAction* ActionList;
  TAction* ActionReport;
  TAction* ActionSorted;
  void DataModuleCreate(TObject* Sender);
  void ActionHomeExecute(TObject* Sender);
  void ActionBackExecute(TObject* Sender);
  void ActionBackUpdate(TObject* Sender);
  void ActionRefreshExecute(TObject* Sender);
  void ActionViewAlbumExecute(TObject* Sender);
  // The four view styles: each action sets the style of its Tag.
  void ActionIconExecute(TObject* Sender);
  void ActionIconUpdate(TObject* Sender);
  void ActionSortedExecute(TObject* Sender);

  // Printing the Image page's picture and making it the desktop wallpaper (album/).
  TAction* ActionPrint;
  TAction* ActionWallpaper;
  TAction* ActionWallpaperCenter;
  TAction* ActionWallpaperStretch;
  TAction* ActionWallpaperCopying;
  TAction* ActionWallpaperReturn;
  void ActionPrintExecute(TObject* Sender);
  void ActionWallpaperCenterExecute(TObject* Sender);
  void ActionWallpaperStretchExecute(TObject* Sender);
  void ActionWallpaperCopyingExecute(TObject* Sender);
  void ActionWallpaperReturnExecute(TObject* Sender);

 private:
  void CreateTimers();
  void CreatePrintActions();
  // The three set actions: one routine over the desktop's two style values.
  void SetImageWallpaper(const std::string& WallpaperStyle, const std::string& TileWallpaper);
  void ConnectFrameCycle();
  void CreatePictureServer();
  void ReplaceBoundPort(int ErrorCode, const std::string& Reason);
  void ConnectSaveCycle();
  void ConnectUploadCycle();
  void ConnectFolderSource();
  void CreateDialUpAction();
  void CreateEmailActions();
  void CreateAlbumActions();
  void FitGamerViewToVideo();
  void NavigateDirectory(int Command);
  // Grabs one frame of the connected driver and waits, boundedly, for the grab to end.
  void GrabDriverFrame();
  void CreateActions();
  void CreateImagePageActions();
  void CreateShellActions();
  // An action of the live page's tool-bar manager, named, captioned and hinted.
  TAction* AddToolBarAction(const char* Name, const char* Caption, const char* Hint);
  // The same with its tag, run by Execute.
  TAction* AddToolBarAction(const char* Name, const char* Caption, const char* Hint, int ActionTag,
                            void (TDataModule1::*Execute)(TObject*));
  void CreateVideoActions();
  void SelectSource(const char* Source);
  void SelectVideoSize(const char* Size);
  void CreateNetwork();
  void CreateTray();
  void CreateDialogs();
  void CreateCaptureActions();
  void ConnectCaptureDialogs();
  void ConnectLivenessWatchdog();
  void ConnectMotionReaction();
  void LaunchMotionProgram();
  void SendMotionMail();
  void ForceMotionCycles();
  // The movie into the movie folder, and what it takes to record one into FileName; true
  // when the recording ended by its time limit with frames in it and without a failure.
  void RecordMotionMovie();
  bool RecordMovie(const std::string& FileName);
  bool StartMovieCapture(TCaptureWindow& Window, std::chrono::steady_clock::time_point Deadline);
  void StopCapture(TCaptureWindow& Window);
  void ReportSilentMovie(const std::string& Cause);
  bool FSilentMovieReported = false;
  void ReportLostSound(const std::string& Cause);
  bool FLostSoundReported = false;
};

extern TDataModule1* DataModule1;

// The data module's action of that name; nullptr when it has none (or there is no data module).
TAction* ModuleAction(const char* Name);
// Shows or hides the data module's action of that name, if it has one: some actions come with
// parts of the program that are not always there.
void ShowModuleAction(const char* Name, bool Visible);
