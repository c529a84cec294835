/*
 * Tests a single shape button with simulated mouse and keyboard input, reading its state, its
 * click count and the pixels it paints. Add from the fixture places a button and counts its clicks
 * in Clicks, and Pixel waits for painting to settle before it grabs a colour. A light or dark
 * pixel on the top edge stands for a raised or pressed button throughout. Glyph tests paint a
 * known square and look for its colour at places worked out from GlyphRect. Time is moved on
 * between clicks that must count as separate ones.
 */
#include <vector>

#include "controls/fcButton.h"
#include "framework/Keyboard.h"
#include "framework/Stream.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcButtonFixture.h"

namespace {

class BitBtnTest : public ButtonFixture {};

// The colour of the top left edge while a button is up; Dark is its colour while down. Light goes
// through ColorToRGB because a system colour has to be resolved before it can equal a pixel read
// from the screen.
const TColor Light = ColorToRGB(clBtnHighlight);
const TColor Dark = clBlack;

// A black square glyph on a fuchsia background (its lower-left pixel, left out).
std::unique_ptr<TBitmap> SquareGlyph(int Size, int Cells = 1) {
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(Size * Cells, Size);
  glyph->Canvas()->Brush()->SetColor(clFuchsia);
  glyph->Canvas()->FillRect(Rect(0, 0, Size * Cells, Size));
  // One colour for each cell, so a test can tell which cell was painted. The array limits Cells to
  // 4.
  const TColor cellColors[] = {clBlack, clGray, clNavy, clGreen};
  for (int c = 0; c < Cells; ++c) {
    glyph->Canvas()->Brush()->SetColor(cellColors[c]);
    // Leaves a border of 2 pixels in the cell. With Size 16 the square covers columns 2 to 13 of
    // the first cell and 18 to 29 of the second, as the right and bottom edges of a rectangle are
    // not filled.
    glyph->Canvas()->FillRect(Rect(c * Size + 2, 2, c * Size + Size - 2, Size - 2));
  }
  return glyph;
}

TEST_F(BitBtnTest, PressAndReleaseInsideClicksOnceAndReleaseOutsideNever) {
  TfcShapeBtn* b = Add(10, 10);
  const TColor up = Pixel(b, 0, 0);
  EXPECT_EQ(up, Light);
  TestInput::MousePress(b, mbLeft, 20, 10);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(Pixel(b, 0, 0), Dark) << "a pressed button shows down at once";
  TestInput::MouseRelease(b, mbLeft, 20, 10);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(Pixel(b, 0, 0), up);

  TestInput::MousePress(b, mbLeft, 20, 10);
  // The button is 75 wide, so 150 is outside it. Down follows the pointer while the mouse button
  // is held, and the release clicks only if it happens inside.
  TestInput::MouseMove(b, 150, 10, {ssLeft});
  EXPECT_FALSE(b->Down()) << "the pressed mouse left the button";
  EXPECT_EQ(Pixel(b, 0, 0), up);
  TestInput::MouseMove(b, 20, 10, {ssLeft});
  EXPECT_TRUE(b->Down()) << "and came back";
  TestInput::MouseMove(b, 150, 10, {ssLeft});
  TestInput::MouseRelease(b, mbLeft, 150, 10);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(b->Down());
}

TEST_F(BitBtnTest, DownNeedsAGroupIndexButUpAlwaysWorks) {
  TfcShapeBtn* b = Add(10, 10);
  // With group index 0 a request to go down is ignored without an error.
  b->SetDown(true);
  EXPECT_FALSE(b->Down());
  b->SetGroupIndex(3);
  b->SetDown(true);
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(b->Selected());
  EXPECT_EQ(Pixel(b, 0, 0), Dark);
  b->SetGroupIndex(0);
  // Raising is accepted even though the group index is 0 again.
  b->SetDown(false);
  EXPECT_FALSE(b->Down());
}

TEST_F(BitBtnTest, ButtonsOfAGroupExcludeEachOtherAndAllowAllUpLetsTheLastOneUp) {
  struct Case {
    bool AllowAllUp;
    bool DownAfterSecondClick;
  };
  // The second click on b is what tells the cases apart: without AllowAllUp the last button down
  // stays down, with it the button goes up. Both clicks count either way.
  for (Case c : {Case{false, true}, Case{true, false}}) {
    TfcShapeBtn* a = Add(10, 10);
    TfcShapeBtn* b = Add(10, 50);
    for (TfcShapeBtn* x : {a, b}) {
      x->SetGroupIndex(1);
      x->SetAllowAllUp(c.AllowAllUp);
    }
    a->SetDown(true);
    TestInput::MouseClick(b, 5, 5);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down()) << "pressing one raises the other";
    EXPECT_FALSE(a->Selected());
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(b, 5, 5);
    EXPECT_EQ(b->Down(), c.DownAfterSecondClick) << "AllowAllUp " << c.AllowAllUp;
    EXPECT_EQ(Clicks, 2);
    // The next round puts its buttons in the same places and the same group, so this pair has to
    // go first, and the count starts again from 0.
    delete a;
    delete b;
    Clicks = 0;
    TestInput::AdvanceTime(1000);
  }
}

TEST_F(BitBtnTest, AToggleOnUpButtonTogglesOnReleaseEvenOutsideAndClicks) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetGroupIndex(1);
  b->SetAllowAllUp(true);
  b->SetOptions({boToggleOnUp});
  TestInput::MousePress(b, mbLeft, 5, 5);
  EXPECT_FALSE(b->Down()) << "nothing changes on the press";
  // Unlike an ordinary button, this one accepts a release at (200, 100), far outside its 75 by 25
  // pixels: it toggles and clicks all the same.
  TestInput::MouseMove(b, 200, 100, {ssLeft});
  TestInput::MouseRelease(b, mbLeft, 200, 100);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(Clicks, 1);
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(b, 5, 5);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(Clicks, 2);
}

TEST_F(BitBtnTest, ARightClickDoesNotToggleOrClick) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetGroupIndex(1);
  b->SetAllowAllUp(true);
  // The same setup as in the toggle test above, so a left click here would have toggled the button
  // and counted.
  b->SetOptions({boToggleOnUp});
  TestInput::MouseClick(b, 5, 5, mbRight);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(Clicks, 0);
}

TEST_F(BitBtnTest, AFlatButtonShowsItsEdgesOnlyWhileTheMouseIsOverIt) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetShadeStyle(fbsFlat);
  // Parks the pointer on the form, clear of the button, as the first reading needs a button that
  // is not hot.
  TestInput::MouseMove(Form, 200, 150);
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(Pixel(b, 0, 0), face);
  TestInput::MouseMove(b, 20, 10);
  EXPECT_EQ(Pixel(b, 0, 0), Light) << "hot";
  TestInput::MouseMove(Form, 200, 150);
  EXPECT_EQ(Pixel(b, 0, 0), face);
}

TEST_F(BitBtnTest, ADisabledButtonDrawsItsGlyphGreyedAndIgnoresTheMouse) {
  TfcShapeBtn* b = Add(10, 10, 60, 40);
  // The bitmap is freed at the end of this statement, yet the glyph is painted later, so the
  // button must not depend on it by then.
  b->SetGlyph(SquareGlyph(16).get());
  Settle();
  const TRect g = b->GlyphRect();
  // Column and row 8 lie inside the square, which covers 2 to 13. The glyph has a single cell, so
  // the grey seen after disabling is made by the button and not taken from a second picture.
  EXPECT_EQ(Pixel(b, g.Left + 8, g.Top + 8), clBlack);
  b->SetEnabled(false);
  EXPECT_EQ(Pixel(b, g.Left + 8, g.Top + 8), ColorToRGB(clBtnShadow));
  TestInput::MouseClick(b, 30, 20);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(BitBtnTest, GlyphCellsFollowTheState) {
  TfcShapeBtn* b = Add(10, 10, 60, 40);
  // The bitmap is 64 by 16 and NumGlyphs splits it into four cells of 16. They stand for normal,
  // disabled, down and hot, in the order black, gray, navy, green.
  b->SetGlyph(SquareGlyph(16, 4).get());
  b->SetNumGlyphs(4);
  b->SetGroupIndex(1);
  TestInput::MouseMove(Form, 200, 150);
  auto centre = [&] {
    Settle();
    // The rectangle is read again for each state because the content shifts when the button goes
    // down.
    const TRect g = b->GlyphRect();
    return Pixel(b, g.Left + 8, g.Top + 8);
  };
  EXPECT_EQ(centre(), clBlack) << "normal";
  TestInput::MouseMove(b, 5, 5);
  EXPECT_EQ(centre(), clGreen) << "hot";
  // The pointer is still over the button, so this also shows that down wins over hot; disabling it
  // next shows that disabled wins over down.
  b->SetDown(true);
  EXPECT_EQ(centre(), clNavy) << "down";
  b->SetEnabled(false);
  EXPECT_EQ(centre(), clGray) << "disabled";
}

TEST_F(BitBtnTest, AGlyphAtAnOddPositionLandsExactlyThere) {
  std::vector<int> lefts;
  // Widening the button by 2 moves a centred glyph by 1, so one of the two widths gives an odd
  // left edge and the other an even one.
  for (int width : {62, 64}) {
    TfcShapeBtn* b = Add(10, 10, width, 40);
    b->SetGlyph(SquareGlyph(16).get());
    Settle();
    const TRect g = b->GlyphRect();
    lefts.push_back(g.Left);
    // The pixels just outside and just inside both edges of the square are checked, so a glyph
    // painted one pixel off, or stretched, would fail. Outside it the face shows through, as the
    // fuchsia background is left out.
    EXPECT_EQ(Pixel(b, g.Left + 1, g.Top + 8), ColorToRGB(clBtnFace)) << width;
    EXPECT_EQ(Pixel(b, g.Left + 2, g.Top + 8), clBlack) << width;
    EXPECT_EQ(Pixel(b, g.Left + 13, g.Top + 8), clBlack) << width;
    EXPECT_EQ(Pixel(b, g.Left + 14, g.Top + 8), ColorToRGB(clBtnFace)) << width;
    delete b;
  }
  EXPECT_NE(lefts[0] & 1, lefts[1] & 1) << "one even and one odd place";
}

// Where glyph and caption go for each layout: the glyph on the named side of the caption,
// the pair centred on the button.
TEST_F(BitBtnTest, GlyphAndCaptionArePlacedByTheLayout) {
  TfcShapeBtn* b = Add(10, 10, 120, 60);
  b->SetGlyph(SquareGlyph(16).get());
  b->SetCaption("Go");
  struct Case {
    TButtonLayout Layout;
    bool GlyphBefore;  // left of or above the caption
    bool Across;
  };
  for (Case c : {Case{blGlyphLeft, true, true}, Case{blGlyphRight, false, true},
                 Case{blGlyphTop, true, false}, Case{blGlyphBottom, false, false}}) {
    b->SetLayout(c.Layout);
    Settle();
    const TRect g = b->GlyphRect(), t = b->TextRect();
    // Puts the pair in reading order, so that the same checks serve a glyph before or after the
    // caption.
    const TRect first = c.GlyphBefore ? g : t, second = c.GlyphBefore ? t : g;
    if (c.Across) {
      // Side by side, the gap is exactly Spacing and the middle of the pair is at 120 / 2 = 60,
      // give or take a pixel for rounding. Stacked, it is enough that the two don't overlap and
      // the glyph is centred across.
      EXPECT_EQ(second.Left - first.Right, b->Spacing()) << c.Layout;
      EXPECT_NEAR((first.Left + second.Right) / 2, 60, 1) << c.Layout;
    } else {
      EXPECT_GE(second.Top, first.Bottom) << c.Layout;
      EXPECT_NEAR((g.Left + g.Right) / 2, 60, 1) << c.Layout;
    }
    EXPECT_EQ(Pixel(b, g.Left + 8, g.Top + 8), clBlack) << "the glyph is painted where placed";
  }
}

TEST_F(BitBtnTest, ALeftAlignedGlyphSitsAtTheMarginAndMovesWhenDown) {
  TfcShapeBtn* b = Add(10, 10, 100, 30);
  b->SetGlyph(SquareGlyph(16).get());
  b->TextOptions()->SetAlignment(taLeftJustify);
  Settle();
  EXPECT_EQ(b->GlyphRect().Left, 4) << "Margin -1 means 4";
  // Values below -1 are brought up to -1, the setting that stands for the default margin.
  b->SetMargin(-2);
  EXPECT_EQ(b->Margin(), -1);
  b->SetMargin(10);
  Settle();
  EXPECT_EQ(b->GlyphRect().Left, 10);
  b->SetGroupIndex(1);
  b->SetDown(true);
  Settle();
  EXPECT_EQ(b->GlyphRect().Left, 11) << "the pressed content moves by the down offset";
}

TEST_F(BitBtnTest, NumGlyphsIsKeptWithinOneToFour) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetNumGlyphs(5);
  EXPECT_EQ(b->NumGlyphs(), 4);
  b->SetNumGlyphs(0);
  EXPECT_EQ(b->NumGlyphs(), 1);
}

TEST_F(BitBtnTest, AStockKindSetsCaptionAndResultAndLastsWhileTheyMatch) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetKind(bkOK);
  EXPECT_EQ(b->Caption(), "OK");
  EXPECT_EQ(b->ModalResult(), mrOk);
  EXPECT_TRUE(b->Default());
  EXPECT_EQ(b->NumGlyphs(), 2);
  // With two cells in the stock glyph, 36 pixels make 18 for each.
  EXPECT_EQ(b->Glyph()->Width(), 36);
  EXPECT_FALSE(b->IsCaptionStored());
  // One property that no longer fits the kind is enough to turn it into bkCustom. The caption and
  // glyph then have to be stored, as the kind can't supply them any more.
  b->SetModalResult(mrCancel);
  EXPECT_EQ(b->Kind(), bkCustom);
  EXPECT_TRUE(b->IsGlyphStored());
  EXPECT_TRUE(b->IsCaptionStored());

  TfcShapeBtn* loaded = Add(10, 50);
  loaded->BeginLoading();
  // The caption comes before the kind on purpose: outside loading, SetKind would replace it with
  // "OK".
  loaded->SetCaption("Fine");
  loaded->SetKind(bkOK);
  loaded->EndLoading();
  EXPECT_EQ(loaded->Caption(), "Fine") << "a caption read from the form stays";
}

TEST_F(BitBtnTest, AClickSetsTheFormsModalResultAndCloseClosesTheForm) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetModalResult(mrYes);
  TestInput::MouseClick(b, 5, 5);
  EXPECT_EQ(Form->ModalResult(), mrYes);
  EXPECT_EQ(Clicks, 1);
  // The close kind closes the form in place of running OnClick, so Clicks keeps the 1 from the
  // first click.
  b->SetKind(bkClose);
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(b, 5, 5);
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(Clicks, 1) << "closing is the click";
}

TEST_F(BitBtnTest, SpaceClicksTheFocusedButton) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetFocus();
  TestInput::KeyPress(b, VK_SPACE);
  EXPECT_EQ(Clicks, 1);
  EXPECT_FALSE(b->Down());
}

TEST_F(BitBtnTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  TfcShapeBtn* ok = Add(10, 10);
  TfcShapeBtn* cancel = Add(10, 50);
  int okClicks = 0, cancelClicks = 0;
  // Replaces the handler set by Add, so that each button has its own count and Clicks plays no
  // part.
  ok->OnClick = [&](TObject*) { ++okClicks; };
  cancel->OnClick = [&](TObject*) { ++cancelClicks; };
  ok->SetDefault(true);
  cancel->SetCancel(true);
  // The key goes to the form and not to a button, so it is the Default and Cancel settings that
  // choose who is clicked.
  TestInput::KeyPress(Form, VK_RETURN);
  EXPECT_EQ(okClicks, 1);
  TestInput::KeyPress(Form, VK_ESCAPE);
  EXPECT_EQ(cancelClicks, 1);
  TestInput::KeyPress(Form, VK_RETURN, {ssCtrl});
  EXPECT_EQ(okClicks, 1) << "not with a shift key held";
}

TEST_F(BitBtnTest, ADefaultButtonIsOutlinedAndItsBevelMovesIn) {
  TfcShapeBtn* b = Add(10, 10);
  EXPECT_EQ(Pixel(b, 30, 0), Light);
  b->SetDefault(true);
  b->Invalidate();
  EXPECT_EQ(Pixel(b, 30, 0), clBlack) << "the focus outline";
  // The outline takes row 0, which held the bevel before, and pushes the bevel to row 1.
  EXPECT_EQ(Pixel(b, 30, 1), Light) << "the bevel one pixel further in";
}

TEST_F(BitBtnTest, APaintedCopyShowsTheButtonUp) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetGroupIndex(1);
  b->SetDown(true);
  TBitmap copy;
  copy.SetPixelFormat(pf24bit);
  // The size Add gives a button by default, so the copy holds the whole button and (30, 0) is the
  // same spot in both pictures.
  copy.SetSize(75, 25);
  b->PaintTo(copy.Canvas(), 0, 0);
  EXPECT_EQ(copy.Canvas()->Pixels(30, 0), Light);
  EXPECT_EQ(Pixel(b, 30, 0), Dark) << "the screen still shows it down";
}

TEST_F(BitBtnTest, RegionDataRoundTripsThroughTheStreamAndLengthZeroMeansNone) {
  TfcShapeBtn* b = Add(10, 10, 40, 30);
  b->SetShape(bsEllipse);
  std::unique_ptr<TRegion> shape = fcRegionFromData(b->RegionData());
  ASSERT_TRUE(shape);
  TMemoryStream stream;
  b->WriteRegionData(&stream);
  b->WriteDownRegionData(&stream);
  // Each region is written as a length of 4 bytes followed by its data. No down region was set, so
  // its part is just a length of 0.
  EXPECT_EQ(stream.Size(), static_cast<int64_t>(4 + b->RegionData().size() + 4));

  TfcShapeBtn* other = Add(60, 10, 40, 30);
  stream.SetPosition(0);
  // The two parts carry no names, so they have to be read in the order they were written.
  other->ReadRegionData(&stream);
  other->ReadDownRegionData(&stream);
  EXPECT_EQ(*fcRegionFromData(other->RegionData()), *shape);
  EXPECT_TRUE(other->DownRegionData().empty());
  const std::vector<uint8_t>& data = other->RegionData();
  EXPECT_EQ(data[0], 32) << "header size";
  EXPECT_EQ(data[4], 1) << "rectangles";
  // The header is followed by 16 bytes for each rectangle: a region of 3 rectangles would take 32
  // + 48 = 80 bytes.
  EXPECT_EQ(data.size(), 32 + 16 * shape->Rects().size());
}

TEST_F(BitBtnTest, ChangeLinksHearGoingDownAndStateReports) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetGroupIndex(1);
  std::vector<std::string> heard;
  TfcChangeLink link;
  link.OnChange = [&](TObject* Sender) { heard.push_back(Sender == b ? "change" : "?"); };
  link.OnStateChange = [&](TObject* Sender) { heard.push_back(Sender == b ? "changing" : "?"); };
  b->RegisterChanges(&link);
  b->SetDown(true);
  // OnStateChange is heard before OnChange, once each for a single SetDown.
  EXPECT_EQ(heard, (std::vector<std::string>{"changing", "change"}));
  // The link is a local and goes before the button does, so it has to be taken off here. Raising
  // the button afterwards adds nothing to the list.
  b->UnRegisterChanges(&link);
  b->SetDown(false);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(BitBtnTest, AutoBoldShowsADownGroupButtonsCaptionBold) {
  TfcShapeBtn* b = Add(10, 10);
  b->SetGroupIndex(1);
  // Bold follows the down state in both directions: it is added on going down and taken away again
  // on going up.
  b->SetOptions({boAutoBold});
  b->SetDown(true);
  EXPECT_TRUE(b->Font()->Style().Contains(fsBold));
  b->SetDown(false);
  EXPECT_FALSE(b->Font()->Style().Contains(fsBold));
}

}  // namespace
