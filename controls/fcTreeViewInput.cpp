// What the fc tree view does with the mouse and the keys beyond the tree control's own
// handling: boxes, multi-selection, the three-dimensional expand button, links and double
// clicks.

#include <algorithm>
#include <utility>

#include "controls/fcTreeView.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Shell.h"

// --- Multi-selection attributes ------------------------------------------------------------

void TfcTVMultiSelectAttributes::SetEnabled(bool Value) {
  if (FEnabled && !Value) {
    for (TfcTreeNode* n = OwnerTree->Items()->GetFirstNode(); n; n = n->GetNext())
      if (n->StateIndex() == 1 && n->CheckboxType() == tvctNone &&
          OwnerTree->IsMultiSelectLevel(n->Level()))
        n->SetStateIndex(-1);
  }
  FEnabled = Value;
  OwnerTree->Invalidate();
}

void TfcTVMultiSelectAttributes::SetMultiSelectCheckbox(bool Value) {
  FMultiSelectCheckbox = Value;
  if (!Value) OwnerTree->ResetBoxes();
  OwnerTree->Invalidate();
}

void TfcTVMultiSelectAttributes::SetMultiSelectLevel(int Value) {
  FMultiSelectLevel = Value;
  OwnerTree->UnselectAllExcept(nullptr);
  if (Value >= 0) OwnerTree->ResetBoxes();
  OwnerTree->Invalidate();
}

void TfcTVMultiSelectAttributes::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TfcTVMultiSelectAttributes*>(Source);
  if (!source) return TPersistent::Assign(Source);
  SetEnabled(source->Enabled());
  SetMultiSelectCheckbox(source->MultiSelectCheckbox());
  SetMultiSelectLevel(source->MultiSelectLevel());
}

// --- Multi-selection -----------------------------------------------------------------------

bool TfcCustomTreeView::IsMultiSelectLevel(int Level) const {
  int level = FMultiSelectAttributes->MultiSelectLevel();
  return Level == level || level == -1;
}

bool TfcCustomTreeView::MultiSelectBoxesApply(const TfcTreeNode* Node) const {
  return FMultiSelectAttributes->Enabled() && FMultiSelectAttributes->MultiSelectCheckbox() &&
         IsMultiSelectLevel(Node->Level());
}

bool TfcCustomTreeView::ShowsBox(const TfcTreeNode* Node) const {
  return MultiSelectBoxesApply(Node) || Node->CheckboxType() != tvctNone;
}

void TfcCustomTreeView::MultiSelectNode(TfcTreeNode* Node, bool Value, bool Repaint) {
  if (!IsMultiSelectLevel(Node->Level())) return;
  if (FMultiSelectAttributes->MultiSelectCheckbox()) Node->SetChecked(Value);
  if (Value == Node->MultiSelected()) return;
  if (Value)
    MultiSelectList.push_back(Node);
  else
    std::erase(MultiSelectList, Node);
  Node->FMultiSelected = Value;
  if (Repaint && IsRowInClient(Node, true)) RepaintNode(Node);
}

void TfcCustomTreeView::UnselectAllExcept(TfcTreeNode* Node) {
  std::vector<TfcTreeNode*> selected = MultiSelectList;
  for (TfcTreeNode* n : selected) {
    if (n == Node) continue;
    n->FMultiSelected = false;
    if (FMultiSelectAttributes->MultiSelectCheckbox()) n->SetChecked(false);
    if (IsRowInClient(n, true)) RepaintNode(n);
  }
  MultiSelectList.clear();
  if (Node) MultiSelectList.push_back(Node);
}

// The boxes that multi-selection no longer shows go: outside the multi-select levels while
// the boxes are on, inside them while they are off.
void TfcCustomTreeView::ResetBoxes() {
  bool boxes = FMultiSelectAttributes->MultiSelectCheckbox();
  for (TfcTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext()) {
    if (boxes == IsMultiSelectLevel(n->Level())) continue;
    n->SetChecked(false);
    n->SetStateIndex(-1);
  }
}

void TfcCustomTreeView::RepaintNode(TfcTreeNode* Node) {
  TRect r = Node->DisplayRect(false);
  if (!IsRectEmpty(r)) InvalidateClientRect(&r, false);
}

bool TfcCustomTreeView::IsRowInClient(TfcTreeNode* Node, bool ByTop) {
  constexpr int kBorder = 1;
  TRect r = Node->DisplayRect(true);
  return (ByTop ? r.Top : r.Bottom) < Height() - 2 * kBorder && r.Bottom > 0;
}

// --- Mouse ---------------------------------------------------------------------------------

// A press that may start an automatic drag goes to the tree control directly: the tree
// control sees the drag start itself, and the node is then dragged.
void TfcCustomTreeView::WndProc(TMessage& Message) {
  if (PressedButtonNode && TrackingMessage(Message)) return;
  if (IsAutomaticDragPress(Message)) {
    ControlState.Include(csLButtonDown);
    Dispatch(Message);
    return;
  }
  TCommonTreeView::WndProc(Message);
  if (DragNode && Message.Msg == WM_MOUSEMOVE) StartNodeDrag();
}

// A press on a three-dimensional expand button is tracked by the tree alone; any other
// press repaints the tree (its selection look changes) and goes to the tree control first.
void TfcCustomTreeView::WMLButtonDown(TWMMouse& Message) {
  int x = Message.XPos(), y = Message.YPos();
  TfcHitTests hits = GetHitTestInfoAt(x, y);
  SelectedAtMouseDown = Selected();
  NodeAtMouseDown = GetNodeAt(x, y);
  if (hits.Contains(htOnButton) && FOptions.Contains(tvoExpandButtons3D)) {
    PressedButtonNode = NodeAtMouseDown;
    TrackExpandButton(x, y);
    return;
  }
  if (!hits.Contains(htOnButton)) Invalidate();
  DragStartedByControl = false;
  DragNode = nullptr;
  TCommonTreeView::WMLButtonDown(Message);
}

void TfcCustomTreeView::WMLButtonDblClk(TWMMouse& Message) {
  if (FOptions.Contains(tvoExpandOnDblClk)) {
    TCommonTreeView::WMLButtonDblClk(Message);
    return;
  }
  MouseDown(mbLeft, KeysToShiftState(Message.Keys()) + TShiftState{ssDouble}, Message.XPos(),
            Message.YPos());
}

void TfcCustomTreeView::WMRButtonDown(TWMMouse& Message) {
  Invalidate();
  TCommonTreeView::WMRButtonDown(Message);
}

// The tree control reports a right click from its handling of the button's release; the
// release itself then reaches the mouse events as usual.
void TfcCustomTreeView::RightClick() {
  TPoint p = ScreenToClient(GetCursorPos());
  if (TfcTreeNode* node = GetNodeAt(p.X, p.Y)) {
    if (RightClickSelects)
      node->SetSelected(true);
    else
      node->Invalidate();
  }
  Invalidate();
}

void TfcCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TfcTreeNode* node = GetNodeAt(X, Y);
  if (OnMouseDown) OnMouseDown(this, node, Button, Shift, X, Y);
  if (Shift.Contains(ssDouble) && OnDblClick) OnDblClick(this, node, Button, Shift, X, Y);
  if (!node) return;
  TfcHitTests hits = GetHitTestInfoAt(X, Y);
  if (Shift.Contains(ssDouble) && Button == mbLeft) return;
  if (Button == mbRight && !RightClickSelects) return;
  // The tree control does not see a click on the text of a node without an image slot as
  // one on its label, so that label edit starts here.
  if (node == SelectedAtMouseDown && hits.Contains(htOnLabel) && FOptions.Contains(tvoEditText)) {
    HideHint();
    FHintNode = nullptr;
    if (node->ImageIndex() == -2 && FImages) EditLabel(node->ItemId);
  }
  if (node == NodeAtMouseDown && hits.Contains(htOnStateIcon) && ShowsBox(node) && !FReadOnly)
    BoxClick(node);
  else if (FMultiSelectAttributes->Enabled())
    MultiSelectClick(node, Shift, X, hits);
}

// A radio button checks; a three-state box goes unchecked, checked, checked and grayed; a
// plain box toggles.
void TfcCustomTreeView::BoxClick(TfcTreeNode* Node) {
  if (Node->CheckboxType() == tvctRadioGroup) {
    Node->SetGrayed(false);
    Node->SetChecked(true);
  } else if (FOptions.Contains(tvo3StateCheckbox)) {
    if (!Node->Checked()) {
      Node->SetChecked(true);
      Node->SetGrayed(false);
    } else if (!Node->Grayed()) {
      Node->SetGrayed(true);
    } else {
      Node->SetChecked(false);
      Node->SetGrayed(false);
    }
  } else {
    Node->SetChecked(!Node->Checked());
    Node->SetGrayed(false);
  }
}

// A plain click selects the node alone (with AutoUnselect), Ctrl adds or removes it, Shift
// selects the siblings from the anchor to it.
void TfcCustomTreeView::MultiSelectClick(TfcTreeNode* Node, TShiftState Shift, int X,
                                         TfcHitTests Hits) {
  bool counted = IsRowSelect() ? X >= ButtonCellRect(Node).Left + IndentPixels
                               : Hits.Contains(htOnItem) || Hits.Contains(htOnLabel);
  if (!counted) return;
  TfcTVMultiSelectAttributes* a = FMultiSelectAttributes.get();
  TfcTreeNode* anchor = SelectAnchor;
  bool sameParent = anchor && anchor->Parent() == Node->Parent();
  bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  if (!ctrl && a->AutoUnselect) {
    if (shift && sameParent)
      UnselectAllExcept(anchor);
    else if (IsMultiSelectLevel(Node->Level()))
      UnselectAllExcept(nullptr);
  }
  if (!shift) {
    if (a->AutoUnselect || ctrl) MultiSelectNode(Node, !Node->MultiSelected(), true);
    if (!Node->Selected()) Node->SetSelected(true);
    SelectAnchor = Node;
    return;
  }
  if (!sameParent) return;
  if (anchor->Index() < Node->Index()) {
    if (!a->AutoUnselect) MultiSelectNode(anchor, true, true);
    for (TfcTreeNode* s = anchor->GetNextSibling(); s; s = s->GetNextSibling()) {
      MultiSelectNode(s, true, true);
      if (s == Node) break;
    }
  } else {
    for (TfcTreeNode* s = Node; s && s != anchor; s = s->GetNextSibling())
      MultiSelectNode(s, true, true);
    if (!a->AutoUnselect) MultiSelectNode(anchor, true, true);
  }
  if (!Node->Selected()) Node->SetSelected(true);
}

void TfcCustomTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  bool autoURL = FOptions.Contains(tvoAutoURL);
  TfcTreeNode* node = OnMouseUp || autoURL ? GetNodeAt(X, Y) : nullptr;
  if (OnMouseUp) OnMouseUp(this, node, Button, Shift, X, Y);
  if (autoURL && Button == mbLeft && node && !node->StringData1.empty() &&
      GetHitTestInfoAt(X, Y).Contains(htOnItem)) {
    Screen->SetCursor(crHourGlass);
    ShellExecute(this, "OPEN", node->StringData1, SW_SHOWNORMAL);
    Screen->SetCursor(crDefault);
  }
}

void TfcCustomTreeView::MouseMove(TShiftState Shift, int X, int Y) {
  bool autoURL = FOptions.Contains(tvoAutoURL), tips = FOptions.Contains(tvoToolTips);
  TfcTreeNode* node = OnMouseMove || autoURL || tips ? GetNodeAt(X, Y) : nullptr;
  if (OnMouseMove) OnMouseMove(this, node, Shift, X, Y);
  if (autoURL) {
    bool onLink = node && !node->StringData1.empty() && GetHitTestInfoAt(X, Y).Contains(htOnItem);
    SetCursor(onLink ? crHandPoint : crDefault);
  }
  if (tips) UpdateHint(node);
}

// --- The three-dimensional expand button ----------------------------------------------------

bool TfcCustomTreeView::OverExpandButton(TfcTreeNode* Node, TPoint P) {
  TRect row = Node->DisplayRect(false);
  return GetHitTestInfoAt(P.X, P.Y).Contains(htOnButton) && P.Y >= row.Top && P.Y < row.Bottom;
}

void TfcCustomTreeView::TrackExpandButton(int X, int Y) {
  if (!PressedButtonNode) return;
  ButtonPressed = true;
  PressedButtonNode->Invalidate();
  SetMouseCapture(true);
}

// While the button is held the tree takes the mouse messages itself; losing the mouse
// capture ends the tracking.
bool TfcCustomTreeView::TrackingMessage(TMessage& Message) {
  TfcTreeNode* node = PressedButtonNode;
  TPoint p{Message.XPos(), Message.YPos()};
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      if (!MouseCapture()) {
        EndButtonTracking();
        return false;
      }
      ButtonPressed = OverExpandButton(node, p);
      node->Invalidate();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return true;
    case WM_LBUTTONUP: {
      bool over = OverExpandButton(node, p);
      EndButtonTracking();
      if (over) {
        if (node->Expanded()) {
          if (FAutoExpand) node->SetSelected(true);
          node->Collapse(false);
        } else {
          node->Expand(false);
        }
      }
      return false;
    }
    case WM_CANCELMODE: EndButtonTracking(); return false;
    default: return false;
  }
}

void TfcCustomTreeView::EndButtonTracking() {
  TfcTreeNode* node = std::exchange(PressedButtonNode, nullptr);
  ButtonPressed = false;
  if (node) node->Invalidate();
  if (MouseCapture()) SetMouseCapture(false);
}

// --- Keys ----------------------------------------------------------------------------------

void TfcCustomTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCommonTreeView::KeyDown(Key, Shift);
  TfcTreeNode* node = Selected();
  if (Key != VK_SPACE || !node || IsEditing()) return;
  TfcTVMultiSelectAttributes* a = FMultiSelectAttributes.get();
  if (a->Enabled() && !a->MultiSelectCheckbox() && IsMultiSelectLevel(node->Level())) {
    if (Shift.Contains(ssCtrl)) MultiSelectNode(node, !node->MultiSelected(), true);
    return;
  }
  if (!FReadOnly) ToggleBySpace(node);
  Key = 0;
}

void TfcCustomTreeView::ToggleBySpace(TfcTreeNode* Node) {
  if (Node->CheckboxType() == tvctRadioGroup) {
    Node->SetGrayed(false);
    Node->SetChecked(true);
  } else if (FOptions.Contains(tvo3StateCheckbox) && Node->Checked() && !Node->Grayed()) {
    Node->SetGrayed(true);
  } else {
    Node->SetChecked(!Node->Checked());
    Node->SetGrayed(false);
  }
}
