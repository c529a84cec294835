#pragma once
// The drawn frame that edit-like controls may show in place of their border: which sides are
// drawn and in which edge style, for the focused and for the unfocused state. Both control
// libraries frame their edits this way; the settings and the geometry they imply (where the
// text starts, the formatting margins, the height an auto-sized edit needs) are one thing and
// live here, while each library's frame object decides when to draw and repaint.

#include <cstdint>

#include "framework/Set.h"
#include "framework/Types.h"

class TCanvas;
class TFont;

// Stored in one byte each; the set keeps element n in bit n, which is also the edge-side flag
// of that side (BF_LEFT 1, BF_TOP 2, BF_RIGHT 4, BF_BOTTOM 8).
enum TEditFrameEnabledType { efLeftBorder, efTopBorder, efRightBorder, efBottomBorder };
using TEditFrameEnabledSet = TSet<TEditFrameEnabledType>;
enum TEditFocusStyle {
  efsFrameBox,
  efsFrameSunken,
  efsFrameRaised,
  efsFrameEtched,
  efsFrameBump,
  efsFrameSingle
};

constexpr TEditFrameEnabledSet AllEditFrameSides{efLeftBorder, efTopBorder, efRightBorder,
                                                 efBottomBorder};

// The set as its byte (element n in bit n) and back.
uint8_t EditFrameSidesToByte(TEditFrameEnabledSet Sides);
TEditFrameEnabledSet EditFrameSidesFromByte(uint8_t Value);
// The edge-side flags (BF_*) of a set.
uint32_t EditFrameEdgeSides(TEditFrameEnabledSet Sides);

// The one-pixel styles (box and single); the others are two pixels thick.
bool IsThinFrameStyle(TEditFocusStyle Style);
// Draws the sides of R in the style's edge (DrawEdge); nothing for an empty set.
void DrawEditFrameSides(TCanvas* Canvas, TRect R, TEditFrameEnabledSet Sides,
                        TEditFocusStyle Style);
// Where the text starts inside a frame of these sides and style, before the frame's own
// offsets are added.
void EditFrameTextOffsets(TEditFrameEnabledSet Sides, TEditFocusStyle Style, int& X, int& Y);
// The formatting rectangle of an edit inside a frame of the focus sides and style: the left
// and top edges are set, the right edge moved in.
void EditFrameMargins(TEditFrameEnabledSet FocusSides, TEditFocusStyle FocusStyle, TRect& R);
// The height of an auto-sized framed edit in Font: the text height plus the border allowance
// (6 without a border, else 8 one-pixel borders for a sunken look or 6 for a flat one) plus
// Adjust.
int EditFrameHeight(const TFont& Font, bool NoBorder, bool Ctl3D, int Adjust);
