/*
 * Checks the frame an edit can draw in place of its border: when it takes effect, which sides are
 * painted, and how it shifts the text and changes the height. Two edits share a form so that focus
 * can move between them. Painting is judged by looking for window-frame coloured pixels in a
 * bitmap, and the layout by the numbers the frame object returns. Sides are set separately for the
 * focused and the unfocused state, so a test has to set the ones its call reads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Bitmap.h"
#include "framework/Exceptions.h"
#include "framework/FontEngine.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwEditFrame.h"
#include "wwEditFixtures.h"

namespace {

class wwEditFrameTest : public wwEditFormTest {
 protected:
  void SetUp() override {
    // The base class creates the form, which both edits need as owner and parent, so it has to run
    // first.
    wwEditFormTest::SetUp();
    Edit = Place(new TwwDBEdit(Form), 10);
    Other = Place(new TwwDBEdit(Form), 50);
    Edit->SetText("text");
  }

  // Whether row Y (or column X) of the grabbed edit is drawn in the window-frame colour
  // from one end to the other (within the sides' corners).
  static bool RowIsFrame(TBitmap* B, int Y) {
    for (int x = 1; x < B->Width() - 1; ++x)
      if (B->Canvas()->Pixels(x, Y) != ColorToRGB(clWindowFrame)) return false;
    return true;
  }
  static bool ColumnIsFrame(TBitmap* B, int X) {
    for (int y = 1; y < B->Height() - 1; ++y)
      if (B->Canvas()->Pixels(X, y) != ColorToRGB(clWindowFrame)) return false;
    return true;
  }

  // Both edits are owned by the form and go with it when the base class deletes it.
  TwwDBEdit* Edit = nullptr;
  TwwDBEdit* Other = nullptr;
};

// Switching the frame on changes BorderStyle for good; code that wants the old border back after
// switching it off must set it again.
TEST_F(wwEditFrameTest, EnablingTheFrameDropsTheBorderAndDisablingDoesNotRestoreIt) {
  Edit->Frame()->SetEnabled(true);
  EXPECT_EQ(Edit->BorderStyle(), bsNone);
  EXPECT_TRUE(Edit->Frame()->IsFrameEffective());
  Edit->Frame()->SetEnabled(false);
  EXPECT_EQ(Edit->BorderStyle(), bsNone);
}

TEST_F(wwEditFrameTest, AFrameIsNeverEffectiveInsideAGrid) {
  auto* grid = Place(new TGridStandIn(Form), 90);
  auto* cell = new TwwDBEdit(Form);
  cell->SetParent(grid);
  cell->Frame()->SetEnabled(true);
  EXPECT_FALSE(cell->Frame()->IsFrameEffective());
  // Without this, automatic sizing could override the height of 20 set next.
  cell->SetAutoSize(false);
  cell->SetBounds(0, 0, 80, 20);
  // The message below is answered by the window, so its handle has to exist, though the form is
  // never shown.
  cell->HandleNeeded();
  TRect r{};
  cell->Perform(EM_GETRECT, 0, reinterpret_cast<intptr_t>(&r));
  // The text starts at 2,2 inside the grid, even though the cell's frame has been enabled.
  EXPECT_EQ(r.TopLeft(), (TPoint{2, 2}));
}

TEST_F(wwEditFrameTest, TheUnfocusedEditShowsItsBottomLineAndTheFocusedOneABox) {
  Edit->Frame()->SetEnabled(true);
  Form->Show();
  // Focus goes to the neighbour first, so that the first picture shows the edit without it.
  Other->SetFocus();
  std::unique_ptr<TBitmap> unfocused = TestInput::Grab(Edit);
  const int bottom = unfocused->Height() - 1;
  EXPECT_TRUE(RowIsFrame(unfocused.get(), bottom));
  EXPECT_FALSE(RowIsFrame(unfocused.get(), 0));
  EXPECT_FALSE(ColumnIsFrame(unfocused.get(), 0));
  Edit->SetFocus();
  std::unique_ptr<TBitmap> focused = TestInput::Grab(Edit);
  EXPECT_TRUE(RowIsFrame(focused.get(), 0));
  EXPECT_TRUE(RowIsFrame(focused.get(), bottom));
  EXPECT_TRUE(ColumnIsFrame(focused.get(), 0));
  EXPECT_TRUE(ColumnIsFrame(focused.get(), focused->Width() - 1));
}

TEST_F(wwEditFrameTest, ATransparentFrameWithoutRightSideEndsTwoPixelsEarlier) {
  TwwEditFrame* frame = Edit->Frame();
  frame->SetEnabled(true);
  // The top side is needed because row 0 is what gets measured; the right side is left out because
  // its absence is what shortens the line.
  frame->SetNonFocusBorders({efTopBorder, efBottomBorder});
  TBitmap picture;
  picture.SetSize(Edit->Width(), Edit->Height());
  // Paints the frame on a freshly whitened bitmap and returns the last window-frame coloured
  // column of the top row, or -1 if there is none. Clearing first keeps the longer line of the
  // opaque run from showing in the second result.
  auto lastFrameColumn = [&] {
    picture.Canvas()->Brush()->SetColor(clWhite);
    picture.Canvas()->FillRect(Rect(0, 0, picture.Width(), picture.Height()));
    PaintFrameEdge(Edit, frame, picture.Canvas(), false);
    int last = -1;
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Canvas()->Pixels(x, 0) == ColorToRGB(clWindowFrame)) last = x;
    return last;
  };
  const int opaque = lastFrameColumn();
  frame->SetTransparent(true);
  EXPECT_EQ(lastFrameColumn(), opaque - 2);
}

TEST_F(wwEditFrameTest, TextOffsetsFollowTheSidesAndStyleAndAddTheOffsetsInBothStates) {
  TwwEditFrame* frame = Edit->Frame();
  struct Case {
    TwwEditFrameEnabledSet Borders;
    TwwEditFocusStyle Style;
    int Left, Top;
  };
  // Left is 1 without a left side and 2 with one, while top is 2 even where no top side is drawn.
  // The sunken style adds one more pixel to both, giving 3 and 3.
  for (const Case& c : {Case{{efBottomBorder}, efsFrameBox, 1, 2},
                        Case{{efLeftBorder, efTopBorder}, efsFrameBox, 2, 2},
                        Case{{efLeftBorder, efTopBorder}, efsFrameSunken, 3, 3},
                        Case{{efTopBorder}, efsFrameSingle, 1, 2}}) {
    frame->SetFocusBorders(c.Borders);
    frame->FocusStyle = c.Style;
    int left = 0, top = 0;
    frame->GetTextOffsets(true, left, top);
    EXPECT_EQ(left, c.Left);
    EXPECT_EQ(top, c.Top);
  }
  // The sides and style of the last case are still set, so its 1 and 2 are the base to which 4 and
  // 1 are added, giving 5 and 3.
  frame->NonFocusTextOffsetX = 4;
  frame->NonFocusTextOffsetY = 1;
  int left = 0, top = 0;
  frame->GetTextOffsets(true, left, top);
  EXPECT_EQ(left, 1 + 4);
  EXPECT_EQ(top, 2 + 1);
}

TEST_F(wwEditFrameTest, MarginsComeFromTheFocusSettings) {
  TwwEditFrame* frame = Edit->Frame();
  struct Case {
    TwwEditFrameEnabledSet Borders;
    TwwEditFocusStyle Style;
    TRect Margins;
  };
  const TwwEditFrameEnabledSet all{efLeftBorder, efTopBorder, efRightBorder, efBottomBorder};
  // With all sides on, the right edge depends on the style: 100 stays for single, and becomes 99
  // for box and 98 for sunken and raised. Bottom stays 0 throughout.
  for (const Case& c :
       {Case{all, efsFrameBox, {2, 2, 99, 0}}, Case{all, efsFrameSingle, {2, 2, 100, 0}},
        Case{all, efsFrameSunken, {3, 3, 98, 0}}, Case{all, efsFrameRaised, {2, 3, 98, 0}},
        Case{{efTopBorder}, efsFrameBump, {1, 3, 98, 0}}}) {
    frame->SetFocusBorders(c.Borders);
    frame->FocusStyle = c.Style;
    // The rectangle is inset in place, so it has to be built afresh for each case.
    TRect r = Rect(0, 0, 100, 0);
    frame->GetFrameMargins(r);
    EXPECT_EQ(r, c.Margins) << c.Style;
  }
}

TEST_F(wwEditFrameTest, AdjustFrameHeightAddsTheBorderAndTheExtraOfAnEnabledFrame) {
  const int text = FontMetrics(*Edit->Font()).Height;
  TwwEditFrame* frame = Edit->Frame();
  frame->AutoSizeHeightAdjust = 3;
  frame->AdjustFrameHeight();
  // The frame is still off, so its extra 3 is not counted; the 8 shrinks to 6 once Ctl3D is off.
  EXPECT_EQ(Edit->Height(), text + 8);
  Edit->SetCtl3D(false);
  frame->AdjustFrameHeight();
  EXPECT_EQ(Edit->Height(), text + 6);
  frame->SetEnabled(true);  // also drops the border
  // Enabling adjusts the height by itself, with no call to AdjustFrameHeight: the 6 stays and the
  // extra 3 now counts.
  EXPECT_EQ(Edit->Height(), text + 6 + 3);
}

TEST_F(wwEditFrameTest, AssignCopiesTheLookOnlyWithForceOrAnEnabledFrame) {
  TwwEditFrame source(nullptr);
  source.SetNonFocusBorders({efLeftBorder});
  source.NonFocusColor = clYellow;
  // The source frame was never enabled, so a plain Assign leaves the target as it was, with
  // clNone. Passing true to AssignFrame copies the look regardless.
  Other->Frame()->Assign(&source);
  EXPECT_EQ(Other->Frame()->NonFocusColor, clNone);
  Other->Frame()->AssignFrame(&source, true);
  EXPECT_EQ(Other->Frame()->NonFocusColor, clYellow);
  EXPECT_EQ(Other->Frame()->NonFocusBorders(), TwwEditFrameEnabledSet{efLeftBorder});
  // An object of an unrelated class is refused with an exception, not ignored.
  TBitmap notAFrame;
  EXPECT_THROW(Other->Frame()->Assign(&notAFrame), EConvertError);
}

TEST_F(wwEditFrameTest, FramesAndButtonEffectsAreFoundByPropertyName) {
  EXPECT_EQ(GetFrameProperty(Edit), Edit->Frame());
  // An edit has no button effects, and the lookup answers null for a property that is missing.
  EXPECT_EQ(GetButtonEffectsProperty(Edit), nullptr);
  EXPECT_TRUE(GetAutoSizeProperty(Edit));
  SetOrdPropertyByName(Edit, "AutoSize", 0);
  EXPECT_FALSE(Edit->AutoSize());
  // Setting an unknown property does nothing; an exception here would fail the test.
  SetOrdPropertyByName(Edit, "NoSuchProperty", 1);
}

}  // namespace
