/*
 * Turns a set of frame sides and a style into the flags for the canvas's DrawEdge, and works out
 * the geometry that goes with such a frame. The functions keep no state. IsThinFrameStyle tells
 * thin styles from thick ones for both the text offsets and the margins, so a new style has to be
 * placed there as well as in EdgeOf.
 */
#include "framework/EditFrameStyle.h"

#include "framework/Canvas.h"
#include "framework/FontEngine.h"
#include "framework/SystemMetrics.h"

namespace {

// The edge and the extra flag that give each style its look.
void EdgeOf(TEditFocusStyle Style, uint32_t& Edge, uint32_t& Extra) {
  Extra = 0;
  switch (Style) {
    case efsFrameBox:
      Edge = EDGE_SUNKEN;
      Extra = BF_MONO;
      return;
    case efsFrameSunken: Edge = EDGE_SUNKEN; return;
    case efsFrameRaised: Edge = EDGE_RAISED; return;
    case efsFrameEtched: Edge = EDGE_ETCHED; return;
    case efsFrameBump: Edge = EDGE_BUMP; return;
    case efsFrameSingle:
      Edge = BDR_SUNKENOUTER;
      Extra = BF_MONO;
      return;
  }
  // A value outside the enum is drawn sunken.
  Edge = EDGE_SUNKEN;
}

}  // namespace

uint8_t EditFrameSidesToByte(TEditFrameEnabledSet Sides) {
  uint8_t value = 0;
  for (int side = efLeftBorder; side <= efBottomBorder; ++side)
    if (Sides.Contains(static_cast<TEditFrameEnabledType>(side))) value |= 1u << side;
  return value;
}

TEditFrameEnabledSet EditFrameSidesFromByte(uint8_t Value) {
  // Bits above the four sides are ignored: 0x15 gives left and right.
  TEditFrameEnabledSet sides;
  for (int side = efLeftBorder; side <= efBottomBorder; ++side)
    if (Value & (1u << side)) sides.Include(static_cast<TEditFrameEnabledType>(side));
  return sides;
}

uint32_t EditFrameEdgeSides(TEditFrameEnabledSet Sides) { return EditFrameSidesToByte(Sides); }

bool IsThinFrameStyle(TEditFocusStyle Style) {
  return Style == efsFrameBox || Style == efsFrameSingle;
}

void DrawEditFrameSides(TCanvas* Canvas, TRect R, TEditFrameEnabledSet Sides,
                        TEditFocusStyle Style) {
  uint32_t sides = EditFrameEdgeSides(Sides);
  if (!sides) return;
  uint32_t edge, extra;
  EdgeOf(Style, edge, extra);
  Canvas->DrawEdge(R, edge, sides | extra);
}

void EditFrameTextOffsets(TEditFrameEnabledSet Sides, TEditFocusStyle Style, int& X, int& Y) {
  const bool thin = IsThinFrameStyle(Style);
  X = !Sides.Contains(efLeftBorder) ? 1 : thin ? 2 : 3;
  Y = Sides.Contains(efTopBorder) && !thin ? 3 : 2;
}

void EditFrameMargins(TEditFrameEnabledSet FocusSides, TEditFocusStyle FocusStyle, TRect& R) {
  // Left and top are set outright but the right edge is moved, so R must come in with its right
  // edge filled in. From a right edge of 100, all sides give 2, 2 and 99 for the box style, 3, 3
  // and 98 for sunken.
  if (IsThinFrameStyle(FocusStyle)) {
    R.Left = 2;
    R.Top = 2;
    if (FocusSides.Contains(efRightBorder) && FocusStyle == efsFrameBox) R.Right -= 1;
    return;
  }
  R.Top = 3;
  if (!FocusSides.Contains(efLeftBorder))
    R.Left = 1;
  else
    R.Left = FocusStyle == efsFrameSunken || FocusStyle == efsFrameBump ? 3 : 2;
  R.Right -= 2;
}

int EditFrameHeight(const TFont& Font, bool NoBorder, bool Ctl3D, int Adjust) {
  int extra = NoBorder ? 6 : GetSystemMetrics(SM_CYBORDER) * (Ctl3D ? 8 : 6);
  return FontMetrics(Font).Height + extra + Adjust;
}
