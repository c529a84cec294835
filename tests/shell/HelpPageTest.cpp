// The help page shipped beside the program: every option row a user can see is on it with
// its caption and hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/HelpPage.h"
#include "shell/OptionCatalogue.h"
#include "shell/OptionHints.h"

namespace {

std::string Escaped(std::string Text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"&", "&amp;"},
                                 {"<", "&lt;"},
                                 {">", "&gt;"},
                                 {"\"", "&quot;"}})
    for (size_t at = Text.find(from); at != std::string::npos; at = Text.find(from, at + to.size()))
      Text.replace(at, from.size(), to);
  return Text;
}

// Left out: the "Misc" group, which is never shown, and a row hidden inside a group ("DirectX",
// the POP server with its rows, the server's temporary address) with its own rows. A group
// hidden at design shows later and is listed.
TEST(HelpPageTest, EveryShownOptionRowIsListedWithItsCaptionAndHint) {
  const std::string page = HelpPageHtml();
  for (const std::vector<TOptionRow>* rows : {&OptionsCatalogue(), &ImageEffectsCatalogue()}) {
    bool misc = false;
    int hiddenLevel = -1;  // the level of the hidden row whose rows follow; -1 for none
    for (const TOptionRow& row : *rows) {
      if (row.Level == 0) misc = row.TagString == "Misc";
      if (hiddenLevel >= 0 && row.Level <= hiddenLevel) hiddenLevel = -1;
      if (hiddenLevel < 0 && row.Level > 0 && !row.Visible) hiddenLevel = row.Level;
      std::string entry = "<li><b>" + Escaped(row.Caption) + "</b>";
      if (const std::string hint = GetOptionHint(row.TagString); !hint.empty())
        entry += ": " + Escaped(hint);
      EXPECT_EQ(page.find(entry) != std::string::npos, !misc && hiddenLevel < 0) << row.TagString;
    }
  }
  EXPECT_EQ(page.find("<b>DirectX</b>"), std::string::npos);
  EXPECT_EQ(page.find("incoming mail server"), std::string::npos);
  EXPECT_NE(page.find("<b>Motion Detection</b>"), std::string::npos);
  for (const char* section : {"<h2>VadOze</h2>", "<h2>Album</h2>", "<h2>Image</h2>"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
}

}  // namespace
