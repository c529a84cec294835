/*
 * Names the movie files and shifts them up when a recording is finished. KeepRecording works down
 * from the highest number, so a slot is emptied before the next newer movie moves in, and number 1
 * is free when the recording arrives. A failed rename raises at once, leaving the movies moved so
 * far under their new numbers.
 */
#include "pipeline/core/MovieFiles.h"

#include <cstdio>
#include <filesystem>

#include "framework/Exceptions.h"
#include "framework/SysUtils.h"

namespace {

constexpr int kMaxMovies = 99;

void Move(const std::string& From, const std::string& To) {
  std::error_code error;
  std::filesystem::rename(From, To, error);
  if (error) throw EWriteError("Can't rename " + From + " to " + To + ": " + error.message());
}

}  // namespace

std::string MovieFolder(const std::string& TargetFolder, const std::string& ProgramFolder) {
  std::string folder = Trim(TargetFolder);
  if (folder.empty()) folder = ProgramFolder + "My Pictures";
  folder = IncludeTrailingPathDelimiter(folder);
  std::error_code ignored;  // a folder that cannot be made fails the recording
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::string MovieFileName(const std::string& Folder, int Number) {
  char name[16];
  // Number 7 gives "video07.avi".
  std::snprintf(name, sizeof name, "video%02d.avi", Number);
  return Folder + name;
}

std::string RecordingFileName(const std::string& Folder) { return Folder + "video.recording"; }

void KeepRecording(const std::string& Folder) {
  for (int k = kMaxMovies; k >= 2; --k) {
    // With k = 99, video99 is removed and video98 takes its name; the last round, k = 2, turns
    // video01 into video02.
    const std::string older = MovieFileName(Folder, k), newer = MovieFileName(Folder, k - 1);
    std::error_code ignored;
    std::filesystem::remove(older, ignored);
    // A missing number is no error: the gap just moves up by one like a movie.
    if (std::filesystem::exists(newer, ignored)) Move(newer, older);
  }
  Move(RecordingFileName(Folder), MovieFileName(Folder, 1));
}
