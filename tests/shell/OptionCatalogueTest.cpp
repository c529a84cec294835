/*
 * These tests pin down the contents of the two option trees, the main options and the separate
 * image effects. Each catalogue is a flat list in which a row's Level places it under the rows
 * before it, so the checks walk the rows in order. They go from coarse to fine: rows per group,
 * rules that each row keeps, the exact set of keys, then single rows whose values tell one tree
 * from the other. A row added, dropped or renamed on purpose therefore needs its numbers and key
 * lists changed here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/OptionCatalogue.h"

namespace {

// Rows per group: the group row and every row below it up to the next group row.
std::vector<std::pair<std::string, int>> GroupSizes(const std::vector<TOptionRow>& rows) {
  // The groups keep the order of the rows, so comparing the result checks the order of the groups
  // as well as their sizes.
  std::vector<std::pair<std::string, int>> groups;
  for (const TOptionRow& row : rows) {
    // A group starts at 0 because the increment below runs for the group row too: "Full Screen"
    // comes to 5 with its own row and the four under it. The first row has to be at level 0, since
    // back() needs an entry to count into.
    if (row.Level == 0) groups.emplace_back(row.TagString, 0);
    ++groups.back().second;
  }
  return groups;
}

TEST(OptionCatalogueTest, TheTreesHaveTheirGroupsAndRowCounts) {
  // The total is the sum of the sizes below, so a deliberate change to a group has to be made in
  // both places.
  EXPECT_EQ(OptionsCatalogue().size(), 268u);
  EXPECT_EQ(GroupSizes(OptionsCatalogue()),
            (std::vector<std::pair<std::string, int>>{{"Video Device", 23},
                                                      {"Preferences", 45},
                                                      {"Text Caption", 13},
                                                      {"Time Caption", 13},
                                                      {"Watermark", 8},
                                                      {"FTP Upload", 29},
                                                      {"HTTP Server", 14},
                                                      {"Picture", 20},
                                                      {"Motion detection", 22},
                                                      {"Image Effects", 34},
                                                      {"Misc", 31},
                                                      {"Send Photo Vadoze", 4},
                                                      {"Gamer View", 7},
                                                      {"Full Screen", 5}}));
  EXPECT_EQ(ImageEffectsCatalogue().size(), 38u);
  // The image tree repeats the "Image Effects" group at the same size, 34 rows, and adds four for
  // e-mail, which gives 38.
  EXPECT_EQ(
      GroupSizes(ImageEffectsCatalogue()),
      (std::vector<std::pair<std::string, int>>{{"Image Effects", 34}, {"Send Email Image", 4}}));
}

TEST(OptionCatalogueTest, KeysAreUniqueNonEmptyAndTheTreesAreWellFormed) {
  // The addresses are taken so that both catalogues go through one loop without being copied.
  for (const auto* rows : {&OptionsCatalogue(), &ImageEffectsCatalogue()}) {
    // The set starts afresh for each tree: a key has to be unique within its tree, but may stand
    // in both, as "Image Effects" does.
    std::set<std::string> seen;
    // Starting at -1 lets the first row pass the depth check only at level 0 or less, so a tree
    // can't open with a row that has no parent.
    int previousLevel = -1;
    for (const TOptionRow& row : *rows) {
      // Keys are compared in upper case, so two that differ only in their case count as
      // duplicates.
      std::string upper = row.TagString;
      std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
      EXPECT_FALSE(row.TagString.empty()) << row.Caption;
      EXPECT_TRUE(seen.insert(upper).second) << row.TagString;
      // A row may be at most one level deeper than the row before it, though it may climb back by
      // several: after level 1 a row at level 2 passes and one at level 3 fails, as its parent
      // would be absent.
      EXPECT_LE(row.Level, previousLevel + 1) << row.TagString;
      // This holds in both directions: a top row must be a group, and a group may not appear
      // deeper in the tree.
      EXPECT_EQ(row.Level == 0, row.Editor == TOptionEditor::Group) << row.TagString;
      EXPECT_EQ(row.Tag, row.Level == 0 ? -1 : 0) << row.TagString;
      if (row.Editor == TOptionEditor::CheckBox) {
        // The order counts as well: "True" comes first. The default must be one of these two exact
        // spellings, so an empty default fails.
        EXPECT_EQ(row.List, (std::vector<std::string>{"True", "False"})) << row.TagString;
        EXPECT_TRUE(row.Default == "True" || row.Default == "False") << row.TagString;
      }
      previousLevel = row.Level;
    }
  }
}

// Looks a row up by its exact key, case and spaces included, and returns a pointer into the
// catalogue itself, or null when no row has the key. Tests that use the result without a null
// check rely on the key being in that tree.
const TOptionRow* Find(const std::vector<TOptionRow>& rows, const std::string& key) {
  for (const TOptionRow& row : rows)
    if (row.TagString == key) return &row;
  return nullptr;
}

TEST(OptionCatalogueTest, OddSpellingsStayExact) {
  // Doubled spaces and misspellings are part of the keys. Tidying "Picture  Save Last" to a single
  // space would make another key, and a lookup by the old one would find nothing.
  for (const char* key : {"Play  capture sound", "Picture  Save Last", "Text horisontal placement",
                          "Picture transperarency", "Vadoze or  frame grabber",
                          "Picture Server Password  Protection", "Motion detection"})
    EXPECT_NE(Find(OptionsCatalogue(), key), nullptr) << key;
  // The trailing space belongs to the caption and is compared too.
  EXPECT_EQ(Find(OptionsCatalogue(), "SMTP Server Port")->Caption, "Port ");
}

// The keys that have an option hint: every key of both trees except the hidden "DirectX",
// the hidden "Misc" group and the image tree's e-mail group.
const std::vector<std::string> kHintedKeys = {
    "Video Device",
    "Video Source",
    "Vadoze or  frame grabber",
    "Select driver",
    "Vadoze Relay",
    "Vadoze Relay IP Address",
    "Relay Authentication",
    "Relay Authentication Name",
    "Relay Authentication Password",
    "Desktop",
    "Whole screen",
    "Desktop X",
    "Desktop Y",
    "Desktop Width",
    "Desktop Height",
    "Hard disk directory",
    "Hard disk directory Name",
    "Hard disk directory Format",
    "Hard disk directory Delete File",
    "Hard disk directory Rewind",
    "Video Window Size",
    "Preview Rate",
    "Preferences",
    "Start with Windows",
    "Always on top",
    "Minimize on start",
    "Show VadOze icon in system tray",
    "Hide minimized window",
    "Charset",
    "Play  capture sound",
    "Play  capture sound File name",
    "Show Hints",
    "Picture Quality",
    "JPEG",
    "Jpeg Quality",
    "Error history",
    "Log File",
    "Control size",
    "Max file size",
    "Transparency",
    "Translucent",
    "Transparency value",
    "Email Settings",
    "Email Settings Your Name",
    "Email Settings Your Email",
    "SMTP Server",
    "SMTP Server Server",
    "SMTP Server Port",
    "SMTP Server Login",
    "SMTP Server Account",
    "SMTP Server Password",
    "POP Server",
    "POP Server Server",
    "POP Server Port",
    "POP Server Name",
    "POP Server Password",
    "Dial-Up",
    "Auto Dial-Up",
    "Connection List",
    "Non-default connection",
    "Non-default connection Name",
    "Non-default connection Password",
    "Non-default connection Domain",
    "Non-default connection Phone",
    "Non-default connection Pulse",
    "Connect After Start",
    "Disconnect After Usage",
    "Text Caption",
    "Enable text/text stamp",
    "Enable text/time stamp",
    "Text/Text",
    "Text Format",
    "GMTText",
    "Text placement",
    "Text vertical placement",
    "Text horisontal placement",
    "Font Text Stamp",
    "Text Font Size",
    "Color Text Stamp",
    "Shadow Color Text Stamp",
    "Time Caption",
    "Enable time/time stamp",
    "Enable time/text stamp",
    "Text/Time",
    "Time Format",
    "GMTTime",
    "Time placement",
    "Time vertical placement",
    "Time horisontal placement",
    "Font Time Stamp",
    "Time Font Size",
    "Color Time Stamp",
    "Shadow Color Time Stamp",
    "Watermark",
    "Enable picture stamp",
    "Picture file",
    "Picture placement",
    "Picture vertical placement",
    "Picture horisontal placement",
    "Enable picture transparency",
    "Picture transperarency",
    "FTP Upload",
    "EnableFTP",
    "FTPServer",
    "FTPUsername",
    "FTPPassword",
    "FTPFolder",
    "FTPFileName",
    "FTP Interval",
    "FTPCaptureValue",
    "FTPCapturePeriod",
    "Enable Upload number",
    "FTPSaveLast",
    "FTP Schedule",
    "FTP Schedule From",
    "FTP Schedule To",
    "FTP Monday",
    "FTP Tuesday",
    "FTP Wednesday",
    "FTP Thursday",
    "FTP Friday",
    "FTP Saturday",
    "FTP Sunday",
    "FTPProxy",
    "FTPProxyName",
    "FTPProxyPort",
    "FTPAdvanced",
    "FTPPort",
    "FTPPassiveMode",
    "FTPTimeout",
    "HTTP Server",
    "Enable HTTP Server",
    "Picture Server IP Addresses",
    "HTTP Server Port",
    "Picture Server Server Protection",
    "Picture Server Name Protection",
    "Picture Server Password  Protection",
    "HTTP Temp Address",
    "Connections",
    "Connections IP",
    "Connections Qty",
    "HTTP Server Send Email",
    "HTTP Server Send Email To",
    "HTTP Server Send Email Subject",
    "Picture",
    "Enable Picture",
    "Picture Target Folder",
    "Picture FileName",
    "Picture Interval",
    "Picture Value",
    "Picture Period",
    "Enable Save number",
    "Picture  Save Last",
    "Picture Schedule",
    "Picture Schedule From",
    "Picture Schedule To",
    "Picture Monday",
    "Picture Tuesday",
    "Picture Wednesday",
    "Picture Thursday",
    "Picture Friday",
    "Picture Saturday",
    "Picture Sunday",
    "Direct Save Order",
    "Motion detection",
    "Enable motion detection",
    "Motion detection Upload to FTP",
    "Motion detection Picture",
    "Motion detection Capture video",
    "Motion detection Capture video (sec)",
    "Motion detection Target folder",
    "Motion detection Sensibility",
    "Frame Rate",
    "Capture Audio",
    "Starting Delay",
    "Actions motion detection",
    "Send Email motion detection",
    "Recipient motion detection",
    "Subject motion detection",
    "Message motion detection",
    "One message during N minutes",
    "Send Email Attachment",
    "Play Sound motion detection",
    "Play Sound File name",
    "Launch Program motion detection",
    "Launch Program File name",
    "Image Effects",
    "Enable Image Effects",
    "Image Effects Embossed",
    "Image Effects Horizontally Flipped",
    "Image Effects Vertically Flipped",
    "Image Effects Rotation",
    "Rotation Angle",
    "Rotation Center X",
    "Rotation Center Y",
    "Image Effects Alpha Blend",
    "Alpha Blend Amount",
    "Alpha Blend Bitmap",
    "Alpha Blend Transparent",
    "Image Effects Color",
    "Image Effects TintColor",
    "Image Effects Contrast",
    "Contrast Value",
    "Image Effects Gray Scale",
    "Image Effects Inverted",
    "Image Effects Lightness",
    "Lightness Value",
    "Image Effects Saturation",
    "Saturation Value",
    "Image Effects Sharpen",
    "Sharpen Value",
    "Image Effects Sponge",
    "Sponge Value",
    "Image Effects Gaussian Blur",
    "Gaussian Blur Value",
    "Image Effects Wave",
    "Wave Ratio",
    "Wave Wrap",
    "Wave X Div",
    "Wave Y Div",
    "Send Photo Vadoze",
    "Send Photo Vadoze To",
    "Send Photo Vadoze Subject",
    "Send Photo Vadoze Body",
    "Gamer View",
    "Gamer View Enable",
    "Always on top Gamer",
    "Enable Text/Time Captions",
    "Translucent Gamer",
    "Translucent Gamer Value",
    "Video Window Size Gamer",
    "Full Screen",
    "Full Screen Enable",
    "Full Screen Size",
    "Screensaver Mode",
    "Screensaver Mode Min",
};

TEST(OptionCatalogueTest, TheTreesHoldExactlyTheHintedKeysAndTheUnhintedOnes) {
  // A set merges the two trees, so a key that stands in both is counted once.
  std::set<std::string> keys;
  for (const auto* rows : {&OptionsCatalogue(), &ImageEffectsCatalogue()})
    for (const TOptionRow& row : *rows) keys.insert(row.TagString);
  std::set<std::string> unhinted = keys;
  // Each erase must remove exactly one key. That catches a hinted key that neither tree has, and
  // also one listed twice, whose second erase returns 0.
  for (const std::string& key : kHintedKeys) EXPECT_EQ(unhinted.erase(key), 1u) << key;
  // What remains is "DirectX", the 31 rows of "Misc" with its group row, and the image tree's four
  // e-mail rows: 1 + 31 + 4 = 36.
  EXPECT_EQ(unhinted.size(), 36u);
  // The size alone would not notice one key swapped for another, so a few of the expected keys are
  // looked up by name.
  EXPECT_TRUE(unhinted.count("DirectX") && unhinted.count("Misc") &&
              unhinted.count("After Full Screen") && unhinted.count("Send Email Image Body"));
}

TEST(OptionCatalogueTest, TellingRowsCarryTheirEditorsLimitsAndHandlers) {
  const TOptionRow& logSize = *Find(OptionsCatalogue(), "Max file size");
  EXPECT_EQ(logSize.Editor, TOptionEditor::SpinEdit);
  EXPECT_EQ(logSize.EditorName, "wwDBSpinEditLimitLogSize");
  // The literals follow the fields' types, doubles for the limits and the step and an int for the
  // length. The length of 3 matches the digits of the upper limit, 512.
  EXPECT_EQ(
      std::make_tuple(logSize.MinValue, logSize.MaxValue, logSize.Increment, logSize.MaxLength),
      std::make_tuple(16.0, 512.0, 16.0, 3));
  EXPECT_EQ(logSize.Default, "128");

  // The same key has different limits in the two trees, 500 and 10, so one tree's row can't stand
  // in for the other's.
  EXPECT_EQ(Find(OptionsCatalogue(), "Sponge Value")->MaxValue, 500);
  EXPECT_EQ(Find(ImageEffectsCatalogue(), "Sponge Value")->MaxValue, 10);
  EXPECT_EQ(Find(OptionsCatalogue(), "Rotation Angle")->Handler,
            "InspectorOptionsItems10Items3Items0ItemChanged");
  EXPECT_EQ(Find(ImageEffectsCatalogue(), "Enable Image Effects")->Handler,
            "InspectorImageEffectsItems0Items16ItemChanged");
  EXPECT_TRUE(Find(ImageEffectsCatalogue(), "Image Effects")->Expanded);
  // The wave row starts open in the options tree and closed in the image tree, another difference
  // that sharing the rows would lose.
  EXPECT_TRUE(Find(OptionsCatalogue(), "Image Effects Wave")->Expanded);
  EXPECT_FALSE(Find(ImageEffectsCatalogue(), "Image Effects Wave")->Expanded);

  const TOptionRow& resolution = *Find(OptionsCatalogue(), "Full Screen Size");
  EXPECT_TRUE(resolution.MapList && resolution.ListOnly);
  // An entry of this mapped list holds two texts parted by a tab, and the tab is part of the
  // string compared.
  EXPECT_EQ(resolution.List[1], "Best\t352 x 288");
  EXPECT_EQ(Find(OptionsCatalogue(), "Time Format")->List.back(), "\xC2\xA9 yyyy, HH:mm:ss");
  // Both of these rows are hidden and yet appear in kHintedKeys: being hidden does not mean having
  // no hint.
  EXPECT_FALSE(Find(OptionsCatalogue(), "Motion detection")->Visible);
  EXPECT_FALSE(Find(OptionsCatalogue(), "HTTP Temp Address")->Visible);
}

}  // namespace
