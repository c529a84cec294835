/*
 * Does set arithmetic on pixel areas by cutting them into horizontal bands. The top and bottom
 * edges of the input rectangles bound the bands; within a band, coverage is a sorted list of
 * half-open x-intervals, so an operation comes down to combining intervals band by band. The
 * result is turned back into rectangles, with touching intervals and equal neighbouring bands
 * joined. Shapes arrive as pixel spans and take the same path, which gives equal areas the same
 * list of rectangles, as comparing regions needs.
 */
#include "framework/Region.h"

#include <algorithm>

#include "framework/internal/Raster.h"

namespace {

using TIntervals = std::vector<std::pair<int, int>>;

struct TBand {
  int Top;
  int Bottom;
  TIntervals Intervals;
};

// Touching intervals join as well as overlapping ones, because the test is <=: (0, 5), (5, 8) and
// (10, 12) become (0, 8) and (10, 12). Sorting by left end first lets each interval be checked
// against the last merged one alone.
void MergeInto(TIntervals& Intervals) {
  std::sort(Intervals.begin(), Intervals.end());
  TIntervals merged;
  for (const auto& iv : Intervals) {
    if (!merged.empty() && iv.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, iv.second);
    else
      merged.push_back(iv);
  }
  Intervals.swap(merged);
}

// The covered x-intervals of Rects in every band between consecutive edges of Edges.
std::vector<TIntervals> SweepBands(std::vector<TRect> Rects, const std::vector<int>& Edges) {
  std::sort(Rects.begin(), Rects.end(),
            [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
  std::vector<TIntervals> bands(Edges.empty() ? 0 : Edges.size() - 1);
  std::vector<TRect> active;
  size_t next = 0;
  for (size_t k = 0; k < bands.size(); ++k) {
    const int y = Edges[k];
    while (next < Rects.size() && Rects[next].Top <= y) active.push_back(Rects[next++]);
    std::erase_if(active, [y](const TRect& r) { return r.Bottom <= y; });
    // A rectangle active at y fills the whole band down to the next edge, since Edges must hold
    // every top and bottom in Rects.
    for (const TRect& r : active) bands[k].push_back({r.Left, r.Right});
    MergeInto(bands[k]);
  }
  return bands;
}

bool Covers(const TIntervals& Intervals, int X) {
  for (const auto& iv : Intervals)
    if (X >= iv.first && X < iv.second) return true;
  return false;
}

bool Apply(TRegionCombine Op, bool A, bool B) {
  switch (Op) {
    case RGN_AND: return A && B;
    case RGN_OR: return A || B;
    case RGN_XOR: return A != B;
    case RGN_DIFF: return A && !B;
    default: return A;
  }
}

// Coverage by A or B changes only at an interval end, so testing the left end of each stretch
// decides all of it. For A = (0, 10), B = (4, 6) and RGN_DIFF, the ends 0, 4, 6, 10 give (0, 4)
// and (6, 10).
TIntervals CombineIntervals(const TIntervals& A, const TIntervals& B, TRegionCombine Op) {
  std::vector<int> xs;
  for (const auto& iv : A) xs.insert(xs.end(), {iv.first, iv.second});
  for (const auto& iv : B) xs.insert(xs.end(), {iv.first, iv.second});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  TIntervals result;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!Apply(Op, Covers(A, xs[i]), Covers(B, xs[i]))) continue;
    if (!result.empty() && result.back().second == xs[i])
      result.back().second = xs[i + 1];
    else
      result.push_back({xs[i], xs[i + 1]});
  }
  return result;
}

std::vector<int> EdgesOf(const std::vector<TRect>& Rects, std::vector<int> Edges = {}) {
  for (const TRect& r : Rects) Edges.insert(Edges.end(), {r.Top, r.Bottom});
  std::sort(Edges.begin(), Edges.end());
  Edges.erase(std::unique(Edges.begin(), Edges.end()), Edges.end());
  return Edges;
}

// Rectangles of the bands, joining vertically adjacent bands with equal intervals.
std::vector<TRect> Emit(const std::vector<int>& Edges, const std::vector<TIntervals>& Bands) {
  std::vector<TRect> rects;
  const TIntervals* previous = nullptr;
  size_t previousStart = 0;
  for (size_t k = 0; k < Bands.size(); ++k) {
    const TIntervals& iv = Bands[k];
    if (iv.empty()) {
      previous = nullptr;
      continue;
    }
    // A band equal to the one above adds no rectangles; those from previousStart on are stretched
    // down instead. An empty band has reset previous, so areas with a gap between them stay apart.
    if (previous && *previous == iv && rects[previousStart].Bottom == Edges[k]) {
      for (size_t i = previousStart; i < rects.size(); ++i) rects[i].Bottom = Edges[k + 1];
      continue;
    }
    previousStart = rects.size();
    for (const auto& [x0, x1] : iv) rects.push_back({x0, Edges[k], x1, Edges[k + 1]});
    previous = &iv;
  }
  return rects;
}

std::vector<TRect> RectsOfSpans(const std::vector<raster::TSpan>& Spans) {
  std::vector<TRect> rects;
  for (const auto& s : Spans)
    if (s.X1 > s.X0) rects.push_back({s.X0, s.Y, s.X1, s.Y + 1});
  return rects;
}

}  // namespace

TRegion::TRegion(const TRect& R) {
  if (!IsRectEmpty(R)) FRects.push_back(R);
}

TRegion TRegion::FromRects(std::span<const TRect> Rects) {
  std::vector<TRect> rects;
  for (const TRect& r : Rects)
    if (!IsRectEmpty(r)) rects.push_back(r);
  const std::vector<int> edges = EdgesOf(rects);
  TRegion region;
  region.FRects = Emit(edges, SweepBands(rects, edges));
  return region;
}

TRegion TRegion::FromPolygon(std::span<const TPoint> Points, TPolyFillMode Mode) {
  const auto rects = RectsOfSpans(raster::PolygonSpans(Points, Mode == WINDING));
  return FromRects(rects);
}

TRegion TRegion::FromEllipse(const TRect& R) {
  const auto rects = RectsOfSpans(raster::EllipseSpans(R));
  return FromRects(rects);
}

TRegion TRegion::FromRoundRect(const TRect& R, int CornerWidth, int CornerHeight) {
  const auto rects = RectsOfSpans(raster::RoundRectSpans(R, CornerWidth, CornerHeight));
  return FromRects(rects);
}

TRegion TRegion::Combine(const TRegion& A, const TRegion& B, TRegionCombine Op) {
  if (Op == RGN_COPY) return A;
  // Both regions are swept over one shared edge list, so that band k means the same rows in A and
  // in B.
  const std::vector<int> edges = EdgesOf(B.FRects, EdgesOf(A.FRects));
  const auto bandsA = SweepBands(A.FRects, edges);
  const auto bandsB = SweepBands(B.FRects, edges);
  std::vector<TIntervals> bands(bandsA.size());
  for (size_t k = 0; k < bands.size(); ++k) bands[k] = CombineIntervals(bandsA[k], bandsB[k], Op);
  TRegion region;
  region.FRects = Emit(edges, bands);
  return region;
}

bool TRegion::Contains(TPoint P) const {
  return std::any_of(FRects.begin(), FRects.end(), [P](const TRect& r) { return PtInRect(r, P); });
}

TRect TRegion::Box() const {
  TRect box;
  for (const TRect& r : FRects) UnionRect(box, box, r);
  return box;
}

void TRegion::Offset(int DX, int DY) {
  for (TRect& r : FRects) OffsetRect(r, DX, DY);
}

TRegion TRegion::Mirrored(int Width) const {
  std::vector<TRect> rects;
  // Left and right swap roles to keep Left below Right: with Width 100, 10 to 30 becomes 70 to 90.
  // The order within a band reverses, so FromRects rebuilds the list.
  for (const TRect& r : FRects) rects.push_back({Width - r.Right, r.Top, Width - r.Left, r.Bottom});
  return FromRects(rects);
}
