/*
 * Reads both names from the POSIX system calls; Name is written only on success, so a failed call
 * leaves the caller's string as it was.
 */
#include "framework/SystemNames.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

bool GetUserName(std::string& Name) {
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return false;
  Name = found->pw_name;
  return true;
}

bool GetComputerName(std::string& Name) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return false;
  Name = host;
  return true;
}
