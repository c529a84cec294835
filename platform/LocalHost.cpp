/*
 * Finds this machine's name and a host's IPv4 addresses as dotted text. Resolver answers come
 * first, then, for the machine's own name, its running non-loopback interfaces, in one list
 * without duplicates. A hook, when set, replaces the whole address lookup.
 */
#include "platform/LocalHost.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {

// Address must be AF_INET, as the cast assumes; both callers filter by family first.
std::string DottedQuad(const sockaddr* Address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(Address)->sin_addr, text, sizeof text);
  return text;
}

void AddOnce(std::vector<std::string>& Addresses, std::string Address) {
  if (std::find(Addresses.begin(), Addresses.end(), Address) == Addresses.end())
    Addresses.push_back(std::move(Address));
}

void AddResolved(const std::string& HostName, std::vector<std::string>& Addresses) {
  addrinfo hints{};
  // With no socket type set, the resolver can repeat an address once per type; AddOnce drops the
  // repeats.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(HostName.c_str(), nullptr, &hints, &found) != 0) return;
  for (addrinfo* entry = found; entry; entry = entry->ai_next)
    AddOnce(Addresses, DottedQuad(entry->ai_addr));
  freeaddrinfo(found);
}

void AddInterfaces(std::vector<std::string>& Addresses) {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return;
  for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // ifa_addr is null for an interface without an address, so it is tested before the family is
    // read.
    bool usable = entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET &&
                  (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
    if (usable) AddOnce(Addresses, DottedQuad(entry->ifa_addr));
  }
  freeifaddrs(interfaces);
}

}  // namespace

std::optional<std::string> LocalHostName() {
  // The last zero byte is kept from gethostname, so even a truncated name stays terminated.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return std::nullopt;
  return std::string(name);
}

std::function<std::optional<std::vector<std::string>>(const std::string& HostName)>
    HostAddressesHook;

std::optional<std::vector<std::string>> HostAddresses(const std::string& HostName) {
  if (HostAddressesHook) return HostAddressesHook(HostName);
  std::vector<std::string> addresses;
  AddResolved(HostName, addresses);
  std::optional<std::string> own = LocalHostName();
  // A failed resolve only leaves the list empty, so the own name can still be answered from the
  // interfaces.
  if (own && strcasecmp(own->c_str(), HostName.c_str()) == 0) AddInterfaces(addresses);
  if (addresses.empty()) return std::nullopt;
  return addresses;
}
