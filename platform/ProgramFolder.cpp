/*
 * Follows the /proc/self/exe link on each call and cuts the file name off its target.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>

std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.has_parent_path()) return "./";
  return program.parent_path().string() + "/";
}
