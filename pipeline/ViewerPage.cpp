// The server address and the viewer page: the machine's addresses to choose the host from,
// the address built from host and port, the page served at the root, and the actions that
// open the address in the browser or copy it.

#include <filesystem>
#include <string>

#include "framework/ActnList.h"
#include "framework/Clipboard.h"
#include "framework/Shell.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/core/HttpServing.h"
#include "platform/LocalHost.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

// With "Default" in front, the drop-down holds seven entries at most.
constexpr int kListedAddresses = 6;
const char kTemplateFile[] = "vzCam.htm";

// Null when the form has no such component or it is of another type, so callers test the result
// before using it.
TwwDBComboBox* AddressCombo() {
  return dynamic_cast<TwwDBComboBox*>(FormRozaz->FindComponent("wwDBComboBoxIPAddresses"));
}

// The search resumes behind the inserted text, so a replacement that contains From is not replaced
// again. From must not be empty, since an empty text is found at every position.
std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

void FillBuiltInPage(TStringList& Page, int Width, int Height) {
  const std::string lines[] = {
      "<html>",
      "<head>",
      "<title>Quellor VadOze</title>",
      "</head>",
      "",
      "<body>",
      "<applet archive=\"vzCam.jar\" code=\"vzCam.class\"width=" + std::to_string(Width) +
          " height=" + std::to_string(Height) + ">",
      "<param name=\"filename\" value=\"vz.jpg\">",
      "</applet>",
      "",
      "</body>",
      "</html>"};
  Page.Clear();
  for (const std::string& line : lines) Page.Add(line);
}

// The frame timer rests while the shell takes the address.
template <typename F>
void WithFrameTimerPaused(F Work) {
  DataModule1->TimerPreview->SetEnabled(false);
  FormRozaz->FPreviewPaused = true;
  Work();
  FormRozaz->FPreviewPaused = false;
  DataModule1->TimerPreview->SetEnabled(true);
}

}  // namespace

// A failing look-up leaves the list as it was.
void TFormRozaz::FillIPAddressList() {
  TwwDBComboBox* combo = AddressCombo();
  const std::optional<std::string> name = LocalHostName();
  if (!combo || !name) return;
  const std::optional<std::vector<std::string>> addresses = HostAddresses(*name);
  if (!addresses) return;
  // Kept for later: "Default" is only a label in the list, and this name takes its place when the
  // address is built and when it is read back.
  FLocalHostName = *name;
  combo->Items()->Clear();
  combo->Items()->Add("Default");
  for (size_t i = 0; i < addresses->size() && i < kListedAddresses; ++i)
    combo->Items()->Add((*addresses)[i]);
}

void TFormRozaz::wwDBComboBoxIPAddressesDropDown(TObject*) { FillIPAddressList(); }

// The page is rebuilt and the server restarted half a second after the last change.
void TFormRozaz::wwDBComboBoxIPAddressesCloseUp(TObject*, bool) {
  TwwDBComboBox* combo = AddressCombo();
  std::string host = combo ? combo->Text() : Options().Text("Picture Server IP Addresses");
  if (host == "Default") host = FLocalHostName;
  if (TwwInspectorItem* address = InspectorOptions->FindItemByTagString("HTTP Temp Address"))
    address->SetEditText("http://" + host + ":" + Trim(Options().Text("HTTP Server Port")) + "/");
  // Off and on again starts the delay anew, so several quick changes end in one rebuild.
  DataModule1->TimerDelayPicture->SetEnabled(false);
  DataModule1->TimerDelayPicture->SetEnabled(true);
}

// The address is chosen from the list only.
void TFormRozaz::wwDBComboBoxIPAddressesKeyPress(TObject*, char& Key) { Key = 0; }

// The "HTTP Server Port" row.
void TFormRozaz::InspectorOptionsItems7Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                         std::string) {
  wwDBComboBoxIPAddressesCloseUp(nullptr, false);
}

void TDataModule1::TimerDelayPictureTimer(TObject*) {
  // Switched off first, so that one change gives one rebuild instead of a repeating one.
  TimerDelayPicture->SetEnabled(false);
  FormRozaz->BuildViewerPage();
}

void TFormRozaz::BuildViewerPage() {
  // The page, host and port are set before the action runs, so it finds the new values.
  FillViewerPage();
  DataModule1->acActivate->Execute();
  InspectorOptions->Refresh();
}

// Renders the page for the current video size, hands it to the server object, then derives host
// and port from the address row. It does not restart the server; callers that need that do it
// themselves.
void TFormRozaz::FillViewerPage() {
  const std::string page = FSettingsFolder + kTemplateFile;
  std::error_code error;
  // With the error code the check does not throw: a missing or unreadable path counts as no
  // template, and the built-in page is used.
  if (std::filesystem::is_regular_file(page, error)) {
    // Loaded afresh on each call, because the replacement below overwrites the placeholders in the
    // list and a later size needs them back.
    FViewerPage->LoadFromFile(page);
    std::string text;
    for (int i = 0; i < FViewerPage->Count(); ++i) text += FViewerPage->Strings(i) + "\n";
    text = ReplaceAll(text, "<Width>", std::to_string(FVideoWidth));
    text = ReplaceAll(text, "<Height>", std::to_string(FVideoHeight));
    FViewerPage->SetText(text);
  } else {
    FillBuiltInPage(*FViewerPage, FVideoWidth, FVideoHeight);
  }
  std::string served;
  for (int i = 0; i < FViewerPage->Count(); ++i) served += FViewerPage->Strings(i) + "\r\n";
  DataModule1->FHttpServing->SetPage(std::move(served));

  // A hand-edited address may lack the final "/": only one that is there is dropped.
  const std::string address = Options().Text("HTTP Temp Address");
  const size_t scheme = address.find("http://");
  if (scheme != std::string::npos) {
    std::string hostPort = address.substr(scheme + 7);
    if (!hostPort.empty() && hostPort.back() == '/') hostPort.pop_back();
    const size_t colon = hostPort.find(':');
    if (colon != std::string::npos) {
      FServerPort = hostPort.substr(colon + 1);
      FServerHost = hostPort.substr(0, colon);
    } else {
      // No colon means no port in the address, so FServerPort stays as it was.
      FServerHost = hostPort;
    }
  }
  if (FServerHost == "Default") FServerHost = FLocalHostName;
}

void TDataModule1::ActionHTTPServerExecute(TObject* Sender) {
  // The tag remembers the last way the address was used: the browser action sets 0 and the copy
  // action 1, so this action repeats that choice. Other values than 0 to 2 do nothing.
  switch (ActionHTTPServer->Tag) {
    case 0: ActionRunBrowser->Execute(); break;
    case 1: ActionHTTPCopyClipboard->Execute(); break;
    case 2:
      // Looked up by name, so a missing mail action is passed over.
      if (auto* mail = dynamic_cast<TAction*>(FindComponent("ActionSendEmail"))) mail->Execute();
      break;
    default: break;
  }
}

void TDataModule1::ActionRunBrowserExecute(TObject*) {
  ActionHTTPServer->Tag = 0;
  WithFrameTimerPaused([] {
    ShellExecute(FormRozaz, "open", FormRozaz->Options().Text("HTTP Temp Address"), SW_SHOWNORMAL);
  });
}

void TDataModule1::ActionHTTPCopyClipboardExecute(TObject*) {
  ActionHTTPServer->Tag = 1;
  WithFrameTimerPaused(
      [] { Clipboard()->SetAsText(FormRozaz->Options().Text("HTTP Temp Address")); });
}
