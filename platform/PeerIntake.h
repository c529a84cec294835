#pragma once
// What the system shows of how far the peers of a transfer have read the bytes sent to them
// over TCP: the bytes still queued on this side, those a peer holds unread in its receive
// buffer (the part of the widest window it offered that it offers no more) and those its
// program has read. A slow reader's progress shows as the queue shrinking, the bytes it
// acknowledges rising or its window opening again.

#include <cstdint>
#include <map>
#include <set>

class TPeerIntake {
 public:
  // Forgets what was seen: a new transfer begins.
  void Clear();
  // Looks at the sockets again; true when a peer took bytes since the last look.
  bool Look(const std::set<int>& Sockets);

  // As of the last look: bytes sent and not yet read by the peers' programs, and bytes they
  // have read since the first look.
  int64_t Unread() const { return FUnread; }
  int64_t Read() const { return FRead; }

 private:
  struct TConnection {
    int64_t AcknowledgedAtFirst = -1;
    int64_t Acknowledged = 0;
    int64_t Window = 0;
    int64_t WidestWindow = 0;
  };
  std::map<int, TConnection> FConnections;
  int64_t FQueued = 0;
  int64_t FUnread = 0;
  int64_t FRead = 0;
};
