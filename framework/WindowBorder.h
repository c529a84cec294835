#pragma once
// The borders that window styles ask for, drawn by the control inside its own bounds: one
// dark pixel for WS_BORDER, a sunken two-pixel edge for WS_EX_CLIENTEDGE. The client area of
// such a control lies within its border.

#include <cstdint>
#include <functional>

#include "framework/Types.h"

class TCanvas;

int BorderWidthOf(uint32_t Style, uint32_t ExStyle);
// Draws the border of a window of that style along the edges of Bounds.
void PaintBorder(TCanvas* Canvas, const TRect& Bounds, uint32_t Style, uint32_t ExStyle);
// Runs Paint with the canvas origin moved past a border of Inset pixels and clipping to
// Client, the client rectangle; the canvas state comes back even when Paint throws.
void PaintInsideBorder(TCanvas* Canvas, int Inset, const TRect& Client,
                       const std::function<void()>& Paint);
