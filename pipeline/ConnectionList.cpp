// The HTTP connection list: the request threads keep a row per peer address
// (pipeline/core/ConnectionRows.h); a one-second pass on the GUI thread drops the rows older
// than about 30 seconds and mirrors the rest into the option rows "Connections IP" and
// "Connections Qty".

#include <mutex>

#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/SyncObjs.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "pipeline/ConnectionList.h"
#include "pipeline/core/PipelineClock.h"
#include "platform/IdHTTPServer.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

// The request threads keep the rows through FConnectionRows alone (CreatePictureServer); these
// are the same calls for a caller on another thread.
void TDataModule1::HTTPServerConnect(TIdPeerThread* AThread) {
  FConnectionRows->Connected(*AThread);
}

void TDataModule1::HTTPServerDisconnect(TIdPeerThread* AThread) {
  FConnectionRows->Disconnected(*AThread);
}

void TDataModule1::TimerHTTPConnectionsTimer(TObject*) {
  TFormRozaz* form = FormRozaz;
  std::lock_guard lock(FConnectionRows->Lock());
  if (!form->FConnections || form->FConnectionsBusy) return;
  form->FConnectionsBusy = true;
  TStringList* rows = form->FConnections.get();
  TwwInspectorItem* shown = form->InspectorOptions->FindItemByTagString("Connections IP");
  if (shown) shown->PickList()->Items()->BeginUpdate();
  try {
    const TDateTime now = rows->Count() > 0 ? PipelineNow() : 0;
    for (int i = 0; i < rows->Count(); ++i) {
      auto* entry = dynamic_cast<TMyPeerIP*>(rows->Objects(i));
      if (!entry) continue;
      const bool expired = now - entry->FTimeStamp > kConnectionRowLifetime;
      form->UpdateConnectionList(rows->Strings(i), expired ? "true" : "false");
      if (expired) {
        delete entry;
        rows->SetObjects(i, nullptr);
      }
    }
  } catch (const Exception&) {
    // The pass stops at the first error; the rows left without an entry go all the same.
  }
  for (int i = rows->Count() - 1; i >= 0; --i)
    if (!rows->Objects(i)) rows->Delete(i);
  if (shown) shown->PickList()->Items()->EndUpdate();
  form->FConnectionsBusy = false;
}

// GUI thread. While "Connections IP" is hidden the option rows stay as they are.
void TFormRozaz::UpdateConnectionList(const std::string& IP, const std::string& Remove) {
  TwwInspectorItem* shown = InspectorOptions->FindItemByTagString("Connections IP");
  if (!shown || !shown->Visible()) return;
  FLock->Enter();
  TScopeExit leave([this] { FLock->Leave(); });
  TStringList* addresses = shown->PickList()->Items();
  const int at = addresses->IndexOf(IP);
  if (Remove == "true") {
    if (at >= 0) addresses->Delete(at);
  } else if (at < 0) {
    if (addresses->Count() == 0) shown->SetEditText(IP);
    addresses->Add(IP);
  }
  if (TwwInspectorItem* count = InspectorOptions->FindItemByTagString("Connections Qty"))
    count->SetEditText(std::to_string(addresses->Count()));
  if (addresses->Count() == 0) shown->SetEditText("");
  InspectorOptions->Refresh();
}

// The server was switched off: no peers are shown or kept.
void TFormRozaz::ClearConnectionList() {
  if (TwwInspectorItem* shown = InspectorOptions->FindItemByTagString("Connections IP")) {
    shown->PickList()->Items()->Clear();
    shown->SetEditText("");
  }
  if (TwwInspectorItem* count = InspectorOptions->FindItemByTagString("Connections Qty"))
    count->SetEditText("0");
  std::lock_guard lock(DataModule1->FConnectionRows->Lock());
  if (FConnections) FConnections->Clear();
}
