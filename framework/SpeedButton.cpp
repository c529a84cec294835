/*
 * Draws a button's face, glyph and caption and turns mouse events into clicks. FState is the look
 * that Paint shows, while FDown is the latched position of a grouped button. A press sets
 * FDragging in MouseDown, MouseMove follows the pointer, and MouseUp ends the press, toggles a
 * grouped button through SetDown and calls Click last. Buttons of a group hold no list of each
 * other: they talk through CM_BUTTONPRESSED, which the parent broadcasts and CMButtonPressed
 * answers.
 */
#include "framework/SpeedButton.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/ButtonGlyph.h"
#include "framework/WinControl.h"

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // Mouse capture keeps moves and the release coming while the pointer is off the button, which
  // MouseMove and MouseUp count on.
  ControlStyle = {csCaptureMouse, csDoubleClicks};
  SetBounds(Left(), Top(), 23, 22);
  SetParentFont(true);
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

// Defined here because unique_ptr needs the complete TBitmap to delete it, and the header only
// forward-declares that class.
TSpeedButton::~TSpeedButton() = default;

// --- Properties ----------------------------------------------------------------------------

void TSpeedButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
  // At least 1, since GlyphSize and DrawButtonGlyph divide by it.
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // FDown and Value differ here, so this refuses a request to raise the button. Without AllowAllUp
  // it rises when another button of the group goes down, and CMButtonPressed then writes FDown
  // directly.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Value) {
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
  } else {
    FState = bsUp;
    Repaint();
  }
  // Sent after FDown is set, because the receivers read Down() from the sender.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

// --- Groups --------------------------------------------------------------------------------

// Tells the other buttons of the group that this one is down (or that AllowAllUp changed).
void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage message{CM_BUTTONPRESSED, FGroupIndex, PointerParam(this), 0};
  Parent()->Broadcast(message);
}

void TSpeedButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED)
    CMButtonPressed(Message);
  else
    TGraphicControl::Dispatch(Message);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
  auto* sender = ParamPointer<TSpeedButton>(Message.LParam);
  // The sender must be skipped: when down, it would otherwise raise itself at once.
  if (Message.WParam != FGroupIndex || sender == this) return;
  if (sender->Down() && FDown) {
    FDown = false;
    FState = bsUp;
    Invalidate();
  }
  // Written to the field and not through SetAllowAllUp, which would broadcast again from the
  // receiver.
  FAllowAllUp = sender->AllowAllUp();
}

// --- Mouse ---------------------------------------------------------------------------------

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  bool inside = PtInRect(ClientRect(), {X, Y});
  // A latched button keeps its look wherever the pointer goes. Otherwise, on a button 23 wide,
  // dragging out to X = 30 shows bsUp and coming back to X = 10 shows bsDown.
  TButtonState state = FDown ? bsExclusive : inside ? bsDown : bsUp;
  if (state == FState) return;
  FState = state;
  Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging || Button != mbLeft) return;
  FDragging = false;
  bool click = PtInRect(ClientRect(), {X, Y});
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (click) {
    // SetDown may refuse: a down button without AllowAllUp stays down, yet Click still runs below.
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  if (click) Click();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  FMouseInControl = true;
  if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  FMouseInControl = false;
  if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  TGraphicControl::CMEnabledChanged(Message);
  FDragging = false;
  FState = !Enabled() ? bsDisabled : FDown ? bsExclusive : bsUp;
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Invalidate();
}

// --- Painting ------------------------------------------------------------------------------

TSize TSpeedButton::GlyphSize() const {
  if (FGlyph->Empty()) return {0, 0};
  // Whole division: a bitmap 66 pixels wide with 4 images gives 16 each, and the last 2 columns go
  // unused.
  return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

// The image of the state (up 0, disabled 1, pressed 2, down 3, the up image when the glyph
// has fewer), without the pixels of the bottom-left pixel's colour.
void DrawButtonGlyph(TCanvas* Canvas, TBitmap* Glyph, int NumGlyphs, int Index, int X, int Y) {
  const int width = Glyph->Width() / NumGlyphs;
  // Worked out before Index falls back to 0 on the next line, which would hide that the disabled
  // image was asked for.
  const bool greyed = Index == 1 && NumGlyphs < 2;
  if (Index >= NumGlyphs) Index = 0;
  TCanvas* source = Glyph->Canvas();
  TColor transparent = source->Pixels(0, Glyph->Height() - 1);
  for (int y = 0; y < Glyph->Height(); ++y)
    for (int x = 0; x < width; ++x) {
      TColor pixel = source->Pixels(Index * width + x, y);
      if (pixel == transparent) continue;
      if (greyed) {
        // The highlight goes one pixel right and down, where the scan arrives later, so a shadow
        // pixel due there overwrites it and the highlight survives only along the edges.
        Canvas->SetPixels(X + x + 1, Y + y + 1, ColorToRGB(clBtnHighlight));
        pixel = ColorToRGB(clBtnShadow);
      }
      Canvas->SetPixels(X + x, Y + y, pixel);
    }
}

void TSpeedButton::PaintGlyph(TCanvas* Canvas, int X, int Y) {
  const int index = FState == bsDisabled ? 1 : FState == bsDown ? 2 : FState == bsExclusive ? 3 : 0;
  DrawButtonGlyph(Canvas, FGlyph.get(), FNumGlyphs, index, X, Y);
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  bool pushed = FState == bsDown || FState == bsExclusive;
  if (!FFlat) {
    canvas->DrawFrameControl(r, DFC_BUTTON,
                             DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pushed ? DFCS_PUSHED : 0));
  } else if (pushed || (FMouseInControl && Enabled())) {
    canvas->DrawEdge(r, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  }
  if (FState == bsExclusive && !(FFlat && FMouseInControl)) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnHighlight);
    canvas->FillRect(r);
  }
  int offset = pushed ? 1 : 0;
  canvas->Font()->Assign(Font());
  std::string caption = Caption();
  TSize glyph = GlyphSize();
  TSize text = caption.empty() ? TSize{0, 0} : canvas->TextExtent(caption);
  int spacing = glyph.cx > 0 && text.cx > 0 ? FSpacing : 0;
  bool across = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  int totalW = across ? glyph.cx + spacing + text.cx : std::max(glyph.cx, text.cx);
  int totalH = across ? std::max(glyph.cy, text.cy) : glyph.cy + spacing + text.cy;
  int left = (Width() - totalW) / 2 + offset;
  int top = (Height() - totalH) / 2 + offset;
  // Both parts are centred on both axes first; the switch then replaces only the coordinate along
  // the layout. With a 100 by 22 button that is not pushed, a 16 by 16 glyph, 40 by 13 text and
  // spacing 4, totalW is 60, left 20 and top 3, so blGlyphLeft puts the glyph at (20, 3) and the
  // text at (40, 4).
  TPoint g{left + (totalW - glyph.cx) / 2, top + (totalH - glyph.cy) / 2};
  TPoint t{left + (totalW - text.cx) / 2, top + (totalH - text.cy) / 2};
  switch (FLayout) {
    case blGlyphLeft:
      g.X = left;
      t.X = left + glyph.cx + spacing;
      break;
    case blGlyphRight:
      t.X = left;
      g.X = left + text.cx + spacing;
      break;
    case blGlyphTop:
      g.Y = top;
      t.Y = top + glyph.cy + spacing;
      break;
    case blGlyphBottom:
      t.Y = top;
      g.Y = top + text.cy + spacing;
      break;
  }
  if (glyph.cx > 0) PaintGlyph(canvas, g.X, g.Y);
  if (caption.empty()) return;
  canvas->SetBkMode(TRANSPARENT);
  if (!Enabled()) {
    canvas->Font()->SetColor(clBtnHighlight);
    // The highlight copy is drawn first, so that the shadow-coloured text below lands on top of it
    // and looks engraved.
    canvas->TextOut(t.X + 1, t.Y + 1, caption);
    canvas->Font()->SetColor(clBtnShadow);
  }
  canvas->TextOut(t.X, t.Y, caption);
}
