// The movie of a motion reaction: a streaming capture of the connected driver into a file of
// its own, which becomes video01.avi only once the capture has ended by its time limit with
// frames in it and without a failure. A recording that fails, is cut short or never starts
// leaves every movie where it was and no file behind. A sound device that fails during the
// recording leaves the rest of the movie's sound track silent, and the error history says why.
//
// Every wait is bounded, so a driver that stalls cannot keep the reaction (and with it every
// later reaction) waiting: the recording gets its time limit and a grace period, then it is
// stopped and given a little longer to end.

#include <chrono>
#include <cmath>
#include <filesystem>

#include "framework/Application.h"
#include "framework/Timer.h"
#include "pipeline/core/CaptureWait.h"
#include "pipeline/core/MovieFiles.h"
#include "platform/CaptureWindow.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// How long a recording may outlast its time limit before it is stopped, and how long a
// stopped capture is given to end; with the rest of the reaction, a stalled driver holds it
// less than its time limit and 7 s.
constexpr auto kRecordingGrace = std::chrono::seconds(5);
constexpr auto kStopWait = std::chrono::milliseconds(1500);
// The pause after the start before the capture is watched.
constexpr auto kStartPause = std::chrono::milliseconds(40);
}  // namespace

void TDataModule1::RecordMotionMovie() {
  TFormRozaz* form = FormRozaz;
  const std::string folder =
      MovieFolder(form->Options().Text("Motion detection Target folder"), form->FSettingsFolder);
  const std::string recording = RecordingFileName(folder);
  try {
    if (RecordMovie(recording)) KeepRecording(folder);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(recording, ignored);
    throw;
  }
  std::error_code ignored;
  std::filesystem::remove(recording, ignored);
}

bool TDataModule1::RecordMovie(const std::string& FileName) {
  TFormRozaz* form = FormRozaz;
  const std::shared_ptr<TCaptureWindow> window = form->FCaptureWnd;
  if (!window) return false;
  window->SetCaptureFile(FileName);
  TimerPreview->SetEnabled(false);
  // The capture never shows a live window of its own, so this ends at once.
  TCaptureStatus status;
  PumpWhile([&] { return window->GetStatus(status) && status.fLiveWindow; }, TCaptureClock::now());
  form->FComposing = false;
  const int failures = form->FStreamFailures;
  const auto start = TCaptureClock::now();
  const auto limit = std::chrono::seconds(static_cast<long long>(
      std::trunc(std::max(0.0, form->Options().Number("Motion detection Capture video (sec)")))));
  const auto deadline = start + limit + kRecordingGrace;
  bool recorded = false;
  if (StartMovieCapture(*window, deadline)) {
    ReportSilentMovie(window->SoundErrorText());
    PumpWhile([] { return true; }, TCaptureClock::now() + kStartPause);
    const bool ended = PumpWhile([&] { return CapturingNow(*window); }, deadline);
    if (!ended) StopCapture(*window);
    recorded = ended && form->FStreamFailures == failures && form->FDriverConnected &&
               window == form->FCaptureWnd && window->GetStatus(status) &&
               status.dwCurrentVideoFrame > 0;
    // Asked before the next stream replaces the one that has ended.
    if (recorded) ReportLostSound(window->SoundLostText());
  }
  // Started without a file and stopped at once; a capture still running keeps it from
  // starting.
  if (form->StartCaptureSequence(false))
    StopCapture(*window);
  else
    window->Stop();
  TimerPreview->SetEnabled(true);
  Application->ProcessMessages();
  return recorded;
}

// A preview grab's read may still run when the reaction comes (a camera slower than the
// grab's wait, or a busy machine): the movie starts once that read has ended, and a driver
// that stays busy until Deadline records none.
bool TDataModule1::StartMovieCapture(TCaptureWindow& Window, TCaptureClock::time_point Deadline) {
  bool started = false;
  PumpWhile(
      [&] {
        started = FormRozaz->StartCaptureSequence(true);
        return !started && FormRozaz->FDriverConnected && Window.ErrorId() == capErrorBusy;
      },
      Deadline);
  return started;
}

void TDataModule1::StopCapture(TCaptureWindow& Window) {
  Window.Stop();
  PumpWhile([&] { return CapturingNow(Window); }, TCaptureClock::now() + kStopWait);
}

// A movie asked to record sound whose sound device cannot be had is recorded without it; the
// user learns why once a run, not with every movie.
void TDataModule1::ReportSilentMovie(const std::string& Cause) {
  if (FSilentMovieReported || Cause.empty()) return;
  FSilentMovieReported = true;
  FormRozaz->WriteErrorLog("Capture Audio: the movie is recorded without sound: " + Cause);
}

// A sound device that fails during a movie leaves the rest of its sound track silent. The
// user is told once for a series of such movies; a movie whose sound lasts ends the series.
void TDataModule1::ReportLostSound(const std::string& Cause) {
  if (Cause.empty()) {
    FLostSoundReported = false;
    return;
  }
  if (FLostSoundReported) return;
  FLostSoundReported = true;
  FormRozaz->WriteErrorLog("Capture Audio: the movie's sound stopped before its end: " + Cause);
}
