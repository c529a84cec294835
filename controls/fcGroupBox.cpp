/*
 * Paints the group box from back to front: the parent's background when transparent, the fill, the
 * label box or top line, the outline, and the caption last. Paint works out the caption's span and
 * the border's top edge once and passes them to PaintLabelBox and PaintOutline, whose shapes join
 * up only because they share those numbers. The setters merely store a value and invalidate, so
 * all geometry is derived afresh on each paint.
 */
#include "controls/fcGroupBox.h"

#include <algorithm>

#include "framework/ControlLayout.h"
#include "framework/ParentBackground.h"
#include "framework/TypInfo.h"

namespace {

// Exists for its initialiser, which registers the property during static initialisation.
const bool GroupBoxPublished = [] {
  PublishBoolProp<TfcCustomGroupBox>(
      "Transparent", [](TfcCustomGroupBox* g) { return g->Transparent(); },
      [](TfcCustomGroupBox* g, bool v) { g->SetTransparent(v); });
  return true;
}();

void SetColors(TCanvas* Canvas, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->Brush()->SetColor(Color);
}

}  // namespace

void TfcCustomGroupBox::SetCaptionIndent(int Value) {
  if (Value == FCaptionIndent) return;
  // The label box and the outline's gap reach three pixels left of the caption, so a smaller
  // indent would push them past the left edge.
  FCaptionIndent = std::max(3, Value);
  Invalidate();
}

void TfcCustomGroupBox::SetFullBorder(bool Value) {
  if (Value == FFullBorder) return;
  FFullBorder = Value;
  Invalidate();
}

void TfcCustomGroupBox::WMEraseBkgnd(TMessage& Message) {
  const bool ownFill =
      FFrame->IsFrameEffective() && (FFrame->NonFocusColor != clNone || BorderAroundLabel);
  // A result of 1 tells Windows that the background needs no further erasing.
  if (ownFill)
    Message.Result = 1;
  else
    TfcFramedControl::WMEraseBkgnd(Message);
}

TColor TfcCustomGroupBox::FillColor() const {
  if (FFrame->IsFrameEffective() && FFrame->NonFocusColor != clNone && !FFocused)
    return FFrame->NonFocusColor;
  return Color();
}

void TfcCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  if (IsTransparent()) PaintParentBackground(this, canvas);
  if (Caption().empty()) return;
  canvas->SetFont(Font());
  // The font must be selected before measuring, because every position below depends on the text's
  // size.
  const int captionWidth = canvas->TextWidth(Caption());
  // Read right to left, the caption stands at the top right.
  const int x1 = UseRightToLeftReading() ? Width() - captionWidth - FCaptionIndent : FCaptionIndent;
  const int x2 = x1 + captionWidth;
  const int h = canvas->TextHeight("0") + (BorderAroundLabel ? 2 : 0);
  // With a text height of 13, a plain border starts at 13 / 2 - 1 = 5, through the middle of the
  // caption. FullBorder moves it to 14, below the text; with BorderAroundLabel as well, h is 15
  // and the border starts at 13.
  const int top = FFullBorder && BorderAroundLabel ? h - 2 : FFullBorder ? h + 1 : h / 2 - 1;
  const TRect box = Rect(0, top, Width(), Height());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FillColor());
  if (!FTransparent) {
    TRect inner = box;
    InflateRect(inner, -1, -1);
    canvas->FillRect(inner);
  }
  int gapEnd = x2 + 1;
  if (BorderAroundLabel) {
    PaintLabelBox(canvas, box, x1, x2);
  } else if (FFullBorder) {
    SetColors(canvas, clBtnHighlight);
    canvas->MoveTo(x1 - 2, box.Top + 1);
    canvas->LineTo(x2 + 1, box.Top + 1);
    SetColors(canvas, clBtnShadow);
    canvas->MoveTo(x1 - 3, box.Top);
    canvas->LineTo(x2 + 2, box.Top);
    gapEnd = x2;
  }
  // The light outline sits one pixel right of and below the dark one, which is drawn second and
  // wins where they cross, giving an etched line.
  if (Ctl3D) {
    SetColors(canvas, clBtnHighlight);
    PaintOutline(canvas, Rect(box.Left + 1, box.Top + 1, box.Right, box.Bottom), x1, gapEnd);
    SetColors(canvas, clBtnShadow);
    PaintOutline(canvas, Rect(box.Left, box.Top, box.Right - 1, box.Bottom - 1), x1, x2 + 1);
  } else {
    SetColors(canvas, clWindowFrame);
    PaintOutline(canvas, box, x1, x2 + 1);
  }
  TRect text = Rect(x1, BorderAroundLabel ? 1 : 0, 0, h + (BorderAroundLabel ? 1 : 0));
  canvas->Font()->SetColor(FFrame->IsFrameEffective() && FFrame->NonFocusFontColor != clNone &&
                                   !FFocused
                               ? FFrame->NonFocusFontColor
                               : Font()->Color());
  canvas->SetBkMode(TRANSPARENT);
  // The rectangle starts with a right edge of 0; this call only measures and widens it, and the
  // next one draws.
  canvas->DrawText(Caption(), text, BiDiTextFlags(this, DT_SINGLELINE | DT_CALCRECT));
  canvas->DrawText(Caption(), text, BiDiTextFlags(this, DT_SINGLELINE));
}

// A raised box around the caption, filled unless transparent.
void TfcCustomGroupBox::PaintLabelBox(TCanvas* Canvas, const TRect& Box, int X1, int X2) {
  const int h = Canvas->TextHeight("0");
  // The brush still holds the fill colour set by Paint, so this must come before SetColors
  // replaces it.
  if (!FTransparent) Canvas->FillRect(Rect(X1 - 3, 0, X2 + 2, h + 1));
  SetColors(Canvas, clBtnHighlight);
  const TPoint light[] = {{X1 - 2, Box.Top + 1}, {X1 - 2, 1}, {X2 + 2, 1}, {X2 + 2, Box.Top}};
  Canvas->Polyline(light);
  SetColors(Canvas, clBtnShadow);
  const TPoint dark[] = {{X1 - 3, Box.Top}, {X1 - 3, 0}, {X2 + 1, 0}, {X2 + 1, Box.Top + 1}};
  Canvas->Polyline(dark);
}

// The outline of R, open along the top between the caption's start and GapEnd.
void TfcCustomGroupBox::PaintOutline(TCanvas* Canvas, const TRect& R, int X1, int GapEnd) {
  // The path runs from the gap round the box and back to GapEnd. Polyline does not close it, which
  // leaves the caption's gap open.
  const TPoint points[] = {{X1 - 3, R.Top},        {R.Left, R.Top},
                           {R.Left, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1},
                           {R.Right - 1, R.Top},   {GapEnd, R.Top}};
  Canvas->Polyline(points);
}
