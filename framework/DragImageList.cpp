/*
 * Keeps a picture of one list image at the pointer during a drag. Changes to the image, position
 * or visibility are stored first, then Present rebuilds or clears the overlay from them. ShownList
 * is shared by all lists: BeginDrag ends another list's drag before taking over, and EndDrag
 * clears it, also on destruction, so it never points to a freed list.
 */
#include "framework/DragImageList.h"

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/internal/DragOverlay.h"

namespace {

// The list whose image is on the screen; only one drags at a time.
TDragImageList* ShownList = nullptr;

}  // namespace

TDragImageList::~TDragImageList() { EndDrag(); }

bool TDragImageList::SetDragImage(int Index, int HotSpotX, int HotSpotY) {
  if (Index < 0 || Index >= Count()) return false;
  FDragIndex = Index;
  FHotSpot = {HotSpotX, HotSpotY};
  if (FDragging) Present();
  return true;
}

bool TDragImageList::BeginDrag(int X, int Y) {
  // Index 0 is the initial choice, so this also refuses an empty list.
  if (FDragIndex >= Count()) return false;
  if (ShownList && ShownList != this) ShownList->EndDrag();
  ShownList = this;
  FDragging = true;
  FVisible = true;
  FPos = {X, Y};
  Present();
  return true;
}

bool TDragImageList::DragMove(int X, int Y) {
  if (!FDragging) return false;
  if (FPos == TPoint{X, Y}) return true;
  // The position is kept even while the image is hidden, so ShowDragImage brings it back at the
  // latest point.
  FPos = {X, Y};
  Present();
  return true;
}

void TDragImageList::EndDrag() {
  if (!FDragging) return;
  FDragging = false;
  FVisible = false;
  if (ShownList == this) {
    ShownList = nullptr;
    SetDragOverlay(nullptr, nullptr, {});
  }
}

void TDragImageList::HideDragImage() {
  if (!FDragging || !FVisible) return;
  FVisible = false;
  Present();
}

void TDragImageList::ShowDragImage() {
  if (!FDragging || FVisible) return;
  FVisible = true;
  Present();
}

// The image goes to the screen with its transparent parts left out.
void TDragImageList::Present() {
  if (!FVisible || FDragIndex >= Count()) {
    SetDragOverlay(nullptr, nullptr, {});
    return;
  }
  TBitmap image, mask;
  image.SetPixelFormat(pf24bit);
  image.SetSize(Width(), Height());
  // Pixels the image does not cover stay black; the mask drawn below tells them apart from black
  // parts of the image.
  image.Canvas()->Brush()->SetColor(clBlack);
  image.Canvas()->FillRect(Rect(0, 0, Width(), Height()));
  mask.SetPixelFormat(pf24bit);
  mask.SetSize(Width(), Height());
  DrawImage(image.Canvas(), FDragIndex, 0, 0, 0, 0, CLR_NONE, ILD_NORMAL);
  DrawImage(mask.Canvas(), FDragIndex, 0, 0, 0, 0, CLR_NONE, ILD_MASK);
  // The overlay is placed by its top-left corner: pointer (200, 150) with hot spot (10, 5) gives
  // (190, 145).
  SetDragOverlay(&image, &mask, {FPos.X - FHotSpot.X, FPos.Y - FHotSpot.Y});
}

void ImageList_EndDrag() {
  if (ShownList) ShownList->EndDrag();
}
