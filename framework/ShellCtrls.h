#pragma once
// The shell views: a path combo, a folder tree and a file list, linked so that the combo and
// the tree show the same folder and the list shows the tree's folder. Each reads the file
// system itself (ShellFolders.h) and follows changes on disk (FolderWatcher.h).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/CommonTreeView.h"
#include "framework/ShellFolders.h"
#include "framework/WinControl.h"
#include "framework/WindowScrollBar.h"

class TFolderWatcher;
class TShellComboBox;
class TShellTreeView;
class TShellListView;
class TShellDropDownList;

// A folder that cannot be read, or one that went while shown; the view has already moved on.
using TShellErrorEvent = std::function<void(TObject* Sender, const std::string& Message)>;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// Asked per entry while the list is filled; CanAdd false leaves the entry out.
using TAddFolderEvent = std::function<void(TObject* Sender, TShellFolder* AFolder, bool& CanAdd)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, int Column)>;
// Orders two rows: below 0, 0 or above 0, as strcmp does. Data is CustomSort's.
using TLVCompare =
    std::function<int(const TShellFolder* Item1, const TShellFolder* Item2, int Data)>;

// ---------------------------------------------------------------------------------------------

// The folders below a root, folders only. The root is the one top item, always open, with no
// line or button; the selected folder is the Path, and the list and the combo follow it.
class TShellTreeView : public TCommonTreeView {
  FW_CLASS(TShellTreeView, TCommonTreeView)
 public:
  explicit TShellTreeView(TComponent* AOwner);
  ~TShellTreeView() override;

  const std::string& Root() const { return FRoot; }
  // A folder that does not exist changes nothing.
  void SetRoot(const std::string& Value);
  // The selected folder; setting a folder outside the root makes it the root.
  const std::string& Path() const { return FPath; }
  void SetPath(const std::string& Value);
  // How far the selected folder lies below the root (0 for the root), -1 without one.
  int SelectedLevel() const;
  // Reads the opened folders again.
  void Refresh();

  TShellComboBox* ShellComboBox() const { return FComboBox; }
  void SetShellComboBox(TShellComboBox* Value);
  TShellListView* ShellListView() const { return FListView; }
  void SetShellListView(TShellListView* Value);

  TNotifyEvent OnChange;
  TShellErrorEvent OnError;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  struct TNode {
    std::string PathName;
    std::string DisplayName;
    bool Listed = false;
  };
  TNode* NodeOf(HTREEITEM Item) const;
  HTREEITEM ItemOfPath(const std::string& Path) const;
  HTREEITEM AddItem(HTREEITEM Parent, const TShellFolder& Folder);
  void ListChildren(HTREEITEM Item);
  void SyncChildren(HTREEITEM Item);
  HTREEITEM OpenDownTo(const std::string& Path);
  void Notify(TMessage& Message);
  void DrawItemParts(NMTVCUSTOMDRAW& Draw);
  void SelectionChanged();
  void WatchOpenFolders();
  void FolderChanged(const std::string& Folder);
  void ReportError(const std::string& Message);

  std::string FRoot;
  std::string FPath;
  std::unordered_map<HTREEITEM, std::unique_ptr<TNode>> FNodes;
  std::unique_ptr<TFolderWatcher> FWatcher;
  TShellComboBox* FComboBox = nullptr;
  TShellListView* FListView = nullptr;
  bool FFilling = false;
  friend class TShellListView;
  friend class TShellComboBox;
};

// ---------------------------------------------------------------------------------------------

// The entries of one folder as rows, in four view styles; the report view has the columns
// Name, Size, Type and Modified. Enter or a double click on a folder opens it, Backspace goes
// back to the folder shown before, F5 reads the folder again.
class TShellListView : public TCustomControl {
  FW_CLASS(TShellListView, TCustomControl)
 public:
  explicit TShellListView(TComponent* AOwner);
  ~TShellListView() override;

  // The folder shown. A folder that cannot be read leaves the list empty, with OnError.
  const std::string& Root() const { return FRoot; }
  void SetRoot(const std::string& Value);
  // Reads the folder again; the selection stays on its path when that is still listed.
  void Refresh();
  // Shows the folder shown before the last one opened; false when there is none.
  bool Back();
  bool CanGoBack() const { return !FHistory.empty(); }

  int Count() const { return static_cast<int>(FItems.size()); }
  TShellFolder* Folders(int Index) const;
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  TShellFolder* Selected() const { return Folders(FItemIndex); }
  // The row whose full path is Path, -1 for none.
  int IndexOfPath(const std::string& Path) const;

  // Folders first, then by name ignoring case; off keeps the file system's order.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  // Orders the rows once by Compare.
  void CustomSort(const TLVCompare& Compare, int Data);
  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);

  // The client rectangle of a row as it shows now; the row at a client point, -1 for none.
  TRect ItemRect(int Index) const;
  int ItemAt(int X, int Y) const;
  // The report view's column headers: their height, and the column at a client x.
  int HeaderHeight() const;
  int ColumnAt(int X) const;
  static constexpr int ColumnCount = 4;

  TShellTreeView* ShellTreeView() const { return FTreeView; }
  void SetShellTreeView(TShellTreeView* Value);

  TAddFolderEvent OnAddFolder;
  TLVColumnClickEvent OnColumnClick;
  TShellErrorEvent OnError;

  TPoint ClientOrigin() const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  TRect GetClientRect() const override;
  void Paint() override;
  void PaintWindow(TCanvas* DC) override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void WMSize(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Read right to left unmirrored, a vertical bar stands at the left.
  void CMBiDiModeChanged(TMessage& Message) override;

 private:
  // Filling and ordering (ShellListView.cpp).
  void Fill(const std::string& KeepPath);
  void Order();
  void OpenFolder(std::string Folder);
  void ShowFolder(const std::string& Folder);
  void FolderChanged(const std::string& Folder);
  void ReportError(const std::string& Message);
  // Layout (ShellListViewPaint.cpp): rows fall into lines, a line being a row of the report,
  // a row of cells in the icon views, a column of cells in the list view.
  bool Horizontal() const { return FViewStyle == vsList; }
  TSize CellSize() const;
  int PerLine() const;
  int LineCount() const;
  int LinesInView() const;
  int MaxTopLine() const;
  void SetTopLine(int Line);
  void ScrollIntoView(int Index);
  bool ScrollBarShown() const;
  TRect ScrollBarRect() const;
  TWindowScrollBar& Bar() { return Horizontal() ? FHorzBar : FVertBar; }
  const TWindowScrollBar& Bar() const { return Horizontal() ? FHorzBar : FVertBar; }
  void UpdateScrollBar();
  TCreateParams CurrentParams() const;
  int BorderWidth() const;
  int RowHeight() const;
  int ColumnLeft(int Column) const;
  int ColumnWidth(int Column) const;
  void MeasureColumns();
  void PaintHeader(TCanvas* C);
  void PaintItem(TCanvas* C, int Index, const TRect& Cell);
  // Input (ShellListViewInput.cpp).
  bool RouteToScrollBar(TMessage& Message);
  void NavigateByKey(uint16_t Key);
  void MoveSelection(int Index);

  std::string FRoot;
  std::vector<std::unique_ptr<TShellFolder>> FItems;
  int FItemIndex = -1;
  bool FSorted = true;
  TViewStyle FViewStyle = vsIcon;
  std::vector<std::string> FHistory;
  int FTopLine = 0;
  // The widest value of each column among the rows, measured when they are read.
  std::array<int, ColumnCount> FValueWidths{};
  TWindowScrollBar FVertBar{this, SB_VERT};
  TWindowScrollBar FHorzBar{this, SB_HORZ};
  std::unique_ptr<TFolderWatcher> FWatcher;
  TShellTreeView* FTreeView = nullptr;
  friend class TShellTreeView;
};

// ---------------------------------------------------------------------------------------------

// The path of the tree's folder with the folder's picture, and a drop-down of the path's
// ancestors and the user's home and pictures folders; choosing one sets the tree's path.
class TShellComboBox : public TCustomControl {
  FW_CLASS(TShellComboBox, TCustomControl)
 public:
  explicit TShellComboBox(TComponent* AOwner);
  ~TShellComboBox() override;

  const std::string& Path() const { return FPath; }
  // Shows a folder and moves the tree to it; a folder that does not exist changes nothing.
  void SetPath(const std::string& Value);
  TShellTreeView* ShellTreeView() const { return FTreeView; }
  void SetShellTreeView(TShellTreeView* Value);

  // The folders the drop-down offers: the path's ancestors from the top, then the home and
  // pictures folders.
  std::vector<std::string> DropDownFolders() const;
  bool IsDroppedDown() const;
  void DropDown();
  // Accept takes the drop-down's selected folder.
  void CloseUp(bool Accept);

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Under the combo, on the screen.
  void PlaceDropDown();
  void ShowPath(const std::string& Value);
  TShellDropDownList* FList = nullptr;
  std::string FPath;
  TShellTreeView* FTreeView = nullptr;
  friend class TShellTreeView;
};
