/*
 * Checks the lookup of the machine's own name and of host addresses against a second source, the
 * interface list the system returns through getifaddrs. For the own name, the addresses of the
 * interfaces that are up must be among the answers; for another name they must not.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/LocalHost.h"

namespace {

// The IPv4 addresses of the machine's interfaces that are up, loopback excepted.
std::vector<std::string> ReachableInterfaceAddresses() {
  std::vector<std::string> addresses;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return addresses;
  for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // An entry may come without an address, so the null test has to stand before the family is
    // read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP) ||
        (entry->ifa_flags & IFF_LOOPBACK))
      continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
              sizeof text);
    addresses.push_back(text);
  }
  // The list is freed only after each address has been copied out as text.
  freeifaddrs(interfaces);
  return addresses;
}

// inet_pton answers 1 only for a complete IPv4 address, so host names and IPv6 text fail.
bool DottedQuad(const std::string& Text) {
  in_addr parsed{};
  return inet_pton(AF_INET, Text.c_str(), &parsed) == 1;
}

}  // namespace

TEST(LocalHostTest, OwnNameGivesTheResolvedAndTheReachableAddresses) {
  std::optional<std::string> name = LocalHostName();
  ASSERT_TRUE(name);
  ASSERT_FALSE(name->empty());
  std::optional<std::vector<std::string>> addresses = HostAddresses(*name);
  ASSERT_TRUE(addresses);
  ASSERT_FALSE(addresses->empty());
  // A set drops duplicates, so equal sizes mean that no address is listed twice.
  EXPECT_EQ(std::set<std::string>(addresses->begin(), addresses->end()).size(), addresses->size());
  for (const std::string& address : *addresses) EXPECT_TRUE(DottedQuad(address)) << address;
  for (const std::string& address : ReachableInterfaceAddresses())
    EXPECT_NE(std::find(addresses->begin(), addresses->end(), address), addresses->end())
        << address;
}

TEST(LocalHostTest, AnotherNameGivesOnlyWhatTheResolverGives) {
  std::optional<std::vector<std::string>> addresses = HostAddresses("localhost");
  ASSERT_TRUE(addresses);
  EXPECT_EQ(addresses->front(), "127.0.0.1");
  for (const std::string& address : ReachableInterfaceAddresses())
    EXPECT_EQ(std::find(addresses->begin(), addresses->end(), address), addresses->end())
        << address;
}

TEST(LocalHostTest, UnknownNameHasNoAddresses) {
  // The top-level name "invalid" is reserved and never registered.
  EXPECT_FALSE(HostAddresses("no-such-host.invalid"));
}
