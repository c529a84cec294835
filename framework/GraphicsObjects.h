#pragma once
// The drawing tools a canvas holds: font, pen and brush. Each reports its changes through
// OnChange so that the canvas picks the new settings up before it draws again.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "framework/Color.h"
#include "framework/Persistent.h"
#include "framework/Set.h"

class TGraphicsObject : public TPersistent {
  FW_CLASS(TGraphicsObject, TPersistent)
 public:
  std::function<void(TObject* Sender)> OnChange;

 protected:
  virtual void Changed();
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = uint8_t;

constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TGraphicsObject {
  FW_CLASS(TFont, TGraphicsObject)
 public:
  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  // Negative: the character height in pixels (without internal leading); positive: the
  // cell height (ascent plus descent).
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points at PixelsPerInch; a positive Height gives a negative size, as the platform does.
  int Size() const;
  void SetSize(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  // The angle of the text's baseline in tenths of a degree, counter-clockwise; text is turned
  // about the top-left corner of its first character cell.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int Value);

  int PixelsPerInch = 96;

 private:
  std::string FName = "MS Sans Serif";
  int FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontPitch FPitch = fpDefault;
  TFontCharset FCharset = DEFAULT_CHARSET;
  int FOrientation = 0;
};

// Dotted and dashed styles apply to pens one pixel wide; wider pens draw solid.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How the pen's colour P combines with the pixel D already there (binary raster operations).
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

class TPen : public TGraphicsObject {
  FW_CLASS(TPen, TGraphicsObject)
 public:
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear };

class TBitmap;

class TBrush : public TGraphicsObject {
  FW_CLASS(TBrush, TGraphicsObject)
 public:
  void Assign(TPersistent* Source) override;

  // A pattern brush takes the top-left 8 x 8 pixels of a monochrome bitmap (a copy; nullptr
  // makes the brush plain again). Where the pattern is white the brush paints the canvas's
  // background colour, elsewhere its text colour; the pattern is aligned to the surface's
  // top-left pixel.
  void SetBitmap(TBitmap* Value);
  // Row y's bits, the leftmost pixel in bit 7; none for a plain brush.
  const std::optional<std::array<uint8_t, 8>>& Pattern() const { return FPattern; }

  TColor Color() const { return FColor; }
  // Giving a clear brush a colour makes it solid.
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  std::optional<std::array<uint8_t, 8>> FPattern;
};
