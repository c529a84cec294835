#pragma once
// Sizes of the system's window parts, asked for by index as controls lay themselves out.

constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
// Width of the thumb of a horizontal scroll bar.
constexpr int SM_CXHTHUMB = 10;
// The caption bar and the frame of a window with a dialog border. The window manager draws
// both outside the form here; these fixed sizes keep a layout that subtracts them the same on
// every desktop and off screen.
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
// How far the pressed mouse moves before a control takes it for a drag.
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

// The size in pixels; 0 for an index not listed above.
int GetSystemMetrics(int Index);
