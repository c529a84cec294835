/*
 * Keeps tree nodes and the items of the common tree control in step. An item's param holds the
 * pointer to its node and the node's ItemId holds the item, so navigation asks the control for a
 * neighbouring item and turns it back into a node through GetNode. The setters store a value in
 * the node and pass it to the item if there is one. InternalAddObject links a new node to its
 * item, InternalMove gives a node a new item, and FreeNode runs Destroying before the delete.
 * Items and AbsoluteIndex share a one-entry index cache, which has to be cleared whenever nodes
 * are added, removed, sorted or moved.
 */
#include "controls/fcTreeNodes.h"

#include <algorithm>
#include <utility>

#include "controls/fcTreeView.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"
#include "framework/ScopeExit.h"
#include "framework/Stream.h"

TfcTreeNode::TfcTreeNode(TfcTreeNodes* AOwner) : FOwner(AOwner) {}

TfcTreeNode::~TfcTreeNode() = default;

void TfcTreeNode::Delete() { TfcTreeNodes::FreeNode(this); }

TfcCustomTreeView* TfcTreeNode::TreeView() const { return FOwner->Owner(); }

TCommonTreeView* TfcTreeNode::Control() const { return FOwner->Owner(); }

TfcTreeNode* TfcTreeNode::NodeOf(HTREEITEM Item) const { return FOwner->GetNode(Item); }

// Leaves every list of the tree, collapses a parent that loses its only child, and deletes
// the item (whose deletion the tree reports as this node's).
void TfcTreeNode::Destroying() {
  FOwner->ClearCache();
  // Set before the item is deleted, because that deletion comes back as a report about this same
  // node; FreeNode returns at once when it finds the mark.
  Deleting = true;
  TfcCustomTreeView* tree = TreeView();
  tree->ForgetNode(this);
  TfcTreeNode* parent = Parent();
  // This node's item still exists here, so a count of 1 means that it is the only child. A parent
  // that is being deleted itself is left alone.
  if (parent && !parent->Deleting && parent->CompareCount(1)) {
    parent->Collapse(false);
    parent->SetHasChildren(false);
  }
  if (ItemId) Control()->DeleteItem(ItemId);
  FData = 0;
}

// --- Item state ----------------------------------------------------------------------------

bool TfcTreeNode::ItemState(unsigned Bit) const {
  return ItemId && Control()->GetItemState(ItemId, Bit) != 0;
}

void TfcTreeNode::SetItemStateBit(unsigned Bit, bool Value) {
  // Bit is passed as the mask too, so the item's other state bits keep their values.
  if (ItemId) Control()->SetItemState(ItemId, Value ? Bit : 0, Bit);
}

void TfcTreeNode::SetSelected(bool Value) {
  if (Value)
    Control()->SelectItem(ItemId, TVGN_CARET);
  else if (Selected())
    Control()->SelectItem(nullptr, TVGN_CARET);
}

void TfcTreeNode::SetDropTarget(bool Value) {
  if (Value)
    Control()->SelectItem(ItemId, TVGN_DROPHILITE);
  else if (DropTarget())
    Control()->SelectItem(nullptr, TVGN_DROPHILITE);
}

void TfcTreeNode::SetExpanded(bool Value) {
  if (Value)
    Expand(false);
  else
    Collapse(false);
}

// Reads the flag stored in the item, not the real children: SetHasChildren(true) makes this true
// for a node with none yet. A negative flag counts as false.
bool TfcTreeNode::HasChildren() const { return ItemId && Control()->GetChildrenFlag(ItemId) > 0; }

void TfcTreeNode::SetHasChildren(bool Value) {
  if (ItemId) Control()->SetChildrenFlag(ItemId, Value ? 1 : 0);
}

bool TfcTreeNode::IsVisible() const {
  TRect r;
  // The rectangle itself is not used; the control's refusal to give one is what marks the item as
  // hidden.
  return ItemId && Control()->GetItemRect(ItemId, false, r);
}

// --- Node data -----------------------------------------------------------------------------

void TfcTreeNode::SetText(const std::string& Value) {
  // The tree is notified before FText changes, so the node still holds the old text during the
  // call.
  TreeView()->NodeNotify(this, Value.empty() ? TfcNodeNotifyValue{} : TfcNodeNotifyValue{Value}, 2);
  FText = Value;
  if (ItemId) Control()->ResetItemText(ItemId);
  TfcSortType sort = TreeView()->SortType();
  // AddItem sets data and text before InTree, so a node that has no place yet starts no sort.
  if ((sort == fcstText || sort == fcstBoth) && InTree) ResortParent();
}

void TfcTreeNode::SetData(intptr_t Value) {
  FData = Value;
  TfcSortType sort = TreeView()->SortType();
  // An order by data needs an OnCompare handler, so without one a new value moves nothing.
  if ((sort == fcstData || sort == fcstBoth) && TreeView()->OnCompare && InTree && !Deleting)
    ResortParent();
}

void TfcTreeNode::ResortParent() {
  if (TfcTreeNode* parent = Parent())
    parent->AlphaSort();
  else
    TreeView()->AlphaSort();
}

void TfcTreeNode::SetImageIndex(int Value) {
  TreeView()->NodeNotify(this, Value, 3);
  FImageIndex = Value;
  if (ItemId) Control()->ResetItemImages(ItemId);
}

void TfcTreeNode::SetSelectedIndex(int Value) {
  FSelectedIndex = Value;
  if (ItemId) Control()->ResetItemImages(ItemId);
}

void TfcTreeNode::SetOverlayIndex(int Value) {
  FOverlayIndex = Value;
  // The control counts overlays from 1 and takes 0 as none, hence the shift: -1 becomes 0 (no
  // overlay) and 2 becomes 3.
  if (ItemId)
    Control()->SetItemState(ItemId, INDEXTOOVERLAYMASK(static_cast<unsigned>(Value + 1)),
                            TVIS_OVERLAYMASK);
}

void TfcTreeNode::SetStateIndex(int Value) {
  if (Value == 0) Value = -1;
  if (FCheckboxType == tvctCheckbox && Value != -1 && Value != 1) return;
  FStateIndex = Value;
  if (ItemId)
    Control()->SetItemState(ItemId,
                            INDEXTOSTATEIMAGEMASK(Value == -1 ? 0u : static_cast<unsigned>(Value)),
                            TVIS_STATEIMAGEMASK);
}

void TfcTreeNode::SetCheckboxType(TfcTreeViewCheckboxType Value) {
  if (Value == FCheckboxType) return;
  FCheckboxType = Value;
  // Runs after the new kind is stored, since SetStateIndex filters by FCheckboxType. Any kind of
  // box starts with state 1, and a node without a box has no state image.
  SetStateIndex(Value == tvctNone ? -1 : 1);
}

// A radio node that is checked unchecks its siblings; unchecking it directly does nothing
// more. Another node mirrors its box into its multi-selection where the boxes stand for it.
void TfcTreeNode::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  TfcCustomTreeView* tree = TreeView();
  if (FCheckboxType == tvctRadioGroup) {
    if (!Value) return;
    TfcTreeNode* parent = Parent();
    for (TfcTreeNode* s = parent ? parent->GetFirstChild() : FOwner->GetFirstNode(); s;
         s = s->GetNextSibling()) {
      if (s == this) continue;
      // A radio sibling returns from this call before it repaints or reports a toggle, so it is
      // invalidated here and only the newly checked node reaches DoToggleCheckbox. The loop does
      // not look at the kind of box: a checked sibling of another kind is unchecked too and
      // reports its own toggle.
      s->SetChecked(false);
      s->Invalidate();
    }
  } else if (tree->MultiSelectBoxesApply(this)) {
    SetMultiSelected(Value);
  }
  Invalidate();
  tree->DoToggleCheckbox(this);
}

void TfcTreeNode::SetGrayed(bool Value) {
  if (Value == FGrayed) return;
  FGrayed = Value;
  if (FCheckboxType == tvctRadioGroup) RepaintSiblings();
  Invalidate();
}

// The siblings of a radio node share its grayed look.
void TfcTreeNode::RepaintSiblings() {
  TfcTreeNode* parent = Parent();
  for (TfcTreeNode* s = parent ? parent->GetFirstChild() : FOwner->GetFirstNode(); s;
       s = s->GetNextSibling()) {
    if (s == this) continue;
    // The field is written directly, because SetGrayed on a radio sibling would start another
    // round through the same group.
    s->FGrayed = FGrayed;
    s->Invalidate();
  }
}

void TfcTreeNode::SetMultiSelected(bool Value) {
  // FMultiSelected is not written here; the change is handed to the tree's MultiSelectNode, and a
  // call that would change nothing stops here.
  if (Value != FMultiSelected) TreeView()->MultiSelectNode(this, Value, true);
}

// --- Navigation ----------------------------------------------------------------------------

TfcTreeNode* TfcTreeNode::Parent() const {
  return ItemId ? NodeOf(Control()->GetParentItem(ItemId)) : nullptr;
}

TfcTreeNode* TfcTreeNode::GetFirstChild() const {
  return ItemId ? NodeOf(Control()->GetChild(ItemId)) : nullptr;
}

TfcTreeNode* TfcTreeNode::GetLastChild() const {
  TfcTreeNode* child = GetFirstChild();
  while (TfcTreeNode* next = child ? child->GetNextSibling() : nullptr) child = next;
  return child;
}

TfcTreeNode* TfcTreeNode::GetNextSibling() const {
  return ItemId ? NodeOf(Control()->GetNextSibling(ItemId)) : nullptr;
}

TfcTreeNode* TfcTreeNode::GetPrevSibling() const {
  return ItemId ? NodeOf(Control()->GetPrevSibling(ItemId)) : nullptr;
}

TfcTreeNode* TfcTreeNode::GetNextChild(TfcTreeNode* Child) const {
  return Child ? Child->GetNextSibling() : nullptr;
}

// Goes to the first child, else to the next sibling of the nearest node on the way up that has
// one. With roots A and D, B under A and C under B, the step from C climbs past B to A and returns
// D.
TfcTreeNode* TfcTreeNode::GetNext() const {
  if (TfcTreeNode* child = GetFirstChild()) return child;
  for (const TfcTreeNode* n = this; n; n = n->Parent())
    if (TfcTreeNode* next = n->GetNextSibling()) return next;
  return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, or the parent if
// there is no such sibling. With A > B > C and then D, the step back from D goes to A and down
// through B to C.
TfcTreeNode* TfcTreeNode::GetPrev() const {
  TfcTreeNode* node = GetPrevSibling();
  if (!node) return Parent();
  while (TfcTreeNode* last = node->GetLastChild()) node = last;
  return node;
}

TfcTreeNode* TfcTreeNode::GetNextVisible() const {
  return IsVisible() ? NodeOf(Control()->GetNextVisible(ItemId)) : nullptr;
}

TfcTreeNode* TfcTreeNode::GetPrevVisible() const {
  return ItemId ? NodeOf(Control()->GetPrevVisible(ItemId)) : nullptr;
}

bool TfcTreeNode::HasAsParent(const TfcTreeNode* Node) const {
  if (!Node) return true;
  // The walk starts at the parent, so a node does not count as its own ancestor.
  for (TfcTreeNode* p = Parent(); p; p = p->Parent())
    if (p == Node) return true;
  return false;
}

int TfcTreeNode::Level() const {
  int level = 0;
  for (TfcTreeNode* p = Parent(); p; p = p->Parent()) ++level;
  return level;
}

int TfcTreeNode::Index() const {
  int index = 0;
  for (TfcTreeNode* s = GetPrevSibling(); s; s = s->GetPrevSibling()) ++index;
  return index;
}

int TfcTreeNode::AbsoluteIndex() const {
  if (FOwner->FCacheNode == this) return FOwner->FCacheIndex;
  // Starts at -1 because the loop counts the node itself: the third node in pre-order takes three
  // steps and gets 2. Without a cache hit the cost grows with the position.
  int index = -1;
  for (const TfcTreeNode* n = this; n; n = n->GetPrev()) ++index;
  return index;
}

int TfcTreeNode::Count() const {
  int count = 0;
  for (TfcTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling()) ++count;
  return count;
}

TfcTreeNode* TfcTreeNode::Item(int Index) const {
  // A negative index leaves child nil and so ends in the same exception as one past the last
  // child.
  TfcTreeNode* child = Index >= 0 ? GetFirstChild() : nullptr;
  for (int i = 0; child && i < Index; ++i) child = child->GetNextSibling();
  if (!child) throw ETreeViewError("List index out of bounds (" + std::to_string(Index) + ")");
  return child;
}

int TfcTreeNode::IndexOf(const TfcTreeNode* Child) const {
  int index = 0;
  for (TfcTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling(), ++index)
    if (c == Child) return index;
  return -1;
}

bool TfcTreeNode::CompareCount(int Count) const {
  int count = 0;
  for (TfcTreeNode* c = GetFirstChild(); c && count <= Count; c = c->GetNextSibling()) ++count;
  return count == Count;
}

// --- Actions -------------------------------------------------------------------------------

void TfcTreeNode::ExpandItem(bool Expand, bool Recurse) {
  if (Recurse) {
    // Walks the subtree in pre-order and stops at the first node that is not below this one. The
    // next node is looked up after the current one has been handled, so children added while it
    // expands are visited too.
    TfcTreeNode* node = this;
    do {
      node->ExpandItem(Expand, false);
      node = node->GetNext();
    } while (node && node->HasAsParent(this));
    return;
  }
  TfcCustomTreeView* tree = TreeView();
  // The old value is kept so that a nested call does not clear the flag for the outer one. The
  // scope guard also restores it on the early return below and when a handler throws.
  const bool wasExpanding = std::exchange(tree->Expanding, true);
  TScopeExit restore([&] { tree->Expanding = wasExpanding; });
  if (!HasChildren()) return;
  // CanExpand and CanCollapse are asked first; a refusal fires no event here and leaves the item
  // as it is.
  if (Expand && tree->CanExpand(this)) {
    if (tree->OnExpanded) tree->OnExpanded(tree, this);
    Control()->Expand(ItemId, TVE_EXPAND);
  } else if (!Expand && tree->CanCollapse(this)) {
    if (tree->OnCollapsed) tree->OnCollapsed(tree, this);
    Control()->Expand(ItemId, TVE_COLLAPSE);
  }
}

void TfcTreeNode::MakeVisible() {
  if (ItemId) Control()->EnsureVisible(ItemId);
}

void TfcTreeNode::EndEdit(bool Cancel) { Control()->EndEditLabelNow(Cancel); }

TRect TfcTreeNode::DisplayRect(bool TextOnly) const {
  TRect r;
  if (!ItemId || !Control()->GetItemRect(ItemId, TextOnly, r)) return TRect{};
  TCustomImageList* images = TreeView()->Images();
  // For image index -2 the text part starts one image width plus a pixel further left: with
  // 16-pixel images a Left of 40 becomes 23.
  if (TextOnly && images && FImageIndex == -2) r.Left -= images->Width() + 1;
  return r;
}

void TfcTreeNode::CustomSort(const TfcTVCompare& Compare, intptr_t Data) {
  if (!ItemId) return;
  // Sorting changes pre-order positions, so a cached index may no longer fit its node.
  FOwner->ClearCache();
  TfcCustomTreeView* tree = TreeView();
  // The control hands over the params of two items, which are the node pointers. Only direct
  // children are ordered; their own subtrees move along with them.
  Control()->SortChildren(ItemId, [&](intptr_t A, intptr_t B) {
    auto* n1 = ParamPointer<TfcTreeNode>(A);
    auto* n2 = ParamPointer<TfcTreeNode>(B);
    return Compare ? Compare(n1, n2, Data) : tree->DoCompare(n1, n2, Data);
  });
}

void TfcTreeNode::Invalidate() {
  TRect r = DisplayRect(false);
  // A hidden node has an empty rectangle and asks for no repaint.
  if (!IsRectEmpty(r)) TreeView()->InvalidateClientRect(&r, false);
}

// Copies through the setters so that the item receives the values as well. InternalMove relies on
// this when it assigns a node to itself to fill its new item. Child nodes are not copied.
void TfcTreeNode::Assign(TPersistent* Source) {
  auto* node = dynamic_cast<TfcTreeNode*>(Source);
  if (!node) return TPersistent::Assign(Source);
  SetText(std::string(node->Text()));
  SetData(node->Data());
  // Must come before the state index and the check mark: a change of kind resets the state index,
  // and both SetStateIndex and SetChecked act according to the kind.
  SetCheckboxType(node->CheckboxType());
  StringData1 = node->StringData1;
  StringData2 = node->StringData2;
  SetImageIndex(node->ImageIndex());
  SetSelectedIndex(node->SelectedIndex());
  SetStateIndex(node->StateIndex());
  SetOverlayIndex(node->OverlayIndex());
  SetFocused(node->Focused());
  SetDropTarget(node->DropTarget());
  SetCut(node->Cut());
  SetHasChildren(node->HasChildren());
  SetChecked(node->Checked());
}

// The tree's OnChanging and OnChange stay quiet while the node moves.
void TfcTreeNode::MoveTo(TfcTreeNode* Destination, TfcNodeAttachMode Mode) {
  TfcCustomTreeView* tree = TreeView();
  TfcTVChangingEvent changing = std::move(tree->OnChanging);
  TfcTVChangedEvent change = std::move(tree->OnChange);
  // A moved-from std::function has an unspecified value, so both handlers are emptied explicitly.
  tree->OnChanging = nullptr;
  tree->OnChange = nullptr;
  auto restore = [&] {
    tree->OnChanging = std::move(changing);
    tree->OnChange = std::move(change);
    Invalidate();
  };
  try {
    // A node cannot go below one of its own descendants; such a call moves nothing. Without a
    // Destination the node goes to the top level.
    if (!Destination || !Destination->HasAsParent(this)) {
      bool child = Mode == fcnaAddChild || Mode == fcnaAddChildFirst;
      TfcTreeNode* parent = child ? Destination : Destination ? Destination->Parent() : nullptr;
      TfcAddMode addMode = fctaAdd;
      HTREEITEM after = nullptr;
      bool move = true;
      if (Mode == fcnaInsert) {
        // The control inserts only after a given item, so a place before Destination is expressed
        // through its previous sibling, or as first if there is none. With A, B, C, inserting C at
        // B puts it after A. Inserting A at B finds A itself as the previous sibling, so it is
        // already in place and stays.
        TfcTreeNode* prev = Destination ? Destination->GetPrevSibling() : nullptr;
        move = prev != this;
        addMode = prev ? fctaInsert : fctaAddFirst;
        after = prev ? prev->ItemId : nullptr;
      } else if (Mode == fcnaAddFirst || Mode == fcnaAddChildFirst) {
        addMode = fctaAddFirst;
      } else if (Mode == fcnaInsertAfter && Destination && Destination->GetNextSibling()) {
        // Reached only if Destination has a next sibling; after the last one, the default fctaAdd
        // gives the same place.
        addMode = fctaInsert;
        after = Destination->ItemId;
      }
      if (move) {
        InternalMove(parent ? parent->ItemId : TVI_ROOT, after, addMode);
        if (parent) {
          // The flag has to be set before Expand, which does nothing for a node whose HasChildren
          // is false.
          parent->SetHasChildren(true);
          parent->Expand(false);
        }
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// The node gets a new item in the new place, its children follow it there (last first, so
// that their order stays), and the old item goes without taking the node with it.
void TfcTreeNode::InternalMove(HTREEITEM ParentItem, HTREEITEM InsertAfter, TfcAddMode AddMode) {
  FOwner->ClearCache();
  // Both states live in the old item, so they are read before ItemId changes and are put back on
  // the new item at the end.
  bool hadChildren = HasChildren();
  bool wasSelected = Selected();
  TfcTreeNode* oldParent = Parent();
  if (oldParent && oldParent->CompareCount(1)) {
    oldParent->Collapse(false);
    oldParent->SetHasChildren(false);
  }
  HTREEITEM old = ItemId;
  TCommonTreeView* control = Control();
  // With a param of 0 the old item stands for no node, so its deletion does not reach this one.
  // The children moved below also find no parent through it and skip the collapse step above. If
  // the insert fails, the param is put back.
  control->SetItemParam(old, 0);
  HTREEITEM place = AddMode == fctaAddFirst ? TVI_FIRST
                    : AddMode == fctaAdd    ? TVI_LAST
                                            : InsertAfter;
  HTREEITEM item = control->InsertItem(ParentItem, place, PointerParam(this));
  if (!item) {
    control->SetItemParam(old, PointerParam(this));
    throw EOutOfResources("Unable to insert an item");
  }
  // Collected in advance, since each child's move deletes its old item and would break a walk
  // along the siblings.
  std::vector<TfcTreeNode*> children;
  for (HTREEITEM c = control->GetChild(old); c; c = control->GetNextSibling(c))
    children.push_back(NodeOf(c));
  ItemId = item;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    (*it)->InternalMove(item, nullptr, fctaAddFirst);
  // Deleting an item removes everything under it, so this has to wait until the children have
  // left.
  control->DeleteItem(old);
  // Self-assignment writes text, images and state index to the new item. The children flag is read
  // from that new item here, which is why the saved one is set afterwards.
  Assign(this);
  SetHasChildren(hadChildren);
  if (wasSelected) SetSelected(true);
}

// --- Collection ----------------------------------------------------------------------------

TfcTreeNodes::TfcTreeNodes(TfcCustomTreeView* AOwner) : FOwner(AOwner) {}

TfcTreeNodes::~TfcTreeNodes() {
  // Tells Clear to leave out EndUpdate, which would refresh a tree view that is going away.
  Destroying = true;
  Clear();
}

void TfcTreeNodes::FreeNode(TfcTreeNode* Node) {
  // Destroying deletes the item, and the report of that can lead back here for the same node; this
  // check keeps the node from being freed twice.
  if (Node->Deleting) return;
  Node->Destroying();
  delete Node;
}

int TfcTreeNodes::Count() const { return FOwner->HandleAllocated() ? FOwner->GetCount() : 0; }

TfcTreeNode* TfcTreeNodes::GetNode(HTREEITEM ItemId) const {
  return ItemId ? ParamPointer<TfcTreeNode>(FOwner->GetItemParam(ItemId)) : nullptr;
}

TfcTreeNode* TfcTreeNodes::GetFirstNode() const { return GetNode(FOwner->GetRoot()); }

TfcTreeNode* TfcTreeNodes::Items(int Index) {
  if (Index < 0) throw ETreeViewError("Invalid index");
  TfcTreeNode* node;
  // A loop over neighbouring indexes costs one step per call. After Items(7), Items(8) uses
  // GetNext and Items(6) uses GetPrev, while Items(20) walks from the first node.
  if (!FCacheNode || std::abs(FCacheIndex - Index) > 1) {
    node = GetFirstNode();
    for (int i = 0; node && i < Index; ++i) node = node->GetNext();
  } else if (Index == FCacheIndex) {
    node = FCacheNode;
  } else {
    node = Index < FCacheIndex ? FCacheNode->GetPrev() : FCacheNode->GetNext();
  }
  // Thrown before the cache is written, so a failed lookup leaves the previous entry valid.
  if (!node) throw ETreeViewError("Invalid index");
  FCacheNode = node;
  FCacheIndex = Index;
  return node;
}

TfcTreeNode* TfcTreeNodes::AddChild(TfcTreeNode* Parent, const std::string& S) {
  return AddChildObject(Parent, S, 0);
}

TfcTreeNode* TfcTreeNodes::AddChildObject(TfcTreeNode* Parent, const std::string& S,
                                          intptr_t Data) {
  return InternalAddObject(Parent, S, Data, fctaAdd);
}

TfcTreeNode* TfcTreeNodes::Add(TfcTreeNode* Sibling, const std::string& S) {
  return AddObject(Sibling, S, 0);
}

TfcTreeNode* TfcTreeNodes::AddObject(TfcTreeNode* Sibling, const std::string& S, intptr_t Data) {
  // Sibling only determines the parent; the new node goes after the last child, not next to
  // Sibling. Nil means the top level.
  return InternalAddObject(Sibling ? Sibling->Parent() : nullptr, S, Data, fctaAdd);
}

TfcTreeNode* TfcTreeNodes::AddFirst(TfcTreeNode* Sibling, const std::string& S) {
  return AddObjectFirst(Sibling, S, 0);
}

TfcTreeNode* TfcTreeNodes::AddObjectFirst(TfcTreeNode* Sibling, const std::string& S,
                                          intptr_t Data) {
  return InternalAddObject(Sibling ? Sibling->Parent() : nullptr, S, Data, fctaAddFirst);
}

TfcTreeNode* TfcTreeNodes::InternalAddObject(TfcTreeNode* Parent, const std::string& S,
                                             intptr_t Data, TfcAddMode AddMode, HTREEITEM After) {
  TfcTreeNode* node = FOwner->CreateNode();
  try {
    return AddItem(node, Parent, S, Data, AddMode, After);
  } catch (...) {
    // Works whether or not the item was made: Destroying deletes an item only if ItemId is set.
    FreeNode(node);
    throw;
  }
}

TfcTreeNode* TfcTreeNodes::AddItem(TfcTreeNode* Node, TfcTreeNode* Parent, const std::string& S,
                                   intptr_t Data, TfcAddMode AddMode, HTREEITEM After) {
  // ItemId is still nil and InTree false, so these setters only fill the node and neither touch an
  // item nor sort.
  Node->SetData(Data);
  Node->SetText(S);
  Node->InTree = true;
  FOwner->StopChangeTimer();
  // Items exist only in the control's window, so it has to be there before the insert.
  FOwner->HandleNeeded();
  HTREEITEM place = AddMode == fctaAddFirst ? TVI_FIRST : AddMode == fctaAdd ? TVI_LAST : After;
  HTREEITEM item =
      FOwner->InsertItem(Parent ? Parent->ItemId : TVI_ROOT, place, PointerParam(Node));
  if (!item) throw EOutOfResources("Unable to insert an item");
  Node->ItemId = item;
  ClearCache();
  if (Parent) {
    Parent->SetHasChildren(true);
    // If the parent is hidden, the nearest visible ancestor is repainted instead. Between
    // BeginUpdate and EndUpdate this is skipped, as the last EndUpdate refreshes the whole tree
    // view.
    TfcTreeNode* shown = Parent;
    while (shown && !shown->IsVisible()) shown = shown->Parent();
    if (shown && UpdateCount == 0) {
      TRect r = shown->DisplayRect(false);
      FOwner->InvalidateClientRect(&r, true);
    }
  }
  if (!FOwner->MultiSelectBoxesApply(Node)) Node->SetStateIndex(-1);
  return Node;
}

void TfcTreeNodes::Delete(TfcTreeNode* Node) {
  // Without an item there is no item deletion for the control to report, so the handler and the
  // notification are called from here.
  if (!Node->ItemId) {
    if (FOwner->OnDeletion) FOwner->OnDeletion(FOwner, Node);
    FOwner->NodeNotify(Node, TfcNodeNotifyValue{}, 1);
  }
  FreeNode(Node);
}

// Deletes from the last node in pre-order backwards, with redrawing off and the selection
// change that the clearing causes not reported.
void TfcTreeNodes::Clear() {
  ClearCache();
  // The walk below needs at least one root node, so an empty tree has to leave here.
  if (!FOwner->HandleAllocated() || FOwner->GetCount() == 0) return;
  FOwner->Clearing = true;
  BeginUpdate();
  auto finish = [this] {
    FOwner->Clearing = false;
    if (!Destroying) EndUpdate();
  };
  try {
    // Dropped first, as the control would otherwise pass the selection on to another item when the
    // selected one is deleted.
    FOwner->SelectItem(nullptr, TVGN_CARET);
    FOwner->SelectItem(FOwner->GetRoot(), TVGN_FIRSTVISIBLE);
    // The last root is found first, and GetNext then runs through its subtree to the last node of
    // all.
    TfcTreeNode* node = GetNode(FOwner->GetRoot());
    while (TfcTreeNode* next = node->GetNextSibling()) node = next;
    while (TfcTreeNode* next = node->GetNext()) node = next;
    while (node) {
      // Read before the deletion, which can free the node. Going backwards, children go before
      // their parent, so each call removes a single item.
      TfcTreeNode* prev = node->GetPrev();
      FOwner->DeleteItem(node->ItemId);
      node = prev;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TfcTreeNodes::BeginUpdate() {
  if (UpdateCount++ == 0) FOwner->Perform(WM_SETREDRAW, 0, 0);
}

void TfcTreeNodes::EndUpdate() {
  // A surplus call is ignored, and inner calls only count down; just the outermost one turns
  // redrawing on again.
  if (UpdateCount == 0 || --UpdateCount > 0) return;
  FOwner->Perform(WM_SETREDRAW, 1, 0);
  // Changes made while redrawing was off have not been painted, so the whole control is refreshed.
  FOwner->Refresh();
}

// The source is written out before this collection is cleared, so that a collection can
// also be assigned to itself.
void TfcTreeNodes::Assign(TPersistent* Source) {
  ClearCache();
  FOwner->InvalidateClientRect(nullptr, true);
  auto* source = dynamic_cast<TfcTreeNodes*>(Source);
  if (!source) return TPersistent::Assign(Source);
  FOwner->StreamVersion = 1;
  TMemoryStream stream;
  source->WriteData(&stream);
  Clear();
  // Writing leaves the position at the end of the stream, so it is rewound before reading.
  stream.SetPosition(0);
  ReadData(&stream);
  // An empty source leaves no first node and therefore no selection.
  if (TfcTreeNode* first = GetFirstNode()) FOwner->SelectNode(first);
  FOwner->Invalidate();
}
