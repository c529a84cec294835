// Dragging in TControl: one drag at a time, inside the program. The dragged control holds
// the mouse; its moves go to the control under the pointer as CM_DRAG messages (enter, move,
// leave), the release drops on that control when it accepted, and the dragged control hears
// the end. There is no drag to or from other programs.

#include <cstdlib>
#include <memory>
#include <utility>

#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/DragImageList.h"
#include "framework/DragObject.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/internal/DragOverlay.h"

namespace {

struct TActiveDrag {
  TControl* Control = nullptr;
  TDragObject* Object = nullptr;
  // The object made for a control whose OnStartDrag handed none.
  std::unique_ptr<TDragObject> OwnObject;
  TPoint StartPos;
  int Threshold = DefaultDragThreshold;
  // The pointer has moved past the threshold (or the drag started at once).
  bool Started = false;
  TControl* Target = nullptr;
  bool Accepted = false;
};

TActiveDrag Drag;

// While a drag's end is told: its target and dragged control, nil once freed.
TControl* EndingTarget = nullptr;
TControl* EndingControl = nullptr;

bool IsMouseMessage(unsigned Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST; }

// The enabled control under a screen point.
TControl* FindDragTarget(TPoint Pos) {
  TControl* control = FindControlAtScreen(Pos);
  return control && control->Enabled() ? control : nullptr;
}

bool SendDrag(TControl* Target, TDragMessage Kind, TPoint Pos) {
  TDragRec rec{Pos, Drag.Object};
  return Target->Perform(CM_DRAG, Kind, PointerParam(&rec)) != 0;
}

// The picture follows the pointer over controls that show it and hides elsewhere.
void PlaceDragImage(TPoint Pos) {
  TDragImageList* images = Drag.Object->GetDragImages();
  if (!images) return;
  if (!images->Dragging() && !images->BeginDrag(Pos.X, Pos.Y)) return;
  images->DragMove(Pos.X, Pos.Y);
  if (Drag.Target && Drag.Target->ControlStyle.Contains(csDisplayDragImage))
    images->ShowDragImage();
  else
    images->HideDragImage();
}

}  // namespace

TObject* DragSourceOf(TDragObject* DragObject) {
  if (auto* control = dynamic_cast<TDragControlObject*>(DragObject)) return control->Control;
  return DragObject;
}

void TDragObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}

void TDragObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}

bool TControl::Dragging() const { return Drag.Control == this; }

void TControl::BeginDrag(bool Immediate, int Threshold) {
  if (Drag.Control) return;
  Drag = {};
  Drag.Control = this;
  Drag.StartPos = GetCursorPos();
  Drag.Threshold = Threshold < 0 ? DefaultDragThreshold : Threshold;
  TDragObject* object = nullptr;
  DoStartDrag(object);
  // The handler may have ended the drag, or freed the control.
  if (Drag.Control != this) return;
  if (!object) {
    Drag.OwnObject = std::make_unique<TDragControlObject>(this);
    object = Drag.OwnObject.get();
  }
  Drag.Object = object;
  object->DragPos = Drag.StartPos;
  SetMouseCapture(true);
  if (Immediate) DragTo(Drag.StartPos);
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) DragDone(Drop);
}

// The dragged control's mouse goes to the drag; a left press on a control that drags
// automatically starts one.
bool TControl::DragMessage(TMessage& Message) {
  if (Drag.Control != this || !Drag.Object) {
    bool press = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
    if (!press || FDragMode != dmAutomatic || FDragKind != dkDrag || Drag.Control ||
        ComponentState().Contains(csDesigning))
      return false;
    BeginDrag(false);
    return true;
  }
  if (Message.Msg == WM_CANCELMODE || (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE)) {
    DragDone(false);
    return Message.Msg == WM_KEYDOWN;
  }
  if (!IsMouseMessage(Message.Msg) || Message.Msg == WM_MOUSEWHEEL) return false;
  TPoint pos = ClientToScreen({Message.XPos(), Message.YPos()});
  if (Message.Msg == WM_MOUSEMOVE)
    DragTo(pos);
  else if (Message.Msg == WM_LBUTTONUP)
    DragDone(true);
  else if (Message.Msg == WM_RBUTTONDOWN)
    DragDone(false);
  return true;
}

void TControl::DragTo(TPoint Pos) {
  TControl* control = Drag.Control;
  Drag.Object->DragPos = Pos;
  if (!Drag.Started) {
    if (std::abs(Pos.X - Drag.StartPos.X) < Drag.Threshold &&
        std::abs(Pos.Y - Drag.StartPos.Y) < Drag.Threshold)
      return;
    Drag.Started = true;
  }
  TControl* target = FindDragTarget(Pos);
  if (target != Drag.Target) {
    TControl* left = Drag.Target;
    Drag.Target = nullptr;
    Drag.Accepted = false;
    if (left) SendDrag(left, dmDragLeave, Pos);
    if (Drag.Control != control) return;
    Drag.Target = target;
    if (target) Drag.Accepted = SendDrag(target, dmDragEnter, Pos);
  }
  if (Drag.Control != control) return;
  if (Drag.Target) Drag.Accepted = SendDrag(Drag.Target, dmDragMove, Pos);
  if (Drag.Control != control) return;
  Drag.Object->DragTarget = Drag.Target;
  TPoint at = Drag.Target ? Drag.Target->ScreenToClient(Pos) : TPoint{};
  Drag.Object->DragTargetPos = at;
  Screen->SetCursor(Drag.Object->GetDragCursor(Drag.Accepted, at.X, at.Y));
  PlaceDragImage(Pos);
}

// The drag is over before the target and the dragged control hear of it, so that their
// handlers may start another one.
void TControl::DragDone(bool Drop) {
  TActiveDrag drag = std::move(Drag);
  Drag = {};
  ImageList_EndDrag();
  Screen->SetCursor(crDefault);
  if (drag.Control->MouseCapture()) drag.Control->SetMouseCapture(false);
  if (!drag.Object) return;
  bool dropped = Drop && drag.Started && drag.Target && drag.Accepted;
  TPoint at = drag.Target ? drag.Target->ScreenToClient(drag.Object->DragPos) : TPoint{};
  drag.Object->Dropped = dropped;
  EndingTarget = drag.Target;
  EndingControl = drag.Control;
  if (EndingTarget) {
    TDragRec rec{drag.Object->DragPos, drag.Object};
    EndingTarget->Perform(CM_DRAG, dropped ? dmDragDrop : dmDragLeave, PointerParam(&rec));
  }
  TControl* control = std::exchange(EndingControl, nullptr);
  TControl* target = std::exchange(EndingTarget, nullptr);
  if (!control) return;
  if (dropped)
    control->DoEndDrag(target, at.X, at.Y);
  else
    control->DoEndDrag(nullptr, 0, 0);
}

void TControl::DragControlFreed(TControl* Control) {
  if (EndingTarget == Control) EndingTarget = nullptr;
  if (EndingControl == Control) EndingControl = nullptr;
  if (Drag.Target == Control) Drag.Target = nullptr;
  if (Drag.Control != Control) return;
  ImageList_EndDrag();
  Screen->SetCursor(crDefault);
  Drag = {};
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (!OnDragOver) return;
  Accept = true;
  OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::CMDrag(TMessage& Message) {
  TDragRec* rec = Message.DragRec();
  TPoint p = ScreenToClient(rec->Pos);
  TObject* source = DragSourceOf(rec->Source);
  switch (Message.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      TDragState state = Message.DragMessage() == dmDragEnter   ? dsDragEnter
                         : Message.DragMessage() == dmDragLeave ? dsDragLeave
                                                                : dsDragMove;
      bool accept = false;
      DragOver(source, p.X, p.Y, state, accept);
      Message.Result = accept ? 1 : 0;
      break;
    }
    case dmDragDrop: DragDrop(source, p.X, p.Y); break;
  }
}
