/*
 * Keeps a window's tree items and the TfcTreeNode objects in step, turning settings into window
 * styles and the control's notifications into events. Messages enter through Dispatch, and
 * CNNotify maps the item handle to a node through FItems, then asks or tells the event handlers.
 * The flags Clearing, Expanding and Recreating change how those notifications are treated while
 * the tree itself is altering its items. Nodes outlive a window only as a stream: DestroyWnd
 * writes them with the positions and the indent, and CreateWnd reads them back. Most queries and
 * selection calls need a window and give null or do nothing without one.
 */
#include "controls/fcTreeView.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "controls/fcTreeDraw.h"
#include "framework/DragImageList.h"
#include "framework/ImageList.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "framework/Timer.h"

namespace {

// The size the tree control reserves for a box when there is no usable state image list.
constexpr TSize kBoxSlot{TfcCustomTreeView::kBoxWidth, TfcCustomTreeView::kBoxWidth};

// The order of a locale-aware text comparison: letters ignoring case first, and of two texts
// that differ only in case, the lower-case one first.
int CompareNodeTexts(const std::string& A, const std::string& B) {
  if (int c = AnsiCompareText(A, B)) return c;
  // The sign is turned because upper-case letters have the smaller codes. For "a" against "A" the
  // plain comparison is positive (97 against 65), so the result is negative and "a" sorts first;
  // identical texts still give 0.
  return -A.compare(B);
}

}  // namespace

TfcCustomTreeView::TfcCustomTreeView(TComponent* AOwner)
    : TCommonTreeView(AOwner),
      NodeClass([](TfcTreeNodes* Owner) { return new TfcTreeNode(Owner); }),
      FItems(std::make_unique<TfcTreeNodes>(this)),
      FCanvas(std::make_unique<TfcCanvas>()),
      FMultiSelectAttributes(std::make_unique<TfcTVMultiSelectAttributes>(this)),
      FChangeTimer(std::make_unique<TTimer>(nullptr)),
      FOptions{tvoExpandOnDblClk, tvoHideSelection, tvoShowButtons,
               tvoShowLines,      tvoShowRoot,      tvoToolTips} {
  ControlStyle.Exclude(csCaptureMouse);
  ControlStyle.Include(csDisplayDragImage);
  ControlStyle.Include(csReflector);
  SetBounds(Left(), Top(), 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
  // The timer stays off until SelectionChanged has a node to report. Its interval of 0 means no
  // delay, so OnChange is then called at once.
  FChangeTimer->SetEnabled(false);
  FChangeTimer->SetInterval(0);
  FChangeTimer->OnTimer = [this](TObject*) {
    // The node is copied first because StopChangeTimer clears the field. Stopping before the event
    // makes the timer fire once per change, and leaves a delay started by the handler itself
    // running.
    TfcTreeNode* node = FChangeTimerNode;
    StopChangeTimer();
    if (OnChange) OnChange(this, node);
  };
  SetImageListSize(TVSIL_STATE, kBoxSlot);
}

// The nodes go first, while the tree can still report their deletion.
TfcCustomTreeView::~TfcCustomTreeView() {
  HideHint();
  EndEditLabelNow(true);
  // Each node deleted from a shown tree is reported back to the tree, which finds it through
  // FItems: the collection stays reachable until its nodes are gone.
  delete FItems.get();
  // Only gives up the pointer that was just deleted, so that the unique_ptr does not delete the
  // collection a second time. Calling reset() instead would null the pointer before the nodes are
  // destroyed.
  static_cast<void>(FItems.release());
}

void TfcCustomTreeView::SetItems(TfcTreeNodes* Value) { FItems->Assign(Value); }

// --- Settings ------------------------------------------------------------------------------

void TfcCustomTreeView::ChangeStyle(uint32_t Bits, bool On) {
  // Without a window there is no style to change. CreateParams works out the auto-expand,
  // reading-order and line styles from the stored settings when a window is made, so setters store
  // their value whether or not this does anything.
  if (!HandleAllocated()) return;
  SetWindowStyle(On ? WindowStyle() | Bits : WindowStyle() & ~Bits);
  Invalidate();
}

void TfcCustomTreeView::CMBiDiModeChanged(TMessage& Message) {
  TCommonTreeView::CMBiDiModeChanged(Message);
  ChangeStyle(TVS_RTLREADING, UseRightToLeftReading());
}

void TfcCustomTreeView::SetAutoExpand(bool Value) {
  if (Value == FAutoExpand) return;
  FAutoExpand = Value;
  ChangeStyle(TVS_SINGLEEXPAND, Value);
}

void TfcCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  // The border is an extended style that CreateParams picks, so the window is made anew to show
  // it; the nodes travel through DestroyWnd and CreateWnd.
  RecreateWnd();
}

// The delay has no field of its own: the timer's interval is where it is kept.
int TfcCustomTreeView::ChangeDelay() const { return static_cast<int>(FChangeTimer->Interval()); }

void TfcCustomTreeView::SetChangeDelay(int Value) {
  // A negative delay counts as 0. Cast directly, -1 would become 4294967295, an almost endless
  // interval.
  FChangeTimer->SetInterval(static_cast<unsigned>(std::max(Value, 0)));
}

void TfcCustomTreeView::StopChangeTimer() {
  // Both steps belong together: a running timer without a node would report null, and a node kept
  // after stopping could be deleted while still referred to.
  FChangeTimer->SetEnabled(false);
  FChangeTimerNode = nullptr;
}

void TfcCustomTreeView::SetLineColor(TColor Value) {
  if (Value == FLineColor) return;
  FLineColor = Value;
  Invalidate();
}

void TfcCustomTreeView::SetInactiveFocusColor(TColor Value) {
  if (Value == FInactiveFocusColor) return;
  FInactiveFocusColor = Value;
  Invalidate();
}

// The tree control learns the sizes of the lists; without a state list of its own (or with
// one holding a single image) it keeps room for the boxes the tree draws.
void TfcCustomTreeView::ApplyImageLists() {
  SetImageListSize(TVSIL_NORMAL, FImages ? TSize{FImages->Width(), FImages->Height()} : TSize{});
  // A list with exactly one image does not count as the tree's own, but an empty list does: with
  // Count 0 its width and height are passed on, with Count 1 the 16 by 16 box slot is.
  bool ownStates = FStateImages && FStateImages->Count() != 1;
  SetImageListSize(TVSIL_STATE,
                   ownStates ? TSize{FStateImages->Width(), FStateImages->Height()} : kBoxSlot);
}

void TfcCustomTreeView::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  // Asks to be told when the list is destroyed, which arrives in Notification and clears the
  // field. The old list's request is withdrawn above before the field changes.
  if (Value) Value->FreeNotification(this);
  ApplyImageLists();
  if (Value)
    for (TfcTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext()) ApplyStateImage(n);
}

void TfcCustomTreeView::SetStateImages(TCustomImageList* Value) {
  if (Value == FStateImages) return;
  TCustomImageList* old = FStateImages;
  if (old) old->RemoveFreeNotification(this);
  FStateImages = Value;
  if (Value) Value->FreeNotification(this);
  ApplyImageLists();
  // Only going from a list to none remakes the window; replacing one list by another just passes
  // on the new sizes.
  if (!Value && old) RecreateWnd();
}

void TfcCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TCommonTreeView::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The two tests are independent, since one list may serve as both Images and StateImages and
  // then both references have to go.
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FStateImages) SetStateImages(nullptr);
}

int TfcCustomTreeView::Indent() {
  // The indent is asked of the control, so the window is created first if it does not exist yet.
  HandleNeeded();
  return GetIndent();
}

void TfcCustomTreeView::SetIndent(int Value) {
  if (Value != GetIndent()) TCommonTreeView::SetIndent(Value);
}

void TfcCustomTreeView::SetMultiSelectAttributes(TfcTVMultiSelectAttributes* Value) {
  FMultiSelectAttributes->Assign(Value);
}

// Without a window the options are only stored (the window takes them from CreateParams).
void TfcCustomTreeView::SetOptions(TfcTreeViewOptions Value) {
  if (!HandleAllocated()) {
    FOptions = Value;
    return;
  }
  if (Value == FOptions) return;
  // The options that differ in either direction: going from {tvoShowRoot, tvoShowLines} to
  // {tvoShowLines, tvoHotTrack} gives {tvoShowRoot, tvoHotTrack}, and the style of tvoShowLines is
  // left alone.
  TfcTreeViewOptions changed = (Value - FOptions) + (FOptions - Value);
  struct TStyleOption {
    TfcTreeViewOption Option;
    uint32_t Style;
  };
  for (TStyleOption o : {TStyleOption{tvoRowSelect, TVS_FULLROWSELECT},
                         {tvoShowRoot, TVS_LINESATROOT},
                         {tvoShowLines, TVS_HASLINES},
                         {tvoShowButtons, TVS_HASBUTTONS},
                         {tvoHotTrack, TVS_TRACKSELECT},
                         {tvoEditText, TVS_EDITLABELS}})
    if (changed.Contains(o.Option)) ChangeStyle(o.Style, Value.Contains(o.Option));
  // Handled apart from the table because the meaning is reversed: the window style keeps the
  // selection visible, so it is set when the option is absent.
  if (changed.Contains(tvoHideSelection))
    ChangeStyle(TVS_SHOWSELALWAYS, !Value.Contains(tvoHideSelection));
  FOptions = Value;
  // Options such as tvoFlatCheckBoxes have no window style in the table and affect only the
  // drawing, so the repaint is asked for here in any case.
  Invalidate();
}

void TfcCustomTreeView::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (FOptions.Contains(tvoEditText)) ChangeStyle(TVS_EDITLABELS, !Value);
}

void TfcCustomTreeView::SetSortType(TfcSortType Value) {
  if (Value == FSortType) return;
  FSortType = Value;
  SortIfNeeded();
}

void TfcCustomTreeView::SortIfNeeded() {
  bool byText = FSortType == fcstText || FSortType == fcstBoth;
  // Sorting by data needs a handler, as the tree has no order for data of its own. With fcstData
  // and no OnCompare nothing is sorted; with fcstBoth and no OnCompare the nodes are sorted by
  // text, because DoCompare falls back to it.
  bool byData = (FSortType == fcstData || FSortType == fcstBoth) && OnCompare;
  if (byText || byData) AlphaSort();
}

// --- Selection, position and search ---------------------------------------------------------

TfcTreeNode* TfcCustomTreeView::Selected() const {
  return HandleAllocated() ? FItems->GetNode(GetSelection()) : nullptr;
}

void TfcCustomTreeView::SelectNode(TfcTreeNode* Node) {
  // A null node cannot select itself, so the control is told directly to have no caret item.
  if (Node)
    Node->SetSelected(true);
  else
    SelectItem(nullptr, TVGN_CARET);
}

TfcTreeNode* TfcCustomTreeView::TopItem() const {
  return HandleAllocated() ? FItems->GetNode(GetFirstVisible()) : nullptr;
}

void TfcCustomTreeView::SetTopItem(TfcTreeNode* Value) {
  if (Value && HandleAllocated()) SelectItem(Value->ItemId, TVGN_FIRSTVISIBLE);
}

TfcTreeNode* TfcCustomTreeView::DropTarget() const {
  TfcTreeNode* node = HandleAllocated() ? FItems->GetNode(GetDropHilite()) : nullptr;
  // The control's own highlighted item wins; SavedDropTarget answers when there is none, or no
  // window.
  return node ? node : SavedDropTarget;
}

void TfcCustomTreeView::SetDropTarget(TfcTreeNode* Value) {
  if (Value)
    Value->SetDropTarget(true);
  else
    SelectItem(nullptr, TVGN_DROPHILITE);
}

TfcTreeNode* TfcCustomTreeView::GetNodeAt(int X, int Y) const {
  // The flags are ignored, so a point beside the text, on the indent or the button for instance,
  // still gives the node of that row. Use GetHitTestInfoAt to tell these places apart.
  unsigned flags;
  return HandleAllocated() ? FItems->GetNode(HitTest({X, Y}, flags)) : nullptr;
}

// A node without an image slot draws its text where the image would be, so a point there is
// on its label.
TfcHitTests TfcCustomTreeView::GetHitTestInfoAt(int X, int Y) const {
  TfcHitTests hits;
  if (!HandleAllocated()) return hits;
  unsigned flags;
  TfcTreeNode* node = FItems->GetNode(HitTest({X, Y}, flags));
  struct TFlag {
    unsigned Flag;
    TfcHitTest Hit;
  };
  // One point can give several hits. TVHT_ONITEM is the union of the icon, label and state icon
  // bits, so a point on the label yields both htOnItem and htOnLabel.
  for (TFlag f : {TFlag{TVHT_ABOVE, htAbove},
                  {TVHT_BELOW, htBelow},
                  {TVHT_NOWHERE, htNowhere},
                  {TVHT_ONITEM, htOnItem},
                  {TVHT_ONITEMBUTTON, htOnButton},
                  {TVHT_ONITEMICON, htOnIcon},
                  {TVHT_ONITEMINDENT, htOnIndent},
                  {TVHT_ONITEMLABEL, htOnLabel},
                  {TVHT_ONITEMRIGHT, htOnRight},
                  {TVHT_ONITEMSTATEICON, htOnStateIcon},
                  {TVHT_TOLEFT, htToLeft},
                  {TVHT_TORIGHT, htToRight}})
    if (flags & f.Flag) hits.Include(f.Hit);
  // An image index of -2 marks a node without an image slot. The control still reserves that space
  // and reports an icon hit there, so the hit is corrected by the rectangle of the text as drawn,
  // its right edge not included.
  if (node && (flags & TVHT_ONITEM) && FImages && node->ImageIndex() == -2) {
    TRect text = node->DisplayRect(true);
    if (X >= text.Left && X < text.Right) {
      hits.Exclude(htOnIcon);
      hits.Include(htOnLabel);
    }
  }
  return hits;
}

void TfcCustomTreeView::FullExpand() {
  for (TfcTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
  for (TfcTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext()) ApplyStateImage(n);
}

void TfcCustomTreeView::AlphaSort() {
  if (!HandleAllocated()) return;
  // Done before the order changes, so that nothing remembered about the old order is used
  // afterwards.
  FItems->ClearCache();
  // Sorts the root level only; the loop below lets every node with children sort its own. Sorting
  // below the current node does not disturb the walk, since GetNext goes on into the children in
  // their new order.
  SortChildren(TVI_ROOT, [this](intptr_t A, intptr_t B) {
    return DoCompare(ParamPointer<TfcTreeNode>(A), ParamPointer<TfcTreeNode>(B), 0);
  });
  for (TfcTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext())
    if (n->GetFirstChild()) n->AlphaSort();
}

TfcTreeNode* TfcCustomTreeView::FindNodeByText(TfcTreeNodes* Nodes, const std::string& Text,
                                               bool VisibleOnly) {
  return FindNodeByText(Nodes, Text, 0, VisibleOnly);
}

TfcTreeNode* TfcCustomTreeView::FindNodeByText(TfcTreeNodes* Nodes, const std::string& Text,
                                               int Field, bool VisibleOnly) {
  // The wanted text is converted once, each candidate as it is met. An empty Text is not special:
  // it finds the first node whose value is empty. Nodes must not be null.
  std::string wanted = UpperCase(Text);
  for (TfcTreeNode* n = Nodes->GetFirstNode(); n;
       n = VisibleOnly ? n->GetNextVisible() : n->GetNext()) {
    // Any Field other than 1 or 2 means the node's text, which is how the shorter overload,
    // passing 0, searches.
    const std::string& value = Field == 1   ? n->StringData1
                               : Field == 2 ? n->StringData2
                                            : n->Text();
    if (UpperCase(value) == wanted) return n;
  }
  return nullptr;
}

// A label edit inside the node ends (keeping its text) and refuses the change.
bool TfcCustomTreeView::CanExpand(TfcTreeNode* Node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, Node, allow);
  // Read after the event, because a handler may move the selection or end the edit. The edit
  // refusal comes last and so overrides a handler that allowed the change.
  TfcTreeNode* edited = Selected();
  if (IsEditing() && edited && (edited == Node || edited->HasAsParent(Node))) {
    EndEditLabelNow(false);
    allow = false;
  }
  return allow;
}

bool TfcCustomTreeView::CanCollapse(TfcTreeNode* Node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, Node, allow);
  TfcTreeNode* edited = Selected();
  if (IsEditing() && edited && (edited == Node || edited->HasAsParent(Node))) {
    EndEditLabelNow(false);
    allow = false;
  }
  return allow;
}

bool TfcCustomTreeView::CanEdit(TfcTreeNode* Node) {
  bool allow = true;
  if (OnEditing) OnEditing(this, Node, allow);
  return allow;
}

bool TfcCustomTreeView::CanChange(TfcTreeNode* Node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, Node, allow);
  return allow;
}

// --- Operations descendants may replace ------------------------------------------------------

TfcTreeNode* TfcCustomTreeView::CreateNode() {
  // The notification of kind 0 goes out once the object exists but before the caller receives it,
  // so a handler should not expect a text or a place in the tree yet.
  TfcTreeNode* node = NodeClass(FItems.get());
  NodeNotify(node, TfcNodeNotifyValue{}, 0);
  return node;
}

void TfcCustomTreeView::NodeNotify(TfcTreeNode* Node, const TfcNodeNotifyValue& Value, int Kind) {
  if (OnNodeNotify) OnNodeNotify(this, Node, Value, Kind);
}

void TfcCustomTreeView::GetImageIndex(TfcTreeNode* Node) {
  if (OnGetImageIndex) OnGetImageIndex(this, Node);
}

void TfcCustomTreeView::GetSelectedIndex(TfcTreeNode* Node) {
  if (OnGetSelectedIndex) OnGetSelectedIndex(this, Node);
}

void TfcCustomTreeView::DoDrawText(TfcTreeNode* Node, TRect Rect, TfcItemStates State,
                                   bool& DefaultDrawing) {
  // Set before the event, so the default text is drawn unless a handler turns it off.
  DefaultDrawing = true;
  if (OnDrawText) OnDrawText(this, Node, Rect, State, DefaultDrawing);
}

int TfcCustomTreeView::DoCompare(TfcTreeNode* Node1, TfcTreeNode* Node2, intptr_t Data) {
  // An assigned OnCompare replaces the text order completely, even when the sort type is fcstText.
  // A handler that leaves the result untouched declares the two nodes equal, as it starts at 0.
  if (!OnCompare) return CompareNodeTexts(Node1->Text(), Node2->Text());
  int compare = 0;
  OnCompare(this, Node1, Node2, Data, compare);
  return compare;
}

void TfcCustomTreeView::DoCalcNodeAttributes(TfcTreeNode* Node, TfcItemStates State) {
  if (OnCalcNodeAttributes) OnCalcNodeAttributes(this, Node, State);
}

std::string TfcCustomTreeView::GetDisplayText(TfcTreeNode* Node) { return Node->Text(); }

void TfcCustomTreeView::DoToggleCheckbox(TfcTreeNode* Node) {
  if (OnToggleCheckbox) OnToggleCheckbox(this, Node);
}

void TfcCustomTreeView::ForgetNode(TfcTreeNode* Node) {
  // A new field that holds a node pointer for longer than one call must be cleared here too, or it
  // will point to a deleted node.
  std::erase(MultiSelectList, Node);
  for (TfcTreeNode** field : {&SelectAnchor, &EditingNode, &SavedDropTarget, &DragNode,
                              &NodeAtMouseDown, &SelectedAtMouseDown, &PressedButtonNode})
    if (*field == Node) *field = nullptr;
  if (FChangeTimerNode == Node) StopChangeTimer();
  if (FHintNode == Node) {
    // The hint is taken down while FHintNode still names its node, and only then is the reference
    // dropped.
    HideHint();
    FHintNode = nullptr;
  }
}

// --- Window --------------------------------------------------------------------------------

void TfcCustomTreeView::CreateParams(TCreateParams& Params) {
  TCommonTreeView::CreateParams(Params);
  struct TStyleOption {
    TfcTreeViewOption Option;
    uint32_t Style;
  };
  for (TStyleOption o : {TStyleOption{tvoShowLines, TVS_HASLINES},
                         {tvoShowRoot, TVS_LINESATROOT},
                         {tvoShowButtons, TVS_HASBUTTONS},
                         {tvoEditText, TVS_EDITLABELS},
                         {tvoHideSelection, TVS_SHOWSELALWAYS},
                         {tvoHotTrack, TVS_TRACKSELECT}})
    if (FOptions.Contains(o.Option)) Params.Style |= o.Style;
  // The control's own tooltips are switched off because the tree shows its own hints.
  Params.Style |= TVS_NOTOOLTIPS | TVS_CHECKBOXES;
  if (UseRightToLeftReading()) Params.Style |= TVS_RTLREADING;
  // In manual mode the control must not report drags itself; SetDragMode deals with a change of
  // mode later on.
  if (DragMode() == dmManual) Params.Style |= TVS_DISABLEDRAGDROP;
  if (FAutoExpand) Params.Style |= TVS_SINGLEEXPAND;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without these class styles a resize repaints only the newly uncovered area instead of the
  // whole window.
  Params.ClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

// A new window takes back the nodes, the first visible and the selected node and the
// indent that the previous one had.
void TfcCustomTreeView::CreateWnd() {
  // Reset before anything else, so that items deleted from now on go through FItems->Delete again
  // in ItemDeleted.
  Recreating = false;
  TCommonTreeView::CreateWnd();
  SetBkColor(Color());
  SetTextColor(Font()->Color());
  if (FSavedNodes) {
    // Moved into a local, so the saved nodes are used for one window only and the stream is freed
    // at the end of this block.
    std::unique_ptr<TMemoryStream> saved = std::move(FSavedNodes);
    // The stream was left at its end by writing, so it is rewound before reading.
    saved->SetPosition(0);
    FItems->ReadData(saved.get());
    int count = FItems->Count();
    // The saved positions are absolute indexes, usable only now that all nodes are back. The
    // checks against the count guard the lookup, and a selected index of -1 means that nothing was
    // selected.
    if (FSavedTopIndex < count) SetTopItem(FItems->Items(FSavedTopIndex));
    if (FSavedSelectedIndex >= 0 && FSavedSelectedIndex < count)
      SelectNode(FItems->Items(FSavedSelectedIndex));
    FSavedTopIndex = FSavedSelectedIndex = 0;
  }
  // -1 means no saved indent; the exchange puts it back so that the value is applied once.
  if (FSavedIndent != -1) SetIndent(std::exchange(FSavedIndent, -1));
  ApplyImageLists();
  SetWindowStyle(WindowStyle() | TVS_SHOWSELALWAYS);
}

void TfcCustomTreeView::DestroyWnd() {
  // From here on ItemDeleted frees the nodes directly instead of going through the collection. It
  // has to be set before Clear empties the control.
  Recreating = true;
  HideHint();
  if (FItems->Count() > 0) {
    FSavedNodes = std::make_unique<TMemoryStream>();
    FItems->WriteData(FSavedNodes.get());
    // The first visible and the selected node are known to the control alone, so they are turned
    // into indexes while the window and its items still exist.
    TfcTreeNode* top = TopItem();
    TfcTreeNode* selected = Selected();
    FSavedTopIndex = top ? top->AbsoluteIndex() : 0;
    FSavedSelectedIndex = selected ? selected->AbsoluteIndex() : -1;
  }
  FSavedIndent = GetIndent();
  // The edit is cancelled, not stored: the nodes are already in the stream, so a text accepted now
  // would be lost.
  EndEditLabelNow(true);
  FItems->Clear();
  TCommonTreeView::DestroyWnd();
}

void TfcCustomTreeView::CMColorChanged(TMessage& Message) {
  TCommonTreeView::CMColorChanged(Message);
  // The background colour is handed to the control in CreateWnd, so a new window picks it up.
  RecreateWnd();
}

void TfcCustomTreeView::CMFontChanged(TMessage& Message) {
  TCommonTreeView::CMFontChanged(Message);
  SetTextColor(Font()->Color());
}

void TfcCustomTreeView::WMKillFocus(TMessage& Message) {
  TCommonTreeView::WMKillFocus(Message);
  TfcTreeNode* root = FItems->GetFirstNode();
  // Concerns only a tree with a single root node; with two or more roots nothing extra is
  // repainted.
  if (root && !root->GetNextSibling()) root->Invalidate();
}

// The items paint every pixel of the client area, so erasing it first would only flicker.
void TfcCustomTreeView::WMEraseBkgnd(TMessage& Message) {
  if (FItems->Count() > 0)
    Message.Result = 1;
  else
    TCommonTreeView::WMEraseBkgnd(Message);
}

// --- Notifications -------------------------------------------------------------------------

void TfcCustomTreeView::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_NOTIFY)
    CNNotify(Message);
  else
    TCommonTreeView::Dispatch(Message);
}

void TfcCustomTreeView::CNNotify(TMessage& Message) {
  // Three views of the same notification data. Only the header is valid for every code; the code
  // decides which of the other two may be read.
  auto* header = Message.Notify();
  auto* tree = Message.Notify<NMTREEVIEW>();
  auto* info = Message.Notify<NMTVDISPINFO>();
  switch (header->code) {
    case NM_CUSTOMDRAW: CustomDraw(Message.Notify<NMTVCUSTOMDRAW>(), Message.Result); break;
    case TVN_SELCHANGING:
      // A result of 1 refuses the change. While Clearing is set the handlers are not asked, so
      // they cannot stop the tree from being emptied.
      if (!Clearing && !CanChange(FItems->GetNode(tree->itemNew.hItem))) Message.Result = 1;
      break;
    case TVN_SELCHANGED:
      if (!Clearing) SelectionChanged(FItems->GetNode(tree->itemNew.hItem));
      break;
    case TVN_GETDISPINFO:
      if (TfcTreeNode* node = FItems->GetNode(info->item.hItem)) {
        if (info->item.mask & TVIF_TEXT) info->item.Text = node->Text();
        if (info->item.mask & TVIF_IMAGE) {
          // The event runs before the index is read, so a handler can choose the image at the
          // moment the control needs it. The selected image works the same way.
          GetImageIndex(node);
          info->item.iImage = node->ImageIndex();
        }
        if (info->item.mask & TVIF_SELECTEDIMAGE) {
          GetSelectedIndex(node);
          info->item.iSelectedImage = node->SelectedIndex();
        }
      }
      break;
    case TVN_ITEMEXPANDING:
      if (!Expanding) {
        TfcTreeNode* node = FItems->GetNode(tree->itemNew.hItem);
        // Any action other than TVE_EXPAND is treated as a collapse. With Expanding set neither
        // this question nor the event afterwards is raised here.
        bool allow = tree->action == TVE_EXPAND ? CanExpand(node) : CanCollapse(node);
        if (!allow) Message.Result = 1;
      }
      break;
    case TVN_ITEMEXPANDED:
      if (!Expanding) {
        TfcTreeNode* node = FItems->GetNode(tree->itemNew.hItem);
        const TfcTVChangedEvent& event = tree->action == TVE_EXPAND ? OnExpanded : OnCollapsed;
        if (event) event(this, node);
      }
      break;
    // The control describes a deleted item in itemOld, unlike the selection and expand
    // notifications, which use itemNew.
    case TVN_DELETEITEM: ItemDeleted(FItems->GetNode(tree->itemOld.hItem)); break;
    case TVN_BEGINDRAG:
      // Only notes the node and the point of the press; the drag itself is started elsewhere from
      // these fields.
      DragStartedByControl = true;
      DragNode = FItems->GetNode(tree->itemNew.hItem);
      FDragPoint = tree->ptDrag;
      break;
    case TVN_BEGINLABELEDIT:
      if (TfcTreeNode* node = FItems->GetNode(info->item.hItem);
          node && !Dragging() && CanEdit(node)) {
        // The hook lets EditControlMessage see the edit control's messages for as long as the edit
        // lasts; LabelEditEnded removes it together with EditingNode.
        EditWindowHook = [this](TMessage& M) { return EditControlMessage(M); };
        EditingNode = node;
        EditSized = true;
      } else {
        Message.Result = 1;
      }
      break;
    case TVN_ENDLABELEDIT: LabelEditEnded(FItems->GetNode(info->item.hItem), info->item); break;
    case NM_RCLICK:
      RightClick();
      // Tells the control that the click has been dealt with.
      Message.Result = 1;
      break;
    default: break;
  }
}

// With a change delay only the last of a quick series of changes is reported.
void TfcCustomTreeView::SelectionChanged(TfcTreeNode* Node) {
  if (ChangeDelay() > 0) {
    // Switching the timer off and on starts the interval afresh. With a delay of 200, changes at
    // 0, 100 and 150 lead to one OnChange at about 350, with the third node.
    FChangeTimer->SetEnabled(false);
    FChangeTimerNode = Node;
    FChangeTimer->SetEnabled(true);
  } else if (OnChange) {
    OnChange(this, Node);
  }
}

void TfcCustomTreeView::ItemDeleted(TfcTreeNode* Node) {
  if (!Node) return;
  // The item is gone, so the handle is cleared before the node is deleted and cannot be used to
  // reach the control again.
  Node->ItemId = nullptr;
  // Any deletion cancels a waiting change report, not just that of the node it was waiting for.
  StopChangeTimer();
  // In normal running the collection deletes the node. While the window goes away the object is
  // freed directly, except for a node already marked Deleting.
  if (!Recreating)
    FItems->Delete(Node);
  else if (!Node->Deleting)
    TfcTreeNodes::FreeNode(Node);
}

void TfcCustomTreeView::LabelEditEnded(TfcTreeNode* Node, const TVITEM& Item) {
  // Cleared before OnEdited runs, so IsEditing is already false in the handler, and also when the
  // edit was cancelled and there is no text to take.
  EditingNode = nullptr;
  EditWindowHook = nullptr;
  if (!Node || !Item.HasText) return;
  std::string text = Item.Text;
  // The handler gets the text by reference and may change it; whatever it leaves there becomes the
  // node's text.
  if (OnEdited) OnEdited(this, Node, text);
  Node->SetText(text);
}

// The edit control's keys go through the tree's key events first; a node drawn without an
// image slot keeps the edit over the place where its text is drawn.
bool TfcCustomTreeView::EditControlMessage(TMessage& Message) {
  TWinControl* edit = GetEditControl();
  switch (Message.Msg) {
    case WM_KEYDOWN:
    // A true result means that the message has been used up and does not reach the edit control.
    case WM_SYSKEYDOWN: return DoKeyDown(Message);
    case WM_KEYUP:
    case WM_SYSKEYUP: return DoKeyUp(Message);
    case WM_CHAR: return DoKeyPress(Message);
    case WM_SIZE:
    case WM_MOVE:
      if (EditingNode && EditingNode->ImageIndex() == -2 && FImages) {
        TRect text = EditingNode->DisplayRect(true);
        // A text scrolled out to the left, at -30 for example, would hide the start of the edit,
        // so it is held at 0.
        int left = std::max(text.Left, 0);
        // SetBounds causes another move message that comes back here. Acting only on a difference
        // ends that cycle as soon as the edit is in place.
        if (edit->Left() != left || edit->Top() != text.Top)
          edit->SetBounds(left, text.Top, edit->Width(), edit->Height());
      } else if (Message.Msg == WM_SIZE) {
        EditSized = false;
      }
      return false;
    default: return false;
  }
}
