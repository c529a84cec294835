// The HTTP picture server as the window drives it: the answer's settings and encoder pushed to
// it (pipeline/core/PictureServerAnswer.h answers on the request threads), starting and
// stopping the server from the options (with a replacement for a port that cannot be bound),
// the "Enable HTTP Server" switch and its toggle under the live picture.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Random.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/ConnectionRows.h"
#include "pipeline/core/FrameEncoder.h"
#include "pipeline/core/HttpRequestChecks.h"
#include "pipeline/core/HttpServing.h"
#include "pipeline/core/PictureServerAnswer.h"
#include "platform/IdHTTPServer.h"
#include "shell/DataModule1.h"
#include "shell/ErrorHistory.h"
#include "shell/FormRozaz.h"

namespace {

const char kRealm[] = "Quellor VadOze";
// A busy port is replaced by one of these.
constexpr int kFirstSparePort = 1278;
constexpr int kSparePorts = 100;

void SetOption(const std::string& Key, const std::string& Value) {
  if (TwwInspectorItem* item = FormRozaz->InspectorOptions->FindItemByTagString(Key))
    item->SetEditText(Value);
}

// The addresses the options ask the server to listen on: the pick list's entries but
// "Default", none standing for every address.
std::vector<TIdSocketHandle> WantedBindings(TwwDataInspector* Options, int Port) {
  std::vector<TIdSocketHandle> bindings;
  if (TwwInspectorItem* addresses = Options->FindItemByTagString("Picture Server IP Addresses")) {
    TStringList* entries = addresses->PickList()->Items();
    for (int i = 0; i < entries->Count(); ++i)
      if (entries->Strings(i) != "Default") bindings.push_back({entries->Strings(i), Port});
  }
  return bindings;
}

// Whether the running server listens on just these bindings; a server started without any
// holds the one binding of every address it made.
bool ListensOn(const TIdHTTPServer& Server, std::vector<TIdSocketHandle> Wanted, int Port) {
  if (!Server.Active()) return false;
  if (Wanted.empty()) Wanted.push_back({"", Port});
  return std::equal(Wanted.begin(), Wanted.end(), Server.Bindings.begin(), Server.Bindings.end(),
                    [](const TIdSocketHandle& A, const TIdSocketHandle& B) {
                      return A.IP == B.IP && A.Port == B.Port;
                    });
}

}  // namespace

void TDataModule1::CreatePictureServer() {
  Randomize();
  HTTPServer->ServerSoftware = "VadOze";
  FHttpServing = std::make_shared<THttpServing>([this](TColor Color, bool PictureAsked) {
    if (!FormRozaz) return;
    FormRozaz->fcShapeBtnHttp->SetColor(Color);
    if (PictureAsked && FormRozaz->FMinimized) TimerRefreshMain->SetEnabled(true);
  });
  FPictureServer = std::make_shared<TPictureServerAnswer>(FHttpServing);
  FConnectionRows = std::make_shared<TConnectionRows>();
  // The request threads reach only what these hold, never the window or this module.
  HTTPServer->OnCommandGet = [answer = FPictureServer](TIdPeerThread*, TIdHTTPRequestInfo* Request,
                                                       TIdHTTPResponseInfo* Response) {
    answer->Answer(*Request, *Response);
  };
  HTTPServer->OnConnect = [rows = FConnectionRows](TIdPeerThread* Thread) {
    rows->Connected(*Thread);
  };
  HTTPServer->OnDisconnect = [rows = FConnectionRows](TIdPeerThread* Thread) {
    rows->Disconnected(*Thread);
  };
  acActivate->SetCaption("&Activate");
  acActivate->OnExecute = [this](TObject* Sender) { acActivateExecute(Sender); };
  TimerDelayPicture->OnTimer = [this](TObject* Sender) { TimerDelayPictureTimer(Sender); };
  TimerHTTPConnections->OnTimer = [this](TObject* Sender) { TimerHTTPConnectionsTimer(Sender); };

  ActionHTTPServer = AddToolBarAction("ActionHTTPServer", "HTTP Server", "", 0,
                                      &TDataModule1::ActionHTTPServerExecute);
  ActionHTTPServer->SetEnabled(false);
  ActionRunBrowser = AddToolBarAction("ActionRunBrowser", "Run Browser", "Run Local Browser Ctrl+B",
                                      1, &TDataModule1::ActionRunBrowserExecute);
  ActionHTTPCopyClipboard = AddToolBarAction("ActionHTTPCopyClipboard", "Copy to Clipboard",
                                             "Copy IP Address to Clipboard Ctrl+C", 1,
                                             &TDataModule1::ActionHTTPCopyClipboardExecute);
}

void TDataModule1::HTTPServerCommandGet(TIdPeerThread* /*AThread*/,
                                        TIdHTTPRequestInfo* ARequestInfo,
                                        TIdHTTPResponseInfo* AResponseInfo) {
  FPictureServer->Answer(*ARequestInfo, *AResponseInfo);
}

void TDataModule1::acActivateExecute(TObject* /*Sender*/) {
  TFormRozaz* form = FormRozaz;
  TwwDataInspector* options = form->InspectorOptions;
  TwwInspectorItem* enable = options->FindItemByTagString("Enable HTTP Server");
  acActivate->SetChecked(enable && enable->IsChecked());
  const int port = StrToIntDef(form->FServerPort, 80);
  std::vector<TIdSocketHandle> bindings = WantedBindings(options, port);
  std::error_code error;
  const bool folderThere = std::filesystem::is_directory(form->FSettingsFolder, error);
  const std::string folder = folderThere ? ServedFolder(form->FSettingsFolder) : "";
  // A restart that would change nothing would only drop the connections the server holds
  // (start-up applies the options more than once).
  if (acActivate->Checked() && folderThere && folder == FHttpServing->Folder() &&
      ListensOn(*HTTPServer, bindings, port))
    return;
  HTTPServer->SetActive(false);
  HTTPServer->Bindings = std::move(bindings);
  HTTPServer->DefaultPort = port;
  if (!folderThere) {
    acActivate->SetChecked(false);
    return;
  }
  if (!acActivate->Checked()) return;
  FHttpServing->SetFolder(folder);
  try {
    HTTPServer->SetActive(true);
  } catch (const EIdCouldNotBindSocket& E) {
    ReplaceBoundPort(E.ErrorCode, E.Message);
  } catch (const Exception&) {
    WriteErrorLog("http server active failed");
    acActivate->SetChecked(false);
    HTTPServer->SetActive(false);
  }
}

// The server starts at once on the first spare port that binds, from a random one on; the
// address and port options take it over.
void TDataModule1::ReplaceBoundPort(int ErrorCode, const std::string& Reason) {
  TFormRozaz* form = FormRozaz;
  WriteErrorLog("http port bind failed: " + Reason);
  acActivate->SetChecked(false);
  HTTPServer->SetActive(false);
  const int first = Random(kSparePorts);
  int port = 0;
  for (int step = 0; step < kSparePorts && !HTTPServer->Active(); ++step) {
    port = kFirstSparePort + (first + step) % kSparePorts;
    HTTPServer->DefaultPort = port;
    for (TIdSocketHandle& binding : HTTPServer->Bindings) binding.Port = port;
    try {
      HTTPServer->SetActive(true);
    } catch (const EIdCouldNotBindSocket&) {
    } catch (const Exception&) {
      break;
    }
  }
  if (!HTTPServer->Active()) {
    WriteErrorLog("http server active failed");
    form->fcShapeBtnHttp->SetColor(kHttpOffColor);
    FHttpServing->SetRestColor(kHttpOffColor);
    return;
  }
  acActivate->SetChecked(true);
  const std::string typed = form->Options().Text("HTTP Server Port");
  const std::string why =
      ErrorCode == EACCES ? " needs administrator rights on this system." : " is busy.";
  const std::string message = "Selected HTTP port " + typed + why +
                              " The port will be replaced by " + std::to_string(port) + ".";
  WriteErrorLog(message);
  form->FServerPort = std::to_string(port);
  SetOption("HTTP Temp Address", "http://" + form->FServerHost + ":" + form->FServerPort + "/");
  SetOption("HTTP Server Port", form->FServerPort);
  form->InspectorOptions->Refresh();
  MessageBox(message, kRealm, MB_OK);
}

// The rows the picture server's answer follows.
const std::string kPictureServerRows[] = {"Enable HTTP Server", "Picture Server Server Protection",
                                          "Picture Server Name Protection",
                                          "Picture Server Password  Protection"};

void TFormRozaz::ConnectPictureAnswer() {
  DataModule1->FPictureServer->Connect(
      FFrameEncoder.get(), &FFrameSettings.JpegQuality,
      [history = std::weak_ptr<TErrorHistory>(FErrorHistory)](const std::string& Text) {
        if (const std::shared_ptr<TErrorHistory> log = history.lock()) log->WriteErrorLog(Text);
      });
}

void TFormRozaz::PushPictureServerSettings() {
  TPictureServerSettings settings;
  settings.PictureOn = Options().Checked("Enable HTTP Server");
  settings.Protected = Options().Checked("Picture Server Server Protection");
  settings.Name = Trim(Options().Text("Picture Server Name Protection"));
  settings.Password = Trim(Options().Text("Picture Server Password  Protection"));
  DataModule1->FPictureServer->SetSettings(std::move(settings));
}

void TFormRozaz::ConnectPictureServer() {
  // Every write of one of the rows, typed, loaded or set by the program, reaches the answer.
  InspectorOptions->Tree().OnEditTextChanged = [this](TwwInspectorItem* Item) {
    if (std::find(std::begin(kPictureServerRows), std::end(kPictureServerRows),
                  Item->TagString()) != std::end(kPictureServerRows))
      PushPictureServerSettings();
  };
  PushPictureServerSettings();
  fcShapeBtnHttp->OnClick = [this](TObject* Sender) { fcShapeBtnHttpClick(Sender); };
  if (auto* addresses = dynamic_cast<TwwDBComboBox*>(FindComponent("wwDBComboBoxIPAddresses"))) {
    addresses->OnDropDown = [this](TObject* Sender) { wwDBComboBoxIPAddressesDropDown(Sender); };
    addresses->OnCloseUp = [this](TObject* Sender, bool Select) {
      wwDBComboBoxIPAddressesCloseUp(Sender, Select);
    };
    addresses->OnKeyPress = [this](TObject* Sender, char& Key) {
      wwDBComboBoxIPAddressesKeyPress(Sender, Key);
    };
  }
}

// The "Enable HTTP Server" switch.
void TFormRozaz::InspectorOptionsItems7Items0ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  DataModule1->acActivate->Execute();
  const bool on = Options().Checked("Enable HTTP Server");
  const TColor color = on ? clLime : kHttpOffColor;
  if (on) {
    DataModule1->ActionHTTPServer->SetEnabled(true);
    if (Options().Checked("Auto Dial-Up")) DialUp();
  } else {
    // Start-up has emptied the rows already; they stay empty until a count is kept.
    if (FStarted) ClearConnectionList();
    DataModule1->ActionHTTPServer->SetEnabled(false);
  }
  fcShapeBtnHttp->SetColor(color);
  DataModule1->FHttpServing->SetRestColor(color);
  fcShapeBtnHttp->SetDown(on);
  if (!fcShapeBtnHttp->Down() && Options().Checked("Disconnect After Usage")) HangUp();
}

void TFormRozaz::fcShapeBtnHttpClick(TObject*) {
  SwitchClicked(fcShapeBtnHttp, "Enable HTTP Server", "HTTP Server");
}
