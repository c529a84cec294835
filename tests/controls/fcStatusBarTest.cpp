/*
 * Tests how the bar lays out its panels, what it then paints and how mouse input on it reaches
 * them. The fixture makes a new form and bar for each test, so a test starts with no panels, adds
 * its own and asks the bar for their part rectangles. Painting is judged by grabbing a picture of
 * the bar and comparing pixels with a panel's colour or the button face. Clicks and moves are sent
 * to points worked out from the same rectangles, so they follow the layout.
 */
#include <gtest/gtest.h>

#include "controls/fcStatusBar.h"
#include "fcStatusBarFixture.h"
#include "framework/SystemMetrics.h"

namespace {

using fcStatusBarTest = StatusBarFixture;

TEST_F(fcStatusBarTest, PercentagesShareTheWidthTheFixedPanelsLeave) {
  struct TCase {
    int BarWidth;
    std::vector<std::string> Widths;
    std::vector<int> Pixels;
  };
  // Shares are taken of what the fixed widths leave and are rounded down: 733 - 104 leaves 629, of
  // which 88% is 553.52, giving 553, and 10% is 62.9, giving 62. In the 300 case the second fixed
  // panel is cut from 150 to the 100 pixels left, and the share gets nothing.
  const TCase cases[] = {
      {732, {"10%", "90%"}, {73, 658}},
      {733, {"88%", "104", "10%"}, {553, 104, 62}},
      {300, {"200", "150", "50%"}, {200, 100, 0}},
  };
  for (const TCase& c : cases) {
    Bar->Panels()->Clear();
    Form->SetClientWidth(c.BarWidth);
    for (const std::string& w : c.Widths) AddPanel(w);
    ASSERT_EQ(Bar->Width(), c.BarWidth);
    for (size_t i = 0; i < c.Pixels.size(); ++i)
      EXPECT_EQ(Bar->Panels()->Items(static_cast<int>(i))->PixelWidth, c.Pixels[i])
          << c.BarWidth << " " << i;
    EXPECT_EQ(Bar->PartCount(), static_cast<int>(c.Widths.size()));
  }
}

TEST_F(fcStatusBarTest, PartsFollowThePanelWidthsAndTheLastReachesTheRightBorder) {
  TfcStatusPanel* a = AddPanel("100");
  TfcStatusPanel* b = AddPanel("30%");
  EXPECT_LE(PartOf(a).Right, 100);
  EXPECT_GT(PartOf(b).Left, PartOf(a).Right);
  EXPECT_EQ(PartOf(b).Right, Bar->Width() - 1);
  Form->SetClientWidth(Form->ClientWidth() + 100);
  EXPECT_EQ(PartOf(b).Right, Bar->Width() - 1);
  EXPECT_EQ(b->PixelWidth, 30 * (Bar->Width() - 100) / 100);
}

TEST_F(fcStatusBarTest, WithoutPanelsTheBarShowsOneEmptyPart) {
  EXPECT_EQ(Bar->PartCount(), 1);
  auto shot = Shot();
  TRect part = Bar->GetPartRect(0);
  // Shrinking by one pixel keeps the edge of the part out of the count.
  InflateRect(part, -1, -1);
  EXPECT_EQ(Ink(shot.get(), part, clBtnFace), 0);
}

TEST_F(fcStatusBarTest, BevelsOfThePartsFollowThePanels) {
  TfcStatusPanel* lowered = AddPanel("80");
  TfcStatusPanel* raised = AddPanel("80");
  TfcStatusPanel* flat = AddPanel("80");
  raised->SetBevel(pbRaised);
  flat->SetBevel(pbNone);
  for (TfcStatusPanel* p : {lowered, raised, flat}) p->SetColor(clBtnFace);
  auto shot = Shot();
  // The part rectangle lies inside the bevel, so the pixel one up and one left of it belongs to
  // the bevel's top left corner.
  auto corner = [&](TfcStatusPanel* p) {
    return shot->Canvas()->Pixels(PartOf(p).Left - 1, PartOf(p).Top - 1);
  };
  EXPECT_EQ(corner(lowered), ColorToRGB(clBtnShadow));
  EXPECT_EQ(corner(raised), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(corner(flat), ColorToRGB(clBtnFace));
}

TEST_F(fcStatusBarTest, SimplePanelShowsItsTextInsteadOfThePanels) {
  TfcStatusPanel* panel = AddPanel("200", psTextOnly, "panel text");
  panel->SetColor(clYellow);
  Bar->SetSimpleText("simple");
  EXPECT_GT(CountColor(Shot().get(), PartOf(panel), clYellow), 0);
  Bar->SetSimplePanel(true);
  auto shot = Shot();
  EXPECT_EQ(CountColor(shot.get(), PartOf(panel), clYellow), 0);
  EXPECT_GT(Ink(shot.get(), Rect(2, 3, 100, Bar->Height() - 1), clBtnFace), 0);
}

TEST_F(fcStatusBarTest, TheSizeGripShowsOnlyOnASizeableFormAndNarrowsTheLastPanel) {
  Form->SetBorderStyle(bsSizeable);
  TfcStatusPanel* panel = AddPanel("50");
  panel->SetColor(clYellow);
  const int grip = std::min(23, GetSystemMetrics(SM_CXVSCROLL) + 1);
  const TRect part = PartOf(panel);
  ASSERT_TRUE(Bar->SizeGrip());
  auto shot = Shot();
  // The grip covers the right end of the part, so a pixel two from the right edge loses the
  // panel's yellow, while the one just past the grip's width keeps it.
  EXPECT_NE(shot->Canvas()->Pixels(part.Right - 2, part.Top + 2), ColorToRGB(clYellow));
  EXPECT_EQ(shot->Canvas()->Pixels(part.Right - grip - 1, part.Top + 2), ColorToRGB(clYellow));
  Form->SetBorderStyle(bsSingle);
  Bar->Invalidate();
  EXPECT_FALSE(Bar->SizeGrip());
  shot = Shot();
  EXPECT_EQ(shot->Canvas()->Pixels(part.Right - 2, part.Top + 2), ColorToRGB(clYellow));
}

TEST_F(fcStatusBarTest, AClickReachesThePanelUnderTheCursorThenTheBar) {
  TfcStatusPanel* a = AddPanel("100");
  TfcStatusPanel* b = AddPanel("100");
  std::vector<std::string> calls;
  a->OnClick = [&](TObject*) { calls.push_back("a"); };
  b->OnClick = [&](TObject*) { calls.push_back("b"); };
  b->OnMouseDown = [&](TObject* Sender, TMouseButton, TShiftState, int, int) {
    calls.push_back(Sender == b ? "b down" : "?");
  };
  Bar->OnClick = [&](TObject*) { calls.push_back("bar"); };
  TestInput::MouseClick(Bar, PartOf(b).Left + 5, 10);
  // The pause keeps the second click from being joined with the first into a double click.
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Bar, PartOf(a).Left + 5, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"b down", "b", "bar", "a", "bar"}));
}

TEST_F(fcStatusBarTest, MovingOverAPanelGivesTheBarThePanelsHint) {
  TfcStatusPanel* a = AddPanel("100");
  TfcStatusPanel* b = AddPanel("100");
  a->SetHint("first");
  b->SetHint("second");
  TestInput::MouseMove(Bar, PartOf(b).Left + 5, 10);
  EXPECT_EQ(Bar->Hint(), "second");
  TestInput::MouseMove(Bar, PartOf(a).Left + 5, 10);
  EXPECT_EQ(Bar->Hint(), "first");
}

TEST_F(fcStatusBarTest, ADrawPanelHandlerSeesEachPanelWithItsRectangle) {
  TfcStatusPanel* a = AddPanel("100");
  AddPanel("100");
  std::vector<std::pair<TfcStatusPanel*, TRect>> seen;
  Bar->OnDrawPanel = [&](TfcCustomStatusBar* StatusBar, TfcStatusPanel* Panel, const TRect& R) {
    EXPECT_EQ(StatusBar, Bar);
    seen.emplace_back(Panel, R);
  };
  // The repaint asked for here has to give exactly one call for each panel, in panel order.
  Bar->Invalidate();
  Shot();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, a);
  EXPECT_EQ(seen[0].second, PartOf(a));
}

}  // namespace
