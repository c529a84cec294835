#pragma once
// The device-context state behind a TCanvas and the clipped pixel primitives that every
// drawing routine of the canvas goes through. Coordinates here are device pixels unless a
// name says logical.

#include <array>
#include <optional>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Region.h"
#include "framework/internal/Raster.h"

struct TCanvas::TState {
  struct TSaved {
    TPoint Org;
    TPoint PenPos;
    bool Clipped;
    TRegion Clip;
    int BkMode;
    TColor BkColor;
    TColor TextColor;
  };

  TPixelBuffer Buffer;
  TPoint Org;
  TPoint PenPos;
  bool Clipped = false;
  TRegion Clip;                // device coordinates, in force when Clipped
  std::vector<TRect> Visible;  // the surface within the clip
  int BkMode = OPAQUE;
  TColor BkColor = clWhite;
  TColor TextColor = clBlack;
  int BreakExtra = 0;  // SetTextJustification: pixels spread over the blanks
  int BreakCount = 0;
  int PenPhase = 0;  // position in the dash pattern of connected lines
  std::optional<std::array<uint8_t, 8>> BrushPattern;  // of a pattern brush
  std::vector<TSaved> Saved;

  void UpdateVisible();
  TRect Surface() const { return {0, 0, Buffer.Width, Buffer.Height}; }
  TRect ToDevice(TRect R) const {
    OffsetRect(R, -Org.X, -Org.Y);
    return R;
  }
  // Visible rectangles within device rectangle R.
  std::vector<TRect> VisibleIn(const TRect& R) const;

  void FillSpan(const std::vector<TRect>& Clip, int Y, int X0, int X1, uint32_t Color,
                TPenMode Mode);
  void FillSpan(int Y, int X0, int X1, uint32_t Color, TPenMode Mode = pmCopy) {
    FillSpan(Visible, Y, X0, X1, Color, Mode);
  }
  void Plot(const std::vector<TRect>& Clip, int X, int Y, uint32_t Color, TPenMode Mode);
  void Plot(int X, int Y, uint32_t Color, TPenMode Mode = pmCopy) {
    Plot(Visible, X, Y, Color, Mode);
  }
  // Fills device rectangle R with a colour, clipped.
  void Fill(const TRect& R, uint32_t Color, TPenMode Mode = pmCopy);
  // The brush's colour at device pixel (X, Y): Solid, or the pattern's background (1 bits)
  // and text (0 bits) colours for a pattern brush.
  uint32_t BrushPixel(int X, int Y, uint32_t Solid) const;
  // A span and a rectangle painted with the brush.
  void BrushSpan(int Y, int X0, int X1, uint32_t Solid, TPenMode Mode = pmCopy);
  void BrushFill(const TRect& R, uint32_t Solid, TPenMode Mode = pmCopy);
};

// The RGB value a colour stands for on the canvas.
inline uint32_t RgbOf(TColor Color) { return static_cast<uint32_t>(ColorToRGB(Color)) & 0xFFFFFF; }
