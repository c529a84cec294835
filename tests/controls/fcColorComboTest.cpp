// The colour combo: its value (colour and name in step), typing, the keys, and the colour box
// it paints.

#include <cstdlib>

#include "controls/fcEditFrame.h"
#include "fcColorComboFixture.h"
#include "framework/Clipboard.h"

namespace {

TEST_F(ColorComboTest, AColourWrittenBeforeTheWindowExistsIsShownOnceItDoes) {
  // As start-up does it: "cl" + the option row's text.
  Combo->SetSelectedColor(StringToColor("cl" + std::string("Aqua")));
  EXPECT_EQ(Combo->Text(), "");
  Form->Show();
  TestInput::WaitUntilShown(Form);
  EXPECT_EQ(Combo->Text(), "Aqua");
  EXPECT_EQ(Combo->SelectedColor(), clAqua);
}

TEST_F(ColorComboTest, SelectingByNameSetsTheColourAndTheValueText) {
  Form->Show();
  Combo->SelectByName("blue");
  EXPECT_EQ(Combo->SelectedColor(), clBlue);
  EXPECT_EQ(Combo->Text(), "blue");
  Combo->SetSelectedColor(clLime);
  EXPECT_EQ(Combo->Text(), "Lime");
  Combo->SetSelectedColor(0x123456);
  EXPECT_EQ(Combo->Text(), "RGB: 86, 52, 18");
  std::string text;
  Combo->ColorToText(clTeal, text);
  EXPECT_EQ(text, "Teal");
  Combo->ColorToText(NoColor, text);
  EXPECT_EQ(text, "");
  Combo->SetSelectedColor(NoColor);
  EXPECT_EQ(Combo->Text(), "");
}

TEST_F(ColorComboTest, TypingCompletesTheNameOfAColour) {
  ShowAndFocus();
  int changes = 0;
  Combo->OnChange = [&](TObject*) { ++changes; };
  Type("b");
  EXPECT_EQ(Combo->Text(), "Black");
  EXPECT_EQ(Selected(), "lack");
  EXPECT_EQ(Combo->SelectedColor(), clBlack);
  Type("l");
  EXPECT_EQ(Combo->Text(), "Black");
  EXPECT_EQ(Selected(), "ack");
  Type("u");
  EXPECT_EQ(Combo->Text(), "Blue");
  EXPECT_EQ(Selected(), "e");
  EXPECT_EQ(Combo->SelectedColor(), clBlue);
  EXPECT_TRUE(Combo->Modified());
  // "l" left the text as it was.
  EXPECT_EQ(changes, 2);
  // No colour begins "Blux": the list style keeps the text.
  Type("x");
  EXPECT_EQ(Combo->Text(), "Blue");
}

TEST_F(ColorComboTest, ArrowKeysStepThroughTheColoursWhileClosed) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  Key(VK_DOWN);
  EXPECT_EQ(Combo->Text(), "Lime");
  EXPECT_EQ(Combo->SelectedColor(), clLime);
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Combo->Text(), "Silver");
  EXPECT_FALSE(Combo->IsDroppedDown());
}

TEST_F(ColorComboTest, ArrowKeysMoveTheOpenListAndEnterTakesItsRow) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_TRUE(Combo->IsDroppedDown());
  Key(VK_RETURN);
  EXPECT_EQ(Combo->Text(), "Yellow");
  EXPECT_EQ(Combo->SelectedColor(), clYellow);
}

TEST_F(ColorComboTest, EscapeRestoresTheColourFromBeforeTheDropDown) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_EQ(Combo->SelectedColor(), clRed);
  EXPECT_EQ(Combo->Text(), "Red");
}

TEST_F(ColorComboTest, DeleteClearsTheValueWhenAllowed) {
  Combo->SetAllowClearKey(true);
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  Key(VK_DELETE);
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_EQ(Combo->SelectedColor(), NoColor);
}

TEST_F(ColorComboTest, TheSwatchIsPaintedWithTheColourBesideTheName) {
  Combo->SetSelectedColor(clRed);
  Form->Show();
  TestInput::WaitUntilShown(Form);
  // A 12 x 12 box two pixels in from the left and the top: outline, then the colour.
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 2, 2)), clBlack);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 13, 13)), clBlack);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 8, 8)), clRed);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 14, 8)), ColorToRGB(clWindow));
  // The edit's text begins 16 pixels right of its rectangle's usual left edge.
  TRect r;
  Combo->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  EXPECT_EQ(r.Left, 1 + 16);
  // And the swatch follows the colour.
  Combo->SetSelectedColor(clBlue);
  Settle();
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 8, 8)), clBlue);
}

TEST_F(ColorComboTest, RightToLeftTheButtonStandsAtTheLeftAndTheSwatchAtTheRight) {
  Combo->SetSelectedColor(clRed);
  Combo->SetBiDiMode(bdRightToLeft);
  Form->Show();
  TestInput::WaitUntilShown(Form);
  const int w = Combo->ClientWidth();
  EXPECT_EQ(Combo->ButtonHost()->Left(), 0) << "the button at the left edge";
  // The swatch of the left-to-right test, reflected: its outline from w - 3 to w - 14.
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, w - 3, 2)), clBlack);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, w - 14, 13)), clBlack);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, w - 9, 8)), clRed);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 8, 8)), clBlack) << "the button's arrow";
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 3, 3)), ColorToRGB(clBtnFace)) << "the button's face";
  // The edit's text ends 16 pixels left of the right edge and starts past the button.
  TRect r;
  Combo->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  EXPECT_EQ(r.Right, w - 1 - 16);
  EXPECT_GE(r.Left, Combo->ButtonHost()->BoundsRect().Right);
  // A press at the left edge opens the list; back left to right the button returns.
  TestInput::MouseClick(Combo->Button(), 4, 8);
  Settle();
  EXPECT_TRUE(Combo->IsDroppedDown());
  Key(VK_ESCAPE);
  Combo->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(Combo->ButtonHost()->BoundsRect().Right, w);
  Settle();
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 8, 8)), clRed);
}

TEST_F(ColorComboTest, AWiderBoxMovesTheText) {
  Combo->ColorListOptions()->SetColorWidth(30);
  Combo->SetSelectedColor(clLime);
  Form->Show();
  TestInput::WaitUntilShown(Form);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 30, 8)), clLime);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 2 + 29, 8)), clBlack);
  TRect r;
  Combo->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  EXPECT_EQ(r.Left, 1 + 2 + 30 + 2);
}

TEST_F(ColorComboTest, TheNoneEntryShowsACrossedBox) {
  Combo->ColorListOptions()->SetOptions(
      {ccoShowColorNone, ccoShowStandardColors, ccoShowColorNames});
  Combo->SetSelectedColor(clNone);
  Form->Show();
  TestInput::WaitUntilShown(Form);
  EXPECT_EQ(Combo->Text(), "None");
  // The diagonal is drawn, the rest of the box keeps the background.
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 7, 7)), clBlack);
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 10, 4)), ColorToRGB(Combo->Color()));
  // Typing finds it like any other name, searching on from the shown row and wrapping round.
  Combo->SetSelectedColor(clRed);
  Combo->SetFocus();
  Settle();
  Type("n");
  EXPECT_EQ(Combo->Text(), "None");
  EXPECT_EQ(Combo->SelectedColor(), clNone);
  Type("a");
  EXPECT_EQ(Combo->Text(), "Navy");
  EXPECT_EQ(Combo->SelectedColor(), clNavy);
}

TEST_F(ColorComboTest, TheDroppedDownListShowsEachRowsColour) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  Key(VK_F4);
  auto* list = static_cast<TfcColorList*>(Combo->GetDropDownControl());
  std::unique_ptr<TBitmap> shot = TestInput::Grab(list);
  for (int row = list->TopIndex(); row < list->TopIndex() + 8; ++row) {
    const TRect r = list->ItemRect(row);
    const TColor inBox = ColorToRGB(shot->Canvas()->Pixels(r.Left + 8, r.Top + 8));
    EXPECT_EQ(inBox, ColorToRGB(list->GetItemColor(row))) << list->Items()->Names(row);
  }
  // The selected row is highlighted.
  const TRect red = list->ItemRect(list->ItemIndex());
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(red.Right - 4, red.Top + 3)),
            ColorToRGB(clHighlight));
  // With VADOZE_SHOTS naming a folder, the form with its open list is saved there to look at.
  if (const char* folder = std::getenv("VADOZE_SHOTS")) {
    std::unique_ptr<TBitmap> picture = TestInput::Grab(Form);
    const TPoint formOrigin = Form->ClientToScreen({0, 0});
    const TPoint listOrigin = list->ClientToScreen({0, 0});
    picture->Canvas()->Draw(listOrigin.X - formOrigin.X, listOrigin.Y - formOrigin.Y, shot.get());
    picture->SaveToFile(std::string(folder) + "/colour-combo-dropped.bmp");
  }
}

}  // namespace

namespace {

// The focus stays in the combo while its list is shown; the wheel over the list scrolls the
// list, three rows a notch, and leaves the form under it alone.
TEST_F(ColorComboTest, TheWheelOverTheOpenListScrollsIt) {
  int formWheels = 0;
  Form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++formWheels; };
  ShowAndFocus();
  Key(VK_F4);
  auto* list = static_cast<TfcColorList*>(Combo->GetDropDownControl());
  ASSERT_TRUE(Combo->IsDroppedDown());
  list->SetTopIndex(0);
  const std::string fourth = list->Items()->Names(3);
  TestInput::MouseWheel(list, 20, 10, -WHEEL_DELTA);
  TestInput::WaitUntilIdle();
  EXPECT_EQ(list->TopIndex(), 3);
  EXPECT_EQ(list->ItemAtPos({20, 1}, true), 3) << fourth << " on top";
  // Less than a notch (a touch pad's turn), and none at all (a sideways swipe): the list stays.
  for (const int delta : {-WHEEL_DELTA / 8, 0}) {
    SCOPED_TRACE(delta);
    TestInput::MouseWheel(list, 20, 10, delta);
    TestInput::WaitUntilIdle();
    EXPECT_EQ(list->TopIndex(), 3);
  }
  EXPECT_TRUE(Combo->IsDroppedDown());
  EXPECT_EQ(formWheels, 0);
}

TEST_F(ColorComboTest, APastedNameSelectsItsColour) {
  Combo->SetStyle(csDropDown);
  ShowAndFocus();
  Clipboard()->SetAsText("Teal");
  Combo->SelectAll();
  Combo->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(Combo->Text(), "Teal");
  EXPECT_EQ(Combo->SelectedColor(), clTeal);
  EXPECT_TRUE(Combo->Modified());
}

}  // namespace

namespace {

// Answers the colour dialog with a colour (OK) or cancels it (nullopt).
class ColorDialogTest : public ColorComboTest {
 protected:
  void SetUp() override {
    ColorComboTest::SetUp();
    Saved = SetDialogAnswerer([this](const TDialogRequest& Request) {
      ++Asked;
      if (Request.Kind != dkColorDialog) return IDCANCEL;
      Offered = *Request.Value;
      if (Answer.empty()) return IDCANCEL;
      *Request.Value = Answer;
      return IDOK;
    });
  }
  void TearDown() override {
    SetDialogAnswerer(Saved);
    ColorComboTest::TearDown();
  }
  // Two clicks, each processed before the next as a person's are.
  void DoubleClick() {
    TestInput::MouseClick(Combo, 40, 8);
    Settle();
    TestInput::MouseClick(Combo, 40, 8);
    Settle();
  }

  TDialogAnswerer Saved;
  int Asked = 0;
  std::string Offered;
  std::string Answer;
};

TEST_F(ColorDialogTest, ADoubleClickOpensTheDialogAndTakesItsColour) {
  Combo->SetColorDialogOptions({cdoEnabled});
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  Answer = "$123456";
  DoubleClick();
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(Offered, "$0000FF");
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->SelectedColor(), 0x123456);
  EXPECT_EQ(Combo->Text(), "RGB: 86, 52, 18");
  EXPECT_TRUE(Combo->Modified());
}

TEST_F(ColorDialogTest, CancellingLeavesTheColourAndWithoutTheOptionNoDialogOpens) {
  Combo->SetSelectedColor(clRed);
  ShowAndFocus();
  DoubleClick();
  EXPECT_EQ(Asked, 0);
  Combo->SetColorDialogOptions({cdoEnabled});
  DoubleClick();
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(Combo->SelectedColor(), clRed);
  EXPECT_EQ(Combo->Text(), "Red");
}

TEST_F(ColorDialogTest, TheDialogMadeByTheComboOffersSixteenCustomColoursAtMost) {
  for (int i = 0; i < 20; ++i)
    Combo->CustomColors()->Add("C" + std::to_string(i) + "=0000" + std::to_string(10 + i));
  std::vector<std::string> lines;
  Combo->OnInitColorDialog = [&](TObject*, TColorDialog* Dialog) {
    for (int i = 0; i < Dialog->CustomColors()->Count(); ++i)
      lines.push_back(Dialog->CustomColors()->Strings(i));
  };
  Combo->SetButtonStyle(TfcComboButtonStyle::cbsEllipsis);
  ShowAndFocus();
  ClickButton();
  EXPECT_EQ(Asked, 1);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.front(), "ColorA=000010");
  EXPECT_EQ(lines.back(), "ColorP=000025");
}

}  // namespace

namespace {

TEST_F(ColorComboTest, AFramedComboPaintsItsValueItselfWhileUnfocused) {
  Combo->Frame()->SetEnabled(true);
  Combo->Frame()->NonFocusColor = clYellow;
  Combo->SetSelectedColor(clBlue);
  Form->Show();
  TestInput::WaitUntilShown(Form);
  std::unique_ptr<TBitmap> shot = TestInput::Grab(Combo);
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(8, 8)), clBlue);
  EXPECT_EQ(ColorToRGB(shot->Canvas()->Pixels(60, 3)), clYellow);
  // The name is drawn right of the box.
  bool text = false;
  for (int x = 17; x < 60 && !text; ++x)
    for (int y = 2; y < 17 && !text; ++y)
      text = ColorToRGB(shot->Canvas()->Pixels(x, y)) == clBlack;
  EXPECT_TRUE(text);
  // Focused, the edit shows the text on the window colour.
  Combo->SetFocus();
  Settle();
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 100, 3)), ColorToRGB(clWindow));
  EXPECT_EQ(ColorToRGB(PixelAt(Combo, 8, 8)), clBlue);
}

}  // namespace
