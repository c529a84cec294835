#pragma once
// Drawing routines the library's controls share: cell text, dotted lines, focus frames
// and the faces of the ellipsis and drop-down buttons.

#include <string>

#include "framework/Canvas.h"
#include "framework/Control.h"
#include "framework/ControlTypes.h"
#include "framework/SpeedButton.h"

// Options of DrawCellText.
enum : int {
  dcShowPrefix = 0x01,   // "&" marks an accelerator instead of standing for itself
  dcEndEllipsis = 0x02,  // one line, cut with "..." (no word wrap)
  dcWordWrap = 0x04,     // wraps at word boundaries unless the cell holds only one line
  dcNoFill = 0x10,       // paints the text over the background that is there
  dcVCenter = 0x20,      // one line, centred vertically
};

// Draws Text in Rect at the offsets DX, DY (left, right less 2, or centred), filling Rect
// with the canvas brush first unless Options has dcNoFill.
void DrawCellText(TCanvas* Canvas, const TRect& Rect, int DX, int DY, const std::string& Text,
                  TAlignment Alignment, int Options);
// Every second pixel of the line from P1 towards P2, in the pen colour.
void DrawDottedLine(TCanvas* Canvas, TPoint P1, TPoint P2);
// The face of an ellipsis button: a raised edge (unless NoEdge; flat while down, not
// filled when Transparent) and three black squares in a row at mid height, one pixel
// further right and down while the button is down. Enabled does not change the face.
void DrawEllipsisButtonFace(TCanvas* Canvas, const TRect& Rect, TButtonState State, bool Enabled,
                            bool NoEdge, bool Transparent, TControlState ControlState);
// The face of a drop-down button: the system's combo-box arrow, inactive when disabled,
// pushed and flat while pressed (a copy painted for a cell always shows it up).
void DrawDropDownButtonFace(TCanvas* Canvas, const TRect& Rect, TButtonState State,
                            TControlState ControlState, bool Enabled);
// A highlight-coloured frame with a focus rectangle on it; the canvas's brush style, pen
// colour and text colour are kept.
void DrawFocusFrame(TCanvas* Canvas, const TRect& Rect);
// True when one line of text drawn with Flags, with the cell's borders, fills Rect's height.
bool IsSingleLineCell(TCanvas* Canvas, const TRect& Rect, uint32_t Flags);
