/*
 * Lets the user resize an aligned control by dragging the bar next to it. MouseDown finds the
 * neighbour and records the start position, start size and largest size; MouseMove works from
 * those records, and MouseUp applies the last position, clears FNeighbour and reports a changed
 * size. A non-null FNeighbour is what marks a drag in progress, so without it the later mouse
 * events resize nothing.
 */
#include "framework/Splitter.h"

#include <algorithm>

#include "framework/WinControl.h"

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

void TSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

TControl* TSplitter::FindNeighbour() const {
  TWinControl* parent = Parent();
  if (!parent) return nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    // The edges must meet exactly; a gap of one pixel means the control is not a neighbour.
    bool touches = false;
    switch (Align()) {
      case alLeft: touches = c->Left() + c->Width() == Left(); break;
      case alRight: touches = c->Left() == Left() + Width(); break;
      case alTop: touches = c->Top() + c->Height() == Top(); break;
      case alBottom: touches = c->Top() == Top() + Height(); break;
      default: break;
    }
    if (touches) return c;
  }
  return nullptr;
}

int TSplitter::NeighbourSize(TControl* Neighbour) const {
  return Horizontal() ? Neighbour->Width() : Neighbour->Height();
}

void TSplitter::SetNeighbourSize(TControl* Neighbour, int Size) {
  switch (Align()) {
    case alLeft: Neighbour->SetWidth(Size); break;
    case alRight:
      // The right edge stays fixed: a neighbour at Left 300 with Width 100, resized to 120, moves
      // to Left 280.
      Neighbour->SetBounds(Neighbour->Left() + Neighbour->Width() - Size, Neighbour->Top(), Size,
                           Neighbour->Height());
      break;
    case alTop: Neighbour->SetHeight(Size); break;
    case alBottom:
      Neighbour->SetBounds(Neighbour->Left(), Neighbour->Top() + Neighbour->Height() - Size,
                           Neighbour->Width(), Size);
      break;
    default: break;
  }
}

// The room beyond the splitter reaches to the first control aligned to the far edge (or
// to the parent's edge).
int TSplitter::MaxNeighbourSize(TControl* Neighbour) const {
  TWinControl* parent = Parent();
  TRect client = parent->ClientRect();
  TAlign farAlign = Align() == alLeft    ? alRight
                    : Align() == alRight ? alLeft
                    : Align() == alTop   ? alBottom
                                         : alTop;
  int room = 0;
  switch (Align()) {
    case alLeft: room = client.Right - (Left() + Width()); break;
    case alRight: room = Left() - client.Left; break;
    case alTop: room = client.Bottom - (Top() + Height()); break;
    case alBottom: room = Top() - client.Top; break;
    default: break;
  }
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible() || c->Align() != farAlign) continue;
    room -= Horizontal() ? c->Width() : c->Height();
  }
  // With a client 400 wide, a left neighbour of 100, the bar of 3 beside it and a right-aligned
  // control of 50, room is 297 - 50 = 247 and the result 100 + 247 - 30 = 317. The lower bound
  // FMinSize keeps the clamp in MouseMove valid when space is short.
  return std::max(NeighbourSize(Neighbour) + room - FMinSize, FMinSize);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FNeighbour = FindNeighbour();
  if (!FNeighbour) return;
  FDownPos = ParentPos(X, Y);
  FStartSize = NeighbourSize(FNeighbour);
  FMaxSize = MaxNeighbourSize(FNeighbour);
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FNeighbour) return;
  // Measured in the parent's coordinates, because the bar itself may move as the neighbour changes
  // size.
  int delta = ParentPos(X, Y) - FDownPos;
  // Right and bottom neighbours grow when the mouse moves towards smaller coordinates.
  if (Align() == alRight || Align() == alBottom) delta = -delta;
  int size = std::clamp(FStartSize + delta, FMinSize, FMaxSize);
  if (size != NeighbourSize(FNeighbour)) SetNeighbourSize(FNeighbour, size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FNeighbour && Button == mbLeft) MouseMove(Shift, X, Y);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  TControl* neighbour = FNeighbour;
  // Cleared before OnMoved runs, so that the handler finds the drag already over.
  FNeighbour = nullptr;
  if (neighbour && NeighbourSize(neighbour) != FStartSize && OnMoved) OnMoved(this);
}
