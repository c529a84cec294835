// Right-to-left layout of controls: the mode, its inheritance from the parent (or, for a
// form, from the application) and what it means for alignment and scroll bars.
#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/WinControl.h"

// A new mode travels down the window tree by messages: SetBiDiMode performs CM_BIDIMODECHANGED, a
// windowed control answers by notifying its children, and each child still following its parent
// calls SetBiDiMode in turn. A child with its own mode stops the change there. The handlers here
// only repaint and pass the news on; mirroring positions is left to FlipChildren.
void TControl::SetBiDiMode(TBiDiMode Value) {
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::UseRightToLeftScrollBar() const {
  return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
}

void TControl::CMBiDiModeChanged(TMessage& Message) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage& Message) {
  if (!FParentBiDiMode) return;
  SetBiDiMode(FParent ? FParent->BiDiMode() : Application->BiDiMode());
  // SetBiDiMode clears the flag when the mode changes, so it is set again to keep following the
  // parent.
  FParentBiDiMode = true;
}

void TWinControl::FlipChildren(bool AllLevels) {
  const int width = ClientWidth();
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    if (child->Align() == alLeft)
      child->SetAlign(alRight);
    else if (child->Align() == alRight)
      child->SetAlign(alLeft);
    // Mirrors the left edge: in a width of 200, a child at 10 that is 50 wide moves to 140.
    child->SetLeft(width - child->Left() - child->Width());
  }
  EnableAlign();
  if (!AllLevels) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* windowed = dynamic_cast<TWinControl*>(Controls(i))) windowed->FlipChildren(true);
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  TControl::CMBiDiModeChanged(Message);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}
