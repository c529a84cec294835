#pragma once
// The screen as a picture source: the size of the primary screen and 24-bit copies of
// rectangles of it, for the "Desktop" video source. Without a screen (the offscreen
// platform) the picture is black at the platform's screen size. GUI thread only.

class TBitmap;

class TScreenGrab {
 public:
  int Width() const;
  int Height() const;
  // Makes Dest a 24-bit W x H copy of the screen rectangle whose top-left corner is (X, Y).
  // Only the part on the screen is copied; the rest of Dest is black. A side of 0 or less
  // leaves Dest empty.
  void CopyRect(int X, int Y, int W, int H, TBitmap& Dest) const;

  // For tests: Picture (copied) stands in for the screen; nullptr gives the screen back.
  static void SetTestScreen(const TBitmap* Picture);
};
