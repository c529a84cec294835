/*
 * Measures and paints a caption that may be turned, shadowed, extruded, outlined or embossed. The
 * setters store a value and ask the owner, through callbacks, to re-fit or repaint. Draw chooses
 * the buffer, narrows DrawRect for alignment and picks the routine for the style. That routine
 * turns the canvas font, computes TextRect and paints from back to front: extrusion, shadow, then
 * the text itself. These steps share TextRect and the canvas font, so PrepareFont has to come
 * first, and the extrusion before the shadow because it moves TextRect.
 */
#include "controls/fcCaptionText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/fcCommon.h"
#include "framework/Exceptions.h"
#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"

namespace {

// Puts the canvas's font back as it was when the drawing operation that turned it ends.
class TCanvasFontKeeper {
 public:
  // The font is copied by value because drawing changes the canvas's own font object in place; a
  // kept pointer would show the changed font. The destructor puts the copy back even when drawing
  // throws.
  explicit TCanvasFontKeeper(TCanvas* Canvas) : FCanvas(Canvas) { FSaved.Assign(Canvas->Font()); }
  ~TCanvasFontKeeper() { FCanvas->Font()->Assign(&FSaved); }
  TCanvasFontKeeper(const TCanvasFontKeeper&) = delete;
  TCanvasFontKeeper& operator=(const TCanvasFontKeeper&) = delete;

 private:
  TCanvas* FCanvas;
  TFont FSaved;
};

// Tells whether the value changed, so a setter given the value it already holds fires no callback
// and costs the owner no re-fit or repaint.
template <class T>
bool Store(T& Field, T Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

[[noreturn]] void InvalidCast() { throw EInvalidCast("Invalid class typecast"); }

}  // namespace

TPoint fcOrientationStep(TfcOrientation Orientation) {
  // Indexed by the enumerator's value, so the rows must follow the order of TfcOrientation. Y
  // grows downwards: fcTopLeft has its far layers up and to the left, and {1, 1} walks right and
  // down to the face.
  static const TPoint steps[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1},
                                 {0, 1}, {-1, 0}, {1, 0},  {0, -1}};
  return steps[Orientation];
}

// Acts as a floor that forgives the tiny errors of cos and sin: 2.9 gives 2, 2.99999 gives 3 and
// -0.5 gives -1.
int fcTextRound(double X) { return static_cast<int>(std::nearbyint(X - 0.4999)); }

TfcTextCallbacks MakeTextCallbacks(std::function<bool()> GetTextEnabled,
                                   std::function<void()> AdjustBounds,
                                   std::function<void()> Invalidate) {
  // The values go in the order of the struct's fields, which is the reverse of the parameters. Two
  // of the callbacks have the same type, so swapping them would still compile.
  return {std::move(Invalidate), std::move(AdjustBounds), std::move(GetTextEnabled)};
}

// ---- shadow, extrusion, disabled colours ----

void TfcShadowEffects::SetColor(TColor Value) {
  // A colour takes no room, so a repaint is enough; the enabled flag and the offsets change the
  // measured size and also re-fit the owner, before the repaint.
  if (Store(FColor, Value)) FOwner->CallInvalidate();
}
void TfcShadowEffects::SetEnabled(bool Value) {
  if (!Store(FEnabled, Value)) return;
  FOwner->CallAdjustBounds();
  FOwner->CallInvalidate();
}
void TfcShadowEffects::SetXOffset(int Value) {
  if (!Store(FXOffset, Value)) return;
  FOwner->CallAdjustBounds();
  FOwner->CallInvalidate();
}
void TfcShadowEffects::SetYOffset(int Value) {
  if (!Store(FYOffset, Value)) return;
  FOwner->CallAdjustBounds();
  FOwner->CallInvalidate();
}

TPoint TfcShadowEffects::GetEffectiveOffset() const {
  if (!FEnabled) return {0, 0};
  TPoint offset{FXOffset, FYOffset};
  // The extrusion already takes room on its own side, so a shadow component counts here when it
  // has the same sign as the step. An offset of (10, 10) stays whole beside fcTopLeft, becomes (0,
  // 10) beside fcTop and (0, 0) beside fcBottomRight.
  if (FOwner->ExtrudeEffects()->Enabled()) {
    const TPoint step = fcOrientationStep(FOwner->ExtrudeEffects()->Orientation());
    auto sameWay = [](int Component, int Step) {
      return (Component > 0 && Step > 0) || (Component < 0 && Step < 0) ? Component : 0;
    };
    offset = {sameWay(offset.X, step.X), sameWay(offset.Y, step.Y)};
  }
  return offset;
}

// Copies through the target's setters, so its owner hears of the changes. A null or differently
// typed Dest fails the cast and raises EInvalidCast before anything is copied.
void TfcShadowEffects::AssignTo(TPersistent* Dest) {
  auto* target = dynamic_cast<TfcShadowEffects*>(Dest);
  if (!target) InvalidCast();
  target->SetColor(FColor);
  target->SetEnabled(FEnabled);
  target->SetXOffset(FXOffset);
  target->SetYOffset(FYOffset);
}

void TfcExtrudeEffects::SetDepth(int Value) {
  if (!Store(FDepth, Value)) return;
  FOwner->CallAdjustBounds();
  FOwner->CallInvalidate();
}
void TfcExtrudeEffects::SetEnabled(bool Value) {
  if (!Store(FEnabled, Value)) return;
  FOwner->CallAdjustBounds();
  FOwner->CallInvalidate();
}
void TfcExtrudeEffects::SetOrientation(TfcOrientation Value) {
  if (!Store(FOrientation, Value)) return;
  FOwner->CallAdjustBounds();
  FOwner->CallInvalidate();
}
void TfcExtrudeEffects::SetFarColor(TColor Value) {
  if (Store(FFarColor, Value)) FOwner->CallInvalidate();
}
void TfcExtrudeEffects::SetNearColor(TColor Value) {
  if (Store(FNearColor, Value)) FOwner->CallInvalidate();
}
void TfcExtrudeEffects::SetStriated(bool Value) {
  if (Store(FStriated, Value)) FOwner->CallInvalidate();
}

TPoint TfcExtrudeEffects::GetExtent(bool PerAxis) const {
  if (!FEnabled) return {0, 0};
  // Measuring asks for the full depth on both axes whatever the direction, while DrawExtrusion
  // asks per axis. Depth 10 with fcTop gives (10, 10) here and (0, 10) below.
  if (!PerAxis) return {FDepth, FDepth};
  const TPoint step = fcOrientationStep(FOrientation);
  return {FDepth * std::abs(step.X), FDepth * std::abs(step.Y)};
}

void TfcExtrudeEffects::AssignTo(TPersistent* Dest) {
  auto* target = dynamic_cast<TfcExtrudeEffects*>(Dest);
  if (!target) InvalidCast();
  target->SetDepth(FDepth);
  target->SetEnabled(FEnabled);
  target->SetFarColor(FFarColor);
  target->SetNearColor(FNearColor);
  target->SetOrientation(FOrientation);
  target->SetStriated(FStriated);
}

void TfcDisabledColors::SetHighlightColor(TColor Value) {
  if (Store(FHighlightColor, Value)) FOwner->CallInvalidate();
}
void TfcDisabledColors::SetShadeColor(TColor Value) {
  if (Store(FShadeColor, Value)) FOwner->CallInvalidate();
}

// ---- the renderer: settings ----

TfcText::TfcText(TfcTextCallbacks ACallbacks, TFont* AFont, TCanvas* ACanvas)
    : Canvas(ACanvas),
      Callbacks(std::move(ACallbacks)),
      FFont(AFont),
      FShadow(std::make_unique<TfcShadowEffects>(this)),
      FExtrudeEffects(std::make_unique<TfcExtrudeEffects>(this)),
      FDisabledColors(std::make_unique<TfcDisabledColors>(this)) {}

// Frees the three effect objects, which point back to this renderer. The font and the canvas are
// plain pointers and are left alone.
TfcText::~TfcText() = default;

void TfcText::CallInvalidate() {
  if (Callbacks.OnInvalidate) Callbacks.OnInvalidate();
}

void TfcText::CallAdjustBounds() {
  if (Callbacks.OnAdjustBounds) Callbacks.OnAdjustBounds();
}

// The re-fit comes first, so that the repaint is asked for with the new bounds in place.
void TfcText::Repaint(bool AdjustBounds) {
  if (AdjustBounds) CallAdjustBounds();
  CallInvalidate();
}

void TfcText::SetAlignment(TAlignment Value) {
  if (Store(FAlignment, Value)) Repaint(false);
}
TAlignment TfcText::ShownAlignment() const {
  if (!RightToLeft || FAlignment == taCenter) return FAlignment;
  return FAlignment == taLeftJustify ? taRightJustify : taLeftJustify;
}
void TfcText::SetVAlignment(TfcVAlignment Value) {
  if (Store(FVAlignment, Value)) Repaint(false);
}
void TfcText::SetHighlightColor(TColor Value) {
  if (Store(FHighlightColor, Value)) Repaint(false);
}
void TfcText::SetShadeColor(TColor Value) {
  if (Store(FShadeColor, Value)) Repaint(false);
}
void TfcText::SetOutlineColor(TColor Value) {
  if (Store(FOutlineColor, Value)) Repaint(false);
}
void TfcText::SetLineSpacing(int Value) {
  if (Store(FLineSpacing, Value)) Repaint(true);
}
void TfcText::SetStyle(TfcTextStyle Value) {
  // The style can change the size: GetRotatedSize adds two pixels per axis for an outline.
  if (Store(FStyle, Value)) Repaint(true);
}

void TfcText::SetOptions(TfcTextOptions Value) {
  if (!Store(FOptions, Value)) return;
  // DrawFlags has to stay in step with the options, as both measuring and drawing read the flags.
  // The defaults agree: toShowAccel is set and DT_NOPREFIX is not. toFullJustify has no flag;
  // DrawLines reads it from the options.
  fcSetFlag(!FOptions.Contains(toShowAccel), DrawFlags, DT_NOPREFIX);
  fcSetFlag(FOptions.Contains(toShowEllipsis), DrawFlags, DT_END_ELLIPSIS);
  Repaint(true);
}

void TfcText::SetRotation(int Value) {
  // 370 becomes 10, and -90 becomes 360 - 90 = 270. There is no test for an unchanged value, so
  // each call re-fits and repaints.
  FRotation = Value >= 0 ? Value % 360 : 360 - (std::abs(Value) % 360);
  Repaint(true);
}

void TfcText::SetWordWrap(bool Value) {
  if (!Store(FWordWrap, Value)) return;
  fcSetFlag(FWordWrap, DrawFlags, DT_WORDBREAK);
  Repaint(false);
}

// Copies the look and the text. Alignment, word wrap, double buffering, disabled colours and the
// font stay the target's own.
void TfcText::AssignTo(TPersistent* Dest) {
  auto* target = dynamic_cast<TfcText*>(Dest);
  if (!target) InvalidCast();
  target->ExtrudeEffects()->Assign(FExtrudeEffects.get());
  target->SetHighlightColor(FHighlightColor);
  target->SetLineSpacing(FLineSpacing);
  target->SetOptions(FOptions);
  target->SetOutlineColor(FOutlineColor);
  target->SetRotation(FRotation);
  target->SetShadeColor(FShadeColor);
  target->Shadow()->Assign(FShadow.get());
  target->SetStyle(FStyle);
  target->SetText(FText);
}

// Writes into the font object the owner handed in, so the owner's font itself changes. The
// orientation is not copied.
void TfcText::AssignFont(TFont* F) {
  FFont->SetStyle(F->Style());
  FFont->SetName(F->Name());
  FFont->SetSize(F->Size());
  FFont->SetColor(F->Color());
  FFont->SetHeight(F->Height());
  FFont->SetPitch(F->Pitch());
  FFont->SetCharset(F->Charset());
}

// ---- measuring ----

TCanvas* TfcText::GetCanvas() { return FBuffering ? FBufferCanvas : Canvas; }

// Without a callback the text counts as enabled.
bool TfcText::TextEnabled() { return !Callbacks.OnGetTextEnabled || Callbacks.OnGetTextEnabled(); }

double TfcText::Radians() const { return FRotation * M_PI / 180.0; }

void TfcText::GetLogFont(TFont& LogFont) {
  LogFont.Assign(FFont);
  // Font orientation is given in tenths of a degree, so 90 degrees becomes 900.
  LogFont.SetOrientation(FRotation * 10);
}

TSize TfcText::GetTextSize() {
  // Accelerator marks are not drawn as characters, so they must not add to the width.
  const std::string text = FOptions.Contains(toShowAccel) ? fcStripAccel(FText) : FText;
  const TPoint shadow = FShadow->GetEffectiveOffset();
  const TPoint extent = FExtrudeEffects->GetExtent(false);
  TRect r = DrawRect;
  // Wrapped text gets the width left beside the larger of the two effects: a shadow of 10 and an
  // extrusion of 4 take 10 off. A negative shadow offset without an extrusion takes nothing off.
  r.Right -= std::max(shadow.X, extent.X);
  r.Bottom -= std::max(shadow.Y, extent.Y);
  TSize size;
  fcMultiLineTextSize(GetCanvas(), text, FLineSpacing, FWordWrap ? r.Width() : 0, DrawFlags, size);
  ++size.cx;
  return size;
}

TSize TfcText::GetRotatedSize(bool Unclamped) {
  const TSize text = GetTextSize();
  const TPoint extent = FExtrudeEffects->GetExtent(false);
  const TPoint shadow = FShadow->GetEffectiveOffset();
  double w = text.cx + extent.X + shadow.X, h = text.cy + extent.Y + shadow.Y;
  // The outline reaches one pixel beyond the text on each side.
  if (FStyle == fclsOutline) {
    w += 2;
    h += 2;
  }
  // The box around a turned w by h rectangle is |cos|*w + |sin|*h wide and |sin|*w + |cos|*h high.
  // At 90 degrees, 100 by 20 becomes 20 by 100.
  const double c = std::abs(std::cos(Radians())), s = std::abs(std::sin(Radians()));
  TSize size{fcTextRound(c * w + s * h), fcTextRound(s * w + c * h)};
  if (!Unclamped) {
    size.cx = std::min(size.cx, DrawRect.Width());
    size.cy = std::min(size.cy, DrawRect.Height());
  }
  return size;
}

// Finds the corner where the text starts so that text and effects sit centred in DrawRect. From
// the centre it goes back half the effects' room, then half the text's width and height along the
// turned axes. Unturned and without effects, a 100 by 20 text in a 200 by 50 rectangle at the
// origin starts at (50, 15).
TRect TfcText::CalcTextRect(bool Unclamped) {
  TPoint p{DrawRect.Left + DrawRect.Width() / 2, DrawRect.Top + DrawRect.Height() / 2};
  const TPoint shadow = FShadow->GetEffectiveOffset();
  const TPoint extent = FExtrudeEffects->GetExtent(false);
  p.X -= shadow.X / 2 + extent.X / 2;
  p.Y -= shadow.Y / 2 + extent.Y / 2;
  const TSize text = GetTextSize();
  const double c = std::cos(Radians()), s = std::sin(Radians());
  p.X -= fcTextRound(c * text.cx) / 2;
  p.Y += fcTextRound(s * text.cx) / 2;
  p.Y -= fcTextRound(c * text.cy) / 2;
  p.X -= fcTextRound(s * text.cy) / 2;
  const TSize size = GetRotatedSize(Unclamped);
  TRect r = Bounds(p.X, p.Y, size.cx, size.cy);
  // A rectangle that begins left of or above DrawRect is pushed back to its edge, so the start of
  // a long text stays visible; an overflow at the right or bottom is left.
  OffsetRect(r, std::max(0, DrawRect.Left - r.Left), std::max(0, DrawRect.Top - r.Top));
  return r;
}

void TfcText::CalcRect(bool Unclamped, TRect& R) {
  // Sizes depend on the font selected in the canvas, so the turned one is put in for the
  // measurement and taken out again afterwards.
  TCanvasFontKeeper keeper(GetCanvas());
  GetLogFont(*GetCanvas()->Font());
  R = CalcTextRect(Unclamped);
}

// Leaves the turned font in the canvas for the drawing that follows, so the caller must already
// hold a TCanvasFontKeeper. The font goes in before CalcTextRect, which measures with it.
void TfcText::PrepareFont() {
  GetLogFont(*GetCanvas()->Font());
  GetCanvas()->Font()->SetColor(FFont->Color());
  TextRect = CalcTextRect(false);
}

// ---- drawing ----

void TfcText::Draw() {
  if (FDoubleBuffered)
    DrawBuffered();
  else
    DrawUnbuffered();
}

void TfcText::DrawBuffered() {
  const TRect clip = Canvas->ClipRect();
  FBufferBitmap = std::make_unique<TBitmap>();
  FBufferBitmap->SetPixelFormat(pf24bit);
  // Sized to the clip's right and bottom edges, not its width and height, so that the buffer
  // shares the canvas's coordinates: a clip from 40 to 100 needs a buffer 100 wide.
  FBufferBitmap->SetSize(clip.Right, clip.Bottom);
  FBufferCanvas = FBufferBitmap->Canvas();
  // The existing background is copied in first, because the text is drawn transparently over it.
  FBufferCanvas->BitBlt(clip.Left, clip.Top, clip.Width(), clip.Height(), Canvas, clip.Left,
                        clip.Top, SRCCOPY);
  FBuffering = true;
  // Runs on an exception too, so GetCanvas never goes on returning the canvas of a freed bitmap.
  TScopeExit finish([this] {
    FBuffering = false;
    FBufferCanvas = nullptr;
    FBufferBitmap.reset();
  });
  DrawUnbuffered();
  FBuffering = false;
  Canvas->BitBlt(clip.Left, clip.Top, clip.Width(), clip.Height(), FBufferCanvas, clip.Left,
                 clip.Top, SRCCOPY);
}

void TfcText::DrawUnbuffered() {
  // Turned text ignores the horizontal and vertical alignment and stays where CalcTextRect centres
  // it. The remainder also treats a rotation of 360 as unturned.
  if (FRotation % 360 != 0) {
    fcSetFlag(false, DrawFlags, DT_CENTER | DT_RIGHT);
  } else {
    const TAlignment alignment = ShownAlignment();
    fcSetFlag(alignment == taCenter, DrawFlags, DT_CENTER);
    fcSetFlag(alignment == taRightJustify, DrawFlags, DT_RIGHT);
    TRect r;
    CalcRect(false, r);
    // CalcTextRect centres, so alignment works by shrinking DrawRect to the measured width against
    // the wanted edge: with 0..200 and a width of 80, right alignment moves Left to 120. DrawRect
    // stays narrowed afterwards, so the owner has to set it again before the next draw.
    if (alignment == taLeftJustify)
      DrawRect.Right = DrawRect.Left + r.Width();
    else if (alignment == taRightJustify)
      DrawRect.Left = DrawRect.Right - r.Width();
    // Measured again because the narrower rectangle can change how wrapped text breaks, and so its
    // height.
    CalcRect(false, r);
    if (FVAlignment == vaTop)
      DrawRect.Bottom = DrawRect.Top + r.Height();
    else if (FVAlignment == vaBottom)
      DrawRect.Top = DrawRect.Bottom - r.Height();
  }
  switch (FStyle) {
    case fclsDefault: DrawStandard(); break;
    case fclsLowered: DrawEmbossed(false); break;
    case fclsRaised: DrawEmbossed(true); break;
    case fclsOutline: DrawOutlined(); break;
  }
}

void TfcText::DrawFace(TColor Color) {
  GetCanvas()->Font()->SetColor(Color);
  DrawLines(TextRect);
}

void TfcText::DrawStandard() {
  // Disabled text of the default style gets the lowered look, for which DrawEmbossedText takes the
  // disabled colours.
  if (!TextEnabled()) {
    DrawEmbossed(false);
    return;
  }
  TCanvasFontKeeper keeper(GetCanvas());
  PrepareFont();
  // Back to front: later passes paint over earlier ones, and both the shadow and the face use the
  // TextRect that the extrusion leaves behind.
  DrawExtrusion();
  DrawShadow(TextRect);
  DrawFace(FFont->Color());
}

void TfcText::DrawOutlined() {
  TCanvasFontKeeper keeper(GetCanvas());
  PrepareFont();
  DrawExtrusion();
  DrawShadow(TextRect);
  DrawOutline();
}

void TfcText::DrawEmbossed(bool Raised) {
  TCanvasFontKeeper keeper(GetCanvas());
  PrepareFont();
  DrawExtrusion();
  DrawShadow(TextRect);
  DrawEmbossedText(Raised);
}

void TfcText::DrawShadow(TRect R) {
  if (!FShadow->Enabled()) return;
  GetCanvas()->Font()->SetColor(TextEnabled() ? FShadow->Color() : FDisabledColors->ShadeColor());
  // The full offsets are used here; GetEffectiveOffset only says how much room to reserve.
  OffsetRect(R, FShadow->XOffset(), FShadow->YOffset());
  DrawLines(R);
}

void TfcText::DrawOutline() {
  const bool enabled = TextEnabled();
  const TRect face = TextRect;
  GetCanvas()->Font()->SetColor(enabled ? FOutlineColor : FDisabledColors->ShadeColor());
  // Paints the text once at each of the eight neighbouring pixels and then the face over the
  // middle, leaving a one-pixel rim. The loop relies on fcTopLeft and fcBottom being the first and
  // last enumerators.
  for (int o = fcTopLeft; o <= fcBottom; ++o) {
    TRect r = face;
    const TPoint step = fcOrientationStep(static_cast<TfcOrientation>(o));
    OffsetRect(r, step.X, step.Y);
    DrawLines(r);
  }
  DrawFace(enabled ? FFont->Color() : FDisabledColors->HighlightColor());
}

void TfcText::DrawHighlight() {
  const TPoint step = fcOrientationStep(FExtrudeEffects->Orientation());
  TRect r = TextRect;
  // One step back from the face towards the far layers, for example (1, 1) for fcBottomRight; the
  // face then covers all but the rim.
  OffsetRect(r, -step.X, -step.Y);
  GetCanvas()->Font()->SetColor(FHighlightColor);
  DrawLines(r);
  DrawFace(FFont->Color());
}

void TfcText::DrawEmbossedText(bool Raised) {
  const bool enabled = TextEnabled();
  const TColor light = enabled ? FHighlightColor : FDisabledColors->HighlightColor();
  const TColor dark = enabled ? FShadeColor : FDisabledColors->ShadeColor();
  auto pass = [this](int D, TColor Color) {
    TRect r = TextRect;
    OffsetRect(r, D, D);
    GetCanvas()->Font()->SetColor(Color);
    DrawLines(r);
  };
  // Raised text has its light copy up and left and its dark copy down and right; lowered text
  // swaps them. A copy whose colour is clNone is left out, and disabled text has no upper left
  // copy at all.
  if (enabled && !((dark == clNone && !Raised) || (light == clNone && Raised)))
    pass(-1, Raised ? light : dark);
  if (!((light == clNone && !Raised) || (dark == clNone && Raised))) pass(1, Raised ? dark : light);
  DrawFace(enabled ? FFont->Color() : FDisabledColors->ShadeColor());
}

void TfcText::DrawExtrusion() {
  if (!FExtrudeEffects->Enabled()) return;
  uint8_t high, nearB, nearG, nearR, farB, farG, farR;
  fcColorToBytes(FExtrudeEffects->NearColor(), high, nearB, nearG, nearR);
  fcColorToBytes(FExtrudeEffects->FarColor(), high, farB, farG, farR);
  const TPoint extent = FExtrudeEffects->GetExtent(true);
  const TPoint step = fcOrientationStep(FExtrudeEffects->Orientation());
  const int depth = FExtrudeEffects->Depth();
  // Together the two shifts put the text at the far end of the room CalcTextRect set aside. With
  // depth 10 and a step of -1 it moves 5 + 5 = 10 on and the layers walk back to 0; with a step of
  // 1 it moves 5 - 5 = 0 and they walk on to 10.
  OffsetRect(TextRect, extent.X / 2, extent.Y / 2);
  OffsetRect(TextRect, -step.X * (extent.X / 2), -step.Y * (extent.Y / 2));
  for (int i = 1; i <= depth; ++i) {
    auto channel = [this, depth, i](int Near, int Far) {
      // Blends evenly from far to near: with Near 200, Far 100 and depth 10, layer 1 gets 110 and
      // layer 10, next to the face, gets 200.
      if (!FExtrudeEffects->Striated())
        return fcTextRound((Near - Far) / (static_cast<double>(depth) / i) + Far) & 0xFF;
      // Stripes come from quartering every even layer and from keeping just the low byte. With the
      // same numbers, layer 1 gets 110, layer 2 gets 220 / 4 = 55 and layer 3 gets 330 & 255 = 74.
      const int k = (i % 2 == 1) ? 1 : 4;
      return (((Near - Far) / depth + Far) * i / k) & 0xFF;
    };
    // TextRect itself moves, so after the loop it marks where the shadow and the face belong.
    OffsetRect(TextRect, step.X, step.Y);
    GetCanvas()->Font()->SetColor(
        RGB(channel(nearR, farR), channel(nearG, farG), channel(nearB, farB)));
    DrawLines(TextRect);
  }
}

void TfcText::DrawLines(TRect R) {
  TCanvas* canvas = GetCanvas();
  const int lineHeight = fcTextHeight(canvas, DrawFlags, std::max(5, R.Width()), "AgTpjW");
  // One line more than fits whole, so a partly visible last line is drawn; a line height of zero
  // would otherwise divide by zero.
  const int maxLines = lineHeight > 0 ? R.Height() / lineHeight + 1 : 1;
  const int oldMode = canvas->BkMode();
  // An opaque background would wipe out the layers already painted beneath this one.
  canvas->SetBkMode(TRANSPARENT);
  if (FWordWrap && FOptions.Contains(toFullJustify)) {
    DrawJustifiedLines(R, lineHeight, maxLines);
  } else {
    const double c = std::cos(Radians()), s = std::sin(Radians());
    TRect r = R;
    const int pieces = fcFieldCount(FText, "\r\n");
    for (int i = 0; i < pieces; ++i) {
      const std::string piece = fcGetField(FText, "\r\n", i);
      TRect target = r;
      canvas->DrawText(piece, target, DrawFlags);
      const int advance = fcTextHeight(canvas, DrawFlags, R.Width(), piece) + FLineSpacing;
      // The next line lies across the text's direction: straight down when unturned, to the right
      // at 90 degrees, where sin is 1 and cos is 0.
      OffsetRect(r, fcTextRound(s * advance), fcTextRound(c * advance));
    }
  }
  canvas->SetBkMode(oldMode);
}

// Lines filled word by word and stretched to the rectangle's width at their blanks; the last
// line of each paragraph keeps its natural width.
void TfcText::DrawJustifiedLines(const TRect& R, int LineHeight, int MaxLines) {
  TCanvas* canvas = GetCanvas();
  const double c = std::cos(Radians()), s = std::sin(Radians());
  TRect r = R;
  auto advance = [&r, c, s](int Distance) {
    OffsetRect(r, fcTextRound(s * Distance), fcTextRound(c * Distance));
  };
  // A blank line made of two line feeds separates the paragraphs if the text has one; otherwise
  // each CR LF does.
  const std::string separator = FText.find("\n\n") != std::string::npos ? "\n\n" : "\r\n";
  const int paragraphs = fcFieldCount(FText, separator);
  for (int p = 0; p < paragraphs; ++p) {
    const std::string paragraph = fcGetField(FText, separator, p);
    int pos = 1;
    for (int line = 0; line < MaxLines + 2; ++line) {
      std::string word = fcGetToken(paragraph, pos, 0, " ");
      // A paragraph with no words still takes up one line.
      if (word.empty()) {
        advance(LineHeight);
        break;
      }
      std::string text;
      int width = 0, remembered = pos;
      bool last = false;
      while (width + canvas->TextWidth(word) < r.Width()) {
        text += word;
        if (word.size() == 1 && word != " ") text += ' ';
        remembered = pos;
        word = fcGetToken(paragraph, pos, 0, " ");
        if (word.empty()) {
          last = true;
          break;
        }
        width = canvas->TextWidth(text);
      }
      // The word that did not fit was already read, so the position goes back to just after the
      // last word taken and the next line starts with it.
      if (!last) pos = remembered;
      text = Trim(text);
      const int blanks = static_cast<int>(std::count(text.begin(), text.end(), ' '));
      // Spreads the free width over the blanks: 200 wide with 170 of text and 3 blanks adds 10 to
      // each. A line without blanks has nothing to stretch.
      if (!last && blanks > 0)
        canvas->SetTextJustification(r.Width() - canvas->TextWidth(text), blanks);
      canvas->TextOut(r.Left, r.Top, text);
      // The setting stays with the canvas and would also distort the widths measured for the next
      // line.
      canvas->SetTextJustification(0, 0);
      advance(LineHeight);
      if (last) {
        advance(FLineSpacing);
        break;
      }
    }
  }
}
