#include "shell/ErrorHistory.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

namespace {

constexpr std::uintmax_t kTrimMark = 16384;
constexpr long long kDefaultMaxKilobytes = 128;

std::string Trim(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

long long MaxKilobytes(const std::string& text) {
  std::string trimmed = Trim(text);
  long long value = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  bool whole = error == std::errc() && end == trimmed.data() + trimmed.size() && !trimmed.empty();
  return whole ? value : kDefaultMaxKilobytes;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

unsigned PermissionsOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
}

// The old content without its first 16 KB up to the end of the line that crosses that
// mark; nothing of it when no line feed lies at or after the mark.
std::string KeptTail(const std::string& old) {
  if (old.size() <= kTrimMark) return {};
  size_t lineFeed = old.find('\n', kTrimMark);
  return lineFeed == std::string::npos ? std::string() : old.substr(lineFeed + 1);
}

}  // namespace

TErrorHistory::TErrorHistory(std::string ProgramFolder, TOptionsReader ReadOptions, TClock Clock)
    : FProgramFolder(std::move(ProgramFolder)),
      FReadOptions(std::move(ReadOptions)),
      FClock(std::move(Clock)) {}

void TErrorHistory::WriteErrorLog(const std::string& Text) noexcept {
  try {
    std::lock_guard<std::mutex> lock(FLock);
    Write(Text);
  } catch (...) {
    // The history is where failures are reported; a failure to report is dropped.
  }
}

std::string TErrorHistory::LogFilePath(const std::string& LogFile) const {
  std::string name = Trim(LogFile);
  bool bare = name.find('/') == std::string::npos;
  return bare ? FProgramFolder + name : name;
}

std::string TErrorHistory::TimeStamp() const {
  using namespace std::chrono;
  system_clock::time_point now = FClock();
  auto whole = floor<seconds>(now);
  std::time_t seconds = system_clock::to_time_t(whole);
  long long millis = duration_cast<milliseconds>(now - whole).count();
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d.%03lld", local.tm_mon + 1,
                local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                millis);
  return text;
}

void TErrorHistory::Write(const std::string& Text) {
  TErrorHistoryOptions options = FReadOptions();
  if (!options.Enabled) return;
  std::string path = LogFilePath(options.LogFile);
  std::string entry = TimeStamp() + "  " + Text;

  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) size = 0;
  long long limit = MaxKilobytes(options.MaxFileSize) * 1024;
  if (options.ControlSize && limit < static_cast<long long>(size + entry.size())) {
    ReplaceFileAtomically(path, KeptTail(ReadWholeFile(path)) + entry + "\r\n", PermissionsOf(path));
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << entry << "\r\n";
}
