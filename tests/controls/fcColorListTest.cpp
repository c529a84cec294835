// The colour list's table: which colours it shows, how it orders them, the selected colour
// and colours added at run time, and how a row is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/fcColorList.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"

namespace {

// Each test gets a fresh list without an owner and reads its table as lines of the form
// name=hexadecimal value.
class ColorListTest : public testing::Test {
 protected:
  void SetUp() override { List = std::make_unique<TfcColorList>(nullptr); }

  // Collects the part before the equals sign of each visible row, in display order, so whole
  // orders can be compared at once.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < List->Items()->Count(); ++i) names.push_back(List->Items()->Names(i));
    return names;
  }
  std::string Line(int Row) const { return List->Items()->Strings(Row); }

  std::unique_ptr<TfcColorList> List;
};

const std::vector<std::string> StandardNames = {
    "Black", "Maroon", "Green",      "Olive",   "Navy",   "Purple", "Teal",
    "Gray",  "Silver", "Red",        "Lime",    "Yellow", "Blue",   "Fuchsia",
    "Aqua",  "White",  "MoneyGreen", "SkyBlue", "Cream",  "MedGray"};

TEST_F(ColorListTest, DefaultOptionsShowTheTwentyStandardColoursInTableOrder) {
  // No option is changed here, so the table is built by an explicit call. Tests that start with
  // SetOptions get their table from that call.
  List->RebuildColors();
  EXPECT_EQ(Names(), StandardNames);
  EXPECT_EQ(Line(0), "Black=000000");
  // The digits run blue, green, red, so pure red is 0000FF, and SkyBlue's F0CAA6 has red A6, green
  // CA and blue F0.
  EXPECT_EQ(Line(9), "Red=0000FF");
  EXPECT_EQ(Line(17), "SkyBlue=F0CAA6");
}

TEST_F(ColorListTest, SystemColoursNoneEntryAndDefaultAreListedInTheirLayout) {
  List->SetOptions({ccoShowSystemColors, ccoShowColorNone, ccoShowColorNames});
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 32u);  // none, Default and the thirty system colours
  // The none entry has an empty name, so its line begins with the equals sign.
  EXPECT_EQ(Line(0), "=1FFFFFFF");
  EXPECT_EQ(List->Items()->IndexOf("Window=80000005"), List->Items()->IndexOfName("Window"));
  EXPECT_GE(List->Items()->IndexOf("Default=20000000"), 0);
  EXPECT_GE(List->Items()->IndexOf("ScrollBar=80000000"), 0);
  EXPECT_LT(List->Items()->IndexOfName("Black"), 0);
}

TEST_F(ColorListTest, CustomColoursJoinUnlessTheirNameIsTakenInAnyCase) {
  List->SetOptions({ccoShowStandardColors, ccoShowCustomColors, ccoShowColorNames});
  TStringList custom;
  custom.Add("red=123456");     // name taken: dropped
  custom.Add("Rouge=0000ff");   // value text differs in case only: added
  custom.Add("Sea=  804000 ");  // trimmed
  List->SetCustomColors(&custom);
  EXPECT_LT(List->Items()->IndexOf("red=123456"), 0);
  EXPECT_GE(List->Items()->IndexOf("Rouge=0000ff"), 0);
  EXPECT_GE(List->Items()->IndexOf("Sea=804000"), 0);
  // Rouge has the same value as Red. The lookup by colour must settle on the standard entry, not
  // on the custom one.
  List->SetSelectedColor(clRed);
  EXPECT_EQ(List->Items()->Names(List->ItemIndex()), "Red");
  // A change of the custom lines rebuilds the table at once.
  List->CustomColors()->Add("Sand=80C0E0");
  EXPECT_GE(List->Items()->IndexOf("Sand=80C0E0"), 0);
}

TEST_F(ColorListTest, GreyScaleSkipsAGreyAlreadyShownWithoutUsingItsNumber) {
  List->SetOptions({ccoShowStandardColors, ccoShowGreyScale, ccoShowColorNames});
  const std::vector<std::string> names = Names();
  // Steps of 10 from 10 to 250 give 25 greys, the last being 25 * 10 = 250, or FA. The value 0
  // would repeat Black, which is already shown, so Grey1 is 0A0A0A.
  ASSERT_EQ(names.size(), 20u + 25u);
  EXPECT_EQ(Line(20), "Grey1=0A0A0A");
  EXPECT_EQ(Line(44), "Grey25=FAFAFA");
  List->SetGreyScaleIncrement(0);  // refused
  EXPECT_EQ(List->GreyScaleIncrement(), 10);
}

TEST_F(ColorListTest, AColourNotInTheTableIsAddedUnderItsRGBTextAndSurvivesARebuild) {
  List->RebuildColors();
  // The lowest byte is red: 56, 34 and 12 in hexadecimal are 86, 52 and 18, the numbers in the
  // generated name.
  List->SetSelectedColor(0x123456);
  ASSERT_GE(List->ItemIndex(), 0);
  EXPECT_EQ(List->Items()->Strings(List->ItemIndex()), "RGB: 86, 52, 18=123456");
  EXPECT_EQ(List->SelectedColor(), 0x123456);
  // Changing the options rebuilds the table, and both the added colour and its selection must come
  // through.
  List->SetOptions({ccoShowStandardColors, ccoShowColorNames, ccoShowGreyScale});
  EXPECT_GE(List->Items()->IndexOfName("RGB: 86, 52, 18"), 0);
  EXPECT_EQ(List->SelectedColor(), 0x123456);
}

TEST_F(ColorListTest, NoColorAndTheNoneEntry) {
  List->SetOptions({ccoShowColorNone, ccoShowStandardColors, ccoShowColorNames});
  List->SetSelectedColor(clRed);
  // NoColor means that no row is selected, whereas clNone is a value with a row of its own when
  // the none entry is shown.
  List->SetSelectedColor(NoColor);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(List->SelectedColor(), NoColor);
  List->SetSelectedColor(clNone);
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(List->SelectedColor(), clNone);
  // Without the none entry clNone becomes a run-time colour.
  List->SetOptions({ccoShowStandardColors, ccoShowColorNames});
  // Selecting Red first moves the selection off clNone, so the next call has to find or add its
  // row again.
  List->SetSelectedColor(clRed);
  List->SetSelectedColor(clNone);
  // The name is made from the low three bytes of 1FFFFFFF, all FF, while the value part keeps the
  // full number.
  EXPECT_EQ(List->Items()->Strings(List->ItemIndex()), "RGB: 255, 255, 255=1FFFFFFF");
}

TEST_F(ColorListTest, ARefusedRunTimeColourIsNeitherAddedNorSelected) {
  List->RebuildColors();
  List->OnAddNewColor = [](TObject*, TColor, std::string&, bool& Accept) { Accept = false; };
  // Starting from a selected row shows that a refusal clears the selection instead of leaving Red
  // selected.
  List->SetSelectedColor(clRed);
  List->SetSelectedColor(0x123456);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_LT(List->AllColors()->IndexOfName("RGB: 86, 52, 18"), 0);
}

TEST_F(ColorListTest, TheFilterEventHidesRowsButNotTableLines) {
  // Accepts only colours without a red component: Blue passes, while Red and White are hidden.
  List->OnFilterColor = [](TObject*, TColor C, const std::string&, bool& Accept) {
    Accept = GetRValue(ColorToRGB(C)) == 0;
  };
  List->RebuildColors();
  // The full table still has all twenty lines, because the filter acts only on the rows copied
  // into the visible list.
  EXPECT_EQ(List->AllColors()->Count(), 20);
  for (const std::string& name : Names()) EXPECT_EQ(name.find("Red"), std::string::npos);
  EXPECT_LT(List->Items()->IndexOfName("White"), 0);
  EXPECT_GE(List->Items()->IndexOfName("Blue"), 0);
}

TEST_F(ColorListTest, SortOrders) {
  // The expected order is held in a member called Names; the fixture's method of that name
  // supplies the actual one.
  struct Case {
    TfcSortByOption SortBy;
    bool Grouped;
    std::vector<std::string> Names;
  };
  const std::vector<Case> cases = {
      {csoByRGB, false, {"Cream", "Yellow",  "Olive",   "Green", "Lime",   "MoneyGreen", "Teal",
                         "Aqua",  "SkyBlue", "MedGray", "Blue",  "Navy",   "Fuchsia",    "Purple",
                         "Red",   "Maroon",  "Black",   "Gray",  "Silver", "White"}},
      {csoByRGB, true, {"Cream",   "Yellow",  "Olive", "Green",   "Lime",   "MoneyGreen", "Aqua",
                        "SkyBlue", "MedGray", "Blue",  "Fuchsia", "Red",    "Maroon",     "Black",
                        "Silver",  "White",   "Teal",  "Navy",    "Purple", "Gray"}},
      {csoByName, true, {"Aqua", "Black",  "Blue",    "Cream",      "Fuchsia", "Gray",  "Green",
                         "Lime", "Maroon", "MedGray", "MoneyGreen", "Navy",    "Olive", "Purple",
                         "Red",  "Silver", "SkyBlue", "Teal",       "White",   "Yellow"}},
      {csoNone, false, StandardNames},
  };
  for (const Case& c : cases) {
    // A new list for each case keeps one sort order from influencing the next, which matters for
    // csoNone, where the table order must appear untouched.
    List = std::make_unique<TfcColorList>(nullptr);
    TfcColorListBoxOptions options{ccoShowStandardColors, ccoShowColorNames};
    if (c.Grouped) options.Include(ccoGroupSystemColors);
    List->SetOptions(options);
    List->RebuildColors();
    // The sort order is set after the table is built, so the setter itself has to rearrange
    // existing rows.
    List->SetSortBy(c.SortBy);
    EXPECT_EQ(Names(), c.Names) << c.SortBy << " grouped " << c.Grouped;
  }
}

// Equal intensities may come in any order: colours by rising average, then the greys.
TEST_F(ColorListTest, IntensityOrderPutsColoursBeforeGreysEachByRisingAverage) {
  List->RebuildColors();
  List->SetSortBy(csoByIntensity);
  ASSERT_EQ(List->Count(), 20);
  // Whole-number division makes different colours equal: Red, Lime and Blue all average 255 / 3 =
  // 85.
  auto average = [this](int Row) {
    const TColor c = List->GetItemColor(Row);
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  };
  auto grey = [this](int Row) {
    const TColor c = List->GetItemColor(Row);
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
  };
  // Sixteen rows of colours leave rows 16 to 19 for the greys, running from Black with average 0
  // to White with 255.
  for (int row = 0; row < 16; ++row) EXPECT_FALSE(grey(row)) << row;
  EXPECT_EQ(Names()[16], "Black");
  EXPECT_EQ(Names()[19], "White");
  for (int row = 1; row < 20; ++row) {
    // Where the colours give way to the greys the average falls back to 0, so that pair is not
    // compared.
    if (grey(row) != grey(row - 1)) continue;
    EXPECT_LE(average(row - 1), average(row)) << row;
  }
}

TEST_F(ColorListTest, SortingByNameWithoutGroupingIsLeftToTheListBox) {
  List->RebuildColors();
  List->SetSortBy(csoByName);
  // The list box sorts its own rows here, so the visible names run from Aqua to Yellow while the
  // full table still starts with Black.
  EXPECT_TRUE(List->Sorted());
  EXPECT_EQ(List->AllColors()->Strings(0), "Black=000000");
  EXPECT_EQ(Names().front(), "Aqua");
  EXPECT_EQ(Names().back(), "Yellow");
}

}  // namespace
