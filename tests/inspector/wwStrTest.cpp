/*
 * Pins down the string helpers with fixed inputs and exact results. The tokenizer keeps its place
 * in a position the caller owns, so its tests call it repeatedly on one text and check both the
 * token and the position after each call. The other tests cover splitting into a list, trimming,
 * replacing, ASCII-only case folding and cutting at a character or a dot.
 */
#include <gtest/gtest.h>

#include "framework/Strings.h"
#include "inspector/wwStr.h"

namespace {

TEST(wwStrTest, GetTokenAtWalksTheEntriesOfAMappedPickList) {
  const std::string entry = "Best\t352 x 288";
  // Positions count from 1: the tab is character 5, so the next token starts at 6. Handing out the
  // last token sets -1, and further calls then give an empty text.
  int pos = 1;
  EXPECT_EQ(GetTokenAt(entry, "\t", pos), "Best");
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(GetTokenAt(entry, "\t", pos), "352 x 288");
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(GetTokenAt(entry, "\t", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(wwStrTest, GetTokenAtEdges) {
  int pos = 1;
  EXPECT_EQ(GetTokenAt("a;b", ";", pos), "a");
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(GetTokenAt("a;b", ";", pos), "b");
  EXPECT_EQ(pos, -1);

  // Position 0 is left as it is, while 4, one past the three characters, turns into -1.
  pos = 0;
  EXPECT_EQ(GetTokenAt("a;b", ";", pos), "");
  EXPECT_EQ(pos, 0);
  pos = 4;
  EXPECT_EQ(GetTokenAt("a;b", ";", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(wwStrTest, GetTokenAtMatchesALongDelimiterAsAWordIgnoringCase) {
  int pos = 1;
  EXPECT_EQ(GetTokenAt("name AND city", "and", pos), "name");
  EXPECT_EQ(pos, 10);
  EXPECT_EQ(GetTokenAt("name AND city", "and", pos), "city");

  // The "and" inside "sandy" is no separate word, so the whole text is one token.
  pos = 1;
  EXPECT_EQ(GetTokenAt("sandy beach", "AND", pos), "sandy beach");
  EXPECT_EQ(pos, -1);
}

TEST(wwStrTest, SplitToListKeepsEmptyEntries) {
  TStringList list;
  // The old entry must be gone after the first split, since the count is compared exactly.
  list.Add("stale");
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a;;b", {"a", "", "b"}}, {"", {""}}, {"a;", {"a", ""}}, {"abc", {"abc"}}};
  for (const auto& [text, entries] : cases) {
    SplitToList(text, ";", &list);
    ASSERT_EQ(list.Count(), static_cast<int>(entries.size())) << text;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Strings(i), entries[i]) << text;
  }
}

TEST(wwStrTest, TrimRightSetRemovesOnlyTrailingMembers) {
  std::string text = " a b  ";
  TrimRightSet(text, " ");
  EXPECT_EQ(text, " a b");
  text = "   ";
  TrimRightSet(text, " ");
  EXPECT_EQ(text, "");
  text = "1.500";
  TrimRightSet(text, "0.");
  EXPECT_EQ(text, "1.5");
}

TEST(wwStrTest, ReplaceRoutines) {
  EXPECT_EQ(ReplaceChar("a.b.c", '.', '/'), "a/b/c");
  EXPECT_EQ(ReplaceCharWithText("a.b", '.', ".."), "a..b");
  // Inserted text is not searched again, or "&&" would grow without end.
  EXPECT_EQ(ReplaceCharWithText("&x&", '&', "&&"), "&&x&&");
}

TEST(wwStrTest, SameTextUpperFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameTextUpper("Hello", "hELLO"));
  EXPECT_FALSE(SameTextUpper("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));  // é versus É
  EXPECT_FALSE(SameTextUpper("ab", "abc"));
}

TEST(wwStrTest, CharacterRoutines) {
  EXPECT_EQ(CountChar("a;b;;c", ';'), 3);
  EXPECT_EQ(TextAfterChar("key=value=x", '='), "value=x");
  EXPECT_EQ(TextBeforeChar("key=value=x", '='), "key");
  EXPECT_EQ(TextAfterChar("key", '='), "");
  EXPECT_EQ(TextBeforeChar("key", '='), "");
}

TEST(wwStrTest, FileNameNoExtKeepsANameWithoutADot) {
  // The name is cut at its first dot, and dots in the folder part do not count.
  EXPECT_EQ(FileNameNoExt("/opt/vz/vadoze.tar.gz"), "vadoze");
  EXPECT_EQ(FileNameNoExt("/opt/v.z/vadoze"), "vadoze");
  EXPECT_EQ(FileNameNoExt("vadoze") + ".ini", "vadoze.ini");
}

}  // namespace
