/*
 * Runs TIniFile against real files: a test writes raw bytes or calls WriteString, then compares
 * what the readers return and what UpdateFile leaves on disk. The constructor opens and reads the
 * file, so WriteRaw has to come before it. Changes stay in the object until UpdateFile, and
 * several tests open a second TIniFile afterwards to judge the disk and not the memory. Folder and
 * Path are the shared state, made anew for each test, and the later tests put odd things at Path:
 * a directory, a pipe, a symbolic link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "framework/Exceptions.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep test processes that run side by side out of each
    // other's folders.
    Folder =
        fs::temp_directory_path() / ("vadoze-ini-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process number may have left; a missing folder
    // is no error here.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Path = (Folder / "vz.ini").string();
  }
  void TearDown() override { fs::remove_all(Folder); }

  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next line opens it. Binary mode keeps carriage returns as written.
  void WriteRaw(const std::string& content) { std::ofstream(Path, std::ios::binary) << content; }
  std::string ReadRaw() const {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  unsigned Permissions() const {
    // Zeroed first, so a file that is missing reports 0 and fails a comparison with 0600.
    struct stat info {};
    ::stat(Path.c_str(), &info);
    return info.st_mode & 0777;
  }

  fs::path Folder;
  std::string Path;
};

TEST_F(IniFileTest, ReadsIgnoringCaseWithTheFirstOccurrenceWinning) {
  WriteRaw(
      "; comment=not a key\r\n"
      "[Options]\r\n"
      "  Text/Text =   Quellor Software  \r\n"
      "FTPServer=first\r\n"
      "ftpserver=second\r\n"
      "[options]\r\n"
      "Late=hidden by the first section\r\n");
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("OPTIONS", "text/text", "x"), "Quellor Software");
  EXPECT_EQ(ini.ReadString("Options", "FTPSERVER", "x"), "first");
  // Sections merge neither by name nor by case: a key in a second [options] stays out of reach,
  // and the default comes back.
  EXPECT_EQ(ini.ReadString("Options", "Late", "default"), "default");
  EXPECT_EQ(ini.ReadString("Image", "Text/Text", "default"), "default");
  EXPECT_EQ(ini.ReadString("Options", "; comment", "default"), "default");
  EXPECT_TRUE(ini.SectionExists("oPtIoNs"));
  EXPECT_FALSE(ini.SectionExists("Image"));
  EXPECT_TRUE(ini.ValueExists("Options", "ftpServer"));
  EXPECT_FALSE(ini.ValueExists("Options", "Missing"));
  // Listing a section shows both spellings of a repeated key, although a lookup by name finds just
  // the first.
  EXPECT_EQ(ini.ReadSection("Options"),
            (std::vector<std::string>{"Text/Text", "FTPServer", "ftpserver"}));
  using TPairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(
      ini.ReadSectionValues("options"),
      (TPairs{{"Text/Text", "Quellor Software"}, {"FTPServer", "first"}, {"ftpserver", "second"}}));
  EXPECT_EQ(ini.ReadSectionValues("Image"), TPairs{});
}

// A file of the desktop's old 8-bit code page is read as Windows-1252 (its unassigned bytes
// as Latin-1) and written back as UTF-8; a UTF-8 file is read as it is.
TEST_F(IniFileTest, AFileThatIsNotUtf8IsReadAsWindows1252AndWrittenAsUtf8) {
  WriteRaw("[Options]\nText=Caf\xE9 \x80\x81\x9F\n");
  TIniFile eightBit(Path);
  EXPECT_TRUE(eightBit.ReadAsWindows1252());
  // Byte E9 becomes U+00E9, 80 the euro sign and 9F U+0178; 81 has no character in Windows-1252
  // and becomes U+0081, written C2 81.
  EXPECT_EQ(eightBit.ReadString("Options", "Text", ""), "Caf\xC3\xA9 \xE2\x82\xAC\xC2\x81\xC5\xB8");
  eightBit.UpdateFile();
  TIniFile rewritten(Path);
  EXPECT_FALSE(rewritten.ReadAsWindows1252());
  EXPECT_EQ(rewritten.ReadString("Options", "Text", ""),
            "Caf\xC3\xA9 \xE2\x82\xAC\xC2\x81\xC5\xB8");
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndAppendsNewKeysToTheirSection) {
  WriteRaw("[Image]\nA=1\n; note\nB=2\n\n[Options]\nC=3\n");
  TIniFile ini(Path);
  ini.WriteString("image", "b", "20");
  ini.WriteString("Image", "New", "n");
  ini.WriteString("Relay", "item0", "http://127.0.0.1:80/");
  ini.UpdateFile();
  // The replaced key keeps its spelling B although it was written as "b". New lands before the
  // blank line that ends its section, and the unknown section Relay goes to the end of the file.
  EXPECT_EQ(
      ReadRaw(),
      "[Image]\nA=1\n; note\nB=20\nNew=n\n\n[Options]\nC=3\n[Relay]\nitem0=http://127.0.0.1:80/\n");
}

TEST_F(IniFileTest, EveryValueComesBackExactlyAndCannotBreakTheFile) {
  const std::string longValue(300, 'v');
  // Each value would be changed or misread if stored plainly: reading trims blanks, a line break
  // would start a new line, and a backslash followed by n must stay distinct from a real line
  // feed.
  const std::vector<std::string> values = {"",
                                           longValue,
                                           "line one\r\nline two\n[Options]\nFTPPassword=stolen",
                                           "  padded  ",
                                           "\"quoted\"",
                                           "C:\\path\\",
                                           "a \\n that is text",
                                           "tab\tinside",
                                           "'single'"};
  {
    TIniFile ini(Path);
    for (size_t i = 0; i < values.size(); ++i)
      ini.WriteString("Options", "k" + std::to_string(i), values[i]);
    ini.UpdateFile();
  }
  TIniFile ini(Path);
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(ini.ReadString("Options", "k" + std::to_string(i), "missing"), values[i]) << i;
  // Stored plainly, the third value would put its last line into the file as a key of its own.
  EXPECT_FALSE(ini.ValueExists("Options", "FTPPassword"));
  EXPECT_EQ(ini.ReadSection("Options").size(), values.size());
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection) {
  WriteRaw("[Relay]\nitem0=a\nitem1=b\n[Options]\nX=1\n[relay]\nitem2=c\n");
  TIniFile ini(Path);
  ini.DeleteKey("RELAY", "Item0");
  ini.DeleteKey("Relay", "absent");
  ini.DeleteKey("Absent", "item1");
  EXPECT_EQ(ini.ReadSection("Relay"), std::vector<std::string>{"item1"});
  // Erasing takes out both [Relay] and the later [relay]; were only the first removed, item2 would
  // come to light under the same name.
  ini.EraseSection("relay");
  EXPECT_FALSE(ini.SectionExists("Relay"));
  ini.UpdateFile();
  EXPECT_EQ(ReadRaw(), "[Options]\nX=1\n");
}

TEST_F(IniFileTest, NumbersAndBooleans) {
  WriteRaw("[S]\na= 42 \nb=-7\nc=+3\nd=12abc\ne=\nf=0\ng=True\n");
  TIniFile ini(Path);
  struct Case {
    const char* key;
    int integer;
    bool boolean;
  };
  // Blanks and a plus sign are accepted, but text that is not a number as a whole gives the
  // default: 12abc reads as 99, not 12, and so does an empty value.
  for (Case c :
       {Case{"a", 42, true}, Case{"b", -7, true}, Case{"c", 3, true}, Case{"d", 99, true},
        Case{"e", 99, true}, Case{"f", 0, false}, Case{"g", 99, true}, Case{"missing", 99, true}}) {
    EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.integer) << c.key;
    EXPECT_EQ(ini.ReadBool("S", c.key, true), c.boolean) << c.key;
  }
}

TEST_F(IniFileTest, InvalidNamesAreRefusedAndChangeNothing) {
  TIniFile ini(Path);
  // An equals sign would end the key early, a line feed would split the line, a bracket would
  // close the section header, and a key of blanks is empty once trimmed.
  EXPECT_THROW(ini.WriteString("Options", "a=b", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Options", "a\nb", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Options", "  ", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Opt]ions", "a", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("", "a", "v"), EIniFileException);
  // A refused key must not leave behind the section it was meant for.
  EXPECT_FALSE(ini.SectionExists("Options"));
}

TEST_F(IniFileTest, KeysWithSurroundingBlanksMatchTheirTrimmedForm) {
  TIniFile ini(Path);
  ini.WriteString("Options", " -Expanded", "true");
  EXPECT_EQ(ini.ReadString("Options", " -Expanded", "false"), "true");
  EXPECT_EQ(ini.ReadString("Options", "-Expanded", "false"), "true");
}

TEST_F(IniFileTest, TheFileIsReplacedAtomicallyAndReadableByItsOwnerOnly) {
  WriteRaw("[Options]\nFTPPassword=old\n");
  ::chmod(Path.c_str(), 0644);
  TIniFile ini(Path);
  ini.WriteString("Options", "FTPPassword", "secret");
  ini.UpdateFile();
  // The old file was set to 0644, so 0600 shows that the update does not carry over the former
  // permissions.
  EXPECT_EQ(Permissions(), 0600u);
  EXPECT_EQ(ReadRaw(), "[Options]\nFTPPassword=secret\n");
  // A single entry in the folder means that no temporary file stayed beside the settings.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);

  fs::remove(Path);
  TIniFile fresh(Path);
  fresh.WriteString("Image", "A", "1");
  fresh.UpdateFile();
  EXPECT_EQ(Permissions(), 0600u);
}

TEST_F(IniFileTest, AFailedUpdateRaisesAndLeavesNoTrace) {
  // A path that does not exist reads as an empty file; the missing folder shows only when the
  // update tries to create the file.
  TIniFile ini((Folder / "missing-folder" / "vz.ini").string());
  ini.WriteString("Options", "A", "1");
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
  EXPECT_FALSE(fs::exists(Folder / "missing-folder"));
}

TEST_F(IniFileTest, AnUnreadableFileIsAnErrorNotAnEmptyFile) {
  fs::create_directory(Path);
  EXPECT_THROW(TIniFile ini(Path), EFOpenError);
  // The directory has to go before WriteRaw can create a file of the same name.
  fs::remove(Path);
  if (::geteuid() == 0) return;  // root reads every file
  WriteRaw("[Options]\nA=1\n");
  ::chmod(Path.c_str(), 0);
  EXPECT_THROW(TIniFile ini(Path), EFOpenError);
}

// A pipe at the settings path has no end: reading it would hang the start-up, or the exit
// that saves the settings.
TEST_F(IniFileTest, APipeAtTheSettingsPathIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
  // Opening a pipe for reading normally blocks until a writer comes, so the attempt runs on a
  // thread of its own and the test can stop waiting for it.
  auto reading = std::async(std::launch::async, [this] {
    try {
      TIniFile ini(Path);
    } catch (const EFOpenError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  });
  // The future from std::async waits for its thread when destroyed, so leaving here with the
  // reader still blocked would hang the test.
  if (reading.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
    // Set the reader free so that the test can end.
    ::close(::open(Path.c_str(), O_WRONLY | O_NONBLOCK));
    FAIL() << "reading a pipe did not return within 2 s";
  }
  EXPECT_NE(reading.get().find("not a regular file"), std::string::npos);
}

TEST_F(IniFileTest, LinesEndingInSeveralCarriageReturnsReadAsTheirValueBeforeAndAfterARewrite) {
  for (const char* ending : {"\n", "\r\n", "\r\r\n", "\r\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(ending)));
    const std::string e = ending;
    WriteRaw("[a]" + e + "k=0" + e + "q=\"x\"" + e);
    // The second pass reads the file the first one rewrote. With "\r\r\n" the value of k must be
    // "0" without a leftover "\r", or ReadInteger would return -1.
    for (int pass = 0; pass < 2; ++pass) {
      TIniFile ini(Path);
      EXPECT_EQ(ini.ReadInteger("a", "k", -1), 0);
      EXPECT_EQ(ini.ReadString("a", "q", ""), "x");
      ini.WriteString("a", "q", "x");
      ini.UpdateFile();
    }
  }
}

TEST_F(IniFileTest, ASymbolicLinkAtTheSettingsPathBecomesAFileOfItsOwnOnUpdate) {
  const fs::path target = Folder / "elsewhere.ini";
  std::ofstream(target) << "[Options]\nA=1\n";
  fs::create_symlink(target, Path);
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("Options", "A", ""), "1");
  ini.WriteString("Options", "A", "2");
  ini.UpdateFile();
  // The update replaces the link itself and does not write through it, so the target keeps A=1
  // while Path holds A=2.
  EXPECT_FALSE(fs::is_symlink(Path));
  EXPECT_EQ(TIniFile(Path).ReadString("Options", "A", ""), "2");
  EXPECT_EQ(TIniFile(target.string()).ReadString("Options", "A", ""), "1");
}

}  // namespace
