#include "shell/ErrorHistory.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

namespace {

constexpr std::uintmax_t kTrimMark = 16384;
constexpr int kDefaultMaxKilobytes = 128;

// "Max file size" in bytes; a text that is not a whole number gives the default.
long long MaxFileBytes(const std::string& text) {
  int kilobytes = 0;
  return (TryStrToInt(text, kilobytes) ? kilobytes : kDefaultMaxKilobytes) * 1024LL;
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
    if (!FClosed) Write(Text);
  } catch (...) {
    // The history is where failures are reported; a failure to report is dropped.
  }
}

void TErrorHistory::WriteClosingMark() noexcept {
  WriteErrorLog("\r\n");
  std::lock_guard<std::mutex> lock(FLock);
  FClosed = true;
}

std::string TErrorHistory::LogFilePath(const std::string& LogFile) const {
  std::string name = Trim(LogFile);
  return ExtractFileName(name) == name ? FProgramFolder + name : name;
}

void TErrorHistory::Write(const std::string& Text) {
  TErrorHistoryOptions options = FReadOptions();
  if (!options.Enabled) return;
  std::string path = LogFilePath(options.LogFile);
  std::string entry = FormatDateTime("mm/dd/yyyy hh:nn:ss.zzz", FClock()) + "  " + Text;

  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) size = 0;
  long long limit = MaxFileBytes(options.MaxFileSize);
  if (options.ControlSize && limit < static_cast<long long>(size + entry.size())) {
    ReplaceFileAtomically(path, KeptTail(ReadWholeFile(path)) + entry + "\r\n",
                          PermissionsOf(path));
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << entry << "\r\n";
}

TErrorHistory::TOptionsReader ErrorHistoryOptionsOf(TwwInspectorTree& Options) {
  return [&Options] {
    TErrorHistoryOptions options;
    options.Enabled = Options.ReadOption("Error history", "True") == "True";
    options.LogFile = Options.ReadOption("Log File", options.LogFile);
    options.ControlSize = Options.ReadOption("Control size", "True") == "True";
    options.MaxFileSize = Options.ReadOption("Max file size", options.MaxFileSize);
    return options;
  };
}
