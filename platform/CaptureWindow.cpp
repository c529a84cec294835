/*
 * Runs one capture driver on behalf of the GUI thread, which itself waits only within set limits.
 * Connects and format changes pass through CallDriver, which runs them on the driver's thread with
 * FCalling set, and CheckDriverError then turns what the driver raised into a call to Fail. A grab
 * posts its read to the same thread and can span several calls, with FGrabPending and FGrabPixels
 * carrying it over. A stream reads FDriver on a thread of its own, so StartSequence first needs
 * the driver's thread idle. Disconnecting parks the stream in FEndingSequences before
 * ReleaseDriver clears the state of the connection.
 */
#include "platform/CaptureWindow.h"

#include <algorithm>
#include <atomic>

#include "framework/Dialogs.h"

#include "platform/AviSequenceWriter.h"
#include "platform/BlockingCall.h"
#include "platform/CaptureDialogs.h"
#include "platform/CaptureDriverList.h"
#include "platform/CaptureDriverThread.h"
#include "platform/CaptureSequence.h"
#include "platform/SoundCapture.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
// The sound of a movie, 16-bit mono: 22050 samples a second carry speech and the sounds of a
// room up to 11 kHz, for 44 KB a second.
constexpr int kMovieSoundRate = 22050;

// How long the GUI thread waits for a driver: a preview tick with a stalled camera costs at
// most the grab wait; a driver that does not answer a connect or a format in time is dropped;
// a disconnect gives a driver stuck in a read this long to let the device go before a
// reconnect, and leaves it to end on its own after that.
constexpr std::chrono::milliseconds kGrabWaitLimit(50);
constexpr std::chrono::milliseconds kDriverAnswerLimit(5000);
constexpr std::chrono::milliseconds kDriverReleaseLimit(2000);

// Both limits are shared by all windows and read at each wait, so a change takes effect from the
// next call.
std::atomic<std::chrono::milliseconds::rep> gDriverAnswerLimit{kDriverAnswerLimit.count()};
std::atomic<std::chrono::milliseconds::rep> gGrabWaitLimit{kGrabWaitLimit.count()};

// Each row is rounded up to whole 32-bit units: a width of 322 needs 966 bytes, and (7728 + 31) /
// 32 * 4 gives 968, so 240 rows take 232320 bytes.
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

// The order matters: the disconnect moves the current stream into FEndingSequences, and only then
// does the wait cover it. A stream holds a pointer to this window, so it must have ended before
// the window is gone.
TCaptureWindow::~TCaptureWindow() {
  DriverDisconnect();
  WaitForEndingStreams();
}

void TCaptureWindow::SetDriverAnswerLimit(std::chrono::milliseconds Limit) {
  gDriverAnswerLimit = Limit.count();
}

void TCaptureWindow::SetGrabWaitLimit(std::chrono::milliseconds Limit) {
  gGrabWaitLimit = Limit.count();
}

// The text and id are stored before the callback runs, so the callback can already read them from
// the window. A later success does not clear them.
bool TCaptureWindow::Fail(int Id, const std::string& Text) {
  FErrorText = Text;
  FErrorId = Id;
  FCallbacks->Error(this, Id, Text);
  return false;
}

// FSequence stays set after its thread has finished, so that the frame count and the sound text
// can still be read; its presence alone does not mean a capture runs.
bool TCaptureWindow::Capturing() const { return FSequence && !FSequence->Finished(); }

// FCalling is tested first because FDriver is still empty during a connect; a call arriving then
// is told that the driver is busy, not that there is none.
bool TCaptureWindow::Idle() {
  if (FCalling) return Fail(capErrorBusy, "The capture driver is busy");
  if (!FDriver) return Fail(capErrorNotConnected, "No capture driver is connected");
  if (Capturing()) return Fail(capErrorBusy, "A capture is running");
  return true;
}

// FCalling keeps out other calls that reach the window while the GUI thread waits here. It must be
// cleared on an exception too, or the window would stay busy for good. Call may still run after a
// false answer, so it may only use data it shares ownership of.
bool TCaptureWindow::CallDriver(TCaptureDriverThread& Thread,
                                const std::function<void(TCaptureDriver&)>& Call) {
  const std::chrono::milliseconds limit(gDriverAnswerLimit.load());
  bool answered = false;
  FCalling = true;
  try {
    RunBlockingCall([&] { answered = Thread.RunWithin(Call, limit); });
  } catch (...) {
    FCalling = false;
    throw;
  }
  FCalling = false;
  return answered;
}

// Only ECaptureError becomes a failed call; an exception of another type passes on to the caller.
bool TCaptureWindow::CheckDriverError(TCaptureDriverThread& Thread, int Id) {
  const std::exception_ptr error = Thread.TakeError();
  if (!error) return true;
  try {
    std::rethrow_exception(error);
  } catch (const ECaptureError& e) {
    return Fail(Id, e.Message);
  }
}

// A stream still ending has its own share of the driver, and a read still running has its own
// share of the pixels, so dropping both here does not take them away.
void TCaptureWindow::ReleaseDriver(std::chrono::milliseconds Limit) {
  if (FDriverThread) FDriverThread->Release(Limit);
  FDriverThread.reset();
  FDriver.reset();
  FOffer = TDriverOffer();
  FGrabPending = false;
  FGrabPixels.reset();
}

void TCaptureWindow::WaitForEndingStreams() {
  for (auto& sequence : FEndingSequences) sequence->WaitFor();
  FEndingSequences.clear();
}

// An index without a driver still ends the present connection, whereas a busy window keeps it.
bool TCaptureWindow::DriverConnect(int Index) {
  if (FCalling) return Fail(capErrorBusy, "The capture driver is busy");
  std::unique_ptr<TCaptureDriver> driver = CaptureDrivers().CreateDriver(Index);
  if (!driver) {
    DriverDisconnect();
    return Fail(capErrorDriver, "There is no capture driver " + std::to_string(Index));
  }
  return DriverConnect(std::move(driver));
}

bool TCaptureWindow::DriverConnect(std::unique_ptr<TCaptureDriver> Driver) {
  if (FCalling) return Fail(capErrorBusy, "The capture driver is busy");
  DriverDisconnect();
  WaitForEndingStreams();
  std::shared_ptr<TCaptureDriver> driver(std::move(Driver));
  auto thread = std::make_unique<TCaptureDriverThread>(driver);
  // Shared with the call, which may outlive this connect.
  auto size = std::make_shared<std::pair<int, int>>(kDefaultWidth, kDefaultHeight);
  auto offer = std::make_shared<TDriverOffer>();
  const bool answered = CallDriver(*thread, [size, offer](TCaptureDriver& d) {
    d.Open();
    d.SetFrameSize(size->first, size->second);
    offer->Sizes = d.FrameSizes();
    offer->Controls = d.Controls();
  });
  // A driver that has not answered has been waited for long enough; it ends on its own.
  if (!answered) return Fail(capErrorDriver, "Capture driver did not answer");
  if (!CheckDriverError(*thread, capErrorDriver)) {
    thread->Release(kDriverReleaseLimit);
    return false;
  }
  // The members are set only once the driver has opened and answered, so a failed connect leaves
  // the window unconnected. The format is built from the size read back after the call, as the
  // driver may have picked another than 320 x 240.
  FDriver = std::move(driver);
  FDriverThread = std::move(thread);
  FFormat = Format24(size->first, size->second);
  // Stream settings start from the defaults at each connect, so SetSequenceSetup has to follow it;
  // the capture file name and the callbacks are kept.
  FParms = TCaptureParms();
  FOffer = std::move(*offer);
  return true;
}

bool TCaptureWindow::DriverDisconnect() {
  if (FCalling) return Fail(capErrorBusy, "The capture driver is busy");
  if (!FDriver) return false;
  // The stream is moved aside, finished or not, so that it can complete its file without a wait
  // here.
  if (FSequence) {
    FSequence->Terminate();
    FEndingSequences.push_back(std::move(FSequence));
  }
  ReleaseDriver(kDriverReleaseLimit);
  return true;
}

bool TCaptureWindow::DriverGetCaps(TCaptureDriverCaps& Caps) const {
  if (!FDriver) return false;
  Caps = TCaptureDriverCaps();
  Caps.fCaptureInitialized = true;
  Caps.fHasDlgVideoFormat = FOffer.Sizes.size() > 1;
  Caps.fHasDlgVideoSource = !FOffer.Controls.empty();
  return true;
}

// Calls the driver directly, not through its thread. The value is clamped first: with a range of 0
// to 255, 300 is set as 255. The offered control takes the new value only after the driver has
// accepted it.
bool TCaptureWindow::SetControl(int Id, int Value) {
  if (!FDriver) return Fail(capErrorNotConnected, "No capture driver is connected");
  auto control = std::find_if(FOffer.Controls.begin(), FOffer.Controls.end(),
                              [Id](const TCaptureControl& c) { return c.Id == Id; });
  if (control == FOffer.Controls.end()) return Fail(capErrorDriver, "No such control");
  const int value = std::clamp(Value, control->Minimum, control->Maximum);
  try {
    FDriver->SetControl(Id, value);
  } catch (const ECaptureError& e) {
    return Fail(capErrorDriver, e.Message);
  }
  control->Value = value;
  return true;
}

// True means that the dialog was shown, also when it was cancelled or the driver refused the size.
// SetVideoFormat checks Idle again, since the state may have changed while the dialog was open.
bool TCaptureWindow::DlgVideoFormat() {
  if (!Idle() || FOffer.Sizes.size() < 2) return false;
  TFrameSize chosen;
  if (!RunFrameSizeDialog(FOffer.Sizes, {FFormat.biWidth, FFormat.biHeight}, chosen)) return true;
  SetVideoFormat(Format24(chosen.Width, chosen.Height));
  return true;
}

bool TCaptureWindow::DlgVideoSource() {
  if (!FDriver || FOffer.Controls.empty()) return false;
  // The driver may go while the dialog is open (a reconnect run from its message loop).
  const std::shared_ptr<TCaptureDriver> driver = FDriver;
  // Holding the old driver also keeps its address from being reused, so the comparison cannot
  // mistake a new driver for it.
  RunControlsDialog(FOffer.Controls, [this, driver](int Id, int Value) {
    return driver == FDriver && SetControl(Id, Value);
  });
  return true;
}

bool TCaptureWindow::DlgVideoCompression() {
  if (!FDriver) return false;
  MessageBox("This capture driver has no compression settings.", "Video Compression", MB_OK);
  return true;
}

bool TCaptureWindow::SetVideoFormat(const TBitmapInfoHeader& Format) {
  if (!Idle()) return false;
  if (Format.biBitCount != 24 || Format.biCompression != BI_RGB || Format.biWidth <= 0 ||
      Format.biHeight <= 0)
    return Fail(capErrorFormat, "Only uncompressed 24-bit bottom-up formats can be captured");
  auto size = std::make_shared<std::pair<int, int>>(Format.biWidth, Format.biHeight);
  // A read still running for a grab ends first; its frame has the old size and is dropped.
  FGrabPending = false;
  const bool answered = CallDriver(
      *FDriverThread, [size](TCaptureDriver& d) { d.SetFrameSize(size->first, size->second); });
  if (!answered) {
    // The size the driver delivers is unknown now; a read could overrun the frame buffer.
    ReleaseDriver(std::chrono::milliseconds(0));
    return Fail(capErrorDriver, "Capture driver did not answer");
  }
  // A driver that refuses the size stays connected, and FFormat keeps its former value.
  if (!CheckDriverError(*FDriverThread, capErrorFormat)) return false;
  FFormat = Format24(size->first, size->second);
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

// A read that misses the limit stays pending, and the next call waits for it instead of posting
// another. With a 50 ms limit and a frame that takes 120 ms, two back-to-back calls fail and the
// third delivers it.
bool TCaptureWindow::GrabFrameNoStop() {
  if (!Idle()) return false;
  if (!FGrabPending) {
    // The buffer is shared with the read, which may outlive this window.
    auto pixels = std::make_shared<std::vector<uint8_t>>(FFormat.biSizeImage);
    // The read starts at the buffer's last row and steps backwards, which stores the picture
    // bottom-up. At 320 x 240 a row has 960 bytes and top lies at offset 229440. The cast makes
    // the row size signed, so that it can be negated.
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(FFormat.biSizeImage) / FFormat.biHeight;
    uint8_t* top = pixels->data() + (FFormat.biHeight - 1) * rowBytes;
    if (!FDriverThread->Post(
            [pixels, top, rowBytes](TCaptureDriver& d) { d.ReadFrame(top, -rowBytes); }))
      return Fail(capErrorBusy, "The capture driver is busy");
    FGrabPixels = std::move(pixels);
    FGrabPending = true;
  }
  if (!FDriverThread->WaitIdle(std::chrono::milliseconds(gGrabWaitLimit.load())))
    return Fail(capErrorNoFrame, "No frame came in time");
  // Cleared before the error check, so that after a failed read the next grab posts a new one.
  FGrabPending = false;
  if (!CheckDriverError(*FDriverThread, capErrorDriver)) return false;
  // The header points into FGrabPixels, which a later grab replaces; a callback must copy the
  // pixels it wants to keep.
  TVideoHeader header{FGrabPixels->data(), FFormat.biSizeImage, FFormat.biSizeImage, 0};
  FCallbacks->Frame(this, &header);
  return true;
}

bool TCaptureWindow::GetSequenceSetup(TCaptureParms& Parms) const {
  if (!FDriver) return false;
  Parms = FParms;
  return true;
}

// A stream copies the settings when it starts, so a change made while one runs applies to the
// next.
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
  // The stream reads the driver itself; a grab's read must have ended.
  if (!FDriverThread->WaitIdle(std::chrono::milliseconds(0)))
    return Fail(capErrorBusy, "The capture driver is still reading a frame");
  FGrabPending = false;
  std::unique_ptr<TAviSequenceWriter> writer;
  std::unique_ptr<TSoundCapture> sound;
  FSoundErrorText.clear();
  if (ToFile) {
    if (FCaptureFile.empty()) return Fail(capErrorFile, "No capture file is set");
    // The sound is opened before the writer, which needs the device's actual rate; a rate of 0
    // stands for a movie without sound. A sound failure does not stop the capture.
    sound = OpenSound();
    try {
      writer = std::make_unique<TAviSequenceWriter>(FCaptureFile, FFormat.biWidth, FFormat.biHeight,
                                                    FParms.dwRequestMicroSecPerFrame,
                                                    sound ? sound->SampleRate() : 0);
    } catch (const ECaptureError& e) {
      return Fail(capErrorFile, e.Message);
    }
  }
  // Dropped only after the file has opened, so a failed start leaves the ended stream's frame
  // count readable.
  FSequence.reset();  // an ended stream of this connection
  // Reported before the thread is created, because the thread starts at once and its own reports
  // must come later.
  FCallbacks->Status(this, capStatusCaptureStart, "Capture started");
  FSequence = std::make_unique<TCaptureSequenceThread>(this, FDriver, FCallbacks, FFormat, FParms,
                                                       std::move(writer), std::move(sound));
  return true;
}

std::unique_ptr<TSoundCapture> TCaptureWindow::OpenSound() {
  if (!FParms.fCaptureAudio) return nullptr;
  try {
    return std::make_unique<TSoundCapture>(TSoundCapture::DefaultDevice(), kMovieSoundRate);
  } catch (const ESoundError& e) {
    FSoundErrorText = e.Message;
    return nullptr;
  }
}

bool TCaptureWindow::Stop() {
  if (!FDriver) return false;
  if (FSequence) FSequence->Terminate();
  return true;
}

bool TCaptureWindow::Abort() { return Stop(); }

// The stream's thread writes the text, so it is read only after that thread has finished.
std::string TCaptureWindow::SoundLostText() const {
  return FSequence && FSequence->Finished() ? FSequence->SoundLostText() : std::string();
}

bool TCaptureWindow::CapturingToFile() const { return Capturing() && FSequence->HasFile(); }
