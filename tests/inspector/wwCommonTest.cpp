/*
 * Tests the helper routines that need no window: class ancestry, properties reached by name,
 * picture masks kept in a string list, and small numeric and text functions. Two local classes
 * publish the properties being looked up, and a plain TObject serves as the object that has none.
 * The lookups must answer with false, zero, null or an empty string when a property is missing.
 * The mask test is one sequence in which each step works on the entry left by the step before.
 */
#include <gtest/gtest.h>

#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "inspector/wwCommon.h"
#include "inspector/wwIntl.h"
#include "inspector/wwPictureMaskRoutines.h"

namespace {

// A class that publishes some of the properties the routines look for.
class TPublishingEdit : public TObject {
  FW_CLASS(TPublishingEdit, TObject)
 public:
  bool Transparent = false;
  bool ReadOnly = false;
  int BorderStyle = 1;
  TStringList PictureMasks;
};

// Adds a second transparency property to the inherited one, so a test can set the two to different
// values.
class TAlwaysTransparentEdit : public TPublishingEdit {
  FW_CLASS(TAlwaysTransparentEdit, TPublishingEdit)
 public:
  bool AlwaysTransparent = false;
};

// Registers the accessors during static initialisation. Ordinal properties travel as int64_t, so
// the Boolean setters turn any nonzero value into true; the object property hands out a pointer to
// the member itself.
const bool Published = [] {
  PublishOrdProp<TPublishingEdit>(
      "Transparent", tkEnumeration, [](TPublishingEdit* e) { return e->Transparent; },
      [](TPublishingEdit* e, int64_t v) { e->Transparent = v != 0; });
  PublishOrdProp<TPublishingEdit>(
      "ReadOnly", tkEnumeration, [](TPublishingEdit* e) { return e->ReadOnly; },
      [](TPublishingEdit* e, int64_t v) { e->ReadOnly = v != 0; });
  PublishOrdProp<TPublishingEdit>(
      "BorderStyle", tkEnumeration, [](TPublishingEdit* e) { return e->BorderStyle; },
      [](TPublishingEdit* e, int64_t v) { e->BorderStyle = static_cast<int>(v); });
  PublishObjectProp<TPublishingEdit>("PictureMasks",
                                     [](TPublishingEdit* e) { return &e->PictureMasks; });
  PublishOrdProp<TAlwaysTransparentEdit>(
      "AlwaysTransparent", tkEnumeration,
      [](TAlwaysTransparentEdit* e) { return e->AlwaysTransparent; },
      [](TAlwaysTransparentEdit* e, int64_t v) { e->AlwaysTransparent = v != 0; });
  return true;
}();

TEST(wwCommonTest, ClassNameInheritsWalksTheAncestryIgnoringCase) {
  EXPECT_TRUE(ClassNameInherits(TAlwaysTransparentEdit::StaticClassInfo(), "tpublishingedit"));
  EXPECT_TRUE(ClassNameInherits(TAlwaysTransparentEdit::StaticClassInfo(), "TOBJECT"));
  EXPECT_FALSE(ClassNameInherits(TPublishingEdit::StaticClassInfo(), "TAlwaysTransparentEdit"));
  EXPECT_FALSE(ClassNameInherits(nullptr, "TObject"));
  EXPECT_TRUE(IsEditControlTypeName("lookupcombo"));
  EXPECT_FALSE(IsEditControlTypeName("Edit"));
}

TEST(wwCommonTest, PropertiesByName) {
  TPublishingEdit edit;
  TObject plain;
  EXPECT_FALSE(IsControlTransparent(&plain));
  EXPECT_FALSE(IsControlTransparent(nullptr));
  edit.Transparent = true;
  EXPECT_TRUE(IsControlTransparent(&edit));

  // A class that publishes AlwaysTransparent answers with it alone.
  TAlwaysTransparentEdit always;
  always.Transparent = true;
  EXPECT_FALSE(IsControlTransparent(&always));
  always.AlwaysTransparent = true;
  EXPECT_TRUE(IsControlTransparent(&always));

  EXPECT_TRUE(SetReadOnlyProp(&edit, true));
  EXPECT_TRUE(edit.ReadOnly);
  EXPECT_FALSE(SetReadOnlyProp(&plain, true));
  EXPECT_TRUE(HasBorderStyle(&edit));
  EXPECT_TRUE(SetBorderStyleProp(&edit, false));
  EXPECT_FALSE(HasBorderStyle(&edit));
  // The lookup ignores case. A missing property also reads as 0, so the result alone does not tell
  // the two apart.
  EXPECT_EQ(GetOrdPropByName(&edit, "borderstyle"), 0);
  EXPECT_EQ(GetOrdPropByName(&edit, "Nothing"), 0);
  EXPECT_FALSE(GetWantReturnsProp(&edit));
  // The very list inside the object is returned, not a copy, which lets the mask routines edit it
  // in place.
  EXPECT_EQ(GetPictureMasksList(&edit), &edit.PictureMasks);
  EXPECT_EQ(GetPictureMasksList(&plain), nullptr);
  EXPECT_EQ(GetPictureMasksList(nullptr), nullptr);
  // DataField is a windowed control's property only.
  EXPECT_FALSE(SetDataFieldProp(&edit, "Name"));
  EXPECT_EQ(GetDataFieldProp(&edit), "");
}

TEST(wwCommonTest, FieldPictureMasksLiveInThePictureMasksList) {
  TPublishingEdit table;
  // Starts with leftover text to show that a field without an entry clears the mask and sets both
  // flags to true.
  std::string mask = "stale";
  bool autoFill = false, flag2 = false;
  GetFieldPictureMask(&table, "Phone", true, mask, autoFill, flag2);
  EXPECT_EQ(mask, "");
  EXPECT_TRUE(autoFill);
  EXPECT_TRUE(flag2);

  SetFieldPictureMask(&table, "Phone", "###-####", false, true, false, false, false);
  ASSERT_EQ(table.PictureMasks.Count(), 1);
  // An entry is the field name, the mask and two flags as T or F, joined by tabs.
  EXPECT_EQ(table.PictureMasks.Strings(0), "Phone\t###-####\tF\tT");
  GetFieldPictureMask(&table, "PHONE", false, mask, autoFill, flag2);
  EXPECT_EQ(mask, "###-####");
  EXPECT_FALSE(autoFill);
  EXPECT_TRUE(flag2);

  // Keeping the entry's mask while changing a flag.
  SetFieldPictureMask(&table, "phone", "", true, true, true, false, true);
  EXPECT_EQ(table.PictureMasks.Strings(0), "phone\t###-####\tT\tT");
  // An empty resulting mask deletes the entry; an empty new mask adds none.
  SetFieldPictureMask(&table, "Phone", "", true, true, false, false, false);
  EXPECT_EQ(table.PictureMasks.Count(), 0);
  SetFieldPictureMask(&table, "Phone", "", true, true, false, false, false);
  EXPECT_EQ(table.PictureMasks.Count(), 0);
}

TEST(wwCommonTest, IsValidPictureTextWantsCompleteTexts) {
  // An empty text passes even though the mask asks for three digits; a text that has been begun
  // must be complete.
  EXPECT_TRUE(IsValidPictureText("###", ""));
  EXPECT_TRUE(IsValidPictureText("###", "123"));
  EXPECT_FALSE(IsValidPictureText("###", "12"));
  EXPECT_FALSE(IsValidPictureText("###-####", "555"));
}

TEST(wwCommonTest, SmallHelpers) {
  // The value is multiplied by the second argument and divided by 96, then rounded: 77 x 120 / 96
  // = 96.25 gives 96, and the negative value mirrors it.
  EXPECT_EQ(MulDiv96(77, 120), 96);
  EXPECT_EQ(MulDiv96(24, 120), 30);
  EXPECT_EQ(MulDiv96(-77, 120), -96);
  EXPECT_EQ(ClampInt(-5, 0, 10), 0);
  EXPECT_EQ(ClampInt(15, 0, 10), 10);
  EXPECT_EQ(ClampInt(5, 10, 0), 10);  // Min wins over a smaller Max below Min
  EXPECT_EQ(RectWidth(Rect(2, 3, 12, 8)), 10);
  EXPECT_EQ(RectHeight(Rect(2, 3, 12, 8)), 5);
  EXPECT_EQ(BoolToTF(true) + BoolToTF(false), "TF");
  EXPECT_EQ(GetFilterMemoSize(), GlobalIntl()->FilterMemoSize);
  for (char c : {'\b', ' ', '.', '0', 'a', 'o'}) EXPECT_TRUE(IsGridEditChar(c)) << c;
  for (char c : {'\t', '-', '/', 'p', 'z'}) EXPECT_FALSE(IsGridEditChar(c)) << c;

  TStringList lines;
  EXPECT_EQ(StringListToPChar(&lines, true), "");
  lines.Add("a");
  lines.Add("b c");
  // The flag picks a space or a line break as separator, and none follows the last line.
  EXPECT_EQ(StringListToPChar(&lines, true), "a b c");
  EXPECT_EQ(StringListToPChar(&lines, false), "a\r\nb c");
}

}  // namespace
