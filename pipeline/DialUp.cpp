// Dial-up around transfers: the phone-book entries of "Connection List", the dial of an entry
// or of the non-default connection, the hang-up, and the tool-bar action that shows whether the
// program holds a connection.

#include <chrono>
#include <thread>

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/SysUtils.h"
#include "framework/Thread.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

HRasConn DialUpConnection = 0;

namespace {

// Room the service is given for phone-book entries and for active links.
constexpr std::size_t kDialUpRoom = 20;
// The hang-up polls the connection's end this often, 100 ms apart.
constexpr int kHangUpPolls = 31;
// Before an e-mail, the link is waited for this often, 100 ms apart.
constexpr int kLinkWaits = 301;
constexpr unsigned kDialUpPause = 100;

}  // namespace

void TDataModule1::CreateDialUpAction() {
  ActionHangUp =
      AddToolBarAction("ActionHangUp", "Dial-Up / Hang-Up", "Connect|Dial-Up / Hang-Up. Ctrl+U");
  ActionHangUp->SetImageIndex(83);
  ActionHangUp->OnExecute = [this](TObject* Sender) { ActionHangUpExecute(Sender); };
}

void TDataModule1::ActionHangUpExecute(TObject* /*Sender*/) {
  if (DialUpConnection)
    FormRozaz->HangUp();
  else
    FormRozaz->DialUp();
  FormRozaz->UpdateHangUpAction();
}

std::string TFormRozaz::RasErrorText(std::uint32_t Error, bool ConnectionQuery) {
  if (std::optional<std::string> text = TRemoteAccess::ErrorString(Error)) return *text;
  return std::string(ConnectionQuery ? "Error RAS (" : "Error RAS  (") + std::to_string(Error) +
         ").";
}

void TFormRozaz::ReportDialUpError(std::uint32_t Error, bool ConnectionQuery) {
  const std::string text = RasErrorText(Error, ConnectionQuery);
  WriteErrorLog(text);
  ShowStatusMessage(text);
}

void TFormRozaz::EnumDialUpEntries() {
  std::vector<std::string> entries;
  if (std::uint32_t error = FRemoteAccess->EnumEntries(entries, kDialUpRoom)) {
    ReportDialUpError(error);
    return;
  }
  TwwInspectorItem* list = InspectorOptions->FindItemByTagString("Connection List");
  if (!list) return;
  for (const std::string& entry : entries) list->PickList()->Items()->Add(entry);
}

bool TFormRozaz::IsDialUpConnected() {
  std::vector<TRasConn> links;
  if (std::uint32_t error = FRemoteAccess->EnumConnections(links, kDialUpRoom)) {
    ReportDialUpError(error, true);
    return true;
  }
  return !links.empty();
}

bool TFormRozaz::DialUp() {
  if (DialUpConnection) return false;
  if (IsDialUpConnected()) return true;
  return DialEntry(Trim(Options().Text("Connection List")));
}

TRasDialParams TFormRozaz::DialParams(const std::string& Entry) {
  TRasDialParams params;
  if (Options().Checked("Non-default connection")) {
    params.PhoneNumber = (Options().Checked("Non-default connection Pulse") ? "P" : "T") +
                         Trim(Options().Text("Non-default connection Phone"));
    params.UserName = Trim(Options().Text("Non-default connection Name"));
    params.Password = Trim(Options().Text("Non-default connection Password"));
    params.Domain = Trim(Options().Text("Non-default connection Domain"));
    return params;
  }
  // An entry the service does not know fails the dial itself, with the service's text.
  params.EntryName = Entry;
  FRemoteAccess->GetEntryDialParams(Entry, params);
  params.PhoneNumber.clear();
  params.CallbackNumber.clear();
  params.Domain.clear();
  return params;
}

bool TFormRozaz::DialEntry(const std::string& Entry) {
  const TRasDialParams params = DialParams(Entry);
  DialUpConnection = 0;
  HRasConn conn = 0;
  const std::uint32_t error = FRemoteAccess->Dial(
      params,
      [this, service = std::weak_ptr<TRemoteAccess>(FRemoteAccess)](
          HRasConn Conn, TRasConnState State, std::uint32_t Error, std::uint32_t Extended) {
        RasDialCallback(service, Conn, State, Error, Extended);
      },
      conn);
  DialUpConnection = conn;
  if (error == 0) {
    UpdateHangUpAction();
    return true;
  }
  ReportDialUpError(error);
  HangUp();
  return false;
}

// The notifications come on the service's dialling thread while the GUI thread may dial or
// hang up itself, so the work is handed to the GUI thread. The window may be going while a
// dial ends: its members are not read here, and the work runs only while its service lives.
void TFormRozaz::RasDialCallback(std::weak_ptr<TRemoteAccess> Service, HRasConn /*Conn*/,
                                 TRasConnState /*State*/, std::uint32_t Error,
                                 std::uint32_t /*ExtendedError*/) {
  if (Error == 0) return;
  TThread::Queue(nullptr, [this, Service, Error] {
    if (Service.lock()) DialFailed(Error);
  });
}

void TFormRozaz::DialFailed(std::uint32_t Error) {
  const std::string text = RasErrorText(Error);
  WriteErrorLog(text);
  HangUp();
  ShowStatusMessage(text);
}

bool TFormRozaz::HangUp() {
  const HRasConn conn = DialUpConnection;
  if (!conn) {
    UpdateHangUpAction();
    return true;
  }
  if (std::uint32_t error = FRemoteAccess->HangUp(conn)) {
    ReportDialUpError(error);
    DialUpConnection = 0;
    UpdateHangUpAction();
    return false;
  }
  TRasConnStatus status;
  for (int poll = 0; poll < kHangUpPolls &&
                     FRemoteAccess->GetConnectStatus(conn, status) != rasErrorInvalidHandle;
       ++poll)
    SleepAndPump(kDialUpPause);
  DialUpConnection = 0;
  UpdateHangUpAction();
  return true;
}

void TFormRozaz::UpdateHangUpAction() {
  TAction* action = DataModule1->ActionHangUp;
  action->SetHint(DialUpConnection ? "Disconnect Ctrl+U" : "Connect Ctrl+U");
  action->SetImageIndex(DialUpConnection ? 84 : 83);
  ActionToolBar2->Refresh();
  Application->ProcessMessages();
}

void TFormRozaz::DialUpAndWait() {
  DialUp();
  for (int wait = 0; wait < kLinkWaits && !IsDialUpConnected(); ++wait) SleepAndPump(kDialUpPause);
}

void TFormRozaz::SleepAndPump(unsigned Milliseconds) {
  if (OnSleepAndPump)
    OnSleepAndPump(Milliseconds);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
  Application->ProcessMessages();
}
