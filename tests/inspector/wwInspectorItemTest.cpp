/*
 * Checks inspector items, their pick lists and the tree that holds them without showing a window.
 * Items are made through the tree's collections, changed by their setters and read back. Where
 * notifications matter, the tree gets a fake owner whose log shows which calls were made and in
 * what order; elsewhere it gets null, which is enough for plain data. Since adding an item is
 * itself logged, tests that compare the log account for that entry or clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Exceptions.h"
#include "inspector/wwInspectorTree.h"
#include "wwInspectorFakeOwner.h"

namespace {

// Tag and caption get the same string, so one name serves both searches by tag and checks of
// display names.
TwwInspectorItem* AddItem(TwwInspectorCollection* Items, const std::string& Tag,
                          const std::string& Text = "") {
  TwwInspectorItem* item = Items->Add();
  item->SetTagString(Tag);
  item->SetCaption(Tag);
  item->SetEditText(Text);
  return item;
}

// Replaces the list instead of adding to it, so one item can go through several cases.
void SetEntries(TwwInspectorItem* Item, const std::vector<std::string>& Entries) {
  Item->PickList()->Items()->Clear();
  for (const std::string& e : Entries) Item->PickList()->Items()->Add(e);
}

TEST(wwInspectorItemTest, ANewItemHasTheRowDefaults) {
  TwwInspectorTree tree(nullptr);
  TwwInspectorItem* item = tree.Items()->Add();
  EXPECT_TRUE(item->Visible());
  EXPECT_TRUE(item->TabStop);
  EXPECT_FALSE(item->Expanded());
  EXPECT_EQ(item->Alignment, taLeftJustify);
  EXPECT_FALSE(item->WordWrap);
  EXPECT_TRUE(item->CustomControlAlwaysPaints);
  EXPECT_EQ(item->Options, TwwInspectorItemOptions{iioAutoDateTimePicker});
  EXPECT_TRUE(item->PickList()->ShowMatchText);
  EXPECT_EQ(item->PickList()->ButtonStyle, cbsDownArrow);
  // The number is the item's index in its collection, and the bracketed text takes the place of an
  // empty caption.
  EXPECT_EQ(item->DisplayName(), "0 - <InspectorItem>");
  EXPECT_FALSE(item->ItemsStored());
}

TEST(wwInspectorItemTest, CheckBoxValuesCompareWithEntryZeroExactly) {
  struct Case {
    std::vector<std::string> entries;
    std::string text;
    bool checked;
  };
  // The checked value is entry 0, compared with case. An empty list is unchecked even for an empty
  // text, so a missing entry does not count as an empty one.
  const std::vector<Case> cases = {
      {{"True", "False"}, "True", true},
      {{"True", "False"}, "TRUE", false},
      {{"True", "False"}, "False", false},
      {{"True", "False"}, "", false},
      {{}, "True", false},
      {{}, "", false},
      {{"On"}, "On", true},
  };
  TwwInspectorTree tree(nullptr);
  TwwInspectorItem* item = tree.Items()->Add();
  for (const Case& c : cases) {
    SetEntries(item, c.entries);
    item->SetEditText(c.text);
    EXPECT_EQ(item->IsChecked(), c.checked) << c.text << " of " << c.entries.size();
  }
  // Neither state can be written with a single entry, not even the checked one that entry 0 would
  // supply, so the text stays "x".
  SetEntries(item, {"True"});
  item->SetEditText("x");
  item->SetChecked(false);  // one entry: nothing to write
  item->SetChecked(true);
  EXPECT_EQ(item->EditText(), "x");
  // With two entries, unchecking writes entry 1 and checking writes entry 0.
  SetEntries(item, {"True", "False"});
  item->SetChecked(false);
  EXPECT_EQ(item->EditText(), "False");
  item->SetChecked(true);
  EXPECT_TRUE(item->IsChecked());
}

TEST(wwInspectorItemTest, MappedPickListShowsTheTextOfTheStoredValue) {
  TwwInspectorTree tree(nullptr);
  TwwInspectorItem* item = tree.Items()->Add();
  // A tab parts the shown text from the stored value, and anything after a second tab is ignored.
  // "Bare" has no tab, so its stored value is empty.
  SetEntries(item, {"Current\tCurrent", "Best\t352 x 288", "Bare", "Two\tparts\tignored"});
  EXPECT_EQ(item->DisplayTextOf("352 x 288"), "352 x 288");  // not mapped yet
  // Until this is set the value is shown as it stands. Afterwards a value without an entry shows
  // as empty, and so does "352 X 288", since case counts.
  item->PickList()->MapList = true;
  struct Case {
    const char* value;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{"352 x 288", "Best"},
                                         {"352 X 288", ""},
                                         {"Current", "Current"},
                                         {"", "Bare"},
                                         {"parts", "Two"},
                                         {"unknown", ""}})
    EXPECT_EQ(item->DisplayTextOf(c.value), c.shown) << c.value;
  item->SetEditText("352 x 288");
  EXPECT_EQ(item->DisplayText(), "Best");
}

TEST(wwInspectorItemTest, WritersActOnlyOnChange) {
  TFakeInspectorOwner owner;
  TwwInspectorTree tree(&owner);
  TwwInspectorItem* item = tree.Items()->Add();
  EXPECT_EQ(owner.Log, (std::vector<std::string>{"rows changed"}));
  owner.Log.clear();

  item->SetEditText("a");
  item->SetEditText("a");
  item->SetCaption("shown at the next paint");
  EXPECT_TRUE(owner.Log.empty());  // no event, no repaint
  // In each pair of calls below, the first repeats the present value and the second changes it.
  // That leaves three log entries: a rebuild for expanding, a rebuild for hiding and one for the
  // height.
  item->SetExpanded(false);
  item->SetExpanded(true);
  item->SetVisible(true);
  item->SetVisible(false);
  item->SetCellHeight(0);
  item->SetCellHeight(20);
  EXPECT_EQ(owner.Log, (std::vector<std::string>{"rebuild rows", "rebuild rows", "row height"}));
  owner.Log.clear();

  // The inspector cannot be the editor of its own row, so the item keeps null and nothing is
  // logged.
  item->SetCustomControl(owner.SelfControl());
  EXPECT_EQ(item->CustomControl(), nullptr);
  // The item just stores and hands on this pointer, so the address of a local will do as long as
  // nothing calls through it.
  int editor = 0;
  auto* control = reinterpret_cast<TWinControl*>(&editor);
  item->SetCustomControl(control);
  item->SetCustomControl(control);
  EXPECT_EQ(item->CustomControl(), control);
  EXPECT_EQ(owner.Log, (std::vector<std::string>{"custom control"}));
  owner.Log.clear();

  delete item;
  EXPECT_EQ(owner.Log, (std::vector<std::string>{"rows changed", "invalidate"}));
  owner.Log.clear();
  // This Add accounts for the one log entry expected below; the Clear after Destroying must add
  // none.
  tree.Items()->Add();
  owner.Component.Destroying();
  tree.Items()->Clear();
  EXPECT_EQ(owner.Log, (std::vector<std::string>{"rows changed"}));  // nothing while destroying
}

TEST(wwInspectorItemTest, ItemChangedReportsBeforeAndAfterTheItemsHandler) {
  TFakeInspectorOwner owner;
  TwwInspectorTree tree(&owner);
  TwwInspectorItem* item = AddItem(tree.Items(), "Rate", "5");
  std::string seen;
  TwwDataInspector* sender = nullptr;
  item->OnItemChanged = [&](TwwDataInspector* Sender, TwwInspectorItem* Item,
                            std::string NewValue) {
    sender = Sender;
    seen = NewValue;
    // The handler is given "5" and changes the text during the call. The owner is told "10", so
    // the text has to be read again after the handler returns. The setter itself logs nothing,
    // which leaves a single entry.
    Item->SetEditText("10");
  };
  owner.Log.clear();
  item->DoItemChanged();
  EXPECT_EQ(seen, "5");
  EXPECT_EQ(sender, owner.Inspector());
  EXPECT_EQ(owner.Log, (std::vector<std::string>{"inspector changed 10"}));

  // Without an owner there is no inspector to pass as the sender, so reporting a change throws.
  TwwInspectorTree lonely(nullptr);
  EXPECT_THROW(lonely.Items()->Add()->DoItemChanged(), EInvalidCast);
}

TEST(wwInspectorItemTest, AssignCopiesTheRowAndReplacesChildrenOnlyWhenTheSourceHasSome) {
  TwwInspectorTree tree(nullptr);
  TwwInspectorItem* target = AddItem(tree.Items(), "Target", "old");
  AddItem(target->Items(), "Kept child");
  TwwInspectorItem* bare = AddItem(tree.Items(), "Bare", "new");
  // These settings differ from a new item's, so the checks after Assign can tell a copied one from
  // one left alone. TabStop, WordWrap and the picture mask are the ones that stay behind.
  bare->SetExpanded(true);
  bare->SetVisible(false);
  bare->Tag = -1;
  bare->TabStop = false;
  bare->WordWrap = true;
  bare->Picture()->PictureMask = "##";
  SetEntries(bare, {"True", "False"});
  bare->PickList()->DisplayAsCheckbox = true;

  target->Assign(bare);
  EXPECT_EQ(target->EditText(), "new");
  EXPECT_EQ(target->TagString(), "Bare");
  EXPECT_EQ(target->Caption(), "Bare");
  EXPECT_TRUE(target->Expanded());
  EXPECT_FALSE(target->Visible());
  EXPECT_EQ(target->Tag, -1);
  EXPECT_TRUE(target->TabStop);  // not copied
  EXPECT_FALSE(target->WordWrap);
  EXPECT_EQ(target->Picture()->PictureMask, "");
  EXPECT_TRUE(target->PickList()->DisplayAsCheckbox);
  EXPECT_EQ(target->PickList()->Items()->Count(), 2);
  // Bare has no children, so the target keeps its own.
  ASSERT_EQ(target->Items()->Count(), 1);
  EXPECT_EQ(target->Items()->Items(0)->TagString(), "Kept child");

  TwwInspectorItem* parent = AddItem(tree.Items(), "Parent");
  AddItem(AddItem(parent->Items(), "Child")->Items(), "Grandchild", "g");
  // This source has a child, so the old child is replaced and the copy goes down to the
  // grandchild.
  target->Assign(parent);
  ASSERT_EQ(target->Items()->Count(), 1);
  EXPECT_EQ(target->Items()->Items(0)->Items()->Items(0)->EditText(), "g");
  // The copy comes first in tree order, so it is the one found.
  EXPECT_EQ(tree.FindItemByTagString("grandchild"), target->Items()->Items(0)->Items()->Items(0));

  // Items and pick lists do not convert into each other, in either direction.
  TwwInspectorPickList list;
  EXPECT_THROW(target->Assign(&list), EConvertError);
  EXPECT_THROW(list.Assign(target), EConvertError);
}

TEST(wwInspectorItemTest, PickListAssignCopiesEntriesSettingsAndGlyph) {
  TwwInspectorPickList source, target;
  source.Items()->Add("Best\t352 x 288");
  // ShowMatchText and ButtonStyle are set away from the defaults of a new list, so a setting that
  // was not copied would show.
  source.MapList = true;
  source.Style = csDropDownList;
  source.ShowMatchText = false;
  source.AllowClearKey = true;
  source.ButtonStyle = cbsEllipsis;
  source.ButtonWidth = 17;
  source.ButtonGlyph()->SetSize(8, 6);
  target.Items()->Add("old");
  target.Assign(&source);
  // The old entry is gone, and Text ends each line with a line break, including the last.
  EXPECT_EQ(target.Items()->Text(), "Best\t352 x 288\r\n");
  EXPECT_TRUE(target.MapList);
  EXPECT_EQ(target.Style, csDropDownList);
  EXPECT_FALSE(target.ShowMatchText);
  EXPECT_TRUE(target.AllowClearKey);
  EXPECT_EQ(target.ButtonStyle, cbsEllipsis);
  EXPECT_EQ(target.ButtonWidth, 17);
  EXPECT_EQ(target.ButtonGlyph()->Width(), 8);
  // The glyph is copied by content. Each list keeps its own object, so changing one does not alter
  // the other.
  EXPECT_NE(target.ButtonGlyph(), source.ButtonGlyph());
}

TEST(wwInspectorItemTest, NamesAndLevels) {
  TFakeInspectorOwner owner;
  TwwInspectorTree tree(&owner);
  TwwInspectorItem* group = AddItem(tree.Items(), "Group");
  TwwInspectorItem* leaf = nullptr;
  // Five leaves put the last one at index 4, which appears in both its name path and its display
  // name.
  for (int i = 0; i < 5; ++i) leaf = AddItem(group->Items(), "Leaf" + std::to_string(i));
  EXPECT_EQ(leaf->GetNamePath(), "InspectorOptions.Items[0]Items[4]");
  EXPECT_EQ(leaf->DisplayName(), "4 - Leaf4");
  // Counts the parents above an item, so a root item is at 0 and its children at 1.
  EXPECT_EQ(leaf->Level(), 1);
  EXPECT_EQ(leaf->ParentItem(), group);
  EXPECT_EQ(group->Level(), 0);
  EXPECT_EQ(group->Items()->GetOwner(), &owner.Component);
  EXPECT_TRUE(group->ItemsStored());
  EXPECT_FALSE(leaf->IsComboRow());
  // Either a button handler or a pick-list entry makes a combo row, but showing the list as a
  // check box takes that away again, even though the entries remain.
  leaf->OnEditButtonClick = [](TwwDataInspector*, TwwInspectorItem*) {};
  EXPECT_TRUE(leaf->IsComboRow());
  SetEntries(group, {"a"});
  EXPECT_TRUE(group->IsComboRow());
  group->PickList()->DisplayAsCheckbox = true;
  EXPECT_FALSE(group->IsComboRow());
}

}  // namespace
