/*
 * Checks what the mouse does in an inspector: toggling groups, dragging the caption edge and row
 * edges, scrolling, and reaching a row's editor. The second half covers the hint window that shows
 * a value too long for its cell. Positions are computed from the inspector's own cell rectangles,
 * since rows move when groups open, heights change or the list scrolls. The clock is moved forward
 * between clicks that must not count as a double click. The hint tests narrow the value column to
 * a measured text, move the mouse in from another cell, and then look for a hint window among the
 * inspector's components.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "framework/Edit.h"
#include "inspector/wwDataInspectorHintWindow.h"
#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

using MouseTest = InspectorFixture;

TEST_F(MouseTest, APressNearAGroupsButtonTogglesItFartherAwayOnlySelects) {
  std::vector<std::string> log;
  Inspector->OnExpanded = [&](TwwDataInspector*, TwwInspectorItem* Item) {
    log.push_back("expanded " + Item->Caption());
  };
  ShowFocused();
  const TPoint pt = Output->ExpandButtonPoint;
  // The clicks below are aimed from this point, so it has to be known by now.
  ASSERT_GT(pt.X, 0);
  // Five pixels beside the button only selects the row, three pixels still toggles. The distance
  // that counts lies between the two.
  TestInput::MouseClick(Inspector, pt.X + 5, pt.Y);
  EXPECT_EQ(Inspector->ActiveItem(), Output);
  EXPECT_FALSE(Output->Expanded());
  // Keeps the next click from pairing with this one as a double click.
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Inspector, pt.X + 3, pt.Y);
  EXPECT_TRUE(Output->Expanded());
  EXPECT_EQ(log, std::vector<std::string>{"expanded Output"});
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Inspector, pt.X - 2, pt.Y + 2);
  EXPECT_FALSE(Output->Expanded());
}

TEST_F(MouseTest, DraggingTheCaptionEdgeResizesTheCaptionColumnDownToTen) {
  ShowFocused();
  // The right edge of column 0 is the line between captions and values, at 120 from the fixture's
  // setup.
  const int edge = Inspector->ColWidths(0);
  const int y = Inspector->CellRect(0, 4).Top + 5;
  TestInput::MousePress(Inspector, mbLeft, edge, y);
  TestInput::MouseMove(Inspector, 80, y, {ssLeft});
  TestInput::MouseMove(Inspector, 60, y, {ssLeft});
  EXPECT_LT(Inspector->CaptionWidth(), edge);  // follows the mouse while dragging
  TestInput::MouseRelease(Inspector, mbLeft, 60, y);
  EXPECT_EQ(Inspector->CaptionWidth(), 60);
  // The value column takes whatever the caption column leaves of the client width.
  EXPECT_EQ(Inspector->ColWidths(1), Inspector->ClientWidth() - 60);
  TestInput::MousePress(Inspector, mbLeft, 60, y);
  // The mouse would give a width of 5, which is raised to the minimum of 10.
  TestInput::MouseMove(Inspector, 5, y, {ssLeft});
  TestInput::MouseRelease(Inspector, mbLeft, 5, y);
  EXPECT_EQ(Inspector->CaptionWidth(), 10);
}

TEST_F(MouseTest, TheSizingCursorShowsOverTheCaptionEdgeAndAResizeableRowsEdgeOnly) {
  ShowFocused();
  Name->Resizeable = true;
  const TRect name = Inspector->CellRect(0, Inspector->GetRowOfItem(Name));
  const int y = Inspector->CellRect(0, 4).Top + 5;
  struct Case {
    int X, Y;
    TCursor Shown;
  };
  // Only the line between the columns and the bottom edge of a row marked Resizeable offer sizing.
  // Twenty pixels left of the line, at the outer edge of the value column and below Video the
  // default cursor stays.
  const Case cases[] = {
      {Inspector->ColWidths(0), y, crHSplit},
      {Inspector->ColWidths(0) - 20, y, crDefault},
      {Inspector->ClientWidth() - 1, y, crDefault},  // the value column's own edge
      {name.Left + 10, name.Bottom, crVSplit},
      {name.Left + 10, Inspector->CellRect(0, 0).Bottom, crDefault},  // not resizeable
  };
  for (const Case& c : cases) {
    TestInput::MouseMove(Inspector, c.X, c.Y);
    EXPECT_EQ(CursorShownOver(Inspector), c.Shown) << c.X << "," << c.Y;
  }
}

TEST_F(MouseTest, OnlyResizeableRowsAreSizedAndNeverBelowTheTextHeight) {
  ShowFocused();
  auto drag = [&](TwwInspectorItem* Item, int To) {
    // Read anew on each call, since an earlier drag may have moved the edge.
    const int bottom = Inspector->CellRect(0, Inspector->GetRowOfItem(Item)).Bottom;
    // Keeps presses of successive drags from counting as a double click.
    TestInput::AdvanceTime(1000);
    TestInput::MousePress(Inspector, mbLeft, 20, bottom);
    TestInput::MouseMove(Inspector, 20, To, {ssLeft});
    TestInput::MouseRelease(Inspector, mbLeft, 20, To);
  };
  // Stays valid for all three drags, because only the bottom edge of this row moves.
  const int top = Inspector->CellRect(0, Inspector->GetRowOfItem(FrameRate)).Top;
  drag(FrameRate, top + 40);
  EXPECT_EQ(Inspector->RowHeights(1), 20);
  // 0 means that the item has no height of its own and uses the default of 20.
  EXPECT_EQ(FrameRate->CellHeight(), 0);
  FrameRate->Resizeable = true;
  drag(FrameRate, top + 40);
  EXPECT_EQ(Inspector->RowHeights(1), 40);
  EXPECT_EQ(FrameRate->CellHeight(), 40);
  // A height of 3 could not hold the text. The exact minimum depends on the font, so only a lower
  // bound is checked.
  drag(FrameRate, top + 3);
  EXPECT_GT(FrameRate->CellHeight(), 8);
  EXPECT_EQ(Inspector->RowHeights(1), FrameRate->CellHeight());
}

TEST_F(MouseTest, TheWheelScrollsTheRows) {
  for (int i = 0; i < 20; ++i) AddItem(nullptr, "More " + std::to_string(i), "");
  Inspector->RebuildRows();
  bool fired = false;
  Inspector->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { fired = true; };
  ShowFocused();
  // One notch moves the view by one row. The current row stays where it is, even though it is now
  // scrolled out of sight.
  TestInput::MouseWheel(Inspector, 50, 50, -WHEEL_DELTA);
  EXPECT_EQ(Inspector->TopRow(), 1);
  EXPECT_EQ(Inspector->Row(), 0);
  EXPECT_FALSE(fired);
}

TEST_F(MouseTest, ScrollingTheCurrentRowOutOfViewHidesItsEditorAndBackShowsIt) {
  for (int i = 0; i < 20; ++i) AddItem(nullptr, "More " + std::to_string(i), "");
  auto* spin = new TCustomEdit(Form);
  spin->SetParent(Form);
  FrameRate->SetCustomControl(spin);
  Inspector->RebuildRows();
  ShowFocused();
  Inspector->SetActiveItem(FrameRate);
  ASSERT_TRUE(spin->Visible());
  // Frame rate is row 1, so it lies above the first shown row, and its control must not stay
  // behind over another row.
  Inspector->SetTopRow(5);
  EXPECT_FALSE(spin->Visible());
  Inspector->SetTopRow(0);
  EXPECT_TRUE(spin->Visible());
  // Hiding the control took the focus from it, so scrolling back has to restore the focus as well
  // as the place.
  EXPECT_TRUE(spin->Focused());
  EXPECT_EQ(spin->BoundsRect(), Inspector->GetCustomControlRect(1, 1));
}

// An edit that keeps where the last press in it was.
class TPressedEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
  // Horizontal position within the edit itself. -1 means that no press has arrived.
  int PressX = -1;

 protected:
  void WMLButtonDown(TWMMouse& Message) override {
    // Recorded before the inherited handling, which still does its normal work.
    PressX = Message.XPos();
    TCustomEdit::WMLButtonDown(Message);
  }
};

// A press on the row shown in part at the bottom scrolls it into view, and its editor takes
// the press where the row now is, as far from the left as the mouse was.
TEST_F(MouseTest, APressOnARowShownInPartActsOnItsEditorWhereTheRowScrolledTo) {
  for (int i = 0; i < 20; ++i) AddItem(nullptr, "More " + std::to_string(i), "");
  Inspector->RebuildRows();
  ShowFocused();
  // The last row that is shown in full at this point.
  const int row = Inspector->TopRow() + Inspector->VisibleRowCount() - 1;
  TwwInspectorItem* cut = Inspector->GetItemByRow(row);
  ASSERT_NE(cut, nullptr);
  auto* edit = new TPressedEdit(Form);
  edit->SetParent(Form);
  cut->SetCustomControl(edit);
  const TRect cell = Inspector->CellRect(1, row);
  ASSERT_GT(cell.Height(), 0);
  // Ends the client area halfway down that row, so that it no longer counts as visible but can
  // still be clicked.
  Inspector->SetClientHeight(cell.Top + cell.Height() / 2);
  ASSERT_LT(Inspector->TopRow() + Inspector->VisibleRowCount(), row + 1) << "shown in part";
  // Two pixels below the row's top is inside the half that still shows. The click scrolls the row
  // up, so the press has to be passed on at its new place.
  TestInput::MouseClick(Inspector, cell.Left + 9, cell.Top + 2);
  TestInput::WaitUntilIdle();
  EXPECT_EQ(Inspector->ActiveItem(), cut);
  EXPECT_GT(Inspector->TopRow(), 0);
  ASSERT_TRUE(edit->Visible());
  // The click was given in the inspector's coordinates. Taking off the edit's left edge turns it
  // into the edit's own, which shows that the horizontal position survived the scrolling.
  EXPECT_EQ(edit->PressX, cell.Left + 9 - edit->Left());
}

TEST_F(MouseTest, HorizontalScrollBarsOnlyTakeTheVerticalBarAway) {
  for (int i = 0; i < 20; ++i) AddItem(nullptr, "More " + std::to_string(i), "");
  Inspector->RebuildRows();
  Show();
  // With 26 rows the vertical bar is needed and takes some of the width. With horizontal bars
  // only, neither dimension loses anything, as no horizontal bar appears.
  EXPECT_LT(Inspector->ClientWidth(), Inspector->Width());
  Inspector->SetScrollBars(ssHorizontal);
  EXPECT_EQ(Inspector->ClientWidth(), Inspector->Width());
  EXPECT_EQ(Inspector->ClientHeight(), Inspector->Height());
}

class HintTest : public InspectorFixture {
 protected:
  // The smallest rectangle of R holding every dark pixel.
  static TRect InkBounds(TBitmap* Image, const TRect& R) {
    // Starts inside out, so that the first dark pixel sets all four sides. Right and Bottom are
    // exclusive, hence the + 1 below. Without any dark pixel the inside-out rectangle is returned,
    // with a negative width unless R is empty.
    TRect ink = Rect(R.Right, R.Bottom, R.Left, R.Top);
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Dark(Image->Canvas()->Pixels(x, y)))
          ink = Rect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1),
                     std::max(ink.Bottom, y + 1));
    return ink;
  }
  void SetUp() override {
    InspectorFixture::SetUp();
    // The option is added to those already set, so the inspector otherwise behaves as in the other
    // tests.
    Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovShowCellHints});
  }
  TwwInspectorHintWindow* HintWindow() {
    // The hint window is a component of the inspector. Null means that none exists, which is how
    // the tests recognize that no hint is shown.
    for (int i = 0; i < Inspector->ComponentCount(); ++i)
      if (auto* hint = dynamic_cast<TwwInspectorHintWindow*>(Inspector->Components(i))) return hint;
    return nullptr;
  }
  // Moves the mouse from another value cell onto the value cell of Item.
  void Hover(TwwInspectorItem* Item) {
    // Starting on another cell makes the second move enter Item's cell anew, even if the mouse was
    // there already.
    const TRect other = Inspector->CellRect(1, Inspector->GetRowOfItem(Enabled));
    TestInput::MouseMove(Inspector, other.Left + 30, other.Top + 5);
    const TRect r = Inspector->CellRect(1, Inspector->GetRowOfItem(Item));
    TestInput::MouseMove(Inspector, r.Left + 10, r.Top + 5);
  }
  // Gives Item a text and narrows the value column so that the text is Delta pixels wider
  // than the room the cell has for it (the cell less 4, less 1).
  void TextOfWidth(TwwInspectorItem* Item, int Delta) {
    const std::string text = "a value of some length";
    TCanvas* canvas = Inspector->Canvas();
    // The width must be measured in the font that the cells use, so the canvas gets it first.
    canvas->Font()->Assign(Inspector->Font());
    // The cell loses 5 pixels, so the room is the column width less 5. For a text of 100 pixels,
    // Delta 5 gives a column of 100 and room for 95, Delta 0 a column of 105 and room for exactly
    // 100.
    const int valueWidth = canvas->TextWidth(text) - Delta + 5;
    Inspector->SetCaptionWidth(Inspector->ClientWidth() - valueWidth);
    // A column of another width would make Delta meaningless. A failure here ends only this
    // helper, not the calling test.
    ASSERT_EQ(Inspector->ColWidths(1), valueWidth);
    Item->SetEditText(text);
  }
};

TEST_F(HintTest, AValueOnePixelTooWideShowsAHintOverItsCell) {
  Show();
  // One pixel of room to spare gives no hint. With Delta 0 the text fills the room exactly, and
  // the hint appears.
  TextOfWidth(Name, -1);
  Hover(Name);
  EXPECT_EQ(HintWindow(), nullptr);
  TextOfWidth(Name, 0);
  Hover(Name);
  ASSERT_NE(HintWindow(), nullptr);
  EXPECT_TRUE(HintWindow()->Active());
  EXPECT_EQ(HintWindow()->Caption(), Name->EditText());
  const TRect cell = Inspector->CellRect(1, Inspector->GetRowOfItem(Name));
  // The hint is placed in screen coordinates, so the inspector's origin is added to the cell,
  // which the hint overlaps by one pixel at the left and two at the top.
  const TPoint origin = Inspector->ClientOrigin();
  EXPECT_EQ(HintWindow()->Left(), origin.X + cell.Left - 1);
  EXPECT_EQ(HintWindow()->Top(), origin.Y + cell.Top - 2);
  TestInput::MouseClick(Inspector, 5, 5);
  EXPECT_EQ(HintWindow(), nullptr);
}

// The hint shows its whole text, the last character and the descenders too, as the same text
// drawn alone shows them.
TEST_F(HintTest, AHintShowsItsWholeText) {
  Show();
  const std::string text = "Turns on the ring light.";
  // The column is far narrower than the text and the row is made low, so a hint sized like the
  // cell would cut the text both ways.
  Inspector->SetCaptionWidth(Inspector->ClientWidth() - 80);
  Inspector->SetDefaultRowHeight(16);
  Name->SetEditText(text);
  Hover(Name);
  ASSERT_NE(HintWindow(), nullptr);
  TBitmap alone;
  alone.SetWidth(400);
  alone.SetHeight(60);
  alone.Canvas()->Brush()->SetColor(clWhite);
  alone.Canvas()->FillRect(Rect(0, 0, 400, 60));
  // The same font gives the same extent, and black on white lets the dark pixel test find the
  // text.
  alone.Canvas()->Font()->Assign(HintWindow()->Font());
  alone.Canvas()->Font()->SetColor(clBlack);
  alone.Canvas()->TextOut(10, 10, text);
  const TRect drawn = InkBounds(&alone, Rect(0, 0, 400, 60));
  std::unique_ptr<TBitmap> shown = TestInput::Grab(HintWindow());
  // Inside the window's border.
  const TRect hinted =
      InkBounds(shown.get(), Rect(1, 1, HintWindow()->Width() - 1, HintWindow()->Height() - 1));
  // Only the sizes are compared, since the text starts at different points in the two images.
  EXPECT_EQ(hinted.Width(), drawn.Width()) << "the text is cut at the right";
  EXPECT_EQ(hinted.Height(), drawn.Height()) << "the text is cut at the bottom";
}

// The hint lies over the very cell the user means to click: the press goes through it.
TEST_F(HintTest, AClickOnACellUnderItsHintSelectsTheCell) {
  ShowFocused();
  TextOfWidth(Name, 5);
  Hover(Name);
  ASSERT_NE(HintWindow(), nullptr);
  const TRect r = Inspector->CellRect(1, Inspector->GetRowOfItem(Name));
  // The same point that Hover used, now covered by the hint. The press must remove the hint and
  // still select the row below it.
  TestInput::MouseClick(Inspector, r.Left + 10, r.Top + 5);
  EXPECT_EQ(HintWindow(), nullptr);
  EXPECT_EQ(Inspector->ActiveItem(), Name);
}

// An inspector at the screen's right edge: the hint of a long value, even one longer than the
// screen is wide, lies on the screen.
TEST_F(HintTest, AHintAtTheScreensRightEdgeStaysOnTheScreen) {
  // Eight words overrun the cell at the right edge, and 200 words, 1000 characters, are wider than
  // the screen.
  for (const int words : {8, 200}) {
    // Puts the form's right edge on the screen's right edge, so that a hint growing to the right
    // would leave the screen.
    Form->SetLeft(Screen->Width() - Form->Width());
    Show();
    std::string text;
    for (int i = 0; i < words; ++i) text += "word ";
    Name->SetEditText(text);
    Hover(Name);
    ASSERT_NE(HintWindow(), nullptr);
    const TRect shown = HintWindow()->BoundsRect();
    // Both checks together mean that the long hint is no wider than the screen, not merely shifted
    // to the left.
    EXPECT_LE(shown.Right, Screen->Width()) << words << " words";
    EXPECT_GE(shown.Left, 0) << words << " words";
  }
}

TEST_F(HintTest, NoHintOverTheEditedCellOrARowWhoseEditorPaintsItself) {
  auto* spin = new TCustomEdit(Form);
  spin->SetParent(Form);
  FrameRate->SetCustomControl(spin);
  ShowFocused();
  // The text is 5 pixels too wide, so only the placed control can be the reason that no hint
  // appears.
  TextOfWidth(FrameRate, 5);
  Hover(FrameRate);
  EXPECT_EQ(HintWindow(), nullptr);
  TextOfWidth(Name, 5);
  // Makes Name the edited cell. Its text is too wide as well, but the editor now covers the cell.
  Inspector->SetActiveItem(Name);
  Hover(Name);
  EXPECT_EQ(HintWindow(), nullptr);
}

}  // namespace
