#pragma once
// An image list one image of which follows the pointer while something is dragged: drawn
// over every window of the program with its hot spot on the pointer. Only one image drags at
// a time.

#include "framework/ImageList.h"
#include "framework/Types.h"

class TDragImageList : public TCustomImageList {
  FW_CLASS(TDragImageList, TCustomImageList)
 public:
  using TCustomImageList::TCustomImageList;
  // A list freed while its image is shown takes the image away.
  ~TDragImageList() override;

  // The image that is dragged and the point of it that sits on the pointer; false for an
  // index outside the list.
  bool SetDragImage(int Index, int HotSpotX, int HotSpotY);
  TPoint DragHotspot() const { return FHotSpot; }

  // Starts showing the drag image with its hot spot at the screen point X, Y; false without
  // an image.
  bool BeginDrag(int X, int Y);
  // Moves the shown image so that its hot spot is at the screen point X, Y.
  bool DragMove(int X, int Y);
  void EndDrag();
  bool Dragging() const { return FDragging; }
  void HideDragImage();
  void ShowDragImage();

 private:
  void Present();

  int FDragIndex = 0;
  TPoint FHotSpot;
  TPoint FPos;
  bool FDragging = false;
  bool FVisible = false;
};

// Ends the drag of whichever list shows its image.
void ImageList_EndDrag();
