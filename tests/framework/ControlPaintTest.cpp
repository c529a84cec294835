/*
 * Checks what controls really put on screen, and how colour, alignment, regions and freeing behave
 * between a form and its children. Small coloured controls are placed on the fixture's form, and
 * single pixels are then read from a grabbed bitmap, mostly just inside and just outside an edge.
 * Painting is partly deferred, so tests call Update for a pending repaint or wait until the
 * program is idle before they look. Tests that need no window on screen leave the form hidden.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Region.h"
#include "framework/TestInput.h"

namespace {

// A windowed control that fills itself with one colour and counts its paints.
class TSwatch : public TCustomControl {
 public:
  TSwatch(TComponent* AOwner, TColor Fill) : TCustomControl(AOwner), FFill(Fill) {}
  // Tests compare it with a value taken after the form is shown, as showing may paint any number
  // of times.
  int Paints = 0;
  // Holds the state seen by the latest paint, since the flag is gone from ControlState once
  // PaintTo returns.
  bool SawPaintCopy = false;

 protected:
  void Paint() override {
    ++Paints;
    SawPaintCopy = ControlState.Contains(csPaintCopy);
    Canvas()->Brush()->SetColor(FFill);
    Canvas()->FillRect(ClientRect());
  }

 private:
  // Kept apart from the control's Color, so the fill stays the same when Color follows the parent.
  TColor FFill;
};

// A graphic control that draws a filled rectangle with a one-pixel black frame.
class TMark : public TGraphicControl {
 public:
  TMark(TComponent* AOwner, TColor Fill) : TGraphicControl(AOwner), FFill(Fill) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(FFill);
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->Rectangle(ClientRect());
  }

 private:
  TColor FFill;
};

// The form is created hidden, so that a test can add its children first and then call ShowForm.
// White lets uncovered form surface be told from the controls.
class ControlPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(40, 30, 200, 120);
    Form->SetColor(clWhite);
  }
  void TearDown() override { delete Form; }

  // Waits after Show, because grabbing pixels or counting paints needs a window that is already on
  // screen.
  void ShowForm() {
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }

  TForm* Form = nullptr;
};

TEST_F(ControlPaintTest, ChildrenAppearInTheGrabbedPixelsAtTheirPlaces) {
  auto* swatch = new TSwatch(Form, clRed);
  swatch->SetBounds(10, 20, 40, 30);
  swatch->SetParent(Form);
  auto* mark = new TMark(Form, clBlue);
  mark->SetBounds(100, 20, 30, 30);
  mark->SetParent(Form);
  ShowForm();

  auto pixels = TestInput::Grab(Form);
  TCanvas* c = pixels->Canvas();
  ASSERT_EQ(pixels->Width(), 200);
  // The points sit on either side of the edges. The swatch at 10,20 with size 40 by 30 covers x 10
  // to 49 and y 20 to 49, so 49,49 is red while 50,49 is white. The mark covers x 100 to 129, with
  // its black frame on the outermost pixels.
  struct Case {
    int X, Y;
    TColor Expected;
  } cases[] = {
      {9, 20, clWhite},   {10, 20, clRed},    {49, 49, clRed},   {50, 49, clWhite},
      {49, 50, clWhite},  {100, 20, clBlack}, {101, 21, clBlue}, {128, 48, clBlue},
      {129, 49, clBlack}, {130, 49, clWhite},
  };
  for (const Case& k : cases) EXPECT_EQ(c->Pixels(k.X, k.Y), k.Expected) << k.X << "," << k.Y;

  // Grabbing a control with no window of its own gives a bitmap of its size, with coordinates
  // starting at its own corner.
  auto markPixels = TestInput::Grab(mark);
  EXPECT_EQ(markPixels->Width(), 30);
  EXPECT_EQ(markPixels->Canvas()->Pixels(0, 0), clBlack);
  EXPECT_EQ(markPixels->Canvas()->Pixels(15, 15), clBlue);
}

TEST_F(ControlPaintTest, InvalidateThenUpdateRepaintsOnce) {
  auto* swatch = new TSwatch(Form, clRed);
  swatch->SetBounds(10, 10, 40, 30);
  swatch->SetParent(Form);
  ShowForm();
  int before = swatch->Paints;

  swatch->Invalidate();
  // Paints the pending area at once, so the idle wait below finds nothing left to paint.
  swatch->Update();
  EXPECT_EQ(swatch->Paints, before + 1);
  TestInput::WaitUntilIdle();
  EXPECT_EQ(swatch->Paints, before + 1);
  TestInput::Grab(swatch);
  // Grabbing reads the pixels already there and does not cause a paint.
  EXPECT_EQ(swatch->Paints, before + 1);
}

TEST_F(ControlPaintTest, DrawingOutsidePaintReachesTheScreen) {
  auto* swatch = new TSwatch(Form, clRed);
  swatch->SetBounds(10, 10, 40, 30);
  swatch->SetParent(Form);
  ShowForm();

  swatch->Canvas()->Brush()->SetColor(clLime);
  swatch->Canvas()->FillRect(Rect(0, 0, 5, 5));
  auto pixels = TestInput::Grab(swatch);
  EXPECT_EQ(pixels->Canvas()->Pixels(2, 2), clLime);
  // The rest keeps the earlier red fill, which shows that drawing directly did not trigger a
  // repaint.
  EXPECT_EQ(pixels->Canvas()->Pixels(20, 20), clRed);
}

// Paints only its left half, so the right half shows what the erase left there.
class THalf : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Lets the erase message be answered without any erasing.
  bool SkipErase = false;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(0, 0, Width() / 2, Height()));
  }
  // A result of 1 claims the background is done, so the old pixels stay; otherwise the base class
  // fills it with Color.
  void WMEraseBkgnd(TMessage& Message) override {
    if (SkipErase)
      Message.Result = 1;
    else
      TCustomControl::WMEraseBkgnd(Message);
  }
};

TEST_F(ControlPaintTest, AnInvalidationErasesWithTheColorUnlessTheControlIsOpaque) {
  auto* half = new THalf(Form);
  half->SetBounds(0, 0, 40, 20);
  half->SetColor(clYellow);
  half->SetParent(Form);
  ShowForm();
  // x 30 lies in the right half, which Paint leaves alone, so the colour there comes from the
  // erase.
  EXPECT_EQ(TestInput::Grab(half)->Canvas()->Pixels(30, 10), clYellow);

  // Covers the whole control in blue, so that a later erase would be visible as yellow in the
  // right half.
  half->Canvas()->Brush()->SetColor(clBlue);
  half->Canvas()->FillRect(half->ClientRect());
  // For an opaque control the repaint leaves out the erase, so blue survives.
  half->ControlStyle.Include(csOpaque);
  half->Repaint();
  EXPECT_EQ(TestInput::Grab(half)->Canvas()->Pixels(30, 10), clBlue);

  half->ControlStyle.Exclude(csOpaque);
  // The style is normal again, so now it is the message handler alone that keeps the blue.
  half->SkipErase = true;
  half->Repaint();
  EXPECT_EQ(TestInput::Grab(half)->Canvas()->Pixels(30, 10), clBlue);
  half->SkipErase = false;
  half->Repaint();
  EXPECT_EQ(TestInput::Grab(half)->Canvas()->Pixels(30, 10), clYellow);
}

TEST_F(ControlPaintTest, TheRedrawLockHoldsPaintsBack) {
  auto* swatch = new TSwatch(Form, clRed);
  swatch->SetBounds(10, 10, 40, 30);
  swatch->SetParent(Form);
  ShowForm();
  int before = swatch->Paints;
  // Zero turns redrawing off; the invalidation that follows must neither paint at once nor in idle
  // time.
  swatch->Perform(WM_SETREDRAW, 0, 0);
  swatch->Invalidate();
  swatch->Update();
  TestInput::WaitUntilIdle();
  EXPECT_EQ(swatch->Paints, before);
  swatch->Perform(WM_SETREDRAW, 1, 0);
  // The invalidation made under the lock was kept, so switching redraw back on leads to exactly
  // one paint.
  swatch->Update();
  EXPECT_EQ(swatch->Paints, before + 1);
}

TEST_F(ControlPaintTest, AGraphicControlDrawsOnItsParentAtAnyTime) {
  auto* mark = new TMark(Form, clBlue);
  mark->SetBounds(100, 20, 30, 30);
  mark->SetParent(Form);
  ShowForm();
  mark->Canvas()->Brush()->SetColor(clLime);
  // Reaches beyond the control on purpose. Drawing is clipped to it, so only 0 to 4 is filled in
  // each direction, which is 100 to 104 and 20 to 24 on the form. Pixel 99,20 therefore stays
  // white and 105,25 stays blue.
  mark->Canvas()->FillRect(Rect(-10, -10, 5, 5));
  auto pixels = TestInput::Grab(Form);
  EXPECT_EQ(pixels->Canvas()->Pixels(104, 24), clLime);
  EXPECT_EQ(pixels->Canvas()->Pixels(99, 20), clWhite);
  EXPECT_EQ(pixels->Canvas()->Pixels(105, 25), clBlue);
}

TEST_F(ControlPaintTest, TheSeeThroughColourOfAFormLeavesHolesAndOtherPixelsAlone) {
  auto* swatch = new TSwatch(Form, clRed);
  swatch->SetBounds(10, 20, 40, 30);
  swatch->SetParent(Form);
  // A control of the see-through colour, as the main window's surround of the video.
  auto* surround = new TSwatch(Form, clWhite);
  surround->SetBounds(100, 20, 40, 30);
  surround->SetParent(Form);
  ShowForm();
  Form->SetTransparentColorValue(clWhite);
  // Switched on and off in the shown window, as a user flips the option: the window shows it.
  for (bool seeThrough : {true, false, true}) {
    SCOPED_TRACE(seeThrough);
    Form->SetTransparentColor(seeThrough);
    TestInput::WaitUntilIdle();
    auto pixels = TestInput::Shown(Form);
    EXPECT_EQ(pixels->Canvas()->Pixels(20, 30), clRed);
    const TColor hole = seeThrough ? clBlack : clWhite;  // no colour left: a hole
    // This point is bare form surface; the next is inside the surround, a child window of the same
    // colour that must become a hole as well.
    EXPECT_EQ(pixels->Canvas()->Pixels(150, 100), hole);
    EXPECT_EQ(pixels->Canvas()->Pixels(120, 35), hole);
  }
  // Changing style and blending on a visible form must neither hide it or its child nor lose the
  // holes.
  Form->SetFormStyle(fsStayOnTop);
  Form->SetAlphaBlend(true);
  Form->SetAlphaBlendValue(204);
  EXPECT_TRUE(Form->Showing());
  EXPECT_TRUE(swatch->Showing());
  auto pixels = TestInput::Grab(Form);
  EXPECT_EQ(pixels->Canvas()->Pixels(20, 30), clRed);
  EXPECT_EQ(pixels->Canvas()->Pixels(150, 100), clBlack);
}

TEST_F(ControlPaintTest, AScreenCentredFormIsCentredInTheWorkArea) {
  Form->SetPosition(poScreenCenter);
  ShowForm();
  TRect area = Screen->WorkAreaRect();
  // Half of the space left over goes before the form: in a work area 1000 wide, (1000 - 200) / 2 =
  // 400 from its left edge.
  EXPECT_EQ(Form->Left(), area.Left + (area.Width() - 200) / 2);
  EXPECT_EQ(Form->Top(), area.Top + (area.Height() - 120) / 2);
  // Left and Top are the frame's; the client area starts inside it, below the title bar.
  const TPoint client = Form->ClientToScreen({0, 0});
  EXPECT_GE(client.X, Form->Left());
  EXPECT_GE(client.Y, Form->Top());
  // A loose upper limit for the title bar and border, whose height depends on the window manager.
  EXPECT_LT(client.Y - Form->Top(), 60);
}

TEST_F(ControlPaintTest, PaintToRendersAHiddenControlWithItsChild) {
  auto* outer = new TSwatch(Form, clRed);
  outer->SetBounds(0, 0, 40, 30);
  // Neither the control nor the form is ever shown here, so the pixels must come from PaintTo
  // itself.
  outer->SetVisible(false);
  outer->SetParent(Form);
  auto* inner = new TSwatch(Form, clBlue);
  inner->SetBounds(10, 10, 10, 10);
  inner->SetParent(outer);
  auto* hiddenInner = new TSwatch(Form, clLime);
  hiddenInner->SetBounds(25, 0, 5, 5);
  hiddenInner->SetVisible(false);
  hiddenInner->SetParent(outer);

  TBitmap target;
  target.SetSize(60, 50);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 60, 50));
  // The offset 5,6 places the 40 by 30 control on x 5 to 44 and y 6 to 35. Its child at 10,10
  // lands on x 15 to 24 and y 16 to 25.
  outer->PaintTo(target.Canvas(), 5, 6);

  TCanvas* c = target.Canvas();
  EXPECT_EQ(c->Pixels(4, 6), clWhite);
  EXPECT_EQ(c->Pixels(5, 6), clRed);
  EXPECT_EQ(c->Pixels(44, 35), clRed);
  EXPECT_EQ(c->Pixels(45, 36), clWhite);
  EXPECT_EQ(c->Pixels(15, 16), clBlue);
  EXPECT_EQ(c->Pixels(24, 25), clBlue);
  // The hidden child would cover x 30 to 34 and y 6 to 10.
  EXPECT_EQ(c->Pixels(31, 7), clRed);  // the hidden child is left out
  EXPECT_TRUE(outer->SawPaintCopy);
  EXPECT_TRUE(inner->SawPaintCopy);
  // The flag must be cleared again, or later ordinary paints would look like copies.
  EXPECT_FALSE(outer->ControlState.Contains(csPaintCopy));
  EXPECT_FALSE(inner->ControlState.Contains(csPaintCopy));
  // The origin shifted for the offset has to be put back, or the caller's next drawing would be
  // displaced.
  EXPECT_EQ(c->WindowOrg(), Point(0, 0));
}

TEST_F(ControlPaintTest, AlignedChildrenShareTheClientArea) {
  // Uses size for both width and height, but an aligned control keeps just the one across its
  // edge: height for top and bottom, width for left and right.
  auto make = [&](TAlign align, int size) {
    auto* c = new TSwatch(Form, clRed);
    c->SetBounds(0, 0, size, size);
    c->SetAlign(align);
    c->SetParent(Form);
    return c;
  };
  TControl* top = make(alTop, 10);
  TControl* bottom = make(alBottom, 20);
  TControl* left = make(alLeft, 30);
  TControl* right = make(alRight, 40);
  TControl* client = make(alClient, 5);
  // Top and bottom take the full width first, leaving y 10 to 100. Left and right then take 30 and
  // 40 from that band, and the client control gets x 30 to 160.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 10));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 100, 200, 120));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 10, 30, 100));
  EXPECT_EQ(right->BoundsRect(), Rect(160, 10, 200, 100));
  EXPECT_EQ(client->BoundsRect(), Rect(30, 10, 160, 100));

  Form->SetWidth(300);
  // Widening the form moves the right control along with the edge and gives the extra 100 to the
  // client control.
  EXPECT_EQ(right->BoundsRect(), Rect(260, 10, 300, 100));
  EXPECT_EQ(client->BoundsRect(), Rect(30, 10, 260, 100));
}

TEST_F(ControlPaintTest, ParentColorAndFontFollowTheParent) {
  auto* child = new TSwatch(Form, clRed);
  child->SetParent(Form);
  // A new child follows its parent's colour without being told to.
  EXPECT_EQ(child->Color(), clWhite);
  Form->SetColor(clYellow);
  EXPECT_EQ(child->Color(), clYellow);
  Form->Font()->SetName("DejaVu Sans");
  EXPECT_EQ(child->Font()->Name(), "DejaVu Sans");
  EXPECT_TRUE(child->ParentFont());
  // Setting a colour of its own ends the following, so the form's next change passes the child by.
  child->SetColor(clAqua);
  Form->SetColor(clGray);
  EXPECT_EQ(child->Color(), clAqua);
  EXPECT_FALSE(child->ParentColor());
}

TEST_F(ControlPaintTest, AWindowRegionShapesHitTesting) {
  auto* shaped = new TSwatch(Form, clRed);
  shaped->SetBounds(10, 10, 40, 40);
  shaped->SetParent(Form);
  // The region is in the control's own coordinates. With the control at x 10 it leaves form x 10
  // to 29, so 15 hits and 35 misses.
  TRegion left(Rect(0, 0, 20, 40));
  shaped->SetWindowRegion(&left, false);
  EXPECT_EQ(Form->ControlAtPos({15, 15}, false, true), shaped);
  EXPECT_EQ(Form->ControlAtPos({35, 15}, false, true), nullptr);
  // A null region gives back the full rectangle.
  shaped->SetWindowRegion(nullptr, false);
  EXPECT_EQ(Form->ControlAtPos({35, 15}, false, true), shaped);
}

// Where a shape shrinks over another window, the screen shows that window again, not what the
// shape covered before.
TEST_F(ControlPaintTest, AShrunkWindowRegionUncoversTheWindowUnderIt) {
  auto* under = new TSwatch(Form, clBlue);
  under->SetBounds(0, 0, 100, 100);
  under->SetParent(Form);
  auto* shaped = new TSwatch(Form, clRed);
  shaped->SetBounds(10, 10, 40, 40);
  shaped->SetParent(Form);
  ShowForm();
  TRegion left(Rect(0, 0, 20, 40));
  // The second argument asks for no redraw of the control, yet the window underneath must still be
  // repainted where it is uncovered.
  shaped->SetWindowRegion(&left, false);
  TestInput::WaitUntilIdle();
  std::unique_ptr<TBitmap> shown = TestInput::Shown(Form);
  EXPECT_EQ(shown->Canvas()->Pixels(15, 15), clRed);
  // x 35 was red before the region cut it off, so blue proves that the lower window was drawn
  // again.
  EXPECT_EQ(shown->Canvas()->Pixels(35, 15), clBlue);
}

TEST_F(ControlPaintTest, FreeingAFormFreesItsControls) {
  // Has a parent but no owner, so it can be freed here only through the parent link.
  auto* owned = new TSwatch(nullptr, clRed);
  owned->SetParent(Form);
  bool freed = false;
  // Sits on the stack outside the form, so it survives to record the removal.
  struct TWatch : TComponent {
    explicit TWatch(bool& Flag) : TComponent(nullptr), FFlag(Flag) {}
    void Notification(TComponent* C, TOperation Op) override {
      if (Op == opRemove) FFlag = true;
    }
    bool& FFlag;
  } watch(freed);
  owned->FreeNotification(&watch);
  delete Form;
  // TearDown deletes Form again; null makes that harmless.
  Form = nullptr;
  EXPECT_TRUE(freed);
}

}  // namespace
