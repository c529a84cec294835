#pragma once
// The window a media player shows its movie in: a child of the player's display control that
// paints the current frame stretched over itself.

#include <memory>

#include "framework/WinControl.h"

class TBitmap;

class TMediaDisplay : public TCustomControl {
  FW_CLASS(TMediaDisplay, TCustomControl)
 public:
  explicit TMediaDisplay(TComponent* AOwner);
  ~TMediaDisplay() override;

  // The picture shown; replaced by the player at each frame it shows.
  TBitmap& Frame() { return *FFrame; }

 protected:
  // The frame stretched over the window; black while there is none.
  void Paint() override;

 private:
  std::unique_ptr<TBitmap> FFrame;
};
