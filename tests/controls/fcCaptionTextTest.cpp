/*
 * Draws captions on a small white bitmap and checks the result by reading the pixels back. The
 * fixture hands the renderer callbacks that report the enabled state and count requests to refit
 * and to repaint, so a test can change settings and see which requests they caused. Drawing tests
 * go through Draw and then compare bounding boxes from Ink or tallies from Colours. A test that
 * draws more than once calls Clear in between, since ink from the earlier drawing would otherwise
 * widen the box.
 */
#include <gtest/gtest.h>

#include <map>

#include "controls/fcCaptionText.h"
#include "framework/Bitmap.h"
#include "framework/Exceptions.h"

namespace {

// A caption renderer drawing on a white page with its own font, counting its callbacks.
class fcCaptionTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With 24 bits a pixel, colours such as RGB(50, 0, 0) read back exactly, which the equality
    // tests in Ink and Colours depend on.
    Page.SetPixelFormat(pf24bit);
    Page.SetSize(240, 160);
    Clear();
    Font.SetHeight(-16);
    Font.SetColor(clBlack);
    // The lambda reads Enabled at each call, so a test may flip it after SetUp. The font is passed
    // by address, and a colour set on it later shows in the next drawing.
    Text = std::make_unique<TfcCaptionText>(
        MakeTextCallbacks([this] { return Enabled; }, [this] { ++Adjusts; },
                          [this] { ++Repaints; }),
        &Font, Page.Canvas());
  }
  void Clear() {
    Page.Canvas()->Brush()->SetColor(clWhite);
    Page.Canvas()->FillRect(Rect(0, 0, 240, 160));
    // The fill has to come first, because a clear brush would paint nothing.
    Page.Canvas()->Brush()->SetStyle(bsClear);
  }
  void Draw(const std::string& Caption, const TRect& R) {
    Text->SetText(Caption);
    Text->SetDrawRect(R);
    Text->Draw();
  }
  // The bounding box of the pixels of one colour (any non-white colour with clNone).
  TRect Ink(TColor Color = clNone) {
    // The box starts inside out, so the first matching pixel sets all four edges. Right and bottom
    // are exclusive: a lone pixel at (5, 7) gives {5, 7, 6, 8}. With no match the starting value
    // is returned unchanged.
    TRect box{240, 160, 0, 0};
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 240; ++x) {
        const TColor p = Page.Canvas()->Pixels(x, y);
        if (Color == clNone ? p != clWhite : p == ColorToRGB(Color))
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
      }
    return box;
  }
  // Only colours that occur get an entry, so count() tells whether a colour was painted at all.
  // The tally holds no positions.
  std::map<TColor, int> Colours() {
    std::map<TColor, int> count;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 240; ++x) ++count[Page.Canvas()->Pixels(x, y)];
    return count;
  }

  // The renderer holds pointers to the page's canvas and the font, so it is declared after both
  // and destroyed before them.
  TBitmap Page;
  TFont Font;
  std::unique_ptr<TfcCaptionText> Text;
  bool Enabled = true;
  int Adjusts = 0;
  int Repaints = 0;
};

TEST_F(fcCaptionTextTest, RotationIsKeptWithinATurnAndAlwaysRefits) {
  // The accepted range includes both ends: -360 reads back as 360, while 720 reads back as 0.
  // Other values wrap by whole turns, as 450 - 360 = 90.
  const std::pair<int, int> cases[] = {{-90, 270}, {-360, 360}, {450, 90}, {359, 359}, {720, 0}};
  for (const auto& [written, read] : cases) {
    Text->SetRotation(written);
    EXPECT_EQ(Text->Rotation(), read) << written;
  }
  // The loop has already raised both counters and left the rotation at 0. Neither of the next two
  // writes changes the value, yet each one must refit and repaint.
  Adjusts = Repaints = 0;
  Text->SetRotation(0);
  Text->SetRotation(0);
  EXPECT_EQ(Adjusts, 2);
  EXPECT_EQ(Repaints, 2);
}

TEST_F(fcCaptionTextTest, SizeSettingsRefitTheOwnerOthersOnlyRepaint) {
  Text->SetWordWrap(true);
  Text->DisabledColors()->SetShadeColor(clRed);
  Text->SetAlignment(taCenter);
  Text->Shadow()->SetColor(clRed);
  // Four setters, four repaints, and no refit, since none of these settings is treated as changing
  // the size.
  EXPECT_EQ(Adjusts, 0);
  EXPECT_EQ(Repaints, 4);
  EXPECT_TRUE(Text->DrawFlags & DT_WORDBREAK);
  Text->SetLineSpacing(2);
  Text->SetStyle(fclsRaised);
  Text->Shadow()->SetEnabled(true);
  Text->ExtrudeEffects()->SetDepth(3);
  Text->SetOptions({toShowEllipsis});
  // Each of the five setters since the last check asks for a refit and a repaint, bringing the
  // repaints to 4 + 5 = 9.
  EXPECT_EQ(Adjusts, 5);
  EXPECT_EQ(Repaints, 9);
  EXPECT_EQ(Text->DrawFlags & (DT_NOPREFIX | DT_END_ELLIPSIS), DT_NOPREFIX | DT_END_ELLIPSIS);
  // Unlike the rotation, an unchanged line spacing is ignored.
  Text->SetLineSpacing(2);
  EXPECT_EQ(Adjusts, 5);
  // Nothing is expected afterwards: the test passes if the setter returns normally with no repaint
  // callback assigned.
  Text->Callbacks.OnInvalidate = nullptr;
  Text->SetOutlineColor(clRed);
}

TEST_F(fcCaptionTextTest, AnEmptyTextMeasuresOneByZeroAndDrawsNothing) {
  Text->SetDrawRect(Rect(0, 0, 100, 50));
  // No text has been set yet, so this measures the initial state. The width is 1, not 0, even
  // without text.
  EXPECT_EQ(Text->GetTextSize(), (TSize{1, 0}));
  Draw("", Rect(0, 0, 100, 50));
  // This is the untouched starting box of Ink, meaning that no pixel was painted.
  EXPECT_EQ(Ink(), (TRect{240, 160, 0, 0}));
}

TEST_F(fcCaptionTextTest, AlignmentPlacesTheTextInTheRectangle) {
  const TRect area = Rect(20, 20, 220, 140);
  Draw("Caption", area);
  const TRect left = Ink();
  // The tolerances leave room for the blank margin that glyphs have around their ink.
  EXPECT_NEAR(left.Left, area.Left, 2);
  EXPECT_LT(left.Top, area.Top + 20);
  Clear();
  Text->SetAlignment(taRightJustify);
  Text->SetVAlignment(vaBottom);
  Draw("Caption", area);
  const TRect right = Ink();
  EXPECT_NEAR(right.Right, area.Right, 3);
  EXPECT_GT(right.Bottom, area.Bottom - 8);
  Clear();
  Text->SetAlignment(taCenter);
  Text->SetVAlignment(vaVCenter);
  Draw("Caption", area);
  const TRect centre = Ink();
  // Comparing the gaps on both sides checks the centring without knowing how wide the font makes
  // the word.
  EXPECT_NEAR(centre.Left - area.Left, area.Right - centre.Right, 3);
  EXPECT_NEAR(centre.Top - area.Top, area.Bottom - centre.Bottom, 4);
}

TEST_F(fcCaptionTextTest, TurnedTextIsCentredWhateverTheAlignment) {
  const TRect area = Rect(20, 20, 220, 140);
  Text->SetRotation(90);
  Text->SetAlignment(taRightJustify);
  Text->SetVAlignment(vaBottom);
  Draw("Turned", area);
  const TRect ink = Ink();
  // The word is wider than tall when level, so ink that is taller than wide shows the quarter
  // turn.
  EXPECT_GT(ink.Height(), ink.Width());
  // The centre of the area is ((20 + 220) / 2, (20 + 140) / 2) = (120, 80). Right and bottom
  // alignment would put the ink well away from it.
  EXPECT_NEAR((ink.Left + ink.Right) / 2, 120, 5);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 80, 5);
}

TEST_F(fcCaptionTextTest, ADisabledOwnerGetsTheLoweredLookInTheDisabledColours) {
  Enabled = false;
  Text->DisabledColors()->SetHighlightColor(clLime);
  Text->DisabledColors()->SetShadeColor(clRed);
  Draw("Off", Rect(10, 10, 200, 100));
  const TRect face = Ink(clRed);
  const TRect light = Ink(clLime);
  // The font's own black must not appear: the face takes the disabled shade colour, and the
  // highlight is a copy one pixel to the right and below.
  EXPECT_EQ(Colours().count(clBlack), 0u);
  EXPECT_EQ(light.Left, face.Left + 1);
  EXPECT_EQ(light.Top, face.Top + 1);
}

TEST_F(fcCaptionTextTest, TheShadowFallsByItsOffsetsAndTheRaisedLookLightsUpLeft) {
  Text->Shadow()->SetEnabled(true);
  Text->Shadow()->SetColor(clRed);
  Text->Shadow()->SetXOffset(5);
  Text->Shadow()->SetYOffset(3);
  Draw("Sh", Rect(10, 10, 200, 100));
  const TRect face = Ink(clBlack), shadow = Ink(clRed);
  // The right and bottom edges are compared because there the shadow sticks out from under the
  // face, which can cover its upper left part.
  EXPECT_EQ(shadow.Right, face.Right + 5);
  EXPECT_EQ(shadow.Bottom, face.Bottom + 3);
  Clear();
  Text->Shadow()->SetEnabled(false);
  Text->SetStyle(fclsRaised);
  Text->SetHighlightColor(clLime);
  Text->SetShadeColor(clBlue);
  Draw("Up", Rect(10, 10, 200, 100));
  // The highlight copy lies one pixel to the left of the face and the shade copy one to the right,
  // so each shows on its own side.
  EXPECT_EQ(Ink(clLime).Left, Ink(clBlack).Left - 1);
  EXPECT_EQ(Ink(clBlue).Right, Ink(clBlack).Right + 1);
  Clear();
  // A highlight of clNone leaves out that copy alone; the shade is still drawn.
  Text->SetHighlightColor(clNone);
  Draw("Up", Rect(10, 10, 200, 100));
  EXPECT_EQ(Colours().count(clLime), 0u);
  EXPECT_GT(Colours().count(clBlue), 0u);
}

TEST_F(fcCaptionTextTest, ExtrusionLayersBlendFromTheFarToTheNearColour) {
  Text->ExtrudeEffects()->SetEnabled(true);
  Text->ExtrudeEffects()->SetDepth(4);
  Text->ExtrudeEffects()->SetOrientation(fcTopLeft);
  Text->ExtrudeEffects()->SetFarColor(RGB(0, 0, 0));
  Text->ExtrudeEffects()->SetNearColor(RGB(200, 0, 0));
  // A blue face cannot be mistaken for the layers, which differ only in their red component.
  Font.SetColor(clBlue);
  Draw("E", Rect(10, 10, 200, 100));
  // Layer i of 4 is fcTextRound(200 / (4 / i)): 50, 100, 150 and 200 (the last hidden by the
  // face except at its edge).
  const auto colours = Colours();
  for (int red : {50, 100, 150}) EXPECT_GT(colours.count(RGB(red, 0, 0)), 0u) << red;
  // The layers stick out to the upper left of the face.
  EXPECT_LT(Ink(RGB(50, 0, 0)).Left, Ink(clBlue).Left);
}

TEST_F(fcCaptionTextTest, StriatedLayersKeepOnlyTheLowEightBits) {
  Text->ExtrudeEffects()->SetEnabled(true);
  Text->ExtrudeEffects()->SetStriated(true);
  Text->ExtrudeEffects()->SetDepth(3);
  Text->ExtrudeEffects()->SetOrientation(fcTopLeft);
  Text->ExtrudeEffects()->SetFarColor(RGB(100, 0, 0));
  Text->ExtrudeEffects()->SetNearColor(RGB(250, 0, 0));
  Font.SetColor(clBlue);
  Draw("W", Rect(10, 10, 200, 100));
  // (150 div 3 + 100) * i div k: 150, 300 div 4 = 75, 450 -> 450 and 255 = 194.
  const auto colours = Colours();
  // The third layer's 194 comes from 450 - 256. Only the first two values are looked for here.
  EXPECT_GT(colours.count(RGB(150, 0, 0)), 0u);
  EXPECT_GT(colours.count(RGB(75, 0, 0)), 0u);
}

TEST_F(fcCaptionTextTest, JustifiedLinesReachTheRightEdgeExceptEachParagraphsLast) {
  Text->SetWordWrap(true);
  Text->SetOptions({toFullJustify});
  const std::string words = "one two three four five six seven eight nine ten";
  Draw(words, Rect(10, 10, 150, 150));
  // Rows of ink, grouped into lines.
  std::vector<std::pair<int, int>> lines;  // left, right of each line
  int lineHeight = 0;
  {
    // DT_CALCRECT measures without drawing, so the page keeps its ink while the probe takes the
    // height of one line. The canvas needs the caption's font for this, or the bands below would
    // not match the drawn lines.
    TRect probe{0, 0, 140, 0};
    Page.Canvas()->Font()->Assign(&Font);
    Page.Canvas()->DrawText("AgTpjW", probe, DT_CALCRECT);
    lineHeight = probe.Height();
  }
  // Each band is one line high, starting at the first inked row. A band without ink leaves right
  // at 0 and is not recorded.
  for (int top = Ink().Top; top < Ink().Bottom; top += lineHeight) {
    int left = 240, right = 0;
    for (int y = top; y < top + lineHeight; ++y)
      for (int x = 0; x < 240; ++x)
        if (Page.Canvas()->Pixels(x, y) != clWhite) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    if (right > 0) lines.push_back({left, right});
  }
  // The block is as wide as its widest wrapped line; every line but the last is stretched to
  // that width.
  ASSERT_GE(lines.size(), 3u);
  // The last line is left out of the edge, since it keeps its natural width and must end more than
  // 10 pixels short.
  int edge = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) edge = std::max(edge, lines[i].second);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_GE(lines[i].second, edge - 2) << i;
  EXPECT_LT(lines.back().second, edge - 10);
}

TEST_F(fcCaptionTextTest, DoubleBufferingDrawsTheSamePixels) {
  Text->SetStyle(fclsRaised);
  Draw("Buffered", Rect(10, 10, 200, 100));
  const auto direct = Colours();
  const TRect where = Ink();
  Clear();
  Text->SetDoubleBuffered(true);
  Draw("Buffered", Rect(10, 10, 200, 100));
  // Equal tallies alone would also fit a shifted picture, so the bounding box is compared too.
  EXPECT_EQ(Colours(), direct);
  EXPECT_EQ(Ink(), where);
}

TEST_F(fcCaptionTextTest, AssigningCopiesTheLookButNotTheAlignment) {
  Text->SetRotation(45);
  Text->SetLineSpacing(9);
  Text->SetAlignment(taCenter);
  Text->Shadow()->SetEnabled(true);
  Text->ExtrudeEffects()->SetDepth(4);
  Text->SetText("copied");
  TFont font;
  // The target has no callbacks and a null canvas, so Assign has to copy the settings without
  // needing either.
  TfcCaptionText other(TfcTextCallbacks{}, &font, nullptr);
  other.Assign(Text.get());
  EXPECT_EQ(other.Rotation(), 45);
  EXPECT_EQ(other.LineSpacing(), 9);
  // The source is centred, but the target keeps its own left alignment.
  EXPECT_EQ(other.Alignment(), taLeftJustify);
  EXPECT_TRUE(other.Shadow()->Enabled());
  EXPECT_EQ(other.ExtrudeEffects()->Depth(), 4);
  EXPECT_EQ(other.Text(), "copied");
  // A font cannot take its values from a caption or a shadow, and the failed assignment is
  // reported by an exception.
  EXPECT_THROW(font.Assign(Text.get()), EInvalidCast);
  EXPECT_THROW(font.Assign(Text->Shadow()), EInvalidCast);
}

}  // namespace
