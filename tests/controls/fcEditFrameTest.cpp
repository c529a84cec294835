/*
 * Tests the frame drawn around edit controls, from its stored settings to the pixels it paints.
 * Small control classes declared here publish a few properties by name, because the frame and the
 * button effects reach foreign controls that way; they are registered before the first test runs.
 * Tests of plain settings use a frame without a control, the others attach one to a child of a
 * form. The form is declared before the frame, so the frame is destroyed first and never outlives
 * its control. The last tests cover button flags and how transparency and repainting pass through
 * parent windows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "controls/fcEditFrame.h"
#include "framework/Bitmap.h"
#include "framework/Edit.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/TypInfo.h"

namespace {

// An edit that publishes the properties the frame reaches by name.
class TFramedEdit : public TCustomEdit {
  FW_CLASS(TFramedEdit, TCustomEdit)
 public:
  using TCustomEdit::TCustomEdit;
};

// A frame of the other library, known to the fc frame only by its class name and its
// published settings.
class TwwEditFrame : public TPersistent {
  FW_CLASS(TwwEditFrame, TPersistent)
 public:
  // Each value differs from the default of a new fc frame, so a setting that Assign leaves out
  // shows up as a wrong value.
  bool Enabled = true;
  int FocusStyle = efsFrameSingle;
  // A set of sides held as bits: 3 is bits 0 and 1, which the Assign test expects to arrive as the
  // left and top sides.
  int NonFocusBorders = 3;
  int NonFocusTextOffsetX = 4;
  TColor NonFocusColor = clRed;
};

// A panel-like control that is not an edit.
class TPlainWindow : public TWinControl {
  FW_CLASS(TPlainWindow, TWinControl)
 public:
  using TWinControl::TWinControl;
};

class TPlainGrid : public TCustomGrid {
  FW_CLASS(TPlainGrid, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
};

// The class name matters as well as the published flag: the parent transparency test expects a
// panel of this class to count as transparent while its flag is set.
class TfcPanel : public TWinControl {
  FW_CLASS(TfcPanel, TWinControl)
 public:
  using TWinControl::TWinControl;
  bool Transparent = true;
};

// A button publishing the two flags the effects set.
class TFlatButton : public TControl {
  FW_CLASS(TFlatButton, TControl)
 public:
  using TControl::TControl;
  bool Flat = false;
  bool Transparent = false;
};

// Initialising a constant runs the registrations before main, so every test finds the properties
// in place. The value true only gives the constant something to hold.
const bool Published = [] {
  PublishOrdProp<TFlatButton>(
      "Flat", tkEnumeration, [](TFlatButton* b) { return b->Flat; },
      [](TFlatButton* b, int64_t v) { b->Flat = v != 0; });
  PublishOrdProp<TFlatButton>(
      "Transparent", tkEnumeration, [](TFlatButton* b) { return b->Transparent; },
      [](TFlatButton* b, int64_t v) { b->Transparent = v != 0; });
  // Enabling a frame removes the edit's border through this property, so its setter must really
  // change the edit.
  PublishOrdProp<TFramedEdit>(
      "BorderStyle", tkEnumeration, [](TFramedEdit* e) { return e->BorderStyle(); },
      [](TFramedEdit* e, int64_t v) { e->SetBorderStyle(static_cast<TBorderStyle>(v)); });
  PublishOrdProp<TFramedEdit>(
      "AutoSize", tkEnumeration, [](TFramedEdit* e) { return e->AutoSize(); },
      [](TFramedEdit* e, int64_t v) { e->SetAutoSize(v != 0); });
  using W = TwwEditFrame;
  // The setters of this class do nothing, since the frame is only read from as the source of
  // Assign.
  PublishOrdProp<W>(
      "Enabled", tkEnumeration, [](W* f) { return f->Enabled; }, [](W*, int64_t) {});
  PublishOrdProp<W>(
      "FocusStyle", tkEnumeration, [](W* f) { return f->FocusStyle; }, [](W*, int64_t) {});
  PublishOrdProp<W>(
      "NonFocusBorders", tkInteger, [](W* f) { return f->NonFocusBorders; }, [](W*, int64_t) {});
  PublishOrdProp<W>(
      "NonFocusTextOffsetX", tkInteger, [](W* f) { return f->NonFocusTextOffsetX; },
      [](W*, int64_t) {});
  PublishOrdProp<W>(
      "NonFocusColor", tkInteger, [](W* f) { return f->NonFocusColor; }, [](W*, int64_t) {});
  PublishOrdProp<TfcPanel>(
      "Transparent", tkEnumeration, [](TfcPanel* p) { return p->Transparent; },
      [](TfcPanel* p, int64_t v) { p->Transparent = v != 0; });
  return true;
}();

TEST(fcEditFrameTest, NewFrameHasTheDocumentedDefaults) {
  TfcEditFrame frame(nullptr);
  EXPECT_FALSE(frame.Enabled());
  EXPECT_EQ(frame.FocusBorders(), AllEditFrameSides);
  // 8 is bit 3, the bottom side alone, so an unfocused frame is a single line under the text.
  EXPECT_EQ(EditFrameSidesToByte(frame.NonFocusBorders()), 8);
  EXPECT_EQ(frame.FocusStyle, efsFrameBox);
  EXPECT_EQ(frame.NonFocusStyle(), efsFrameBox);
  EXPECT_EQ(frame.NonFocusTextOffsetX, 0);
  EXPECT_EQ(frame.NonFocusTextOffsetY, 0);
  EXPECT_EQ(frame.NonFocusColor, clNone);
  EXPECT_EQ(frame.NonFocusFontColor, clNone);
  EXPECT_EQ(frame.NonFocusTransparentFontColor, clNone);
  EXPECT_EQ(frame.Control, nullptr);
}

TEST(fcEditFrameTest, AssignFromADisabledFrameTakesOnlyStyleEnabledAndTransparent) {
  TfcEditFrame source(nullptr), target(nullptr);
  source.FocusStyle = efsFrameBump;
  source.SetTransparent(true);
  source.SetNonFocusStyle(efsFrameRaised);
  source.NonFocusColor = clRed;
  source.NonFocusTextOffsetX = 5;
  // The source is still disabled, so its unfocused style, colour and offset stay behind and the
  // target keeps its defaults for them.
  target.Assign(&source);
  EXPECT_EQ(target.FocusStyle, efsFrameBump);
  EXPECT_TRUE(target.Transparent());
  // Follows from the transparent setting; the test never sets it on the source itself.
  EXPECT_TRUE(target.TransparentWindow);
  EXPECT_EQ(target.NonFocusStyle(), efsFrameBox);
  EXPECT_EQ(target.NonFocusColor, clNone);
  EXPECT_EQ(target.NonFocusTextOffsetX, 0);

  // The same source, now enabled, hands over the remaining settings too. The target is reused, so
  // the values checked next can only come from this second call.
  source.SetEnabled(true);
  source.EraseOnInvalidate = true;
  target.Assign(&source);
  EXPECT_EQ(target.NonFocusStyle(), efsFrameRaised);
  EXPECT_EQ(target.NonFocusColor, clRed);
  EXPECT_EQ(target.NonFocusTextOffsetX, 5);
  EXPECT_TRUE(target.EraseOnInvalidate);
}

TEST(fcEditFrameTest, AssignTakesTheOtherLibrarysFrameByClassNameAndRefusesOthers) {
  TfcEditFrame target(nullptr);
  TwwEditFrame other;
  target.Assign(&other);
  EXPECT_TRUE(target.Enabled());
  EXPECT_EQ(target.FocusStyle, efsFrameSingle);
  EXPECT_EQ(target.NonFocusBorders(), (TEditFrameEnabledSet{efLeftBorder, efTopBorder}));
  EXPECT_EQ(target.NonFocusTextOffsetX, 4);
  EXPECT_EQ(target.NonFocusColor, clRed);

  // Neither an fc frame nor an object with the other library's class name, so the conversion is
  // refused with an exception.
  TPersistent unrelated;
  EXPECT_THROW(target.Assign(&unrelated), EConvertError);
}

TEST(fcEditFrameTest, OnAWindowThatIsNoEditTheWritersOnlyStore) {
  TForm form(nullptr);
  auto* panel = new TPlainWindow(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 50, 20);
  TfcEditFrame frame(panel);
  EXPECT_EQ(frame.Control, panel);
  // Clears any repaint already waiting, so the check at the end sees only what the setters caused.
  panel->ValidateRect(nullptr);
  frame.SetEnabled(true);
  frame.SetFocusBorders({efTopBorder});
  frame.SetNonFocusBorders({efLeftBorder});
  frame.SetNonFocusStyle(efsFrameEtched);
  EXPECT_TRUE(frame.Enabled());
  EXPECT_EQ(frame.NonFocusStyle(), efsFrameEtched);
  EXPECT_FALSE(panel->UpdatePending());
}

TEST(fcEditFrameTest, EnablingOnAnEditDropsItsBorderAndDisablingLeavesIt) {
  TForm form(nullptr);
  auto* edit = new TFramedEdit(&form);
  edit->SetParent(&form);
  TfcEditFrame frame(edit);
  // Makes sure there is a border to lose; otherwise the check after enabling would prove nothing.
  ASSERT_EQ(edit->BorderStyle(), bsSingle);
  frame.SetEnabled(true);
  EXPECT_EQ(edit->BorderStyle(), bsNone);
  // The frame does not put the former border back; a caller who wants it must set it again.
  frame.SetEnabled(false);
  EXPECT_EQ(edit->BorderStyle(), bsNone);
}

TEST(fcEditFrameTest, AutoSizedEditTakesTheFrameHeight) {
  TForm form(nullptr);
  auto* edit = new TFramedEdit(&form);
  edit->SetParent(&form);
  TfcEditFrame frame(edit);
  // Set before enabling, because enabling resizes the edit and must already count these 3 pixels.
  frame.AutoSizeHeightAdjust = 3;
  frame.SetEnabled(true);
  // No border: the font's text height, 6 pixels and the adjustment.
  EXPECT_EQ(edit->Height(), EditFrameHeight(*edit->Font(), true, true, 0) + 3);
}

TEST(fcEditFrameTest, NeverEffectiveInAGrid) {
  TForm form(nullptr);
  auto* grid = new TPlainGrid(&form);
  grid->SetParent(&form);
  auto* edit = new TFramedEdit(&form);
  TfcEditFrame frame(edit);
  frame.SetEnabled(true);
  // The frame stays enabled throughout and only the edit's parent changes, so the answer depends
  // on the parent at the time of the call.
  edit->SetParent(&form);
  EXPECT_TRUE(frame.IsFrameEffective());
  edit->SetParent(grid);
  EXPECT_FALSE(frame.IsFrameEffective());
}

TEST(fcEditFrameTest, TextOffsetsAndMarginsFollowSidesAndStyle) {
  struct Case {
    TEditFrameEnabledSet Sides;
    TEditFocusStyle Style;
    // What the style and the sides add by themselves, before the frame's own offsets of 10 and 20.
    int X, Y;              // text offsets
    int Left, Top, Right;  // margins of a rectangle whose right edge is 100
  };
  // For the sunken style with all sides, the offsets are 3 + 10 = 13 and 3 + 20 = 23, and the
  // rectangle 0, 0, 100, 20 becomes 3, 3, 98, 20. The bottom edge stays at 20 in every case.
  // Offsets and margins are separate results: with only a bottom side the box style gives a text
  // offset of 1 but a left margin of 2.
  const Case cases[] = {
      {AllEditFrameSides, efsFrameBox, 2, 2, 2, 2, 99},
      {AllEditFrameSides, efsFrameSingle, 2, 2, 2, 2, 100},
      {{efBottomBorder}, efsFrameBox, 1, 2, 2, 2, 100},
      {AllEditFrameSides, efsFrameSunken, 3, 3, 3, 3, 98},
      {AllEditFrameSides, efsFrameEtched, 3, 3, 2, 3, 98},
      {{efTopBorder}, efsFrameBump, 1, 3, 1, 3, 98},
  };
  for (const Case& c : cases) {
    TfcEditFrame frame(nullptr);
    frame.SetFocusBorders(c.Sides);
    frame.FocusStyle = c.Style;
    // Two different numbers, so that swapping the horizontal and vertical offset would be noticed.
    frame.NonFocusTextOffsetX = 10;
    frame.NonFocusTextOffsetY = 20;
    int x = 0, y = 0;
    frame.GetTextOffsets(x, y, true);
    EXPECT_EQ(x, c.X + 10) << c.Style;
    EXPECT_EQ(y, c.Y + 20) << c.Style;
    TRect r = Rect(0, 0, 100, 20);
    frame.GetFrameMargins(r);
    EXPECT_EQ(r, Rect(c.Left, c.Top, c.Right, 20)) << c.Style;
  }
}

// The frame of a 40 x 20 window drawn onto a white bitmap.
std::unique_ptr<TBitmap> DrawnFrame(TfcEditFrame& Frame, TWinControl* Control, bool Focused) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(40, 20);
  // On a white ground, any pixel of another colour must have been drawn by the frame.
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, 40, 20));
  // The focus state is passed in, so the control needs neither the focus nor a visible window.
  DrawEditFrame(Control, &Frame, bitmap->Canvas(), Focused);
  return bitmap;
}

TEST(fcEditFrameTest, DrawsTheSidesOfTheFocusState) {
  TForm form(nullptr);
  auto* control = new TPlainWindow(&form);
  control->SetBounds(0, 0, 40, 20);
  TfcEditFrame frame(control);
  // Unfocused: only the bottom line, one pixel, in the box style's dark colour.
  auto unfocused = DrawnFrame(frame, control, false);
  // Row 19 is the last of the 20 rows. The white pixel above it proves a thickness of one, and the
  // white pixel at the left edge proves that no side line was drawn.
  EXPECT_NE(unfocused->Canvas()->Pixels(20, 19), clWhite);
  EXPECT_EQ(unfocused->Canvas()->Pixels(20, 18), clWhite);
  EXPECT_EQ(unfocused->Canvas()->Pixels(0, 10), clWhite);
  // Focused: a box.
  auto focused = DrawnFrame(frame, control, true);
  EXPECT_NE(focused->Canvas()->Pixels(0, 10), clWhite);
  EXPECT_NE(focused->Canvas()->Pixels(39, 10), clWhite);
  EXPECT_EQ(focused->Canvas()->Pixels(1, 10), clWhite);

  // With an empty set of sides nothing may be painted, so the whole bitmap is searched instead of
  // a few points.
  frame.SetNonFocusBorders({});
  auto none = DrawnFrame(frame, control, false);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_EQ(none->Canvas()->Pixels(x, y), clWhite);
}

TEST(fcEditFrameTest, TransparentFrameWithoutRightSideEndsTwoPixelsEarlier) {
  TForm form(nullptr);
  auto* control = new TPlainWindow(&form);
  control->SetBounds(0, 0, 40, 20);
  TfcEditFrame frame(control);
  // The default unfocused frame has only a bottom side, which is the case without a right side. On
  // a width of 40 its line reaches x = 39 when opaque and stops at x = 37 when transparent.
  auto opaque = DrawnFrame(frame, control, false);
  EXPECT_NE(opaque->Canvas()->Pixels(39, 19), clWhite);
  frame.SetTransparent(true);
  auto transparent = DrawnFrame(frame, control, false);
  EXPECT_NE(transparent->Canvas()->Pixels(37, 19), clWhite);
  EXPECT_EQ(transparent->Canvas()->Pixels(38, 19), clWhite);
}

TEST(fcEditFrameTest, ButtonEffectsSetTheButtonFlagsToEitherSetting) {
  TForm form(nullptr);
  auto* button = new TFlatButton(&form);
  TfcButtonEffects effects(nullptr, button);
  effects.SetFlat(true);
  EXPECT_TRUE(button->Flat);
  EXPECT_FALSE(button->Transparent);
  effects.SetTransparent(true);
  // Flat stays set on the button although the effect is switched off, because a transparent button
  // needs it as well. It clears only when both effects are off, as the last step shows.
  effects.SetFlat(false);
  EXPECT_TRUE(button->Flat);
  EXPECT_TRUE(button->Transparent);
  effects.SetTransparent(false);
  EXPECT_FALSE(button->Flat);
  EXPECT_FALSE(button->Transparent);
}

TEST(fcEditFrameTest, ParentTransparencyByPanelClassOrWindowStyle) {
  TForm form(nullptr);
  auto* panel = new TfcPanel(&form);
  panel->SetParent(&form);
  auto* inner = new TPlainWindow(&form);
  inner->SetParent(panel);
  EXPECT_TRUE(IsParentTransparent(inner));
  panel->Transparent = false;
  EXPECT_FALSE(IsParentTransparent(inner));
  // The window is created first, since the style that follows is set on an existing window.
  panel->HandleNeeded();
  panel->SetWindowExStyle(WS_EX_TRANSPARENT);
  EXPECT_TRUE(IsParentTransparent(inner));
  // The question is about the parent, not the control itself: the panel has the transparent style,
  // but its parent is the plain form. The form has no parent, which also gives false.
  EXPECT_FALSE(IsParentTransparent(panel));
  EXPECT_FALSE(IsParentTransparent(&form));
}

TEST(fcEditFrameTest, InvalidationClimbsThroughTransparentParents) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* panel = new TfcPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(20, 30, 100, 80);
  auto* control = new TPlainWindow(&form);
  control->SetParent(panel);
  control->SetBounds(5, 6, 30, 10);
  // Both windows start with nothing to repaint, so the rectangles read below come from the one
  // call alone.
  form.ValidateRect(nullptr);
  panel->ValidateRect(nullptr);
  InvalidateThroughParents(control, false);
  // The control covers 5, 6 to 35, 16 in the panel. Moving that by the panel's position of 20, 30
  // gives 25, 36 to 55, 46 in the form.
  EXPECT_EQ(panel->UpdateRect(), Rect(5, 6, 35, 16));
  EXPECT_EQ(form.UpdateRect(), Rect(25, 36, 55, 46));

  // An opaque panel ends the climb: it hides the form behind it, so the form has nothing to
  // repaint.
  panel->Transparent = false;
  form.ValidateRect(nullptr);
  InvalidateThroughParents(control, false);
  EXPECT_FALSE(form.UpdatePending());
}

}  // namespace
