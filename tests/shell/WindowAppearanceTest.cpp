/*
 * Checks how the appearance options reach the main window: stay on top, the see-through colour,
 * translucency and the font's charset. Two static conversions are tested first without a window,
 * and the fixture's tests then rely on their results. Check boxes act through a committed change
 * event, whereas the spin edits and the charset combo act as soon as their text is set. The stored
 * "Gamer View Enable" option decides whether the normal or the gamer settings count.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/fcPanel.h"
#include "framework/Application.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

TEST(TranslucencyToAlpha, TruncatesTheOpaquePartOfFullAlpha) {
  const struct {
    double Percent;
    // The result is (100 - percent) * 255 / 100 with the fraction dropped: 30 gives 178.5 and so
    // 178. At 20 the result is exactly 204, where a floating-point product a hair too low would
    // truncate to 203.
    int Alpha;
  } cases[] = {{1, 252}, {20, 204}, {30, 178}, {95, 12}, {0, 255}, {100, 0}, {20.5, 202}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Percent);
    EXPECT_EQ(TFormRozaz::TranslucencyToAlpha(c.Percent), c.Alpha);
  }
  // Every whole percent the editors offer gives the integer result, with no rounding slip.
  for (int percent = 1; percent <= 95; ++percent)
    EXPECT_EQ(TFormRozaz::TranslucencyToAlpha(percent), (100 - percent) * 255 / 100) << percent;
}

// Case and trailing blanks count, so "greek" and "Greek " both miss. "Western" is 0 too, so a
// result of 0 does not tell a match from the fallback.
TEST(CharsetOfName, LooksEntriesUpExactlyAndFallsBackToAnsi) {
  const struct {
    const char* Name;
    int Charset;
  } cases[] = {{"Arabic", 178},   {"Greek", 161},      {"Japanese (shift-JIS)", 128},
               {"Macintosh", 77}, {"Vietnamese", 163}, {"Western", 0},
               {"greek", 0},      {"Greek ", 0},       {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TFormRozaz::CharsetOfName(c.Name), c.Charset);
  }
}

class WindowAppearanceTest : public ::testing::Test {
 protected:
  // A new window for each test matters, since the tests count on starting in the normal view and
  // fully opaque.
  void SetUp() override { CreateMainWindow(); }
  void TearDown() override { FreeMainWindow(); }
  TwwInspectorItem* Item(const char* Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }
  // Stores the text without calling OnItemChanged itself; the tests use it to choose the view
  // before they commit another option.
  void SetOption(const char* Key, bool On) { Item(Key)->SetEditText(On ? "True" : "False"); }
  // Commits a check box the way the inspector does: value first, then its change event.
  void Commit(const char* Key, bool On) {
    SetOption(Key, On);
    TwwInspectorItem* item = Item(Key);
    ASSERT_TRUE(item->OnItemChanged) << Key;
    item->OnItemChanged(FormRozaz->InspectorOptions, item, On ? "True" : "False");
  }
  TwwDBSpinEdit* Spin(const char* Name) {
    return dynamic_cast<TwwDBSpinEdit*>(FormRozaz->FindComponent(Name));
  }
};

TEST_F(WindowAppearanceTest, StayOnTopFollowsTheOptionOfTheViewInForce) {
  Commit("Always on top", true);
  EXPECT_EQ(FormRozaz->FormStyle(), fsStayOnTop);
  Commit("Always on top", false);
  EXPECT_EQ(FormRozaz->FormStyle(), fsNormal);
  // The gamer option is ignored in the normal view...
  Commit("Always on top Gamer", true);
  EXPECT_EQ(FormRozaz->FormStyle(), fsNormal);
  // ...and the normal one in the gamer view.
  SetOption("Gamer View Enable", true);
  // The gamer option still holds "True" from its commit above, yet the style stays normal:
  // committing one view's option does not apply the other's.
  Commit("Always on top", true);
  EXPECT_EQ(FormRozaz->FormStyle(), fsNormal);
  Commit("Always on top Gamer", true);
  EXPECT_EQ(FormRozaz->FormStyle(), fsStayOnTop);
  Commit("Always on top Gamer", false);
  EXPECT_EQ(FormRozaz->FormStyle(), fsNormal);
}

TEST_F(WindowAppearanceTest, TransparencyMakesTheVideoSurroundColourSeeThroughInBothViews) {
  // The panel's colour and the transparent colour must stay equal, because the window is
  // see-through only where that exact colour is painted.
  EXPECT_EQ(FormRozaz->fcPanelVideo->Color(), FormRozaz->TransparentColorValue());
  EXPECT_EQ(FormRozaz->TransparentColorValue(), TColor(0xFFFBF1));
  for (bool gamer : {false, true}) {
    SCOPED_TRACE(gamer);
    SetOption("Gamer View Enable", gamer);
    Commit("Transparency", true);
    EXPECT_TRUE(FormRozaz->TransparentColor());
    Commit("Transparency", false);
    EXPECT_FALSE(FormRozaz->TransparentColor());
  }
}

TEST_F(WindowAppearanceTest, TranslucencyValueWaitsForTheSwitchThenFollowsTheEditor) {
  TwwDBSpinEdit* spin = Spin("wwDBSpinEditTranslucent");
  ASSERT_NE(spin, nullptr);
  spin->SetText("50");
  EXPECT_FALSE(FormRozaz->AlphaBlend());
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 255);
  spin->SetText("20");
  // Switching on picks up the 20 already in the editor, giving 204; from then on a new text acts
  // at once, as 50 does with 127.5 cut to 127.
  Commit("Translucent", true);
  EXPECT_TRUE(FormRozaz->AlphaBlend());
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 204);
  spin->SetText("50");
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 127);
  // A value typed past the editor's limits is held to them instead of hiding the window.
  spin->SetText("100");
  // 100 is held to 95, and 5 * 255 / 100 = 12.75 becomes 12; unheld it would give 0, an invisible
  // window.
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 12);
  Commit("Translucent", false);
  EXPECT_FALSE(FormRozaz->AlphaBlend());
}

TEST_F(WindowAppearanceTest, EachTranslucencyPairActsOnlyInItsOwnView) {
  TwwDBSpinEdit* gamerSpin = Spin("wwDBSpinEditTranslucentGamer");
  ASSERT_NE(gamerSpin, nullptr);
  Commit("Translucent Gamer", true);
  gamerSpin->SetText("90");
  EXPECT_FALSE(FormRozaz->AlphaBlend());
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 255);

  SetOption("Gamer View Enable", true);
  gamerSpin->SetText("30");
  // Committed again because the earlier commit fell in the normal view, where it had no effect.
  Commit("Translucent Gamer", true);
  EXPECT_TRUE(FormRozaz->AlphaBlend());
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 178);
  gamerSpin->SetText("90");
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 25);
  // The normal pair leaves the gamer view's translucency alone.
  Commit("Translucent", false);
  // Had this 60 leaked into the gamer view, the value would be 102 instead of 25.
  Spin("wwDBSpinEditTranslucent")->SetText("60");
  EXPECT_TRUE(FormRozaz->AlphaBlend());
  EXPECT_EQ(FormRozaz->AlphaBlendValue(), 25);
}

TEST_F(WindowAppearanceTest, CharsetEditorSetsTheWindowFontCharset) {
  auto* combo = dynamic_cast<TwwDBComboBox*>(FormRozaz->FindComponent("wwDBComboBoxCharSet"));
  ASSERT_NE(combo, nullptr);
  combo->SetText("Greek");
  EXPECT_EQ(FormRozaz->Font()->Charset(), 161);
  // Controls that take their parent's font follow it.
  EXPECT_EQ(FormRozaz->fcPanelVideo->Font()->Charset(), 161);
  combo->SetText("Cyrillic");
  EXPECT_EQ(FormRozaz->Font()->Charset(), 204);
  // Tried after Cyrillic, so that an unknown name is seen to reset the charset and not merely keep
  // the last one.
  combo->SetText("Klingon");
  EXPECT_EQ(FormRozaz->Font()->Charset(), ANSI_CHARSET);
}

}  // namespace
