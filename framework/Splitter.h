#pragma once
// The splitter: a thin bar aligned beside another aligned control (its neighbour) that
// resizes that neighbour when dragged. The neighbour keeps at least MinSize pixels, and so
// does the room on the splitter's far side. The neighbour follows the mouse while the bar
// is dragged; OnMoved fires once at the release when its size changed.

#include "framework/Control.h"

class TSplitter : public TGraphicControl {
  FW_CLASS(TSplitter, TGraphicControl)
 public:
  explicit TSplitter(TComponent* AOwner);

  int MinSize() const { return FMinSize; }
  void SetMinSize(int Value) { FMinSize = Value < 1 ? 1 : Value; }

  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  // The control the splitter resizes: the visible control of the same alignment that
  // touches the splitter's near side; nil when there is none.
  TControl* FindNeighbour() const;
  // The neighbour's largest size: its own plus the room beyond the splitter, less MinSize.
  int MaxNeighbourSize(TControl* Neighbour) const;
  int NeighbourSize(TControl* Neighbour) const;
  void SetNeighbourSize(TControl* Neighbour, int Size);
  // The mouse position along the drag axis, in the parent's coordinates.
  int ParentPos(int X, int Y) const { return Horizontal() ? Left() + X : Top() + Y; }

  int FMinSize = 30;
  TControl* FNeighbour = nullptr;
  int FDownPos = 0;
  int FStartSize = 0;
  int FMaxSize = 0;
};
