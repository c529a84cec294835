#pragma once
// The error history: a text file to which the program's subsystems append time-stamped
// entries, kept under a size limit by dropping its oldest part.

#include <functional>
#include <mutex>
#include <string>

#include "framework/SysUtils.h"
#include "inspector/wwInspectorTree.h"

// The options that steer the history, as their texts and switches.
struct TErrorHistoryOptions {
  bool Enabled = true;              // "Error history"
  std::string LogFile = "vz.log";   // "Log File"
  bool ControlSize = true;          // "Control size"
  std::string MaxFileSize = "128";  // "Max file size", kilobytes
};

class TErrorHistory {
 public:
  using TOptionsReader = std::function<TErrorHistoryOptions()>;
  using TClock = std::function<TDateTime()>;

  // ProgramFolder ends with a separator. ReadOptions is asked at every entry, so a changed
  // option takes effect at the next one.
  TErrorHistory(std::string ProgramFolder, TOptionsReader ReadOptions, TClock Clock = Now);

  // Appends the local time as "mm/dd/yyyy hh:nn:ss.zzz" (with the locale's separators), two
  // blanks, Text and CR LF. Safe from any thread;
  // never raises: an entry that cannot be written is lost.
  void WriteErrorLog(const std::string& Text) noexcept;
  // Writes the closing mark of the run, an entry of CR LF, which stays its last: a transfer
  // the exit broke off or a request still being answered reports nothing after it.
  void WriteClosingMark() noexcept;

  // The "Log File" text trimmed; a bare file name is taken from the program folder.
  std::string LogFilePath(const std::string& LogFile) const;

 private:
  void Write(const std::string& Text);

  std::string FProgramFolder;
  TOptionsReader FReadOptions;
  TClock FClock;
  std::mutex FLock;
  bool FClosed = false;
};

// Reads the history's options from the options tree; safe from any thread.
TErrorHistory::TOptionsReader ErrorHistoryOptionsOf(TwwInspectorTree& Options);
