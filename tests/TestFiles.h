#pragma once
// Whole files read and written byte for byte, for tests that prepare a program folder and
// look at what the program left in it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The file's bytes; empty when it does not exist or cannot be read.
inline std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}
