/*
 * Keeps a tree of linked items under a hidden root and shows it as a scrolled list of equally high
 * rows. A change of structure or expansion goes through StructureChanged, which marks the row list
 * stale; Rows rebuilds it on the next demand, and scrolling, hit-testing and painting work from
 * it. Selecting and expanding first ask the owner through Notify, then change the state, then
 * report the result. Texts are fetched from the owner whenever they are measured or drawn, so
 * owner code can run in the middle of layout and painting.
 */
#include "framework/CommonTreeView.h"

#include <algorithm>

#include "framework/ControlLayout.h"
#include "framework/FontEngine.h"
#include "framework/WindowBorder.h"

// One node of the tree. Siblings form a doubly linked list whose two ends the parent holds, so an
// item is linked or unlinked without walking the list. Row can be relied on only after Rows() has
// run; RowOf sees to that.
struct TTreeItem {
  HTREEITEM Parent = nullptr;
  HTREEITEM FirstChild = nullptr;
  HTREEITEM LastChild = nullptr;
  HTREEITEM Prev = nullptr;
  HTREEITEM Next = nullptr;
  unsigned State = 0;
  int ChildrenFlag = 0;
  intptr_t Param = 0;
  // The item's row while its ancestors are expanded, -1 otherwise.
  int Row = -1;
};

// Marker values, not items: InsertItem compares with them before it follows InsertAfter, and they
// must never be dereferenced. A reinterpret_cast is not allowed in a constant expression, so they
// cannot be constexpr in the header as TVI_ROOT is.
const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0xFFFF));
const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0xFFFE));

// FRoot is a real item above the top level, so linking and walking need no special case there. It
// is not counted in FCount, and GetParentItem answers nil in its place.
TCommonTreeView::TCommonTreeView(TComponent* AOwner) : TWinControl(AOwner), FRoot(new TTreeItem) {
  FRoot->State = TVIS_EXPANDED;
}

// The owner is gone by now: the items are freed without being reported.
TCommonTreeView::~TCommonTreeView() { FreeSubtree(FRoot); }

void TCommonTreeView::FreeSubtree(HTREEITEM Item) {
  while (HTREEITEM child = Item->FirstChild) {
    // The child leaves the list before it is freed, so the loop never reads a deleted item; Prev
    // and LastChild are not mended because the whole subtree goes.
    Item->FirstChild = child->Next;
    FreeSubtree(child);
  }
  delete Item;
}

// --- Structure -----------------------------------------------------------------------------

void TCommonTreeView::Link(HTREEITEM Parent, HTREEITEM After, HTREEITEM Item) {
  Item->Parent = Parent;
  Item->Prev = After;
  // The old neighbour must be read before the two lines below redirect the links. A null After
  // puts the item first; with After the last child, Next is null and the parent's LastChild
  // becomes the item.
  Item->Next = After ? After->Next : Parent->FirstChild;
  (Item->Prev ? Item->Prev->Next : Parent->FirstChild) = Item;
  (Item->Next ? Item->Next->Prev : Parent->LastChild) = Item;
}

// The item keeps its own children, so linking it again moves the whole subtree. Count and row list
// are the caller's to update.
void TCommonTreeView::Unlink(HTREEITEM Item) {
  HTREEITEM parent = Item->Parent;
  (Item->Prev ? Item->Prev->Next : parent->FirstChild) = Item->Next;
  (Item->Next ? Item->Next->Prev : parent->LastChild) = Item->Prev;
  Item->Parent = Item->Prev = Item->Next = nullptr;
}

HTREEITEM TCommonTreeView::InsertItem(HTREEITEM Parent, HTREEITEM InsertAfter, intptr_t Param) {
  HTREEITEM parent = Parent ? Parent : FRoot;
  HTREEITEM after;
  if (InsertAfter == TVI_FIRST) {
    after = nullptr;
  } else if (InsertAfter == TVI_LAST || InsertAfter == nullptr) {
    after = parent->LastChild;
  } else {
    // InsertAfter is followed here, so it must be a live item; one with another parent is refused
    // before anything is allocated.
    if (InsertAfter->Parent != parent) return nullptr;
    after = InsertAfter;
  }
  auto* item = new TTreeItem;
  item->Param = Param;
  Link(parent, after, item);
  ++FCount;
  StructureChanged();
  return item;
}

// TVI_ROOT is the null handle, so a nil Item empties the whole tree. The layout is redone once,
// after the last item is gone, not for each deletion.
bool TCommonTreeView::DeleteItem(HTREEITEM Item) {
  if (Item == TVI_ROOT) {
    while (FRoot->FirstChild) DeleteSubtree(FRoot->FirstChild);
  } else {
    DeleteSubtree(Item);
  }
  StructureChanged();
  return true;
}

// Children go before their parent; each item is reported while it is still linked, so that
// the owner can still walk up from it.
void TCommonTreeView::DeleteSubtree(HTREEITEM Item) {
  while (Item->FirstChild) DeleteSubtree(Item->FirstChild);
  NMTREEVIEW nm;
  nm.itemOld.hItem = Item;
  nm.itemOld.lParam = Item->Param;
  Notify(nm.hdr, TVN_DELETEITEM);
  if (FEditItem == Item) {
    // Cleared before the edit is hidden, so GetEditControl already answers nil while Hide runs.
    FEditItem = nullptr;
    FEdit->Hide();
  }
  if (FEditArmed == Item) FEditArmed = nullptr;
  if (FDragArmed == Item) {
    FDragArmed = nullptr;
    SetMouseCapture(false);
  }
  // The selection is simply dropped: no other item is chosen and no TVN_SELCHANGED is sent from
  // here.
  if (FSelection == Item) FSelection = nullptr;
  if (FDropHilite == Item) FDropHilite = nullptr;
  if (FHot == Item) FHot = nullptr;
  Unlink(Item);
  delete Item;
  --FCount;
  // Set for each item, not once at the end: the owner may ask for rows while the next deletion is
  // reported, and FRows still holds the pointer just freed.
  FRowsValid = false;
}

// An item counts as part of its own subtree; a null Item is in none.
bool TCommonTreeView::IsInSubtree(HTREEITEM Item, HTREEITEM Top) const {
  for (HTREEITEM i = Item; i; i = i->Parent)
    if (i == Top) return true;
  return false;
}

int TCommonTreeView::Level(HTREEITEM Item) const {
  int level = 0;
  // Item must be linked below FRoot, or the walk never meets its end. A top-level item has level
  // 0, its child 1.
  for (HTREEITEM i = Item->Parent; i != FRoot; i = i->Parent) ++level;
  return level;
}

HTREEITEM TCommonTreeView::GetRoot() const { return FRoot->FirstChild; }

HTREEITEM TCommonTreeView::GetParentItem(HTREEITEM Item) const {
  return Item && Item->Parent != FRoot ? Item->Parent : nullptr;
}

HTREEITEM TCommonTreeView::GetChild(HTREEITEM Item) const {
  return Item ? Item->FirstChild : nullptr;
}

HTREEITEM TCommonTreeView::GetNextSibling(HTREEITEM Item) const {
  return Item ? Item->Next : nullptr;
}

HTREEITEM TCommonTreeView::GetPrevSibling(HTREEITEM Item) const {
  return Item ? Item->Prev : nullptr;
}

HTREEITEM TCommonTreeView::GetFirstVisible() const {
  const auto& rows = Rows();
  return FTopRow < static_cast<int>(rows.size()) ? rows[FTopRow] : nullptr;
}

HTREEITEM TCommonTreeView::GetNextVisible(HTREEITEM Item) const {
  // Visible means having a row, on screen or not. An item under a collapsed ancestor has row -1
  // and gets nil.
  int row = RowOf(Item);
  const auto& rows = Rows();
  return row >= 0 && row + 1 < static_cast<int>(rows.size()) ? rows[row + 1] : nullptr;
}

HTREEITEM TCommonTreeView::GetPrevVisible(HTREEITEM Item) const {
  int row = RowOf(Item);
  return row > 0 ? Rows()[row - 1] : nullptr;
}

intptr_t TCommonTreeView::GetItemParam(HTREEITEM Item) const { return Item ? Item->Param : 0; }

void TCommonTreeView::SetItemParam(HTREEITEM Item, intptr_t Param) {
  if (Item) Item->Param = Param;
}

unsigned TCommonTreeView::GetItemState(HTREEITEM Item, unsigned Mask) const {
  return Item ? Item->State & Mask : 0;
}

// Selection and expansion have operations of their own; these bits are left alone here.
void TCommonTreeView::SetItemState(HTREEITEM Item, unsigned State, unsigned Mask) {
  if (!Item) return;
  Mask &= ~(TVIS_SELECTED | TVIS_EXPANDED);
  // Bits outside Mask keep their value: state 0x1010 with State 0x2000 and Mask 0xF000 becomes
  // 0x2010, so the state image goes from 1 to 2 and TVIS_BOLD stays.
  unsigned state = (Item->State & ~Mask) | (State & Mask);
  if (state == Item->State) return;
  // Gaining or losing a state image shifts the item's icon and text by StateImageWidth. The row
  // list stays valid, since neither row order nor height depends on these bits.
  bool layout = ((state ^ Item->State) & TVIS_STATEIMAGEMASK) != 0;
  Item->State = state;
  if (layout)
    Invalidate();
  else
    InvalidateItem(Item);
}

int TCommonTreeView::GetChildrenFlag(HTREEITEM Item) const { return Item ? Item->ChildrenFlag : 0; }

void TCommonTreeView::SetChildrenFlag(HTREEITEM Item, int Value) {
  if (!Item || Item->ChildrenFlag == Value) return;
  Item->ChildrenFlag = Value;
  InvalidateItem(Item);
}

void TCommonTreeView::ResetItemText(HTREEITEM Item) { InvalidateItem(Item); }

void TCommonTreeView::ResetItemImages(HTREEITEM Item) { InvalidateItem(Item); }

bool TCommonTreeView::SortChildren(HTREEITEM Parent,
                                   const std::function<int(intptr_t, intptr_t)>& Compare) {
  HTREEITEM parent = Parent ? Parent : FRoot;
  std::vector<HTREEITEM> children;
  // The children are copied out first because relinking changes the Next pointers this walk
  // follows.
  for (HTREEITEM c = parent->FirstChild; c; c = c->Next) children.push_back(c);
  // Stable, so children that compare equal keep their present order. Compare must give a
  // consistent ordering, as the standard sort requires.
  std::stable_sort(children.begin(), children.end(),
                   [&](HTREEITEM a, HTREEITEM b) { return Compare(a->Param, b->Param) < 0; });
  HTREEITEM after = nullptr;
  for (HTREEITEM c : children) {
    Unlink(c);
    Link(parent, after, c);
    after = c;
  }
  StructureChanged();
  return true;
}

// --- Expansion and selection ----------------------------------------------------------------

bool TCommonTreeView::Expand(HTREEITEM Item, int Code) { return ExpandBy(Item, Code, TVC_UNKNOWN); }

bool TCommonTreeView::ExpandBy(HTREEITEM Item, int Code, unsigned Action) {
  if (!Item) return false;
  bool expanded = (Item->State & TVIS_EXPANDED) != 0;
  // A toggle expands only a collapsed item; a code that is neither TVE_EXPAND nor TVE_TOGGLE
  // counts as a collapse.
  bool expand = Code == TVE_EXPAND || (Code == TVE_TOGGLE && !expanded);
  // A children flag alone is enough to go on, which lets the owner insert the children while it
  // handles TVN_ITEMEXPANDING.
  if (expand == expanded || (expand && !Item->ChildrenFlag && !Item->FirstChild)) return false;
  NMTREEVIEW nm;
  nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  nm.itemNew.hItem = Item;
  nm.itemNew.state = Item->State;
  nm.itemNew.lParam = Item->Param;
  // A non-zero answer refuses the change. Item is used again afterwards, so the owner must not
  // delete it in its handler.
  if (Notify(nm.hdr, TVN_ITEMEXPANDING) != 0) return false;
  if (expand)
    Item->State |= TVIS_EXPANDED;
  else
    Item->State &= ~TVIS_EXPANDED;
  StructureChanged();
  // A selection inside the collapsed branch would have no row any more, so the collapsed item is
  // selected in its place. The owner hears of this before TVN_ITEMEXPANDED.
  if (!expand && FSelection && FSelection != Item && IsInSubtree(FSelection, Item))
    SelectCaret(Item, Action);
  nm.itemNew.state = Item->State;
  Notify(nm.hdr, TVN_ITEMEXPANDED);
  return true;
}

bool TCommonTreeView::SelectItem(HTREEITEM Item, int Code) {
  switch (Code) {
    case TVGN_CARET: return SelectCaret(Item, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
      // The old mark goes before the new one is set, so naming the same item again leaves it
      // marked.
      if (FDropHilite) {
        FDropHilite->State &= ~TVIS_DROPHILITED;
        InvalidateItem(FDropHilite);
      }
      FDropHilite = Item;
      if (Item) {
        Item->State |= TVIS_DROPHILITED;
        InvalidateItem(Item);
      }
      return true;
    case TVGN_FIRSTVISIBLE: {
      // Hidden items are refused, not revealed. Near the end SetTopRow clamps: with 10 rows and 4
      // in view, asking for row 8 makes row 6 the top one.
      int row = RowOf(Item);
      if (row < 0) return false;
      SetTopRow(row);
      return true;
    }
    default: return false;
  }
}

bool TCommonTreeView::SelectCaret(HTREEITEM Item, unsigned Action) {
  // Selecting the current item again sends no notification but still scrolls it into view.
  if (Item == FSelection) {
    if (Item) EnsureVisible(Item);
    return true;
  }
  NMTREEVIEW nm;
  nm.action = Action;
  nm.itemOld.hItem = FSelection;
  nm.itemOld.lParam = FSelection ? FSelection->Param : 0;
  nm.itemNew.hItem = Item;
  nm.itemNew.lParam = Item ? Item->Param : 0;
  if (Notify(nm.hdr, TVN_SELCHANGING) != 0) return false;
  // Read after the notification, because deleting the selected item from the owner's handler sets
  // FSelection to null.
  HTREEITEM old = FSelection;
  if (old) {
    old->State &= ~TVIS_SELECTED;
    InvalidateItem(old);
  }
  // Set before EnsureVisible, whose expansions notify the owner, so that handlers already find the
  // new selection.
  FSelection = Item;
  if (Item) {
    Item->State |= TVIS_SELECTED;
    EnsureVisible(Item);
    InvalidateItem(Item);
  }
  // TVC_UNKNOWN marks a change made by the program, which does not open or close branches here.
  if (HasStyle(TVS_SINGLEEXPAND) && Action != TVC_UNKNOWN) {
    // The old item stays open when the new one lies within it: going from a parent to its child
    // closes nothing, going to a sibling closes the item left behind.
    if (old && !(Item && IsInSubtree(Item, old))) ExpandBy(old, TVE_COLLAPSE, Action);
    if (Item) ExpandBy(Item, TVE_EXPAND, Action);
  }
  Notify(nm.hdr, TVN_SELCHANGED);
  return true;
}

bool TCommonTreeView::EnsureVisible(HTREEITEM Item) {
  if (!Item) return false;
  std::vector<HTREEITEM> ancestors;
  for (HTREEITEM a = Item->Parent; a && a != FRoot; a = a->Parent) ancestors.push_back(a);
  // The ancestors were gathered from the inside out, so walking them backwards opens the outermost
  // first. If the owner refuses one, the item's row stays -1 and the result is false.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if (!((*it)->State & TVIS_EXPANDED)) ExpandBy(*it, TVE_EXPAND, TVC_UNKNOWN);
  int row = RowOf(Item);
  if (row >= 0) ScrollRowIntoView(row);
  return row >= 0;
}

// --- Layout --------------------------------------------------------------------------------

void TCommonTreeView::StructureChanged() {
  // Must come first: SetTopRow clamps against the row count and would otherwise use the old list.
  // It returns early when the top row is unchanged, hence the explicit scroll bar update and
  // repaint.
  FRowsValid = false;
  SetTopRow(FTopRow);
  UpdateScrollBar();
  Invalidate();
}

const std::vector<HTREEITEM>& TCommonTreeView::Rows() const {
  if (FRowsValid) return FRows;
  FRows.clear();
  // Pre-order walk; rows are given to items whose ancestors are all expanded.
  std::function<void(HTREEITEM, bool)> walk = [&](HTREEITEM parent, bool shown) {
    for (HTREEITEM c = parent->FirstChild; c; c = c->Next) {
      // Hidden items are visited too, so that a row number from an earlier layout is replaced by
      // -1. With A open over A1 and a closed A2 that holds X, followed by B, the rows are A 0, A1
      // 1, A2 2 and B 3, while X gets -1.
      c->Row = shown ? static_cast<int>(FRows.size()) : -1;
      if (shown) FRows.push_back(c);
      walk(c, shown && (c->State & TVIS_EXPANDED));
    }
  };
  walk(FRoot, true);
  FRowsValid = true;
  return FRows;
}

int TCommonTreeView::RowOf(HTREEITEM Item) const {
  if (!Item) return -1;
  // Called only to bring Item->Row up to date.
  Rows();
  return Item->Row;
}

int TCommonTreeView::GetItemHeight() const {
  int height = std::max({FontMetrics(*Font()).Height + 3, FImageSize.cy, FStateImageSize.cy});
  // Rounds up to an even height: a text height of 16 gives 19, which becomes 20.
  return height + (height & 1);
}

void TCommonTreeView::SetIndent(int Value) {
  Value = std::max(Value, 0);
  if (Value == FIndent) return;
  FIndent = Value;
  Invalidate();
}

TSize TCommonTreeView::GetImageListSize(int Kind) const {
  return Kind == TVSIL_STATE ? FStateImageSize : FImageSize;
}

// An unchanged size lays nothing out again: the owner may set the sizes as each paint begins,
// and a paint that asks for another paint never lets the queue rest.
void TCommonTreeView::SetImageListSize(int Kind, TSize Size) {
  TSize& current = Kind == TVSIL_STATE ? FStateImageSize : FImageSize;
  if (Size == current) return;
  current = Size;
  StructureChanged();
}

void TCommonTreeView::SetBkColor(TColor Value) {
  FBkColor = Value;
  Invalidate();
}

void TCommonTreeView::SetTextColor(TColor Value) {
  FTextColor = Value;
  Invalidate();
}

// Counts whole rows only: 105 pixels at a height of 20 give 5. The minimum of 1 keeps paging and
// scrolling going in a very low window.
int TCommonTreeView::RowsInView() const { return std::max(ClientHeight() / GetItemHeight(), 1); }

int TCommonTreeView::MaxTopRow() const {
  return std::max(static_cast<int>(Rows().size()) - RowsInView(), 0);
}

void TCommonTreeView::SetTopRow(int Row) {
  Row = std::clamp(Row, 0, MaxTopRow());
  if (Row == FTopRow) return;
  FTopRow = Row;
  UpdateScrollBar();
  Invalidate();
}

void TCommonTreeView::ScrollRowIntoView(int Row) {
  // Scrolls no further than needed: with top row 3 and 5 rows in view, row 12 makes row 8 the top,
  // so that 12 is the last whole row.
  if (Row < FTopRow)
    SetTopRow(Row);
  else if (Row >= FTopRow + RowsInView())
    SetTopRow(Row - RowsInView() + 1);
}

// Items at the top level sit at the left edge, or one indent in when lines or buttons
// reach the root.
int TCommonTreeView::ButtonCellRight(HTREEITEM Item) const {
  bool rootCell = HasStyle(TVS_LINESATROOT) && HasStyle(TVS_HASLINES | TVS_HASBUTTONS);
  // The right edge of the item's button cell, which is one indent wide. At level 2 with a root
  // cell and an indent of 19 the cell runs from 38 to 57.
  return (Level(Item) + (rootCell ? 1 : 0)) * FIndent;
}

int TCommonTreeView::StateImageWidth(HTREEITEM Item) const {
  return FStateImageSize.cx > 0 && (Item->State & TVIS_STATEIMAGEMASK) ? FStateImageSize.cx : 0;
}

int TCommonTreeView::ImageSlotWidth() const { return FImageSize.cx > 0 ? FImageSize.cx + 1 : 0; }

std::string TCommonTreeView::ItemText(HTREEITEM Item) {
  NMTVDISPINFO info;
  info.item.mask = TVIF_TEXT;
  info.item.hItem = Item;
  info.item.state = Item->State;
  info.item.lParam = Item->Param;
  Notify(info.hdr, TVN_GETDISPINFO);
  return info.item.Text;
}

bool TCommonTreeView::GetItemRect(HTREEITEM Item, bool TextOnly, TRect& R) const {
  int row = RowOf(Item);
  if (row < 0) return false;
  int height = GetItemHeight();
  // Rows above the view get negative coordinates: row 2 under top row 5 at height 20 lies from -60
  // to -40.
  R = Rect(0, (row - FTopRow) * height, ClientWidth(), (row - FTopRow + 1) * height);
  if (TextOnly) {
    R.Left = ButtonCellRight(Item) + StateImageWidth(Item) + ImageSlotWidth();
    // The cast is needed because asking the owner goes through the non-const Notify.
    std::string text = const_cast<TCommonTreeView*>(this)->ItemText(Item);
    R.Right = R.Left + TextAdvance(*Font(), text) + 4;
  }
  return true;
}

HTREEITEM TCommonTreeView::HitTest(TPoint P, unsigned& Flags) const {
  Flags = 0;
  TRect client = ClientRect();
  // Outside the client area the flags may combine, such as above and to the left, and there is no
  // item.
  if (P.Y < 0) Flags |= TVHT_ABOVE;
  if (P.Y >= client.Bottom) Flags |= TVHT_BELOW;
  if (P.X < 0) Flags |= TVHT_TOLEFT;
  if (P.X >= client.Right) Flags |= TVHT_TORIGHT;
  if (Flags) return nullptr;
  int row = FTopRow + P.Y / GetItemHeight();
  const auto& rows = Rows();
  if (row >= static_cast<int>(rows.size())) {
    Flags = TVHT_NOWHERE;
    return nullptr;
  }
  HTREEITEM item = rows[row];
  TRect text;
  GetItemRect(item, true, text);
  int cellRight = ButtonCellRight(item);
  int stateRight = cellRight + StateImageWidth(item);
  bool hasButton = HasStyle(TVS_HASBUTTONS) && (item->ChildrenFlag || item->FirstChild);
  // The zones are tested from left to right, each test relying on the ones before it. A button
  // cell without a button counts as indent.
  if (P.X < cellRight - FIndent)
    Flags = TVHT_ONITEMINDENT;
  else if (P.X < cellRight)
    Flags = hasButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
  else if (P.X < stateRight)
    Flags = TVHT_ONITEMSTATEICON;
  else if (P.X < text.Left)
    Flags = TVHT_ONITEMICON;
  else if (P.X < text.Right)
    Flags = TVHT_ONITEMLABEL;
  else
    Flags = TVHT_ONITEMRIGHT;
  return item;
}

// --- Window --------------------------------------------------------------------------------

TCreateParams TCommonTreeView::CurrentParams() const {
  TCreateParams params;
  if (HandleAllocated()) {
    params.Style = WindowStyle();
    params.ExStyle = WindowExStyle();
  } else {
    // Until the window exists the styles come from CreateParams, which can thus run many times
    // through HasStyle and BorderWidth; an override should do no more than fill in its argument.
    const_cast<TCommonTreeView*>(this)->CreateParams(params);
  }
  return params;
}

void TCommonTreeView::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP;
}

void TCommonTreeView::DestroyWnd() {
  // Done before the inherited call, so that the owner is told of each deletion while the window
  // still stands.
  DeleteItem(TVI_ROOT);
  TWinControl::DestroyWnd();
}

int TCommonTreeView::BorderWidth() const {
  TCreateParams params = CurrentParams();
  return BorderWidthOf(params.Style, params.ExStyle);
}

bool TCommonTreeView::ScrollBarShown() const {
  // Worked out from Height, not from ClientRect or RowsInView: GetClientRect calls this method,
  // and asking it back would recurse without end.
  int inner = std::max(Height() - 2 * BorderWidth(), 0);
  return static_cast<int>(Rows().size()) > std::max(inner / GetItemHeight(), 1);
}

TRect TCommonTreeView::GetClientRect() const {
  int b = BorderWidth();
  int bar = ScrollBarShown() ? TWindowScrollBar::Size : 0;
  return Rect(0, 0, std::max(Width() - 2 * b - bar, 0), std::max(Height() - 2 * b, 0));
}

TPoint TCommonTreeView::ClientOrigin() const {
  TPoint origin = TWinControl::ClientOrigin();
  return {origin.X + BorderWidth(), origin.Y + BorderWidth()};
}

// The bar, in the coordinates of the window's surface (it lies outside the client area).
TRect TCommonTreeView::ScrollBarRect() const {
  int b = BorderWidth();
  TRect client = ClientRect();
  OffsetRect(client, b, b);
  return VertScrollBarBeside(this, client);
}

void TCommonTreeView::UpdateScrollBar() {
  SetNonClientLeft(VertScrollBarStrip(this, ScrollBarShown()));
  // With 30 rows and 5 in view the range is 0 to 29 and the page 5; 29 - 5 + 1 = 25 is also the
  // limit MaxTopRow sets.
  FVertBar.SetInfo(0, std::max(static_cast<int>(Rows().size()) - 1, 0), RowsInView(), FTopRow);
}

void TCommonTreeView::InvalidateClientRect(const TRect* R, bool Erase) {
  int b = BorderWidth();
  TRect area = R ? *R : ClientRect();
  OffsetRect(area, b, b);
  InvalidateRect(&area, Erase);
}

void TCommonTreeView::InvalidateItem(HTREEITEM Item) {
  TRect row;
  if (Item && GetItemRect(Item, false, row)) InvalidateClientRect(&row, false);
}

intptr_t TCommonTreeView::Notify(NMHDR& Header, int Code) {
  Header.hwndFrom = this;
  Header.code = Code;
  return Perform(CN_NOTIFY, 0, PointerParam(&Header));
}

void TCommonTreeView::WMSize(TMessage& Message) {
  TWinControl::WMSize(Message);
  // A taller window lowers the largest top row, so the present one is clamped again once the
  // inherited handler has run.
  SetTopRow(FTopRow);
  UpdateScrollBar();
}

void TCommonTreeView::CMFontChanged(TMessage& Message) {
  TWinControl::CMFontChanged(Message);
  StructureChanged();
}

void TCommonTreeView::CMBiDiModeChanged(TMessage& Message) {
  UpdateScrollBar();
  TWinControl::CMBiDiModeChanged(Message);
}

// --- Painting ------------------------------------------------------------------------------

void TCommonTreeView::PaintWindow(TCanvas* DC) {
  TCreateParams params = CurrentParams();
  PaintBorder(DC, WindowOnCanvas(this), params.Style, params.ExStyle);
  if (ScrollBarShown()) FVertBar.Paint(DC, ScrollBarRect());
  PaintInsideBorder(DC, BorderWidth(), ClientRect(), [&] { PaintItems(DC); });
}

void TCommonTreeView::PaintItems(TCanvas* DC) {
  DC->Brush()->SetColor(FBkColor);
  DC->FillRect(ClientRect());
  NMTVCUSTOMDRAW draw;
  draw.dwDrawStage = CDDS_PREPAINT;
  draw.hdc = DC;
  draw.rc = ClientRect();
  intptr_t answer = Notify(draw.hdr, NM_CUSTOMDRAW);
  int height = GetItemHeight();
  const auto& rows = Rows();
  // The handles are copied because owner code runs while items are drawn, and a change it makes
  // could refill FRows under the loop. A partly shown last row is included: 105 pixels at height
  // 20 give six rows, one more than RowsInView.
  std::vector<HTREEITEM> shown;
  for (int row = FTopRow;
       row < static_cast<int>(rows.size()) && (row - FTopRow) * height < ClientHeight(); ++row)
    shown.push_back(rows[row]);
  TRect clip = DC->ClipRect();
  for (size_t i = 0; i < shown.size(); ++i) {
    int top = static_cast<int>(i) * height;
    TRect row = Rect(0, top, ClientWidth(), top + height), common;
    if (IntersectRect(common, row, clip))
      PaintItem(DC, shown[i], row, (answer & CDRF_NOTIFYITEMDRAW) != 0);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.dwDrawStage = CDDS_POSTPAINT;
    Notify(draw.hdr, NM_CUSTOMDRAW);
  }
}

// The owner is asked for the item's text and images, then may draw the item itself; the
// control's own drawing is the text on the row.
void TCommonTreeView::PaintItem(TCanvas* DC, HTREEITEM Item, const TRect& Row, bool Custom,
                                unsigned StateMask) {
  NMTVDISPINFO info;
  info.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  info.item.hItem = Item;
  info.item.state = Item->State;
  info.item.lParam = Item->Param;
  Notify(info.hdr, TVN_GETDISPINFO);
  bool focused = Focused();
  unsigned state = 0;
  // Without focus the selection is shown only under TVS_SHOWSELALWAYS; the focus mark below always
  // needs the focus.
  if ((Item->State & TVIS_SELECTED) && (focused || HasStyle(TVS_SHOWSELALWAYS)))
    state |= CDIS_SELECTED;
  if (Item == FSelection && focused) state |= CDIS_FOCUS;
  if (Item == FHot && HasStyle(TVS_TRACKSELECT)) state |= CDIS_HOT;
  // Lets CreateDragImage strip the selected, focused and hot looks, both for the owner's drawing
  // and for the default one.
  state &= StateMask;
  if (Custom) {
    NMTVCUSTOMDRAW draw;
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.hdc = DC;
    draw.rc = Row;
    draw.dwItemSpec = Item;
    draw.uItemState = state;
    draw.lItemlParam = Item->Param;
    if (Notify(draw.hdr, NM_CUSTOMDRAW) & CDRF_SKIPDEFAULT) return;
  }
  TRect text;
  GetItemRect(Item, true, text);
  DC->Font()->Assign(Font());
  DC->Font()->SetColor(state & CDIS_SELECTED ? clHighlightText : FTextColor);
  DC->Brush()->SetColor(state & CDIS_SELECTED ? clHighlight : FBkColor);
  // The text starts 2 pixels inside a rectangle that GetItemRect made 4 pixels wider than the
  // text.
  DC->TextRect(text, text.Left + 2, text.Top + 1, info.item.Text);
}

// The picture starts at the image slot and ends with the text; the owner draws the item
// into it as it draws it in the control.
std::unique_ptr<TBitmap> TCommonTreeView::CreateDragImage(HTREEITEM Item) {
  TRect text, row;
  if (FImageSize.cx <= 0 || !Item || !GetItemRect(Item, true, text) ||
      !GetItemRect(Item, false, row))
    return nullptr;
  int left = text.Left - ImageSlotWidth();
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf24bit);
  image->SetSize(text.Right - left, row.Height());
  TCanvas* dc = image->Canvas();
  // Maps the item's place in the control to the bitmap's corner: with left 38 and row.Top 60,
  // point (38, 60) lands on (0, 0). PaintItem can then use its usual client coordinates.
  dc->SetWindowOrg({left, row.Top});
  dc->Brush()->SetColor(FBkColor);
  dc->FillRect(row);
  NMTVCUSTOMDRAW draw;
  draw.dwDrawStage = CDDS_PREPAINT;
  draw.hdc = dc;
  draw.rc = row;
  intptr_t answer = Notify(draw.hdr, NM_CUSTOMDRAW);
  PaintItem(dc, Item, row, (answer & CDRF_NOTIFYITEMDRAW) != 0,
            ~(CDIS_SELECTED | CDIS_FOCUS | CDIS_HOT));
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.dwDrawStage = CDDS_POSTPAINT;
    Notify(draw.hdr, NM_CUSTOMDRAW);
  }
  // Put back so that whoever receives the bitmap can address it from its own corner.
  dc->SetWindowOrg({0, 0});
  return image;
}
