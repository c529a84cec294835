// The cell drawing of the data grid: which cells are drawn at all, title cells (multi-line
// titles, group headers, title images, pressed title buttons), the indicator cell, and data
// cells with their text, alignment, colours and highlight; the text routine every cell uses.

#include <algorithm>
#include <exception>

#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/GraphicsObjects.h"
#include "framework/ImageList.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/db/DataSet.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwGridPaintOptions.h"

// ----- Which cells are drawn -----

bool TwwCustomDBGrid::SkipsRow(int ARow) const {
  // Title rows are drawn whatever the dataset holds. Data rows below the last visible one are
  // always skipped. A closed or empty dataset skips nothing in between, so those rows still go
  // through DrawCell.
  if (ARow < FTitleRows) return false;
  if (ARow > TopRow() + VisibleRowCount() - 1) return true;
  if (!IsDataSetActive() || FLink->DataSet()->IsEmpty()) return false;
  // The link's records start FRowShift above the first data row, so fewer rows have a record. With
  // 10 records and a shift of 2, data rows 0 to 7 are drawn and row 8 is skipped.
  return DataRow(ARow) >= FLink->RecordCount() - FRowShift;
}

void TwwCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (SkipsRow(ARow)) return;
  FFocusRectDrawn = false;
  FHighlightFramed = false;
  // FDrawnCell carries the cell to the drawing methods below, which take column, row, rectangle
  // and state from it rather than as parameters. It must be complete before any of them runs.
  FDrawnCell = TDrawnCell{ACol, ARow, ARect, AState};
  // A very wide column is cut at twice the grid's width: in a grid 800 wide, a cell ending at 5000
  // is laid out as if it ended at 1600.
  FDrawnCell.Rect.Right = std::min(ARect.Right, 2 * Width());
  // Both sides are data rows: with the link's active record at 5 and a shift of 2, data row 3 is
  // the active one.
  FDrawnCell.ActiveRecord =
      FLink->Active() && ARow >= FTitleRows && DataRow(ARow) == FLink->ActiveRecord() - FRowShift;
  const bool fixed = AState.Contains(gdFixed);
  TCanvas* canvas = GetPaintCanvas();
  // Font and brush are set afresh for each cell because handlers and highlighting change them on
  // this same canvas. Without this, one cell's colours would run into the next.
  canvas->Font()->Assign(fixed ? FTitleFont.get() : Font());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(fixed ? FTitleColor : Color());
  const int field = DataCol(ACol);
  // A cell that DrawControlCell reports as handled gets no further drawing here.
  if (DrawControlCell(field)) return;
  // The title test comes before the test for a negative field, so the corner above the indicator
  // column goes to DrawTitleCell, which paints only its background.
  if (ARow < FTitleRows)
    DrawTitleCell(field);
  else if (field < 0)
    DrawIndicatorCell();
  else if (FLink->Active())
    DrawDataCellContent(field);
}

// ----- Text -----

void TwwCustomDBGrid::DrawGridCellText(TCanvas* ACanvas, const TRect& Rect, int LeftOffset,
                                       int Flags, TAlignment Alignment, const std::string& Text,
                                       int TopOffset) {
  TCanvas* gridCanvas = GetPaintCanvas();
  // A foreign canvas takes over the grid canvas's font and brush, so the colours worked out for
  // the cell also hold there.
  if (ACanvas != gridCanvas) {
    ACanvas->Font()->Assign(gridCanvas->Font());
    ACanvas->Brush()->Assign(gridCanvas->Brush());
  }
  // Centred grid text starts 2 pixels in from an offset of 3 on (the shared routine from 4).
  const int offset = Alignment == taCenter && LeftOffset == 3 ? 4 : LeftOffset;
  DrawCellText(ACanvas, Rect, offset, TopOffset, Text, Alignment, Flags);
}

void TwwCustomDBGrid::DrawCellCaption(const std::string& Text, TAlignment Alignment, bool NoFill) {
  TCanvas* canvas = GetPaintCanvas();
  const TRect& r = FDrawnCell.Rect;
  const int lineTop = ShowFixedRowLines() ? 2 : 1;
  // Data cells and titles part here: data text starts at a fixed offset from the top and may fill
  // its background, while a title is centred vertically and never fills, as DrawTitleCell has
  // already painted behind it.
  if (FDrawnCell.Row >= FTitleRows) {
    int flags = NoFill ? gtNoFill : 0;
    if (FOptions.Contains(dgWordWrap)) {
      flags |= gtWordWrap;
      // With word wrap, the ellipsis is added only when IsSingleLineCell accepts the cell; without
      // wrap it needs the option alone.
      if (FOptions.Contains(dgTrailingEllipsis) && IsSingleLineCell(canvas, r, DT_WORDBREAK))
        flags |= gtEndEllipsis;
    } else if (FOptions.Contains(dgTrailingEllipsis)) {
      flags |= gtEndEllipsis;
    }
    DrawGridCellText(canvas, r, 2, flags, Alignment, Text, lineTop);
    return;
  }
  // A title breaks at each "~"; with one title line it is still placed as one line.
  const int breaks = static_cast<int>(std::count(Text.begin(), Text.end(), '~'));
  // "Unit~Price" counts as two lines. With a text height of 13 in a cell 40 high, the top is 20 -
  // 13 = 7. Lines taller than the cell give a negative top, so the text then starts above the
  // cell's edge.
  const int lines = FTitleLines == 1 ? 1 : breaks + 1;
  const int top =
      static_cast<int>(r.Height() / 2.0 - canvas->TextHeight("W") * static_cast<double>(lines) / 2);
  int flags = gtNoFill | gtEndEllipsis;
  if (!FUseTFields) flags |= gtShowPrefix;
  // A pressed title moves its text one pixel right and down; DrawTitleCaption shifts the image by
  // the same amount so both move together.
  const int pressed = FDrawnCell.Pressed ? 1 : 0;
  std::string text = Text;
  std::replace(text.begin(), text.end(), '~', '\n');
  DrawGridCellText(canvas, r, 2 + pressed, flags, Alignment, text, top + pressed);
}

// ----- Title cells -----

void TwwCustomDBGrid::PaintTitleBackground(TRect R, TColor AColor) {
  TCanvas* canvas = GetPaintCanvas();
  // R is a copy, so widening it by a pixel on the left does not touch the caller's rectangle.
  R.Left -= 1;
  if (TwwBitmap* picture = FPaintOptions->FixedRowBlend()) {
    // Source and target rectangle are the same, so each cell copies its own section and the
    // picture runs on across the titles. AColor has no effect in this case.
    canvas->CopyRect(R, picture->Canvas(), R);
    return;
  }
  const TColor saved = canvas->Brush()->Color();
  // clNone keeps the brush as it is, including a colour set for the title beforehand. The old
  // colour is put back so that later drawing in the cell does not pick up AColor.
  if (AColor != clNone) canvas->Brush()->SetColor(AColor);
  canvas->FillRect(R);
  canvas->Brush()->SetColor(saved);
}

bool TwwCustomDBGrid::TitleDrawnPressed(int FieldIndex) const {
  if (!FTitleButtons || FDrawingDragImage || FPressedTitleCol < 0) return false;
  const std::string group = ColumnByIndex(FieldIndex)->GroupHeaderName();
  const bool upperPart = FDrawnCell.Rect.Top == 0;
  // A pressed group header shows pressed over the columns of its own group only.
  if (FPressedGroupTitle && upperPart)
    return !group.empty() && ColumnByIndex(DataCol(FPressedTitleCol))->GroupHeaderName() == group;
  // A column with a group name has two parts: its lower part shows the press of the column itself,
  // its upper part only a press of the group. A column without a group can show pressed even when
  // its title starts at the top.
  return FDrawnCell.Col == FPressedTitleCol && (!upperPart || group.empty());
}

void TwwCustomDBGrid::DrawTitleCell(int FieldIndex) {
  TField* field = GetMappedField(FieldIndex);
  // A missing field rules out a title only when FUseTFields is set; otherwise the caption can
  // still come from the Selected list.
  if (FieldIndex < 0 || (FUseTFields && !field)) {
    PaintTitleBackground(FDrawnCell.Rect, FTitleColor);
    return;
  }
  // A group band that starts under the fixed columns is not drawn over them.
  TCanvas* canvas = GetPaintCanvas();
  const int saved = canvas->SaveDC();
  // The clip region set below must not outlive this cell, so the saved state is restored on every
  // way out, exceptions included.
  TScopeExit restore([&] { canvas->RestoreDC(saved); });
  TGridDrawInfo info;
  CalcGridDrawInfo(info);
  if (FDrawnCell.Col >= FixedCols() && FDrawnCell.Rect.Left < info.Horz.FixedBoundary &&
      !FDrawingDragImage)
    canvas->IntersectClipRect(Rect(info.Horz.FixedBoundary, FDrawnCell.Rect.Top,
                                   FDrawnCell.Rect.Right, FDrawnCell.Rect.Bottom));

  std::string name;
  std::string caption;
  if (field) {
    name = field->FieldName();
    caption = field->DisplayLabel();
  } else if (FieldIndex < FSelected->Count()) {
    name = SplitEntry(FSelected->Strings(FieldIndex), '\t')[0];
  }
  int entry = -1;
  // Without FUseTFields, the caption in the Selected entry takes precedence over the field's
  // display label.
  if (!FUseTFields && FindSelectedEntry(FSelected.get(), name, entry))
    caption = GetSelectedEntryToken(FSelected.get(), name, 2);
  const std::string group = ColumnByIndex(FieldIndex)->GroupHeaderName();
  const bool groupPart = FDrawnCell.Rect.Top == 0 && !group.empty();
  TAlignment alignment = groupPart ? taCenter : FTitleAlignment;
  // The handler runs before the background is painted because it may change brush, font and
  // alignment. If it changes the brush colour, a flat fill replaces the blend picture that
  // PaintTitleBackground might otherwise copy.
  DoCalcTitleAttributes(groupPart ? group : name, canvas->Font(), alignment, canvas->Brush());
  if (FBrushChanged)
    canvas->FillRect(FDrawnCell.Rect);
  else
    PaintTitleBackground(FDrawnCell.Rect, clNone);

  TwwTitleImageAttributes image;
  if (field) DoCalcTitleImage(field, image);
  // This must be set before DrawTitleCaption, which reads it for the image, as does
  // DrawCellCaption for the text.
  FDrawnCell.Pressed = TitleDrawnPressed(FieldIndex);
  DrawTitleCaption(field, groupPart ? group : caption, alignment, groupPart, image);
}

void TwwCustomDBGrid::DrawTitleCaption(TField* Field, const std::string& Caption,
                                       TAlignment Alignment, bool GroupPart,
                                       const TwwTitleImageAttributes& Image) {
  TCanvas* canvas = GetPaintCanvas();
  // r refers to the rectangle in FDrawnCell itself, so narrowing it for the image also narrows the
  // text that DrawCellCaption places. The copy in cell keeps the full area for the handlers.
  TRect& r = FDrawnCell.Rect;
  const TRect cell = r;
  const int pressed = FDrawnCell.Pressed ? 1 : 0;
  if (Image.ImageIndex >= 0 && TitleImageList) {
    const int w = TitleImageList->Width();
    const int y = r.Top + (r.Height() - TitleImageList->Height()) / 2 + pressed;
    int x = (r.Left + r.Right - w) / 2 + pressed;
    if (Image.Alignment == taLeftJustify) {
      x = r.Left + Image.Margin + pressed;
      // With the cell's left edge at 100, a margin of 2 and an image 16 wide, the image is drawn
      // at 102 and the text area starts at 118. The limit at r.Right keeps a narrow cell from
      // getting a negative width.
      r.Left = std::min(r.Left + Image.Margin + w, r.Right);
    } else if (Image.Alignment == taRightJustify) {
      x = r.Right - w - Image.Margin + pressed;
      r.Right = std::max(r.Right - w - Image.Margin, r.Left);
    }
    TitleImageList->DrawImage(canvas, Image.ImageIndex, x, y, 0, 0, CLR_NONE, ILD_NORMAL);
  }
  bool defaultDrawing = true;
  if (Field) {
    if (GroupPart)
      DoDrawGroupHeaderCell(canvas, Caption, cell, defaultDrawing);
    else
      DoDrawTitleCell(canvas, Field, cell, defaultDrawing);
  }
  // The caption is dropped when a handler clears defaultDrawing, and also for taCenter, where an
  // image occupies the middle of the cell.
  if (defaultDrawing && Image.Alignment != taCenter) DrawCellCaption(Caption, Alignment, true);
}

// ----- Indicator cells -----

void TwwCustomDBGrid::DrawIndicatorCell() {
  const TRect& r = FDrawnCell.Rect;
  const int bottom = FOptions.Contains(dgHideBottomDataLine) ? r.Bottom - 1 : r.Bottom + 1;
  PaintFixedCellBackground(Rect(r.Left - 1, r.Top - 1, r.Right, bottom), -1, FTitleColor);
  if (!FLink->Active()) return;
  DrawIndicatorIcon(FDrawnCell.Row, r);
  const int dataRow = DataRow(FDrawnCell.Row);
  // Remembers the grid row in which the active record's indicator was last drawn.
  if (dataRow == FLink->ActiveRecord() - FRowShift) FIndicatorRow = FTitleRows + dataRow;
}

// ----- Data cells -----

std::string TwwCustomDBGrid::GetColumnDisplayText(int FieldIndex) {
  TField* field = GetMappedField(FieldIndex);
  return field ? field->DisplayText() : std::string();
}

void TwwCustomDBGrid::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
  if (OnDrawDataCell) OnDrawDataCell(this, Rect, Field, State);
}

bool TwwCustomDBGrid::CalcCellColors(TField* Field, TGridDrawState State, bool Highlight,
                                     TFont* AFont, TBrush* ABrush) {
  const TColor before = ABrush->Color();
  DoCalcCellColors(Field, State, Highlight, AFont, ABrush);
  // The colour is resolved first, so a system colour that comes out as white counts too. The flag
  // is only ever set here, not cleared.
  if (ColorToRGB(ABrush->Color()) == clWhite) FWhiteBackground = true;
  // Only a real difference counts: a handler that assigns the colour already there leaves this
  // false. Title drawing uses the same flag, so it describes the latest calculation only.
  FBrushChanged = ABrush->Color() != before;
  return FBrushChanged;
}

void TwwCustomDBGrid::DoCalcCellColors(TField* Field, TGridDrawState State, bool Highlight,
                                       TFont* AFont, TBrush* ABrush) {
  if (OnCalcCellColors) OnCalcCellColors(this, Field, State, Highlight, AFont, ABrush);
}

void TwwCustomDBGrid::DoCalcTitleAttributes(const std::string& AFieldName, TFont* AFont,
                                            TAlignment& Alignment, TBrush* ABrush) {
  const TColor before = ABrush->Color();
  if (OnCalcTitleAttributes) OnCalcTitleAttributes(this, AFieldName, AFont, ABrush, Alignment);
  FBrushChanged = ABrush->Color() != before;
}

void TwwCustomDBGrid::DoCalcTitleImage(TField* Field, TwwTitleImageAttributes& Attributes) {
  if (OnCalcTitleImage) OnCalcTitleImage(this, Field, Attributes);
}

void TwwCustomDBGrid::DoDrawTitleCell(TCanvas* ACanvas, TField* Field, const TRect& Rect,
                                      bool& DefaultDrawing) {
  if (OnDrawTitleCell) OnDrawTitleCell(this, ACanvas, Field, Rect, DefaultDrawing);
}

void TwwCustomDBGrid::DoDrawGroupHeaderCell(TCanvas* ACanvas, const std::string& GroupHeaderName,
                                            const TRect& Rect, bool& DefaultDrawing) {
  if (OnDrawGroupHeaderCell)
    OnDrawGroupHeaderCell(this, ACanvas, GroupHeaderName, Rect, DefaultDrawing);
}

void TwwCustomDBGrid::ApplyHighlightColors(bool Highlight) {
  if (!Highlight) return;
  TCanvas* canvas = GetPaintCanvas();
  const bool currentCell = FDrawnCell.Col == Col() && FDrawnCell.Row == Row();
  // The current cell gets the system highlight unless whole rows are selected; other highlighted
  // cells get the active record's colour.
  canvas->Brush()->SetColor(
      !FOptions.Contains(dgRowSelect) && currentCell ? clHighlight : GetActiveRecordColor());
  canvas->Font()->SetColor(clHighlightText);
}

void TwwCustomDBGrid::DrawDataCellContent(int FieldIndex) {
  const int dataRow = DataRow(FDrawnCell.Row);
  const int active = FLink->ActiveRecord();
  // Fields read from the link's active record, so it is moved to the record of this row before any
  // text is fetched. Data row 3 with a shift of 2 reads record 5.
  if (dataRow + FRowShift < FLink->RecordCount()) FLink->SetActiveRecord(dataRow + FRowShift);
  TScopeExit restore([&] {
    // The checks cover drawing code that closes the dataset or leaves fewer records, where the old
    // index would no longer be valid.
    if (FLink->Active() && active < FLink->RecordCount()) FLink->SetActiveRecord(active);
  });
  FColorCalcRow = dataRow;
  FColorCalcCol = FieldIndex;
  // Cleared before the text is fetched and read after it: if set in between, the text is
  // left-aligned instead of following the field.
  FMappedText = false;
  const std::string text = GetColumnDisplayText(FieldIndex);
  const bool highlight = IsHighlightCell(FDrawnCell.Col, dataRow, FDrawnCell.State, text);
  TCanvas* canvas = GetPaintCanvas();
  const TwwCacheColInfoItem* info = ColInfo(FDrawnCell.Col);
  // The link look is applied before the highlight, so a highlighted link stays underlined but
  // takes the highlight's text colour.
  if (info && info->ControlType == "URL-Link") {
    canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{fsUnderline});
    const bool hot = FDrawnCell.Col == FURLHotCol && FDrawnCell.Row == FURLHotRow;
    canvas->Font()->SetColor(hot ? clRed : clBlue);
  }
  ApplyHighlightColors(highlight);
  TField* field = GetMappedField(FieldIndex);
  // The handler comes after the link and highlight colours and therefore has the last word on both
  // font and brush.
  CalcCellColors(field, FDrawnCell.State, highlight, canvas->Font(), canvas->Brush());
  const TAlignment alignment = field && !FMappedText ? field->Alignment() : taLeftJustify;
  const TRect& r = FDrawnCell.Rect;
  // Fixed data columns are painted like fixed cells. With three fixed columns, one of them the
  // indicator, these are fields 0 and 1.
  if (FieldIndex < FixedCols() - FIndicatorCols) {
    const int bottom = FOptions.Contains(dgHideBottomDataLine) ? r.Bottom - 1 : r.Bottom + 1;
    PaintFixedCellBackground(Rect(r.Left, r.Top, r.Right, bottom), dataRow, clNone);
  } else if (FPaintOptions->FillsDataCells() || TakesAlternatingColor(dataRow, false)) {
    // The paint pass fills the data area with Color: an alternating row paints its own.
    PaintDataCellBackground(r, dataRow, clNone);
  }
  // The text fills its own background only when the cell is highlighted or the handler changed the
  // brush; otherwise it is drawn over what is already painted.
  if (FDefaultDrawing) DrawCellCaption(text, alignment, !highlight && !FBrushChanged);
  try {
    DrawDataCell(r, field, FDrawnCell.State);
  } catch (const std::exception&) {
    // A failing handler costs its own drawing only, never the rest of the grid.
  }
  // The row line comes last so that neither the text's fill nor a handler's drawing covers it.
  DrawCellRowLine(r, FDrawnCell.Col, FDrawnCell.Row, FDrawnCell.State);
}
