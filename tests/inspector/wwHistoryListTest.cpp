/*
 * Tests a list of past entries that lives in memory or is kept in an ini file or the registry.
 * MergeInto is the way in: it loads the stored entries if the list has a section and a file name,
 * then adds to the caller's rows those they lack. SaveHistory and the destructor are the ways out,
 * so several tests end the list's life in an inner block before looking at the store. Each test
 * works in a temporary folder of its own, which also holds the configuration.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/Application.h"
#include "framework/Component.h"
#include "framework/Strings.h"
#include "inspector/wwHistoryList.h"
#include "inspector/wwIntl.h"
#include "inspector/wwStr.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

namespace {

class wwHistoryListTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart.
    Folder =
        fs::temp_directory_path() / ("vadoze-history-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    ::setenv("XDG_CONFIG_HOME", (Folder / "config").c_str(), 1);
    IniName = (Folder / "history.ini").string();
    // The library-wide ini name is a fallback for lists without their own, so it is emptied before
    // and after each test to keep one from steering the next.
    GlobalIntl()->IniFileName.clear();
  }
  void TearDown() override {
    GlobalIntl()->IniFileName.clear();
    fs::remove_all(Folder);
  }

  // Numbers start at 0, so in an empty list each value carries its own index.
  static void AddNumbered(TwwHistoryList& History, int Count) {
    for (int i = 0; i < Count; ++i) History.Entries()->Add("value " + std::to_string(i));
  }
  std::string ReadIni() const {
    std::ifstream in(IniName);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path Folder;
  std::string IniName;
  TComponent Owner{nullptr};
};

TEST_F(wwHistoryListTest, StartsDisabledInMemoryWithTwoRecentEntries) {
  TwwHistoryList history;
  EXPECT_FALSE(history.Enabled);
  EXPECT_TRUE(history.Section.empty());
  EXPECT_EQ(history.MaxSize, -1);
  EXPECT_EQ(history.StorageType, stIniFile);
  EXPECT_FALSE(history.MRUEnabled);
  EXPECT_EQ(history.MRUMaxSize, 2);
  EXPECT_EQ(history.Entries()->Count(), 0);
  EXPECT_FALSE(history.LoadedFromStore());
}

TEST_F(wwHistoryListTest, RecentBlockSize) {
  struct Case {
    bool Enabled;
    bool MRUEnabled;
    int Entries;
    // The block is capped by MRUMaxSize, 2 by default, and by the number of entries: 5 entries
    // give 2, 1 gives 1. Either switch being off gives 0.
    int Expected;
  } cases[] = {{false, true, 5, 0},
               {true, false, 5, 0},
               {true, true, 5, 2},
               {true, true, 1, 1},
               {true, true, 0, 0}};
  for (const Case& c : cases) {
    TwwHistoryList history;
    history.Enabled = c.Enabled;
    history.MRUEnabled = c.MRUEnabled;
    AddNumbered(history, c.Entries);
    EXPECT_EQ(history.MRUCount(), c.Expected)
        << c.Enabled << " " << c.MRUEnabled << " " << c.Entries;
  }
}

TEST_F(wwHistoryListTest, MergeAddsOnlyTheEntriesTheListLacks) {
  TwwHistoryList history;
  history.Entries()->Add("Alpha");
  history.Entries()->Add("beta");
  history.Entries()->Add("Gamma");
  TStringList rows;
  rows.Add("BETA");
  rows.Add("Delta");
  history.MergeInto(&rows);
  // Case is ignored in the comparison, so "beta" counts as present. The rows keep their order and
  // spelling, and the missing entries follow in the history's order.
  EXPECT_EQ(rows.CommaText(), "BETA,Delta,Alpha,Gamma");
  EXPECT_FALSE(history.LoadedFromStore());
}

TEST_F(wwHistoryListTest, WithoutSectionNothingIsStoredNorSavedOnDestruction) {
  GlobalIntl()->IniFileName = IniName;
  {
    TwwHistoryList history;
    // An owner and a file name are both supplied, so the empty section alone is what prevents
    // storing.
    history.OwnerComponent = &Owner;
    AddNumbered(history, 3);
    TStringList rows;
    history.MergeInto(&rows);
    history.SaveHistory();
  }
  EXPECT_FALSE(fs::exists(IniName));
  EXPECT_FALSE(fs::exists(TRegistry::StoreFileName()));
}

TEST_F(wwHistoryListTest, IniSaveWritesTheNewestUnderTheirOwnIndexes) {
  TwwHistoryList history;
  history.SetFileName(IniName);
  history.Section = "Hosts";
  // With 12 entries and room for 10, the first 12 - 10 = 2 are skipped in the file: keys run from
  // "2" to "11". The list in memory keeps all 12.
  history.MaxSize = 10;
  AddNumbered(history, 12);
  history.SaveHistory();
  EXPECT_EQ(history.Entries()->Count(), 12);
  TIniFile ini(IniName);
  std::vector<std::string> keys = ini.ReadSection("Hosts");
  ASSERT_EQ(keys.size(), 10u);
  EXPECT_EQ(keys.front(), "2");
  EXPECT_EQ(keys.back(), "11");
  EXPECT_EQ(ini.ReadString("Hosts", "11", ""), "value 11");
}

TEST_F(wwHistoryListTest, IniSaveErasesTheSectionFirstAndMergeReloads) {
  {
    TIniFile ini(IniName);
    // Key 7 lies beyond the two entries saved below, so it would come back on reload if the
    // section were not erased first.
    ini.WriteString("Hosts", "7", "stale");
    ini.WriteString("Other", "0", "kept");
    ini.UpdateFile();
  }
  TwwHistoryList history;
  history.SetFileName(IniName);
  history.Section = "Hosts";
  history.Entries()->Add("first");
  history.Entries()->Add("second");
  history.SaveHistory();
  // Added after the save, so the load inside MergeInto drops it: the stored entries replace those
  // in memory.
  history.Entries()->Add("unsaved");

  TStringList rows;
  rows.Add("SECOND");
  history.MergeInto(&rows);
  EXPECT_TRUE(history.LoadedFromStore());
  EXPECT_EQ(history.Entries()->CommaText(), "first,second");
  EXPECT_EQ(rows.CommaText(), "SECOND,first");
  EXPECT_EQ(TIniFile(IniName).ReadString("Other", "0", ""), "kept");
}

TEST_F(wwHistoryListTest, RegistrySaveCutsTheEntriesThemselves) {
  TwwHistoryList history;
  history.StorageType = stRegistry;
  history.SetFileName("Software\\Quellor\\History");
  history.Section = "Hosts";
  history.MaxSize = 10;
  AddNumbered(history, 12);
  history.SaveHistory();
  // Unlike the ini save, this one removes the surplus from the list itself, so the old entry 2 is
  // now entry 0.
  ASSERT_EQ(history.Entries()->Count(), 10);
  EXPECT_EQ(history.Entries()->Strings(0), "value 2");

  // A second list with the same name and section has nothing in memory, so its rows can come only
  // from the store.
  TwwHistoryList reader;
  reader.StorageType = stRegistry;
  reader.SetFileName("Software\\Quellor\\History");
  reader.Section = "Hosts";
  TStringList rows;
  reader.MergeInto(&rows);
  EXPECT_EQ(rows.Count(), 10);
  EXPECT_EQ(rows.Strings(9), "value 11");
}

TEST_F(wwHistoryListTest, FirstLoadOfAMissingRegistryValueFindsNoEntries) {
  TwwHistoryList history;
  history.StorageType = stRegistry;
  history.SetFileName("Software\\Quellor\\History");
  history.Section = "Never written";
  history.Entries()->Add("in memory");
  TStringList rows;
  EXPECT_NO_THROW(history.MergeInto(&rows));
  // A missing value loads as an empty list, and that still replaces what was in memory.
  EXPECT_EQ(history.Entries()->Count(), 0);
  EXPECT_EQ(rows.Count(), 0);
}

TEST_F(wwHistoryListTest, LoadedHistorySavesItselfOnDestruction) {
  {
    TwwHistoryList history;
    history.SetFileName(IniName);
    history.Section = "Hosts";
    TStringList rows;
    // The file does not exist yet, so this loads nothing. The entry added next reaches the file
    // through the destructor alone, as nothing here calls SaveHistory.
    history.MergeInto(&rows);
    history.Entries()->Add("added after loading");
  }
  EXPECT_EQ(TIniFile(IniName).ReadString("Hosts", "0", ""), "added after loading");
}

TEST_F(wwHistoryListTest, StorageErrorOnDestructionGoesToTheApplication) {
  std::string reported;
  // The handler captures a local string by reference, so it is taken off again before the test
  // ends. The destructor reports the failure here and does not let the exception out.
  Application->OnException = [&](TObject*, Exception* E) { reported = E->Message; };
  {
    TwwHistoryList history;
    history.SetFileName(IniName);
    history.Section = "Hosts";
    TStringList rows;
    history.MergeInto(&rows);
    history.Entries()->Add("value");
    fs::create_directories(IniName);  // the file can no longer be read nor written
  }
  Application->OnException = nullptr;
  EXPECT_FALSE(reported.empty());
}

TEST_F(wwHistoryListTest, EffectiveFileName) {
  TwwHistoryList history;
  // The name is settled in steps: the list's own name, then the library-wide one, then, for ini
  // storage with an owner, the program's name with ".ini". Registry storage lacks that last step
  // and stays empty.
  EXPECT_EQ(history.FileName(), "");
  history.OwnerComponent = &Owner;
  EXPECT_EQ(history.FileName(), FileNameNoExt(Application->ExeName()) + ".ini");
  history.StorageType = stRegistry;
  EXPECT_EQ(history.FileName(), "");
  GlobalIntl()->IniFileName = "library.ini";
  EXPECT_EQ(history.FileName(), "library.ini");
  history.SetFileName("own.ini");
  EXPECT_EQ(history.FileName(), "own.ini");
}

TEST_F(wwHistoryListTest, RegistryHistoryWithoutAnyFileNameHasNoStorage) {
  TwwHistoryList history;
  history.StorageType = stRegistry;
  history.OwnerComponent = &Owner;
  history.Section = "Hosts";
  history.Entries()->Add("value");
  TStringList rows;
  // A section without a usable name leaves the list in memory: the merge hands over its entries
  // without loading, and the save writes nothing.
  history.MergeInto(&rows);
  history.SaveHistory();
  EXPECT_FALSE(history.LoadedFromStore());
  EXPECT_EQ(rows.CommaText(), "value");
  EXPECT_FALSE(fs::exists(TRegistry::StoreFileName()));
}

TEST_F(wwHistoryListTest, BareIniNameLiesInTheProgramFolder) {
  std::string name = "history-" + std::to_string(::getpid()) + ".ini";
  {
    TwwHistoryList history;
    history.SetFileName(name);
    history.Section = "Hosts";
    history.Entries()->Add("value");
    history.SaveHistory();
  }
  // A name without a folder is resolved against the program's folder, outside the test's own, so
  // the file is removed by hand; the process id in its name keeps runs apart.
  std::string path = ProgramFolder() + name;
  EXPECT_EQ(TIniFile(path).ReadString("Hosts", "0", ""), "value");
  fs::remove(path);
}

TEST_F(wwHistoryListTest, PointerStreamReadsTheBufferAndRefusesWrites) {
  const char text[] = "one\r\ntwo\r\n";
  // The length is 10 bytes, two words of three letters with two line-end characters each, without
  // the closing zero of the array.
  TPointerStream stream(text, 10);
  EXPECT_EQ(stream.Size(), 10);
  char head[4] = {};
  EXPECT_EQ(stream.Read(head, 3), 3);
  EXPECT_EQ(std::string(head, 3), "one");
  // The read above moved the position to 3, so the stream is rewound before the lines are loaded.
  stream.SetPosition(0);
  TStringList lines;
  lines.LoadFromStream(&stream);
  EXPECT_EQ(lines.CommaText(), "one,two");
  // Loading used up the buffer; a read at the end returns 0 and does not throw, whereas a write
  // does.
  EXPECT_EQ(stream.Read(head, 1), 0);
  EXPECT_THROW(stream.Write("x", 1), EWriteError);
}

}  // namespace
