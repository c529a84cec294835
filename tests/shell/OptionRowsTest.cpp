// The one reader of option rows: check states by the row's own pick list, and the typed
// reads with what they give for a text that is not of their type.
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>

#include "inspector/wwInspectorTree.h"
#include "shell/OptionRows.h"

namespace {

// Rows are added to one tree and read back through one reader over that same tree, so a row added
// after the reader was built is seen as well.
class OptionRowsTest : public ::testing::Test {
 protected:
  // Adds one row with the given key, text and pick list. The order of the entries matters, since
  // the first one is the text that counts as checked; without entries the row is plain text.
  TwwInspectorItem* AddRow(const std::string& Key, const std::string& Text,
                           std::initializer_list<const char*> PickList = {}) {
    TwwInspectorItem* item = Tree.Items()->Add();
    item->SetTagString(Key);
    item->SetEditText(Text);
    for (const char* entry : PickList) item->PickList()->Items()->Add(entry);
    return item;
  }

  TwwInspectorTree Tree{nullptr};
  // Declared after Tree because it is built from it: members are constructed in this order and
  // destroyed in reverse.
  TOptionReader Reader{Tree};
};

// The comparison is exact and knows no fixed words: "True" is unchecked in a Yes/No list, "yes"
// differs from "Yes" by case, and a row without a pick list is unchecked even with "True".
TEST_F(OptionRowsTest, ARowIsCheckedWhenItsTextIsTheFirstEntryOfItsOwnPickList) {
  const struct {
    const char* Text;
    std::initializer_list<const char*> PickList;
    bool Checked;
  } cases[] = {
      {"Yes", {"Yes", "No"}, true},
      {"No", {"Yes", "No"}, false},
      {"True", {"Yes", "No"}, false},
      {"yes", {"Yes", "No"}, false},
      {"True", {"True", "False"}, true},
      {"TRUE", {"True", "False"}, false},
      {"True", {}, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The rows of earlier cases stay in the tree, so each case needs a key of its own.
    const std::string key = "Row " + std::to_string(n++);
    AddRow(key, c.Text, c.PickList);
    EXPECT_EQ(Reader.Checked(key), c.Checked) << c.Text << " of " << *c.PickList.begin();
    EXPECT_EQ(Reader.Checked(key + " missing"), false);
  }
}

TEST_F(OptionRowsTest, TypedReadsGiveNothingOrTheDefaultForATextOfAnotherKind) {
  AddRow("Whole", "12");
  AddRow("Fraction", " 2.5 ");
  AddRow("Word", "Nonsense");
  AddRow("Named colour", "Aqua");
  // This text names red first, while the hex form below has blue, green and red from left to
  // right, so $0000FF is red too.
  AddRow("Mixed colour", "RGB: 255, 0, 0");
  AddRow("Hex colour", "$0000FF");
  EXPECT_EQ(Reader.Integer("Whole"), 12);
  EXPECT_EQ(Reader.Integer("Fraction"), std::nullopt);
  EXPECT_EQ(Reader.Integer("Missing"), std::nullopt);
  EXPECT_EQ(Reader.Number("Fraction"), 2.5);
  EXPECT_EQ(Reader.Number("Word", -1), -1);
  EXPECT_EQ(Reader.Color("Named colour"), clAqua);
  EXPECT_EQ(Reader.Color("Mixed colour"), clRed);
  EXPECT_EQ(Reader.Color("Hex colour"), clRed);
  EXPECT_EQ(Reader.Color("Word"), std::nullopt);
  EXPECT_EQ(Reader.Text("whole"), "12");
  EXPECT_EQ(Reader.Text("Missing"), "");
}

// The picture server reads check states on its connection threads while the GUI thread
// switches them.
TEST_F(OptionRowsTest, AnotherThreadReadsCheckStatesWhileTheRowIsSwitched) {
  TwwInspectorItem* row = AddRow("Switch", "An", {"An", "Aus"});
  std::atomic<bool> done{false};
  std::atomic<int> on{0}, off{0};
  std::thread reader([&] {
    while (!done) (TOptionReader(Tree).Checked("switch") ? on : off)++;
  });
  // Runs at least 20000 switches and then goes on until the reader has seen both states, so a
  // thread that starts late does not fail the test.
  for (int i = 0; i < 20000 || on == 0 || off == 0; ++i) row->SetChecked(i % 2 == 0);
  // Must come before the join, as the reader loops until it sees this flag.
  done = true;
  reader.join();
  EXPECT_GT(on.load(), 0);
  EXPECT_GT(off.load(), 0);
}

}  // namespace
