// The painting of the library's radio button: glyph, caption and picture rectangles,
// background, glyph, picture, caption and focus mark, for the button itself and for copies.

#include <algorithm>

#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/ParentBackground.h"
#include "grid/wwButtonMirroring.h"
#include "grid/wwRadioButton.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"

namespace {

// Lays out and draws the button. The rectangles build on one another, glyph first, then caption,
// then the picture between them; they are worked out left to right and mirrored when drawn.
// DrawItem sets the canvas font, then PaintRadioButton draws background, glyph, picture and
// caption in that order, and the frame comes last, on top. A paint copy leaves out background,
// frame and focus mark, and its glyph does not look pushed.
constexpr int SystemRadioSize = 13;

}  // namespace

// --- Rectangles ------------------------------------------------------------------------------

// Unlike the check box's, the glyph has no base indent and no extra pixel in a grid.
TRect TwwCustomRadioButton::GetGlyphRect() {
  int width = SystemRadioSize, height = SystemRadioSize;
  // An empty list counts as no list, and the system circle's size stays.
  if (FImages && FImages->Count() > 0) {
    width = FImages->Width();
    height = FImages->Height();
  }
  int bx = FIndents->ButtonX();
  // Keeps the glyph off the frame's left line, even with an indent of 0.
  if (FFrame->Enabled() && FFrame->FocusBorders().Contains(efLeftBorder)) bx = std::max(bx, 1);
  const int hw = width / 2;
  const int cx = Alignment() == taRightJustify ? bx + hw : ClientWidth() - bx - hw - 2;
  const int cy = Height() / 2;
  // With the 13-pixel circle, no indents and a height of 21, hw is 6, cx 6 and cy 10, which gives
  // 0, 4, 13, 17. The added 1 makes up for the halving of odd sizes; an even width of 16 comes out
  // as 17.
  return Rect(cx - hw, cy + FIndents->ButtonY() - height / 2, cx + hw + 1,
              cy + height / 2 + FIndents->ButtonY() + 1);
}

TRect TwwCustomRadioButton::CalcTextRect() {
  const TRect glyph = GetGlyphRect();
  TRect text = Alignment() == taRightJustify
                   ? Rect(glyph.Right + FIndents->TextX() + 2, 0, Width(), Height())
                   : Rect(FIndents->TextX() + 2, 0, glyph.Left, Height());
  // Makes room for the picture and its gap: a glyph ending at 13 puts the caption at 15, and
  // 16-pixel pictures move it to 33.
  if (FGlyphImages) text.Left += FGlyphImages->Width() + 2;
  TCanvas* canvas = GetPaintCanvas();
  // Outside painting, as when InvalidateBehind asks for the caption, the canvas may hold another
  // font and would measure wrongly.
  if (!InPaint()) canvas->Font()->Assign(Font());
  // DT_CALCRECT draws nothing and fits the rectangle to the text; with word wrap the width passed
  // in decides where lines break.
  canvas->DrawText(Caption(), text, DT_CALCRECT | (FWordWrap ? DT_WORDBREAK | DT_EDITCONTROL : 0));
  const int height = text.Height();
  text.Top = (ClientHeight() - height) / 2 + FIndents->TextY();
  text.Bottom = text.Top + height;
  return text;
}

TRect TwwCustomRadioButton::GetGlyphImageRect() {
  TRect picture = CalcTextRect();
  // Without a picture to show, the result is the caption's rectangle, not an empty one.
  if (!FGlyphImages || GetGlyphImageIndex() >= FGlyphImages->Count()) return picture;
  picture.Right = picture.Left;
  // Includes the 2-pixel gap: a caption at 33 with 16-pixel pictures gives 15 to 33.
  picture.Left -= FGlyphImages->Width() + 2;
  picture.Top = (ClientHeight() - FGlyphImages->Height()) / 2;
  picture.Bottom = picture.Top + FGlyphImages->Height();
  return picture;
}

// --- Painting --------------------------------------------------------------------------------

// The button's own paint and a copy's both come here, with the control's canvas on the target.
void TwwCustomRadioButton::DrawItem(TCanvas* DC) {
  (void)DC;
  GetPaintCanvas()->Font()->Assign(Font());
  PaintRadioButton();
  if (!IsPaintCopy(ControlState)) PaintFrame();
}

void TwwCustomRadioButton::PaintFrame() {
  if (HandleAllocated() && FFrame->Enabled())
    PaintFrameBorder(FFrame.get(), Focused(), FAlwaysTransparent, GetPaintCanvas());
}

void TwwCustomRadioButton::PaintRadioButton() {
  TCanvas* canvas = GetPaintCanvas();
  // Focus turns a transparent button opaque unless FAlwaysTransparent is set.
  const bool opaque = !IsTransparentActive() || (!FAlwaysTransparent && Focused());
  if (!IsPaintCopy(ControlState)) {
    if (opaque)
      PaintBackground(canvas);
    else
      PaintParentBackground(this, canvas);
  }
  DrawGlyph(canvas);
  DrawGlyphImage(canvas);
  DrawCaption(canvas);
}

void TwwCustomRadioButton::PaintBackground(TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color());
  // The override wins in every state; NonFocusColor applies just to an unfocused button without
  // active transparency.
  if (GetBackColorOverride() != clNone)
    Canvas->Brush()->SetColor(GetBackColorOverride());
  else if (!IsTransparentActive() && !Focused() && FFrame->NonFocusColor != clNone)
    Canvas->Brush()->SetColor(FFrame->NonFocusColor);
  Canvas->FillRect(ClientRect());
}

bool TwwCustomRadioButton::GlyphPushed() {
  if (IsPaintCopy(ControlState) || !Focused()) return false;
  // Both tests are needed: SpaceDown says the press began on this button, and a negative key state
  // says the key is still held.
  if (SpaceDown && GetKeyState(VK_SPACE) < 0) return true;
  if (GetKeyState(VK_LBUTTON) >= 0 || !Parent()) return false;
  const TPoint cursor = GetCursorPos();
  if (!ParentInGrid())
    return Parent()->ControlAtPos(Parent()->ScreenToClient(cursor), true, true) == this;
  // In a grid a press beside the glyph merely focuses, so the glyph must not look pushed for it.
  TRect glyph = MirroredGlyphRect(this);
  InflateRect(glyph, 3, 3);
  return PtInRect(glyph, ScreenToClient(cursor));
}

// One picture in Images is not enough for the checked look: the system circle stands in.
void TwwCustomRadioButton::DrawGlyph(TCanvas* Canvas) {
  TRect glyph = MirroredGlyphRect(this);
  const bool checked = IsShownChecked();
  const int picture = checked ? 1 : 0;
  if (FImages && picture < FImages->Count()) {
    FImages->DrawImage(Canvas, picture, glyph.Left, glyph.Top, 0, 0, CLR_NONE, ILD_NORMAL);
    return;
  }
  uint32_t flags = DFCS_BUTTONRADIO | (checked ? DFCS_CHECKED : 0);
  // Pushed and disabled looks exist for the system circle alone; a picture has already returned
  // above.
  if (GlyphPushed()) flags |= DFCS_PUSHED;
  if (!Enabled()) flags |= DFCS_INACTIVE;
  Canvas->DrawFrameControl(glyph, DFC_BUTTON, flags);
}

// The picture keeps its 2-pixel gap on the caption's side: right to left it stands mirrored
// with glyph and caption, between them, its gap before the caption it leads.
void TwwCustomRadioButton::DrawGlyphImage(TCanvas* Canvas) {
  if (!FGlyphImages || GetGlyphImageIndex() >= FGlyphImages->Count()) return;
  TRect picture = GetGlyphImageRect();
  // The gap is cut off before mirroring. In a client width of 100, 15 to 31 mirrors to 69 to 85,
  // leaving 67 to 69 free beside the caption; the uncut 15 to 33 would start the picture at 67 and
  // close the gap.
  picture.Right = picture.Left + FGlyphImages->Width();
  picture = MirroredButtonRect(this, picture);
  FGlyphImages->DrawImage(Canvas, GetGlyphImageIndex(), picture.Left, picture.Top, 0, 0, CLR_NONE,
                          ILD_NORMAL);
}

void TwwCustomRadioButton::DrawCaption(TCanvas* Canvas) {
  Canvas->Font()->Assign(Font());
  TRect text = MirroredTextRect(this);
  const bool hasText = !Caption().empty() && ShowsCaptionText();
  const bool copy = IsPaintCopy(ControlState);
  if (Focused() && FShowFocusRect && (hasText || FGlyphImages) && !copy) {
    const TRect focus =
        hasText ? Rect(text.Left - 2, text.Top - 2,
                       std::min(text.Right + 2, text.Left + Canvas->TextWidth(Caption()) + 2),
                       text.Bottom + 2)
                : MirroredButtonRect(this, GetGlyphImageRect());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    // DrawFocusRect inverts the pixels it meets, so the line is first laid in one colour; over a
    // transparent background the mark would otherwise come out uneven.
    Canvas->FrameRect(focus);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Font()->SetColor(clBlack);
    Canvas->DrawFocusRect(focus);
  }
  if (!hasText) return;
  Canvas->SetBkMode(TRANSPARENT);
  text.Bottom += 2;
  // Later choices replace earlier ones: the grid highlight, then the override, then the non-focus
  // colours, so an unfocused button can lose even its override. Without a transparent non-focus
  // colour, the plain one is tried.
  Canvas->Font()->SetColor(Font()->Color());
  if (ParentInGrid() && Parent()->Parent()->Focused() && !copy)
    Canvas->Font()->SetColor(clHighlightText);
  if (GetTextColorOverride() != clNone) Canvas->Font()->SetColor(GetTextColorOverride());
  if (!Focused()) {
    if (IsTransparentActive() && FFrame->NonFocusTransparentFontColor != clNone)
      Canvas->Font()->SetColor(FFrame->NonFocusTransparentFontColor);
    else if (FFrame->Enabled() && FFrame->NonFocusFontColor != clNone)
      Canvas->Font()->SetColor(FFrame->NonFocusFontColor);
  }
  const uint32_t format = FWordWrap ? DT_WORDBREAK | DT_EDITCONTROL : 0;
  // A disabled parent greys the caption too. The light copy, one pixel right and down, goes first
  // so that the grey text lies over it.
  if (!Enabled() || (Parent() && !Parent()->Enabled())) {
    TRect embossed = text;
    OffsetRect(embossed, 1, 1);
    Canvas->Font()->SetColor(clBtnHighlight);
    Canvas->DrawText(Caption(), embossed, format);
    Canvas->Font()->SetColor(clGrayText);
  }
  Canvas->DrawText(Caption(), text, format);
}
