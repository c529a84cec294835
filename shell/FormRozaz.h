#pragma once
// The main window: title buttons over three pages (live video with the options, album,
// image), the status bars, and the members the handlers of every subsystem share.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Form.h"
#include "pipeline/FolderSource.h"
#include "pipeline/core/FrameSettings.h"
#include "platform/CaptureTypes.h"
#include "platform/DesktopActivity.h"
#include "platform/MediaPlayer.h"
#include "platform/RemoteAccess.h"
#include "platform/ScreenGrab.h"
#include "shell/CaptionColumn.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionRows.h"
#include "shell/OptionTreeBuilder.h"

class TPageControl;
class TTimer;
class TTabSheet;
class TShellComboBox;
class TShellTreeView;
class TShellListView;
class TSplitter;
struct TShellFolder;
class TTrackBar;
class TActionToolBar;
class TProgressBar;
class TBitmap;
class TPicture;
class TStringList;
class TMemoryStream;
class TCriticalSection;
class TfcPanel;
class TfcLabel;
class TfcGroupBox;
class TfcShapeBtn;
class TfcImageBtn;
class TfcButtonGroup;
class TfcOutlookBar;
class TfcOutlookPanel;
class TfcStatusBar;
class TfcCustomStatusBar;
class TfcStatusPanel;
class TfcImager;
class TwwDataInspector;
class TfcCustomButtonGroup;
class TfcButtonGroupItem;
class TwwInspectorItem;
class TwwDBComboBox;
class TErrorHistory;
class TOpenDialog;
class TCurrentFrame;
class TFrameEncoder;
class TCaptureWindow;

class TFormRozaz : public TForm {
  FW_CLASS(TFormRozaz, TForm)
 public:
  explicit TFormRozaz(TComponent* AOwner);
  ~TFormRozaz() override;

  // Title panel.
  TfcPanel* fcPanelTitle;
  TfcButtonGroup* fcButtonGroupTitle;
  TfcShapeBtn* fcButtonGroupTitlefcShapeBtnVadOze;
  TfcShapeBtn* fcButtonGroupTitlefcShapeBtnAlbum;
  TfcShapeBtn* fcButtonGroupTitlefcShapeBtnImage;
  TfcShapeBtn* fcShapeBtnExit;
  TfcPanel* fcPanelQuellorVadOze;
  TfcLabel* fcLabelQuellorVadOze;

  // Pages.
  TPageControl* PageControl1;
  TTabSheet* TabSheetVadOze;
  TTabSheet* TabSheetAlbum;
  TTabSheet* TabSheetImage;

  // VadOze page: options, splitter, video.
  TfcPanel* fcPanelInspector;
  TfcOutlookBar* fcOutlookBar1;
  TfcShapeBtn* fcOutlookBar1fcShapeBtnVadoze;
  TfcShapeBtn* fcOutlookBar1fcShapeBtnAbout;
  TfcOutlookPanel* OutlookPanel1;
  TfcOutlookPanel* OutlookPanel4;
  TwwDataInspector* InspectorOptions;
  TfcImageBtn* fcImageBtnExpand;
  TSplitter* Splitter1;
  TfcImageBtn* fcImageBtnHide;
  TfcPanel* fcPanelVideo;
  TActionToolBar* ActionToolBar2;
  TfcPanel* fcPanelContain;
  TfcPanel* fcPanel1;
  TfcImager* ImageMain;
  TfcImager* ImageLastShot;
  TfcGroupBox* fcGroupBoxButtons;
  TfcLabel* fcLabelFtp;
  TfcLabel* fcLabelHttp;
  TfcLabel* fcLabelFile;
  TfcLabel* fcLabelMotion;
  TfcShapeBtn* fcShapeBtnFtp;
  TfcShapeBtn* fcShapeBtnHttp;
  TfcShapeBtn* fcShapeBtnLocally;
  TfcShapeBtn* fcShapeBtnMotion;

  // Album page: the folder views.
  TfcPanel* fcPanelAlbumLeft;
  TShellComboBox* ShellComboBox1;
  TShellTreeView* ShellTreeView1;
  TSplitter* Splitter2;
  TfcPanel* fcPanelAlbumMain;
  TShellListView* ShellListView1;

  // Album page: the picture preview, the statistics and the tool bar (album/AlbumPage*.cpp,
  // album/AlbumList*.cpp).
  TfcImager* fcImagerAlbumPreview;
  TfcPanel* fcPanelStatisticsImage;
  TfcLabel* fcLabelName;
  TfcLabel* fcLabelSize;
  TfcLabel* fcLabelKB;
  TfcPanel* fcPanelStatisticsAVI;
  TfcLabel* fcLabelAVIName;
  TfcLabel* fcLabelAVISize;
  TfcLabel* fcLabelAVILength;
  TfcLabel* fcLabelAVICurrent;
  TfcLabel* fcLabelAVIKB;
  TActionToolBar* ActionToolBar3;
  // Image page: the statistics beside the picture and the movie, the options splitter and
  // its hide button.
  TfcPanel* fcPanelStatisticsImageImage;
  TfcLabel* fcLabelImageName;
  TfcLabel* fcLabelImageSize;
  TfcLabel* fcLabelImageCount;
  TfcLabel* fcLabelImageKB;
  TfcPanel* fcPanelStatisticsAVIImage;
  TfcLabel* fcLabelAVIImageName;
  TfcLabel* fcLabelAVIImageSize;
  TfcLabel* fcLabelAVIImageLength;
  TfcLabel* fcLabelAVIImageCurrent;
  TfcLabel* fcLabelAVIImageCount;
  TfcLabel* fcLabelAVIImageKB;
  TSplitter* Splitter3;
  TfcImageBtn* fcImageBtnImageHide;

  // The album title button, the list's selection and its other events, the splitters.
  void ShellListView1Click(TObject* Sender);
  void ShellListView1AddFolder(TObject* Sender, TShellFolder* AFolder, bool& CanAdd);
  void ShellListView1ColumnClick(TObject* Sender, int Column);
  void ShellListView1DblClick(TObject* Sender);
  void ShellListView1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ShellListView1KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ShellListView1KeyPress(TObject* Sender, char& Key);
  void ShellListView1Exit(TObject* Sender);
  void ShellTreeView1Click(TObject* Sender);
  void ShellTreeView1DblClick(TObject* Sender);
  // Another folder's list does not hold the entry shown: its preview and names go.
  void ShellTreeView1Change(TObject* Sender);
  void Splitter2Moved(TObject* Sender);
  void Splitter3Moved(TObject* Sender);
  void fcImagerAlbumImageDblClick(TObject* Sender);
  void fcPanelAlbumImageDblClick(TObject* Sender);
  void fcImagerAlbumPreviewDblClick(TObject* Sender);
  // The album root on the first visit of the Album or Image page: "AlbumPathName", or the
  // program folder's "My Pictures", made when missing.
  void SetUpAlbumRoot();
  // The program folder's "My Pictures", made when missing.
  std::string AlbumHomeFolder();
  // Selects the first list row whose path is FAlbumFile; none when it is empty.
  void SelectAlbumFileRow();
  // Enables the Image page's actions for the list's rows and selection.
  void UpdateAlbumActions();
  // Narrows the Image page's options panel to nothing while a movie or nothing is chosen,
  // keeping its width in "PanelImageWidth"; RestoreImageOptionsPanel brings it back.
  void ParkImageOptionsPanel();
  void RestoreImageOptionsPanel();

  // Image page: the album picture and the image-effect options.
  TfcPanel* fcPanelAlbumImage;
  TfcImager* fcImagerAlbumImage;
  TfcPanel* fcPanelImage;
  TfcOutlookBar* fcOutlookBarImage;
  TwwDataInspector* InspectorImageEffects;

  // Album and Image pages: each page's movie player over its still frame (album/AlbumMovie*.cpp).
  TfcPanel* fcPanelAVIPreview;
  TfcImager* fcImagerAlbumStop;
  TTrackBar* TrackBarAlbum;
  TMediaPlayer* MediaPlayerAlbum;
  TfcPanel* fcPanelAVIImage;
  TfcImager* fcImagerImageStop;
  TTrackBar* TrackBarImage;
  TMediaPlayer* MediaPlayerImage;
  // Opens a selected movie in the player of the page showing and plays it; false when it
  // cannot be opened (logged, previews hidden).
  bool PreviewAlbumAvi(const std::string& FileName, long long KiloBytes);
  // Re-opens the movie of list row Row in the page's player, for the Play button.
  void OpenAlbumAvi(int Row);
  void MediaPlayerAlbumClick(TObject* Sender, TMPBtnType Button, bool& DoDefault);
  void MediaPlayerAlbumNotify(TObject* Sender);
  void ShowAviFrame();
  void TrackBarAlbumChange(TObject* Sender);
  void TimerAlbumTimer(TObject* Sender);
  void TabSheetAlbumExit(TObject* Sender);
  void TabSheetImageExit(TObject* Sender);
  // Closes both players before another entry is shown.
  void CloseAlbumPlayers();
  void HideAlbumPreviews();

  // Status.
  TfcStatusBar* fcStatusBar1;
  TfcStatusBar* fcStatusBarFTP;
  TProgressBar* ProgressBarFTP;

  // Relay picture.
  TfcImager* ImagePipeMsg;

  // Image page: its tool bar, the expand-all button of its options and their handlers; the
  // zoom, navigation, save, copy and delete of the album's current entry (album/ImagePage*.cpp).
  TActionToolBar* ActionToolBarImage = nullptr;
  TfcImageBtn* fcImageBtnImageExpand;
  TfcShapeBtn* fcShapeBtnImageEffects;
  void fcImageBtnImageExpandClick(TObject* Sender);
  void fcOutlookBarImageChange(TfcCustomButtonGroup* ButtonGroup, TfcButtonGroupItem* OldSelected,
                               TfcButtonGroupItem* Selected);
  void fcImageBtnImageHideClick(TObject* Sender);
  // The list's Del key: deletes the selected file after asking; true when the key is used.
  bool DeleteListFile();

  // Centres the video panel and the service buttons on the VadOze page.
  void ArrangePanels();
  // A normal window too small for the video and the service buttons under it grows until
  // they show whole, as far as the work area lets it; it never shrinks.
  void GrowWindowForVideo();
  void FormResize(TObject* Sender);
  void Splitter1Moved(TObject* Sender);
  // Expands or collapses every visible option row at once, following the button's Tag.
  void fcImageBtnExpandClick(TObject* Sender);
  void fcOutlookBar1Change(TfcCustomButtonGroup* ButtonGroup, TfcButtonGroupItem* OldSelected,
                           TfcButtonGroupItem* Selected);
  void fcButtonGroupTitlefcShapeBtnVadOzeClick(TObject* Sender);

  bool FWatermarkHasAlpha = false;
  bool FAlbumOpened = false;
  bool FAviFrameBusy = false;
  std::uint32_t FHelpCookie = 0;
  int FLastCursorX = 0;
  int FLastCursorY = 0;
  int FOptionsPanelWidth = 0;
  int FImagePanelWidth = 0;
  int FAlbumSplitterPos = 0;
  // The caption columns' widths as the user set them, whatever a parked panel lets them show.
  TCaptionColumn FOptionsCaptionColumn;
  TCaptionColumn FImageCaptionColumn;
  float FTextPosX = 0, FTextPosY = 0, FTimePosX = 0, FTimePosY = 0;
  float FPicturePosX = 0, FPicturePosY = 0;
  int FFrameCounter = 0;
  unsigned FSoundDeviceID = 0;
  std::string FDirectoryFile;
  TFailedReads FDirectoryFailures;
  // The folder of the picture the folder source shows, empty before its first composition
  // after a switch to it.
  std::string FFolderShown;
  std::string FCaptionBase;
  std::unique_ptr<TBitmap> FWatermark;
  // The watermark's pixels (24-bit, bottom-up, rows of exactly width x 3 bytes) and one alpha
  // byte a pixel; a blend keeps its own reference, so a new load never frees them under it.
  std::shared_ptr<const std::vector<uint8_t>> FWatermarkPixels;
  std::shared_ptr<const std::vector<uint8_t>> FWatermarkAlpha;
  bool FWatermarkLoading = false;
  int FDecodeMode = 0;
  int FOpenAviIndex = 0;
  bool FFtpTransferring = false;
  bool FReselectAlbumFile = false;
  bool FStarted = false;
  bool FUserActive = false;
  unsigned FSavedFtpInterval = 0;
  unsigned FSavedSaveInterval = 0;
  bool FForceFtp = false;
  bool FForceSave = false;
  bool FWindowShown = false;
  bool FLastShotCopying = false;
  std::unique_ptr<TStringList> FViewerPage;
  std::unique_ptr<TCriticalSection> FLock;
  std::string FLocalHostName = "0";
  std::string FServerPort;
  std::string FServerHost;
  std::unique_ptr<TPicture> FNoVideoPicture;
  // The composed picture the publishing consumers read under their holds.
  std::unique_ptr<TCurrentFrame> FCurrentFrame;
  // Its JPEG, made once per picture and quality for the server, the cycles and e-mail.
  std::unique_ptr<TFrameEncoder> FFrameEncoder;
  int FMotionFrameSize = 0;
  int FLiveFrameSize = 0;
  bool FMotionBusy = false;
  // The exit has run: the busy flags it set stay set.
  bool FShutDown = false;
  // The desktop session is ending: nobody is there to answer a box.
  bool FSessionEnding = false;
  // Failures of the driver or the movie file that streaming captures reported; the motion
  // movie keeps a recording only when none came during it.
  std::atomic<int> FStreamFailures{0};
  bool FFtpBusy = false;
  bool FConnectionsBusy = false;
  bool FSaveBusy = false;
  bool FPreviewPaused = false;
  bool FConnectBusy = false;
  bool FComposing = false;
  bool FLiveCheckBusy = false;
  bool FMinimized = false;
  int FOutFormatSize = 0;
  std::unique_ptr<TBitmap> FCaptureBitmap;
  // The raw frame of the last motion sample.
  std::vector<uint8_t> FMotionPrevFrame;
  // The current-frame picture's pixels at the last liveness check (24-bit, bottom row first;
  // FLiveFrameSize bytes), empty for none.
  std::vector<uint8_t> FLivePrevFrame;
  // The capture driver's window: made by a connect, kept by a disconnect, gone after a failed
  // connect and at exit; none before the first connect. A grab in progress shares it, so a
  // connect run from the grab's message processing cannot free it under the grab.
  std::shared_ptr<TCaptureWindow> FCaptureWnd;
  TCaptureStatus FCaptureStatus;
  // The screen the "Desktop" source copies from.
  TScreenGrab FScreenDC;
  // The canvas of the full-screen form while full screen is on.
  TCanvas* FFullScreenDC = nullptr;
  bool FDriverConnected = false;
  bool FExitRequested = false;
  bool FViewSwitching = false;
  // Start-up fitted the saved geometry before the window manager had framed the window; and
  // whether it moved the saved place onto the work area.
  bool FFitOnceFramed = false;
  bool FSavedPlaceFitted = false;
  int FVideoWidth = 0;
  int FVideoHeight = 0;
  std::string FAlbumFile;
  std::shared_ptr<TStringList> FConnections;

  // Status line, error history, tray icon and autostart.
  // Appends to the error history; safe from any thread.
  void WriteErrorLog(const std::string& Text);
  // Shows "  " + Text in the first status panel in place of the hints for ten seconds from
  // the first of a series of messages; safe from any thread.
  void ShowStatusMessage(const std::string& Text);
  void TimerIconInfoTimer(TObject* Sender);
  void InspectorOptionsItems0Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems0Items2ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems0Items3ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  // Adds the program to the desktop's autostart list, or takes it off.
  void SetAutostart(bool On);
  void TrayIconRestore(TObject* Sender);
  void TrayIconMinimize(TObject* Sender);
  void Open1Click(TObject* Sender);
  void Close1Click(TObject* Sender);
  void PopupMenuTrayPopup(TObject* Sender);
  // The menu closed, chosen or dismissed: the picture the opening held goes on.
  void PopupMenuTrayClose(TObject* Sender);
  // Gives Control the focus when its window is on the screen and can take it: a window in the
  // tray, one disabled under a modal window, or the main window before it was first shown
  // keeps the focus where it is.
  void FocusIfShown(TWinControl* Control);
  // The tray menu's opening paused the preview (it was not paused already).
  bool FTrayMenuPaused = false;
  std::shared_ptr<TErrorHistory> FErrorHistory;
  // The "Log File" row's chooser and the status bar's draw hook.
  void wwDBComboDlgLogFileCustomDlg(TObject* Sender);
  void wwDBComboDlgLogFileKeyPress(TObject* Sender, char& Key);
  void fcStatusBar1DrawPanel(TfcCustomStatusBar* StatusBar, TfcStatusPanel* Panel,
                             const TRect& Rect);
  void ConnectLogFileChooser();

  // The folder and file pickers of the path rows; their editors take no typing.
  void wwDBComboDlgLocallyFileCustomDlg(TObject* Sender);
  void wwDBComboDlgMotionCustomDlg(TObject* Sender);
  void wwDBComboDlgLaunchCustomDlg(TObject* Sender);
  void wwDBComboDlgSoundNameCustomDlg(TObject* Sender);
  void wwDBComboDlgCaptureSoundFileNameCustomDlg(TObject* Sender);
  void wwDBComboDlgLocallyFileKeyPress(TObject* Sender, char& Key);
  void wwDBComboDlgMotionKeyPress(TObject* Sender, char& Key);
  void wwDBComboDlgLaunchKeyPress(TObject* Sender, char& Key);
  void wwDBComboDlgSoundNameKeyPress(TObject* Sender, char& Key);
  void wwDBComboDlgCaptureSoundFileNameKeyPress(TObject* Sender, char& Key);
  void ConnectPathPickers();
  void PickFolder(TObject* Sender, const std::string& Key);
  void PickFile(TObject* Sender, TOpenDialog* Dialog, const std::string& Key);

  // The gamer view (FormRozazGamerView.cpp) and the tool bar's toggles.
  void InspectorOptionsItems12Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void InspectorOptionsItems12Items2ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void ActionGamersExecute(TObject* Sender);
  void ActionButtonsExecute(TObject* Sender);
  // The gamer view's window fitted around the video at its size.
  void FitWindowToVideo();
  void ImageMainDblClick(TObject* Sender);
  void ImageLastShotDblClick(TObject* Sender);
  void ActionEffectsExecute(TObject* Sender);
  void ActionLastSavedExecute(TObject* Sender);
  void ConnectGamerView();
  void ConnectToolbarToggles();
  void EnterGamerView();
  void LeaveGamerView();
  // A geometry option's number; -1 (not set) for a text that is none.
  int GeometryOption(const char* Key);
  void SetGeometryOption(const char* Key, int Value);
  // Width " x " height into Width and Height; a text without "x" leaves them and answers
  // true, one that is not two whole numbers above 0 answers false.
  static bool ReadVideoSize(const std::string& Text, int& Width, int& Height);
  // Puts FVideoWidth x FVideoHeight in force: a connected driver is asked for it and its
  // answer becomes the size; then the panels are laid out.
  void ApplyVideoSize();

  // The full-screen view (FormRozazFullScreen.cpp) and the screen-saver mode that shows it
  // after a time without activity on the desktop (FormRozazScreenSaver.cpp).
  void ActionFullScreenExecute(TObject* Sender);
  void InspectorOptionsItems13Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void FullScreenKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FullScreenClick(TObject* Sender);
  void PopupFullPopup(TObject* Sender);
  void NormalViewClick(TObject* Sender);
  void MinimizeClick(TObject* Sender);
  void ExitClick(TObject* Sender);
  void InspectorOptionsItems13Items2ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  // Whether the desktop's pointer moved or a key or button is down; always while the mode has
  // no source to watch.
  bool IsUserActive();
  void TimerScreenSaver1Timer(TObject* Sender);
  void TimerScreenSaver15Timer(TObject* Sender);
  void ConnectFullScreen();
  // The desktop's input while the screen-saver mode is on; none while it is off or where the
  // desktop cannot be watched.
  std::unique_ptr<TDesktopActivity> FScreenSaverLib;

  // Keyboard shortcuts and help.
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ActionHelpExecute(TObject* Sender);

  // Option hints and option-row painting of the two inspectors.
  void InspectorOptionsMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void InspectorImageEffectsMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void InspectorOptionsItems1Items11ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void InspectorOptionsDrawCaptionCell(TwwDataInspector* Sender, TwwInspectorItem* ObjItem,
                                       bool ASelected, TRect ACellRect, TRect& ACaptionRect,
                                       bool& DefaultTextDrawing);
  void InspectorImageEffectsDrawCaptionCell(TwwDataInspector* Sender, TwwInspectorItem* ObjItem,
                                            bool ASelected, TRect ACellRect, TRect& ACaptionRect,
                                            bool& DefaultTextDrawing);
  void InspectorOptionsDrawDataCell(TwwDataInspector* Sender, TwwInspectorItem* ObjItem,
                                    bool ASelected, TRect ACellRect, bool& DefaultDrawing);
  void InspectorImageEffectsDrawDataCell(TwwDataInspector* Sender, TwwInspectorItem* ObjItem,
                                         bool ASelected, TRect ACellRect, bool& DefaultDrawing);
  TPoint FOptionsHintPos{0, 0};
  TPoint FImageEffectsHintPos{0, 0};

  // Window appearance: stay on top, see-through video surround, translucency, font charset.
  void InspectorOptionsItems1Items8ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems12Items3ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void InspectorOptionsItems1Items7ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems1Items6ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void wwDBSpinEditTranslucentChange(TObject* Sender);
  void InspectorOptionsItems12Items1ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void wwDBSpinEditTranslucentGamerChange(TObject* Sender);
  void wwDBComboBoxCharSetChange(TObject* Sender);
  // Window alpha for a translucency percent: (100 - percent) * 255 * 0.01, truncated.
  static int TranslucencyToAlpha(double Percent);
  // Font character-set number of a "Charset" entry; ANSI_CHARSET for any other text.
  static TFontCharset CharsetOfName(const std::string& Name);
  void ConnectWindowAppearance();
  void ApplyStayOnTop(const char* Key);
  void ApplyTranslucencyValue(const char* SwitchKey, const char* SpinName);
  // The window alpha of the translucency editor's percent, held to the editor's limits.
  int TranslucencyAlpha(const char* SpinName);

  // Options panel hide button, the about page's links and the upload bar's colour.
  TfcLabel* fcLabelWebSite;
  TfcLabel* fcLabelForum;
  TfcLabel* fcLabelSupport;
  TfcLabel* fcLabelSales;
  TfcLabel* fcLabelInfo;
  void fcImageBtnHideClick(TObject* Sender);
  void fcLabelWebSiteClick(TObject* Sender);
  void fcLabelForumClick(TObject* Sender);
  void fcLabelSupportClick(TObject* Sender);
  void fcLabelSalesClick(TObject* Sender);
  void fcLabelInfoClick(TObject* Sender);
  void fcLabelWebSiteMouseEnter(TObject* Sender);
  void fcLabelWebSiteMouseLeave(TObject* Sender);
  void fcStatusBarFTPDrawPanel(TfcCustomStatusBar* StatusBar, TfcStatusPanel* Panel,
                               const TRect& Rect);
  void ConnectOptionsButtonAndLinks();
  void OpenLink(const std::string& Target);
  void HideAboutList();

  // Shutdown: closing hides to the tray; the exit path saves the settings and stops the work.
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void WMEndSession(TMessage& Message);
  void ActionExitExecute(TObject* Sender);
  void fcShapeBtnExitClick(TObject* Sender);
  void Dispatch(TMessage& Message) override;
  void ConnectShutdown();
  void MinimizeToTrayOrTaskBar();
  void KeepTypedTimeFormat();
  void AbortTransfers();

 private:
  // The steps of the exit path, in their order.
  void SaveWindowState();
  void SaveViewState();
  void CommitOpenRowEditor();
  void SaveSettingsFile();
  void StopServices();
  void HideTrayIcon();

 public:
  // The program folder, where "vz.ini" is written and the help file and the error history
  // chooser look; tests point it elsewhere.
  std::string FSettingsFolder;

  // Start-up: the settings file loaded, every option pushed into its editor, the timers,
  // the tray icon and the views, then FStarted (FormRozazStartup.cpp).
  void FormCreate(TObject* Sender);
  void wwDBComboBoxSelectDriverCloseUp(TObject* Sender, bool Select);
  void wwDBComboBoxSelectDriverKeyPress(TObject* Sender, char& Key);
  // Leaving a spin-edit row after start-up moves the focus out of the inspector.
  void InspectorSpinEditExit(TObject* Sender);
  TfcLabel* fcLabelBuildAbout = nullptr;
  std::unique_ptr<TMemoryStream> FFrameStream;

  // The capture driver and the decoding of its frames (pipeline/CaptureDriver.cpp).
  TCaptureDriverCaps FDriverCaps;
  // The connected driver's format and its length.
  TBitmapInfoHeader FInFormat;
  int FInFormatSize = 0;
  bool FUseDecoder = false;
  // The header of the decoded frame in the frame file.
  TBitmapInfoHeader FOutFormat;
  // Where the pixel area starts in FFrameStream; 0 while no decoding is set up.
  std::size_t FFramePixels = 0;
  // The bytes of a row of Bits bits, padded to a multiple of 4.
  static int DibRowBytes(int Bits);
  // An uncompressed header of Width x Height at BitCount bits a pixel.
  static void FillBitmapInfoHeader(TBitmapInfoHeader& Header, int Width, int Height, int BitCount);
  // Rebuilds the decoding set-up from the connected driver's format.
  void PrepareFrameDecoder();
  // Puts a delivered frame into FCaptureBitmap through the frame file; false when the frame
  // is dropped.
  bool DecodeCapturedFrame(const TVideoHeader& Header);
  // Lets the connected driver go: the preview stops and the motion controls are disabled.
  void DisconnectCaptureDriver();
  // Takes the video size from the driver, writes it into the size option and lays out.
  void ReadCaptureStatus();
  void InstallCaptureCallbacks(TCaptureWindow* Window);
  void RemoveCaptureCallbacks(TCaptureWindow* Window);
  // A grabbed frame, on the GUI thread: decoded and composed.
  void OnCaptureFrame(TCaptureWindow* Window, TVideoHeader* Header);
  // A frame of a stream, on the stream's thread: decoded and composed on the GUI thread, and
  // the composed picture written back into the frame that the stream stores.
  void OnCaptureVideoStream(TCaptureWindow* Window, TVideoHeader* Header);
  // Starts streaming capture into the capture file or without a file; false when it did not
  // start.
  bool StartCaptureSequence(bool ToFile);
  // Breaks off the driver's capture for work that wants it left alone (a paused frame cycle,
  // an FTP transfer), except a movie being recorded into its file.
  void BreakOffCapture();
  // Removes the callbacks and frees the capture window (exit, and a failed connect).
  void DestroyCaptureWindow();
  // Steps of the connect.
  void ConnectChosenDriver();

  // The capture driver's settings dialogs (pipeline/CaptureDialogs.cpp).
  void ShowVideoFormatDialog();
  void ShowVideoSourceDialog();
  void ShowVideoDisplayDialog();
  void ShowVideoCompressionDialog();
  void RunCaptureDialog(int Kind);
  void OpenDriverDialog(TCaptureWindow& Window, int Kind);
  // The liveness watchdog's checks (pipeline/LivenessWatchdog.cpp).
  void CheckFrozenPicture(int DriverEntry);
  void ReconnectLostDriver();
  // True when the first FLiveFrameSize bytes of A and B are equal.
  bool SameFrameBytes(const uint8_t* A, const uint8_t* B) const;
  bool SearchFirstDriver(TCaptureWindow& Window, TwwDBComboBox& Combo);
  bool StartConnectedDriver();
  bool IsConnectedWindow(const TCaptureWindow* Window) const;
  void WriteBackComposedFrame(TVideoHeader& Header);

  // The picture server's switch, viewer page, server address and connection rows
  // (pipeline/HttpServer.cpp, ViewerPage.cpp, ConnectionList.cpp).
  void InspectorOptionsItems7Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems7Items2ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void fcShapeBtnHttpClick(TObject* Sender);
  void FillIPAddressList();
  void wwDBComboBoxIPAddressesDropDown(TObject* Sender);
  void wwDBComboBoxIPAddressesCloseUp(TObject* Sender, bool Select);
  void wwDBComboBoxIPAddressesKeyPress(TObject* Sender, char& Key);
  // The page for the current size and the server's address, then the server (re)started.
  void BuildViewerPage();
  // The page and the address only: the server as it runs.
  void FillViewerPage();
  void UpdateConnectionList(const std::string& IP, const std::string& Remove);
  void ClearConnectionList();
  // The picture server's answer: the encoder it serves and the options it follows, pushed to
  // it so that no request thread reads the window.
  void ConnectPictureAnswer();
  void PushPictureServerSettings();
  void ConnectPictureServer();

  // Dial-up around transfers (pipeline/DialUp.cpp). The remote-access service is used from
  // the GUI thread only; its dial notifications are handed over to it.
  // Appends the phone-book entries to the pick list of "Connection List".
  void EnumDialUpEntries();
  // Whether a dial-up link is up, the program's or another program's; true also when the
  // links cannot be read, so that no dial starts then.
  bool IsDialUpConnected();
  // Dials "Connection List" or the non-default connection unless a link is up; false when the
  // program holds a connection already or the dial did not start.
  bool DialUp();
  bool DialEntry(const std::string& Entry);
  // The notifier of a dial by Service, on the service's dialling thread: a failed dial is
  // reported and hung up on the GUI thread while Service lives.
  void RasDialCallback(std::weak_ptr<TRemoteAccess> Service, HRasConn Conn, TRasConnState State,
                       std::uint32_t Error, std::uint32_t ExtendedError);
  // Hangs up the program's own connection and waits, at most 31 x 100 ms, until it is gone.
  bool HangUp();
  // The hint and image of ActionHangUp: whether the program holds a connection.
  void UpdateHangUpAction();
  // DialUp, then a wait of at most 301 x 100 ms for a link to come up (before an e-mail).
  void DialUpAndWait();
  // Sleeps Milliseconds, then processes the waiting messages: the dial-up waits.
  void SleepAndPump(unsigned Milliseconds);
  // Test hook: when set, it is called in place of the sleep.
  std::function<void(unsigned Milliseconds)> OnSleepAndPump;
  // The service's text of Error; for a code it has none for, "Error RAS  (<code>)." (one blank
  // less for the query of the links, ConnectionQuery).
  static std::string RasErrorText(std::uint32_t Error, bool ConnectionQuery = false);
  // The service with its folders and programs; tests point them at their own.
  std::shared_ptr<TRemoteAccess> FRemoteAccess = std::make_shared<TRemoteAccess>();

  // Routines of the frame path that start-up and the option handlers run: the driver list
  // and its connection (pipeline/CaptureDriver.cpp), the watermark (pipeline/Watermark.cpp),
  // the folder switch (FolderSource.cpp), apply-all (LiveApplyAll.cpp), the effect row
  // (ImageEffectSettings.cpp) and the source switch (SourceSwitch.cpp).
  void FillDriverList();
  void ConnectCaptureDriver();
  void LoadWatermark();
  void InspectorOptionsItems0Items0Items2Items1ItemChanged(TwwDataInspector* Sender,
                                                           TwwInspectorItem* Item,
                                                           std::string NewValue);
  void InspectorOptionsItems10Items16ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                 std::string NewValue);
  void InspectorImageEffectsItems0Items16ItemChanged(TwwDataInspector* Sender,
                                                     TwwInspectorItem* Item, std::string NewValue);
  void InspectorOptionsItems0Items4ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems4Items2ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void fcButtonGroupTitlefcShapeBtnAlbumClick(TObject* Sender);
  void fcButtonGroupTitlefcShapeBtnImageClick(TObject* Sender);

  // Feature switches: the upload, save-picture and motion toggles follow their options, and a
  // click reveals the option group (FormRozazFeatureSwitches.cpp).
  void InspectorOptionsItems6Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems8Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems9Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void fcShapeBtnFtpClick(TObject* Sender);
  void fcShapeBtnLocallyClick(TObject* Sender);
  void fcShapeBtnMotionClick(TObject* Sender);
  // Collapses every option, expands the group and scrolls it to the second row.
  void RevealOptionGroup(const std::string& GroupKey);

  // Interval, rate and format options (FormRozazIntervalOptions.cpp).
  void InspectorOptionsItems6Items6Items0ItemChanged(TwwDataInspector* Sender,
                                                     TwwInspectorItem* Item, std::string NewValue);
  void InspectorOptionsItems6Items6Items1ItemChanged(TwwDataInspector* Sender,
                                                     TwwInspectorItem* Item, std::string NewValue);
  void InspectorOptionsItems8Items3Items0ItemChanged(TwwDataInspector* Sender,
                                                     TwwInspectorItem* Item, std::string NewValue);
  void InspectorOptionsItems8Items3Items1ItemChanged(TwwDataInspector* Sender,
                                                     TwwInspectorItem* Item, std::string NewValue);
  void wwDBSpinEditPreviewRateChange(TObject* Sender);
  void InspectorOptionsItems5Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems1Items12Items2Items2ItemChanged(TwwDataInspector* Sender,
                                                            TwwInspectorItem* Item,
                                                            std::string NewValue);
  void InspectorOptionsItems4Items3ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems1Items14ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                std::string NewValue);
  void InspectorOptionsItems8Items5Items4ItemChanged(TwwDataInspector* Sender,
                                                     TwwInspectorItem* Item, std::string NewValue);
  void wwDBSpinEditStartingDelayAfterDownClick(TObject* Sender);
  void wwDBSpinEditMessagePerMinAfterDownClick(TObject* Sender);

  // The video source switch and the video size (pipeline/SourceSwitch.cpp, VideoSize.cpp).
  void InspectorOptionsItems0Items5ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  // The watermark file and the caption settings (pipeline/Watermark.cpp,
  // pipeline/CaptionSettings.cpp): each change shows in a new composition.
  void InspectorOptionsItems4Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  void InspectorOptionsItems3Items0ItemChanged(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                               std::string NewValue);
  // The tool bar's Watermark toggle: its check state becomes "Enable picture stamp".
  void ActionMarkExecute(TObject* Sender);
  void wwDBComboDlgPictureStampCustomDlg(TObject* Sender);
  void wwDBComboDlgPictureStampKeyPress(TObject* Sender, char& Key);
  void wwDBSpinEditPicturePlacementHorizontalChange(TObject* Sender);
  void wwDBSpinEditPicturePlacementVerticalChange(TObject* Sender);
  void wwDBSpinEditTextPlacementHorizontalChange(TObject* Sender);
  void wwDBSpinEditTextPlacementVerticalChange(TObject* Sender);
  void wwDBSpinEditTimePlacementHorizontalChange(TObject* Sender);
  void wwDBSpinEditTimePlacementVerticalChange(TObject* Sender);
  void wwDBSpinEditTransperarencyChange(TObject* Sender);
  void wwDBSpinEditTextFontSizeChange(TObject* Sender);
  void wwDBSpinEditTimeFontSizeChange(TObject* Sender);
  void wwDBComboBoxTimeFormatChange(TObject* Sender);
  void wwDBComboBoxTimeFormatKeyPress(TObject* Sender, char& Key);
  void ConnectCaptionSettings();
  // Runs the change handler published under HandlerName, when it is built; the apply-all
  // and the handlers that call one another by name go through here.
  void RunOptionHandler(const std::string& HandlerName);
  // Test hook: told the name of every handler run through the handler lookup.
  std::function<void(const std::string& HandlerName)> OnOptionHandlerRun;

  // Frame compositor and motion detection.
  // Composes one frame of the current source and shows it; Forced composes while the window
  // is hidden in the tray too. GUI thread only.
  void RefreshImageMain(bool Forced);
  // Compares FMotionFrameSize bytes of the two raw frames; true (and the motion button
  // yellow) when fewer are equal than "Motion detection Sensibility" allows.
  bool DetectMotion(const uint8_t* Current, const uint8_t* Previous);
  // The settings every frame reads (pipeline/FrameSettings.cpp), kept up to date by the
  // change handlers of their rows; ReadFrameSettings reads them all again.
  TFrameSettings FFrameSettings;
  void ConnectFrameSettings();
  void ReadFrameSettings();
  void ReadFrameView();
  // The view actions stop telling the frame settings (the window goes).
  void DisconnectFrameView();
  TCaptionSettings ReadCaptionSettings(const std::string& Name);
  // How the caption "Text" or "Time" is drawn, from its option rows.
  TCaptionStyle CaptionStyle(const std::string& Name);
  // The caption colour of the option Key; a text that is no colour gives the design colour,
  // reported once for as long as the row keeps that text.
  TColor CaptionColor(const std::string& Key);
  // The unreadable colour texts already reported, by option key.
  std::map<std::string, std::string> FReportedColorTexts;
  // The rows of InspectorOptions, read by key; any thread.
  TOptionReader Options() const { return TOptionReader(InspectorOptions); }

  // The save cycle (pipeline/SaveCycle.cpp): capture now, forcing a run, the capture sound.
  void CaptureNow();
  // Sets FForceSave and re-arms TimerSaveLocally to 1 ms, keeping its interval.
  void ForceSaveCycle();
  // Re-arms Timer to 1 ms, keeping its interval in SavedInterval unless it is 1 already.
  static void ArmAtOnce(TTimer* Timer, unsigned& SavedInterval);
  // Plays a sound file without waiting; a bare name is taken from the program folder.
  void PlaySoundFile(const std::string& FileName);
  // Whether the weekday and time-window gate of the options Prefix + " Schedule",
  // Prefix + " Monday" ... lets a run pass now; the window's bounds come from the pickers
  // named, and a forced run passes the window (not the weekday).
  bool ScheduleAllows(const std::string& Prefix, const char* FromPicker, const char* ToPicker,
                      bool Forced);

  // E-mail (pipeline/Email.cpp): one message from the texts given (each trimmed here), with
  // the live picture or the album picture attached. A failed send is reported in the error
  // history and on the status line and opens the motion mail gate again; a "SMTP Server Port"
  // that is not a number raises before any connection.
  void SendEmail(const std::string& From, const std::string& ReplyTo, const std::string& Recipients,
                 const std::string& Subject, const std::string& Body, bool AttachLivePicture,
                 bool AttachAlbumImage);
  // The picture the relay source shows while its peer fails, held by ImagePipeMsg as a JPEG
  // (pipeline/RelayClient.cpp).
  void DrawRelayErrorPicture();

  // The folder source (pipeline/FolderSource.cpp).
  // The folder whose pictures the source shows.
  std::string DirectoryInUse();
  // Fills Target with the folder's current picture, or leaves it alone; called by the
  // compositor only. False when the picture to show could not be read and the folder's last
  // picture stays shown.
  bool LoadDirectoryFrame(TBitmap& Target);
  // A step of the folder source or a source switch waits to be composed.
  bool FolderCommandPending() const;
  void wwDBComboDlgSourceDirectoryNameKeyPress(TObject* Sender, char& Key);
  void wwDBComboDlgSourceDirectoryNameCustomDlg(TObject* Sender);
  void ConnectDirectoryChooser();
  // Offers the package of picture readers that PNG, GIF, TIFF and ICO files need.
  void OfferPictureReaders();

 private:
  // False when the picture to show could not be read.
  bool TakeDirectoryPicture(const std::string& Folder, TBitmap& Target);
  bool LoadDirectoryFile(const std::string& File, TBitmap& Target);

 public:
  // The image-effect settings of the live picture (InspectorOptions, ImageMain) and of the
  // album picture (InspectorImageEffects, fcImagerAlbumImage): one family of handlers behind
  // the published names (pipeline/ImageEffectSettings.cpp, ImageEffectHandlers.cpp).
  enum TEffectGroup { egLive, egAlbum };
  // A group's effects, numbered as their handlers are; the apply-alls run them in this order.
  enum TImageEffect {
    fxEmbossed,
    fxHorizontallyFlipped,
    fxVerticallyFlipped,
    fxRotation,
    fxAlphaBlend,
    fxColor,
    fxTintColor,
    fxContrast,
    fxGrayScale,
    fxInverted,
    fxLightness,
    fxSaturation,
    fxSharpen,
    fxSponge,
    fxGaussianBlur,
    fxWave,
    fxCount
  };
  // Writes Effect of Group from its rows and editors into the group's imager and shows it:
  // the chain runs once.
  void ApplyImageEffect(TEffectGroup Group, TImageEffect Effect);
  // The group's sixteen effects in row order, the chain run once for all of them.
  void ApplyImageEffects(TEffectGroup Group);
  // The blend-bitmap chooser of the group's "Alpha Blend Bitmap" row.
  void ChooseBlendBitmap(TEffectGroup Group, TObject* Sender);
  void ConnectImageEffectSettings();
  // What the image-effect row of that published handler name runs (pipeline/
  // ImageEffectHandlers.cpp); empty when no effect row has that name.
  std::function<void()> ImageEffectRowHandler(const std::string& HandlerName);
  // The blend-bitmap choosers of the live group (which takes no typed path) and the album's.
  void wwDBComboDlgAlphaBlendCustomDlg(TObject* Sender);
  void wwDBComboDlgAlphaBlendKeyPress(TObject* Sender, char& Key);
  void wwDBComboDlgImageAlphaBlendCustomDlg(TObject* Sender);

 private:
  // Writes the text of a service error to the error history and the status line.
  void ReportDialUpError(std::uint32_t Error, bool ConnectionQuery = false);
  // A failed dial, on the GUI thread: reported, hung up, then shown.
  void DialFailed(std::uint32_t Error);
  TRasDialParams DialParams(const std::string& Entry);
  void ComposeFrame();
  // False when the folder source could not read its picture and keeps its last one shown.
  bool TakeSourceFrame(const std::string& Source, TBitmap& Work, float& ScaleX, float& Scale);
  void TakeDesktopFrame(TBitmap& Work, float& ScaleX, float& Scale);
  // Answers the box the watermark covers; empty where none is drawn.
  TRect StampWatermark(TBitmap& Work);
  bool CaptionsShown();
  void DrawCaptions(TBitmap& Work, double Now, float ScaleX, float Scale, const TRect& Watermark);
  void ShowFrame(TBitmap& Work, const std::string& Source);
  void SampleMotion();
  void StartMotionTimers();
  // The raw frame of the motion sample being taken.
  std::vector<uint8_t> FMotionSample;
  void ConnectStatusLineAndTray();
  // The window's change handler of each option row, by the handler's name.
  TOptionHandlerLookup OptionHandlers();
  bool AlwaysShortcut(TObject* Sender, uint16_t Key, TShiftState Shift);
  bool VadOzeShortcut(TObject* Sender, uint16_t Key, TShiftState Shift);
  bool AlbumShortcut(TObject* Sender, uint16_t Key, TShiftState Shift);
  bool ImageShortcut(TObject* Sender, uint16_t Key, TShiftState Shift);
  void ShowHelp();
  void CreateTitle();
  void ConnectWindowEvents();
  void CreatePages();
  void CreateOptionsPanel();
  void CreateVideoPanel();
  // ActionToolBar2's buttons, in order, with the entries of their drop-down menus.
  void FillVideoToolBar();
  void CreateServiceButtons();
  void CreateAlbumPage();
  void CreateAlbumStatistics();
  void CreateImagePage();
  void ConnectAlbumPage();
  // The Album and Image pages' part of ArrangePanels.
  void ArrangeAlbumPage();
  void ArrangeImagePage();
  // The selection handler's steps for a picture and for the names.
  bool ShowAlbumPicture(const std::string& FileName);
  void ShowAlbumNames(const std::string& Entry, bool IsFile);
  std::string AlbumListPosition() const;
  void CreateMovieControls();
  void CreateImagePageTools();
  // Draws glyph Index of the triangle image list on an expand-all button.
  static void ShowTriangle(TfcImageBtn* Button, int Index);
  void CreateStatusBars();
  void CreateOptionTrees();
  // Both option inspectors' shared settings; only their caption widths differ.
  void ApplyInspectorSettings(TwwDataInspector* Inspector, int CaptionWidth);
  void ShowExpandGlyph();
  // Makes the in-place editor of each row that names one, and attaches it to the row.
  void AttachRowEditors(TwwDataInspector* Inspector, const std::vector<TOptionRow>& Rows);
  // Option hints and option-row painting.
  void BindOptionHints();
  void BindOptionRowPainting();
  void UpdateOptionHint(TwwDataInspector* Inspector, int X, int Y, TPoint& LastPos);
  // Start-up steps (FormRozazStartup.cpp).
  void ConnectStartup();
  // Every option's drop-down list as wide as its longest entry.
  void FitOptionListsToEntries();
  void PlacePageControl();
  void CreateStartupObjects();
  void LoadSettingsFile();
  void ApplyEditorOptions();
  void ApplyViewState();
  // The caption columns as the user dragged them, once the panels have their widths; a column
  // whose panel is parked gets its width when the panel comes back.
  void ApplyCaptionWidths();
  void ApplyTitlePage();
  void ApplyGeometry();
  void FitSavedGeometry();
  // The window manager framed the window (CM_WINDOWFRAMED).
  void WindowFramed();
  void ApplyMachineLists();
  void ApplyTrayOptions();
  void ApplyHeadingRowsAndVersion();
  void RunApplyHandlers();
  void ApplyAlbumListOptions();
  // An option as a whole number, a time or a colour; a text that does not convert gives the
  // row its design value back and writes one line to the error history.
  int OptionNumber(TwwDataInspector* Inspector, const std::string& Key);
  // A whole number above 0, as a size must be; anything else gives the design value as above.
  int OptionSize(TwwDataInspector* Inspector, const std::string& Key);
  double OptionTime(const std::string& Key);
  TColor OptionColor(TwwDataInspector* Inspector, const std::string& Key);
  void RestoreDesignValue(TwwDataInspector* Inspector, const std::string& Key,
                          const std::string& Why);
  // Feature switches and the interval, rate and format options.
  void ConnectFeatureSwitches();
  void SwitchClicked(TfcShapeBtn* Button, const char* EnableKey, const char* GroupKey);
  void ConnectIntervalOptions();
  void SetOptionVisible(const std::string& Key, bool Visible);
  void ApplyCycleInterval(TTimer* Timer, const std::string& ValueKey, const std::string& PeriodKey);
  // The full-screen view's two ways, and the size entry they put in force.
  void EnterFullScreen();
  void LeaveFullScreen();
  void PutVideoSizeInForce(TwwInspectorItem* SizeItem, const std::string& Size);
  void FreeFullScreenForm();
  // A key's toggle of the view: the action flips, then runs.
  void ToggleFullScreen();
  void ArmScreenSaverCountdown();
  void KeepSpinAtLeastZero(const char* SpinName);
};

extern TFormRozaz* FormRozaz;

// Set when a frozen picture led to a reconnect that failed; the frozen-picture check rests
// until a reconnect succeeds. GUI thread only.
extern bool LiveCheckLost;

// The dial-up connection the program made itself; 0 for none. GUI thread only.
extern HRasConn DialUpConnection;

// The error history of the main window; from any thread, and a no-op before the window
// exists.
void WriteErrorLog(const std::string& Text);
