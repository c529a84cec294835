#pragma once
// The readers that take a file name get the fuzzer's input through a file of this process's
// own, in memory where the system offers a memory-backed folder.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Writes Data to the scratch file for Kind, its name ending in Extension, and answers its name.
inline std::string WriteScratchFile(const std::string& Kind, const uint8_t* Data, size_t Size,
                                    const std::string& Extension = "") {
  const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  const std::string path =
      folder + "/vadoze-fuzz-" + Kind + "-" + std::to_string(::getpid()) + Extension;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(Data, 1, Size, file) != Size || std::fclose(file) != 0) std::abort();
  return path;
}
