// The configuration readers, control types, pruning, selected fields and typed-text checks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataaccess/wwPropertyRoutines.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"

namespace {

// A dataset publishing the configuration lists of the library's datasets.
class TListedDataSet : public TMemoryDataSet {
  // Generates the class plumbing that links this type to its base, which the property registration
  // below works on.
  FW_CLASS(TListedDataSet, TMemoryDataSet)
 public:
  using TMemoryDataSet::TMemoryDataSet;
  TStringList ControlType;
  TStringList LookupFields;
  TStringList LookupLinks;
};

// The lambda runs while the program's globals are initialised, so the three lists are published by
// name before a test of this file starts. The constant only gives that call somewhere to run.
const bool ListedDataSetPublished = [] {
  PublishObjectProp<TListedDataSet>("ControlType",
                                    [](TListedDataSet* d) { return &d->ControlType; });
  PublishObjectProp<TListedDataSet>("LookupFields",
                                    [](TListedDataSet* d) { return &d->LookupFields; });
  PublishObjectProp<TListedDataSet>("LookupLinks",
                                    [](TListedDataSet* d) { return &d->LookupLinks; });
  return true;
}();

class wwPropertyRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of definition fixes the field indexes: ID 0, Name 1, Price 2. The selected-fields
    // test depends on Price not starting at index 1. Fields and row go into the store before Open.
    Data.Store().AddFieldDef("ID", ftInteger);
    Data.Store().AddFieldDef("Name", ftString, 20);
    Data.Store().AddFieldDef("Price", ftFloat);
    Data.Store().AppendRow({1, "One", 1.5});
    Data.Open();
  }
  static void SetLines(TStrings& List, const std::vector<std::string>& Lines) {
    List.Clear();
    for (const std::string& line : Lines) List.Add(line);
  }
  static std::vector<std::string> Lines(TStrings& List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List.Strings(i));
    return lines;
  }

  TListedDataSet Data{nullptr};
};

// Each case pins one rule. Of two Price entries the later wins. An entry with a single semicolon
// hands itself back whole as the parameters, one with two or more hands back what follows the
// second, so "Name;Combo;a;b" gives "a;b". The field name is compared with its case here, so
// "price;Currency;2" says nothing about Price.
TEST_F(wwPropertyRoutinesTest, TheLastEntryOfTheFieldGivesItsControlType) {
  struct TCase {
    std::vector<std::string> Entries;
    const char* Field;
    const char* Type;
    const char* Parameters;
  };
  const std::vector<TCase> cases = {
      {{"Price;Numeric", "Price;Currency;2"}, "Price", "Currency", "2"},
      {{"Price;Numeric"}, "Price", "Numeric", "Price;Numeric"},
      {{"price;Currency;2"}, "Price", "", ""},
      {{"Price"}, "Price", "", "Price"},
      {{"Name;Combo;a;b", "Price;Check"}, "Name", "Combo", "a;b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Entries[0]);
    SetLines(Data.ControlType, c.Entries);
    // Starting from "old" shows that both results are overwritten even when no entry matches.
    std::string type = "old", parameters = "old";
    GetFieldControlType(&Data, c.Field, type, parameters);
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(parameters, c.Parameters);
  }
  std::string type = "old", parameters = "old";
  // The string list itself is passed as the object: it publishes no ControlType, and both results
  // must still come back empty.
  GetFieldControlType(&Data.ControlType, "Price", type, parameters);
  EXPECT_EQ(type + parameters, "") << "a class without the list";
}

TEST_F(wwPropertyRoutinesTest, PruningDropsEntriesOfMissingFieldsAndKeepsThePairsTogether) {
  // Missing fields sit at positions 0 and 2, between entries that stay, so a loop that skips an
  // entry after deleting one, or deletes links by a stale index, would show up. PRICE is kept, so
  // names are compared without case here, unlike in the control type lookup.
  SetLines(Data.LookupFields, {"Gone;x", "Name;y", "Lost;z", "PRICE;w"});
  SetLines(Data.LookupLinks, {"link gone", "link name", "link lost", "link price"});
  // This list has no partner and is pruned by itself. "ID" has no semicolon and counts as a field
  // name as it stands.
  SetLines(Data.ControlType, {"price;Currency", "Nope;Check", "ID"});
  PruneMissingFieldEntries(&Data, GetLookupFieldsList(&Data), GetLookupLinksList(&Data),
                           GetControlTypeList(&Data));
  EXPECT_EQ(Lines(Data.LookupFields), (std::vector<std::string>{"Name;y", "PRICE;w"}));
  EXPECT_EQ(Lines(Data.LookupLinks), (std::vector<std::string>{"link name", "link price"}));
  EXPECT_EQ(Lines(Data.ControlType), (std::vector<std::string>{"price;Currency", "ID"}));
}

TEST_F(wwPropertyRoutinesTest, SelectedFieldsTakeThePlaceOfTheirEntry) {
  // Set so that the later entry with an unreadable width has a known value to leave alone.
  Data.FieldByName("Name")->SetDisplayWidth(12);
  TStringList selected;
  // Entries are tab-separated: field name, display width, title. "Nothing" takes position 0, so
  // Price lands on index 1. Name is not listed and is hidden.
  SetLines(selected, {"Nothing\t5\tNo", "Price\t8\tCost"});
  ApplySelectedFields(&Data, &selected);
  EXPECT_EQ(Data.FieldByName("Price")->Index(), 1) << "the entry naming no field still counts";
  EXPECT_EQ(Data.FieldByName("Price")->DisplayWidth(), 8);
  EXPECT_EQ(Data.FieldByName("Price")->DisplayLabel(), "Cost");
  EXPECT_FALSE(Data.FieldByName("Name")->Visible());
  SetLines(selected, {"Name\tabc\tWho", "ID"});
  ApplySelectedFields(&Data, &selected);
  EXPECT_EQ(Data.FieldByName("Name")->DisplayWidth(), 12) << "a width that is no number";
  EXPECT_EQ(Data.FieldByName("Name")->DisplayLabel(), "Who");
  EXPECT_EQ(Data.FieldByName("ID")->DisplayLabel(), "ID") << "an entry without width or title";
  EXPECT_TRUE(Data.FieldByName("ID")->Visible());
  // The calls must enable the controls again as often as they disable them, or attached controls
  // would stop following the dataset.
  EXPECT_FALSE(Data.ControlsDisabled());
  // ID and Price were visible or listed earlier; a new list replaces the old choice and hides what
  // it leaves out.
  SetLines(selected, {"Name\t4\tN"});
  ApplySelectedFields(&Data, &selected);
  EXPECT_FALSE(Data.FieldByName("ID")->Visible());
  EXPECT_FALSE(Data.FieldByName("Price")->Visible());
}

TEST_F(wwPropertyRoutinesTest, TypedTextIsCheckedAgainstTheFieldsType) {
  // Empty text passes for a string but not for an integer, "1.5" passes for a float but not for an
  // integer, and without a field nothing is valid.
  EXPECT_FALSE(IsValidFieldText(Data.FieldByName("ID"), ""));
  EXPECT_TRUE(IsValidFieldText(Data.FieldByName("Name"), ""));
  EXPECT_FALSE(IsValidFieldText(Data.FieldByName("ID"), "1.5"));
  EXPECT_TRUE(IsValidFieldText(Data.FieldByName("Price"), "1.5"));
  EXPECT_FALSE(IsValidFieldText(nullptr, "1"));
  EXPECT_TRUE(IsNumericIndexType(ftAutoInc));
  EXPECT_FALSE(IsNumericIndexType(ftBCD));
  std::string name = "x";
  // The "x" must be replaced by an empty string, not left over from the caller.
  GetDatabaseNameProp(&Data, name);
  EXPECT_EQ(name, "");
  EXPECT_TRUE(GetPictureMaskFromDataSetProp(&Data));
}

}  // namespace
