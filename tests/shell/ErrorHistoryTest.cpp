/*
 * Checks the error history: the form of its entries, where the log lies, how it is trimmed, and
 * that it holds up under failures and many threads. Most tests write through History(), whose
 * callbacks supply the fixture's Options and a fixed time, so the file can be compared byte for
 * byte. Options are fetched again for each entry, so a test changes them between writes. The
 * concurrency test shares one history among its threads and uses the real clock, so it checks the
 * shape of the lines instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "shell/ErrorHistory.h"
#include "shell/OptionTreeBuilder.h"

namespace fs = std::filesystem;

namespace {

// Hour, minute, second and milliseconds all need leading zeros, so missing padding would show in
// the stamp.
const TDateTime kFixedTime = EncodeDate(2003, 12, 16) + EncodeTime(9, 5, 7, 42);
const std::string kStamp = "12/16/2003 09:05:07.042";

class ErrorHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-log-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  // The callback keeps a pointer to the fixture and copies Options at the time of the call, so the
  // returned history must not outlive the test.
  TErrorHistory History() {
    return TErrorHistory(
        Folder.string() + "/", [this] { return Options; }, [] { return kFixedTime; });
  }
  std::string LogPath() const { return (Folder / "vz.log").string(); }
  std::string Read() const {
    std::ifstream in(LogPath(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void WriteOld(const std::string& content) const {
    std::ofstream(LogPath(), std::ios::binary) << content;
  }

  fs::path Folder;
  TErrorHistoryOptions Options;
};

TEST_F(ErrorHistoryTest, AnEntryIsTheTimeTwoBlanksTheTextAndCrLf) {
  History().WriteErrorLog("Ftp upload failed");
  // An empty text still makes a full entry: stamp, two blanks, CR and LF.
  History().WriteErrorLog("");
  EXPECT_EQ(Read(), kStamp + "  Ftp upload failed\r\n" + kStamp + "  \r\n");
}

TEST_F(ErrorHistoryTest, NothingIsWrittenWhileTheHistoryIsOff) {
  Options.Enabled = false;
  History().WriteErrorLog("Save picture failed");
  EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(ErrorHistoryTest, ABareNameLivesInTheProgramFolderAndAPathIsUsedUnchanged) {
  fs::path elsewhere = Folder / "elsewhere";
  fs::create_directories(elsewhere);
  fs::path previous = fs::current_path();
  // With another working directory, a bare name resolved against it would land in the wrong
  // folder. The old directory is put back before any check.
  fs::current_path(elsewhere);
  // The blanks around the name must be trimmed too.
  Options.LogFile = "  vz.log  ";
  History().WriteErrorLog("bare");
  fs::current_path(previous);
  EXPECT_EQ(Read(), kStamp + "  bare\r\n");
  EXPECT_FALSE(fs::exists(elsewhere / "vz.log"));

  Options.LogFile = (elsewhere / "own.log").string();
  History().WriteErrorLog("path");
  EXPECT_TRUE(fs::exists(elsewhere / "own.log"));
}

// Returns exactly size bytes in lines of lineLength, line feed included; the last line takes the
// remainder. Filler(250, 100) gives lines of 100, 100 and 50 bytes.
std::string Filler(size_t size, size_t lineLength) {
  std::string text;
  while (text.size() < size) {
    size_t length = std::min(lineLength, size - text.size());
    text += std::string(length > 1 ? length - 1 : 0, 'x') + (length > 0 ? "\n" : "");
  }
  return text;
}

TEST_F(ErrorHistoryTest, TheSizeControlDropsTheOldestPartAtTheLineCrossing16KB) {
  // The stamp has 23 characters, so the text gets 40 - 23 - 2 = 15, and the whole line with CR and
  // LF is 42 bytes.
  const std::string entry = std::string(40 - kStamp.size() - 2, 'e');  // 40 bytes with stamp
  const std::string newLine = kStamp + "  " + entry + "\r\n";
  // Lines of 100 bytes: the line holding byte 16384 runs from 16300 to its line feed at 16399.
  const std::string lines40000 = Filler(40000, 100);
  // The only line feed is at offset 16000, before the mark at 16384, so no line start is left to
  // cut at.
  std::string noLineFeedAfterMark = std::string(16000, 'a') + "\n" + std::string(24000, 'b');
  // The letters fill offsets 0 to 16383 and the line feed sits at 16384 itself; it ends the
  // dropped part and "rest" stays.
  std::string lineFeedAtMark = std::string(16384, 'a') + "\n" + "rest\n";

  struct Case {
    const char* name;
    std::string old;
    // In KB and as text, the way the option holds it, so it may also be no number at all.
    std::string maxFileSize;
    bool controlSize;
    std::string expected;
  };
  // The first case has 16380 bytes, just under 16384; only the 42 bytes of the new entry take it
  // past the limit, so the check must count them. The last case shows that the dropped part does
  // not grow with the limit: 140000 bytes exceed 128 KB (131072), and again just the first 16400
  // go.
  const Case cases[] = {
      {"old file under 16 KB is dropped whole", std::string(16380, 'o'), "16", true, newLine},
      {"line crossing byte 16384 ends the dropped part", lines40000, "16", true,
       lines40000.substr(16400) + newLine},
      {"no line feed after the mark drops everything", noLineFeedAfterMark, "16", true, newLine},
      {"a line feed at the mark itself", lineFeedAtMark, "16", true, "rest\n" + newLine},
      {"control off only appends", lines40000, "16", false, lines40000 + newLine},
      {"under the limit only appends", lines40000, "128", true, lines40000 + newLine},
      {"a size that is not a number means 128 KB", Filler(140000, 100), "lots", true,
       Filler(140000, 100).substr(16400) + newLine},
  };
  for (const Case& c : cases) {
    // Replaces the file, so no case sees what the one before it left.
    WriteOld(c.old);
    Options.MaxFileSize = c.maxFileSize;
    Options.ControlSize = c.controlSize;
    History().WriteErrorLog(entry);
    EXPECT_EQ(Read(), c.expected) << c.name;
  }
}

TEST_F(ErrorHistoryTest, TheOptionsAreReadFromTheOptionsTreeAtEveryEntry) {
  TwwInspectorTree options(nullptr);
  BuildOptionTree(options, OptionsCatalogue());
  // Built once, before the options change below; each entry has to look into the tree again.
  TErrorHistory history(Folder.string() + "/", ErrorHistoryOptionsOf(options),
                        [] { return kFixedTime; });
  options.FindItemByTagString("Error history")->SetChecked(false);
  history.WriteErrorLog("off");
  EXPECT_FALSE(fs::exists(LogPath()));
  options.FindItemByTagString("Error history")->SetChecked(true);
  history.WriteErrorLog("on");
  EXPECT_EQ(Read(), kStamp + "  on\r\n");
  options.FindItemByTagString("Log File")->SetEditText("other.log");
  history.WriteErrorLog("elsewhere");
  EXPECT_TRUE(fs::exists(Folder / "other.log"));
}

TEST_F(ErrorHistoryTest, FailuresNeverReachTheCaller) {
  // Throws an int, which a handler for std::exception alone would let through.
  TErrorHistory throwing(Folder.string() + "/", []() -> TErrorHistoryOptions { throw 1; });
  EXPECT_NO_THROW(throwing.WriteErrorLog("x"));
  // The folder is missing, so the log can't be opened.
  Options.LogFile = (Folder / "missing" / "vz.log").string();
  EXPECT_NO_THROW(History().WriteErrorLog("x"));
  Options.LogFile = "  ";
  EXPECT_NO_THROW(History().WriteErrorLog("x"));
}

// A line written by the concurrency test below: a time stamp, the writer's text with its
// full run of dots (40 or 20000, the latter longer than any stream buffer) and CR.
bool IsWholeEntry(const std::string& text) {
  static const std::regex head(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\.\d{3}  thread \d entry \d+)");
  // The search starts behind the stamp, which has a dot of its own before the milliseconds. A text
  // shorter than a stamp finds none and is refused.
  size_t dots = text.find('.', kStamp.size());
  if (dots == std::string::npos || !std::regex_match(text.substr(0, dots), head)) return false;
  std::string tail = text.substr(dots);
  // std::getline has removed the line feed, so a whole entry ends in CR.
  return tail == std::string(40, '.') + "\r" || tail == std::string(20000, '.') + "\r";
}

TEST_F(ErrorHistoryTest, ConcurrentWritersLeaveOnlyWholeLines) {
  for (bool controlSize : {false, true}) {
    fs::remove(LogPath());
    // Set before the threads start: they all read Options through the callback, so it must not
    // change until they are joined.
    Options.ControlSize = controlSize;
    Options.MaxFileSize = "512";  // small enough that trims happen while the threads write
    TErrorHistory history(Folder.string() + "/", [this] { return Options; });
    std::vector<std::thread> threads;
    // Even threads write 20000 dots and odd ones 40. The four even ones alone make 4 * 150 * 20000
    // = 12 million bytes, many times the 512 KB limit. The number t is captured by value because
    // the loop goes on changing it.
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&history, t] {
        for (int i = 0; i < 150; ++i)
          history.WriteErrorLog("thread " + std::to_string(t) + " entry " + std::to_string(i) +
                                std::string(t % 2 ? 40 : 20000, '.'));
      });
    for (std::thread& thread : threads) thread.join();

    std::istringstream content(Read());
    std::string text;
    int count = 0;
    while (std::getline(content, text)) {
      // Holds for the first line too: a trim must cut right behind a line feed, never inside an
      // entry.
      ASSERT_TRUE(IsWholeEntry(text)) << text.substr(0, 200);
      ++count;
    }
    // How many lines survive the trims depends on timing, so only the size is bounded; without
    // trims all 1200 entries must be there.
    if (controlSize) {
      EXPECT_LE(Read().size(), 512u * 1024);
    } else {
      EXPECT_EQ(count, 8 * 150);
    }
  }
}

}  // namespace
