/*
 * Checks what the inspector paints by reading pixels. A test sets options or handlers, shows the
 * inspector, takes a bitmap with Grab and then looks at single points, counts matching pixels in
 * an area or measures the span of drawn text. A grabbed bitmap keeps the state it was taken in, so
 * tests of a change grab once before and once after it. Positions come from the inspector's own
 * cell rectangles, column widths and button points, with a few fixed heights such as 180 and 190
 * that lie below the six rows.
 */
#include <functional>

#include "framework/Edit.h"
#include "framework/Picture.h"

#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

// These two pale backgrounds differ from each other and from the pure red, lime and black looked
// for below, so one pixel tells which of them was painted.
constexpr TColor ValueColor = RGB(250, 250, 210);
constexpr TColor CaptionBack = RGB(210, 230, 250);

class PaintTest : public InspectorFixture {
 protected:
  void SetUp() override {
    InspectorFixture::SetUp();
    Inspector->SetColor(ValueColor);
    Inspector->SetCaptionColor(CaptionBack);
  }

  // Pixels of Image in R for which Test holds.
  static int Count(TBitmap* Image, const TRect& R, const std::function<bool(TColor)>& Test) {
    // Right and Bottom are exclusive: Rect(0, under, w, under + 1) covers a single line of w
    // pixels, and an empty rectangle counts 0.
    int count = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) count += Test(Image->Canvas()->Pixels(x, y)) ? 1 : 0;
    return count;
  }
};

TEST_F(PaintTest, AnOptionTreeShowsCaptionsValuesAndButtons) {
  Show();
  auto grab = Grab();
  // Backgrounds of both columns.
  EXPECT_EQ(grab->Canvas()->Pixels(Inspector->ColWidths(0) - 3, 190), CaptionBack);
  // Both points avoid the column edge, and at 190 there is no row, so neither text nor a row line
  // can be hit.
  EXPECT_EQ(grab->Canvas()->Pixels(Inspector->ColWidths(0) + 40, 190), ValueColor);
  // Every caption is drawn, indented by its level.
  for (TwwInspectorItem* item : {Video, FrameRate, Enabled, Size, Output, Name}) {
    const TRect cell = Inspector->CellRect(0, Inspector->GetRowOfItem(item));
    // Each level indents by 12 pixels, so a level 0 caption starts 12 pixels into the cell and a
    // level 1 caption 24. The top and bottom two pixels are left out to keep row lines from
    // counting as ink.
    const auto [left, right] = InkSpan(grab.get(), Rect(cell.Left + (item->Level() + 1) * 12,
                                                        cell.Top + 2, cell.Right, cell.Bottom - 2));
    // The search starts at the indent and InkSpan gives -1 when it finds no ink, so a caption that
    // was not drawn fails here.
    EXPECT_GE(left, cell.Left + (item->Level() + 1) * 12) << item->Caption();
    EXPECT_GT(right, left) << item->Caption();
  }
  // A mapped list shows the shown part of its entry.
  const TRect size = Inspector->CellRect(1, Inspector->GetRowOfItem(Size));
  const auto [left, right] =
      InkSpan(grab.get(), Rect(size.Left + 1, size.Top + 1, size.Right - 2, size.Bottom - 1));
  // The expected width is measured in the inspector's own font, which the canvas need not hold
  // after painting.
  TCanvas* measure = Inspector->Canvas();
  measure->Font()->Assign(Inspector->Font());
  // Both ends are inked columns, hence the + 1: ink from 130 to 153 is 24 pixels wide. The
  // tolerance of 2 allows for blank edges of the first and last letters.
  EXPECT_NEAR(right - left + 1, measure->TextWidth("Best"), 2);
}

TEST_F(PaintTest, GroupsShowAPlusWhenCollapsedAndAMinusWhenExpanded) {
  Show();
  auto grab = Grab();
  // Video starts expanded and Output collapsed, so the loop meets both signs.
  for (TwwInspectorItem* group : {Video, Output}) {
    const TPoint pt = group->ExpandButtonPoint;
    // A row without a button has a zero point, and the offsets below would then read unrelated
    // pixels.
    ASSERT_GT(pt.X, 0);
    TCanvas* c = grab->Canvas();
    // The box runs from X - 5 to X + 3 and from Y - 4 to Y + 4, so its middle column is X - 1, not
    // X.
    EXPECT_EQ(c->Pixels(pt.X - 5, pt.Y), clBlack);      // left side of the 9 x 9 box
    EXPECT_EQ(c->Pixels(pt.X + 3, pt.Y), clBlack);      // right side
    EXPECT_EQ(c->Pixels(pt.X - 1, pt.Y - 4), clBlack);  // top
    EXPECT_EQ(c->Pixels(pt.X - 1, pt.Y + 4), clBlack);  // bottom
    EXPECT_EQ(c->Pixels(pt.X - 2, pt.Y), clBlack);      // the minus
    // This point is inside the box but off both strokes. clWindow is a system colour and must be
    // resolved to RGB before it can equal a pixel.
    EXPECT_EQ(c->Pixels(pt.X - 2, pt.Y - 2), ColorToRGB(clWindow));
    // Two pixels above the middle lies the upright stroke of the plus, which an expanded group
    // lacks.
    EXPECT_EQ(c->Pixels(pt.X - 1, pt.Y - 2), group->Expanded() ? ColorToRGB(clWindow) : clBlack)
        << group->Caption();
  }
  // Rows without visible children have no button.
  EXPECT_EQ(Name->ExpandButtonPoint, TPoint{});
}

TEST_F(PaintTest, AGlyphReplacesTheDrawnButtonOfItsState) {
  TBitmap glyph;
  glyph.SetSize(9, 9);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(Rect(0, 0, 9, 9));
  // The collapse glyph belongs to expanded groups, where a press would collapse. Video therefore
  // shows it, while Output, given no glyph of its own, keeps the black box.
  Inspector->ButtonOptions()->SetCollapseGlyph(&glyph);
  Show();
  auto grab = Grab();
  const TPoint expanded = Video->ExpandButtonPoint;
  const TPoint collapsed = Output->ExpandButtonPoint;
  EXPECT_EQ(grab->Canvas()->Pixels(expanded.X, expanded.Y), clRed);
  EXPECT_EQ(grab->Canvas()->Pixels(collapsed.X - 5, collapsed.Y), clBlack);
}

TEST_F(PaintTest, CheckBoxesAreCheckedOnlyForTheFirstEntryExactly) {
  Show();
  const TRect box =
      Inspector->GetCheckBoxRect(Inspector->CellRect(1, Inspector->GetRowOfItem(Enabled)));
  auto checked = Grab();
  const int checkedInk = Count(checked.get(), box, Dark);
  // Only the exact first entry counts as checked, so a text that differs in case leaves the box
  // empty.
  Enabled->SetEditText("true");
  Inspector->Invalidate();
  auto unchecked = Grab();
  const int uncheckedInk = Count(unchecked.get(), box, Dark);
  // The frame of the box is in both counts, so the difference is the check mark; the margin of 10
  // keeps a few stray pixels from passing for one.
  EXPECT_GT(checkedInk, uncheckedInk + 10);
}

TEST_F(PaintTest, WithFocusTheDottedValueLineUnderTheCurrentCellIsLeftOut) {
  Inspector->SetLineStyleCaption(ovDottedLine);
  Inspector->SetLineStyleData(ovDottedLine);
  Inspector->SetDottedLineColor(clRed);
  Inspector->SetOptions(Inspector->Options() - TwwDataInspectorOptions{ovHighlightActiveRow});
  ShowFocused();
  // Column 1, row 1 is the value cell of Frame rate.
  Inspector->MoveToCell(1, 1);
  auto grab = Grab();
  auto red = [](TColor C) { return C == clRed; };
  const int w = Inspector->ColWidths(0);
  // The pixel line just above the next row's top is where the current row's dotted line runs.
  const int under = Inspector->CellRect(0, 2).Top - 1;  // below Frame rate, the current row
  const int other = Inspector->CellRect(0, 3).Top - 1;  // below Enabled
  // More than 20 red pixels proves a line of dots without fixing their spacing.
  EXPECT_GT(Count(grab.get(), Rect(0, under, w, under + 1), red), 20);
  EXPECT_EQ(Count(grab.get(), Rect(w, under, w + 150, under + 1), red), 0);
  // Another row still has its value line, so the zero above is due to the current cell and not to
  // missing lines.
  EXPECT_GT(Count(grab.get(), Rect(w, other, w + 150, other + 1), red), 20);
}

TEST_F(PaintTest, TheAreaBelowTheRowsTakesTheCaptionColourOnlyWithFillNonCellArea) {
  Show();
  const int w = Inspector->ColWidths(0);
  auto plain = Grab();
  EXPECT_EQ(plain->Canvas()->Pixels(w + 50, 180), ValueColor);
  EXPECT_EQ(plain->Canvas()->Pixels(w - 10, 180), CaptionBack);
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovFillNonCellArea});
  Inspector->Invalidate();
  auto filled = Grab();
  EXPECT_EQ(filled->Canvas()->Pixels(w + 50, 180), CaptionBack);
  // Height 10 falls in the first row: the option recolours the area below the rows and leaves the
  // value cells alone.
  EXPECT_EQ(filled->Canvas()->Pixels(w + 50, 10), ValueColor);
}

TEST_F(PaintTest, ADataCellDrawnByItsHandlerAloneKeepsOnlyItsBackground) {
  // The handler draws nothing itself and turns default drawing off for Name alone, which leaves
  // Frame rate as the comparison.
  Inspector->OnDrawDataCell = [this](TwwDataInspector*, TwwInspectorItem* Item, bool, TRect,
                                     bool& DefaultDrawing) { DefaultDrawing = Item != Name; };
  Show();
  auto grab = Grab();
  const TRect name = Inspector->CellRect(1, Inspector->GetRowOfItem(Name));
  const TRect frame = Inspector->CellRect(1, Inspector->GetRowOfItem(FrameRate));
  EXPECT_EQ(
      Count(grab.get(), Rect(name.Left + 2, name.Top + 2, name.Right - 4, name.Bottom - 2), Dark),
      0);
  EXPECT_GT(Count(grab.get(),
                  Rect(frame.Left + 2, frame.Top + 2, frame.Right - 4, frame.Bottom - 2), Dark),
            0);
}

TEST_F(PaintTest, PaintTextHandlerChangesPlainTextButNotMappedLists) {
  // The handler replaces the text whatever the item, so the narrow result for Size shows that a
  // mapped list ignores it.
  Inspector->OnCalcDataPaintText = [](TwwDataInspector*, TwwInspectorItem*, std::string& Text) {
    Text = "a much longer text than before";
  };
  Show();
  auto grab = Grab();
  auto width = [&](TwwInspectorItem* Item) {
    const TRect r = Inspector->CellRect(1, Inspector->GetRowOfItem(Item));
    auto [left, right] =
        InkSpan(grab.get(), Rect(r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - 1));
    return right - left;
  };
  EXPECT_GT(width(Name), 100);
  EXPECT_LT(width(Size), 40);
}

TEST_F(PaintTest, APaintWhileTheFocusIsElsewhereHidesTheInPlaceEditor) {
  ShowFocused();
  Inspector->MoveToCell(1, Inspector->GetRowOfItem(Name));
  // Without an editor open at this point, the final check would prove nothing.
  ASSERT_TRUE(Inspector->InplaceEditor() && Inspector->InplaceEditor()->Visible());
  auto* other = new TCustomEdit(Form);
  other->SetParent(Form);
  other->SetBounds(0, 205, 100, 20);
  other->SetFocus();
  // Invalidate only marks the inspector for painting; Update paints it at once, before the editor
  // is checked.
  Inspector->Invalidate();
  Inspector->Update();
  EXPECT_FALSE(Inspector->InplaceEditor()->Visible());
}

TEST_F(PaintTest, TreeLineColourChangesNothingOnScreen) {
  // The lines must be switched on, or the absence of red below would say nothing about their
  // colour.
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovShowTreeLines});
  Show();
  auto before = Grab();
  Inspector->SetTreeLineColor(clRed);
  Inspector->Invalidate();
  auto after = Grab();
  const TRect all = Rect(0, 0, Inspector->ClientWidth(), Inspector->ClientHeight());
  EXPECT_EQ(Count(after.get(), all, [](TColor C) { return C == clRed; }), 0);
  EXPECT_EQ(Count(before.get(), all, Dark), Count(after.get(), all, Dark));
}

}  // namespace

namespace {

TEST_F(PaintTest, OddRowsTakeTheAlternatingColourAndTheOthersTheActiveRecordColour) {
  constexpr TColor Odd = RGB(255, 200, 200), Active = RGB(200, 200, 255);
  TwwGridPaintOptions* options = Inspector->PaintOptions();
  options->SetAlternatingRowColor(Odd);
  options->SetActiveRecordColor(Active);
  options->SetAlternatingRowRegions({arrActiveDataColumn});
  Show();
  auto grab = Grab();
  // 150 pixels into the value column is past the short texts, so only the background is read.
  const int x = Inspector->ColWidths(0) + 150;
  auto at = [&](int Row) {
    return grab->Canvas()->Pixels(x, Inspector->CellRect(1, Row).Top + 10);
  };
  EXPECT_EQ(at(1), Odd);
  // Row 2 takes the active record colour although nothing here made it the current row.
  EXPECT_EQ(at(2), Active);
  EXPECT_EQ(at(3), Odd);
  EXPECT_EQ(grab->Canvas()->Pixels(5, Inspector->CellRect(0, 1).Top + 10), CaptionBack);
  // With the fixed columns added, captions of odd rows alternate too, while even ones keep the
  // caption colour and not the active record colour.
  options->SetAlternatingRowRegions({arrFixedColumns, arrActiveDataColumn});
  auto fixed = Grab();
  EXPECT_EQ(fixed->Canvas()->Pixels(5, Inspector->CellRect(0, 1).Top + 10), Odd);
  EXPECT_EQ(fixed->Canvas()->Pixels(5, Inspector->CellRect(0, 2).Top + 10), CaptionBack);
}

TEST_F(PaintTest, ABackgroundPictureFillsTheCellsWhenAskedTo) {
  TBitmap tile;
  tile.SetSize(4, 4);
  tile.Canvas()->Brush()->SetColor(clLime);
  tile.Canvas()->FillRect(Rect(0, 0, 4, 4));
  TPicture picture;
  picture.Assign(&tile);
  TwwGridPaintOptions* options = Inspector->PaintOptions();
  options->SetBackgroundBitmap(&picture);
  options->SetBackgroundOptions({coFillDataCells});
  Show();
  auto grab = Grab();
  // A picture of 4 by 4 pixels reaches a point this far into the column only if it is repeated or
  // stretched.
  EXPECT_EQ(
      grab->Canvas()->Pixels(Inspector->ColWidths(0) + 150, Inspector->CellRect(1, 4).Top + 10),
      clLime);
  EXPECT_EQ(grab->Canvas()->Pixels(Inspector->ColWidths(0) + 150, 190),
            clLime);  // below the rows too
}

}  // namespace
