/*
 * Saves option trees to a real file in a temporary folder and loads them into new trees, checking
 * both the text of the file and what comes back. TTrees gives a test the two trees in their
 * starting state, and File ties them to the folder. Snapshot turns a tree into a list of texts, so
 * that whole trees can be compared at once. Some tests write the file by hand with Write instead,
 * to try missing keys, gaps and bad values. Separate trees for saving and loading ensure that a
 * value can have come just from the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/Exceptions.h"
#include "inspector/wwDBSpinEdit.h"
#include "shell/OptionTreeBuilder.h"
#include "shell/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

// The two option trees at their design state, as a fresh start has them.
struct TTrees {
  TTrees() {
    BuildOptionTree(ImageEffects, ImageEffectsCatalogue());
    BuildOptionTree(Options, OptionsCatalogue());
  }
  TwwInspectorTree ImageEffects{nullptr};
  TwwInspectorTree Options{nullptr};
};

// Every row of a tree as "key=value" and "+" (expanded) or "-", in tree order. As stored,
// a hidden row counts as collapsed.
std::vector<std::string> Snapshot(const TwwInspectorTree& tree, bool asStored = false) {
  std::vector<std::string> rows;
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false)) {
    // A row that is expanded but hidden gives "+" for the live tree and "-" as stored, which is
    // what a reload is expected to show.
    bool expanded = item->Expanded() && (item->Visible() || !asStored);
    rows.push_back(item->TagString() + "=" + item->EditText() + (expanded ? " +" : " -"));
  }
  return rows;
}

class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() / ("vadoze-settings-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  TSettingsFile File(TTrees& trees) {
    // Both trees have the same type, so swapping them would compile and put each one's rows into
    // the other's section.
    return TSettingsFile(Folder.string() + "/", trees.ImageEffects, trees.Options);
  }
  std::string Path() const { return (Folder / "vz.ini").string(); }
  std::string Read() const {
    // Opened as binary, so the line ends are seen exactly as they were written.
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  void Write(const std::string& content) const {
    std::ofstream(Path(), std::ios::binary) << content;
  }

  fs::path Folder;
};

TEST_F(SettingsFileTest, AFreshSaveWritesImageOptionsAndRelayInThatOrder) {
  TTrees trees;
  File(trees).SaveOptions("vz.ini");
  const std::string content = Read();
  // rfind with position 0 looks at the start alone, so a result of 0 means that the content begins
  // with this text.
  EXPECT_EQ(content.rfind("[Image]\n"
                          "Image Effects=\n"
                          "Image Effects -Expanded=true\n"
                          "Enable Image Effects=False\n"
                          "Enable Image Effects -Expanded=false\n",
                          0),
            0u);
  // The leading line break ties the match to the start of a line; the same words inside a value do
  // not count.
  size_t options = content.find("\n[Options]\n");
  size_t relay = content.find("\n[Relay]\nitem0=http://127.0.0.1:80/\n");
  EXPECT_NE(options, std::string::npos);
  EXPECT_NE(relay, std::string::npos);
  EXPECT_LT(options, relay);
  // Visible and expanded rows only are stored as expanded; the hidden "POP Server" is
  // expanded at design but stored collapsed.
  EXPECT_NE(content.find("\nVideo Source -Expanded=true\n"), std::string::npos);
  EXPECT_NE(content.find("\nPOP Server -Expanded=false\n"), std::string::npos);
  EXPECT_NE(content.find("\nPlay  capture sound=True\n"), std::string::npos);

  struct stat info {};
  ::stat(Path().c_str(), &info);
  // The mask drops the file type and leaves the permission bits: 0600 lets just the owner read and
  // write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // the file holds passwords
}

TEST_F(SettingsFileTest, ValuesAndExpandedStatesComeBackAfterAReload) {
  TTrees saved;
  // The values set with this are chosen to be hard to store: signs that mean something in such a
  // file, line breaks followed by what looks like a section and a key, 300 characters, an unknown
  // colour. Each must come back as plain text of its own row, without touching another.
  auto set = [](TwwInspectorTree& tree, const char* key, const std::string& value) {
    tree.FindItemByTagString(key)->SetEditText(value);
  };
  set(saved.Options, "Contrast Value", "-120");
  set(saved.ImageEffects, "Contrast Value", "33");  // same key, other section
  set(saved.Options, "FTPPassword", "p=w;rd [x]");
  set(saved.Options, "Send Photo Vadoze Body",
      "line one\r\nline two\n[Options]\nFTPPassword=stolen");
  set(saved.Options, "Text/Text", std::string(300, 't'));
  set(saved.Options, "Color Text Stamp", "NoSuchColour");
  set(saved.Options, "FormLeft", "40");  // a hidden "Misc" row
  // One row is collapsed and one expanded, so both states have to make the trip.
  saved.Options.FindItemByTagString("Video Device")->SetExpanded(false);
  saved.Options.FindItemByTagString("FTP Upload")->SetExpanded(true);
  File(saved).SaveOptions("vz.ini");

  TTrees loaded;
  File(loaded).LoadOptions("vz.ini");
  // The saved side is taken as stored, because a hidden row that was expanded comes back
  // collapsed; the loaded side is taken as it is.
  EXPECT_EQ(Snapshot(loaded.Options), Snapshot(saved.Options, true));
  EXPECT_FALSE(loaded.Options.FindItemByTagString("POP Server")->Expanded());
  EXPECT_EQ(Snapshot(loaded.ImageEffects), Snapshot(saved.ImageEffects, true));
  EXPECT_EQ(loaded.ImageEffects.FindItemByTagString("Contrast Value")->EditText(), "33");
}

TEST_F(SettingsFileTest, MissingKeysKeepTheValueAndCollapseTheRowAndOnlyTrueExpands) {
  // There is no [Options] section at all. Of the three spellings just the lower-case "true"
  // expands a row; "TRUE" and "True" collapse it like a missing key.
  Write(
      "[Image]\n"
      "Image Effects -Expanded=TRUE\n"
      "Image Effects Alpha Blend -Expanded=True\n"
      "Image Effects Wave -Expanded=true\n"
      "Sponge Value=7\n");
  TTrees trees;
  File(trees).LoadOptions("vz.ini");
  for (TwwInspectorItem* item = trees.Options.GetFirstItem(false); item;
       item = trees.Options.GetNextItem(item, false, false))
    EXPECT_FALSE(item->Expanded()) << item->TagString();
  // The rows lost their expanded state above but keep their values: 15 is the starting value.
  EXPECT_EQ(trees.Options.FindItemByTagString("Preview Rate")->EditText(), "15");
  EXPECT_FALSE(trees.ImageEffects.FindItemByTagString("Image Effects")->Expanded());
  EXPECT_FALSE(trees.ImageEffects.FindItemByTagString("Image Effects Alpha Blend")->Expanded());
  EXPECT_TRUE(trees.ImageEffects.FindItemByTagString("Image Effects Wave")->Expanded());
  EXPECT_EQ(trees.ImageEffects.FindItemByTagString("Sponge Value")->EditText(), "7");
  EXPECT_EQ(trees.ImageEffects.FindItemByTagString("Wave Ratio")->EditText(), "5");
}

TEST_F(SettingsFileTest, RelayAddressesReplaceTheStoredListAndSurviveAZeroEntry) {
  // The old file has eight entries and the new list five, item0 to item4. If the save merely
  // overwrote keys, item5 to item7 would remain and be loaded again.
  Write("[Relay]\nitem0=a\nitem1=b\nitem2=c\nitem3=d\nitem4=e\nitem5=f\nitem6=g\nitem7=h\n");
  TTrees trees;
  TStrings* relay =
      trees.Options.FindItemByTagString("Vadoze Relay IP Address")->PickList()->Items();
  relay->Clear();
  // The "0" is an ordinary entry and must not be taken for the end of the list.
  for (const char* address : {"http://one/", "0", "http://two/", "http://three/", "http://four/"})
    relay->Add(address);
  File(trees).SaveOptions("vz.ini");
  EXPECT_EQ(Read().find("item5"), std::string::npos);

  TTrees loaded;
  File(loaded).LoadOptions("vz.ini");
  TStrings* list =
      loaded.Options.FindItemByTagString("Vadoze Relay IP Address")->PickList()->Items();
  // The new tree already has its built-in address, and the five stored ones are added after it,
  // which makes six lines.
  EXPECT_EQ(list->Text(),
            "http://127.0.0.1:80/\r\nhttp://one/\r\n0\r\nhttp://two/\r\nhttp://three/\r\nhttp://"
            "four/\r\n");

  // item0 equals the built-in address but for its case, so it is not added twice. item2 is
  // missing, which ends the reading, so item3 is never reached and two lines remain.
  Write("[Relay]\nitem0=HTTP://127.0.0.1:80/\nitem1=x\nitem3=after a gap\n");
  TTrees deduplicated;
  File(deduplicated).LoadOptions("vz.ini");
  EXPECT_EQ(deduplicated.Options.FindItemByTagString("Vadoze Relay IP Address")
                ->PickList()
                ->Items()
                ->Text(),
            "http://127.0.0.1:80/\r\nx\r\n");
}

// The row keeps the number as stored; its spin editor shows it within the editor's limits
// (16 to 512 for "Max file size"). A stored text that is not a whole number changes neither.
TEST_F(SettingsFileTest, SpinEditRowsSetTheirEditorsValueWithinItsLimits) {
  struct Case {
    const char* stored;
    std::string text;
    double value;
  };
  // A stored 4 stays "4" in the row while the editor shows its minimum of 16, and 600 is shown as
  // 512. "lots" and the empty text leave row and editor at 128.
  for (const Case& c : {Case{"64", "64", 64}, Case{"4", "4", 16}, Case{"600", "600", 512},
                        Case{"lots", "128", 128}, Case{"", "128", 128}}) {
    Write(std::string("[Options]\nMax file size=") + c.stored + "\n");
    TTrees trees;
    TwwDBSpinEdit spin(nullptr);
    spin.MinValue = 16;
    spin.MaxValue = 512;
    spin.SetValue(128);
    TwwInspectorItem* row = trees.Options.FindItemByTagString("Max file size");
    // Through this link the loading finds the editor that belongs to the row, so it has to be made
    // before LoadOptions.
    row->SetCustomControl(&spin);
    File(trees).LoadOptions("vz.ini");
    EXPECT_EQ(row->EditText(), c.text) << c.stored;
    EXPECT_EQ(spin.Value(), c.value) << c.stored;
    // spin is destroyed before trees, being declared later, so the row must let go of it first.
    row->SetCustomControl(nullptr);
  }
}

TEST_F(SettingsFileTest, AFailedSaveRaisesAndKeepsTheOldFile) {
  TTrees trees;
  File(trees).SaveOptions("vz.ini");
  const std::string before = Read();
  // A changed value, so that the old content can be told from a new save.
  trees.Options.FindItemByTagString("FTPServer")->SetEditText("changed");
  // The folder does not exist, so the file cannot be created, and the caller has to learn of it by
  // an exception.
  EXPECT_THROW(File(trees).SaveOptions("missing-folder/vz.ini"), EFCreateError);
  EXPECT_EQ(Read(), before);
}

}  // namespace
