#pragma once
// The capture window: the program's handle on one capture driver. It connects a driver of the
// machine's list (or a given one), sets and reports the video format (always 24-bit blue-green-
// red, bottom row first, rows padded to a multiple of 4 bytes), grabs single frames into the
// frame callback, and runs streaming captures on a thread of their own, with or without a
// movie file.
//
// Every call is made on one thread (the GUI thread) and answers false when it cannot be done;
// the reason is then in ErrorText and goes to the error callback. A stalled driver never holds
// that thread for long: the driver is called on a thread of the window, and the caller waits
// for the answer within a bound (a grab 50 ms, a connect or a format 5 s, a disconnect 2 s).
// A connect or format that is not answered in time discards the driver; a grab that is not
// answered in time fails, and the frame that comes later is delivered by the next grab. A grab
// calls the frame callback on the calling thread before it returns. A stream calls the video-stream
// callback, and reports its errors and its end, on the stream's thread; Stop and Abort only ask the
// stream to end, and the caller watches fCapturingNow of GetStatus for the end (the stream
// ends after the frame in hand). Disconnecting never waits for a running stream either: the
// stream finishes its frame and its file on its own. A new connect, and the destruction of
// the window, wait for such a stream; while they wait on the GUI thread, work the stream hands
// to that thread (TThread::Synchronize) still runs.
//
// The settings dialogs are the window's own, over the sizes and controls the driver offers.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CaptureCallbacks.h"
#include "platform/CaptureDriver.h"
#include "platform/CaptureTypes.h"

class TCaptureDriverThread;
class TCaptureSequenceThread;
class TSoundCapture;

class TCaptureWindow {
 public:
  TCaptureWindow();
  ~TCaptureWindow();
  TCaptureWindow(const TCaptureWindow&) = delete;
  TCaptureWindow& operator=(const TCaptureWindow&) = delete;

  // Connects driver Index of the machine's list (CaptureDrivers()), disconnecting first.
  // A connected driver delivers 320 x 240 until SetVideoFormat says otherwise.
  bool DriverConnect(int Index);
  // Connects Driver (unopened), disconnecting first.
  bool DriverConnect(std::unique_ptr<TCaptureDriver> Driver);
  // Asks a running stream to end and lets the driver go; false when none was connected.
  bool DriverDisconnect();
  // How long a connect or a format waits for the driver's answer (5 s unless changed).
  static void SetDriverAnswerLimit(std::chrono::milliseconds Limit);
  // How long a grab waits for the driver's frame (50 ms unless changed).
  static void SetGrabWaitLimit(std::chrono::milliseconds Limit);
  bool DriverConnected() const { return FDriver != nullptr; }
  bool DriverGetCaps(TCaptureDriverCaps& Caps) const;

  // Asks for Format (24 bits, uncompressed, positive height); the driver may pick the nearest
  // size it has, which GetVideoFormat and GetStatus then report. Not while a stream runs.
  bool SetVideoFormat(const TBitmapInfoHeader& Format);
  // The length of the format record; 0 when no driver is connected.
  int GetVideoFormatSize() const;
  bool GetVideoFormat(TBitmapInfoHeader& Format) const;
  bool GetStatus(TCaptureStatus& Status) const;

  // An empty callback removes one.
  void SetCallbackFrame(TCaptureFrameCallback Callback);
  void SetCallbackVideoStream(TCaptureFrameCallback Callback);
  void SetCallbackError(TCaptureTextCallback Callback);
  void SetCallbackStatus(TCaptureTextCallback Callback);

  // Takes one frame and hands it to the frame callback. Not while a stream runs.
  bool GrabFrameNoStop();

  bool GetSequenceSetup(TCaptureParms& Parms) const;
  bool SetSequenceSetup(const TCaptureParms& Parms);
  // The movie file of Sequence.
  bool SetCaptureFile(const std::string& FileName);
  const std::string& CaptureFile() const { return FCaptureFile; }
  // Starts a stream into the capture file (replacing it) or without a file; both return at
  // once. Not while a stream runs. With fCaptureAudio the movie file records the sound of
  // the default sound capture device too; when that device cannot be had the movie is made
  // without sound, and SoundErrorText says why.
  bool Sequence();
  bool SequenceNoFile();
  // Ask a running stream to end; its file is finished either way. False when no driver is
  // connected.
  bool Stop();
  bool Abort();
  // A stream into the capture file runs.
  bool CapturingToFile() const;

  // The sizes and the picture settings the connected driver offers (none when none is).
  const std::vector<TFrameSize>& FrameSizes() const { return FOffer.Sizes; }
  const std::vector<TCaptureControl>& Controls() const { return FOffer.Controls; }
  // Changes a picture setting at once, also while a stream runs.
  bool SetControl(int Id, int Value);

  // The settings dialogs, modal. The format dialog lists the driver's sizes and asks for the
  // one chosen on OK (not while a stream runs); the source dialog has a track bar or a switch
  // per control, each change applied at once; the compression dialog only tells that there is
  // nothing to set. False, showing nothing, when the driver offers nothing to set; the
  // display dialog has no counterpart here.
  bool DlgVideoFormat();
  bool DlgVideoSource();
  bool DlgVideoDisplay() { return false; }
  bool DlgVideoCompression();

  // Why the last stream into a file asked to record sound but records none; empty otherwise.
  const std::string& SoundErrorText() const { return FSoundErrorText; }
  // Why the sound of the stream into a file that has just ended stopped before the stream
  // did (the device failed; the rest of the track is silence); empty when it did not, and
  // while a stream runs.
  std::string SoundLostText() const;

  // The reason of the last call that failed, and its id (capErrorNoFrame: no frame in time).
  const std::string& ErrorText() const { return FErrorText; }
  int ErrorId() const { return FErrorId; }

 private:
  bool Fail(int Id, const std::string& Text);
  bool Capturing() const;
  // False (with the reason) when no driver is connected or a stream runs.
  bool Idle();
  bool StartSequence(bool ToFile);
  // The sound of a stream into a file, when its settings ask for it and the device opens.
  std::unique_ptr<TSoundCapture> OpenSound();
  // Waits for the streams of earlier connections that are still ending.
  void WaitForEndingStreams();
  // Runs Call on the driver's thread within the answer limit, the GUI thread staying
  // responsive meanwhile; false when the driver did not answer in time.
  bool CallDriver(TCaptureDriverThread& Thread, const std::function<void(TCaptureDriver&)>& Call);
  // Fails with what the driver's last call raised; true when it raised nothing.
  bool CheckDriverError(TCaptureDriverThread& Thread, int Id);
  // Lets the driver go, waiting at most Limit for its thread.
  void ReleaseDriver(std::chrono::milliseconds Limit);

  struct TDriverOffer {
    std::vector<TFrameSize> Sizes;
    std::vector<TCaptureControl> Controls;
  };

  std::shared_ptr<TCaptureDriver> FDriver;
  TDriverOffer FOffer;
  std::unique_ptr<TCaptureDriverThread> FDriverThread;
  // A connect or a format is waiting for the driver.
  bool FCalling = false;
  // A grab's read has not been taken yet; its pixels go to FGrabPixels.
  bool FGrabPending = false;
  std::shared_ptr<std::vector<uint8_t>> FGrabPixels;
  std::shared_ptr<TCaptureCallbacks> FCallbacks;
  TBitmapInfoHeader FFormat;
  TCaptureParms FParms;
  std::string FCaptureFile;
  std::unique_ptr<TCaptureSequenceThread> FSequence;
  std::vector<std::unique_ptr<TCaptureSequenceThread>> FEndingSequences;
  std::string FErrorText;
  int FErrorId = 0;
  std::string FSoundErrorText;
};
