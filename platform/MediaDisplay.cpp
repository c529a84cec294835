/*
 * Scales whatever bitmap content the frame holds when painting happens, so a changed frame shows
 * only once the window is invalidated.
 */
#include "platform/MediaDisplay.h"

#include "framework/Bitmap.h"

TMediaDisplay::TMediaDisplay(TComponent* AOwner)
    : TCustomControl(AOwner), FFrame(std::make_unique<TBitmap>()) {}

TMediaDisplay::~TMediaDisplay() = default;

void TMediaDisplay::Paint() {
  if (FFrame->Empty()) {
    Canvas()->Brush()->SetColor(clBlack);
    Canvas()->FillRect(ClientRect());
    return;
  }
  Canvas()->StretchDraw(ClientRect(), FFrame.get());
}
