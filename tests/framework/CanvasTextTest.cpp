/*
 * Checks text output by where its ink lands or by what it measures. Page wraps a bitmap whose
 * brush is clear and whose font is black, so glyph pixels alone stand out, and InkBox reduces them
 * to a rectangle. Many checks compare that rectangle or a DT_CALCRECT result with metrics from the
 * same canvas, since exact glyph shapes depend on the font. The test for right to left reading
 * compares whole pages pixel by pixel instead.
 */
#include <gtest/gtest.h>

#include "framework/Bitmap.h"

namespace {

// A white bitmap; InkBox is the bounding box of the pixels that are no longer white.
class Page {
 public:
  Page(int W, int H) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    // A clear brush keeps the background of the text unpainted. The bitmap is not filled here, so
    // InkBox counts on a freshly sized bitmap being white.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->SetColor(clBlack);
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  TRect InkBox() {
    TRect box{Bitmap.Width(), Bitmap.Height(), 0, 0};
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (Canvas()->Pixels(x, y) != clWhite)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                 std::max(box.Bottom, y + 1)};
    return box;
  }
  TBitmap Bitmap;
};

TEST(CanvasTextTest, AlignmentFlagsPlaceASingleLineInTheRectangle) {
  // The tolerances of two or three pixels allow for the blank columns a glyph can have beside its
  // ink. A check gets the ink box, the target rectangle and the line height.
  const struct {
    uint32_t Flags;
    bool (*Placed)(const TRect& Ink, const TRect& R, int LineHeight);
  } cases[] = {
      {DT_LEFT,
       [](const TRect& i, const TRect& r, int) { return i.Left - r.Left <= 2 && i.Top >= r.Top; }},
      {DT_RIGHT, [](const TRect& i, const TRect& r, int) { return r.Right - i.Right <= 2; }},
      {DT_CENTER, [](const TRect& i, const TRect& r,
                     int) { return std::abs((i.Left - r.Left) - (r.Right - i.Right)) <= 3; }},
      {DT_SINGLELINE | DT_VCENTER,
       [](const TRect& i, const TRect& r, int h) {
         // With a line height of 13, the rectangle from 10 to 70 gives 10 + 47 / 2 = 33 as the
         // first row and 10 + 73 / 2 + 1 = 47 as the limit. DT_VCENTER takes effect only together
         // with DT_SINGLELINE.
         return i.Top >= r.Top + (r.Height() - h) / 2 &&
                i.Bottom <= r.Top + (r.Height() + h) / 2 + 1;
       }},
      {DT_SINGLELINE | DT_BOTTOM,
       [](const TRect& i, const TRect& r, int h) {
         return i.Top >= r.Bottom - h && i.Bottom <= r.Bottom;
       }},
  };
  for (const auto& c : cases) {
    Page page(200, 80);
    TRect r = Rect(20, 10, 180, 70);
    page.Canvas()->DrawText("Middle", r, c.Flags);
    const TRect ink = page.InkBox();
    EXPECT_TRUE(c.Placed(ink, r, page.Canvas()->TextHeight("M")))
        << "flags " << c.Flags << " ink " << ink.Left << "," << ink.Top << "," << ink.Right << ","
        << ink.Bottom;
  }
}

TEST(CanvasTextTest, EndEllipsisShortensTheTextToTheRectangle) {
  Page page(300, 40);
  const std::string text = "A caption far too long for its narrow cell";
  TRect r = Rect(0, 0, 80, 20);
  page.Canvas()->DrawText(text, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  const TRect ink = page.InkBox();
  EXPECT_LE(ink.Right, 80);
  // The lower bound makes sure that the text was not cut shorter than needed: the gap left at the
  // right is smaller than the ellipsis.
  EXPECT_GT(ink.Right, 80 - page.Canvas()->TextWidth("..."));
  TRect calc = Rect(0, 0, 80, 0);
  page.Canvas()->DrawText(text, calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.Width(), 80);
}

TEST(CanvasTextTest, AmpersandUnderlinesTheNextCharacterUnlessNoPrefix) {
  Page plain(100, 30), prefixed(100, 30), literal(100, 30);
  TRect r = Rect(0, 0, 100, 30);
  plain.Canvas()->DrawText("File", r, DT_SINGLELINE);
  prefixed.Canvas()->DrawText("&File", r, DT_SINGLELINE);
  literal.Canvas()->DrawText("&File", r, DT_SINGLELINE | DT_NOPREFIX);
  // "File" has no descender, so ink lower than on the plain page must be the underline.
  EXPECT_GT(prefixed.InkBox().Bottom, plain.InkBox().Bottom) << "an underline below the F";
  EXPECT_NEAR(prefixed.InkBox().Left, plain.InkBox().Left, 2) << "the ampersand takes no room";
  EXPECT_GT(literal.InkBox().Right, plain.InkBox().Right) << "the & is shown";
  TRect a = Rect(0, 0, 100, 0), b = a;
  plain.Canvas()->DrawText("A&&B", a, DT_CALCRECT);
  plain.Canvas()->DrawText("A&B", b, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(a, b) << "&& is one ampersand";
}

TEST(CanvasTextTest, EditControlDropsAPartlyVisibleLastLine) {
  Page page(100, 100);
  const int line = page.Canvas()->TextHeight("X");
  // Two rows short of two lines: with a line height of 13 the rectangle is 24 high, while the
  // second line would need 26.
  TRect r = Rect(0, 0, 100, line * 2 - 2);
  page.Canvas()->DrawText("One\nTwo", r, DT_EDITCONTROL | DT_NOCLIP);
  EXPECT_LE(page.InkBox().Bottom, line);
  Page clipped(100, 100);
  clipped.Canvas()->DrawText("One\nTwo", r, 0);
  EXPECT_GT(clipped.InkBox().Bottom, line) << "without the flag the second line shows, clipped";
  EXPECT_LE(clipped.InkBox().Bottom, r.Bottom);
}

TEST(CanvasTextTest, TabsExpandToMultiplesOfEightAverageCharacters) {
  Page page(10, 10);
  TRect one = Rect(0, 0, 1000, 0), two = one;
  page.Canvas()->DrawText("a\tb", one, DT_CALCRECT | DT_EXPANDTABS);
  page.Canvas()->DrawText("abcdefghij\tb", two, DT_CALCRECT | DT_EXPANDTABS);
  EXPECT_GT(one.Width(), page.Canvas()->TextWidth("a b"));
  EXPECT_GT(two.Width(), one.Width());
}

TEST(CanvasTextTest, FontHeightAndSizeFollowTheDeviceRules) {
  TFont font;
  font.SetSize(8);
  // Points become pixels at 96 dots per inch: 8 * 96 / 72 is 10.67, rounded to 11, and the minus
  // sign marks a character height without internal leading. The way back gives 16 * 72 / 96 = 12.
  EXPECT_EQ(font.Height(), -11);
  font.SetHeight(-16);
  EXPECT_EQ(font.Size(), 12);

  Page page(10, 10);
  TFont* f = page.Canvas()->Font();
  f->SetHeight(-20);
  const int em20 = page.Canvas()->TextHeight("X");
  EXPECT_GT(em20, 20) << "a negative height excludes the internal leading";
  // Feeds the measured cell height back in as a positive height, which should give the same cell,
  // give or take a pixel of rounding.
  f->SetHeight(em20);
  EXPECT_NEAR(page.Canvas()->TextHeight("X"), em20, 1) << "a positive height is the cell";
  f->SetHeight(-11);
  f->SetName("MS Sans Serif");
  const int sans = page.Canvas()->TextWidth("Sample");
  const int sansHeight = page.Canvas()->TextHeight("Sample");
  f->SetName("Tahoma");
  EXPECT_LT(page.Canvas()->TextWidth("Sample"), sans) << "Tahoma is drawn with a narrow face";
  EXPECT_EQ(page.Canvas()->TextHeight("Sample"), sansHeight) << "of the same heights";
  // Back to the first face, so that the comparison with sans differs in weight alone.
  f->SetName("MS Sans Serif");
  f->SetStyle({fsBold});
  EXPECT_GT(page.Canvas()->TextWidth("Sample"), sans);
  f->SetStyle({});
  f->SetName("Courier New");
  EXPECT_EQ(page.Canvas()->TextWidth("iiii"), page.Canvas()->TextWidth("MMMM"));
}

// Read right to left, "abc 123 !" shows its letters and digits as one run at the right and the
// trailing "!" at the left: the same pixels as "! abc 123" read left to right.
TEST(CanvasTextTest, RightToLeftReadingOrdersTheRunsFromTheRight) {
  // Reading order rearranges the runs but does not move the text: both versions start at the same
  // place, so they can be compared pixel by pixel.
  const std::string text = "abc 123 !", shown = "! abc 123";
  using TDraw = void (*)(TCanvas*, const std::string&, bool);
  const struct {
    const char* Name;
    TDraw Draw;
  } cases[] = {
      {"DrawText with DT_RTLREADING",
       [](TCanvas* c, const std::string& t, bool rtl) {
         TRect r = Rect(10, 5, 190, 35);
         c->DrawText(t, r, DT_SINGLELINE | (rtl ? DT_RTLREADING : 0));
       }},
      {"DrawText under the text flags",
       [](TCanvas* c, const std::string& t, bool rtl) {
         c->SetTextFlags(rtl ? ETO_RTLREADING : 0);
         TRect r = Rect(10, 5, 190, 35);
         c->DrawText(t, r, DT_SINGLELINE);
       }},
      {"TextOut",
       [](TCanvas* c, const std::string& t, bool rtl) {
         c->SetTextFlags(rtl ? ETO_RTLREADING : 0);
         c->TextOut(10, 5, t);
       }},
      {"TextRect",
       [](TCanvas* c, const std::string& t, bool rtl) {
         c->SetTextFlags(rtl ? ETO_RTLREADING : 0);
         c->TextRect(Rect(10, 5, 190, 35), 10, 5, t);
       }},
  };
  for (const auto& c : cases) {
    Page read(200, 40), expected(200, 40), forwards(200, 40);
    c.Draw(read.Canvas(), text, true);
    c.Draw(expected.Canvas(), shown, false);
    c.Draw(forwards.Canvas(), text, false);
    // Blank pages would also give no differences; the second count rules that out and shows that
    // the flag has an effect.
    int differences = 0, fromForwards = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) {
        const TColor pixel = read.Canvas()->Pixels(x, y);
        differences += pixel != expected.Canvas()->Pixels(x, y);
        fromForwards += pixel != forwards.Canvas()->Pixels(x, y);
      }
    EXPECT_EQ(differences, 0) << c.Name;
    EXPECT_GT(fromForwards, 0) << c.Name << ": read right to left, the text looks otherwise";
  }
}

TEST(CanvasTextTest, TheTextFlagsAreSavedWithTheDeviceContext) {
  Page page(10, 10);
  TCanvas* canvas = page.Canvas();
  const int saved = canvas->SaveDC();
  // Set after SaveDC, so the restore has to bring back the initial 0.
  canvas->SetTextFlags(ETO_RTLREADING);
  canvas->RestoreDC(saved);
  EXPECT_EQ(canvas->TextFlags(), 0u);
}

}  // namespace
