/*
 * Plays a movie by the clock: Play stores a starting frame and a time, and Tick works out from
 * both which frame is due, so a late timer skips frames instead of slowing the movie. Playback and
 * seek commands share one pattern: CheckOpen, then BeginCommand to take the flags, then the
 * action, then Completed. Completed only arms a timer, which lets OnNotify run from the message
 * loop. FPosition ties the parts together, since picture, sound start and reported position all
 * derive from it.
 */
#include "platform/MediaPlayer.h"

#include <chrono>
#include <thread>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Timer.h"
#include "platform/AviStillFrames.h"
#include "platform/MediaDisplay.h"
#include "platform/SoundDevice.h"

namespace {

// Only differences between two readings count; a steady clock keeps playback in pace when the
// system time is changed.
int64_t NowMicroSeconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// MCI's error numbers for the refusals a movie device makes.
constexpr int kErrorOutOfRange = 264;
constexpr int kErrorOpen = 275;

}  // namespace

TMediaPlayer::TMediaPlayer(TComponent* AOwner)
    : TCustomControl(AOwner),
      FEnabledButtons{btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject},
      FVisibleButtons(FEnabledButtons) {
  SetBounds(Left(), Top(), 253, 30);
  FFrameTimer = new TTimer(this);
  FFrameTimer->SetEnabled(false);
  FFrameTimer->OnTimer = [this](TObject*) { Tick(); };
  FNotifyTimer = new TTimer(this);
  FNotifyTimer->SetEnabled(false);
  FNotifyTimer->SetInterval(1);
  FNotifyTimer->OnTimer = [this](TObject*) { FireNotify(); };
  FCarryOnTimer = new TTimer(this);
  FCarryOnTimer->SetEnabled(false);
  FCarryOnTimer->SetInterval(1);
  FCarryOnTimer->OnTimer = [this](TObject*) { EndCarryOn(); };
}

TMediaPlayer::~TMediaPlayer() {
  if (FDisplay) FDisplay->RemoveFreeNotification(this);
  delete FDisplayWindow;
}

// The display or the window inside it can be destroyed from elsewhere; clearing the pointer here
// keeps later code from using or deleting it again.
void TMediaPlayer::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDisplayWindow) FDisplayWindow = nullptr;
  if (AComponent == FDisplay) FDisplay = nullptr;
}

void TMediaPlayer::CheckOpen(const char* Command) const {
  if (!FMovie) throw EMCIDeviceError(std::string("No device is open to ") + Command);
}

// Clears Notify, Wait and the last error, and ends a pending carry-on. A caller that needs FWait
// or FCarryOn must therefore read it before calling this, as Play does.
bool TMediaPlayer::BeginCommand(TMPNotifyValues Interrupted) {
  EndCarryOn();
  const bool notify = FNotify;
  FNotify = false;
  FWait = false;
  FError = 0;
  FErrorMessage.clear();
  if (FPlayNotify) {
    FPlayNotify = false;
    Completed(true, Interrupted);
  }
  return notify;
}

// There is one pending slot: a second completion before the timer fires replaces the value, and
// OnNotify then runs once with the later one.
void TMediaPlayer::Completed(bool Notify, TMPNotifyValues Value) {
  if (!Notify) return;
  FNotifyPending = true;
  FNotifyValue = Value;
  FNotifyTimer->SetEnabled(true);
}

void TMediaPlayer::FireNotify() {
  FNotifyTimer->SetEnabled(false);
  if (!FNotifyPending) return;
  // Cleared before the handler runs, so a command issued inside OnNotify can queue a notification
  // of its own.
  FNotifyPending = false;
  if (OnNotify) OnNotify(this);
}

void TMediaPlayer::Open() {
  Close();
  const bool notify = BeginCommand(nvAborted);
  try {
    FMovie = std::make_unique<TAviStillFrames>(FFileName);
  } catch (const EAviFileError& e) {
    FError = kErrorOpen;
    FErrorMessage = e.Message;
    Completed(notify, nvFailure);
    throw EMCIDeviceError(e.Message);
  }
  OpenSoundTrack();
  FPosition = 0;
  FTimeFormat = tfFrames;
  ForgetDisplayRect();
  // The interval is in whole milliseconds and at least 1: 40000 microseconds per frame give 40,
  // while 500 would give 0 and are raised to 1.
  FFrameTimer->SetInterval(
      static_cast<unsigned>(std::max<int64_t>(1, FMovie->MicroSecPerFrame() / 1000)));
  // The window has to exist before ShowFrame, which does nothing without one.
  PlaceDisplay();
  ShowFrame();
  Completed(notify, nvSuccessful);
}

void TMediaPlayer::Close() {
  const bool notify = BeginCommand(nvAborted);
  // Halt stops the sound through FSound, so it comes before the devices are released.
  Halt();
  FMovie.reset();
  FSound.reset();
  FPosition = 0;
  ForgetDisplayRect();
  delete FDisplayWindow;
  FDisplayWindow = nullptr;
  Completed(notify, nvSuccessful);
}

TMPModes TMediaPlayer::Mode() const {
  if (!FMovie) return mpNotReady;
  if (FPlaying) return mpPlaying;
  return FPaused ? mpPaused : mpStopped;
}

void TMediaPlayer::Halt(bool KeepSound) {
  FPlaying = false;
  FPaused = false;
  FFrameTimer->SetEnabled(false);
  if (FSound && !KeepSound) FSound->Stop();
}

void TMediaPlayer::OpenSoundTrack() {
  FSound.reset();
  try {
    FSound = std::make_unique<TSoundDevice>(FFileName);
  } catch (const ESoundError&) {
    // A movie without a sound track (or with one that cannot be read) plays as a picture.
  }
}

void TMediaPlayer::StartSound() {
  if (!FSound) return;
  // Converts the frame to a sample index: frame 50 at 40000 microseconds per frame is 2 seconds,
  // which at 44100 samples per second is sample 88200. Dividing last keeps the fraction of a
  // second.
  const int64_t from = FPosition * FMovie->MicroSecPerFrame() * FSound->Clip().SampleRate / 1000000;
  try {
    FSound->Play(nullptr, from);
  } catch (const ESoundError&) {
    // No output device: the picture plays alone.
  }
}

void TMediaPlayer::Play() {
  CheckOpen("play");
  const bool wait = FWait;
  const bool carryOn = FCarryOn;
  // Cleared ahead of BeginCommand, whose EndCarryOn would otherwise stop the sound that is to play
  // on.
  FCarryOn = false;
  const bool notify = BeginCommand(nvSuperseded);
  if (FPosition >= FMovie->FrameCount()) {
    Halt();
    Completed(notify, nvSuccessful);
    return;
  }
  FPlaying = true;
  FPaused = false;
  // When carrying on, FPlayFrom and FPlayStart keep their old values, so the clock runs as if the
  // move had not happened.
  if (!carryOn) {
    FPlayFrom = FPosition;
    FPlayStart = NowMicroSeconds();
    StartSound();
  }
  FPlayNotify = notify;
  FFrameTimer->SetEnabled(true);
  // Processing messages lets the frame timer run Tick, which clears FPlaying at the end; a Stop or
  // Pause from a handler ends the wait too.
  while (wait && FPlaying) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void TMediaPlayer::Tick() {
  if (!FPlaying) return;
  // Started at frame 10 with 40000 microseconds per frame, 100000 microseconds later the frame due
  // is 10 + 2 = 12.
  const int64_t frame = FPlayFrom + (NowMicroSeconds() - FPlayStart) / FMovie->MicroSecPerFrame();
  if (frame >= FMovie->FrameCount()) {
    // The end position lies one past the last frame, so no picture is fetched and the last one
    // shown remains.
    FPosition = FMovie->FrameCount();
    Halt(true);
    const bool notify = FPlayNotify;
    FPlayNotify = false;
    Completed(notify, nvSuccessful);
  } else if (frame != FPosition) {
    FPosition = static_cast<int>(frame);
    ShowFrame();
  }
}

void TMediaPlayer::Stop() {
  CheckOpen("stop");
  // The notification is merely queued here; playback has halted by the time OnNotify runs.
  Completed(BeginCommand(nvAborted), nvSuccessful);
  Halt();
}

void TMediaPlayer::Pause() {
  CheckOpen("pause");
  const bool notify = BeginCommand(nvAborted);
  if (FPlaying) {
    Halt();
    FPaused = true;
  }
  // A pause while nothing plays changes no state but still completes as successful.
  Completed(notify, nvSuccessful);
}

void TMediaPlayer::Resume() {
  CheckOpen("resume");
  if (FPaused || FPlaying) Play();
}

// Expects a frame already limited to 0 to FrameCount. A move to the frame showing during playback
// halts the picture but keeps the sound, and the timer allows a following Play until its first
// firing to pick both up.
void TMediaPlayer::MoveTo(int Frame) {
  const bool carryOn = FPlaying && Frame == FPosition;
  Halt(carryOn);
  FCarryOn = carryOn;
  if (carryOn) FCarryOnTimer->SetEnabled(true);
  FPosition = Frame;
  ShowFrame();
}

// Reached from the timer or from the next command, whichever comes first; without a carry-on
// pending it leaves the sound alone.
void TMediaPlayer::EndCarryOn() {
  FCarryOnTimer->SetEnabled(false);
  if (!FCarryOn) return;
  FCarryOn = false;
  if (FSound) FSound->Stop();
}

void TMediaPlayer::SetPosition(int Value) {
  CheckOpen("seek");
  const bool notify = BeginCommand(nvSuperseded);
  const int frame = FromFormat(Value);
  // FrameCount itself is accepted, being the end position.
  if (frame < 0 || frame > FMovie->FrameCount()) {
    FError = kErrorOutOfRange;
    FErrorMessage = "The position " + std::to_string(Value) + " is outside the movie";
    Completed(notify, nvFailure);
    return;
  }
  MoveTo(frame);
  Completed(notify, nvSuccessful);
}

void TMediaPlayer::Step() {
  CheckOpen("step");
  const bool notify = BeginCommand(nvSuperseded);
  MoveTo(std::min(FPosition + FFrames, FMovie->FrameCount()));
  Completed(notify, nvSuccessful);
}

void TMediaPlayer::Back() {
  CheckOpen("step back");
  const bool notify = BeginCommand(nvSuperseded);
  MoveTo(std::max(FPosition - FFrames, 0));
  Completed(notify, nvSuccessful);
}

void TMediaPlayer::Next() {
  CheckOpen("seek");
  const bool notify = BeginCommand(nvSuperseded);
  MoveTo(FMovie->FrameCount());
  Completed(notify, nvSuccessful);
}

void TMediaPlayer::Previous() {
  CheckOpen("seek");
  const bool notify = BeginCommand(nvSuperseded);
  MoveTo(0);
  Completed(notify, nvSuccessful);
}

// Frame 25 at 40000 microseconds per frame is 1000 milliseconds; fractions are dropped.
int TMediaPlayer::ToFormat(int Frame) const {
  if (!FMovie || FTimeFormat == tfFrames) return Frame;
  return static_cast<int>(Frame * FMovie->MicroSecPerFrame() / 1000);
}

// Milliseconds need an open movie, so callers run CheckOpen first. At 40000 microseconds per
// frame, 99 milliseconds fall in frame 2.
int TMediaPlayer::FromFormat(int Value) const {
  if (FTimeFormat == tfFrames) return Value;
  return static_cast<int>(int64_t{Value} * 1000 / FMovie->MicroSecPerFrame());
}

int TMediaPlayer::Position() const { return FMovie ? ToFormat(FPosition) : 0; }
int TMediaPlayer::Length() const { return FMovie ? ToFormat(FMovie->FrameCount()) : 0; }

void TMediaPlayer::SetTimeFormat(TMPTimeFormats Value) {
  if (Value != tfFrames && Value != tfMilliseconds)
    throw EMCIDeviceError("A movie device counts only in frames or milliseconds");
  FTimeFormat = Value;
}

void TMediaPlayer::SetDisplay(TWinControl* Value) {
  if (Value == FDisplay) return;
  if (FDisplay) FDisplay->RemoveFreeNotification(this);
  // The window is a child of the old display, so it goes before the switch; PlaceDisplay builds a
  // new one when a movie is open.
  delete FDisplayWindow;
  FDisplayWindow = nullptr;
  FDisplay = Value;
  if (FDisplay) FDisplay->FreeNotification(this);
  PlaceDisplay();
  ShowFrame();
}

TRect TMediaPlayer::DisplayRect() const {
  if (!FMovie) return TRect{};
  if (FDisplayRectSet) return FDisplayRect;
  return Rect(0, 0, FMovie->Width(), FMovie->Height());
}

void TMediaPlayer::ForgetDisplayRect() {
  FDisplayRect = TRect{};
  FDisplayRectSet = false;
}

void TMediaPlayer::SetDisplayRect(const TRect& Value) {
  FDisplayRect = Value;
  FDisplayRectSet = true;
  PlaceDisplay();
}

void TMediaPlayer::PlaceDisplay() {
  if (!FDisplay || !FMovie) return;
  if (!FDisplayWindow) {
    // The player owns the window while the display is its parent, which is why the destruction of
    // either concerns this code.
    FDisplayWindow = new TMediaDisplay(this);
    FDisplayWindow->SetParent(FDisplay);
  }
  FDisplayWindow->SetBoundsRect(DisplayRect());
  FDisplayWindow->Invalidate();
}

void TMediaPlayer::ShowFrame() {
  if (!FDisplayWindow || !FMovie) return;
  try {
    // A repaint is requested only when GetFrame returns true.
    if (FMovie->GetFrame(FPosition, FDisplayWindow->Frame())) FDisplayWindow->Invalidate();
  } catch (const EAviFileError&) {
    // A frame that cannot be decoded leaves the one shown before.
  }
}
