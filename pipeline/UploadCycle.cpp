// The upload cycle: the current picture sent to the FTP server on TimerFTP's beat or at once
// on request. The picture lands under a temporary name and is renamed when whole, so a
// reader of the server never sees half a picture; a numbered history is kept by renames.

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Color.h"
#include "framework/Exceptions.h"
#include "framework/ProgressBar.h"
#include "framework/Stream.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/CurrentPicture.h"
#include "pipeline/SwitchColors.h"
#include "pipeline/core/PipelineClock.h"
#include "pipeline/core/VideoSources.h"
#include "platform/CaptureWindow.h"
#include "platform/IdFTP.h"
#include "platform/IdHTTP.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr int kFtpPort = 21;

// The names of one run on the server, all lower case.
struct TUploadNames {
  std::string Base;  // up to the first dot of the file name
  std::string Ext;   // from its last dot, dot included; may be empty
  std::string Temporary;
  std::string Final;
  bool Numbered = false;
  int Count = 0;

  std::string History(int K) const {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", K);
    return Base + digits + Ext;
  }
};

TUploadNames UploadNames(TFormRozaz* Form) {
  TUploadNames names;
  const std::string name =
      LowerCase(Trim(ExtractFileName(Trim(Form->Options().Text("FTPFileName")))));
  names.Base = name.substr(0, name.find('.'));
  names.Ext = LowerCase(Trim(ExtractFileExt(name)));
  names.Temporary = names.Base + ".tmp";
  const std::string saveLast = Trim(Form->Options().Text("FTPSaveLast"));
  names.Numbered =
      !saveLast.empty() && saveLast != "0" && FormRozaz->Options().Checked("Enable Upload number");
  names.Final = names.Numbered ? names.History(1) : name;
  return names;
}

// An exact entry, without regard to case.
bool Listed(const TStrings& List, const std::string& Name) { return List.IndexOf(Name) >= 0; }

// The server's names for Mask; a failed listing gives none.
void ListNames(TIdFTP* Client, TStrings& List, const std::string& Mask) {
  try {
    Client->List(&List, Mask, false);
  } catch (const std::exception&) {
    List.Clear();
  }
}

// A refused login: the server's lines on one line, with a hint when it names the account.
std::string LoginRefusal(const std::string& ServerText) {
  std::string message = ServerText;
  for (size_t at; (at = message.find("\r\n")) != std::string::npos;) message.replace(at, 2, " ");
  if (message.find("cannot log in") != std::string::npos)
    message += " User name or password is not valid.";
  return "FTP error is: " + message;
}

// The keys and texts of the rows below Item, in tree order.
void AppendRowTexts(const TwwInspectorItem* Item, std::string& Texts) {
  for (int i = 0; i < Item->Items()->Count(); ++i) {
    const TwwInspectorItem* row = Item->Items()->Items(i);
    Texts += row->TagString() + '=' + row->EditText() + '\n';
    AppendRowTexts(row, Texts);
  }
}

std::string FtpRowTexts(TFormRozaz* Form) {
  std::string texts;
  if (const TwwInspectorItem* group = Form->InspectorOptions->FindItemByTagString("FTP Upload"))
    AppendRowTexts(group, texts);
  return texts;
}

void SetPanelText(TFormRozaz* Form, const std::string& Text) {
  Form->fcStatusBarFTP->Panels()->PanelByName("PanelText")->SetText(Text);
}

// The connection settings of step nine: server, login, mode, time-out and the proxy.
void ApplyConnectionSettings(TFormRozaz* Form, TIdFTP* Client) {
  Client->Username = Trim(Form->Options().Text("FTPUsername"));
  Client->Password = Trim(Form->Options().Text("FTPPassword"));
  Client->Host = Trim(Form->Options().Text("FTPServer"));
  Client->Passive = FormRozaz->Options().Checked("FTPPassiveMode");
  const std::string port = Trim(Form->Options().Text("FTPPort"));
  Client->Port = port.empty() ? kFtpPort : StrToInt(port);
  const std::string timeout = Trim(Form->Options().Text("FTPTimeout"));
  Client->ConnectTimeout = timeout.empty() ? 0 : StrToInt(timeout) * 1000;
  Client->ProxyHost = Trim(Form->Options().Text("FTPProxyName"));
  const std::string proxyPort = Trim(Form->Options().Text("FTPProxyPort"));
  // A proxy on port 0 could never be reached: no port given means the FTP port.
  if (Client->ProxyHost.empty())
    Client->ProxyPort = 0;
  else
    Client->ProxyPort = proxyPort.empty() || proxyPort == "0" ? kFtpPort : StrToInt(proxyPort);
  Client->ProxyUsername = Client->Username;
  Client->ProxyPassword = Client->Password;
}

// The numbered history moves up a place on the server: name k-1 becomes name k, the oldest
// goes. The toggle switched off stops it.
void ShiftUploadHistory(TFormRozaz* Form, TIdFTP* Ftp, const TUploadNames& Names,
                        TStringList& List) {
  const int count = StrToInt(Trim(Form->Options().Text("FTPSaveLast")));
  for (int k = count; k >= 2 && Form->fcShapeBtnFtp->Down(); --k) {
    ListNames(Ftp, List, "*" + Names.Ext);
    if (Listed(List, Names.History(k))) {
      try {
        Ftp->Delete(Names.History(k));
      } catch (const std::exception&) {
        Form->WriteErrorLog("1 Ftp delete file failed");
      }
    }
    SetPanelText(Form, " Renaming " + Names.History(k - 1) + " to " + Names.History(k));
    try {
      Ftp->Rename(Names.History(k - 1), Names.History(k));
    } catch (const std::exception&) {
    }
  }
}

// Sent under a temporary name, then renamed over the final one once the numbered history has
// moved up a place.
void PutUploadFile(TFormRozaz* Form, TIdFTP* Ftp, TStream& Content, const TUploadNames& Names) {
  Ftp->SetTransferType(ftASCII);
  Ftp->SetTransferType(ftBinary);
  const int64_t sending = Content.Size() - Content.Position();
  Ftp->Put(&Content, Names.Temporary, false);
  // A server that kept less than it was sent (a full disk, a quota) may still answer that the
  // transfer is complete: the short file must not replace the picture a viewer has.
  const int64_t stored = Ftp->Size(Names.Temporary);
  if (stored >= 0 && stored != sending)
    throw EIdException("the server kept " + std::to_string(stored) + " of " +
                       std::to_string(sending) + " bytes of " + Names.Temporary);
  TStringList list;
  if (Names.Numbered) ShiftUploadHistory(Form, Ftp, Names, list);
  ListNames(Ftp, list, "*" + Names.Ext);
  if (Listed(list, Names.Final)) {
    try {
      Ftp->Delete(Names.Final);
    } catch (const std::exception&) {
    }
  }
  Ftp->Rename(Names.Temporary, Names.Final);
  if (Ftp->Connected()) Ftp->Disconnect();
}

}  // namespace

void TDataModule1::ConnectUploadCycle() {
  TimerFTP->OnTimer = [this](TObject* Sender) { TimerFTPTimer(Sender); };
  IdFTP1->OnWorkBegin = [this](TObject* Sender, TWorkMode Mode, int64_t Max) {
    IdFTP1WorkBegin(Sender, Mode, Max);
  };
  IdFTP1->OnWork = [this](TObject* Sender, TWorkMode Mode, int64_t Count) {
    IdFTP1Work(Sender, Mode, Count);
  };
  IdFTP1->OnWorkEnd = [this](TObject* Sender, TWorkMode Mode) { IdFTP1WorkEnd(Sender, Mode); };
  IdFTP1->OnConnected = [this](TObject* Sender) { IdFTP1Connected(Sender); };
  IdFTP1->OnDisconnected = [this](TObject* Sender) { IdFTP1Disconnected(Sender); };
}

void TDataModule1::TimerFTPTimer(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  if (form->FFtpBusy) return;
  TimerFTP->SetEnabled(false);
  form->FFtpBusy = true;
  FFtpTimeoutTicks = 0;
  FFtpConnecting = false;
  if (!ActionGamers->Checked()) {
    form->fcStatusBarFTP->SetBoundsRect(form->fcStatusBar1->BoundsRect());
    form->fcStatusBarFTP->SetEnabled(true);
    form->fcStatusBarFTP->SetVisible(true);
    form->fcStatusBarFTP->BringToFront();
  }
  form->fcShapeBtnFtp->SetColor(clYellow);
  Application->ProcessMessages();
  try {
    UploadPictureCycle();
  } catch (const std::exception&) {
    form->WriteErrorLog("Ftp upload failed");
  }
  form->FFtpBusy = false;
  form->FForceFtp = false;
  FFtpConnecting = false;
  if (TimerFTP->Interval() == 1) TimerFTP->SetInterval(form->FSavedFtpInterval);
  const bool on = FormRozaz->Options().Checked("EnableFTP");
  if (on) TimerFTP->SetEnabled(true);
  form->fcShapeBtnFtp->SetColor(!on                      ? kCycleOffColor
                                : FFtpFailures.Failing() ? kCycleFailingColor
                                                         : kCycleOnColor);
  form->fcStatusBarFTP->SetVisible(false);
  form->fcStatusBarFTP->SetEnabled(false);
  form->fcStatusBar1->BringToFront();
  Application->ProcessMessages();
  if (FormRozaz->Options().Checked("Disconnect After Usage")) form->HangUp();
}

void TDataModule1::UploadPictureCycle() {
  TFormRozaz* form = FormRozaz;
  const bool forced = form->FForceFtp;
  if (!FormRozaz->Options().Checked("EnableFTP")) return;
  if (!FormRozaz->Options().Checked("FTP Interval") && !forced) return;
  if (!form->ScheduleAllows("FTP", "wwTimePickerFTPRestrictCaptuningFrom",
                            "wwTimePickerFTPRestrictCaptuningTo", forced))
    return;
  // A window hidden in the tray composes nothing by itself.
  if (form->FMinimized) TimerPreviewTimer(nullptr);
  std::string content;
  if (!TakeUploadPicture(content)) return;
  ActionLastSaved->SetEnabled(true);
  form->FForceFtp = false;
  if (FormRozaz->Options().Checked("Auto Dial-Up")) form->DialUp();
  if (!ConnectFtpServer()) return;
  bool folderFound = true;
  try {
    IdFTP1->ChangeDir(Trim(form->Options().Text("FTPFolder")));
  } catch (const std::exception&) {
    folderFound = false;
    ReportFtpFailure("Target FTP folder not found");
  }
  TMemoryStream stream;
  stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
  stream.SetPosition(0);
  const TUploadNames names = UploadNames(form);
  try {
    PutUploadFile(form, IdFTP1, stream, names);
    if (folderFound) FFtpFailures.End();
  } catch (const std::exception& e) {
    ReportFtpFailure("Ftp put file failed", e.what(), false);
    // A store cut short leaves the session in no state to go on: it ends now, as a whole
    // upload's does, not with the next run.
    try {
      if (IdFTP1->Connected()) IdFTP1->Disconnect();
    } catch (const std::exception&) {
    }
  }
}

// The history tells why, as the relay's and the mail's lines do; the status line stays short.
void TDataModule1::ReportFtpFailure(const std::string& Kind, const std::string& Cause,
                                    bool ShowStatus) {
  if (std::string rows = FtpRowTexts(FormRozaz); rows != FFtpSeriesRows) {
    FFtpFailures.End();
    FFtpSeriesRows = std::move(rows);
  }
  const std::string text = Cause.empty() ? Kind : Kind + ": " + Cause;
  if (FFtpFailures.Adds(text)) FormRozaz->WriteErrorLog(text);
  if (ShowStatus) FormRozaz->ShowStatusMessage(Kind);
}

// The picture to send, and its copy as the last shot; false when either failed.
bool TDataModule1::TakeUploadPicture(std::string& Content) {
  TFormRozaz* form = FormRozaz;
  try {
    const bool jpeg = form->Options().Text("JPEG") == "JPEG";
    const std::string cause = EncodeCurrentPicture(ckUpload, jpeg, Content);
    if (!cause.empty()) {
      ReportFtpFailure(jpeg ? "Assign jpg failed" : "Save bitmap failed", cause, false);
      return false;
    }
  } catch (const std::exception&) {
    form->WriteErrorLog("Save bitmap failed");
    return false;
  }
  return CopyLastShot(ckUpload, "Assign bitmap failed");
}

// A connection left from the last cycle is closed first; false (reported) when no new one
// is made.
bool TDataModule1::ConnectFtpServer() {
  TFormRozaz* form = FormRozaz;
  if (IdFTP1->Connected()) {
    try {
      if (form->FFtpTransferring) IdFTP1->Abort();
      IdFTP1->Disconnect();
    } catch (const std::exception&) {
      form->WriteErrorLog("FTP disconnection failed");
      return false;
    }
  }
  ApplyConnectionSettings(form, IdFTP1);
  FFtpConnecting = true;
  try {
    IdFTP1->Connect();
  } catch (const EIdProtocolReplyError& e) {
    // The login happens inside the connect: a refusal of USER or PASS.
    FFtpConnecting = false;
    ReportFtpFailure(LoginRefusal(e.Message));
    return false;
  } catch (const std::exception& e) {
    FFtpConnecting = false;
    ReportFtpFailure("FTP connection failed", e.what());
    return false;
  }
  FFtpConnecting = false;
  if (!IdFTP1->Connected()) {
    ReportFtpFailure("FTP connection failed", "the server closed the connection");
    return false;
  }
  return true;
}

void TDataModule1::IdFTP1WorkBegin(TObject* /*Sender*/, TWorkMode /*AWorkMode*/,
                                   int64_t AWorkCountMax) {
  TFormRozaz* form = FormRozaz;
  form->FFtpTransferring = true;
  FFtpStartTime = PipelineNow();
  FFtpWorkMax = AWorkCountMax > 0 ? static_cast<int>(AWorkCountMax) : 0;
  form->ProgressBarFTP->SetMax(FFtpWorkMax);
  FFtpSpeed = 0;
  TimerPreview->SetEnabled(false);
  form->FPreviewPaused = false;
  // The transfer has the line to itself: a relay fetch or a grab in progress is broken off.
  const std::string source = form->Options().Text("Video Source");
  StopRelayFetch();
  if (source == kSourceCapture) form->BreakOffCapture();
  Application->ProcessMessages();
}

void TDataModule1::IdFTP1Work(TObject* /*Sender*/, TWorkMode AWorkMode, int64_t AWorkCount) {
  TFormRozaz* form = FormRozaz;
  const long long elapsedMs = std::llround((PipelineNow() - FFtpStartTime) * 86400000.0);
  const long long elapsed = elapsedMs / 1000;
  if (elapsed > 0)
    FFtpSpeed = static_cast<double>(AWorkCount / 1024) / static_cast<double>(elapsed);
  std::string timeText;
  if (FFtpSpeed > 0) {
    const int64_t remaining = (form->ProgressBarFTP->Max() - AWorkCount) / 1024;
    const long long s = static_cast<long long>(static_cast<double>(remaining) / FFtpSpeed);
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    timeText = std::string("Time remaining ") + text;
  }
  const std::string speed = FormatFloat("0.00", FFtpSpeed) + " KB/s; " + timeText;
  SetPanelText(form, (AWorkMode == wmRead ? "Download speed " : "Uploaded speed ") + speed);
  // Breaking off closes the connection, so only the store is broken off: a name list is
  // short, and the final rename must still reach the server.
  if (AWorkMode == wmWrite && !form->fcShapeBtnFtp->Down()) IdFTP1->Abort();
  TimerPreviewTimer(nullptr);
  form->fcStatusBarFTP->Repaint();
  Application->ProcessMessages();
  form->ProgressBarFTP->SetPosition(static_cast<int>(AWorkCount));
}

void TDataModule1::IdFTP1WorkEnd(TObject* /*Sender*/, TWorkMode /*AWorkMode*/) {
  FormRozaz->FFtpTransferring = false;
  FormRozaz->ProgressBarFTP->SetPosition(0);
  FFtpSpeed = 0;
  TimerPreview->SetEnabled(true);
}

void TDataModule1::IdFTP1Connected(TObject* /*Sender*/) { SetPanelText(FormRozaz, "Connected."); }

void TDataModule1::IdFTP1Disconnected(TObject* /*Sender*/) {
  SetPanelText(FormRozaz, "Disconnected.");
}

// The counter starts at 0 with each run and counts only during the connect, so the abort
// comes on the (t + 2)-th tick of the connect.
void TDataModule1::FtpConnectWatchdog() {
  TFormRozaz* form = FormRozaz;
  if (!form->fcShapeBtnFtp->Down() || !FFtpConnecting) return;
  const std::string timeout = Trim(form->Options().Text("FTPTimeout"));
  if (timeout.empty()) return;
  if (StrToIntDef(timeout, 0) < FFtpTimeoutTicks) {
    FFtpTimeoutTicks = 0;
    try {
      IdFTP1->Abort();
    } catch (const std::exception&) {
    }
    form->FFtpBusy = false;
    FFtpConnecting = false;
  } else {
    ++FFtpTimeoutTicks;
  }
}
