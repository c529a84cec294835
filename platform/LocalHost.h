#pragma once
// The local host's name and the IPv4 addresses under which viewers can reach it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The machine's host name; nullopt when it cannot be read or is empty.
std::optional<std::string> LocalHostName();

// The IPv4 addresses of HostName as four decimal numbers joined by ".", in the resolver's
// order without repeats. For this machine's own name the addresses of its network interfaces
// that the resolver did not give follow (loopback interfaces excepted): the resolver commonly
// maps the host name to a loopback address only, which no other machine can reach. nullopt
// when the name has no IPv4 address at all.
std::optional<std::vector<std::string>> HostAddresses(const std::string& HostName);

// When set, answers HostAddresses in place of the resolver (tests give machines of many
// addresses through it).
extern std::function<std::optional<std::vector<std::string>>(const std::string& HostName)>
    HostAddressesHook;
