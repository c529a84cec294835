#pragma once
// Device contexts of windows: a canvas that draws straight onto a windowed control's
// surface, outside the control's own painting, each drawing shown on the screen at once.
// The control's next paint draws over it, as a window's paint does. The canvas stays valid
// while the control keeps its size; it belongs to the caller until ReleaseDC.

class TCanvas;
class TWinControl;

// Makes the control's window first when needed; nil for a control of no size.
TCanvas* GetWindowDC(TWinControl* Control);
void ReleaseDC(TWinControl* Control, TCanvas* DC);
