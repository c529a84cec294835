#pragma once
// The picture server's connection list as its request threads keep it: a row per peer
// address, stamped with its last connect or disconnect, in a list the window owns and hands
// over while the server runs. One lock keeps every change of the rows apart, the request
// threads' and the window's expiry pass alike, so no address is lost or doubled; the rows own
// their entries.

#include <memory>
#include <mutex>
#include <string>

#include "framework/Object.h"
#include "framework/SysUtils.h"

class TStringList;
class TIdPeerThread;

// One entry of the list: a peer's address and when the entry was made.
class TMyPeerIP : public TObject {
  FW_CLASS(TMyPeerIP, TObject)
 public:
  // Stamped with the pipeline clock's time.
  explicit TMyPeerIP(std::string PeerIP);

  std::string FPeerIP;
  TDateTime FTimeStamp;
};

class TConnectionRows {
 public:
  // GUI thread, while the server is stopped: the list the rows go into (nil: none kept).
  void SetRows(std::shared_ptr<TStringList> Rows);
  // Held while the window reads or changes the rows.
  std::mutex& Lock() { return FLock; }

  // A request thread's connection opens, and closes; an address whose row expired while it
  // was connected is not added again.
  void Connected(TIdPeerThread& Thread);
  void Disconnected(TIdPeerThread& Thread);

 private:
  // Puts a fresh row for IP last; with OnlyKnown only when the address has a row still.
  void Renew(const std::string& IP, bool OnlyKnown);

  std::mutex FLock;
  std::shared_ptr<TStringList> FRows;
};
