#pragma once
// An area of pixels made of rectangles: built from a rectangle, a polygon, an ellipse or a
// rounded rectangle, combined with others, tested for points and moved. Used for clipping
// and for the shapes of windows.

#include <span>
#include <vector>

#include "framework/Types.h"

// How two regions combine.
enum TRegionCombine { RGN_AND = 1, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY };
// Which points a self-overlapping polygon holds: odd crossings, or non-zero winding.
enum TPolyFillMode { ALTERNATE = 1, WINDING };

class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& R);

  static TRegion FromRects(std::span<const TRect> Rects);
  // Pixels whose centres lie inside the polygon (the last point joins the first).
  static TRegion FromPolygon(std::span<const TPoint> Points, TPolyFillMode Mode);
  // The ellipse inscribed in R.
  static TRegion FromEllipse(const TRect& R);
  // R with its corners rounded by quarter ellipses CornerWidth wide and CornerHeight high.
  static TRegion FromRoundRect(const TRect& R, int CornerWidth, int CornerHeight);

  // A op B; RGN_COPY gives A.
  static TRegion Combine(const TRegion& A, const TRegion& B, TRegionCombine Op);

  bool Empty() const { return FRects.empty(); }
  bool Contains(TPoint P) const;
  bool Contains(int X, int Y) const { return Contains(TPoint{X, Y}); }
  // The smallest rectangle holding the region ((0, 0, 0, 0) when empty).
  TRect Box() const;
  void Offset(int DX, int DY);
  // The region reflected about the vertical line x = Width / 2 (x becomes Width - x).
  TRegion Mirrored(int Width) const;
  // Disjoint rectangles, top to bottom and left to right within a band of equal rows.
  const std::vector<TRect>& Rects() const { return FRects; }
  bool operator==(const TRegion&) const = default;

 private:
  std::vector<TRect> FRects;
};
