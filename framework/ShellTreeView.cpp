// The folder tree: items made from the file system as folders are opened, kept in step with
// the disk by a watcher on every opened folder, and the links to the list and the combo.

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/FolderWatcher.h"
#include "framework/ShellCtrls.h"
#include "framework/ShellIcons.h"

namespace {

// Shows folders as items that are made only when needed: ListChildren reads an item's subfolders
// the first time it opens. FNodes owns a node for each item, the item's parameter points to it,
// and the tree's delete notice frees it. Clicks, SetPath and SetRoot all change the selection, and
// SelectionChanged passes the new path to the combo, the list and OnChange. FFilling silences
// those notices while SetRoot rebuilds the items. The watcher's notices come in through
// FolderChanged, which repairs items and selection and then renews the set of watched folders.
bool NameBefore(const TShellFolder& A, const TShellFolder& B) {
  return AnsiCompareText(A.DisplayName, B.DisplayName) < 0;
}

}  // namespace

TShellTreeView::TShellTreeView(TComponent* AOwner)
    : TCommonTreeView(AOwner),
      FWatcher(std::make_unique<TFolderWatcher>(
          [this](const std::string& Folder) { FolderChanged(Folder); })) {
  SetImageListSize(TVSIL_NORMAL, {kSmallShellIconSize, kSmallShellIconSize});
  SetIndent(16);
}

TShellTreeView::~TShellTreeView() {
  SetShellComboBox(nullptr);
  SetShellListView(nullptr);
}

// The window's items go with it; a new window shows the same folders again.
void TShellTreeView::CreateWnd() {
  TCommonTreeView::CreateWnd();
  if (FRoot.empty() || GetRoot()) return;
  // A copy, because SetRoot selects the root and so overwrites FPath.
  const std::string path = FPath;
  SetRoot(FRoot);
  SetPath(path);
}

void TShellTreeView::CreateParams(TCreateParams& Params) {
  TCommonTreeView::CreateParams(Params);
  // The selection stays visible while the focus is in another control, such as the list.
  Params.Style |= TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// --- Links -----------------------------------------------------------------------------------

void TShellTreeView::SetShellComboBox(TShellComboBox* Value) {
  if (Value == FComboBox) return;
  if (FComboBox) {
    FComboBox->FTreeView = nullptr;
    FComboBox->RemoveFreeNotification(this);
  }
  FComboBox = Value;
  if (!Value) return;
  Value->SetShellTreeView(nullptr);
  Value->FTreeView = this;
  Value->FreeNotification(this);
  if (!FPath.empty()) Value->ShowPath(FPath);
}

void TShellTreeView::SetShellListView(TShellListView* Value) {
  if (Value == FListView) return;
  if (FListView) {
    FListView->FTreeView = nullptr;
    FListView->RemoveFreeNotification(this);
  }
  FListView = Value;
  if (!Value) return;
  // A list linked to another tree leaves it first, so that it never has two. This must come before
  // FTreeView is set, or the call would cut the link being made.
  Value->SetShellTreeView(nullptr);
  Value->FTreeView = this;
  Value->FreeNotification(this);
  // ShowFolder and not SetRoot, which would send the folder back to this tree.
  if (!FPath.empty()) Value->ShowFolder(FPath);
}

void TShellTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TCommonTreeView::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FComboBox) FComboBox = nullptr;
  if (AComponent == FListView) FListView = nullptr;
}

// --- Root and path -----------------------------------------------------------------------------

void TShellTreeView::SetRoot(const std::string& Value) {
  const std::string root = NormalShellPath(Value);
  if (!DirectoryExists(root)) return;
  // Deleting and adding items moves the selection and opens folders; without the flag the views
  // would follow each passing state.
  FFilling = true;
  DeleteItem(TVI_ROOT);
  FRoot = root;
  TShellFolder folder;
  folder.PathName = root;
  folder.DisplayName = ShownName(ShellPathName(root));
  HTREEITEM top = AddItem(TVI_ROOT, folder);
  ListChildren(top);
  Expand(top, TVE_EXPAND);
  FFilling = false;
  // Selected after the flag is cleared, so that the views hear of the new root once, with the tree
  // complete.
  SelectItem(top, TVGN_CARET);
  WatchOpenFolders();
}

void TShellTreeView::SetPath(const std::string& Value) {
  const std::string path = NormalShellPath(Value);
  if (!DirectoryExists(path)) return;
  // A path outside the root becomes the root itself: with root /data, /media/disk replaces the
  // whole tree, while /data/a is opened within it.
  if (FRoot.empty() || !PathInFolder(path, FRoot)) {
    SetRoot(path);
    return;
  }
  if (HTREEITEM item = OpenDownTo(path)) SelectItem(item, TVGN_CARET);
  WatchOpenFolders();
}

int TShellTreeView::SelectedLevel() const {
  int level = -1;
  // Counts the item and its ancestors from -1: no selection gives -1, the root 0, a folder two
  // below it 2.
  for (HTREEITEM i = GetSelection(); i; i = GetParentItem(i)) ++level;
  return level;
}

void TShellTreeView::Refresh() {
  for (auto& [item, node] : FNodes)
    if (node->Listed) FolderChanged(node->PathName);
}

// --- Items -------------------------------------------------------------------------------------

TShellTreeView::TNode* TShellTreeView::NodeOf(HTREEITEM Item) const {
  return ParamPointer<TNode>(GetItemParam(Item));
}

// Finds only folders that have an item; one below a folder never opened gives null.
HTREEITEM TShellTreeView::ItemOfPath(const std::string& Path) const {
  for (const auto& [item, node] : FNodes)
    if (node->PathName == Path) return item;
  return nullptr;
}

HTREEITEM TShellTreeView::AddItem(HTREEITEM Parent, const TShellFolder& Folder) {
  auto node = std::make_unique<TNode>();
  node->PathName = Folder.PathName;
  node->DisplayName = Folder.DisplayName;
  // Moving the owner into FNodes below does not move the node, so the pointer stored in the item
  // stays good until the node is erased.
  HTREEITEM item = InsertItem(Parent, TVI_LAST, PointerParam(node.get()));
  // Shows a button before the subfolders themselves have been read; ListChildren later sets the
  // flag from what it finds.
  SetChildrenFlag(item, HasSubfolders(Folder.PathName) ? 1 : 0);
  FNodes[item] = std::move(node);
  return item;
}

void TShellTreeView::ListChildren(HTREEITEM Item) {
  TNode* node = NodeOf(Item);
  if (!node || node->Listed) return;
  // Keeps a second opening from adding the same children again.
  node->Listed = true;
  std::vector<TShellFolder> folders = ReadSubfolders(node->PathName);
  std::sort(folders.begin(), folders.end(), NameBefore);
  for (const TShellFolder& folder : folders) AddItem(Item, folder);
  SetChildrenFlag(Item, folders.empty() ? 0 : 1);
}

// The children as the disk has them now: gone folders leave, new ones come in name order,
// the others keep their items (and what is open below them).
void TShellTreeView::SyncChildren(HTREEITEM Item) {
  TNode* node = NodeOf(Item);
  // An item never listed needs no repair, since its first opening reads the disk anyway.
  if (!node || !node->Listed) return;
  std::vector<TShellFolder> folders = ReadSubfolders(node->PathName);
  // Collected first and deleted later, because the walk needs each child alive to find its next
  // sibling.
  std::vector<HTREEITEM> gone;
  for (HTREEITEM child = GetChild(Item); child; child = GetNextSibling(child)) {
    const std::string& path = NodeOf(child)->PathName;
    // A match is struck from the list read, so that what remains is new: with a, b, c in the tree
    // and a, c, d on disk, b is gone and d is added.
    auto kept = std::find_if(folders.begin(), folders.end(),
                             [&](const TShellFolder& F) { return F.PathName == path; });
    if (kept == folders.end())
      gone.push_back(child);
    else
      folders.erase(kept);
  }
  HTREEITEM selected = GetSelection();
  bool selectionGone = false;
  for (HTREEITEM child : gone) {
    for (HTREEITEM s = selected; s; s = GetParentItem(s)) selectionGone |= s == child;
    DeleteItem(child);
  }
  for (const TShellFolder& folder : folders) AddItem(Item, folder);
  // New items are appended at the end, so only they can upset the order.
  if (!folders.empty()) {
    SortChildren(Item, [](intptr_t A, intptr_t B) {
      return AnsiCompareText(ParamPointer<TNode>(A)->DisplayName,
                             ParamPointer<TNode>(B)->DisplayName);
    });
  }
  SetChildrenFlag(Item, GetChild(Item) ? 1 : 0);
  // The selection ends on the parent, and the linked views follow it there.
  if (selectionGone) SelectItem(Item, TVGN_CARET);
}

// Opens the folders from the root down to Path; nil when a folder on the way is not there.
HTREEITEM TShellTreeView::OpenDownTo(const std::string& Path) {
  HTREEITEM item = GetRoot();
  // For /data/a/b under root /data this opens /data, then /data/a, and stops at b without opening
  // it. The last step relies on PathInFolder counting a folder as inside itself.
  while (item && NodeOf(item)->PathName != Path) {
    ListChildren(item);
    Expand(item, TVE_EXPAND);
    HTREEITEM next = nullptr;
    for (HTREEITEM child = GetChild(item); child && !next; child = GetNextSibling(child))
      if (PathInFolder(Path, NodeOf(child)->PathName)) next = child;
    item = next;
  }
  return item;
}

// --- Notifications -----------------------------------------------------------------------------

void TShellTreeView::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_NOTIFY)
    Notify(Message);
  else
    TCommonTreeView::Dispatch(Message);
}

void TShellTreeView::Notify(TMessage& Message) {
  auto* header = Message.Notify();
  auto* tree = Message.Notify<NMTREEVIEW>();
  switch (header->code) {
    case TVN_GETDISPINFO: {
      auto* info = Message.Notify<NMTVDISPINFO>();
      // Items are inserted without a text, so the tree asks for it here when it needs one.
      if (TNode* node = NodeOf(info->item.hItem)) info->item.Text = node->DisplayName;
      break;
    }
    case TVN_ITEMEXPANDING:
      // The root stays open: without a button there is nothing to open it again with.
      if (tree->action == TVE_COLLAPSE && !GetParentItem(tree->itemNew.hItem))
        Message.Result = 1;
      else if (tree->action == TVE_EXPAND)
        ListChildren(tree->itemNew.hItem);
      break;
    case TVN_ITEMEXPANDED:
      // Opening or closing changes which folders are watched; SetRoot renews the watch itself.
      if (!FFilling) WatchOpenFolders();
      break;
    case TVN_SELCHANGED:
      if (!FFilling) SelectionChanged();
      break;
    // Sent for each item removed, including those below a deleted one, so no node outlives its
    // item.
    case TVN_DELETEITEM: FNodes.erase(tree->itemOld.hItem); break;
    case NM_CUSTOMDRAW: {
      auto* draw = Message.Notify<NMTVCUSTOMDRAW>();
      // Asks for a notice for each item; without it DrawItemParts would never be called.
      if (draw->dwDrawStage == CDDS_PREPAINT)
        Message.Result = CDRF_NOTIFYITEMDRAW;
      else if (draw->dwDrawStage == CDDS_ITEMPREPAINT)
        DrawItemParts(*draw);
      break;
    }
    case NM_DBLCLK:
      if (OnDblClick) OnDblClick(this);
      break;
    default: break;
  }
}

// The button and the folder picture; the tree draws the name itself.
void TShellTreeView::DrawItemParts(NMTVCUSTOMDRAW& Draw) {
  TRect text;
  // Asks for the rectangle of the text alone, as picture and button are placed leftwards from it.
  if (!GetItemRect(Draw.dwItemSpec, true, text)) return;
  TCanvas* c = Draw.hdc;
  const int mid = (Draw.rc.Top + Draw.rc.Bottom) / 2;
  DrawShellIcon(c, sikFolder, kSmallShellIconSize, text.Left - kSmallShellIconSize - 1,
                mid - kSmallShellIconSize / 2);
  if (!GetParentItem(Draw.dwItemSpec) || !GetChildrenFlag(Draw.dwItemSpec)) return;
  // Centre of the button: with the text at 60 and an indent of 16 the picture starts at 43 and x
  // is 34, so the 9 pixel box covers 30 to 38.
  const int x = text.Left - kSmallShellIconSize - 1 - GetIndent() / 2 - 1;
  c->Pen()->SetColor(clGrayText);
  c->Brush()->SetColor(GetBkColor());
  c->Rectangle(x - 4, mid - 4, x + 5, mid + 5);
  c->Pen()->SetColor(clWindowText);
  c->MoveTo(x - 2, mid);
  // LineTo leaves out its end point, so the stroke runs from x - 2 to x + 2, even about the
  // centre.
  c->LineTo(x + 3, mid);
  if (!GetItemState(Draw.dwItemSpec, TVIS_EXPANDED)) {
    c->MoveTo(x, mid - 2);
    c->LineTo(x, mid + 3);
  }
}

void TShellTreeView::SelectionChanged() {
  TNode* node = NodeOf(GetSelection());
  const std::string path = node ? node->PathName : std::string();
  // Selecting the same folder again, as after a rebuild, does not disturb the views.
  if (path == FPath) return;
  FPath = path;
  if (FComboBox) FComboBox->ShowPath(FPath);
  if (FListView && !FPath.empty()) FListView->ShowFolder(FPath);
  // Comes last, so that the handler finds the combo and the list already told of the new path.
  if (OnChange) OnChange(this);
}

// --- Change watching ---------------------------------------------------------------------------

void TShellTreeView::WatchOpenFolders() {
  std::vector<std::string> folders;
  for (const auto& [item, node] : FNodes)
    if (node->Listed && (!GetParentItem(item) || GetItemState(item, TVIS_EXPANDED)))
      folders.push_back(node->PathName);
  FWatcher->SetFolders(folders);
}

// A folder shown that went takes the views to its nearest existing ancestor, with one report
// however many of the views noticed.
void TShellTreeView::FolderChanged(const std::string& Folder) {
  // Kept because the steps below can change FPath before the loss is reported.
  const std::string shown = FPath;
  if (!DirectoryExists(FRoot))
    SetRoot(NearestExistingFolder(FRoot));
  else if (HTREEITEM item = ItemOfPath(Folder); item && DirectoryExists(Folder))
    SyncChildren(item);
  if (!shown.empty() && !DirectoryExists(shown)) {
    // SyncChildren or SetRoot may have moved the selection already, and that choice stands. A
    // later notice of the same loss finds FPath on an existing folder and reports nothing.
    if (FPath == shown) SetPath(NearestExistingFolder(shown));
    ReportError("The folder " + ShownName(shown) + " is gone; the views show " + ShownName(FPath));
  }
  WatchOpenFolders();
}

void TShellTreeView::ReportError(const std::string& Message) {
  if (OnError) OnError(this, Message);
}
