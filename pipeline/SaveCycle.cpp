// The save cycle: the current picture written into the picture folder on TimerSaveLocally's
// beat or at once on request, under the names the album and the folder source read back.
//
// The new picture is encoded and written whole under a temporary name before the numbered
// history moves, so a run that cannot write (a full disk, a read-only folder) leaves every
// older picture where it was, and readers of the folder never see a half-written file.

#include <cstdio>
#include <filesystem>
#include <string>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Color.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "imaging/fcImager.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/CurrentPicture.h"
#include "pipeline/SwitchColors.h"
#include "pipeline/core/CurrentFrame.h"
#include "platform/AtomicFile.h"
#include "platform/JPEGImage.h"
#include "platform/SoundDevice.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr unsigned kSavedFileMode = 0644;

// Base + four-digit Number + extension: the base ends before the first dot of FileName,
// the extension starts at its last dot.
std::string NumberedName(const std::string& FileName, int Number) {
  const std::string base = FileName.substr(0, FileName.find('.'));
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", Number);
  return base + digits + Trim(ExtractFileExt(FileName));
}

// Where this run's picture goes.
struct TSaveTarget {
  std::string Folder;  // with its trailing delimiter
  std::string FileName;
  int Number = 0;  // 0: the plain name
  // The numbered history moved up before the new picture takes number 1; 0 for none.
  int ShiftCount = 0;

  std::string Path() const {
    return Folder + (Number > 0 ? NumberedName(FileName, Number) : FileName);
  }
  // Moves number k - 1 to k for k = ShiftCount down to 2, dropping the oldest.
  void ShiftHistory() const {
    namespace fs = std::filesystem;
    for (int k = ShiftCount; k >= 2; --k) {
      const fs::path older = Folder + NumberedName(FileName, k);
      const fs::path newer = Folder + NumberedName(FileName, k - 1);
      std::error_code ignored;
      fs::remove(older, ignored);
      if (fs::exists(newer, ignored)) fs::rename(newer, older);
    }
  }
};

// The folder (made one level deep when missing) and the name of this run's picture; the
// direct order's counter moves on here. Raises for a "save last" text that is no number.
TSaveTarget SaveTarget(TFormRozaz* Form, int& DirectNumber) {
  const std::string saveLast = Trim(Form->Options().Text("Picture  Save Last"));
  const int count = StrToInt(saveLast);
  TSaveTarget target;
  target.Folder = Trim(Form->Options().Text("Picture Target Folder"));
  if (target.Folder.empty()) target.Folder = Form->FSettingsFolder + "My Pictures";
  target.Folder = IncludeTrailingPathDelimiter(target.Folder);
  std::error_code ignored;  // a folder that cannot be made fails the write
  std::filesystem::create_directory(target.Folder, ignored);
  target.FileName = Trim(Form->Options().Text("Picture FileName"));
  if (saveLast.empty() || saveLast == "0" || !FormRozaz->Options().Checked("Enable Save number"))
    return target;
  if (!FormRozaz->Options().Checked("Direct Save Order")) {
    target.Number = 1;
    target.ShiftCount = count;
    return target;
  }
  // A hand-edited counter below 1 would give number 0000 or a minus sign.
  DirectNumber = std::max(DirectNumber, 1);
  if (DirectNumber < count) {
    target.Number = DirectNumber++;
  } else {
    target.Number = count;
    DirectNumber = 1;
  }
  return target;
}

}  // namespace

void TDataModule1::ConnectSaveCycle() {
  TimerSaveLocally->OnTimer = [this](TObject* Sender) { TimerSaveLocallyTimer(Sender); };
  ActionCaptureImage->OnExecute = [this](TObject* Sender) { ActionCaptureImageExecute(Sender); };
}

void TDataModule1::TimerSaveLocallyTimer(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  if (form->FSaveBusy) return;
  TimerSaveLocally->SetEnabled(false);
  form->FSaveBusy = true;
  form->fcShapeBtnLocally->SetColor(clYellow);
  Application->ProcessMessages();
  try {
    SavePictureCycle();
  } catch (const std::exception&) {
    form->WriteErrorLog("Save picture failed");
  }
  form->FSaveBusy = false;
  form->FForceSave = false;
  if (TimerSaveLocally->Interval() == 1) TimerSaveLocally->SetInterval(form->FSavedSaveInterval);
  const bool on = FormRozaz->Options().Checked("Enable Picture");
  TimerSaveLocally->SetEnabled(on);
  form->fcShapeBtnLocally->SetColor(!on                       ? kCycleOffColor
                                    : FSaveFailures.Failing() ? kCycleFailingColor
                                                              : kCycleOnColor);
  Application->ProcessMessages();
}

void TDataModule1::SavePictureCycle() {
  TFormRozaz* form = FormRozaz;
  const bool forced = form->FForceSave;
  if (!(FormRozaz->Options().Checked("Enable Picture") &&
        FormRozaz->Options().Checked("Picture Interval")) &&
      !forced)
    return;
  if (!form->ScheduleAllows("Picture", "wwTimePickerLocallyRestrictCaptuningFrom",
                            "wwTimePickerLocallyRestrictCaptuningTo", forced))
    return;
  const TSaveTarget target = SaveTarget(form, FDirectSaveNumber);
  // A window hidden in the tray composes nothing by itself.
  if (form->FMinimized) TimerPreviewTimer(nullptr);
  std::string content;
  const bool jpeg = form->Options().Text("JPEG") == "JPEG";
  if (const std::string cause = EncodeCurrentPicture(ckSave, jpeg, content); !cause.empty()) {
    // A bitmap has no assignment step: its failure is the write's.
    if (jpeg) return ReportSaveFailure("Assign jpg failed: " + cause);
    return ReportSaveFailure("Save picture failed: " + cause, "Save locally failed: " + cause);
  }
  CopyLastShot(ckSave, "Assign last saved image failed");
  ActionLastSaved->SetEnabled(true);
  form->FForceSave = false;
  try {
    TPendingFile written(target.Path(), content, kSavedFileMode);
    target.ShiftHistory();
    written.Commit();
    FSaveFailures.End();
  } catch (const std::exception& E) {
    // The file's path and the system's reason.
    ReportSaveFailure(std::string("Save picture failed: ") + E.what(),
                      std::string("Save locally failed: ") + E.what());
  }
}

void TDataModule1::ReportSaveFailure(const std::string& Text, const std::string& Status) {
  if (!FSaveFailures.Adds(Text)) return;
  FormRozaz->WriteErrorLog(Text);
  if (!Status.empty()) FormRozaz->ShowStatusMessage(Status);
}

void TDataModule1::ActionCaptureImageExecute(TObject* /*Sender*/) { FormRozaz->CaptureNow(); }

void TFormRozaz::CaptureNow() {
  if (Options().Checked("Play  capture sound"))
    PlaySoundFile(Options().Text("Play  capture sound File name"));
  ForceSaveCycle();
  FForceFtp = true;
  if (Options().Checked("EnableFTP")) ArmAtOnce(DataModule1->TimerFTP, FSavedFtpInterval);
}

void TFormRozaz::ForceSaveCycle() {
  FForceSave = true;
  ArmAtOnce(DataModule1->TimerSaveLocally, FSavedSaveInterval);
}

void TFormRozaz::ArmAtOnce(TTimer* Timer, unsigned& SavedInterval) {
  if (Timer->Interval() != 1) SavedInterval = Timer->Interval();
  Timer->SetInterval(1);
  Timer->SetEnabled(true);
}

// The sound plays on a thread of its own; a missing file or sound device is not reported,
// as a capture goes on without its sound.
void TFormRozaz::PlaySoundFile(const std::string& FileName) {
  const std::string path =
      ExtractFileName(FileName) == FileName ? FSettingsFolder + FileName : FileName;
  CloseSoundDevice(FSoundDeviceID);
  FSoundDeviceID = 0;
  try {
    FSoundDeviceID = OpenSoundDevice(path);
    PlaySoundDevice(FSoundDeviceID, nullptr);
  } catch (const std::exception&) {
  }
}
