// The capture driver's side of the main window: the driver list, the connect and the
// disconnect, the decoding of delivered frames into the raw frame bitmap through an
// in-memory bitmap file, and streaming capture.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/SwitchColors.h"
#include "pipeline/core/CurrentFrame.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/HourGlass.h"
#include "pipeline/core/VideoSources.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureWindow.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The bitmap file header ahead of the frame's own header.
constexpr std::size_t kFileHeaderSize = 14;

void PutLE32(uint8_t* At, uint32_t Value) {
  for (int i = 0; i < 4; ++i) At[i] = static_cast<uint8_t>(Value >> (8 * i));
}

// The driver list scans this many driver indexes.
constexpr int kMaxDrivers = 10;

TwwDBComboBox* DriverCombo(TFormRozaz& Form) {
  return dynamic_cast<TwwDBComboBox*>(Form.FindComponent("wwDBComboBoxSelectDriver"));
}

// The movie and the driver dialogs bring their handlers with their own parts of the program;
// the connect only shows, hides, enables and disables them.
void EnableAction(const char* Name, bool Enabled) {
  if (TAction* action = ModuleAction(Name)) action->SetEnabled(Enabled);
}

void HideDialogActions() {
  for (const char* name :
       {"ActionFormatSetup", "ActionSourceSetup", "ActionVideoOutput", "ActionVideoCompression"})
    ShowModuleAction(name, false);
}

bool CaptureFrameCallback(TFormRozaz* Form, TCaptureWindow* Window, TVideoHeader* Header) {
  Form->OnCaptureFrame(Window, Header);
  Application->ProcessMessages();
  return true;
}

// On the stream's thread: the frame is handed to the GUI thread whole, and the stream waits.
bool CaptureVideoStreamCallback(TFormRozaz* Form, TCaptureWindow* Window, TVideoHeader* Header) {
  Form->OnCaptureVideoStream(Window, Header);
  return true;
}

// The driver's status reports: failures that matter are reported by the calls that meet them.
bool CaptureStatusCallback(TCaptureWindow*, int, const std::string&) { return true; }

}  // namespace

void TFormRozaz::FillDriverList() {
  TwwDBComboBox* combo = DriverCombo(*this);
  if (!combo) return;
  std::string name, version;
  for (int index = 0; index < kMaxDrivers; ++index)
    if (GetCaptureDriverDescription(index, name, version))
      combo->Items()->Add(name + " " + version);
}

void TFormRozaz::ConnectCaptureDriver() {
  if (FConnectBusy) return;
  TFlagScope connecting(FConnectBusy);
  Application->ProcessMessages();
  THourGlass busy;
  DisconnectCaptureDriver();
  if (Options().Text("Video Source") == kSourceCapture) ConnectChosenDriver();
}

void TFormRozaz::ConnectChosenDriver() {
  TwwDBComboBox* combo = DriverCombo(*this);
  if (!combo) return;
  const int index = combo->ItemIndex() - 1;
  if (index == -1) {  // "no driver"
    RefreshImageMain(true);
    HideDialogActions();
    return;
  }
  ShowModuleAction("ActionVideoCompression", true);
  DestroyCaptureWindow();
  // Held here as well: the connect processes messages while it waits for the driver.
  const auto window = std::make_shared<TCaptureWindow>();
  FCaptureWnd = window;
  const bool connected = Options().Text("Select driver").empty()
                             ? SearchFirstDriver(*window, *combo)
                             : window->DriverConnect(index);
  if (connected && window == FCaptureWnd && StartConnectedDriver()) return;
  if (!window->ErrorText().empty()) WriteErrorLog(window->ErrorText());
  DisconnectCaptureDriver();
  DestroyCaptureWindow();
  RefreshImageMain(true);
  EnableAction("ActionVideoOptions", false);
  HideDialogActions();
}

// No driver was ever chosen: the first that connects is, and the user sees where it shows.
bool TFormRozaz::SearchFirstDriver(TCaptureWindow& Window, TwwDBComboBox& Combo) {
  fcButtonGroupTitlefcShapeBtnVadOze->SetDown(true);
  fcButtonGroupTitlefcShapeBtnVadOze->Click();
  fcOutlookBar1fcShapeBtnVadoze->SetDown(true);
  RevealOptionGroup("Video Device");
  for (int index = 0; index < Combo.Items()->Count() - 1; ++index) {
    if (!Window.DriverConnect(index)) continue;
    Combo.SetReadOnly(false);
    Combo.SetItemIndex(index + 1);
    Combo.SetReadOnly(true);
    if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString("Select driver"))
      item->SetEditText(Combo.Items()->Strings(index + 1));
    return true;
  }
  return false;
}

// False when the driver went away while it was being set up.
bool TFormRozaz::StartConnectedDriver() {
  TDataModule1* module = DataModule1;
  const std::shared_ptr<TCaptureWindow> window = FCaptureWnd;
  FDriverConnected = true;
  EnableAction("ActionVideoOptions", true);
  if (!window->DriverGetCaps(FDriverCaps)) return true;
  // No driver here supplies palettes: every format is 24-bit.
  ShowModuleAction("ActionSourceSetup", FDriverCaps.fHasDlgVideoSource);
  ShowModuleAction("ActionFormatSetup", FDriverCaps.fHasDlgVideoFormat);
  ShowModuleAction("ActionVideoOutput", FDriverCaps.fHasDlgVideoDisplay);
  FillBitmapInfoHeader(FOutFormat, FVideoWidth, FVideoHeight, 24);
  window->SetVideoFormat(FOutFormat);
  // A driver that does not answer the format in time is dropped by the window.
  if (!window->DriverConnected()) return false;
  PrepareFrameDecoder();
  ReadCaptureStatus();
  InstallCaptureCallbacks(window.get());
  module->TimerPreview->SetEnabled(true);
  if (module->ActionLastSaved->OnExecute)
    module->ActionLastSaved->OnExecute(module->ActionLastSaved);
  EnableAction("ActionMovie", true);
  fcShapeBtnMotion->SetEnabled(true);
  fcShapeBtnMotion->SetColor(kMotionOffColor);
  SetOptionVisible("Motion detection", true);
  if (!module->ActionButtons->Checked()) {
    ShowModuleAction("ActionVideoOptions", true);
    ShowModuleAction("ActionMovie", true);
  }
  InspectorOptions->Refresh();
  return true;
}

void TFormRozaz::DisconnectCaptureDriver() {
  if (!FDriverConnected) return;
  FDriverConnected = false;
  DataModule1->TimerPreview->SetEnabled(false);
  EnableAction("ActionMovie", false);
  fcShapeBtnMotion->SetEnabled(false);
  fcShapeBtnMotion->SetColor(kMotionUnavailableColor);
  SetOptionVisible("Motion detection", false);
  InspectorOptions->Refresh();
  ImageLastShot->SetVisible(false);
  ImageMain->SetVisible(true);
  EnableAction("ActionVideoOptions", false);
  const std::shared_ptr<TCaptureWindow> window = FCaptureWnd;
  if (!window) return;
  window->Abort();
  RemoveCaptureCallbacks(window.get());
  window->DriverDisconnect();
}

void TFormRozaz::DestroyCaptureWindow() {
  // Cleared first: a frame a stream hands over while the window ends is then ignored.
  std::shared_ptr<TCaptureWindow> window = std::move(FCaptureWnd);
  if (window) RemoveCaptureCallbacks(window.get());
}

void TFormRozaz::ReadCaptureStatus() {
  if (FCaptureWnd && FCaptureWnd->GetStatus(FCaptureStatus)) {
    FVideoWidth = static_cast<int>(FCaptureStatus.uiImageWidth);
    FVideoHeight = static_cast<int>(FCaptureStatus.uiImageHeight);
    if (FFrameEncoder) FFrameEncoder->Prepare(FVideoWidth, FVideoHeight);
    const char* key = VideoSizeKey(Options().Checked("Gamer View Enable"));
    if (TwwInspectorItem* item = InspectorOptions->FindItemByTagString(key))
      item->SetEditText(std::to_string(FVideoWidth) + " x " + std::to_string(FVideoHeight));
    ArrangePanels();
  }
  InspectorOptions->Refresh();
  RefreshImageMain(false);
}

void TFormRozaz::InstallCaptureCallbacks(TCaptureWindow* Window) {
  Window->SetCallbackFrame(
      [this](TCaptureWindow* W, TVideoHeader* H) { CaptureFrameCallback(this, W, H); });
  Window->SetCallbackVideoStream(
      [this](TCaptureWindow* W, TVideoHeader* H) { CaptureVideoStreamCallback(this, W, H); });
  // A stream's driver or file failing spoils the movie being recorded (on the stream's thread).
  Window->SetCallbackError([this](TCaptureWindow*, int Id, const std::string&) {
    if (Id == capErrorDriver || Id == capErrorFile) ++FStreamFailures;
  });
  Window->SetCallbackStatus(CaptureStatusCallback);
}

void TFormRozaz::RemoveCaptureCallbacks(TCaptureWindow* Window) {
  Window->SetCallbackFrame({});
  Window->SetCallbackVideoStream({});
  Window->SetCallbackError({});
  Window->SetCallbackStatus({});
}

int TFormRozaz::DibRowBytes(int Bits) { return (Bits + 31) / 32 * 4; }

void TFormRozaz::FillBitmapInfoHeader(TBitmapInfoHeader& Header, int Width, int Height,
                                      int BitCount) {
  Header = TBitmapInfoHeader();
  Header.biWidth = Width;
  Header.biHeight = Height;
  Header.biPlanes = 1;
  Header.biBitCount = static_cast<uint16_t>(BitCount);
  Header.biCompression = BI_RGB;
  Header.biSizeImage =
      static_cast<uint32_t>(DibRowBytes(BitCount * Width)) * static_cast<uint32_t>(Height);
}

void TFormRozaz::PrepareFrameDecoder() {
  if (!FCaptureWnd || !FDriverConnected) return;
  FFramePixels = 0;
  FInFormatSize = FCaptureWnd->GetVideoFormatSize();
  if (!FCaptureWnd->GetVideoFormat(FInFormat)) return;
  FUseDecoder = false;
  // Every driver delivers uncompressed 24-bit frames; no decompressor would be found for any
  // other format, so nothing is decoded then.
  if (FInFormat.biCompression != BI_RGB) return;
  FDecodeMode = 1;
  FOutFormat = FInFormat;
  FOutFormatSize = static_cast<int>(sizeof(TBitmapInfoHeader));

  const std::size_t pixels = kFileHeaderSize + static_cast<std::size_t>(FOutFormatSize);
  FFrameStream->SetSize(static_cast<int64_t>(pixels + FOutFormat.biSizeImage));
  uint8_t* file = FFrameStream->Memory();
  std::memset(file, 0, kFileHeaderSize);
  file[0] = 'B';
  file[1] = 'M';
  PutLE32(file + 2, static_cast<uint32_t>(pixels + FOutFormat.biSizeImage));
  PutLE32(file + 10, static_cast<uint32_t>(pixels));
  std::memcpy(file + kFileHeaderSize, &FOutFormat, sizeof(TBitmapInfoHeader));
  FFramePixels = pixels;
}

bool TFormRozaz::DecodeCapturedFrame(const TVideoHeader& Header) {
  if (!FFramePixels || FDecodeMode != 1) return false;
  const std::size_t area = FOutFormat.biSizeImage;
  // A frame shorter than the picture would leave part of an older frame in it.
  if (!Header.lpData || Header.dwBytesUsed < area) return false;
  std::memcpy(FFrameStream->Memory() + FFramePixels, Header.lpData, area);
  FFrameStream->SetPosition(0);
  FCaptureBitmap->LoadFromStream(FFrameStream.get());
  return true;
}

bool TFormRozaz::IsConnectedWindow(const TCaptureWindow* Window) const {
  return FDriverConnected && Window && Window == FCaptureWnd.get();
}

void TFormRozaz::OnCaptureFrame(TCaptureWindow* Window, TVideoHeader* Header) {
  if (!IsConnectedWindow(Window)) return;
  try {
    if (DecodeCapturedFrame(*Header)) RefreshImageMain(false);
  } catch (const std::exception&) {
    WriteErrorLog("Frame Callback failed");
    PrepareFrameDecoder();
  }
}

void TFormRozaz::OnCaptureVideoStream(TCaptureWindow* Window, TVideoHeader* Header) {
  // The frame file, the raw frame bitmap and the compositor belong to the GUI thread.
  TThread::Synchronize(nullptr, [this, Window, Header] {
    if (!IsConnectedWindow(Window)) return;
    try {
      if (!DecodeCapturedFrame(*Header)) return;
      RefreshImageMain(false);
      WriteBackComposedFrame(*Header);
    } catch (const std::exception&) {
      WriteErrorLog("Video Stream Callback failed");
      PrepareFrameDecoder();
    }
  });
}

// The stored frame carries the watermark and the captions. Only a composed picture of the
// frame's own size and layout fits it; any other frame is stored as captured.
void TFormRozaz::WriteBackComposedFrame(TVideoHeader& Header) {
  TFrameHold hold(*FCurrentFrame, ckLive);
  TBitmap& picture = const_cast<TBitmap&>(hold.Picture());
  const int width = FOutFormat.biWidth, height = FOutFormat.biHeight;
  if (picture.Width() != width || picture.Height() != height || picture.PixelFormat() != pf24bit ||
      FOutFormat.biBitCount != 24)
    return;
  const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(24 * width));
  if (Header.dwBufferLength < rowBytes * static_cast<std::size_t>(height)) return;
  const std::size_t pixelBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(Header.lpData + (height - 1 - y) * rowBytes, picture.ScanLine(y), pixelBytes);
}

// A movie broken off would be kept cut short as if it were whole: it ends by its time limit.
void TFormRozaz::BreakOffCapture() {
  const std::shared_ptr<TCaptureWindow> window = FCaptureWnd;
  if (window && !window->CapturingToFile()) window->Abort();
}

bool TFormRozaz::StartCaptureSequence(bool ToFile) {
  if (!FDriverConnected || !FCaptureWnd) return false;
  TCaptureParms parms;
  if (!FCaptureWnd->GetSequenceSetup(parms)) return false;
  // The spin editors keep these in range; a hand-edited settings file need not.
  const double rate = std::clamp(Options().Number("Frame Rate"), 1.0, 30.0);
  parms.dwRequestMicroSecPerFrame = static_cast<uint32_t>(std::trunc(1000000 / rate));
  parms.fYield = true;
  parms.wPercentDropForError = 30;
  parms.fAbortLeftMouse = parms.fAbortRightMouse = parms.fMCIControl = false;
  parms.fCaptureAudio = Options().Checked("Capture Audio");
  parms.fLimitEnabled = ToFile;
  if (ToFile)
    parms.wTimeLimit = static_cast<uint32_t>(
        std::trunc(std::max(0.0, Options().Number("Motion detection Capture video (sec)"))));
  parms.vKeyAbort = 0;
  if (!FCaptureWnd->SetSequenceSetup(parms)) return false;
  return ToFile ? FCaptureWnd->Sequence() : FCaptureWnd->SequenceNoFile();
}
