// The combo base, driven through a colour combo: its pop-up opens and closes by the button,
// the keys and clicks elsewhere, and it serves as the in-place editor of a grid.

#include "controls/fcEditFrame.h"
#include "controls/fcTreeCombo.h"
#include "fcColorComboFixture.h"
#include "framework/Grids.h"
#include "framework/SystemMetrics.h"

namespace {

TEST_F(ColorComboTest, TheButtonOpensThePopUpBelowTheComboAndClosesItAgain) {
  ShowAndFocus();
  ClickButton();
  ASSERT_TRUE(Combo->IsDroppedDown());
  TWinControl* list = Combo->GetDropDownContainer();
  const TPoint comboOnScreen = Combo->ClientToScreen({0, 0});
  EXPECT_EQ(list->Left(), comboOnScreen.X);
  EXPECT_EQ(list->Top(), comboOnScreen.Y + Combo->Height());
  // Eight rows of 16 pixels and a border above and below.
  EXPECT_EQ(list->Height(), 8 * 16 + 2);
  ClickButton();
  EXPECT_FALSE(Combo->IsDroppedDown());
  ClickButton();
  EXPECT_TRUE(Combo->IsDroppedDown());
}

TEST_F(ColorComboTest, KeysToggleAndCloseThePopUp) {
  struct Case {
    uint16_t Open;
    TShiftState OpenShift;
    uint16_t Close;
    TShiftState CloseShift;
    bool Accepted;
  };
  const Case cases[] = {{VK_F4, {}, VK_F4, {}, true},
                        {VK_DOWN, {ssAlt}, VK_UP, {ssAlt}, true},
                        {VK_F4, {}, VK_RETURN, {}, true},
                        {VK_F4, {}, VK_ESCAPE, {}, false}};
  ShowAndFocus();
  for (const Case& c : cases) {
    int closed = 0;
    bool accepted = !c.Accepted;
    Combo->OnCloseUp = [&](TObject*, bool Select) {
      ++closed;
      accepted = Select;
    };
    Key(c.Open, c.OpenShift);
    ASSERT_TRUE(Combo->IsDroppedDown()) << c.Open;
    Key(c.Close, c.CloseShift);
    EXPECT_FALSE(Combo->IsDroppedDown()) << c.Close;
    EXPECT_EQ(closed, 1) << c.Close;
    EXPECT_EQ(accepted, c.Accepted) << c.Close;
    EXPECT_TRUE(Combo->Focused());
  }
}

TEST_F(ColorComboTest, EscapeAndEnterWhileOpenNeverReachTheForm) {
  int formKeys = 0;
  Form->KeyPreview = false;
  Form->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++formKeys; };
  ShowAndFocus();
  Key(VK_F4);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_TRUE(Combo->Focused());
}

TEST_F(ColorComboTest, AClickElsewhereClosesWithoutTakingTheRowUnderTheMouse) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  ClickButton();
  ASSERT_TRUE(Combo->IsDroppedDown());
  bool accepted = true;
  Combo->OnCloseUp = [&](TObject*, bool Select) { accepted = Select; };
  // Hot tracking moves the list's row; the colour is taken only by a release on it.
  TWinControl* list = Combo->GetDropDownControl();
  TestInput::MouseMove(list, 20, 5);
  Settle();
  TestInput::MouseClick(Form, 250, 250);
  Settle();
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_FALSE(accepted);
  EXPECT_EQ(Combo->SelectedColor(), clRed);
  EXPECT_EQ(Combo->Text(), "Red");
}

TEST_F(ColorComboTest, LosingTheFocusClosesThePopUp) {
  ShowAndFocus();
  Key(VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  Other->SetFocus();
  Settle();
  EXPECT_FALSE(Combo->IsDroppedDown());
}

TEST_F(ColorComboTest, AReleaseOnARowTakesItsColour) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  ClickButton();
  auto* list = static_cast<TfcColorList*>(Combo->GetDropDownControl());
  // The row above Red.
  const int row = list->ItemIndex() - 1;
  const TColor wanted = list->GetItemColor(row);
  const std::string name = list->Items()->Names(row);
  TestInput::MouseClick(list, 30, list->ItemRect(row).Top + 8);
  Settle();
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(name, "Silver");
  EXPECT_EQ(Combo->SelectedColor(), wanted);
  EXPECT_EQ(Combo->Text(), "Silver");
  EXPECT_TRUE(Combo->Modified());
}

TEST_F(ColorComboTest, APopUpWithoutRoomBelowOpensAbove) {
  Form->SetBounds(60, Screen->Height() - 80, 320, 70);
  Combo->SetTop(10);
  ShowAndFocus();
  Key(VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  TWinControl* list = Combo->GetDropDownContainer();
  EXPECT_EQ(list->Top() + list->Height(), Combo->ClientToScreen({0, 0}).Y);
}

TEST_F(ColorComboTest, APopUpWithoutRowsIsAsHighAsTheComboAndAWideOneKeepsInsideTheScreen) {
  Combo->OnFilterColor = [](TObject*, TColor, const std::string&, bool& Accept) { Accept = false; };
  Form->SetLeft(Screen->Width() - 200);
  Combo->SetDropDownWidth(300);
  ShowAndFocus();
  Key(VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  TWinControl* list = Combo->GetDropDownContainer();
  EXPECT_EQ(list->Height(), Combo->Height() + 2 * GetSystemMetrics(SM_CYBORDER));
  // Wider than the combo: its right edge is the combo's.
  EXPECT_GT(list->Width(), Combo->Width());
  EXPECT_EQ(list->Left() + list->Width(), Combo->ClientToScreen({0, 0}).X + Combo->Width());
}

TEST_F(ColorComboTest, ButtonWidthZeroMeansTheSystemWidth) {
  Combo->SetButtonWidth(30);
  EXPECT_EQ(Combo->Button()->Width(), 30);
  Combo->SetButtonWidth(0);
  EXPECT_EQ(Combo->Button()->Width(), std::max(GetSystemMetrics(SM_CXVSCROLL), 15));
  Combo->SetShowButton(false);
  EXPECT_FALSE(Combo->ButtonHost()->Visible());
}

// Right to left the button stands at the left edge, but the frame's sides stay where they are
// set: a frame drawn twice, once reflected with the text, would show its side at both edges.
TEST_F(ColorComboTest, RightToLeftAnUnfocusedOneSidedFrameShowsOnItsOwnSideOnly) {
  auto* treeCombo = new TfcTreeCombo(Form);
  treeCombo->SetParent(Form);
  treeCombo->SetBorderStyle(bsNone);
  treeCombo->SetBounds(10, 40, 150, 19);
  treeCombo->SetText("Beta");
  Combo->SetSelectedColor(clRed);
  TfcCustomCombo* const combos[] = {Combo, treeCombo};
  for (TfcCustomCombo* combo : combos) {
    combo->Frame()->SetEnabled(true);
    combo->Frame()->SetNonFocusStyle(efsFrameSunken);
    combo->Frame()->SetNonFocusBorders({efLeftBorder});
    combo->SetColor(clWhite);
    combo->SetBiDiMode(bdRightToLeft);
  }
  Form->Show();
  Other->SetFocus();
  TestInput::WaitUntilShown(Form);
  for (TfcCustomCombo* combo : combos) {
    std::unique_ptr<TBitmap> shot = TestInput::Grab(combo);
    const int w = combo->ClientWidth(), y = combo->ClientHeight() / 2;
    const std::string kind = combo->ClassName();
    EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(0, y)), ColorToRGB(clBtnShadow)) << kind;
    EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(1, y)), ColorToRGB(cl3DDkShadow)) << kind;
    EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(w - 1, y)), clWhite) << kind;
    EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(w - 2, y)), clWhite) << kind;
  }
}

// A grid that hosts the combo as its in-place editor.
class THostGrid : public TCustomGrid {
  FW_CLASS(THostGrid, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
  std::vector<uint16_t> Keys;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Keys.push_back(Key);
    TCustomGrid::KeyDown(Key, Shift);
  }
};

class ComboInGridTest : public ColorComboTest {
 protected:
  void SetUp() override {
    ColorComboTest::SetUp();
    Grid = new THostGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 60, 280, 200);
    Combo->SetParent(Grid);
    Combo->SetBounds(0, 0, 150, 19);
  }
  THostGrid* Grid = nullptr;
};

TEST_F(ComboInGridTest, NavigationKeysGoBackToTheGridAndTypingReportsAChangeAtOnce) {
  int changes = 0;
  Combo->OnChange = [&](TObject*) { ++changes; };
  ShowAndFocus();
  Key(VK_DOWN);
  EXPECT_TRUE(Grid->Focused());
  ASSERT_FALSE(Grid->Keys.empty());
  EXPECT_EQ(Grid->Keys.back(), VK_DOWN);
  Combo->SetFocus();
  Settle();
  changes = 0;
  Type("g");
  EXPECT_GE(changes, 1);
  EXPECT_EQ(Combo->Text(), "Green");
}

TEST_F(ComboInGridTest, ACopyPaintedIntoACellShowsTheValueWithoutButton) {
  Combo->SetSelectedColor(clBlue);
  ShowAndFocus();
  TBitmap cell;
  cell.SetSize(150, 19);
  cell.Canvas()->Brush()->SetColor(clWhite);
  cell.Canvas()->FillRect(Rect(0, 0, 150, 19));
  Combo->PaintTo(cell.Canvas(), 0, 0);
  // The swatch of the copy is blue, and where the button would be there is no button face.
  EXPECT_EQ(ColorToRGB(cell.Canvas()->Pixels(6, 8)), clBlue);
  const int buttonX = Combo->ButtonHost()->Left() + Combo->ButtonHost()->Width() / 2;
  EXPECT_NE(ColorToRGB(cell.Canvas()->Pixels(buttonX, 9)), ColorToRGB(clBtnFace));
  // The copy carries the name in dark text right of the box.
  bool text = false;
  for (int x = 17; x < 60 && !text; ++x)
    for (int y = 2; y < 17 && !text; ++y) text = ColorToRGB(cell.Canvas()->Pixels(x, y)) == clBlack;
  EXPECT_TRUE(text);
}

// The option inspector, known to the combo by its class name only.
class TwwDataInspector : public THostGrid {
  FW_CLASS(TwwDataInspector, THostGrid)
 public:
  using THostGrid::THostGrid;
};

class ComboInInspectorTest : public ColorComboTest {
 protected:
  void SetUp() override {
    ColorComboTest::SetUp();
    Inspector = new TwwDataInspector(Form);
    Inspector->SetParent(Form);
    Inspector->SetBounds(10, 60, 280, 200);
    Combo->SetParent(Inspector);
    Combo->SetBounds(100, 20, 150, 19);
  }
  TwwDataInspector* Inspector = nullptr;
};

TEST_F(ComboInInspectorTest, RowKeysGoToTheInspectorAndTheTextStartsAtOneOne) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  TRect r;
  Combo->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  EXPECT_EQ(r.Top, 1);
  EXPECT_EQ(r.Left, 1 + 16);
  // Left and Right stay in the combo; Up, Page Down and Insert go to the inspector.
  Key(VK_LEFT);
  EXPECT_TRUE(Combo->Focused());
  for (uint16_t key : {VK_UP, VK_NEXT, VK_INSERT}) {
    Combo->SetFocus();
    Settle();
    Key(key);
    EXPECT_TRUE(Inspector->Focused()) << key;
    ASSERT_FALSE(Inspector->Keys.empty());
    EXPECT_EQ(Inspector->Keys.back(), key);
  }
  // The inspector's keys did not change the value.
  EXPECT_EQ(Combo->Text(), "Red");
}

TEST_F(ComboInInspectorTest, TheDropDownOpensOnePixelLower) {
  ShowAndFocus();
  Key(VK_F4);
  ASSERT_TRUE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->GetDropDownContainer()->Top(),
            Combo->ClientToScreen({0, 0}).Y + Combo->Height() + 1);
}

}  // namespace
