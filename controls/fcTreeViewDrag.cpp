// Dragging nodes of the fc tree view: the tree control reports that the pressed mouse moved
// far enough, the pressed node is then dragged with a picture of itself, and while something
// is dragged over the tree the node under the pointer shows as the drop target.

#include <memory>

#include "controls/fcTreeView.h"
#include "framework/DragImageList.h"
#include "framework/DragObject.h"

void TfcCustomTreeView::SetDragMode(TDragMode Value) {
  if (Value != DragMode()) ChangeStyle(TVS_DISABLEDRAGDROP, Value == dmManual);
  TCommonTreeView::SetDragMode(Value);
}

TDragImageList* TfcCustomTreeView::GetDragImages() {
  return FDragImage && FDragImage->Count() > 0 ? FDragImage.get() : nullptr;
}

bool TfcCustomTreeView::IsAutomaticDragPress(const TMessage& Message) const {
  bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
  return press && DragMode() == dmAutomatic && DragKind() == dkDrag && !Dragging() &&
         !ComponentState().Contains(csDesigning) && !IsScrollBarMessage(Message);
}

// The node at the press becomes the focused and selected one and is dragged once the mouse
// has moved on by the drag threshold.
void TfcCustomTreeView::StartNodeDrag() {
  if (DragMode() == dmAutomatic && DragKind() == dkDrag) {
    if (TfcTreeNode* node = GetNodeAt(FDragPoint.X, FDragPoint.Y)) {
      node->SetFocused(true);
      node->SetSelected(true);
      BeginDrag(false);
    }
  }
  DragNode = nullptr;
}

// The picture is the tree control's own one of the node, with its hot spot near its corner.
void TfcCustomTreeView::DoStartDrag(TDragObject*& DragObject) {
  TCommonTreeView::DoStartDrag(DragObject);
  TfcTreeNode* node = DragNode;
  if (!node) {
    TPoint p = ScreenToClient(GetCursorPos());
    node = GetNodeAt(p.X, p.Y);
  }
  SavedDropTarget = nullptr;
  DragNode = nullptr;
  std::unique_ptr<TBitmap> picture = node ? CreateDragImage(node->ItemId) : nullptr;
  if (!picture) return;
  if (!FDragImage) {
    FDragImage = std::make_unique<TDragImageList>(nullptr);
    FDragImage->SetWidth(32);
    FDragImage->SetHeight(32);
  }
  FDragImage->Clear();
  FDragImage->SetWidth(picture->Width());
  FDragImage->SetHeight(picture->Height());
  FDragImage->Add(picture.get(), nullptr);
  FDragImage->SetDragImage(0, 2, 2);
}

void TfcCustomTreeView::DoEndDrag(TObject* Target, int X, int Y) {
  TCommonTreeView::DoEndDrag(Target, X, Y);
  SavedDropTarget = nullptr;
}

// The drop target follows the pointer before the drag events fire, so that their handlers
// find it under the point. Leaving keeps it aside, and coming back over it shows it again.
void TfcCustomTreeView::CMDrag(TMessage& Message) {
  TDragRec* rec = Message.DragRec();
  switch (Message.DragMessage()) {
    case dmDragEnter:
    case dmDragMove: DragOverNode(rec->Source, ScreenToClient(rec->Pos)); break;
    case dmDragLeave:
      rec->Source->HideDragImage();
      SavedDropTarget = DropTarget();
      SetDropTarget(nullptr);
      rec->Source->ShowDragImage();
      break;
    case dmDragDrop: SavedDropTarget = nullptr; break;
  }
  TCommonTreeView::CMDrag(Message);
}

void TfcCustomTreeView::DragOverNode(TDragObject* Source, TPoint P) {
  TfcTreeNode* node = GetNodeAt(P.X, P.Y);
  if (!node || (node == DropTarget() && node != SavedDropTarget)) return;
  SavedDropTarget = nullptr;
  Source->HideDragImage();
  SetDropTarget(node);
  Source->ShowDragImage();
}
