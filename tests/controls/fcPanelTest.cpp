/*
 * Checks how panels, group boxes and transparent panels paint, by reading pixels from grabbed
 * bitmaps. The controls stand on a form with a yellow field and a blue bar, so a see-through
 * control shows a pattern that no plain fill could imitate. Place puts a control on that form, a
 * test sets its properties and grabs it, and the helpers then sample or count colours. Pixel
 * positions count from the control's own corner, so a control's top must be added to find the
 * form's row behind it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/fcGroupBox.h"
#include "controls/fcPanel.h"
#include "controls/fcTransparentPanel.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/SpeedButton.h"
#include "framework/TestInput.h"

namespace {

// A shown form painted in a two-colour pattern (a yellow field with a blue bar across it),
// so that what a control shows of its parent can be told from a plain fill.
class PatternForm : public TForm {
  FW_CLASS(PatternForm, TForm)
 public:
  using TForm::TForm;

 protected:
  void PaintWindow(TCanvas* DC) override {
    // The yellow field must come first, as the bar is painted over it. The bar covers rows 60 to
    // 79, so a control with its top at 40 has blue behind its rows 20 to 39.
    DC->Brush()->SetStyle(bsSolid);
    DC->Brush()->SetColor(clYellow);
    DC->FillRect(Rect(0, 0, Width(), Height()));
    DC->Brush()->SetColor(clBlue);
    DC->FillRect(Rect(0, 60, Width(), 80));
  }
};

class fcPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new PatternForm(nullptr);
    Form->SetBounds(60, 40, 360, 260);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }
  static void Settle() { TestInput::WaitUntilIdle(); }

  // The control gets Form as its owner and its parent. R is in the form's coordinates, and its
  // right and bottom edges are exclusive: Rect(10, 10, 110, 50) gives 100 by 40 pixels.
  template <class T>
  T* Place(const TRect& R) {
    auto* c = new T(Form);
    c->SetBoundsRect(R);
    c->SetParent(Form);
    return c;
  }
  // Returns the raw pixel, so a system colour such as clBtnShadow must go through ColorToRGB
  // before it is compared. Count does this conversion itself.
  static TColor At(TBitmap* Shot, int X, int Y) { return Shot->Canvas()->Pixels(X, Y); }
  // The row of a group box's top line (its shadow), near its left end; -1 for none.
  static int TopLineY(TBitmap* Shot) {
    // Column 10 finds the line only while the caption's gap lies further right, as it does with
    // the indent of 30 that the callers use.
    for (int y = 0; y < 20; ++y)
      if (At(Shot, 10, y) == ColorToRGB(clBtnShadow)) return y;
    return -1;
  }
  static int Count(TBitmap* Shot, const TRect& R, TColor Color) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Shot->Canvas()->Pixels(x, y) == ColorToRGB(Color)) ++n;
    return n;
  }

  PatternForm* Form = nullptr;
};

TEST_F(fcPanelTest, BevelsAndBorderFollowTheirKinds) {
  struct TCase {
    TBevelCut Outer;
    int BorderWidth;
    TBevelCut Inner;
    // Colours of the top-left pixel and of the pixels 1 and 2 further in along the diagonal.
    TColor Corner[3];
  };
  // In the third row the raised outer bevel takes pixel 0, the border of width 1 leaves pixel 1 in
  // the panel's colour, and the lowered inner bevel starts at pixel 2. In the last row there is no
  // outer bevel or border, so the inner one moves out to the edge.
  const TCase cases[] = {
      {bvRaised, 0, bvNone, {clBtnHighlight, clGreen, clGreen}},
      {bvLowered, 0, bvNone, {clBtnShadow, clGreen, clGreen}},
      {bvRaised, 1, bvLowered, {clBtnHighlight, clGreen, clBtnShadow}},
      {bvNone, 0, bvRaised, {clBtnHighlight, clGreen, clGreen}},
  };
  for (const TCase& c : cases) {
    auto* panel = Place<TfcPanel>(Rect(10, 10, 110, 50));
    panel->SetColor(clGreen);
    panel->SetBevelOuter(c.Outer);
    panel->SetBorderWidth(c.BorderWidth);
    panel->SetBevelInner(c.Inner);
    auto shot = TestInput::Grab(panel);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(At(shot.get(), i, i), ColorToRGB(c.Corner[i])) << c.Outer << " " << i;
    // A bevel has opposite colours at opposite corners. Pixel (99, 39) is the last one of the 100
    // by 40 panel and belongs to the outermost bevel.
    const TColor far = c.Corner[0] == clBtnShadow ? clBtnHighlight : clBtnShadow;
    EXPECT_EQ(At(shot.get(), 99, 39), ColorToRGB(far));
    // The next case places its panel on the same spot.
    delete panel;
  }
}

TEST_F(fcPanelTest, APanelCentresItsCaptionByAlignment) {
  auto* panel = Place<TfcPanel>(Rect(10, 10, 210, 50));
  panel->SetColor(clGreen);
  panel->Font()->SetColor(clBlack);
  panel->SetCaption("Caption");
  int left[3];
  const TAlignment cases[] = {taLeftJustify, taCenter, taRightJustify};
  for (int i = 0; i < 3; ++i) {
    panel->SetAlignment(cases[i]);
    auto shot = TestInput::Grab(panel);
    // 200 is the panel's width and stands for "no ink yet". The scan goes column by column and
    // stops after the first column with black in it, which is the caption's left edge.
    left[i] = 200;
    for (int x = 0; x < 200 && left[i] == 200; ++x)
      for (int y = 0; y < 40; ++y)
        if (At(shot.get(), x, y) == clBlack) left[i] = x;
  }
  EXPECT_LT(left[0], 5);
  EXPECT_GT(left[1], left[0] + 40);
  EXPECT_GT(left[2], left[1] + 40);
}

TEST_F(fcPanelTest, ATransparentPanelShowsWhatLiesBehindIt) {
  auto* panel = Place<TfcPanel>(Rect(10, 40, 110, 100));
  panel->SetColor(clGreen);
  auto* child = Place<TfcPanel>(Rect(40, 10, 60, 30));
  // The child keeps its numbers but now counts them from the panel's corner, so it covers (40, 10)
  // to (60, 30) there, with (50, 20) at its centre.
  child->SetParent(panel);
  child->SetColor(clRed);
  panel->SetTransparent(true);
  EXPECT_TRUE(panel->WindowExStyle() & WS_EX_TRANSPARENT);
  Settle();
  auto shot = TestInput::Grab(panel);
  EXPECT_EQ(Count(shot.get(), Rect(0, 0, 100, 60), clGreen), 0);
  EXPECT_EQ(At(shot.get(), 5, 5), ColorToRGB(clYellow));
  // Row 25 of a panel whose top is 40 is row 65 of the form, inside the blue bar.
  EXPECT_EQ(At(shot.get(), 5, 25), ColorToRGB(clBlue));
  EXPECT_EQ(At(shot.get(), 50, 20), ColorToRGB(clRed));
  // Transparency removes the fill only; the bevel is still drawn.
  EXPECT_EQ(At(shot.get(), 0, 0), ColorToRGB(clBtnHighlight));
}

TEST_F(fcPanelTest, CreatingTheWindowsStopsTheParentClippingItsChildren) {
  // With WS_CLIPCHILDREN set, Windows leaves the children's areas out when the parent paints, so
  // nothing of the parent would lie behind a see-through control. Creating the control's window
  // must clear the flag, even though neither control here is transparent. It is set again below
  // because the first control has already cleared it.
  Form->SetWindowStyle(Form->WindowStyle() | WS_CLIPCHILDREN);
  auto* box = Place<TfcGroupBox>(Rect(10, 10, 100, 60));
  box->HandleNeeded();
  EXPECT_FALSE(Form->WindowStyle() & WS_CLIPCHILDREN);
  Form->SetWindowStyle(Form->WindowStyle() | WS_CLIPCHILDREN);
  Place<TfcPanel>(Rect(10, 70, 100, 120))->HandleNeeded();
  EXPECT_FALSE(Form->WindowStyle() & WS_CLIPCHILDREN);
}

TEST_F(fcPanelTest, AFramedPanelDrawsItsFrameInsteadOfBevelsAndItsUnfocusedColour) {
  auto* panel = Place<TfcPanel>(Rect(10, 10, 110, 50));
  panel->SetColor(clGreen);
  panel->Frame()->SetEnabled(true);
  panel->Frame()->NonFocusColor = clAqua;
  panel->Frame()->SetNonFocusBorders(AllEditFrameSides);
  panel->Invalidate();
  auto shot = TestInput::Grab(panel);
  // The panel has 4000 pixels. More than 3000 in aqua means the unfocused colour fills it, and the
  // rest is left for the frame, which also covers the corner checked below.
  EXPECT_GT(Count(shot.get(), Rect(0, 0, 100, 40), clAqua), 3000);
  EXPECT_EQ(Count(shot.get(), Rect(0, 0, 100, 40), clGreen), 0);
  EXPECT_TRUE(panel->NeedsFocusRepaint());
  EXPECT_NE(At(shot.get(), 0, 0), ColorToRGB(clAqua));
}

TEST_F(fcPanelTest, AGroupBoxWithoutCaptionPaintsOnlyItsBackground) {
  auto* box = Place<TfcGroupBox>(Rect(10, 10, 110, 70));
  box->SetColor(clGreen);
  auto shot = TestInput::Grab(box);
  // 6000 is all of 100 by 60, so a single pixel of line or text would fail this.
  EXPECT_EQ(Count(shot.get(), Rect(0, 0, 100, 60), clGreen), 6000);
  box->SetCaption("Services");
  shot = TestInput::Grab(box);
  // A row of the box holds only 100 pixels, so more than 150 of each colour takes more than a
  // single top line.
  EXPECT_GT(Count(shot.get(), Rect(0, 0, 100, 60), clBtnShadow), 150);
  EXPECT_GT(Count(shot.get(), Rect(0, 0, 100, 60), clBtnHighlight), 150);
}

TEST_F(fcPanelTest, TheGroupBoxBorderLeavesAGapForTheCaptionAtItsIndent) {
  auto* box = Place<TfcGroupBox>(Rect(10, 10, 210, 90));
  box->SetColor(clGreen);
  box->Font()->SetColor(clBlack);
  box->SetCaption("Title");
  // Too small an indent is not kept: 1 reads back as 3.
  box->SetCaptionIndent(1);
  EXPECT_EQ(box->CaptionIndent(), 3);
  box->SetCaptionIndent(30);
  auto shot = TestInput::Grab(box);
  const int lineY = TopLineY(shot.get());
  ASSERT_GE(lineY, 0);
  // Column 20 lies before the gap, column 40 inside it and column 190 beyond it. The caption's
  // first ink must then appear at the indent of 30, with up to 3 pixels allowed for the letter's
  // own margin.
  EXPECT_EQ(At(shot.get(), 20, lineY), ColorToRGB(clBtnShadow));
  EXPECT_NE(At(shot.get(), 40, lineY), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(shot.get(), 190, lineY), ColorToRGB(clBtnShadow));
  int firstInk = 200;
  for (int x = 0; x < 200 && firstInk == 200; ++x)
    for (int y = 0; y < 20; ++y)
      if (At(shot.get(), x, y) == clBlack) firstInk = x;
  EXPECT_GE(firstInk, 30);
  EXPECT_LT(firstInk, 34);
  // A full border starts below the caption.
  box->SetFullBorder(true);
  shot = TestInput::Grab(box);
  EXPECT_NE(At(shot.get(), 190, lineY), ColorToRGB(clBtnShadow));
}

TEST_F(fcPanelTest, RightToLeftTheCaptionsStandAtTheRight) {
  auto* box = Place<TfcGroupBox>(Rect(10, 10, 210, 90));
  box->SetColor(clGreen);
  box->Font()->SetColor(clBlack);
  box->SetCaption("Title");
  box->SetCaptionIndent(30);
  box->SetBiDiMode(bdRightToLeft);
  auto shot = TestInput::Grab(box);
  const int lineY = TopLineY(shot.get());
  ASSERT_GE(lineY, 0);
  // The indent now counts from the right edge: 200 - 30 = 170 is where the caption ends. The gap
  // therefore lies around column 160, and the line must run on both sides of it.
  EXPECT_EQ(At(shot.get(), 20, lineY), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(shot.get(), 120, lineY), ColorToRGB(clBtnShadow));
  EXPECT_NE(At(shot.get(), 160, lineY), ColorToRGB(clBtnShadow)) << "the gap for the caption";
  EXPECT_EQ(At(shot.get(), 190, lineY), ColorToRGB(clBtnShadow));
  // Scans from the right for the caption's last inked column. If there is none the value stays -1
  // and fails the lower bound of 160.
  int lastInk = -1;
  for (int x = 199; x >= 0 && lastInk < 0; --x)
    for (int y = 0; y < 20; ++y)
      if (At(shot.get(), x, y) == clBlack) lastInk = x;
  EXPECT_LE(lastInk, 170);
  EXPECT_GT(lastInk, 160);

  auto* panel = Place<TfcPanel>(Rect(10, 100, 210, 140));
  panel->SetColor(clGreen);
  panel->Font()->SetColor(clBlack);
  panel->SetCaption("Caption");
  // Left justification is mirrored as well, so the text has to start in the right part of the
  // panel.
  panel->SetAlignment(taLeftJustify);
  panel->SetBiDiMode(bdRightToLeft);
  shot = TestInput::Grab(panel);
  int firstInk = 200;
  for (int x = 0; x < 200 && firstInk == 200; ++x)
    for (int y = 0; y < 40; ++y)
      if (At(shot.get(), x, y) == clBlack) firstInk = x;
  EXPECT_GT(firstInk, 120);
}

TEST_F(fcPanelTest, ATransparentGroupBoxShowsItsParent) {
  auto* box = Place<TfcGroupBox>(Rect(10, 40, 110, 100));
  box->SetColor(clGreen);
  box->SetCaption("Box");
  box->SetTransparent(true);
  Settle();
  auto shot = TestInput::Grab(box);
  EXPECT_EQ(Count(shot.get(), Rect(0, 0, 100, 60), clGreen), 0);
  // The panel's top at 40 puts row 30 on the form's row 70, in the bar, and row 50 on row 90, in
  // the field below it.
  EXPECT_EQ(At(shot.get(), 50, 30), ColorToRGB(clBlue));
  EXPECT_EQ(At(shot.get(), 50, 50), ColorToRGB(clYellow));
}

TEST_F(fcPanelTest, TheTransparentPanelDrawsOnlyItsBevelsOverItsParent) {
  auto* panel = Place<TfcCustomTransparentPanel>(Rect(10, 40, 110, 100));
  panel->SetColor(clGreen);
  panel->SetCaption("never drawn");
  auto shot = TestInput::Grab(panel);
  EXPECT_EQ(At(shot.get(), 0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(At(shot.get(), 99, 59), ColorToRGB(clBtnShadow));
  EXPECT_EQ(At(shot.get(), 50, 30), ColorToRGB(clBlue));
  // Inside the one-pixel bevel each of the 98 * 58 = 5684 pixels must be yellow or blue. This also
  // proves that the caption set above leaves no trace.
  EXPECT_EQ(Count(shot.get(), Rect(1, 1, 99, 59), clYellow) +
                Count(shot.get(), Rect(1, 1, 99, 59), clBlue),
            98 * 58);
  panel->SetBevelOuter(bvNone);
  shot = TestInput::Grab(panel);
  EXPECT_EQ(At(shot.get(), 0, 0), ColorToRGB(clYellow));
  panel->SetTransparent(false);
  shot = TestInput::Grab(panel);
  EXPECT_EQ(At(shot.get(), 50, 30), ColorToRGB(clGreen));
}

TEST_F(fcPanelTest, ATransparentPanelFollowsAChangeBehindIt) {
  auto* panel = Place<TfcCustomTransparentPanel>(Rect(10, 40, 110, 100));
  // This first shot makes the panel paint at its old place, so a background kept from there would
  // show up after the move.
  TestInput::Grab(panel);
  auto* button = new TSpeedButton(Form);
  button->SetParent(Form);
  button->SetBounds(10, 120, 40, 20);
  // The panel moves over the button: it shows the button where it now lies.
  panel->SetTop(110);
  // The panel now covers the form's rows 110 to 169, and the button at row 120 appears in its rows
  // 10 to 29. The button has 800 pixels; asking for just over 100 leaves room for its edges.
  auto shot = TestInput::Grab(panel);
  EXPECT_EQ(Count(shot.get(), Rect(1, 1, 99, 59), clBtnFace) > 100, true);
}

}  // namespace
