#include "platform/UserConfigFolder.h"

#include <cstdlib>
#include <filesystem>

std::string UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return config;
  const char* home = std::getenv("HOME");
  return (std::filesystem::path(home && *home ? home : ".") / ".config").string();
}
