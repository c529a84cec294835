#pragma once
// Scan conversion and pixel arithmetic shared by the canvas and regions: the rows of shapes,
// the pixels of a line, pixel access in every bitmap format, and raster operations.

#include <cstdint>
#include <span>
#include <vector>

#include "framework/Canvas.h"
#include "framework/Types.h"

namespace raster {

// Pixels X0 <= x < X1 of row Y.
struct TSpan {
  int Y = 0;
  int X0 = 0;
  int X1 = 0;
};

// Rows of the ellipse inscribed in R (pixel centres strictly inside), one span per row.
std::vector<TSpan> EllipseSpans(const TRect& R);
std::vector<TSpan> RoundRectSpans(const TRect& R, int CornerWidth, int CornerHeight);
// Spans of the pixels whose centres lie inside the polygon, sorted by row then column.
std::vector<TSpan> PolygonSpans(std::span<const TPoint> Points, bool Winding);
// The outline of a shape given by one span per row: the pixels within Width pixels of
// its border (Inside receives the rest).
void SplitOutline(const std::vector<TSpan>& Shape, int Width, std::vector<TSpan>& Outline,
                  std::vector<TSpan>& Inside);

// Calls Plot(x, y) for every pixel of the line from A towards B, B excluded.
template <typename F>
void LinePixels(TPoint A, TPoint B, F&& Plot) {
  int dx = B.X - A.X, dy = B.Y - A.Y;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  int x = A.X, y = A.Y;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      Plot(x, y);
      if (err > 0 || (err == 0 && sx < 0)) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      Plot(x, y);
      if (err > 0 || (err == 0 && sy < 0)) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      y += sy;
    }
  }
}

// Colours here are 0x00BBGGRR values (TColor layout).
uint32_t ReadPixel(const TPixelBuffer& Buffer, int X, int Y);
void WritePixel(const TPixelBuffer& Buffer, int X, int Y, uint32_t Color);
// The table entry closest to Color (lowest index on ties), and writing an index directly.
int NearestIndex(const TPixelBuffer& Buffer, uint32_t Color);
void WriteIndex(const TPixelBuffer& Buffer, int X, int Y, int Index);

// Binary raster operation of a pen mode: pen P against destination D.
uint32_t Rop2(TPenMode Mode, uint32_t P, uint32_t D);
// Ternary raster operation (bits 16..23 of Rop): brush P, source S, destination D.
uint32_t Rop3(TCopyMode Rop, uint32_t P, uint32_t S, uint32_t D);
// True when the operation reads the source / the destination.
bool RopUsesSource(TCopyMode Rop);
bool RopUsesDest(TCopyMode Rop);

}  // namespace raster
