// The file list's rows: read from the folder through the add-entry filter, ordered, kept in
// step with the disk, and the folders it has shown for going back.

#include <algorithm>

#include "framework/FolderWatcher.h"
#include "framework/ShellCtrls.h"

// Holds the rows of one folder and keeps them true to the disk. With a tree linked, SetRoot sends
// an existing folder to the tree, which answers through ShowFolder; otherwise ShowFolder is called
// directly. It fills the rows and points the watcher at the new folder, and the watcher's notices
// return through FolderChanged to Refresh. Every reading of the disk goes through Fill, which
// destroys the old rows, so a row pointer from Selected or Folders must not be used after it.
TShellListView::TShellListView(TComponent* AOwner)
    : TCustomControl(AOwner),
      FWatcher(std::make_unique<TFolderWatcher>(
          [this](const std::string& Folder) { FolderChanged(Folder); })) {
  ControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  SetBounds(Left(), Top(), 250, 150);
  SetColor(clWindow);
  SetTabStop(true);
}

TShellListView::~TShellListView() {
  if (FTreeView) FTreeView->SetShellListView(nullptr);
}

void TShellListView::SetShellTreeView(TShellTreeView* Value) {
  if (Value == FTreeView) return;
  if (FTreeView) FTreeView->SetShellListView(nullptr);
  // The tree writes both ends of the link. By now FTreeView is null, so when the tree calls back
  // here with null, that call returns at once.
  if (Value) Value->SetShellListView(this);
}

void TShellListView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTreeView) FTreeView = nullptr;
}

// --- Folder ------------------------------------------------------------------------------------

void TShellListView::SetRoot(const std::string& Value) {
  const std::string folder = NormalShellPath(Value);
  if (folder == FRoot) return;
  if (FTreeView && DirectoryExists(folder))
    FTreeView->SetPath(folder);  // the tree hands it back through ShowFolder
  else
    ShowFolder(folder);
}

void TShellListView::ShowFolder(const std::string& Folder) {
  if (Folder == FRoot) return;
  FRoot = Folder;
  FTopLine = 0;
  Fill("");
  FWatcher->SetFolders({FRoot});
}

// A folder opened from the list is remembered, so that Back returns to the one before. The
// folder is a copy: filling the list frees the row it came from.
void TShellListView::OpenFolder(std::string Folder) {
  if (Folder == FRoot) return;
  const std::string before = FRoot;
  SetRoot(Folder);
  // Only a move that arrived is remembered: going from /a to /a/b stores /a, while a move that
  // ends elsewhere stores nothing.
  if (FRoot == Folder && !before.empty()) FHistory.push_back(before);
}

bool TShellListView::Back() {
  // Folders deleted meanwhile are dropped on the way: with /a and a vanished /a/b stored, Back
  // shows /a. It uses SetRoot, as OpenFolder would store the folder just left.
  while (!FHistory.empty()) {
    const std::string folder = FHistory.back();
    FHistory.pop_back();
    if (!DirectoryExists(folder)) continue;
    SetRoot(folder);
    return true;
  }
  return false;
}

void TShellListView::Refresh() {
  const TShellFolder* selected = Selected();
  Fill(selected ? selected->PathName : std::string());
}

// The rows anew from the disk, through OnAddFolder; the row of KeepPath stays selected.
void TShellListView::Fill(const std::string& KeepPath) {
  FItems.clear();
  FItemIndex = -1;
  std::vector<TShellFolder> entries;
  std::string error;
  if (!FRoot.empty() && !ReadShellFolder(FRoot, entries, error))
    ReportError("The folder " + ShownName(FRoot) + " cannot be read: " + error);
  for (TShellFolder& entry : entries) {
    auto row = std::make_unique<TShellFolder>(std::move(entry));
    bool canAdd = true;
    if (OnAddFolder) OnAddFolder(this, row.get(), canAdd);
    if (!canAdd) continue;
    // Made after the handler has run, so a refused row costs no texts.
    row->SubItems = ShellSubItems(*row);
    FItems.push_back(std::move(row));
  }
  if (FSorted) Order();
  // Looked up after sorting, since the index must fit the final order. A path no longer listed
  // gives -1, no selection.
  if (!KeepPath.empty()) FItemIndex = IndexOfPath(KeepPath);
  MeasureColumns();
  SetTopLine(FTopLine);
  // Needed as well, because SetTopLine returns early when the top line stays, though the line
  // count may have changed.
  UpdateScrollBar();
  Invalidate();
}

void TShellListView::FolderChanged(const std::string& Folder) {
  if (Folder != FRoot) return;
  if (DirectoryExists(FRoot)) {
    Refresh();
  } else if (FTreeView) {
    // The tree finds the nearest existing folder and brings the list along, so the loss is
    // reported there and not twice.
    FTreeView->FolderChanged(FRoot);
  } else {
    const std::string gone = FRoot;
    ShowFolder(NearestExistingFolder(gone));
    ReportError("The folder " + ShownName(gone) + " is gone; the list shows " + ShownName(FRoot));
  }
}

void TShellListView::ReportError(const std::string& Message) {
  if (OnError) OnError(this, Message);
}

// --- Rows --------------------------------------------------------------------------------------

TShellFolder* TShellListView::Folders(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

void TShellListView::SetItemIndex(int Value) {
  if (Value < -1 || Value >= Count()) Value = -1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  if (Value >= 0) ScrollIntoView(Value);
  Invalidate();
}

int TShellListView::IndexOfPath(const std::string& Path) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->PathName == Path) return i;
  return -1;
}

void TShellListView::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  // Reads again even when sorting goes off, because the rows keep no record of the order they were
  // read in.
  Refresh();
}

void TShellListView::Order() {
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) {
    if (A->IsFolder != B->IsFolder) return A->IsFolder;
    return AnsiCompareText(A->DisplayName, B->DisplayName) < 0;
  });
}

void TShellListView::CustomSort(const TLVCompare& Compare, int Data) {
  const TShellFolder* selected = Selected();
  std::stable_sort(FItems.begin(), FItems.end(), [&](const auto& A, const auto& B) {
    return Compare(A.get(), B.get(), Data) < 0;
  });
  // Sorting moves the owning pointers, not the rows, so the selected row is still valid and only
  // its index is stale. The new order lasts until the next Fill.
  if (selected) FItemIndex = IndexOfPath(selected->PathName);
  Invalidate();
}

void TShellListView::SetViewStyle(TViewStyle Value) {
  if (Value == FViewStyle) return;
  FViewStyle = Value;
  // A line holds a different number of rows in each view, so the old top line means nothing in the
  // new one.
  FTopLine = 0;
  UpdateScrollBar();
  if (FItemIndex >= 0) ScrollIntoView(FItemIndex);
  Invalidate();
}
