#pragma once
// The media player control: a bar of buttons that drives a movie device. It opens a movie
// file, plays it in real time (a timer shows the frame due at each tick), pauses, stops, steps,
// seeks, reports position, length and mode, and shows the movie in a display window placed
// inside another control. A movie with a sound track plays it with the picture, from the
// position on, on the default sound output device; where there is none, or the movie has no
// sound, the picture plays alone. Every command can ask for a notification, fired through OnNotify
// after the command has returned (for Play when the movie has played to its end).
//
// Positions and lengths count in the time format: frames (a movie of n frames has positions
// 0 to n, n being its end) or milliseconds. The step length Frames always counts frames.
// GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "framework/Exceptions.h"
#include "framework/Set.h"
#include "framework/WinControl.h"

class TAviStillFrames;
class TMediaDisplay;
class TSoundDevice;
class TTimer;

// A device that cannot be opened or does not take a command; the message says why.
FW_EXCEPTION(EMCIDeviceError, Exception)

enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
using TButtonSet = TSet<TMPBtnType>;
enum TMPDeviceTypes { dtAutoSelect, dtAVIVideo };
enum TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };
enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };
enum TMPTimeFormats {
  tfMilliseconds,
  tfHMS,
  tfMSF,
  tfFrames,
  tfSMPTE24,
  tfSMPTE25,
  tfSMPTE30,
  tfSMPTE30Drop,
  tfBytes,
  tfSamples,
  tfTMSF
};

using EMPNotify = std::function<void(TObject* Sender, TMPBtnType Button, bool& DoDefault)>;

class TMediaPlayer : public TCustomControl {
  FW_CLASS(TMediaPlayer, TCustomControl)
 public:
  explicit TMediaPlayer(TComponent* AOwner);
  ~TMediaPlayer() override;

  std::string FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  TMPDeviceTypes DeviceType() const { return FDeviceType; }
  void SetDeviceType(TMPDeviceTypes Value) { FDeviceType = Value; }

  // Opens FileName (closing an open device first); the position is 0 and the mode stopped.
  // Raises EMCIDeviceError when the file cannot be opened as a movie.
  void Open();
  // Closes the device; the display window disappears. Nothing when none is open.
  void Close();
  // Plays from the position to the end. Raises EMCIDeviceError without an open device.
  void Play();
  // Stops playback where it is; the position stays.
  void Stop();
  // Halts playback; Play or Resume goes on from there.
  void Pause();
  void Resume();
  // Moves Frames frames forward or back (stopping playback), no further than the end or 0.
  void Step();
  void Back();
  // Moves to the end or to the start.
  void Next();
  void Previous();

  bool DeviceOpen() const { return FMovie != nullptr; }
  TMPModes Mode() const;
  // In the time format; 0 without an open device.
  int Position() const;
  int Length() const;
  // Moves to Value (stopping playback). A position outside 0 to Length is refused: the
  // position stays and Error tells why. A move to the frame showing during playback that Play
  // follows at once (as a track bar following the movie does) carries playback on: the
  // picture keeps its pace and the sound plays on without a break.
  void SetPosition(int Value);
  // The result of the last command: 0 when it was carried out.
  int Error() const { return FError; }
  std::string ErrorMessage() const { return FErrorMessage; }

  // Frames on each open. Only frames and milliseconds apply to movies; another format raises
  // EMCIDeviceError.
  TMPTimeFormats TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(TMPTimeFormats Value);
  // The step length of Step and Back, in frames (at least 1).
  int Frames() const { return FFrames; }
  void SetFrames(int Value) { FFrames = Value < 1 ? 1 : Value; }

  // The control the movie shows in; nullptr shows it nowhere.
  TWinControl* Display() const { return FDisplay; }
  void SetDisplay(TWinControl* Value);
  // Where the movie shows inside Display, a rectangle in its client coordinates (Right and
  // Bottom are edges); the movie is stretched into it. Each open starts with the movie's own
  // size at the top-left corner; all zero without an open device.
  TRect DisplayRect() const;
  void SetDisplayRect(const TRect& Value);

  // Notify: the next command fires OnNotify when it completes. Wait: the next Play returns only
  // after the end (running the message loop meanwhile). Each is cleared by the next command.
  bool Notify() const { return FNotify; }
  void SetNotify(bool Value) { FNotify = Value; }
  bool Wait() const { return FWait; }
  void SetWait(bool Value) { FWait = Value; }
  // How the command that notified last completed.
  TMPNotifyValues NotifyValue() const { return FNotifyValue; }

  TButtonSet EnabledButtons() const { return FEnabledButtons; }
  void SetEnabledButtons(TButtonSet Value);
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet Value);
  // The button under (X, Y) of the bar; false when there is none.
  bool ButtonAt(int X, int Y, TMPBtnType& Button) const;
  // The bar's place of Button; an empty rectangle when it is not visible.
  TRect ButtonRect(TMPBtnType Button) const;

  // A click on an enabled button; the player carries out the button's command afterwards
  // unless the handler clears DoDefault.
  EMPNotify OnClick;
  TNotifyEvent OnNotify;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void CheckOpen(const char* Command) const;
  // Takes the Notify and Wait flags for the command starting now; a play still waiting to
  // notify hears Interrupted.
  bool BeginCommand(TMPNotifyValues Interrupted);
  void Completed(bool Notify, TMPNotifyValues Value);
  void FireNotify();
  // Ends playback: the picture, and the sound unless KeepSound (the end of the movie lets
  // the sound the device still holds be heard).
  void Halt(bool KeepSound = false);
  void OpenSoundTrack();
  void StartSound();
  // After a move that may be carried on: the sound ends unless Play came meanwhile.
  void EndCarryOn();
  void MoveTo(int Frame);
  void Tick();
  void ShowFrame();
  void PlaceDisplay();
  void ForgetDisplayRect();
  void DoDefault(TMPBtnType Button);
  int ToFormat(int Frame) const;
  int FromFormat(int Value) const;

  std::string FFileName;
  TMPDeviceTypes FDeviceType = dtAutoSelect;
  std::unique_ptr<TAviStillFrames> FMovie;
  std::unique_ptr<TSoundDevice> FSound;
  int FPosition = 0;
  bool FPlaying = false;
  bool FPaused = false;
  // Playback: the position at the start and the time it started, in microseconds.
  int FPlayFrom = 0;
  int64_t FPlayStart = 0;
  bool FPlayNotify = false;
  int FError = 0;
  std::string FErrorMessage;
  TMPTimeFormats FTimeFormat = tfFrames;
  int FFrames = 1;
  TWinControl* FDisplay = nullptr;
  TMediaDisplay* FDisplayWindow = nullptr;
  TRect FDisplayRect{};
  bool FDisplayRectSet = false;
  bool FNotify = false;
  bool FWait = false;
  TMPNotifyValues FNotifyValue = nvSuccessful;
  bool FNotifyPending = false;
  TButtonSet FEnabledButtons;
  TButtonSet FVisibleButtons;
  bool FHasPressed = false;
  TMPBtnType FPressed = btPlay;
  TTimer* FFrameTimer = nullptr;
  TTimer* FNotifyTimer = nullptr;
  // A move kept the playback clock and the sound for a Play to carry on.
  bool FCarryOn = false;
  TTimer* FCarryOnTimer = nullptr;
};
