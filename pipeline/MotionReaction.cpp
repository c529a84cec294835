// The reaction to motion: a sound, a program, an alarm mail at most once in a number of
// minutes, a forced upload and save, and a movie; the end of the motion indication; and the
// movie made by hand with the tool-bar action "Movie".

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/fcLabel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Color.h"
#include "framework/ScopeExit.h"
#include "framework/Shell.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "pipeline/SwitchColors.h"
#include "pipeline/core/PipelineClock.h"
#include "platform/ProgramLaunch.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// The label's offset while a movie is made by hand.
constexpr int kMovieLabelShift = 2;

unsigned Milliseconds(double Value) { return static_cast<unsigned>(std::max(0.0, Value)); }

}  // namespace

void TDataModule1::ConnectMotionReaction() {
  TimerMotion->OnTimer = [this](TObject* Sender) { TimerMotionTimer(Sender); };
  TimerMovie->OnTimer = [this](TObject* Sender) { TimerMovieTimer(Sender); };
  TimerMessagePer->OnTimer = [this](TObject* Sender) { TimerMessagePerTimer(Sender); };
  ActionMovie->OnExecute = [this](TObject* Sender) { ActionMovieExecute(Sender); };
}

// A firing while a reaction runs is refused; the timer stays enabled, so the next reaction
// starts at the first firing after this one has ended.
void TDataModule1::TimerMotionTimer(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  if (form->FMotionBusy) return;
  TimerMotion->SetEnabled(false);
  form->FMotionBusy = true;
  Application->ProcessMessages();
  ActionVideoOptions->SetEnabled(false);
  try {
    ReactToMotion();
  } catch (const std::exception&) {
    form->WriteErrorLog("Motion detection failed");
  }
  form->InspectorOptions->Refresh();
  ActionVideoOptions->SetEnabled(true);
  // Messages are processed while the flag still keeps a firing out: a reaction started from
  // here would run inside this one, and continuous motion would nest them without end.
  Application->ProcessMessages();
  // The exit keeps the reaction out for good, also when it came during this one.
  if (!form->FShutDown) form->FMotionBusy = false;
}

void TDataModule1::ReactToMotion() {
  TFormRozaz* form = FormRozaz;
  const bool movie = ActionMovie->Checked();
  if (!form->Options().Checked("Enable motion detection") && !movie) return;
  if (form->Options().Checked("Play Sound motion detection"))
    form->PlaySoundFile(form->Options().Text("Play Sound File name"));
  if (form->Options().Checked("Launch Program motion detection")) LaunchMotionProgram();
  if (form->Options().Checked("Send Email motion detection") && FMotionMailAllowed)
    SendMotionMail();
  if (!movie) ForceMotionCycles();
  if (movie || form->Options().Checked("Motion detection Capture video")) RecordMotionMovie();
}

// A program is started on its own; any other file is opened as the desktop opens it. A file
// that is not there opens nothing.
void TDataModule1::LaunchMotionProgram() {
  TFormRozaz* form = FormRozaz;
  const std::string file = form->Options().Text("Launch Program File name");
  if (!FileExists(file)) return;
  if (IsExecutableFile(file))
    StartProgram(file);
  else
    ShellExecute(form, "open", file, SW_SHOWNORMAL);
}

// The gate closes before the send: a failed send opens it again at once, and so does a send
// that raises (a port that is no number), which would otherwise keep it shut for the run.
void TDataModule1::SendMotionMail() {
  TFormRozaz* form = FormRozaz;
  const std::string body =
      DateTimeToStr(PipelineNow()) + " : " + form->Options().Text("Message motion detection");
  FMotionMailAllowed = false;
  const std::string from = form->Options().Text("Email Settings Your Email");
  {
    TScopeExit reopen([this] { FMotionMailAllowed = true; });
    form->SendEmail(from, from, form->Options().Text("Recipient motion detection"),
                    form->Options().Text("Subject motion detection"), body,
                    form->Options().Checked("Send Email Attachment"), false);
    reopen.Dismiss();
  }
  auto* minutes = dynamic_cast<TwwDBSpinEdit*>(form->FindComponent("wwDBSpinEditMessagePerMin"));
  TimerMessagePer->SetEnabled(false);
  TimerMessagePer->SetInterval(
      Milliseconds(std::trunc((minutes ? minutes->Value() : 1) * 60 * 1000)));
  TimerMessagePer->SetEnabled(true);
}

// The upload still needs "EnableFTP"; the save runs whatever "Enable Picture" says.
void TDataModule1::ForceMotionCycles() {
  TFormRozaz* form = FormRozaz;
  if (form->Options().Checked("Motion detection Upload to FTP")) {
    form->FForceFtp = true;
    TFormRozaz::ArmAtOnce(TimerFTP, form->FSavedFtpInterval);
  }
  if (form->Options().Checked("Motion detection Picture")) form->ForceSaveCycle();
}

void TDataModule1::TimerMovieTimer(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  TimerMovie->SetEnabled(false);
  TfcShapeBtn* button = form->fcShapeBtnMotion;
  if (!button->Enabled())
    button->SetColor(kMotionUnavailableColor);
  else
    button->SetColor(form->Options().Checked("Enable motion detection") ? clLime : kMotionOffColor);
  if (ActionMovie->Checked() && form->Options().Checked("Play  capture sound"))
    form->PlaySoundFile(form->Options().Text("Play  capture sound File name"));
  form->fcLabelMotion->SetCaption("motion");
  form->fcLabelMotion->SetLeft(FMotionLabelLeft);
  form->fcLabelMotion->SetTop(FMotionLabelTop);
  ActionMovie->SetChecked(false);
}

void TDataModule1::TimerMessagePerTimer(TObject* /*Sender*/) {
  TimerMessagePer->SetEnabled(false);
  FMotionMailAllowed = true;
}

void TDataModule1::ActionMovieExecute(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  TimerMovie->SetEnabled(false);
  TimerMovie->SetInterval(Milliseconds(
      std::trunc(form->Options().Number("Motion detection Capture video (sec)") * 1000)));
  TimerMovie->SetEnabled(true);
  form->fcLabelMotion->SetCaption("movie");
  form->fcLabelMotion->SetLeft(FMotionLabelLeft + kMovieLabelShift);
  form->fcLabelMotion->SetTop(FMotionLabelTop + kMovieLabelShift);
  form->fcShapeBtnMotion->SetColor(clYellow);
  TimerMotion->SetInterval(1);
  TimerMotion->SetEnabled(true);
}
