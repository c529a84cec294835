// The font combo: it lists the installed families with their marks, chooses by name and by
// typing, keeps the recent fonts at the top above a line, and shows a sample of the font
// under the selection as the hint while the pointer is over the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/fcFontCombo.h"
#include "controls/fcToolTip.h"
#include "framework/Application.h"
#include "framework/ApplicationHint.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcComboDriver.h"

namespace {

// A fixed list of families, so that no test depends on the fonts the machine has: more
// rows than the list shows at once, the DejaVu families (always installed, drawn in the hint
// tests) among families that may or may not be installed.
const std::vector<std::string> kFamilies = {
    "Bitstream Vera Sans", "Cantarell",    "Cousine",         "DejaVu Sans",
    "DejaVu Sans Mono",    "DejaVu Serif", "Droid Sans",      "Gentium",
    "Inconsolata",         "Lato",         "Liberation Sans", "Ubuntu"};

class FontComboTest : public testing::Test, protected FcComboDriver {
 protected:
  void SetUp() override {
    fcSetFontFamilySource([] { return kFamilies; });
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 360, 420);
    Combo = new TfcFontCombo(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 200, 21);
    Form->Show();
    Combo->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override {
    delete Form;
    fcSetFontFamilySource(nullptr);
    Application->HintPause = 500;
  }

  void Open() {
    ClickButtonOf(Combo);
    ASSERT_TRUE(Combo->IsDroppedDown());
  }
  // Opens the list, finds the family by typing its name and takes it with Enter.
  void Choose(const std::string& Family) {
    Open();
    Combo->SelectAll();
    Type(Family);
    Key(VK_RETURN);
  }
  TfcTreeNode* Node(const std::string& Text) {
    return Combo->TreeView()->FindNodeByText(Combo->Items(), Text, false);
  }
  void Hover(TfcTreeNode* Node) {
    Node->MakeVisible();
    const TRect r = Node->DisplayRect(true);
    const int y = (r.Top + r.Bottom) / 2;
    TestInput::MouseMove(Combo->TreeView(), r.Left + 3, y - 1);
    TestInput::MouseMove(Combo->TreeView(), r.Left + 3, y);
    Settle();
  }
  std::vector<std::string> NodeTexts() {
    std::vector<std::string> texts;
    for (TfcTreeNode* n = Combo->Items()->GetFirstNode(); n; n = n->GetNext())
      texts.push_back(n->Text());
    return texts;
  }
  std::vector<std::string> Recent() {
    std::vector<std::string> lines;
    for (int i = 0; i < Combo->RecentFonts()->Count(); ++i)
      lines.push_back(Combo->RecentFonts()->Strings(i));
    return lines;
  }
  // The box of the pixels in a rectangle of the shot that differ from Background.
  static TRect Ink(TBitmap* Shot, TRect Area, TColor Background) {
    TRect ink = Rect(Area.Right, Area.Bottom, Area.Left, Area.Top);
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x)
        if (ColorToRGB(Shot->Canvas()->Pixels(x, y)) != ColorToRGB(Background)) {
          ink.Left = std::min(ink.Left, x);
          ink.Top = std::min(ink.Top, y);
          ink.Right = std::max(ink.Right, x + 1);
          ink.Bottom = std::max(ink.Bottom, y + 1);
        }
    return ink;
  }
  bool ToolTipShows(const std::string& Text) {
    return TestInput::WaitUntil(
        [&] { return ApplicationHintWindow() && ApplicationHintWindow()->Caption() == Text; });
  }

  TfcFontCombo* Combo = nullptr;
};

TEST_F(FontComboTest, TheListHoldsEveryFamilyMarkedByItsKind) {
  Screen->SetCursor(crHandPoint);
  EXPECT_EQ(Combo->Items()->Count(), 0);
  Open();
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(NodeTexts(), kFamilies);
  for (TfcTreeNode* n = Combo->Items()->GetFirstNode(); n; n = n->GetNext())
    EXPECT_EQ(n->ImageIndex(), fcFontTypeImageIndex(fcFamilyFontType(n->Text()))) << n->Text();
  // The DejaVu families are installed and scalable: the outline mark.
  EXPECT_EQ(Node("DejaVu Sans")->ImageIndex(), 0);
  EXPECT_EQ(Combo->TreeView()->Images(), fcFontImageList());
  // The mark is painted at the start of the row.
  std::unique_ptr<TBitmap> shot = TestInput::Grab(Combo->TreeView());
  const TRect row = Node("DejaVu Sans")->DisplayRect(false);
  const TRect mark = Ink(shot.get(), Rect(0, row.Top, 24, row.Bottom), Combo->TreeView()->Color());
  EXPECT_GT(mark.Width(), 8);
  EXPECT_GT(mark.Height(), 6);
}

TEST_F(FontComboTest, WithoutAFixedSourceTheListHoldsTheScreensFamilies) {
  fcSetFontFamilySource(nullptr);
  Open();
  std::vector<std::string> listed = NodeTexts();
  std::vector<std::string> installed;
  for (int i = 0; i < Screen->Fonts()->Count(); ++i)
    installed.push_back(Screen->Fonts()->Strings(i));
  std::sort(listed.begin(), listed.end());
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(listed, installed);
  Key(VK_ESCAPE);
}

TEST_F(FontComboTest, MarksFollowTheKindOfFont) {
  EXPECT_EQ(fcFontTypeImageIndex(fcTrueTypeFont), 0);
  EXPECT_EQ(fcFontTypeImageIndex(fcDeviceFont), 1);
  EXPECT_EQ(fcFontTypeImageIndex(fcOtherFont), -1);
  // Past the list's two images: a raster font shows no mark.
  EXPECT_GE(fcFontTypeImageIndex(fcRasterFont), fcFontImageList()->Count());
  EXPECT_EQ(fcFamilyFontType("DejaVu Sans"), fcTrueTypeFont);
}

TEST_F(FontComboTest, AFamilyIsChosenByNameOrByTyping) {
  Combo->SetPreLoad(true);
  Combo->RecreateWnd();
  Settle();
  ASSERT_GT(Combo->Items()->Count(), 0);
  Combo->TreeView()->SelectNode(Node("dejavu serif"));
  EXPECT_EQ(Combo->SelectedFontName(), "DejaVu Serif");
  Combo->SelectAll();
  Type("dejavu sans m");
  EXPECT_EQ(Combo->Text(), "DejaVu Sans Mono");
  EXPECT_EQ(Combo->SelectedFontName(), "DejaVu Sans Mono");
  EXPECT_FALSE(Combo->IsDroppedDown());
}

// An option row's font editor has its window made again whenever the row places it.
TEST_F(FontComboTest, APreloadedListHoldsEachFamilyOnceAfterItsWindowIsMadeAgain) {
  Combo->SetPreLoad(true);
  for (int i = 0; i < 3; ++i) {
    Combo->RecreateWnd();
    Settle();
  }
  Open();
  EXPECT_EQ(NodeTexts(), kFamilies);
  Key(VK_ESCAPE);
}

TEST_F(FontComboTest, ChosenFontsAreRepeatedAtTheTopMostRecentFirstWithoutDuplicates) {
  const int families = static_cast<int>(kFamilies.size());
  Choose("DejaVu Serif");
  EXPECT_EQ(Combo->Text(), "DejaVu Serif");
  EXPECT_EQ(Recent(), std::vector<std::string>({"DejaVu Serif"}));
  TfcTreeNode* first = Combo->Items()->GetFirstNode();
  EXPECT_EQ(first->Text(), "DejaVu Serif");
  EXPECT_TRUE(static_cast<TfcFontPopupNode*>(first)->IsRecent);
  EXPECT_EQ(Combo->TreeView()->Selected(), first);
  EXPECT_EQ(Combo->SelectedFontName(), "DejaVu Serif");
  Choose("Lato");
  Choose("DejaVu Serif");
  EXPECT_EQ(Recent(), std::vector<std::string>({"DejaVu Serif", "Lato"}));
  EXPECT_EQ(Combo->Items()->Count(), families + 2);
  // The recent copies keep the marks of their families.
  EXPECT_EQ(Combo->Items()->GetFirstNode()->ImageIndex(), 0);
}

TEST_F(FontComboTest, MaxMRUBoundsTheRecentFonts) {
  struct Case {
    int MaxMRU;
    size_t Kept;
  };
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 1}}) {
    Combo->RecentFonts()->Clear();
    Combo->SetMaxMRU(c.MaxMRU);
    Choose("Lato");
    Choose("DejaVu Serif");
    EXPECT_EQ(Recent().size(), c.Kept) << c.MaxMRU;
    EXPECT_EQ(Combo->SelectedFontName(), "DejaVu Serif") << c.MaxMRU;
  }
}

TEST_F(FontComboTest, SettingTheRecentFontsKeepsTheChosenFamilySelected) {
  Choose("Lato");
  TStringList recent;
  recent.Add("DejaVu Serif");
  recent.Add("DejaVu Sans");
  Combo->SetRecentFonts(&recent);
  EXPECT_EQ(Combo->SelectedFontName(), "Lato");
  EXPECT_EQ(Combo->Items()->GetFirstNode()->Text(), "DejaVu Serif");
}

TEST_F(FontComboTest, ALineSeparatesTheRecentFontsFromTheFamilies) {
  Choose("Lato");
  Choose("DejaVu Serif");
  Open();
  TfcPopupTreeView* tree = Combo->TreeView();
  std::unique_ptr<TBitmap> shot = TestInput::Grab(tree);
  const int x = tree->ClientWidth() - 3;
  const TRect lastRecent = Combo->Items()->GetFirstNode()->GetNext()->DisplayRect(false);
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(x, lastRecent.Bottom - 2)), ColorToRGB(clBtnShadow));
  const TRect family = Combo->Items()->Items(3)->DisplayRect(false);
  EXPECT_NE(ColorToRGB(shot->Canvas()->Pixels(x, family.Bottom - 2)), ColorToRGB(clBtnShadow));
  Key(VK_ESCAPE);
}

TEST_F(FontComboTest, HoveringARowShowsTheFamilyAsAHintInItsOwnFont) {
  Application->HintPause = 20;
  Open();
  TfcTreeNode* serif = Node("DejaVu Serif");
  Hover(serif);
  EXPECT_EQ(Combo->TreeView()->Hint(), "DejaVu Serif");
  EXPECT_EQ(fcToolTipFont()->Name(), "DejaVu Serif");
  EXPECT_EQ(fcToolTipFont()->Size(), 12);
  ASSERT_TRUE(ToolTipShows("DejaVu Serif"));
  EXPECT_TRUE(TestInput::WaitUntilIdle(10000)) << "the painted tip asks for no paint again";
  THintWindow* tip = ApplicationHintWindow();
  EXPECT_EQ(tip->ClassName(), "TfcToolTip");
  // The sample is drawn at 12 points: taller than the same text in the list's row.
  std::unique_ptr<TBitmap> tipShot = TestInput::Grab(tip);
  const TRect tipInk =
      Ink(tipShot.get(), Rect(2, 2, tip->Width() - 2, tip->Height() - 2), tip->Color());
  std::unique_ptr<TBitmap> treeShot = TestInput::Grab(Combo->TreeView());
  const TRect row = serif->DisplayRect(true);
  const TRect rowInk = Ink(
      treeShot.get(), Rect(row.Left + 2, row.Top + 1, row.Right - 1, row.Bottom - 1), clHighlight);
  EXPECT_GT(tipInk.Height(), rowInk.Height() + 2);
  EXPECT_GT(tipInk.Width(), rowInk.Width());
  Key(VK_ESCAPE);
  EXPECT_EQ(ApplicationHintWindowClass(), HintWindowClassOf<THintWindow>());
}

TEST_F(FontComboTest, AComboFreedWhileOpenGivesTheApplicationItsHintsBack) {
  Combo->SetImmediateHints(true);
  Application->HintPause = 300;
  Open();
  Hover(Node("Lato"));
  EXPECT_EQ(ApplicationHintWindowClass(), HintWindowClassOf<TfcToolTip>());
  EXPECT_EQ(Application->HintPause, 0);
  delete Combo;
  EXPECT_EQ(ApplicationHintWindowClass(), HintWindowClassOf<THintWindow>());
  EXPECT_EQ(Application->HintPause, 300);
}

TEST_F(FontComboTest, TheHintIsMeasuredInTheFontUnderTheSelection) {
  Application->HintPause = 20;
  std::string sample;
  Combo->OnGenerateFontHint = [&](TfcCustomFontCombo*, const std::string&, std::string& Hint,
                                  TFont*) { Hint = sample; };
  Open();
  // The hint follows the selection: it is made again when the selection comes to the family.
  auto tipWidth = [&](const std::string& Family, const std::string& Text) {
    Hover(Node("Lato"));
    sample = Text;
    Hover(Node(Family));
    EXPECT_TRUE(ToolTipShows(Text)) << Family;
    return ApplicationHintWindow() ? ApplicationHintWindow()->Width() : 0;
  };
  const int monoNarrow = tipWidth("DejaVu Sans Mono", "iiiiiiii");
  const int monoWide = tipWidth("DejaVu Sans Mono", "MMMMMMMM");
  const int serifNarrow = tipWidth("DejaVu Serif", "iiiiiiii");
  const int serifWide = tipWidth("DejaVu Serif", "MMMMMMMM");
  EXPECT_EQ(monoNarrow, monoWide);
  EXPECT_LT(serifNarrow, serifWide);
  Key(VK_ESCAPE);
}

TEST_F(FontComboTest, AHandlerRejectingEveryFontLeavesTheListEmptyAndTheLoadIsTriedAgain) {
  int offered = 0;
  Combo->OnAddFont = [&](TfcCustomFontCombo*, const std::string&, TfcComboFontType, bool& Accept) {
    ++offered;
    Accept = false;
  };
  Open();
  EXPECT_EQ(Combo->Items()->Count(), 0);
  Key(VK_ESCAPE);
  const int first = offered;
  EXPECT_EQ(first, static_cast<int>(kFamilies.size()));
  Open();
  EXPECT_EQ(offered, 2 * first);
  Key(VK_ESCAPE);
}

TEST_F(FontComboTest, RecentCopiesStayMarkedWhenTheListWindowIsMadeAgain) {
  Choose("Lato");
  Choose("DejaVu Serif");
  Combo->TreeView()->RecreateWnd();
  Combo->TreeView()->HandleNeeded();
  EXPECT_EQ(NodeTexts()[0], "DejaVu Serif");
  EXPECT_EQ(NodeTexts()[1], "Lato");
  Choose("DejaVu Sans");
  EXPECT_EQ(Recent(), std::vector<std::string>({"DejaVu Sans", "DejaVu Serif", "Lato"}));
  EXPECT_EQ(Combo->Items()->Count(), static_cast<int>(kFamilies.size()) + 3);
}

// A saved font this system lacks has no mark to show: its name starts where the mark would
// stand instead of after a gap.
TEST_F(FontComboTest, ANameOfNoListedFamilyTakesTheMarksRoom) {
  Combo->SetPreLoad(true);
  Combo->RecreateWnd();
  Settle();
  const int room = fcFontImageList()->Width() + 2;
  const auto inkLeft = [this] {
    Settle();
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Combo);
    const int buttonLeft = Combo->Button()->Parent()->Left();
    return Ink(shot.get(), Rect(2, 3, buttonLeft, Combo->ClientHeight() - 3), clWindow).Left;
  };
  Combo->SetText("Verdana Unlisted");
  EXPECT_LT(inkLeft(), room) << "no gap before the name";
}

}  // namespace
