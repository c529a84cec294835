// The inspector laid out right to left: the caption column and its indents at the right, the
// values left of it, presses on buttons, check boxes and values found from the right edge,
// the caption column sized from its mirrored edge, and a data-cell handler drawing in client
// coordinates.

#include <functional>

#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

constexpr TColor ValueColor = RGB(250, 250, 210);
constexpr TColor CaptionBack = RGB(210, 230, 250);

class RightToLeftTest : public InspectorFixture {
 protected:
  void SetUp() override {
    InspectorFixture::SetUp();
    Inspector->SetColor(ValueColor);
    Inspector->SetCaptionColor(CaptionBack);
    Inspector->SetBiDiMode(bdRightToLeft);
  }
  // Where the inspector's own column X and cells are shown.
  int Shown(int X) const { return Inspector->LayoutX(X); }
  TRect ShownCell(int ACol, TwwInspectorItem* Item) const {
    return Inspector->LayoutRect(Inspector->CellRect(ACol, Inspector->GetRowOfItem(Item)));
  }
};

TEST_F(RightToLeftTest, CaptionsStandAtTheRightIndentedFromIt) {
  Show();
  auto grab = Grab();
  const int w = Inspector->ColWidths(0);
  EXPECT_EQ(grab->Canvas()->Pixels(Shown(w - 3), 190), CaptionBack);
  EXPECT_EQ(grab->Canvas()->Pixels(Shown(w + 40), 190), ValueColor);
  EXPECT_EQ(grab->Canvas()->Pixels(10, 190), ValueColor);
  for (TwwInspectorItem* item : {Video, FrameRate, Size, Name}) {
    const TRect cell = ShownCell(0, item);
    const int indent = (item->Level() + 1) * 12;
    const auto [left, right] =
        InkSpan(grab.get(), Rect(cell.Left, cell.Top + 2, cell.Right - indent, cell.Bottom - 2));
    EXPECT_GE(left, cell.Left) << item->Caption();
    EXPECT_GT(right, left) << item->Caption();
    // Nothing is drawn in the indent but the group's button.
    if (item->Items()->Count() == 0) {
      const TRect margin =
          Rect(cell.Right - indent + 1, cell.Top + 2, cell.Right - 1, cell.Bottom - 2);
      EXPECT_EQ(InkSpan(grab.get(), margin).first, -1) << item->Caption();
    }
  }
  // A value stands in its cell, left of the captions.
  const TRect value = ShownCell(1, FrameRate);
  const auto [left, right] =
      InkSpan(grab.get(), Rect(value.Left + 1, value.Top + 2, value.Right - 1, value.Bottom - 2));
  EXPECT_GE(left, value.Left);
  EXPECT_LT(right, value.Right);
  EXPECT_LT(right, Shown(w));
}

TEST_F(RightToLeftTest, WithAScrollBarAtTheLeftTheCaptionsKeepTheRightEdge) {
  Inspector->SetHeight(70);
  Show();
  ASSERT_LT(Inspector->ClientWidth(), Inspector->Width()) << "rows past the bottom show a bar";
  auto grab = Grab();
  const int w = Inspector->ColWidths(0);
  EXPECT_EQ(grab->Canvas()->Pixels(Inspector->Width() - 3, 50), CaptionBack);
  EXPECT_EQ(grab->Canvas()->Pixels(Inspector->Width() - w - 60, 50), ValueColor);
  EXPECT_NE(grab->Canvas()->Pixels(3, 50), ValueColor) << "the bar";
}

// Read right to left unmirrored, the bar stands at the left edge and the captions, still at
// the left, start just past it; presses are found where the rows are painted.
TEST_F(RightToLeftTest, UnmirroredTheBarStandsAtTheLeftAndTheCaptionsJustPastIt) {
  Inspector->SetHeight(70);
  Inspector->SetBiDiMode(bdLeftToRight);
  Show();
  auto plain = Grab();
  const int bar = Inspector->Width() - Inspector->ClientWidth();
  ASSERT_EQ(bar, TWindowScrollBar::Size) << "rows past the bottom show a bar";
  Inspector->SetBiDiMode(bdRightToLeftNoAlign);
  auto shown = Grab();
  const int width = Inspector->Width(), height = Inspector->ClientHeight();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < bar; ++x)
      ASSERT_EQ(shown->Canvas()->Pixels(x, y), plain->Canvas()->Pixels(width - bar + x, y))
          << "bar " << x << "," << y;
    for (int x = bar; x < width; ++x)
      ASSERT_EQ(shown->Canvas()->Pixels(x, y), plain->Canvas()->Pixels(x - bar, y))
          << "rows " << x << "," << y;
  }
  EXPECT_EQ(shown->Canvas()->Pixels(bar + 3, 50), CaptionBack);
  EXPECT_EQ(shown->Canvas()->Pixels(width - 3, 50), ValueColor);
  // The bar's down arrow scrolls; the group button of a row, in client coordinates, opens it.
  const int top = Inspector->TopRow();
  TestInput::MouseClick(Inspector, -bar / 2, height - 4);
  EXPECT_GT(Inspector->TopRow(), top);
  Inspector->SetTopRow(top);
  Grab();
  const TPoint button = Video->ExpandButtonPoint;
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Inspector, button.X, button.Y);
  EXPECT_FALSE(Video->Expanded());
}

TEST_F(RightToLeftTest, PressesAreFoundFromTheRightEdge) {
  ShowFocused();
  const TPoint button = Output->ExpandButtonPoint;
  TestInput::MouseClick(Inspector, Shown(button.X), button.Y);
  EXPECT_TRUE(Output->Expanded());
  // The check box lies at the right end of its value cell.
  const TRect box =
      Inspector->GetCheckBoxRect(Inspector->CellRect(1, Inspector->GetRowOfItem(Enabled)));
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Inspector, Shown((box.Left + box.Right) / 2), (box.Top + box.Bottom) / 2);
  EXPECT_EQ(Inspector->ActiveItem(), Enabled);
  EXPECT_EQ(Enabled->EditText(), "False");
  // A value's editor opens over the cell where the value is shown.
  const TRect name = ShownCell(1, Name);
  TestInput::AdvanceTime(1000);
  TestInput::MouseClick(Inspector, name.Left + 20, name.Top + name.Height() / 2);
  EXPECT_EQ(Inspector->ActiveItem(), Name);
  TInplaceEdit* editor = Inspector->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->Visible());
  EXPECT_GE(editor->Left(), name.Left);
  EXPECT_LE(editor->Left() + editor->Width(), name.Right);
}

TEST_F(RightToLeftTest, TheCaptionColumnIsSizedFromItsMirroredEdge) {
  ShowFocused();
  const int edge = Inspector->ColWidths(0);
  const int y = Inspector->CellRect(0, 4).Top + 5;
  TestInput::MouseMove(Inspector, Shown(edge), y);
  EXPECT_EQ(CursorShownOver(Inspector), crHSplit);
  TestInput::MousePress(Inspector, mbLeft, Shown(edge), y);
  TestInput::MouseMove(Inspector, Shown(150), y, {ssLeft});
  TestInput::MouseRelease(Inspector, mbLeft, Shown(160), y);
  EXPECT_EQ(Inspector->CaptionWidth(), 160);
  auto grab = Grab();
  EXPECT_EQ(grab->Canvas()->Pixels(Shown(155), 190), CaptionBack);
  EXPECT_EQ(grab->Canvas()->Pixels(Shown(165), 190), ValueColor);
}

TEST_F(RightToLeftTest, ADataCellHandlerDrawsInClientCoordinates) {
  constexpr TColor Mark = RGB(200, 0, 0);
  Inspector->OnDrawDataCell = [&](TwwDataInspector* Sender, TwwInspectorItem* Item, bool,
                                  TRect ACellRect, bool& DefaultDrawing) {
    if (Item != Name) return;
    TCanvas* canvas = Sender->GetInspectorPaintCanvas();
    canvas->Brush()->SetColor(Mark);
    canvas->FillRect(Rect(ACellRect.Left, ACellRect.Top, ACellRect.Left + 10, ACellRect.Bottom));
    DefaultDrawing = false;
  };
  Show();
  auto grab = Grab();
  const TRect name = ShownCell(1, Name);
  const int y = name.Top + name.Height() / 2;
  EXPECT_EQ(grab->Canvas()->Pixels(name.Left + 5, y), Mark);
  EXPECT_NE(grab->Canvas()->Pixels(name.Right - 5, y), Mark);
}

// Switched while a value is being edited, the inspector takes the editor along to the value
// cell's mirrored place, leaving the row's caption in view: the text editor of a plain row and
// the combo of a list row alike.
TEST_F(RightToLeftTest, SwitchedWhileEditingTheEditorMovesOverTheMirroredValueCell) {
  for (TwwInspectorItem* item : {Name, Size}) {
    SCOPED_TRACE(item->Caption());
    Inspector->SetBiDiMode(bdLeftToRight);
    ShowFocused();
    const TRect plain = Inspector->CellRect(1, Inspector->GetRowOfItem(item));
    TestInput::AdvanceTime(1000);
    TestInput::MouseClick(Inspector, plain.Left + 20, plain.Top + plain.Height() / 2);
    ASSERT_EQ(Inspector->ActiveItem(), item);
    TWinControl* editor = Inspector->CurrentEditor();
    if (!editor) editor = Inspector->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Visible());
    ASSERT_GE(editor->Left(), plain.Left) << "over the value cell left to right";

    Inspector->SetBiDiMode(bdRightToLeft);
    TestInput::WaitUntilIdle();
    const TRect value = ShownCell(1, item);
    EXPECT_TRUE(editor->Visible());
    EXPECT_GE(editor->Left(), value.Left);
    EXPECT_LE(editor->Left() + editor->Width(), value.Right);
    auto grab = Grab();
    const int y = value.Top + value.Height() / 2;
    EXPECT_EQ(grab->Canvas()->Pixels(Shown(Inspector->ColWidths(0) - 3), y), CaptionBack)
        << "the caption cell shows";
  }
}

}  // namespace
