/*
 * Builds option trees from the catalogues and compares them with the rows they came from. The
 * first test walks tree and catalogue side by side, so order, depth and flags are checked together
 * with the lookup by key. The others build the options tree, pick single rows by key and try their
 * pick lists, parents and change handlers. No window is needed: the trees have no owner and the
 * handlers are called directly.
 */
#include <gtest/gtest.h>

#include "shell/OptionTreeBuilder.h"

namespace {

// Uses the same walk as the first test below, which also visits hidden and collapsed rows;
// otherwise the count could not match the size of the catalogue.
int CountItems(const TwwInspectorTree& tree) {
  int count = 0;
  for (TwwInspectorItem* item = tree.GetFirstItem(false); item;
       item = tree.GetNextItem(item, false, false))
    ++count;
  return count;
}

TEST(OptionTreeBuilderTest, EveryCatalogueRowBecomesAnItemFoundByItsKeyInAnyCase) {
  for (const auto* rows : {&OptionsCatalogue(), &ImageEffectsCatalogue()}) {
    TwwInspectorTree tree(nullptr);
    BuildOptionTree(tree, *rows);
    EXPECT_EQ(CountItems(tree), static_cast<int>(rows->size()));
    // Moves on by one item for each catalogue row, so a row out of place shows up as a wrong key.
    TwwInspectorItem* item = tree.GetFirstItem(false);
    for (const TOptionRow& row : *rows) {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->TagString(), row.TagString);
      EXPECT_EQ(item->Level(), row.Level) << row.TagString;
      EXPECT_EQ(item->EditText(), row.Default) << row.TagString;
      EXPECT_EQ(std::make_tuple(item->Visible(), item->Expanded(), item->ReadOnly, item->Tag),
                std::make_tuple(row.Visible, row.Expanded, row.ReadOnly, row.Tag))
          << row.TagString;
      std::string lower = row.TagString;
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char may hold.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Compares the item itself, not just its key. Two rows whose keys differ only by case would
      // fail here, because the lookup could return just one of them.
      EXPECT_EQ(tree.FindItemByTagString(lower), item) << row.TagString;
      item = tree.GetNextItem(item, false, false);
    }
  }
}

TEST(OptionTreeBuilderTest, PickListsCheckBoxesAndMappedListsBehaveAsRows) {
  TwwInspectorTree tree(nullptr);
  BuildOptionTree(tree, OptionsCatalogue());
  TwwInspectorItem* tray = tree.FindItemByTagString("Show VadOze icon in system tray");
  EXPECT_TRUE(tray->PickList()->DisplayAsCheckbox);
  EXPECT_TRUE(tray->IsChecked());
  // Unchecking writes the list's other entry into the row, here "False".
  tray->SetChecked(false);
  EXPECT_EQ(tray->EditText(), "False");

  TwwInspectorItem* resolution = tree.FindItemByTagString("Full Screen Size");
  EXPECT_EQ(resolution->PickList()->Style, csDropDownList);
  // The stored text and the shown text differ in a mapped list: the row holds "352 x 288" and
  // displays "Best".
  resolution->SetEditText("352 x 288");
  EXPECT_EQ(resolution->DisplayText(), "Best");

  TwwInspectorItem* relay = tree.FindItemByTagString("Vadoze Relay IP Address");
  EXPECT_EQ(relay->PickList()->Style, csDropDown);
  EXPECT_EQ(relay->PickList()->Items()->Count(), 1);
  // A combo box's entries belong to its editor control, not to the row.
  EXPECT_EQ(tree.FindItemByTagString("Charset")->PickList()->Items()->Count(), 0);
  EXPECT_FALSE(tree.FindItemByTagString("Charset")->IsComboRow());

  TwwInspectorItem* jpegQuality = tree.FindItemByTagString("Jpeg Quality");
  EXPECT_EQ(jpegQuality->ParentItem(), tree.FindItemByTagString("JPEG"));
  EXPECT_EQ(jpegQuality->ParentItem()->ParentItem(), tree.FindItemByTagString("Picture Quality"));
}

TEST(OptionTreeBuilderTest, HandlersAreBoundByName) {
  std::vector<std::string> calls;
  TwwInspectorTree tree(nullptr);
  // The builder asks this function for a handler by name. An empty result leaves the row without
  // one, which the last two checks see as a false OnItemChanged.
  BuildOptionTree(tree, OptionsCatalogue(),
                  [&calls](const std::string& name) -> TwwInspectorItemChanged {
                    if (name == "InspectorOptionsItems7Items0ItemChanged")
                      return {};  // not written yet
                    return [&calls, name](TwwDataInspector*, TwwInspectorItem*, std::string value) {
                      calls.push_back(name + " " + value);
                    };
                  });
  // Null inspector and item are fine here because the recording handler uses just its name and the
  // value.
  tree.FindItemByTagString("Gamer View Enable")->OnItemChanged(nullptr, nullptr, "0");
  EXPECT_EQ(calls, std::vector<std::string>{"InspectorOptionsItems12Items0ItemChanged 0"});
  EXPECT_FALSE(tree.FindItemByTagString("Enable HTTP Server")->OnItemChanged);
  EXPECT_FALSE(tree.FindItemByTagString("Minimize on start")->OnItemChanged);
}

}  // namespace
