#pragma once
// How a window that lets its parent show through gets the parent's pixels: every window here
// has a surface of its own, so the part of the parent's surface that lies under the window
// is copied in before the window paints over it.

class TCanvas;
class TWinControl;

// Copies what the parent shows under Control (the parent's own painting and its graphic
// children) into DC, at the control's client origin; the parent's pending paint runs first.
// Nothing without a parent or before the parent has a window.
void PaintParentBackground(TWinControl* Control, TCanvas* DC);
