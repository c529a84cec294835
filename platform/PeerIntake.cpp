/*
 * Sums queue and window figures over the sockets at each look and compares them with the previous
 * look, kept per socket number, so Clear must run before numbers are reused for another transfer.
 */
#include "platform/PeerIntake.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstddef>

void TPeerIntake::Clear() {
  FConnections.clear();
  FQueued = 0;
  FUnread = 0;
  FRead = 0;
}

bool TPeerIntake::Look(const std::set<int>& Sockets) {
  bool tookBytes = false;
  int64_t queued = 0;
  int64_t unread = 0;
  int64_t read = 0;
  for (int socket : Sockets) {
    int unsent = 0;  // not yet sent or not yet acknowledged
    if (ioctl(socket, SIOCOUTQ, &unsent) != 0) continue;
    queued += unsent;
    unread += unsent;
    tcp_info info{};
    socklen_t size = sizeof info;
    // A kernel may fill in a shorter structure; without the window field the socket counts only
    // through its queue.
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd)
      continue;
    TConnection& connection = FConnections[socket];
    const auto acknowledged = static_cast<int64_t>(info.tcpi_bytes_acked);
    const auto window = static_cast<int64_t>(info.tcpi_snd_wnd);
    // The first look only sets the baseline.
    if (connection.AcknowledgedAtFirst < 0) {
      connection.AcknowledgedAtFirst = acknowledged;
    } else if (acknowledged > connection.Acknowledged || window > connection.Window) {
      tookBytes = true;
    }
    connection.Acknowledged = acknowledged;
    connection.Window = window;
    connection.WidestWindow = std::max(connection.WidestWindow, window);
    // With a widest window of 65536 and 16384 offered now, 49152 bytes count as held; of 100000
    // newly acknowledged, 50848 were read.
    const int64_t heldByPeer = connection.WidestWindow - window;
    unread += heldByPeer;
    read += std::max<int64_t>(0, acknowledged - connection.AcknowledgedAtFirst - heldByPeer);
  }
  if (queued < FQueued) tookBytes = true;
  FQueued = queued;
  FUnread = unread;
  FRead = read;
  return tookBytes;
}
