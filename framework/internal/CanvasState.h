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
    int MirrorWidth;
    TPoint PenPos;
    bool Clipped;
    TRegion Clip;
    int BkMode;
    TColor BkColor;
    TColor TextColor;
    uint32_t TextFlags;
  };

  TPixelBuffer Buffer;
  TPoint Org;
  // Mirrored layout when positive: logical edge x lies at device edge MirrorWidth - x, so
  // logical pixel column x is device column MirrorWidth - 1 - x. Text keeps reading forward.
  int MirrorWidth = 0;
  TPoint PenPos;
  bool Clipped = false;
  TRegion Clip;                // device coordinates, in force when Clipped
  std::vector<TRect> Visible;  // the surface within the clip
  int BkMode = OPAQUE;
  TColor BkColor = clWhite;
  TColor TextColor = clBlack;
  uint32_t TextFlags = 0;  // ETO_ flags
  int BreakExtra = 0;      // SetTextJustification: pixels spread over the blanks
  int BreakCount = 0;
  int PenPhase = 0;  // position in the dash pattern of connected lines
  std::optional<std::array<uint8_t, 8>> BrushPattern;  // of a pattern brush
  std::vector<TSaved> Saved;

  void UpdateVisible();
  TRect Surface() const { return {0, 0, Buffer.Width, Buffer.Height}; }
  bool Mirrored() const { return MirrorWidth > 0; }
  TRect ToDevice(TRect R) const {
    OffsetRect(R, -Org.X, -Org.Y);
    return Mirrored() ? TRect{MirrorWidth - R.Right, R.Top, MirrorWidth - R.Left, R.Bottom} : R;
  }
  TRect ToLogical(TRect R) const {
    if (Mirrored()) R = {MirrorWidth - R.Right, R.Top, MirrorWidth - R.Left, R.Bottom};
    OffsetRect(R, Org.X, Org.Y);
    return R;
  }
  // The device pixel of logical pixel P.
  TPoint ToDevicePixel(TPoint P) const {
    const int x = P.X - Org.X;
    return {Mirrored() ? MirrorWidth - 1 - x : x, P.Y - Org.Y};
  }
  // Shapes whose pixels a reflection would not reproduce (lines, polygons, dotted and
  // bevelled frames) are worked out in unreflected device coordinates and written through
  // TReflecting, so that a mirrored canvas shows their exact mirror image.
  TRect ToUnreflected(TRect R) const {
    OffsetRect(R, -Org.X, -Org.Y);
    return R;
  }
  TPoint ToUnreflected(TPoint P) const { return {P.X - Org.X, P.Y - Org.Y}; }
  // While set, the writes below reflect device x over MirrorWidth.
  bool ReflectWrites = false;
  // The device left edge of a run of Width pixels that starts at logical X: text and other
  // runs that keep their own direction are placed mirrored, not turned round.
  int RunToDevice(int X, int Width) const {
    const int x = X - Org.X;
    return Mirrored() ? MirrorWidth - x - Width : x;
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

// Reflects the canvas state's pixel writes while it lives, when the canvas is mirrored.
class TReflecting {
 public:
  explicit TReflecting(TCanvas::TState& S) : FState(S), FSaved(S.ReflectWrites) {
    S.ReflectWrites = S.Mirrored();
  }
  ~TReflecting() { FState.ReflectWrites = FSaved; }
  TReflecting(const TReflecting&) = delete;
  TReflecting& operator=(const TReflecting&) = delete;

 private:
  TCanvas::TState& FState;
  bool FSaved;
};

// The RGB value a colour stands for on the canvas.
inline uint32_t RgbOf(TColor Color) { return static_cast<uint32_t>(ColorToRGB(Color)) & 0xFFFFFF; }
