/*
 * Checks a label's fitting, drawing, accelerator and mouse events on a real form. The label is red
 * with black text on a yellow panel, so the colour of a pixel tells whether it is fill, text or
 * parent. Drawing tests grab the panel with Shot() and measure the picture with Count() and Ink(),
 * using the label's bounds directly because they are in the panel's coordinates. Expectations are
 * mostly inequalities, since text extents depend on the font.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/fcLabel.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"

namespace {

// A label on a yellow panel of a shown form.
class fcLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 360, 240);
    Host = new TCustomPanel(Form);
    Host->SetBevelOuter(bvNone);
    Host->SetColor(clYellow);
    Host->SetBounds(0, 0, 340, 220);
    Host->SetParent(Form);
    Label = new TfcLabel(Form);
    Label->SetParent(Host);
    Label->SetBounds(20, 20, 65, 17);
    Label->SetColor(clRed);
    Label->Font()->SetColor(clBlack);
    Label->Font()->SetHeight(-14);
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  // The panel and the label were created with the form as owner, so deleting it frees them too.
  void TearDown() override { delete Form; }

  std::unique_ptr<TBitmap> Shot() { return TestInput::Grab(Host); }
  // The right and bottom edges of R are exclusive. Color goes through ColorToRGB(), so system
  // colours such as clBtnShadow can be compared with drawn pixels.
  int Count(TBitmap* Shot, const TRect& R, TColor Color) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Shot->Canvas()->Pixels(x, y) == ColorToRGB(Color)) ++n;
    return n;
  }
  // The box of the black pixels inside R.
  TRect Ink(TBitmap* Shot, const TRect& R) {
    // Starts inside out so that the first black pixel sets all four sides: a single one at (5, 7)
    // gives (5, 7, 6, 8). Without black pixels the box stays inverted, with Left at R.Right. Only
    // pure black counts, so softened glyph edges are left out.
    TRect box{R.Right, R.Bottom, R.Left, R.Top};
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Shot->Canvas()->Pixels(x, y) == clBlack)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
    return box;
  }

  TForm* Form = nullptr;
  TCustomPanel* Host = nullptr;
  TfcLabel* Label = nullptr;
};

// The text must lie inside the label and also nearly fill it, which catches a label that is too
// wide as well as one that clips.
TEST_F(fcLabelTest, AnAutoSizedLabelFitsItsCaption) {
  Label->SetCaption("Hi");
  const int shortWidth = Label->Width();
  Label->SetCaption("Hello there, world");
  EXPECT_GT(Label->Width(), shortWidth + 50);
  auto shot = Shot();
  const TRect ink = Ink(shot.get(), Label->BoundsRect());
  EXPECT_LE(Label->Left(), ink.Left);
  EXPECT_GE(Label->BoundsRect().Right, ink.Right);
  EXPECT_GT(ink.Width(), Label->Width() - 10);
}

// Between BeginLoading() and EndLoading() a new caption leaves the width alone; the fit is made up
// for at the end.
TEST_F(fcLabelTest, AReadLabelFitsItselfOnlyWhenLoadingEnds) {
  const int empty = Label->Width();
  Label->BeginLoading();
  Label->SetCaption("A caption read from the form");
  EXPECT_EQ(Label->Width(), empty);
  Label->EndLoading();
  EXPECT_GT(Label->Width(), 100);
}

// The growth goes to the left: Right stays fixed while Left drops by more than 40 pixels.
TEST_F(fcLabelTest, ARightAlignedLabelKeepsItsRightEdgeWhenItGrows) {
  Label->TextOptions()->SetAlignment(taRightJustify);
  Label->SetCaption("Hi");
  const int right = Label->BoundsRect().Right;
  Label->SetCaption("Hello there");
  EXPECT_EQ(Label->BoundsRect().Right, right);
  EXPECT_LT(Label->Left(), right - 40);
}

// At 45 degrees both sides come to (width + height) * 0.707. Text of, say, 70 by 17 would need
// about 62 each way, which is narrower than before yet over three times as high.
TEST_F(fcLabelTest, ARotatedLabelFitsTheTurnedText) {
  Label->SetCaption("Turned text");
  const TSize flat{Label->Width(), Label->Height()};
  Label->TextOptions()->SetRotation(45);
  EXPECT_GT(Label->Height(), flat.cy * 3);
  EXPECT_LT(Label->Width(), flat.cx);
  auto shot = Shot();
  const TRect ink = Ink(shot.get(), Label->BoundsRect());
  EXPECT_GT(ink.Height(), flat.cy * 3);
}

TEST_F(fcLabelTest, WordWrapDoesNotRefitButLineSpacingDoes) {
  Label->SetCaption("one two three four");
  const TRect before = Label->BoundsRect();
  Label->TextOptions()->SetWordWrap(true);
  EXPECT_EQ(Label->BoundsRect(), before);
  // Fitting is switched off so that the 60-pixel width stays and forces the caption onto several
  // lines.
  Label->SetAutoSize(false);
  Label->SetBounds(20, 20, 60, 120);
  auto shot = Shot();
  const TRect wrapped = Ink(shot.get(), Label->BoundsRect());
  EXPECT_GT(wrapped.Height(), before.Height() * 2);
  EXPECT_LE(wrapped.Right, Label->BoundsRect().Right);
  Label->SetAutoSize(true);
  Label->TextOptions()->SetWordWrap(false);
  // Measured again after wrapping is off, as the base for the next step: turning the shadow on
  // must refit the label and widen it.
  const TRect unwrapped = Label->BoundsRect();
  Label->TextOptions()->Shadow()->SetEnabled(true);
  EXPECT_GT(Label->Width(), unwrapped.Width());
}

// The label spans x from 20 to 220 and the text is short, so its left edge tells the three
// alignments apart: near 20, around the middle, and beyond 190.
TEST_F(fcLabelTest, AlignmentPlacesTheTextInAWideLabel) {
  Label->SetAutoSize(false);
  Label->SetCaption("ab");
  Label->SetBounds(20, 20, 200, 20);
  const TAlignment cases[] = {taLeftJustify, taCenter, taRightJustify};
  std::vector<int> lefts;
  for (TAlignment a : cases) {
    Label->TextOptions()->SetAlignment(a);
    auto shot = Shot();
    lefts.push_back(Ink(shot.get(), Label->BoundsRect()).Left);
  }
  EXPECT_LT(lefts[0], 25);
  EXPECT_GT(lefts[1], lefts[0] + 60);
  EXPECT_GT(lefts[2], lefts[1] + 60);
  EXPECT_GT(lefts[2], 190);
}

// Under bdRightToLeft the default alignment puts the text at the right end, and taRightJustify
// puts it at the left.
TEST_F(fcLabelTest, RightToLeftTradesLeftAndRightAlignment) {
  Label->SetAutoSize(false);
  Label->SetCaption("ab");
  Label->SetBounds(20, 20, 200, 20);
  Label->SetBiDiMode(bdRightToLeft);
  auto shot = Shot();
  EXPECT_GT(Ink(shot.get(), Label->BoundsRect()).Left, 190);
  Label->TextOptions()->SetAlignment(taRightJustify);
  shot = Shot();
  EXPECT_LT(Ink(shot.get(), Label->BoundsRect()).Left, 25);
  // Fitted to a longer caption, the label keeps the edge its text stands at.
  Label->TextOptions()->SetAlignment(taLeftJustify);
  Label->SetAutoSize(true);
  // Read after SetAutoSize(true), because fitting may already have changed the 200-pixel width.
  const int right = Label->BoundsRect().Right;
  Label->SetCaption("Hello there");
  EXPECT_EQ(Label->BoundsRect().Right, right);
}

// Opaque means no yellow inside the bounds. Transparent means no red, while the yellow panel shows
// and the black text is still drawn.
TEST_F(fcLabelTest, AnOpaqueLabelFillsItselfATransparentOneShowsItsParent) {
  Label->SetCaption("Text");
  auto shot = Shot();
  EXPECT_GT(Count(shot.get(), Label->BoundsRect(), clRed), 0);
  EXPECT_EQ(Count(shot.get(), Label->BoundsRect(), clYellow), 0);
  Label->SetTransparent(true);
  EXPECT_TRUE(Label->Transparent());
  shot = Shot();
  EXPECT_EQ(Count(shot.get(), Label->BoundsRect(), clRed), 0);
  EXPECT_GT(Count(shot.get(), Label->BoundsRect(), clYellow), 0);
  EXPECT_GT(Count(shot.get(), Label->BoundsRect(), clBlack), 0);
}

// The text turns from black to the button shadow colour, so the absence of black alone would not
// prove that something was drawn.
TEST_F(fcLabelTest, ADisabledLabelDrawsNoFaceColour) {
  Label->SetCaption("Text");
  Label->SetEnabled(false);
  auto shot = Shot();
  EXPECT_EQ(Count(shot.get(), Label->BoundsRect(), clBlack), 0);
  EXPECT_GT(Count(shot.get(), Label->BoundsRect(), clBtnShadow), 0);
}

// Perform() returns 1 when the label takes the character and 0 when it does not. Without
// toShowAccel even the right letter is refused; with it, 'n' matches the capital N of the caption
// and 'x' does not.
TEST_F(fcLabelTest, TheAcceleratorFocusesTheFocusControlOnlyWithAccelsShown) {
  auto* edit = new TCustomEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(20, 180, 100, 20);
  Label->SetCaption("&Name");
  Label->SetFocusControl(edit);
  Label->TextOptions()->SetOptions({});
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'n'), 0);
  EXPECT_FALSE(edit->Focused());
  Label->TextOptions()->SetOptions({toShowAccel});
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_EQ(Label->Perform(CM_DIALOGCHAR, 'n'), 1);
  EXPECT_TRUE(edit->Focused());
  // Deleting the focus control must clear the label's reference, or a later accelerator would
  // reach a freed object.
  delete edit;
  EXPECT_EQ(Label->FocusControl(), nullptr);
}

TEST_F(fcLabelTest, EnteringAndLeavingTheLabelFireItsEvents) {
  Label->SetCaption("Link");
  std::vector<std::string> events;
  Label->OnMouseEnter = [&](TObject* Sender) { events.push_back(Sender == Label ? "enter" : "?"); };
  Label->OnMouseLeave = [&](TObject*) { events.push_back("leave"); };
  TestInput::MouseMove(Host, Label->Left() + 3, Label->Top() + 3);
  // Still on the panel, but outside the label, which starts at (20, 20).
  TestInput::MouseMove(Host, 300, 200);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

}  // namespace
