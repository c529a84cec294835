// The painting of the library's check box: glyph and caption rectangles, background, glyph,
// caption, focus marks and frame, for the box itself and for copies painted by a container.

#include <algorithm>

#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/ParentBackground.h"
#include "framework/db/Field.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwCheckBox.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwGridPaintOptions.h"

namespace {

constexpr int DefaultGlyphSize = 13;

bool FramesLeftBorder(const TwwEditFrame* Frame) {
  return Frame->Enabled() && Frame->FocusBorders().Contains(efLeftBorder);
}

// The static_cast rests on the InheritsFrom test just before it. A box with no parent, or with
// another kind of parent, yields nullptr, so callers must test the result.
TwwCustomDBGrid* ParentDBGrid(const TControl* Control) {
  TWinControl* parent = Control->Parent();
  return parent && parent->InheritsFrom("TwwCustomDBGrid") ? static_cast<TwwCustomDBGrid*>(parent)
                                                           : nullptr;
}

}  // namespace

// --- Rectangles ------------------------------------------------------------------------------

TRect TwwCustomCheckBox::GetGlyphRect() {
  int width = DefaultGlyphSize, height = DefaultGlyphSize;
  if (TCustomImageList* images = GetGlyphImages(); images && images->Count() > 0) {
    width = images->Width();
    height = images->Height();
  }
  // The halves round down and Rect adds one pixel at the right and bottom: a width of 13 gives 6 +
  // 6 + 1 = 13, while an even width of 16 gives a rectangle of 17.
  const int hw = width / 2, hh = height / 2;
  int indent = GetGlyphIndent() + FIndents->ButtonX() + 1 + (IsInGrid(this) ? 1 : 0);
  // A frame with a left border needs room, so the indent becomes at least 3; a larger one stays.
  // CalcTextRect applies the same minimum to the text.
  if (FramesLeftBorder(FFrame.get())) indent = std::max(indent, 3);
  int cx = 0;
  switch (GetGlyphSide()) {
    case 1: cx = indent + hw; break;
    case 0: cx = ClientWidth() - indent - hw - 2; break;
    default: cx = (ClientWidth() - hw) / 2; break;
  }
  const int cy = Height() / 2 + FIndents->ButtonY();
  return Rect(cx - hw, cy - hh, cx + hw + 1, cy + hh + 1);
}

// Starts with the room beside the glyph over the full height, lets DrawText reduce it to the
// measured text, then sets the vertical place. With centring, a client height of 21, a text height
// of 13 and a TextY of 0, Top is 4 and Bottom 17.
TRect TwwCustomCheckBox::CalcTextRect() {
  const TRect glyph = GetGlyphRect();
  int tx = FIndents->TextX();
  if (FramesLeftBorder(FFrame.get())) tx = std::max(tx, 3);
  TRect text = GetGlyphSide() == 1 ? Rect(glyph.Right + 4 + tx, 0, Width(), Height())
                                   : Rect(tx + 2, 0, glyph.Left, Height());
  std::string measured = GetCaptionText();
  // The value with more characters is measured whichever is shown, so the rectangle does not
  // change when the box is toggled.
  if (FDynamicCaption)
    measured = DisplayValueUnchecked().size() > DisplayValueChecked().size()
                   ? DisplayValueUnchecked()
                   : DisplayValueChecked();
  TCanvas* canvas = GetPaintCanvas();
  // During a paint the canvas already has the font from DrawItem, perhaps with a copy or highlight
  // colour that another Assign would wipe out.
  if (!InPaint()) canvas->Font()->Assign(Font());
  // DT_CALCRECT draws nothing; it writes the measured size back into the rectangle, which the
  // height below is read from.
  canvas->DrawText(measured, text, DT_CALCRECT | GetTextFormat());
  const int height = text.Height();
  text.Top = FCenterTextVertically ? (ClientHeight() - height) / 2 + FIndents->TextY()
                                   : FIndents->TextY() + 1;
  text.Bottom = text.Top + height;
  if (Parent() && Parent()->InheritsFrom("TwwDBGrid") &&
      static_cast<TwwCustomDBGrid*>(Parent())->Options().Contains(dgRowLines))
    ++text.Top;
  return text;
}

// --- Painting --------------------------------------------------------------------------------

// The box's own paint and a copy's both come here, with the control's canvas on the target.
void TwwCustomCheckBox::DrawItem(TCanvas* DC) {
  (void)DC;
  TCanvas* canvas = GetPaintCanvas();
  canvas->Font()->Assign(Font());
  if (IsPaintCopyInGrid(this) && CopyTextColor != clNone) canvas->Font()->SetColor(CopyTextColor);
  PaintCheckBox();
  if (!IsPaintCopy(ControlState)) PaintFrame();
}

void TwwCustomCheckBox::PaintFrame() {
  if (HandleAllocated() && FFrame->Enabled())
    PaintFrameBorder(FFrame.get(), Focused(), FAlwaysTransparent, GetPaintCanvas());
}

// The background must come first: it would cover the glyph and caption, and with a grid highlight
// it leaves on the canvas the font colour that DrawCaption keeps.
void TwwCustomCheckBox::PaintCheckBox() {
  TCanvas* canvas = GetPaintCanvas();
  // Only an enabled, transparent frame lets the parent show through, and then a focused box still
  // fills itself unless FAlwaysTransparent is set. A copy that is not filled here keeps what its
  // container painted.
  const bool opaque =
      !(FFrame->Enabled() && FFrame->Transparent()) || (!FAlwaysTransparent && Focused());
  if (opaque && !IsPaintCopyInGrid(this))
    PaintBackground(canvas);
  else if (!IsPaintCopy(ControlState))
    PaintParentBackground(this, canvas);
  if (!IsGlyphHidden()) DrawGlyph(canvas);
  if (FShowText) DrawCaption(canvas);
  DrawGridFocusMark(canvas);
}

void TwwCustomCheckBox::PaintBackground(TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color());
  if (!IsTransparentActive() && FFrame->Enabled() && !Focused() && FFrame->NonFocusColor != clNone)
    Canvas->Brush()->SetColor(FFrame->NonFocusColor);
  if (!UsesGridHighlight()) {
    if (PaintsBackground()) Canvas->FillRect(ClientRect());
    return;
  }
  // Each later source overrides the one before: the system highlight, the grid's active record
  // colour, then the grid's colour calculation for the field, which may change font and brush
  // alike.
  Canvas->Brush()->SetColor(clHighlight);
  Canvas->Font()->SetColor(clHighlightText);
  if (TwwCustomDBGrid* grid = ParentDBGrid(this)) {
    if (grid->PaintOptions()->ActiveRecordColor() != clNone)
      Canvas->Brush()->SetColor(grid->PaintOptions()->ActiveRecordColor());
    if (TField* field = GetField())
      grid->DoCalcCellColors(field, {}, true, Canvas->Font(), Canvas->Brush());
  }
  Canvas->FillRect(ClientRect());
}

bool TwwCustomCheckBox::GlyphPushed() {
  if (IsPaintCopy(ControlState) || !Focused()) return false;
  if (GetKeyState(VK_LBUTTON) < 0 && IsMouseOver(IsInGrid(this))) return true;
  // Both are needed: SpaceDown says the press belongs to this box, and the key state (negative
  // while held) ends the pushed look once the key is up.
  return SpaceDown && GetKeyState(VK_SPACE) < 0;
}

void TwwCustomCheckBox::DrawGlyph(TCanvas* Canvas) {
  TRect glyph = MirroredGlyphRect(this);
  const TCheckBoxState shown = IsPaintCopy(ControlState) ? GetDisplayState() : State();
  // Unchecked gives the three-state style without DFCS_CHECKED, an empty box; checked gives the
  // check style with it, a tick; the remaining state gives the three-state style with it, the
  // greyed mark.
  uint32_t flags = shown == cbChecked ? DFCS_BUTTONCHECK : DFCS_BUTTON3STATE;
  const uint32_t pushed = GlyphPushed() ? DFCS_PUSHED : 0;
  flags |= pushed;
  if (shown != cbUnchecked) flags |= DFCS_CHECKED;
  TCustomImageList* images = GetGlyphImages();
  if (images && images->Count() > 0) {
    TRect around = glyph;
    if (GlyphBox) {
      InflateRect(around, 1, 1);
      Canvas->Brush()->SetColor(clWhite);
      Canvas->FillRect(around);
      Canvas->Brush()->SetColor(clBlack);
      Canvas->FrameRect(around);
    }
    if (ShowAsButton) {
      // Starts again from the glyph, so the button face reaches 2 pixels past it on each side, not
      // 3 when GlyphBox has already grown the rectangle.
      around = glyph;
      InflateRect(around, 2, 2);
      Canvas->DrawFrameControl(around, DFC_BUTTON,
                               DFCS_BUTTONPUSH | pushed | (Enabled() ? 0 : DFCS_INACTIVE));
    }
    const int index = static_cast<int>(shown);
    // The state's number is the image index. A state beyond the end of the list gets no image and
    // falls through to the plain face fill below.
    if (index < images->Count()) {
      images->DrawImage(Canvas, index, glyph.Left, glyph.Top, 0, 0, CLR_NONE, ILD_NORMAL);
      return;
    }
  }
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clBtnFace);
  Canvas->FillRect(glyph);
  Canvas->Brush()->SetColor(clBtnShadow);
  if (images) return;
  Canvas->DrawFrameControl(glyph, DFC_BUTTON, flags | (Enabled() ? 0 : DFCS_INACTIVE));
}

void TwwCustomCheckBox::DrawCaption(TCanvas* Canvas) {
  const TColor brushColor = Canvas->Brush()->Color();
  const TColor fontColor = Canvas->Font()->Color();
  TRect text = MirroredTextRect(this);
  const std::string caption = GetCaptionText();
  const bool copy = IsPaintCopy(ControlState);
  const bool highlight = UsesGridHighlight();
  if (Focused() && FShowFocusRect && (FDynamicCaption || !caption.empty()) && !copy) {
    // The mark ends 2 pixels past the caption but no further than 2 past the text rectangle: with
    // Left 20, Right 100 and a caption 50 wide, it ends at 72, not 102.
    const int right = std::min(text.Right + 2, text.Left + Canvas->TextWidth(caption) + 2);
    const TRect focus =
        IsInGrid(this) ? Rect(text.Left - 2, text.Top - 1, right, text.Bottom + 1)
                       : Rect(text.Left - 2, std::max(text.Top - 2, 0), right, text.Bottom + 2);
    // DrawFocusRect inverts what lies under it, so a solid frame in the box's colour goes down
    // first. The brush and font colours are put back afterwards because the caption is still to be
    // drawn.
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FrameRect(focus);
    Canvas->Brush()->SetColor(highlight ? clBlack : clWhite);
    Canvas->Font()->SetColor(highlight ? clWhite : clBlack);
    Canvas->DrawFocusRect(focus);
    Canvas->Brush()->SetColor(brushColor);
    Canvas->Font()->SetColor(fontColor);
  }
  Canvas->SetBkMode(TRANSPARENT);
  const uint32_t format = GetTextFormat();
  text.Bottom += 2;
  // A highlighted box keeps the font colour from PaintBackground, and a copy the one from
  // DrawItem.
  if (!highlight && !copy) Canvas->Font()->SetColor(Font()->Color());
  // This comes after the choice above, so a non-focus colour set on the frame also wins over the
  // highlight and copy colours. The transparent one is tried first.
  if (!Focused()) {
    if (IsTransparentActive() && FFrame->NonFocusTransparentFontColor != clNone)
      Canvas->Font()->SetColor(FFrame->NonFocusTransparentFontColor);
    else if (FFrame->Enabled() && FFrame->NonFocusFontColor != clNone)
      Canvas->Font()->SetColor(FFrame->NonFocusFontColor);
  }
  // The light text, one pixel down and right, must be drawn before the grey one, which then covers
  // all but its edge and looks engraved.
  if (!Enabled()) {
    TRect embossed = text;
    OffsetRect(embossed, 1, 1);
    Canvas->Font()->SetColor(clBtnHighlight);
    Canvas->DrawText(caption, embossed, format);
    Canvas->Font()->SetColor(clGrayText);
  }
  Canvas->DrawText(caption, text, format);
}

// The current cell of a focused data grid shows its focus mark around the whole box.
void TwwCustomCheckBox::DrawGridFocusMark(TCanvas* Canvas) {
  // UsesGridHighlight must be tested first: it is true only with a parent, which makes the
  // Parent()->Focused() call valid.
  if (!UsesGridHighlight() || ShowsRowSelection(false) || !Parent()->Focused() ||
      IsPaintCopy(ControlState))
    return;
  const TRect client = ClientRect();
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(clHighlight);
  Canvas->Pen()->SetColor(clHighlight);
  Canvas->Font()->SetColor(clHighlightText);
  Canvas->FrameRect(client);
  Canvas->SetTextColor(clHighlightText);
  Canvas->SetBkColor(clHighlight);
  Canvas->DrawFocusRect(client);
}

// For a plain check box only the grid's focus counts, because ShowsRowSelection answers false for
// anything but an expand button.
bool TwwCustomCheckBox::UsesGridHighlight() {
  return Parent() && Parent()->InheritsFrom("TwwDBGrid") &&
         (Parent()->Focused() || ShowsRowSelection(true));
}

bool TwwCustomCheckBox::ShowsRowSelection(bool UseActiveColor) {
  TwwCustomDBGrid* grid = ParentDBGrid(this);
  if (!grid || !InheritsFrom("TwwExpandButton")) return false;
  const TwwDBGridOptions options = grid->Options();
  // DrawGridFocusMark passes false, so there only dgRowSelect suppresses the mark; an active
  // record colour alone does not.
  const bool rowShown = options.Contains(dgRowSelect) ||
                        (UseActiveColor && grid->PaintOptions()->ActiveRecordColor() != clNone);
  return rowShown && (options.Contains(dgAlwaysShowSelection) || Focused());
}
