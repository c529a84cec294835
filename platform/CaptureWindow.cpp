#include "platform/CaptureWindow.h"

#include "platform/AviSequenceWriter.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureSequence.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

TBitmapInfoHeader Format24(int Width, int Height) {
  TBitmapInfoHeader format;
  format.biWidth = Width;
  format.biHeight = Height;
  format.biBitCount = 24;
  format.biCompression = BI_RGB;
  format.biSizeImage = static_cast<uint32_t>((Width * 24 + 31) / 32 * 4) * Height;
  return format;
}

}  // namespace

TCaptureWindow::TCaptureWindow() : FCallbacks(std::make_shared<TCaptureCallbacks>()) {}

TCaptureWindow::~TCaptureWindow() {
  DriverDisconnect();
  WaitForEndingStreams();
}

bool TCaptureWindow::Fail(int Id, const std::string& Text) {
  FErrorText = Text;
  FCallbacks->Error(this, Id, Text);
  return false;
}

bool TCaptureWindow::Capturing() const { return FSequence && !FSequence->Finished(); }

bool TCaptureWindow::Idle() {
  if (!FDriver) return Fail(capErrorNotConnected, "No capture driver is connected");
  if (Capturing()) return Fail(capErrorBusy, "A capture is running");
  return true;
}

void TCaptureWindow::WaitForEndingStreams() {
  for (auto& sequence : FEndingSequences) sequence->WaitFor();
  FEndingSequences.clear();
}

bool TCaptureWindow::DriverConnect(int Index) {
  std::unique_ptr<TCaptureDriver> driver = CaptureDrivers().CreateDriver(Index);
  if (!driver) {
    DriverDisconnect();
    return Fail(capErrorDriver, "There is no capture driver " + std::to_string(Index));
  }
  return DriverConnect(std::move(driver));
}

bool TCaptureWindow::DriverConnect(std::unique_ptr<TCaptureDriver> Driver) {
  DriverDisconnect();
  WaitForEndingStreams();
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  try {
    Driver->Open();
    Driver->SetFrameSize(width, height);
  } catch (const ECaptureError& e) {
    return Fail(capErrorDriver, e.Message);
  }
  FDriver = std::move(Driver);
  FFormat = Format24(width, height);
  FParms = TCaptureParms();
  return true;
}

bool TCaptureWindow::DriverDisconnect() {
  if (!FDriver) return false;
  if (FSequence) {
    FSequence->Terminate();
    FEndingSequences.push_back(std::move(FSequence));
  }
  FDriver.reset();
  return true;
}

bool TCaptureWindow::DriverGetCaps(TCaptureDriverCaps& Caps) const {
  if (!FDriver) return false;
  Caps = TCaptureDriverCaps();
  Caps.fCaptureInitialized = true;
  return true;
}

bool TCaptureWindow::SetVideoFormat(const TBitmapInfoHeader& Format) {
  if (!Idle()) return false;
  if (Format.biBitCount != 24 || Format.biCompression != BI_RGB || Format.biWidth <= 0 ||
      Format.biHeight <= 0)
    return Fail(capErrorFormat, "Only uncompressed 24-bit bottom-up formats can be captured");
  int width = Format.biWidth;
  int height = Format.biHeight;
  try {
    FDriver->SetFrameSize(width, height);
  } catch (const ECaptureError& e) {
    return Fail(capErrorFormat, e.Message);
  }
  FFormat = Format24(width, height);
  return true;
}

int TCaptureWindow::GetVideoFormatSize() const {
  return FDriver ? static_cast<int>(sizeof(TBitmapInfoHeader)) : 0;
}

bool TCaptureWindow::GetVideoFormat(TBitmapInfoHeader& Format) const {
  if (!FDriver) return false;
  Format = FFormat;
  return true;
}

bool TCaptureWindow::GetStatus(TCaptureStatus& Status) const {
  if (!FDriver) return false;
  Status = TCaptureStatus();
  Status.uiImageWidth = static_cast<uint32_t>(FFormat.biWidth);
  Status.uiImageHeight = static_cast<uint32_t>(FFormat.biHeight);
  Status.fCapturingNow = Capturing();
  if (FSequence) Status.dwCurrentVideoFrame = FSequence->FramesDelivered();
  return true;
}

void TCaptureWindow::SetCallbackFrame(TCaptureFrameCallback Callback) {
  FCallbacks->SetFrame(std::move(Callback));
}

void TCaptureWindow::SetCallbackVideoStream(TCaptureFrameCallback Callback) {
  FCallbacks->SetVideoStream(std::move(Callback));
}

void TCaptureWindow::SetCallbackError(TCaptureTextCallback Callback) {
  FCallbacks->SetError(std::move(Callback));
}

void TCaptureWindow::SetCallbackStatus(TCaptureTextCallback Callback) {
  FCallbacks->SetStatus(std::move(Callback));
}

bool TCaptureWindow::GrabFrameNoStop() {
  if (!Idle()) return false;
  FGrabPixels.resize(FFormat.biSizeImage);
  const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(FFormat.biSizeImage) / FFormat.biHeight;
  try {
    FDriver->ReadFrame(FGrabPixels.data() + (FFormat.biHeight - 1) * rowBytes, -rowBytes);
  } catch (const ECaptureError& e) {
    return Fail(capErrorDriver, e.Message);
  }
  TVideoHeader header{FGrabPixels.data(), FFormat.biSizeImage, FFormat.biSizeImage, 0};
  FCallbacks->Frame(this, &header);
  return true;
}

bool TCaptureWindow::GetSequenceSetup(TCaptureParms& Parms) const {
  if (!FDriver) return false;
  Parms = FParms;
  return true;
}

bool TCaptureWindow::SetSequenceSetup(const TCaptureParms& Parms) {
  if (!FDriver) return Fail(capErrorNotConnected, "No capture driver is connected");
  FParms = Parms;
  return true;
}

bool TCaptureWindow::SetCaptureFile(const std::string& FileName) {
  FCaptureFile = FileName;
  return true;
}

bool TCaptureWindow::Sequence() { return StartSequence(true); }

bool TCaptureWindow::SequenceNoFile() { return StartSequence(false); }

bool TCaptureWindow::StartSequence(bool ToFile) {
  if (!Idle()) return false;
  std::unique_ptr<TAviSequenceWriter> writer;
  if (ToFile) {
    if (FCaptureFile.empty()) return Fail(capErrorFile, "No capture file is set");
    try {
      writer = std::make_unique<TAviSequenceWriter>(FCaptureFile, FFormat.biWidth, FFormat.biHeight,
                                                    FParms.dwRequestMicroSecPerFrame);
    } catch (const ECaptureError& e) {
      return Fail(capErrorFile, e.Message);
    }
  }
  FSequence.reset();  // an ended stream of this connection
  FCallbacks->Status(this, capStatusCaptureStart, "Capture started");
  FSequence = std::make_unique<TCaptureSequenceThread>(this, FDriver, FCallbacks, FFormat, FParms,
                                                       std::move(writer));
  return true;
}

bool TCaptureWindow::Stop() {
  if (!FDriver) return false;
  if (FSequence) FSequence->Terminate();
  return true;
}

bool TCaptureWindow::Abort() { return Stop(); }
