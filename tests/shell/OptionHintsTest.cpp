/*
 * Checks the hint texts looked up by option key: sample texts word for word, the empty result for
 * a key without a hint, and then each row of both catalogues, to show which ones lack a hint. The
 * last test ties the two sources together, so a new visible row needs a hint as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/OptionCatalogue.h"
#include "shell/OptionHints.h"

namespace {

TEST(OptionHintsTest, RowsExplainThemselvesWithTheirOwnTexts) {
  const struct {
    const char* Key;
    const char* Text;
  } table[] = {
      {"Video Device", "Video device options."},
      {"Vadoze Relay",
       "Get video from another computer running Quellor Vadoze software with the HTTP server "
       "enabled."},
      {"Show Hints", "Disable to increase option table performance."},
      {"Translucent Gamer", "Program translucency enabled."},
      {"Time Format",
       "Select time format from list. Input custom time format if no acceptable format is "
       "available."},
      {"FTPPassword", "FTP user password. Warning: storing password is insecure."},
      {"Picture  Save Last",
       "Number of files to be stored at a time on hard disk. When number is reached, oldest file "
       "will be deleted upon new save."},
      {"Send Photo Vadoze To",
       "Enter recipients of your message. Use a comma to separate multiple addresses on the same "
       "line."},
      {"Full Screen",
       "Full Screen and Screen Saver modes. Full Screen Mode - Press Escape (Esc key) to Cancel "
       "or right click."},
      {"Screensaver Mode Min", "Start Screen Saver Mode after x minutes of inactivity."},
  };
  for (const auto& row : table) EXPECT_EQ(GetOptionHint(row.Key), row.Text) << row.Key;
}

TEST(OptionHintsTest, KeysMustMatchExactly) {
  // Wrong case, a missing second space, a trailing space and an empty key all give an empty hint,
  // and so does "Misc", a real key that has none.
  for (const char* key : {"video device", "Picture Save Last", "Show Hints ", "", "Misc"})
    EXPECT_EQ(GetOptionHint(key), "") << '"' << key << '"';
}

// Every row of both trees explains itself except the hidden ones (with the rows inside a
// hidden group) and the image page's e-mail group.
TEST(OptionHintsTest, OnlyHiddenRowsAndTheImageMailGroupLackAHint) {
  const std::set<std::string> mailGroup = {"Send Email Image", "Send Email Image To",
                                           "Send Email Image Subject", "Send Email Image Body"};
  int without = 0;
  for (const auto* rows : {&OptionsCatalogue(), &ImageEffectsCatalogue()}) {
    int hiddenLevel = -1;  // level of the hidden group being passed, -1 outside one
    for (const TOptionRow& row : *rows) {
      // The hidden group must be closed before this row is judged: after one at level 1, a row at
      // level 2 is still inside, while the next at level 1 is outside.
      if (hiddenLevel >= 0 && row.Level <= hiddenLevel) hiddenLevel = -1;
      const bool hidden = hiddenLevel >= 0 || !row.Visible;
      // Only the outermost hidden row sets the level, so a hidden row nested inside can't end the
      // group early.
      if (!row.Visible && hiddenLevel < 0) hiddenLevel = row.Level;
      if (!GetOptionHint(row.TagString).empty()) continue;
      ++without;
      EXPECT_TRUE(hidden || mailGroup.count(row.TagString)) << row.TagString;
    }
  }
  // Without the exact count, a hidden row that gained or lost a hint would go unnoticed.
  EXPECT_EQ(without, 36);
}

}  // namespace
