#pragma once
// What a drag carries: where the pointer is, which control is under it and whether it took
// the drop, the picture that follows the pointer and the pointer shape. A control that starts
// a drag without handing an object of its own is dragged as a TDragControlObject.

#include "framework/Control.h"

class TDragImageList;

class TDragObject : public TObject {
  FW_CLASS(TDragObject, TObject)
 public:
  // The pointer, in screen coordinates.
  TPoint DragPos;
  // The control under the pointer and the pointer in its client coordinates; nil for none.
  TControl* DragTarget = nullptr;
  TPoint DragTargetPos;
  // Set when the drag has ended with a drop that the target accepted.
  bool Dropped = false;

  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y) {
    return Accepted ? crDrag : crNoDrop;
  }
  // A control that changes what lies under the picture hides it first and shows it after.
  void HideDragImage();
  void ShowDragImage();
};

class TDragControlObject : public TDragObject {
  FW_CLASS(TDragControlObject, TDragObject)
 public:
  explicit TDragControlObject(TControl* AControl) : Control(AControl) {}
  TControl* Control;

  TDragImageList* GetDragImages() override { return Control->GetDragImages(); }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override {
    return Accepted ? Control->DragCursor() : crNoDrop;
  }
};

// The Source the drag events name: the dragged control of a TDragControlObject, else the
// drag object itself.
TObject* DragSourceOf(TDragObject* DragObject);
