// The colour combo's edit area: the colour box beside the name, the rectangle left to the
// edit's own text, and the name drawn by the combo itself when the edit does not show it
// (a copy painted into a grid cell, an unfocused framed combo).

#include <algorithm>

#include "controls/fcColorCombo.h"
#include "controls/fcCommon.h"
#include "controls/fcEditFrame.h"
#include "framework/ControlLayout.h"
#include "framework/Strings.h"

// Lays out and draws the colour box and the name. The box's size comes from the list's margin (2
// until there is a list), its item height and the colour width; the indents, the edit's own
// rectangle and the text rectangle are derived from that size, so a change to it moves them all.
// PaintContents and PaintForCell both go through PaintText, which draws the name where the edit
// does not, works out the box's colour and leaves the box to DrawColorBox.
int TfcCustomColorCombo::Margin() const { return FList ? FList->ColorMargin() : 2; }

// The box is never taller than a list row: with an item height of 16 and a margin of 2, a height
// of 24 gives 12, and a height of 14 gives 10.
int TfcCustomColorCombo::BoxHeight(int H) {
  const int ih = FColorListOptions->ItemHeight();
  return (ih < H ? ih : H) - 2 * Margin();
}

int TfcCustomColorCombo::BoxWidth(int H) {
  if (FColorListOptions->ColorWidth() != 0) return FColorListOptions->ColorWidth();
  const int ih = FColorListOptions->ItemHeight();
  return (H < ih ? H : ih) - 2 * Margin();
}

// Where the text starts, past a box on the left: a box 12 wide gives 2 + 12 + 2 = 16. A box on the
// right, or one of no width, takes no room here.
int TfcCustomColorCombo::GetBoxIndent(const TRect& R) {
  const bool boxRight = FColorAlignment == taRightJustify;
  const int indent = fcIsInGrid(this) && boxRight ? 1 : 2;
  const int w = BoxWidth(R.Height());
  return !boxRight && w != 0 ? indent + w + 2 : indent;
}

// Only the height of R counts; the edge is measured from the control's full width. At a width of
// 120 a right-hand box of 12 gives 106, otherwise 118.
int TfcCustomColorCombo::GetTextRightEdge(const TRect& R) {
  const int w = BoxWidth(R.Height());
  return FColorAlignment == taRightJustify && w != 0 ? Width() - w - 2 : Width() - 2;
}

void TfcCustomColorCombo::UpdateEditRect() {
  TRect r;
  GetEditRect(r);
  const TRect client = ClientRect();
  int indent = GetBoxIndent(client);
  if (fcIsInGrid(this) && FColorAlignment == taRightJustify) --indent;
  r.Left += indent;
  r.Right = GetTextRightEdge(client) - (ShowButton() ? GetButtonAreaWidth() : 0) - Margin();
  // In a cell the name runs up to the button while it is edited too, as the cell shows it.
  if (fcIsInGrid(this) && FColorAlignment != taRightJustify && ShowButton())
    r.Right = GetButtonAreaLeft() + 1;
  // Keeps the edit at least 10 pixels wide when the box and button take up nearly all of a narrow
  // combo.
  r.Right = std::max(r.Right, r.Left + 10);
  r = LayoutInClient(this, r);
  // EM_SETRECTNP sets the formatting rectangle without redrawing the edit.
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TfcCustomColorCombo::GetTextRect(const TRect& R, TRect& TextRect) {
  const int m = Margin();
  const int indent = GetBoxIndent(R);
  TextRect = Rect(R.Left + indent + 1, R.Top + GetTopOffset(), R.Right - m, R.Bottom);
  if (FColorAlignment == taRightJustify) TextRect.Right = R.Right - 2 * m - BoxWidth(R.Height());
  if (BorderStyle() == bsSingle)
    OffsetRect(TextRect, 0, 1);
  else if (fcIsInInspector(this))
    OffsetRect(TextRect, 0, -1);
  if (!fcIsInInspector(this) && Frame()->IsFrameEffective()) {
    int x = 0, y = 0;
    Frame()->GetTextOffsets(x, y, FocusedState());
    OffsetRect(TextRect, x, y);
    TextRect.Left += indent + 1;
  }
}

void TfcCustomColorCombo::DrawColorBox(TCanvas* Canvas, TRect R, bool Highlight, TColor AColor) {
  const int m = Margin();
  const int w = BoxWidth(R.Height());
  const int h = BoxHeight(R.Height());
  TRect box = Bounds(R.Left + m, R.Top + m, w, h);
  if (fcIsInspectorPaintCopy(this)) ++box.Right;
  if (Frame()->IsFrameEffective()) {
    const TfcEditFrameEnabledSet sides =
        FocusedState() ? Frame()->FocusBorders() : Frame()->NonFocusBorders();
    if (sides.Contains(efLeftBorder)) OffsetRect(box, 1, 0);
    if (sides.Contains(efTopBorder)) OffsetRect(box, 0, 1);
  }
  // Centring works from the box's present top, so it cancels the shift for a top border made
  // above. A box 12 high in a height of 24 starts 6 below R.Top.
  if (AlignmentVertical() == fcavCenter) {
    const int top = R.Top + (R.Height() - h) / 2;
    OffsetRect(box, 0, top - box.Top);
  }
  const bool names = FColorListOptions->Options().Contains(ccoShowColorNames);
  if (!names) {
    box.Right = std::min(box.Left + w + m, R.Right - m);
  } else if (FColorAlignment == taRightJustify) {
    // The font must be set before the name is measured. With R from 0 to 120, a margin of 2, a box
    // of 12 and a name 40 wide, the left edge is max(106, 46) = 106 and the right min(120, 118) =
    // 118, then both move left by 1. A name 110 wide pushes the left edge to 116, so the box is
    // narrowed rather than drawn over the name.
    Canvas->Font()->Assign(Font());
    box.Left = std::max(R.Right - m - w, GetBoxIndent(R) + Canvas->TextWidth(Text()) + 2 * m);
    box.Right = std::min(box.Left + w + m, R.Right - m);
    OffsetRect(box, -1, 0);
  }
  if (AColor == NoColor) return;
  if (fcIsInGrid(this) && AColor == clNone && !FocusedState() && Highlight) {
    Canvas->Pen()->SetColor(clWhite);
    Canvas->Brush()->SetColor(clHighlight);
  } else {
    Canvas->Pen()->SetColor(Highlight && !IsDroppedDown() ? clWhite : clBlack);
    // clNone sets no brush colour, so its box is filled with the brush the canvas already holds.
    if (AColor != clNone) Canvas->Brush()->SetColor(AColor);
  }
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Rectangle(box);
  if (AColor != clNone || !names) return;
  // The cross marks None. LineTo leaves out its end point, so the lines aim one pixel past the
  // corners to reach the box's border.
  Canvas->MoveTo(box.Left, box.Top);
  Canvas->LineTo(box.Right, box.Bottom);
  Canvas->MoveTo(box.Left, box.Bottom - 1);
  Canvas->LineTo(box.Right, box.Top - 1);
}

void TfcCustomColorCombo::PaintText(TCanvas* Canvas, TRect R, bool Highlight, bool CellPaint,
                                    const std::string& Shown) {
  const int saved = Canvas->SaveDC();
  // RestoreDC brings back the device context, not the colours held by the canvas's brush and font
  // objects, so these are kept and put back separately.
  const TColor brushColor = Canvas->Brush()->Color();
  const TColor fontColor = Canvas->Font()->Color();
  Canvas->Font()->Assign(Font());
  if (!Enabled() && Color() != clGrayText) Canvas->Font()->SetColor(clGrayText);
  const bool paintCopy = ControlState.Contains(csPaintCopy);
  const bool inGrid = fcIsInGrid(this);
  const bool focused = FocusedState();
  // An integer field's value is a number: a copy, or the combo unfocused, shows its name.
  const std::string AText = IsIntegerField() && (paintCopy || !focused) ? FieldColorText() : Shown;
  TStringList* table = ColorList()->AllColors();
  const int named = AText.empty() ? -1 : fcListIndexOfName(AText, table);
  const bool dbGridFocused = fcIsFocusedDBGridChild(this);
  const bool s = ((!IsEditStyle() && focused) || dbGridFocused) && !paintCopy;
  // Whether the name is drawn in highlight colours. Outside a grid Highlight alone decides; in a
  // grid the combo must also count as focused (s). A paint copy has s false, so it is never drawn
  // highlighted.
  const bool f = Highlight && (s || !(inGrid || paintCopy));
  const int m = Margin();
  // The combo draws the name itself for a copy, for a grid cell not being edited, and for a closed
  // drop-down list without completion, whose caret KeyDown hides.
  const bool ownName =
      paintCopy || (inGrid && (!focused || !Highlight)) ||
      (Style() == csDropDownList && focused && !IsDroppedDown() && !FShowMatchText);
  const uint32_t vertical = AlignmentVertical() == fcavCenter ? DT_VCENTER | DT_SINGLELINE : 0;
  if (ownName) {
    if (!inGrid) InflateRect(R, -1, -1);
    if (!(inGrid && CellPaint)) {
      Canvas->Brush()->SetColor(f ? clHighlight : Color());
      if (!IsTransparentPaint() && !fcIsGridPaintCopy(this)) Canvas->FillRect(R);
    }
    if (!CellPaint && Highlight && s) {
      Canvas->SetBkColor(clHighlightText);
      Canvas->SetTextColor(clHighlight);
      Canvas->DrawFocusRect(R);
    }
    Canvas->SetBkMode(TRANSPARENT);
    Canvas->Font()->SetColor(f ? clWindow : Enabled() ? clWindowText : clGrayText);
    TRect text;
    GetTextRect(R, text);
    // In a cell nothing stands between the name and the button: a name that fits beside the
    // button shows whole, as it does in a combo outside a grid. Cut at its end, the blank
    // column after its last letter may lie under the button's edge.
    if (inGrid && FColorAlignment != taRightJustify)
      text.Right = R.Right + (CutInInspector() ? 1 : 0);
    Canvas->DrawText(
        AText, text,
        vertical | CutInInspector() | (UnboundAlignment() == taRightJustify ? DT_RIGHT : 0));
  } else if (!focused && !inGrid) {
    if (!IsTransparentPaint()) {
      const TColor nonFocus = Frame()->NonFocusColor;
      Canvas->Brush()->SetColor(Frame()->Enabled() && nonFocus != clNone ? nonFocus : Color());
      Canvas->FillRect(R);
    }
    // Makes up for the margin GetTextRect takes off the right side.
    R.Right += m;
    uint32_t flags = vertical;
    if (UnboundAlignment() == taRightJustify) {
      R.Right -= 2;
      flags |= DT_RIGHT;
    }
    if (IsTransparentPaint()) {
      Canvas->SetBkMode(TRANSPARENT);
      if (Frame()->NonFocusTransparentFontColor != clNone)
        Canvas->Font()->SetColor(Frame()->NonFocusTransparentFontColor);
    } else {
      Canvas->SetBkMode(OPAQUE);
      Canvas->SetBkColor(Canvas->Brush()->Color());
    }
    TRect text;
    GetTextRect(R, text);
    Canvas->DrawText(AText, text, flags);
  } else if (!inGrid) {
    // The edit shows the name here, but R is widened as in the branch above because DrawColorBox
    // places a right-hand box from R.Right.
    R.Right += m;
  }
  const bool boxHighlight = CellPaint && (focused || dbGridFocused) ? Highlight : s;
  // A row's name goes first, then RGB text. Only the live combo outside a grid falls back on
  // FSelectedColor; in a grid or a copy, a text that names no colour gets no box.
  TColor boxColor = NoColor;
  if (named >= 0)
    boxColor = fcListColor(table, named);
  else if (fcRGBTextToColor(AText, boxColor))
    ;
  else if (!AText.empty() && !inGrid && !paintCopy)
    boxColor = FSelectedColor;
  if (boxColor != NoColor) DrawColorBox(Canvas, R, boxHighlight, boxColor);
  Canvas->RestoreDC(saved);
  Canvas->Brush()->SetColor(brushColor);
  Canvas->Font()->SetColor(fontColor);
}

// Highlight is passed as true, so in a grid it is focus alone that decides whether PaintText or
// the edit shows the name.
void TfcCustomColorCombo::PaintContents(TCanvas* Canvas) {
  TRect r;
  GetEditClientRect(r);
  PaintText(Canvas, r, true, false, Text());
}

// A cell shows the record's colour, not what may be typed into the combo meanwhile.
void TfcCustomColorCombo::PaintForCell(TCanvas* Canvas, const TRect& R, bool Highlight) {
  PaintText(Canvas, R, Highlight, true, Field() ? FieldColorText() : Text());
}
