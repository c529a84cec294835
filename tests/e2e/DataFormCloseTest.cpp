// The data library's example program (examples/data_form) as its user meets it on a desktop
// with a window manager: what is typed into the grid's first row is in the file after the
// window is closed with Alt+F4, whether or not Enter came first, and a row only clicked on
// leaves nothing behind.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/XDisplay.h"
#include "tests/e2e/DesktopFixture.h"

namespace {

using namespace std::chrono_literals;

// The example started on Display in a folder of its own, where it makes notes.sqlite.
class TDataFormRun {
 public:
  TDataFormRun(const TXDisplay& Display, const std::string& Name)
      : FFolder(std::filesystem::temp_directory_path() /
                ("vadoze-data-form-" + std::to_string(::getpid()) + "-" + Name)) {
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder / "home");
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
  int WaitForEnd(std::chrono::seconds Bound) {
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    int status = 0;
    while (::waitpid(FPid, &status, WNOHANG) != FPid) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
        return -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    FPid = -1;
    return status;
  }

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
  std::filesystem::path FFolder;
  pid_t FPid = -1;
};

TEST(DataFormCloseTest, AltF4KeepsTheRowBeingTyped) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Keys;
    std::vector<std::string> Titles;
  } cases[] = {
      {"entered", {"H", "e", "l", "l", "o", "Return"}, {"Hello"}},
      {"in-editor", {"H", "e", "l", "l", "o"}, {"Hello"}},
      {"untouched", {}, {}},
  };
  TXDisplay display;
  TDisplayClient windowManager(display, {"openbox"});
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!WindowManagerReady(display)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window manager never came";
    std::this_thread::sleep_for(50ms);
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDataFormRun run(display, c.Name);
    // A click in the first row below the titles, as the user starts a note.
    // The display is the test's own: the one window of the class is the program's. The click
    // also brings the focus, as the window manager gives it on a press.
    ASSERT_TRUE(display.XDoTool({"search", "--sync", "--onlyvisible", "--classname", "data_form",
                                 "mousemove", "--window", "%1", "130", "27", "click", "1"}));
    if (!c.Keys.empty()) {
      std::vector<std::string> keys = {"key", "--delay", "30"};
      keys.insert(keys.end(), c.Keys.begin(), c.Keys.end());
      ASSERT_TRUE(display.XDoTool(keys));
    }
    ASSERT_TRUE(display.XDoTool({"key", "alt+F4"}));
    const int status = run.WaitForEnd(30s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(run.Titles(), c.Titles);
  }
}

}  // namespace
