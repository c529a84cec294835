// Drawing one cell of the inspector: the indicator row, a caption cell (indented caption,
// expand button, tree lines) or a value cell (text through the pick list's mapping, a check
// box, or a copy of the row's editor control).

#include <algorithm>
#include <array>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"
#include "framework/db/DataSet.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"

namespace {

// A black line with a white companion one pixel below (horizontal) or right (vertical).
void Draw3DLine(TCanvas* Canvas, TPoint From, TPoint To) {
  // Equal Y values select the horizontal case, so any other pair is treated as vertical. LineTo
  // stops short of its end point, so a line from (5,0) to (5,10) covers rows 0 to 9.
  const bool horizontal = From.Y == To.Y;
  Canvas->Pen()->SetColor(clBlack);
  Canvas->MoveTo(From.X, From.Y);
  Canvas->LineTo(To.X, To.Y);
  Canvas->Pen()->SetColor(clWhite);
  const TPoint step = horizontal ? Point(0, 1) : Point(1, 0);
  Canvas->MoveTo(From.X + step.X, From.Y + step.Y);
  Canvas->LineTo(To.X + step.X, To.Y + step.Y);
}

// The record-state glyphs of a bound inspector's indicator row, "#" marking the pixels drawn:
// browsing, editing, inserting.
constexpr int RecordGlyphWidth = 11;
constexpr int RecordGlyphHeight = 6;
using TRecordGlyph = std::array<const char*, RecordGlyphHeight>;
// DrawIndicatorCell indexes these strings by the width and height constants without checking
// lengths, so each row must stay exactly 11 characters wide. The order of the three glyphs is tied
// to the index chosen there.
constexpr std::array<TRecordGlyph, 3> RecordGlyphs = {{
    {"###########", " ######### ", "  #######  ", "   #####   ", "    ###    ", "     #     "},
    {"#         #", "#         #", "###########", "#         #", "#         #", "           "},
    {"  #  #  #  ", "   # # #   ", " ######### ", "   # # #   ", "  #  #  #  ", "           "},
}};

// Hidden siblings are skipped because a tree line must not lead down to a row that isn't shown.
bool HasNextVisibleSibling(const TwwInspectorItem* Item) {
  const TCollection* siblings = Item->Collection();
  for (int i = Item->Index() + 1; i < siblings->Count(); ++i)
    if (static_cast<const TwwInspectorItem*>(siblings->Items(i))->Visible()) return true;
  return false;
}

}  // namespace

void TwwDataInspector::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // Outside a full paint pass, column 0 and check box rows are left alone; other value cells are
  // still drawn.
  if (!FPainting && (ACol == 0 || IsCheckBoxRow(ARow))) return;
  TCanvas* canvas = GetInspectorPaintCanvas();
  if (FIndicatorRow->Enabled() && ARow == 0) {
    canvas->Font()->Assign(FCaptionFont.get());
    if (TwwBitmap* blend = FPaintOptions->FixedRowBlend()) {
      TRect r = ARect;
      // With vertical fixed lines shown, the fill gives up one pixel on the left and right so it
      // doesn't cover them.
      if (!FOptions.Contains(ovHideVertFixedLines)) InflateRect(r, -1, 0);
      FillFromBlend(canvas, r, blend, FIndicatorRow->Color());
    } else {
      FillFromBlend(canvas, Rect(ARect.Left + 1, ARect.Top - 1, ARect.Right - 1, ARect.Bottom),
                    nullptr, FIndicatorRow->Color());
    }
    DrawIndicatorCell(ACol, ARect);
    return;
  }
  TwwInspectorItem* item = GetItemByRow(ARow);
  if (!item) return;
  if (ACol == 0) {
    DrawCaptionCell(item, ARow, ARect);
    return;
  }
  int saved = 0;
  // This may move the data link to the record shown in this column, so the field reads in
  // DrawValueCell depend on it having run first. It reports through saved which record to return
  // to.
  if (!SelectColumnRecord(ACol, saved)) {
    // A record column past the last record stays empty.
    TCanvas* cells = GetInspectorPaintCanvas();
    const TRect r = Rect(ARect.Left - 1, ARect.Top, ARect.Right - 1, ARect.Bottom);
    FillFromBlend(cells, r,
                  FPaintOptions->FillsDataCells() ? FPaintOptions->BackgroundCopy() : nullptr,
                  Color());
    return;
  }
  // A negative value means there is no record position to put back.
  if (saved < 0) {
    DrawValueCell(item, ACol, ARow, ARect);
    return;
  }
  // The scope exit returns to the earlier active record even if an event handler throws during
  // drawing.
  TScopeExit restore([&] { FDataLink->SetActiveRecord(saved); });
  DrawValueCell(item, ACol, ARow, ARect);
}

void TwwDataInspector::DrawIndicatorCell(int ACol, const TRect& ARect) {
  bool defaultDrawing = true;
  // A handler that clears defaultDrawing replaces both the record glyph and the caption, not just
  // one of them.
  if (OnDrawIndicatorCell) OnDrawIndicatorCell(this, ACol, ARect, defaultDrawing);
  if (!defaultDrawing) return;
  TCanvas* canvas = GetInspectorPaintCanvas();
  // Column 0 holds the captions, so record 0 sits in column 1, hence the offset of one.
  if (IsDataActive() && ACol == FDataLink->ActiveRecord() + 1) {
    const TDataSetState state = FDataLink->DataSet()->State();
    const TRecordGlyph& glyph = RecordGlyphs[state == dsEdit ? 1 : state == dsInsert ? 2 : 0];
    // Centres the glyph: a cell from 100 to 120 gives (220 - 11) / 2 = 104, covering pixels 104 to
    // 114. The clamp keeps the glyph's left edge on the canvas when the first columns are very
    // narrow.
    const int x = std::max(0, (ARect.Left + ARect.Right - RecordGlyphWidth) / 2);
    const int y = (ARect.Top + ARect.Bottom - RecordGlyphHeight) / 2;
    for (int row = 0; row < RecordGlyphHeight; ++row)
      for (int col = 0; col < RecordGlyphWidth; ++col)
        if (glyph[row][col] == '#') canvas->SetPixels(x + col, y + row, clBlack);
  }
  if (ACol != 0 || FIndicatorRow->Caption().empty()) return;
  const TAlignment alignment = FIndicatorRow->TextAlignment();
  // The indent applies to left-aligned text alone; centred and right-aligned captions use the full
  // cell width.
  TRect r = Rect(alignment == taLeftJustify ? ARect.Left + FCaptionIndent : ARect.Left,
                 ARect.Top + 1, ARect.Right, ARect.Bottom);
  uint32_t flags = DT_NOPREFIX | DT_EXPANDTABS;
  flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
  canvas->SetBkMode(TRANSPARENT);
  canvas->DrawText(FIndicatorRow->Caption(), r, flags);
  canvas->SetBkMode(OPAQUE);
}

// ----- caption cells ------------------------------------------------------------------------

TRect TwwDataInspector::CaptionTextRect(const TwwInspectorItem* Item, const TRect& CellRect) const {
  // Level 0 is already indented by one step, leaving room for the expand button and lines. With an
  // indent of 12, a level 2 caption starts 36 pixels in.
  return Rect(CellRect.Left + (Item->Level() + 1) * FCaptionIndent, CellRect.Top + 1,
              CellRect.Right, CellRect.Bottom);
}

void TwwDataInspector::DrawCaptionCell(TwwInspectorItem* Item, int ARow, TRect ARect) {
  TCanvas* canvas = GetInspectorPaintCanvas();
  canvas->Brush()->SetColor(FCaptionColor);
  canvas->Font()->Assign(FCaptionFont.get());
  if (FPaintCopyTextColor != clNone && ControlState.Contains(csPaintCopy))
    canvas->Font()->SetColor(FPaintCopyTextColor);
  TRect captionRect = CaptionTextRect(Item, ARect);
  // DT_CALCRECT rewrites the rectangle it is given, so measuring works on a copy and captionRect
  // keeps the full width for the real drawing.
  TRect measured = captionRect;
  const int textHeight = canvas->DrawText(Item->Caption(), measured, DT_END_ELLIPSIS | DT_CALCRECT);
  // Half the spare height is added to the top: a 20 pixel row with 13 pixel text moves down (20 -
  // 15) / 2 = 2. Text taller than the row gives a negative shift and moves up.
  if (FOptions.Contains(ovCenterCaptionVert))
    captionRect.Top += (ARect.Height() - (textHeight + 2)) / 2;
  canvas->SetBkMode(TRANSPARENT);
  bool defaultTextDrawing = true;
  // The background and the handler get a cell one pixel narrower. Afterwards the width is restored
  // and the bottom grows by one, which DrawExpandButton counts on when it limits the glyph height.
  ARect.Right -= 1;
  PaintCaptionBackground(ARect, ARow);
  // Called after the background is painted, so a handler draws on top of it. Clearing
  // defaultTextDrawing also drops the expand button and the tree lines.
  DoDrawCaptionCell(Item, ARow == Row(), ARect, captionRect, defaultTextDrawing);
  ARect.Right += 1;
  ARect.Bottom += 1;
  if (defaultTextDrawing) {
    canvas->DrawText(Item->Caption(), captionRect, DT_END_ELLIPSIS);
    if (HasVisibleChild(Item)) DrawExpandButton(Item, ARect);
    DrawItemTreeLines(Item);
  }
  canvas->SetBkMode(OPAQUE);
}

void TwwDataInspector::DrawExpandButton(TwwInspectorItem* Item, const TRect& ARect) {
  TCanvas* canvas = GetInspectorPaintCanvas();
  const TPoint pt = GetExpandButtonPoint(Item, ARect);
  // The item remembers where its button was last drawn.
  Item->ExpandButtonPoint = pt;
  TBitmap* glyph =
      Item->Expanded() ? FButtonOptions->CollapseGlyph() : FButtonOptions->ExpandGlyph();
  if (!glyph->Empty()) {
    const int w = glyph->Width(), h = glyph->Height();
    const int left = pt.X - w / 2;
    // The two formulas differ for even heights: a glyph 10 high starts 4 pixels above the point
    // when centred, 5 otherwise.
    const int top = FOptions.Contains(ovCenterCaptionVert) ? pt.Y - (h - 1) / 2 : pt.Y - h / 2;
    if (FButtonOptions->TransparentGlyphs) {
      glyph->SetTransparentMode(tmAuto);
      glyph->SetTransparent(true);
      canvas->Draw(left, top, glyph);
    } else {
      // ARect arrives one pixel taller than the cell, so Height() - 1 is the true row height and a
      // tall glyph is squeezed to fit it.
      canvas->StretchDraw(Bounds(left, top, w, std::min(h, ARect.Height() - 1)), glyph);
    }
    return;
  }
  // The caller's brush colour is saved here and put back after the built-in box is drawn.
  const TColor brush = canvas->Brush()->Color();
  canvas->Brush()->SetColor(clWindow);
  canvas->FillRect(Rect(pt.X - 3, pt.Y - 4, pt.X + 3, pt.Y + 4));
  canvas->Pen()->SetColor(clBlack);
  // The right and bottom edges are exclusive, so the box spans X-5 to X+3 and its middle column is
  // X-1. The plus sign's upright and the tree lines use that same column.
  canvas->Rectangle(pt.X - 5, pt.Y - 4, pt.X + 4, pt.Y + 5);
  canvas->MoveTo(pt.X - 3, pt.Y);
  canvas->LineTo(pt.X + 2, pt.Y);
  if (!Item->Expanded()) {
    canvas->MoveTo(pt.X - 1, pt.Y - 2);
    canvas->LineTo(pt.X - 1, pt.Y + 3);
  }
  canvas->Brush()->SetColor(brush);
}

// The tree lines always go to the off-screen canvas.
void TwwDataInspector::DrawItemTreeLines(TwwInspectorItem* Item) {
  if (!FOptions.Contains(ovShowTreeLines) || !FPainting) return;
  TCanvas* canvas = FPaintBitmap->Canvas();
  const TRect r = GetCaptionCellRect(Item);
  if (IsRectEmpty(r)) return;
  // An open item starts the line to its children just below its button, whose last row is Y+4, and
  // runs it to the bottom of the row.
  if (Item->Expanded() && HasVisibleChild(Item)) {
    const TPoint pt = GetExpandButtonPoint(Item, r);
    Draw3DLine(canvas, Point(pt.X - 1, pt.Y + 7), Point(pt.X - 1, r.Bottom));
  }
  // Where the vertical line of A's parent runs.
  auto parentLine = [&](const TwwInspectorItem* A) {
    // The parent's button position is worked out within A's own row, since only its X is used.
    // Without a parent the result is 0.
    TwwInspectorItem* parent = A->ParentItem();
    if (!parent || parent->Items()->Count() == 0) return 0;
    return GetExpandButtonPoint(parent, GetCaptionCellRect(A)).X - 1;
  };
  const int level = Item->Level();
  // Climbs from the item to its root. An ancestor with a later visible sibling has its line
  // passing straight through this row; an ancestor without one has already ended its line higher
  // up. Level 0 has no parent line to draw.
  for (const TwwInspectorItem* a = Item; a; a = a->ParentItem()) {
    const bool hasNext = HasNextVisibleSibling(a);
    if (a->Level() == 0 || (!hasNext && a != Item)) continue;
    const int x = parentLine(a);
    // The last visible child ends its line at the middle of the row: for a row from 0 to 20 the
    // bottom is 20 - (10 - 1) = 11, so the last pixel is row 10, where a centred connector starts.
    const int bottom = a == Item && !hasNext ? r.Bottom - (r.Height() / 2 - 1) : r.Bottom;
    Draw3DLine(canvas, Point(x, r.Top), Point(x, bottom));
  }
  if (level == 0) return;
  const int y = FOptions.Contains(ovCenterCaptionVert) ? r.Top + r.Height() / 2
                                                       : GetExpandButtonPoint(Item, r).Y;
  // The connector stops short of the button box, whose left edge is X-5, or one pixel before the
  // caption text when there is no button.
  const int end = HasVisibleChild(Item) ? GetExpandButtonPoint(Item, r).X - 7
                                        : (level + 1) * FCaptionIndent + r.Left - 1;
  Draw3DLine(canvas, Point(parentLine(Item), y), Point(end, y));
}

// ----- value cells --------------------------------------------------------------------------

bool TwwDataInspector::EditorActiveInCell(TwwInspectorItem* Item, int ACol, int ARow) const {
  if (ControlState.Contains(csPaintCopy) || ACol != Col() || ARow != Row()) return false;
  TWinControl* control = Item->CustomControl();
  TWinControl* active = Screen->ActiveControl();
  return active && control && control->ContainsControl(active);
}

// Paints the background first, then offers the cell to the handler, then picks one of four default
// forms in order: editor copy, memo text, check box, plain text. An earlier match returns, so the
// order decides which wins.
void TwwDataInspector::DrawValueCell(TwwInspectorItem* Item, int ACol, int ARow, TRect ARect) {
  TCanvas* canvas = GetInspectorPaintCanvas();
  canvas->Font()->Assign(Font());
  if (FPaintCopyTextColor != clNone && ControlState.Contains(csPaintCopy))
    canvas->Font()->SetColor(FPaintCopyTextColor);
  canvas->Brush()->SetColor(Color());
  if (FDesigning && ARow == Row() && Color() != clNone)
    canvas->FillRect(Rect(ARect.Left - 1, ARect.Top, ARect.Right, ARect.Bottom));
  TField* field = Item->GetField();
  const bool bound = field && IsDataActive();
  // A field whose data is not active falls back to the item's own edit text.
  std::string text = bound ? FieldPaintText(field) : Item->EditText();
  PaintValueBackground(ACol, ARow, ARect);
  bool defaultDrawing = true;
  if (OnDrawDataCell) {
    // The handler draws in client coordinates on an unmirrored canvas.
    TRect eventRect = LayoutRect(ARect);
    eventRect.Bottom -= 1;
    // Mirroring is switched back on when this block ends, even after an exception, so the default
    // drawing below runs with it restored.
    SetLayoutMirroring(canvas, false);
    TScopeExit mirrorAgain([&] { SetLayoutMirroring(canvas, true); });
    DoDrawDataCell(Item, ARow == Row(), eventRect, defaultDrawing);
  }
  if (!defaultDrawing) return;
  DoCalcDataPaintText(Item, text);
  TWinControl* control = Item->CustomControl();
  if (control && Item->CustomControlAlwaysPaints) {
    // No copy is painted over the focused editor. In both cases the plain text is skipped.
    if (!EditorActiveInCell(Item, ACol, ARow)) PaintEditorCopy(Item, ACol, ARow, ARect);
    return;
  }
  const TwwInspectorPickList* pickList = Item->PickList();
  if (bound && IsMemoField(field)) {
    TRect r = Rect(ARect.Left + 2, ARect.Top + 1, ARect.Right, ARect.Bottom);
    canvas->SetBkMode(TRANSPARENT);
    canvas->DrawText(text, r, DT_END_ELLIPSIS | DT_NOPREFIX | (Item->WordWrap ? DT_WORDBREAK : 0));
    canvas->SetBkMode(OPAQUE);
    return;
  }
  // The list must not be empty because its first entry is the checked value. A bound field with
  // any other text, including an empty one, shows unchecked.
  if (pickList->DisplayAsCheckbox && pickList->Items()->Count() > 0) {
    const bool checked = bound ? field->Text() == pickList->Items()->Strings(0) : Item->IsChecked();
    TRect box = GetCheckBoxRect(ARect);
    canvas->DrawFrameControl(box, DFC_BUTTON, DFCS_BUTTONCHECK | (checked ? DFCS_CHECKED : 0));
    return;
  }
  TRect r = Rect(ARect.Left + 2, ARect.Top + 1, ARect.Right, ARect.Bottom);
  uint32_t flags = DT_END_ELLIPSIS | DT_NOPREFIX;
  if (Item->Alignment == taRightJustify) {
    flags |= DT_RIGHT;
    // Mirrors the 2 pixel margin on the left so right-aligned text doesn't touch the cell edge.
    r.Right -= 2;
  }
  if (Item->WordWrap) flags |= DT_WORDBREAK;
  // The mapping starts from the stored value rather than the formatted paint text. A field without
  // active data maps an empty string.
  if (Item->IsComboRow())
    text = Item->DisplayTextOf(!field ? Item->EditText() : bound ? field->Text() : "");
  canvas->SetBkMode(TRANSPARENT);
  canvas->DrawText(text, r, flags);
  canvas->SetBkMode(OPAQUE);
}

// Odd rows take the alternating colour, the current column the active-record colour, other
// cells the background picture when it fills them.
void TwwDataInspector::PaintValueBackground(int ACol, int ARow, const TRect& ARect) {
  // In a data grid's cell the grid's own background stays under the values.
  if (Parent() && Parent()->InheritsFrom("TwwDBGrid")) return;
  TwwGridPaintOptions* options = FPaintOptions.get();
  TCanvas* canvas = GetInspectorPaintCanvas();
  TRect r = Rect(ARect.Left, ARect.Top, ARect.Right - 1, ARect.Bottom);
  // Each fill stops one pixel short on the right for the grid line. With those lines hidden,
  // starting one pixel earlier closes the gap: cells 0-50 and 50-100 fill 0 to 48 and then from
  // 49.
  if (FOptions.Contains(ovHideVertDataLines)) r.Left -= 1;
  const TwwAlternatingRowRegions regions = options->AlternatingRowRegions();
  const bool current = ACol == Col();
  // Alternation comes first, so on odd rows it beats the active-record colour if the regions
  // include the current column. Rows are counted from the top of the grid, with an enabled
  // indicator row as row 0.
  if (options->AlternatingRowColor() != clNone && ARow % 2 == 1 &&
      (current ? regions.Contains(arrActiveDataColumn) : regions.Contains(arrDataColumns))) {
    FillFromBlend(canvas, r, options->AlternatingBlend(), options->AlternatingRowColor());
  } else if (current && options->ActiveRecordColor() != clNone) {
    FillFromBlend(canvas, r, options->ActiveRecordBlend(), options->ActiveRecordColor());
  } else if (options->FillsDataCells()) {
    FillFromBlend(canvas, r, options->BackgroundCopy(), Color());
  }
}

// The row's editor control paints a copy of itself into the cell.
void TwwDataInspector::PaintEditorCopy(TwwInspectorItem* Item, int ACol, int ARow,
                                       const TRect& ARect) {
  TWinControl* control = Item->CustomControl();
  PlaceCustomEdit(control, Item);
  control->HandleNeeded();
  // An edit lacking a field or a data source is given the item's text before it is painted; one
  // with both keeps its own text.
  if (dynamic_cast<TCustomEdit*>(control) && !(Item->GetField() && Item->DataSource()))
    control->SetText(Item->EditText());
  const TRect place = GetCustomControlRect(ACol, ARow);
  // Only a size difference triggers new bounds. Position doesn't matter for the copy, as PaintTo
  // receives its own coordinates.
  if (control->Width() != place.Width() || control->Height() != place.Height())
    control->SetBoundsRect(place);
  TCanvas* canvas = GetInspectorPaintCanvas();
  const uint32_t exStyle = control->WindowExStyle();
  // The transparent style is added just for this copy so the cell background can show through; the
  // saved style is put back on both the normal and the exception path.
  control->SetWindowExStyle(exStyle | WS_EX_TRANSPARENT);
  canvas->SetBkMode(TRANSPARENT);
  // The control lays itself out: its copy goes unturned to the cell where it is shown.
  const TRect shown = LayoutRect(ARect);
  SetLayoutMirroring(canvas, false);
  TScopeExit mirrorAgain([&] { SetLayoutMirroring(canvas, true); });
  try {
    control->PaintTo(canvas, shown.Left + 1, shown.Top);
  } catch (...) {
    canvas->SetBkMode(OPAQUE);
    control->SetWindowExStyle(exStyle);
    throw;
  }
  canvas->SetBkMode(OPAQUE);
  control->SetWindowExStyle(exStyle);
}
