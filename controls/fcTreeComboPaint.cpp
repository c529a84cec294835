// The closed tree combo's face: the chosen node's image left of the text, and the text drawn
// by the combo itself where the edit does not show it (a copy painted into another row, an
// unfocused framed combo, a focused list-style combo without match text).

#include <algorithm>

#include "controls/fcCommon.h"
#include "controls/fcEditFrame.h"
#include "controls/fcTreeCombo.h"
#include "framework/ImageList.h"
#include "framework/db/Field.h"

// Paints the chosen node's image and, where the edit does not show it, the value text.
// PaintContents and PaintForCell differ in the rectangle, text and flags they hand to PaintText,
// which settles the text, looks up its image index, decides whether background and text are drawn
// here, and then calls DrawValueText and DrawImage. Both helpers may change the canvas's font or
// colours; they rely on PaintText saving the canvas state before them and restoring it afterwards.
int TfcCustomTreeCombo::PaintedImageIndex(const std::string& AText) {
  TfcTreeNode* selected = TreeView()->Selected();
  // Nodes may share a text, so the selected node's own image wins while its text is the one shown.
  // A paint copy may stand for another record than the selection, so it goes by the text alone.
  if (!ControlState.Contains(csPaintCopy) && selected && selected->Text() == AText)
    return selected->ImageIndex();
  return ImageIndexOfText(AText);
}

void TfcCustomTreeCombo::DrawImage(TCanvas* Canvas, const TRect& R, int Index) {
  TCustomImageList* images = Images();
  // An index of -1 (no node has the text) ends here, so the caller need not test for it.
  if (!images || Index < 0 || Index >= images->Count()) return;
  int x = R.Left + 1;
  int y;
  if (AlignmentVertical() == fcavCenter) {
    y = R.Top + (R.Height() - images->Height()) / 2 + 1;
  } else {
    Canvas->Font()->Assign(Font());
    // Top-aligned, the image is centred on the first text line: with a text height of 20 and a
    // 16-pixel image the line is 22 high and the image starts 4 pixels below R.Top.
    const int lineHeight = std::max(Canvas->TextHeight("A") + 2, images->Height());
    y = R.Top + 1 + std::max(-1, (lineHeight - images->Height()) / 2);
  }
  if (Frame()->IsFrameEffective()) {
    const TfcEditFrameEnabledSet sides =
        FocusedState() ? Frame()->FocusBorders() : Frame()->NonFocusBorders();
    if (sides.Contains(efLeftBorder)) ++x;
    if (sides.Contains(efTopBorder)) ++y;
  }
  fcImageListDraw(images, Index, Canvas, x, y, ILD_NORMAL, Enabled());
}

void TfcCustomTreeCombo::DrawValueText(TCanvas* Canvas, const TRect& R, const std::string& AText) {
  const bool focused = FocusedState();
  const bool inGrid = fcIsInGrid(this);
  const int indent = LeftIndentFor(AText);
  // Cut at its end, the blank column after the text's last letter may lie under the button's
  // edge.
  TRect r = Rect(R.Left + indent + 2, R.Top + 2, R.Right + (CutInInspector() ? 1 : 0), R.Bottom);
  if (fcIsInInspector(this)) {
    --r.Left;
    --r.Top;
  } else if (Frame()->IsFrameEffective()) {
    // The frame's offsets replace the default inset of 2 pixels rather than adding to it.
    int x = 0, y = 0;
    Frame()->GetTextOffsets(x, y, focused);
    r.Left = R.Left + x + indent + 1;
    r.Top = R.Top + y;
    if (AlignmentVertical() == fcavCenter) --r.Top;
  }
  if (Style() == csDropDownList && !IsDroppedDown() && !inGrid && !FShowMatchText) {
    --r.Left;
    --r.Top;
  }
  // CutInInspector yields a DrawText format flag or 0. DT_VCENTER works only together with
  // DT_SINGLELINE.
  const uint32_t flags =
      DT_SINGLELINE | CutInInspector() | (AlignmentVertical() == fcavCenter ? DT_VCENTER : 0);
  const bool transparentUnfocused = IsTransparentPaint() && !focused;
  const bool copy = fcIsInspectorPaintCopy(this) || fcIsGridPaintCopy(this);
  Canvas->SetBkMode(copy || transparentUnfocused ? TRANSPARENT : OPAQUE);
  if (transparentUnfocused && Frame()->NonFocusTransparentFontColor != clNone)
    Canvas->Font()->SetColor(Frame()->NonFocusTransparentFontColor);
  if (!focused && !IsTransparentPaint() && !fcIsGridPaintCopy(this) && Frame()->Enabled() &&
      Frame()->NonFocusColor != clNone)
    Canvas->Brush()->SetColor(Frame()->NonFocusColor);
  // Must follow the brush choice above: opaque text fills its background with this colour.
  Canvas->SetBkColor(Canvas->Brush()->Color());
  Canvas->DrawText(AText, r, flags);
}

void TfcCustomTreeCombo::PaintText(TCanvas* Canvas, TRect R, bool Highlight, bool CellPaint,
                                   const std::string& Shown) {
  const int saved = Canvas->SaveDC();
  Canvas->Font()->Assign(Font());
  // On a clGrayText background grey text would vanish, so the font keeps its colour there.
  if (!Enabled() && Color() != clGrayText) Canvas->Font()->SetColor(clGrayText);
  const bool paintCopy = ControlState.Contains(csPaintCopy);
  const bool inGrid = fcIsInGrid(this);
  const bool focused = FocusedState();
  // A copy, or an unfocused framed combo, shows the record's value rather than a typed text.
  const bool fieldValue = Field() && (paintCopy || (Frame()->IsFrameEffective() && !focused));
  const std::string AText = fieldValue ? Field()->AsString() : Shown;
  const int imageIndex = PaintedImageIndex(AText);
  const bool selectedLook =
      ((Style() == csDropDownList && !IsDroppedDown() && !FShowMatchText && focused) ||
       (fcIsFocusedDBGridChild(this))) &&
      !paintCopy;
  // A paint copy is never highlighted, and in a grid Highlight alone is not enough: the combo must
  // also have the selected look.
  const bool hl = Highlight && (selectedLook || (!inGrid && !paintCopy));
  const bool ownDrawing =
      paintCopy || (inGrid && (!focused || !Highlight)) ||
      (Style() == csDropDownList && focused && !IsDroppedDown() && !FShowMatchText);
  bool imageDrawn = false;
  if (ownDrawing) {
    if (!inGrid) R.Right = GetButtonAreaLeft();
    // In a grid cell the brush stays as the caller set it.
    if (!(inGrid && CellPaint)) Canvas->Brush()->SetColor(hl ? clHighlight : Color());
    if (!IsTransparentPaint() && !fcIsGridPaintCopy(this) && !fcIsInspectorPaintCopy(this))
      Canvas->FillRect(R);
    if (hl && !CellPaint) {
      Canvas->SetBkColor(clHighlightText);
      Canvas->SetTextColor(clHighlight);
      TRect focusRect = R;
      if (inGrid) focusRect.Right = std::min(focusRect.Right, ClientWidth() - GetButtonAreaWidth());
      // The image goes down before the focus rectangle so that the rectangle stays on top;
      // imageDrawn keeps it from being painted again over the rectangle.
      DrawImage(Canvas, R, imageIndex);
      imageDrawn = true;
      Canvas->DrawFocusRect(focusRect);
    }
    if (!(inGrid && CellPaint)) {
      Canvas->SetBkMode(TRANSPARENT);
      Canvas->SetBkColor(hl ? clHighlight : clWindow);
      Canvas->Font()->SetColor(hl ? clWindow : Canvas->Font()->Color());
    }
    DrawValueText(Canvas, R, AText);
  } else if (!inGrid && !focused && (paintCopy || Frame()->IsFrameEffective())) {
    // An unfocused framed combo gets its text without a fill or highlight.
    DrawValueText(Canvas, R, AText);
  }
  if (!imageDrawn) DrawImage(Canvas, R, imageIndex);
  Canvas->RestoreDC(saved);
}

void TfcCustomTreeCombo::PaintContents(TCanvas* Canvas) {
  PaintText(Canvas, ClientRect(), true, false, Text());
}

void TfcCustomTreeCombo::PaintForCell(TCanvas* Canvas, const TRect& R, bool Highlight) {
  PaintText(Canvas, R, Highlight, true, Field() ? Field()->Text() : Text());
}
