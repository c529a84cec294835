/*
 * Each connection carries its own entry in the thread's data, from which the closing side takes
 * the address; the shared rows get separate entries under the lock.
 */
#include "pipeline/core/ConnectionRows.h"

#include "framework/Strings.h"
#include "pipeline/core/PipelineClock.h"
#include "platform/IdHTTPServer.h"

TMyPeerIP::TMyPeerIP(std::string PeerIP) : FPeerIP(std::move(PeerIP)), FTimeStamp(PipelineNow()) {}

void TConnectionRows::SetRows(std::shared_ptr<TStringList> Rows) {
  std::lock_guard lock(FLock);
  FRows = std::move(Rows);
}

void TConnectionRows::Connected(TIdPeerThread& Thread) {
  auto entry = std::make_unique<TMyPeerIP>(Thread.PeerIP());
  Renew(entry->FPeerIP, false);
  Thread.Data = std::move(entry);
}

void TConnectionRows::Disconnected(TIdPeerThread& Thread) {
  if (auto* entry = dynamic_cast<TMyPeerIP*>(Thread.Data.get())) Renew(entry->FPeerIP, true);
  // Released only after Renew has read the address from it.
  Thread.Data.reset();
}

void TConnectionRows::Renew(const std::string& IP, bool OnlyKnown) {
  std::lock_guard lock(FLock);
  if (!FRows) return;
  const int row = FRows->IndexOf(IP);
  if (row >= 0) FRows->Delete(row);
  // The row's text already holds the address, so the new entry needs only its time stamp.
  if (row >= 0 || !OnlyKnown) FRows->AddObject(IP, new TMyPeerIP(""));
}
