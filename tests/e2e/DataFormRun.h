#pragma once
// The data library's example program (examples/data_form) started on a test display, as its
// user starts it, and its file read back.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/XDisplay.h"
#include "tests/e2e/DesktopFixture.h"

// The example started on Display in a folder of its own, where it makes notes.sqlite, or finds
// the one Notes (SQL statements, when given) wrote there before as another program would.
class TDataFormRun {
 public:
  TDataFormRun(const TXDisplay& Display, const std::string& Name, const std::string& Notes = "")
      : FFolder(std::filesystem::temp_directory_path() /
                ("vadoze-data-form-" + std::to_string(::getpid()) + "-" + Name)) {
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder / "home");
    if (!Notes.empty()) WriteNotes(Notes);
    const pid_t test = ::getpid();
    FPid = ::fork();
    if (FPid < 0) throw std::runtime_error("fork failed");
    if (FPid == 0) {
      EndWithTheTest(test);
      if (::chdir(FFolder.c_str()) != 0) ::_exit(126);
      ::setenv("HOME", (FFolder / "home").c_str(), 1);
      ::setenv("DISPLAY", Display.Name().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      ::execl(VADOZE_DATA_FORM, VADOZE_DATA_FORM, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~TDataFormRun() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  TDataFormRun(const TDataFormRun&) = delete;
  TDataFormRun& operator=(const TDataFormRun&) = delete;

  pid_t Pid() const { return FPid; }

  // The wait status once the program ended by itself; -1 (and killed) when it has not within
  // Bound.
  int WaitForEnd(std::chrono::seconds Bound) { return WaitForChildEnd(FPid, Bound); }

  // The titles of the notes the file holds, in the order of their keys.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    sqlite3* db = nullptr;
    const std::string file = (FFolder / "notes.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* rows = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT Title FROM notes ORDER BY ID", -1, &rows, nullptr) ==
          SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
          const unsigned char* title = sqlite3_column_text(rows, 0);
          titles.push_back(title ? reinterpret_cast<const char*>(title) : "<null>");
        }
      }
      sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return titles;
  }

 private:
  void WriteNotes(const std::string& Sql) const {
    sqlite3* db = nullptr;
    const std::string file = (FFolder / "notes.sqlite").string();
    const bool written = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                         sqlite3_exec(db, Sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!written) throw std::runtime_error("notes.sqlite could not be written");
  }

  std::filesystem::path FFolder;
  pid_t FPid = -1;
};
