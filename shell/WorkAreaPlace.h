#pragma once
// Where a window's frame is kept on the screen: the place start-up gives a saved window and
// the end of the session saves for it.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Types.h"

// Frame's top left moved onto the work area as far as the frame fits there; a frame larger
// than the work area keeps its title bar and left edge on it.
inline TPoint PlaceOnWorkArea(const TRect& Frame) {
  const TRect area = Screen->WorkAreaRect();
  return {std::max(area.Left, std::min(Frame.Left, area.Right - Frame.Width())),
          std::max(area.Top, std::min(Frame.Top, area.Bottom - Frame.Height()))};
}
