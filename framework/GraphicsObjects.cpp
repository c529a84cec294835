/*
 * Implements the setters and copying of the font, pen and brush. The plain setters store a value
 * through Store and call Changed only when it differs, so a canvas listening on OnChange is not
 * disturbed by repeated settings. Assign instead copies the fields directly and reports a single
 * change, whether or not a value differed.
 */
#include "framework/GraphicsObjects.h"

#include "framework/Bitmap.h"

#include <cmath>

namespace {

// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

template <typename T>
bool Store(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    FName = f->FName;
    // Rescaled so the font keeps its point size: -11 at 96 pixels per inch becomes -14 at 120.
    // PixelsPerInch itself is not copied.
    FHeight = MulDiv(f->FHeight, PixelsPerInch, f->PixelsPerInch);
    FColor = f->FColor;
    FStyle = f->FStyle;
    FPitch = f->FPitch;
    FCharset = f->FCharset;
    FOrientation = f->FOrientation;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const std::string& Value) {
  if (!Value.empty() && Store(FName, Value)) Changed();
}
void TFont::SetHeight(int Value) {
  if (Store(FHeight, Value)) Changed();
}
// The sign is turned because a negative height is the character height: -11 at 96 gives 8 points,
// and 8 points give -11 back.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch, 72)); }
void TFont::SetColor(TColor Value) {
  if (Store(FColor, Value)) Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (Store(FStyle, Value)) Changed();
}
void TFont::SetPitch(TFontPitch Value) {
  if (Store(FPitch, Value)) Changed();
}
void TFont::SetCharset(TFontCharset Value) {
  if (Store(FCharset, Value)) Changed();
}
void TFont::SetOrientation(int Value) {
  if (Store(FOrientation, Value)) Changed();
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Store(FColor, Value)) Changed();
}
void TPen::SetWidth(int Value) {
  if (Value >= 0 && Store(FWidth, Value)) Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (Store(FStyle, Value)) Changed();
}
void TPen::SetMode(TPenMode Value) {
  if (Store(FMode, Value)) Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    FPattern = b->FPattern;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  // Both changes are gathered so listeners hear once; a clear brush turns solid even when the
  // colour is the same.
  bool changed = Store(FColor, Value);
  if (FStyle == bsClear) {
    FStyle = bsSolid;
    changed = true;
  }
  if (changed) Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (Store(FStyle, Value)) Changed();
}

void TBrush::SetBitmap(TBitmap* Value) {
  // Dropped first, so nullptr or an empty bitmap leaves a plain brush.
  FPattern.reset();
  if (Value && !Value->Empty()) {
    std::array<uint8_t, 8> rows{};
    // The modulo repeats a bitmap smaller than 8 pixels to fill the pattern.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (Value->Canvas()->Pixels(x % Value->Width(), y % Value->Height()) == clWhite)
          rows[y] |= static_cast<uint8_t>(0x80 >> x);
    FPattern = rows;
    FStyle = bsSolid;
  }
  Changed();
}
