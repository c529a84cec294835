#include <gtest/gtest.h>
#include <sys/wait.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/OptionCatalogue.h"
#include "tests/e2e/ProgramRun.h"

namespace {

// Section -> key -> value, as the settings file holds them (the file's own line ends).
using TSettings = std::map<std::string, std::map<std::string, std::string>>;

TSettings ParseSettings(const std::string& Text) {
  TSettings settings;
  std::string section;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      settings[section];
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      settings[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return settings;
}

std::string WriteSettings(const TSettings& Settings) {
  std::string text;
  for (const auto& [section, keys] : Settings) {
    text += "[" + section + "]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
  }
  return text;
}

// Runs the program once in its own folder on the given settings file ("" for none) and
// returns the settings file its exit wrote.
std::string RunOnce(TProgramRun& Run, const std::string& Settings) {
  if (!Settings.empty()) Run.WriteFile("vz.ini", Settings);
  Run.Start();
  const int status = Run.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << Run.Output();
  return Run.ReadFile("vz.ini");
}

TEST(SettingsRoundTripTest, WithoutAFileTheExitWritesTheCatalogueDefaults) {
  TProgramRun run("defaults");
  const TSettings written = ParseSettings(RunOnce(run, ""));
  // View state that the running window gives: its size and its centred place, and the two
  // options panels shown (start-up's source switch lays the window out, which records it);
  // the first capture driver that connects, which a first run chooses; the server address of
  // this machine's name.
  const std::map<std::string, std::string> windowGiven = {
      {"FormWidth", ""},       {"FormHeight", ""},        {"FormLeft", ""},
      {"FormTop", ""},         {"IndexIpAddresses", "0"}, {"Log File", "vz.log"},
      {"BtnHideTag", "0"},     {"Select driver", ""},     {"HTTP Temp Address", ""},
      {"BtnImageHideTag", "0"}};
  for (const auto& [section, rows] :
       {std::pair{"Image", &ImageEffectsCatalogue()}, std::pair{"Options", &OptionsCatalogue()}}) {
    for (const TOptionRow& row : *rows) {
      if (row.TagString.empty()) continue;
      SCOPED_TRACE(row.TagString);
      const auto& keys = written.at(section);
      ASSERT_TRUE(keys.count(row.TagString));
      const auto given = windowGiven.find(row.TagString);
      if (given == windowGiven.end()) {
        EXPECT_EQ(keys.at(row.TagString), row.Default);
      } else if (!given->second.empty()) {
        EXPECT_EQ(keys.at(row.TagString), given->second);
      }
    }
  }
  const auto& options = written.at("Options");
  const int width = std::stoi(options.at("FormWidth"));
  const int left = std::stoi(options.at("FormLeft"));
  EXPECT_GT(width, 700);
  EXPECT_GE(left, 0);
}

TEST(SettingsRoundTripTest, APreparedFileComesBackKeyForKey) {
  TProgramRun run("round-trip");
  TSettings prepared = ParseSettings(RunOnce(run, ""));
  auto& options = prepared["Options"];
  auto& image = prepared["Image"];
  const std::pair<const char*, const char*> optionValues[] = {
      {"FormWidth", "760"},
      {"FormHeight", "540"},
      {"FormLeft", "20"},
      {"FormTop", "30"},
      {"PanelWidth", "352"},
      {"PanelHeight", "288"},
      {"Video Window Size", "352 x 288"},  // start-up applies the size the option names
      {"SplitterLeft", "250"},
      {"PanelInspectorWidth", "250"},
      {"BtnHideTag", "0"},  // the options panel shown, as a moved splitter says
      {"DirectCurrNumber", "17"},
      {"FTPPassword", "ftp secret"},
      {"Color Text Stamp", "RGB: 86, 52, 18"},
      {"Font Text Stamp", "DejaVu Serif"},
      {"FTP Schedule From", "8:15:00"},
      {"Text horisontal placement", "44"},
      {"Charset", "Greek"},
      {"Time Format", "HH:mm"},
      {"Enable Image Effects", "True"},
      {"Max file size", "64"},
      {"Video Device -Expanded", "true"},
      {"Preferences -Expanded", "true"}};
  for (auto [key, value] : optionValues) {
    ASSERT_TRUE(options.count(key)) << key;
    options[key] = value;
  }
  image["Contrast Value"] = "25";
  image["Image Effects -Expanded"] = "false";
  // The first is the list's design entry, which every run keeps.
  prepared["Relay"] = {{"item0", "http://127.0.0.1:80/"},
                       {"item1", "http://10.0.0.2:8080/"},
                       {"item2", "relay.example:81"}};

  const TSettings written = ParseSettings(RunOnce(run, WriteSettings(prepared)));
  for (const auto& [section, keys] : prepared) {
    ASSERT_TRUE(written.count(section)) << section;
    for (const auto& [key, value] : keys) {
      const auto& back = written.at(section);
      ASSERT_TRUE(back.count(key)) << section << " " << key;
      EXPECT_EQ(back.at(key), value) << section << " " << key;
    }
    EXPECT_EQ(written.at(section).size(), keys.size()) << section;
  }
}

TEST(SettingsRoundTripTest, RandomBytesAreSetAsideAndTheDefaultsWritten) {
  TProgramRun run("random-bytes");
  std::mt19937 random(2003);
  std::string bytes(1000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() % 256);
  bytes[1] = '\0';
  const TSettings defaults = ParseSettings(RunOnce(run, ""));
  std::filesystem::remove(run.Folder() / "vz.log");

  const TSettings written = ParseSettings(RunOnce(run, bytes));
  EXPECT_EQ(run.ReadFile("vz.ini.bad"), bytes);
  EXPECT_NE(run.ReadFile("vz.log").find("vz.ini not loaded"), std::string::npos)
      << run.ReadFile("vz.log");
  EXPECT_EQ(written, defaults);
}

// A settings file of old, written in the desktop's 8-bit code page, keeps every value: it is
// read as Windows-1252, said so once in the history, and written back as UTF-8.
TEST(SettingsRoundTripTest, AFileOfTheOldCodePageKeepsItsValuesAndIsWrittenAsUtf8) {
  TProgramRun run("code-page");
  const TSettings written = ParseSettings(
      RunOnce(run,
              "[Options]\r\nError history=True\r\nLog File=vz.log\r\nText/Text=Caf\xE9\r\n"
              "Text/Time=\x80 \x93"
              "Door\x94\r\n"));
  EXPECT_EQ(written.at("Options").at("Text/Text"), "Caf\xC3\xA9");
  EXPECT_EQ(written.at("Options").at("Text/Time"),
            "\xE2\x82\xAC \xE2\x80\x9C"
            "Door\xE2\x80\x9D");
  EXPECT_FALSE(std::filesystem::exists(run.Folder() / "vz.ini.bad"));
  const std::string log = run.ReadFile("vz.log");
  const size_t said = log.find("Windows-1252");
  EXPECT_NE(said, std::string::npos) << log;
  EXPECT_EQ(log.find("Windows-1252", said + 1), std::string::npos) << log;
}

}  // namespace
