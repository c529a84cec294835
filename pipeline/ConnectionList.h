#pragma once
// One entry of the HTTP connection list: a peer's address and when the entry was made.

#include <string>

#include "framework/Object.h"
#include "framework/SysUtils.h"

class TMyPeerIP : public TObject {
  FW_CLASS(TMyPeerIP, TObject)
 public:
  // Stamped with the pipeline clock's time.
  explicit TMyPeerIP(std::string PeerIP);

  std::string FPeerIP;
  TDateTime FTimeStamp;
};

// Rows older than this many days are dropped by the expiry pass.
constexpr double kConnectionRowLifetime = 0.0003472;
