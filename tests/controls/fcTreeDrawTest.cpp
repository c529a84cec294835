/*
 * Paints small trees in a shown form and checks the result by reading single pixels back from a
 * screen grab. A test builds nodes, calls Refresh so that the tree is painted anew, then asks
 * Pixel for colours at places worked out from the tree's own geometry methods. The grab is shared
 * by the calls of Pixel until the next Refresh, so a change to the tree needs a Refresh before its
 * pixels count. The dotted line test draws on a bare bitmap and needs no form.
 */
#include <memory>
#include <string>

#include "controls/fcTreeDraw.h"
#include "framework/Bitmap.h"
#include "framework/FontEngine.h"
#include "framework/ImageList.h"
#include "tests/controls/fcTreeViewFixture.h"

namespace {

// A tree whose drawing geometry the tests can read.
class TProbeTree : public TfcTreeView {
 public:
  using TfcCustomTreeView::ButtonCellRect;
  using TfcCustomTreeView::CellCenter;
  using TfcCustomTreeView::LineX;
  using TfcTreeView::TfcTreeView;
};

class TreeDrawTest : public TreeViewFixture {
 protected:
  void SetUp() override {
    TreeViewFixture::SetUp();
    // The probe takes the place of the base fixture's tree, since only a subclass can expose the
    // protected geometry methods. Tree and Probe then name the same object, so the inherited
    // helpers work on it too.
    delete Tree;
    Tree = Probe = new TProbeTree(Form);
    Tree->SetBounds(10, 10, 220, 200);
    Tree->SetParent(Form);
    Settle();
  }

  // Pixels of the tree's client area as the screen shows them.
  TColor Pixel(int X, int Y) {
    // Grabbed on first use and then kept, so the many reads of one check see one picture.
    if (!Shot) Shot = TestInput::Grab(Tree);
    TPoint origin = Tree->ClientOrigin();
    TPoint corner = Form->ClientToScreen({Tree->Left(), Tree->Top()});
    // The grab starts at the window's corner, border included, so the border's width is added:
    // with a border of 2, client point (0, 0) is read at (2, 2).
    return Shot->Canvas()->Pixels(X + origin.X - corner.X, Y + origin.Y - corner.Y);
  }
  void Refresh() {
    // Without this, Pixel would go on reading the picture from before the repaint.
    Shot.reset();
    Tree->Invalidate();
    Settle();
  }
  TImageList* RedImages() {
    auto* list = new TImageList(Form);
    TBitmap strip;
    strip.SetSize(16, 16);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 16, 16));
    list->Add(&strip, nullptr);
    return list;
  }

  TProbeTree* Probe = nullptr;
  std::unique_ptr<TBitmap> Shot;
};

TEST(TfcCanvasTest, ADottedLineSetsEverySecondPixelFromItsStart) {
  TBitmap bitmap;
  bitmap.SetSize(14, 8);
  TfcCanvas canvas;
  canvas.TakeDC(bitmap.Canvas());
  canvas.Pen()->SetColor(clBlack);
  // Both ends count: the six even pixels from 0 to 10 turn black, and 12 stays white although it
  // is even.
  canvas.DottedLine({0, 0}, {10, 0});
  // A diagonal is counted in steps: 0, 2 and 4 are black, 1 and 3 stay white.
  canvas.DottedLine({0, 2}, {4, 6});
  for (int x = 0; x < 14; ++x)
    EXPECT_EQ(bitmap.Canvas()->Pixels(x, 0), x % 2 == 0 && x <= 10 ? clBlack : clWhite) << x;
  for (int i = 0; i <= 4; ++i)
    EXPECT_EQ(bitmap.Canvas()->Pixels(i, 2 + i), i % 2 == 0 ? clBlack : clWhite) << i;
}

TEST_F(TreeDrawTest, TheSelectedNodeTakesTheColoursOfTheFocusState) {
  TfcTreeNode* n = Add(nullptr, "selected");
  Add(nullptr, "other");
  Tree->SelectNode(n);
  auto background = [&] {
    Refresh();
    TRect text = n->DisplayRect(true);
    // Near the top right corner of the text rectangle, where background is expected rather than a
    // letter.
    return Pixel(text.Right - 2, text.Top + 2);
  };
  Tree->SetFocus();
  EXPECT_EQ(background(), ColorToRGB(clHighlight));
  Form->SetActiveControl(nullptr);
  EXPECT_EQ(background(), ColorToRGB(clWindow)) << "tvoHideSelection hides it";
  Tree->SetOptions(Tree->Options() - TfcTreeViewOptions{tvoHideSelection});
  Tree->SetInactiveFocusColor(clYellow);
  EXPECT_EQ(background(), clYellow);
  // A selection in the tree's own colour could not be seen, so gray is expected in its place.
  Tree->SetInactiveFocusColor(Tree->Color());
  EXPECT_EQ(background(), clGray) << "an inactive colour equal to the background";
}

TEST_F(TreeDrawTest, LinesStartAtTheFirstRootsMiddleAndStopBelowTheLastSiblingsMiddle) {
  TfcTreeNode* a = Add(nullptr, "a");
  TfcTreeNode* b = Add(nullptr, "b");
  TfcTreeNode* c = Add(b, "c");
  TfcTreeNode* leaf = Add(c, "leaf");
  TfcTreeNode* d = Add(nullptr, "d");
  // Recursive, so that c opens too and leaf has a row to look at.
  b->Expand(true);
  Refresh();
  const TColor line = ColorToRGB(clBtnShadow);
  auto dotsIn = [&](int X, int Top, int Bottom) {
    int dots = 0;
    // Bottom itself is not read. The lines are dotted, so the checks ask for some dots or none,
    // not for an exact number.
    for (int y = Top; y < Bottom; ++y) dots += Pixel(X, y) == line;
    return dots;
  };
  int h = Tree->ItemHeight();
  TRect rowA = a->DisplayRect(false);
  int middleA = TProbeTree::CellCenter(Probe->ButtonCellRect(a)).Y;
  int xa = Probe->LineX(a);
  EXPECT_EQ(dotsIn(xa, rowA.Top, middleA), 0) << "nothing above the first root's middle";
  EXPECT_EQ(Pixel(xa, middleA), line);
  TRect rowD = d->DisplayRect(false);
  // Just below the row's middle: with a height of 16 this is Bottom - 7, one pixel under the
  // middle at Bottom - 8.
  int endD = rowD.Bottom - (h / 2 - 1);
  EXPECT_GT(dotsIn(Probe->LineX(d), rowD.Top, endD + 1), 0);
  EXPECT_EQ(dotsIn(Probe->LineX(d), endD + 1, rowD.Bottom), 0) << "the last sibling's line ends";
  TRect rowLeaf = leaf->DisplayRect(false);
  EXPECT_GT(dotsIn(Probe->LineX(b), rowLeaf.Top, rowLeaf.Bottom), 0)
      << "b has a next sibling: its line goes on through its descendants' rows";
  EXPECT_EQ(dotsIn(Probe->LineX(c), rowLeaf.Top, rowLeaf.Bottom), 0) << "c has none";
}

TEST_F(TreeDrawTest, AClosedNodeShowsAPlusAndAnOpenOneAMinus) {
  TfcTreeNode* a = Add(nullptr, "a");
  Add(a, "b");
  Refresh();
  TPoint center{Probe->LineX(a), TProbeTree::CellCenter(Probe->ButtonCellRect(a)).Y};
  EXPECT_EQ(Pixel(center.X, center.Y), clBlack);
  // The centre is black for both signs. Two pixels above it only the upright stroke of a plus is
  // black, so this pixel tells them apart.
  EXPECT_EQ(Pixel(center.X, center.Y - 2), clBlack) << "plus";
  a->Expand(false);
  Refresh();
  EXPECT_EQ(Pixel(center.X, center.Y), clBlack);
  EXPECT_EQ(Pixel(center.X, center.Y - 2), clWhite) << "minus";
}

// The box as the system's frame-control routine draws it, in the place the tree gives it.
TEST_F(TreeDrawTest, BoxesAreTheSystemsRadioButtonsAndCheckBoxes) {
  TfcTreeNode* radio = Add(nullptr, "radio");
  radio->SetCheckboxType(tvctRadioGroup);
  radio->SetChecked(true);
  TfcTreeNode* box = Add(nullptr, "box");
  box->SetCheckboxType(tvctCheckbox);
  box->SetChecked(true);
  box->SetGrayed(true);
  Refresh();
  struct Case {
    TfcTreeNode* Node;
    uint32_t State;
  };
  for (const Case& c : {Case{radio, DFCS_BUTTONRADIO | DFCS_CHECKED},
                        Case{box, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE}}) {
    TRect cell = Probe->ButtonCellRect(c.Node);
    // Half the box without its middle pixel, at most 6. A cell 16 high gives 8 / 2 + 2 = 6 and a
    // box of 2 * 6 + 1 = 13 pixels a side; a cell 12 high gives 5 and 11.
    int s = std::min((cell.Height() / 2) / 2 + 2, 6);
    TPoint m = TProbeTree::CellCenter(cell);
    TRect r = Rect(cell.Right + 1, m.Y - s, cell.Right + 2 + 2 * s, m.Y + s + 1);
    TBitmap expected;
    // Large enough to hold r at its own place, so the same x and y serve for the tree and for the
    // expected picture.
    expected.SetSize(r.Right, r.Bottom);
    TRect drawn = r;
    expected.Canvas()->DrawFrameControl(drawn, DFC_BUTTON, c.State);
    int differing = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        differing += Pixel(x, y) != expected.Canvas()->Pixels(x, y);
    EXPECT_EQ(differing, 0) << c.Node->Text();
  }
}

TEST_F(TreeDrawTest, ACutNodesImageIsBlendedWithWhite) {
  Tree->SetImages(RedImages());
  TfcTreeNode* plain = Add(nullptr, "plain");
  TfcTreeNode* cut = Add(nullptr, "cut");
  cut->SetCut(true);
  Refresh();
  auto imageMiddle = [&](TfcTreeNode* n) {
    TRect cell = Probe->ButtonCellRect(n);
    // The 16 pixel image starts at the cell's right edge, so 8 further on is its middle.
    return Pixel(cell.Right + 8, (cell.Top + cell.Bottom) / 2);
  };
  EXPECT_EQ(imageMiddle(plain), clRed);
  // Each channel is the mean with 255, rounded down: red stays (255 + 255) / 2 = 255, green and
  // blue become (0 + 255) / 2 = 127.
  EXPECT_EQ(imageMiddle(cut), RGB(255, 127, 127));
}

TEST_F(TreeDrawTest, ANodeWithoutImageSlotDrawsItsTextWhereTheImageWouldBe) {
  Tree->SetImages(RedImages());
  TfcTreeNode* bare = Add(nullptr, "Wide");
  bare->SetImageIndex(-2);
  Refresh();
  TRect cell = Probe->ButtonCellRect(bare);
  int ink = 0, red = 0;
  for (int y = cell.Top; y < cell.Bottom; ++y)
    for (int x = cell.Right; x < cell.Right + 16; ++x) {
      // The loops cover the 16 columns an image would fill: the text colour must turn up there and
      // the image's red must not.
      ink += Pixel(x, y) == ColorToRGB(clWindowText);
      red += Pixel(x, y) == clRed;
    }
  EXPECT_GT(ink, 0);
  EXPECT_EQ(red, 0);
}

TEST_F(TreeDrawTest, ABoldTextIsHighlightedAllAlong) {
  TfcTreeNode* n = Add(nullptr, "Bold and wide text");
  // Runs while the tree paints and changes the canvas font only, so DisplayRect still measures the
  // plain text.
  Tree->OnCalcNodeAttributes = [](TfcCustomTreeView* T, TfcTreeNode*, TfcItemStates) {
    auto* probe = static_cast<TProbeTree*>(T);
    probe->Canvas()->Font()->SetStyle({fsBold});
  };
  Tree->SetFocus();
  Tree->SelectNode(n);
  Refresh();
  TRect text = n->DisplayRect(true);
  TFont bold;
  bold.Assign(Tree->Font());
  bold.SetStyle({fsBold});
  int boldEnd = text.Left + TextAdvance(bold, n->Text()) + 2;
  // Were the bold text no wider, the pixel below would lie in the plain rectangle and prove
  // nothing.
  ASSERT_GT(boldEnd, text.Right) << "the bold text is wider than the plain one";
  EXPECT_EQ(Pixel(boldEnd, text.Bottom - 2), ColorToRGB(clHighlight));
}

}  // namespace
