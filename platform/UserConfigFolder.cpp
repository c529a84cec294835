/*
 * Finds the user's folders from the environment, without creating them or checking that they
 * exist.
 */
#include "platform/UserConfigFolder.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string XdgFolder(const char* Variable, const char* BelowHome) {
  const char* folder = std::getenv(Variable);
  if (folder && *folder) return folder;
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the path is relative to the working directory.
  return (std::filesystem::path(home && *home ? home : ".") / BelowHome).string();
}

}  // namespace

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
