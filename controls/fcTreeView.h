#pragma once
// The fc tree view: the common tree control with its items kept as TfcTreeNode objects and
// every item drawn by the view itself, which gives check boxes and radio buttons per node,
// multi-selection, an inactive-selection colour, dotted lines in a colour of its own, flat or
// three-dimensional expand buttons, link nodes and a hint for texts that do not fit.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "controls/fcTreeNodes.h"
#include "framework/CommonTreeView.h"
#include "framework/HintWindow.h"
#include "framework/Set.h"

class TCustomImageList;
class TDragImageList;
class TDragObject;
class TMemoryStream;
class TTimer;
class TfcCanvas;
class TfcCustomTreeView;

enum TfcTreeViewOption {
  tvoExpandOnDblClk,
  tvoExpandButtons3D,
  tvoFlatCheckBoxes,
  tvoHideSelection,
  tvoRowSelect,
  tvoShowButtons,
  tvoShowLines,
  tvoShowRoot,
  tvoHotTrack,
  tvoAutoURL,
  tvoToolTips,
  tvoEditText,
  tvo3StateCheckbox
};
using TfcTreeViewOptions = TSet<TfcTreeViewOption>;

enum TfcSortType { fcstNone, fcstData, fcstText, fcstBoth };

// The custom-draw state bits of an item, in bit order.
enum TfcItemState {
  fcisSelected,
  fcisGrayed,
  fcisDisabled,
  fcisChecked,
  fcisFocused,
  fcisDefault,
  fcisHot,
  fcisMarked,
  fcisIndeterminate
};
using TfcItemStates = TSet<TfcItemState>;

enum TfcHitTest {
  htAbove,
  htBelow,
  htNowhere,
  htOnItem,
  htOnButton,
  htOnIcon,
  htOnIndent,
  htOnLabel,
  htOnRight,
  htOnStateIcon,
  htToLeft,
  htToRight
};
using TfcHitTests = TSet<TfcHitTest>;

// The value handed to the node-notify hook: nothing (Null), a text or an image index.
using TfcNodeNotifyValue = std::variant<std::monostate, std::string, int>;

using TfcTVChangingEvent =
    std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node, bool& Allow)>;
using TfcTVChangedEvent = std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node)>;
using TfcTVEditedEvent =
    std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node, std::string& S)>;
using TfcTVCompareEvent = std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node1,
                                             TfcTreeNode* Node2, intptr_t Data, int& Compare)>;
using TfcTVMouseEvent = std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node,
                                           TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TfcTVMouseMoveEvent = std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node,
                                               TShiftState Shift, int X, int Y)>;
using TfcCalcNodeAttributesEvent =
    std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node, TfcItemStates State)>;
using TfcTVDrawTextEvent =
    std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node, TRect ARect,
                       TfcItemStates AItemState, bool& DefaultDrawing)>;
using TfcNodeNotifyEvent = std::function<void(TfcCustomTreeView* TreeView, TfcTreeNode* Node,
                                              const TfcNodeNotifyValue& Value, int Kind)>;
// Makes a node of the class a tree view is configured with.
using TfcTreeNodeClass = std::function<TfcTreeNode*(TfcTreeNodes* Owner)>;

// How multi-selection works in a tree view (its MultiSelectAttributes).
class TfcTVMultiSelectAttributes : public TPersistent {
  FW_CLASS(TfcTVMultiSelectAttributes, TPersistent)
 public:
  explicit TfcTVMultiSelectAttributes(TfcCustomTreeView* AOwner) : OwnerTree(AOwner) {}

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // A plain click starts a new multi-selection.
  bool AutoUnselect = true;
  // The level on which multi-selection works; -1: all levels.
  int MultiSelectLevel() const { return FMultiSelectLevel; }
  void SetMultiSelectLevel(int Value);
  // Multi-selectable nodes show a check box that mirrors their MultiSelected.
  bool MultiSelectCheckbox() const { return FMultiSelectCheckbox; }
  void SetMultiSelectCheckbox(bool Value);
  TfcCustomTreeView* OwnerTree;

  void Assign(TPersistent* Source) override;

 private:
  bool FEnabled = false;
  int FMultiSelectLevel = 0;
  bool FMultiSelectCheckbox = true;
};

// The hint that shows a node's whole text.
class TfcTreeHintWindow : public THintWindow {
  FW_CLASS(TfcTreeHintWindow, THintWindow)
 public:
  using THintWindow::THintWindow;
  TfcTreeNode* Node = nullptr;

 protected:
  void Paint() override;
};

class TfcCustomTreeView : public TCommonTreeView {
  FW_CLASS(TfcCustomTreeView, TCommonTreeView)
 public:
  explicit TfcCustomTreeView(TComponent* AOwner);
  ~TfcCustomTreeView() override;

  // The room the tree control keeps for a box without a state image list of the tree.
  static constexpr int kBoxWidth = 16;

  void WndProc(TMessage& Message) override;

  TfcTreeNodes* Items() const { return FItems.get(); }
  void SetItems(TfcTreeNodes* Value);
  TfcCanvas* Canvas() const { return FCanvas.get(); }

  // --- Settings ---
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int ChangeDelay() const;
  void SetChangeDelay(int Value);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value);
  TColor InactiveFocusColor() const { return FInactiveFocusColor; }
  void SetInactiveFocusColor(TColor Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* Value);
  int Indent();
  void SetIndent(int Value);
  TfcTVMultiSelectAttributes* MultiSelectAttributes() const { return FMultiSelectAttributes.get(); }
  void SetMultiSelectAttributes(TfcTVMultiSelectAttributes* Value);
  TfcTreeViewOptions Options() const { return FOptions; }
  void SetOptions(TfcTreeViewOptions Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TfcSortType SortType() const { return FSortType; }
  void SetSortType(TfcSortType Value);
  bool UsePaintBuffering = false;
  bool RightClickSelects = false;
  bool StreamExpandedNode = false;

  // --- Selection, position and search ---
  TfcTreeNode* Selected() const;
  // Selects Node; nil clears the selection.
  void SelectNode(TfcTreeNode* Node);
  TfcTreeNode* TopItem() const;
  void SetTopItem(TfcTreeNode* Value);
  TfcTreeNode* DropTarget() const;
  void SetDropTarget(TfcTreeNode* Value);
  TfcTreeNode* GetNodeAt(int X, int Y) const;
  TfcHitTests GetHitTestInfoAt(int X, int Y) const;
  bool IsEditing() const { return EditingNode != nullptr; }
  int ItemHeight() const { return GetItemHeight(); }
  void FullExpand();
  void AlphaSort();
  // The first node (in pre-order, or in row order with VisibleOnly) whose text, or with
  // Field 1 or 2 its StringData1 or StringData2, equals Text ignoring ASCII case.
  TfcTreeNode* FindNodeByText(TfcTreeNodes* Nodes, const std::string& Text, bool VisibleOnly);
  TfcTreeNode* FindNodeByText(TfcTreeNodes* Nodes, const std::string& Text, int Field,
                              bool VisibleOnly);

  // Fire OnExpanding / OnCollapsing (and end a label edit inside the node); false refuses.
  bool CanExpand(TfcTreeNode* Node);
  bool CanCollapse(TfcTreeNode* Node);
  bool CanEdit(TfcTreeNode* Node);
  bool CanChange(TfcTreeNode* Node);

  // --- Multi-selection (fcTreeViewInput.cpp) ---
  virtual void MultiSelectNode(TfcTreeNode* Node, bool Value, bool Repaint);
  void UnselectAllExcept(TfcTreeNode* Node);
  void ResetBoxes();
  // The level takes part in multi-selection.
  bool IsMultiSelectLevel(int Level) const;
  // Multi-selection boxes apply to the node: multi-selection with boxes, on its level.
  bool MultiSelectBoxesApply(const TfcTreeNode* Node) const;
  // The node shows a box: multi-selection boxes apply or it has a box kind of its own.
  bool ShowsBox(const TfcTreeNode* Node) const;
  void RepaintNode(TfcTreeNode* Node);
  virtual bool IsRowInClient(TfcTreeNode* Node, bool ByTop);

  // --- Fields the nodes and the drawing share ---
  TfcTreeNodeClass NodeClass;
  std::vector<TfcTreeNode*> MultiSelectList;
  TfcTreeNode* SelectAnchor = nullptr;
  TfcTreeNode* EditingNode = nullptr;
  TfcTreeNode* SavedDropTarget = nullptr;
  // The node the tree control reported when it saw a drag start, until the drag begins.
  TfcTreeNode* DragNode = nullptr;
  bool DragStartedByControl = false;
  TfcTreeNode* NodeAtMouseDown = nullptr;
  TfcTreeNode* SelectedAtMouseDown = nullptr;
  TfcTreeNode* PressedButtonNode = nullptr;
  bool ButtonPressed = false;
  bool Clearing = false;
  bool Expanding = false;
  bool Recreating = false;
  int IndentPixels = 0;
  int StreamVersion = 0;
  bool EditSized = false;
  void StopChangeTimer();
  // The node is going away: no field of the tree refers to it any more.
  void ForgetNode(TfcTreeNode* Node);

  // --- Events ---
  TfcTVChangingEvent OnChanging;
  TfcTVChangedEvent OnChange;
  TfcTVChangingEvent OnExpanding;
  TfcTVChangedEvent OnExpanded;
  TfcTVChangingEvent OnCollapsing;
  TfcTVChangedEvent OnCollapsed;
  TfcTVChangingEvent OnEditing;
  TfcTVEditedEvent OnEdited;
  TfcTVChangedEvent OnDeletion;
  TfcTVCompareEvent OnCompare;
  TfcTVChangedEvent OnGetImageIndex;
  TfcTVChangedEvent OnGetSelectedIndex;
  TfcTVMouseEvent OnMouseDown;
  TfcTVMouseEvent OnMouseUp;
  TfcTVMouseEvent OnDblClick;
  TfcTVMouseMoveEvent OnMouseMove;
  TfcTVChangedEvent OnToggleCheckbox;
  TfcCalcNodeAttributesEvent OnCalcNodeAttributes;
  TfcTVDrawTextEvent OnDrawText;
  // Called before a node is created (0), deleted (1), renamed (2) or given an image (3).
  TfcNodeNotifyEvent OnNodeNotify;

  // --- Operations descendants may replace ---
  virtual TfcTreeNode* CreateNode();
  virtual void GetImageIndex(TfcTreeNode* Node);
  virtual void GetSelectedIndex(TfcTreeNode* Node);
  virtual void DoDrawText(TfcTreeNode* Node, TRect Rect, TfcItemStates State, bool& DefaultDrawing);
  virtual int DoCompare(TfcTreeNode* Node1, TfcTreeNode* Node2, intptr_t Data);
  virtual void DoCalcNodeAttributes(TfcTreeNode* Node, TfcItemStates State);
  virtual std::string GetDisplayText(TfcTreeNode* Node);
  virtual bool IsRowSelect() const { return FOptions.Contains(tvoRowSelect); }
  virtual void DoToggleCheckbox(TfcTreeNode* Node);
  void NodeNotify(TfcTreeNode* Node, const TfcNodeNotifyValue& Value, int Kind);

  // --- Dragging (fcTreeViewDrag.cpp) ---
  // The tree control watches presses for drags only while the mode is dmAutomatic.
  void SetDragMode(TDragMode Value) override;
  // The picture of the dragged node, once the drag has made one.
  TDragImageList* GetDragImages() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;

  // --- Notifications of the tree control ---
  virtual void CNNotify(TMessage& Message);
  void SelectionChanged(TfcTreeNode* Node);
  void ItemDeleted(TfcTreeNode* Node);
  void LabelEditEnded(TfcTreeNode* Node, const TVITEM& Item);

  // --- Drawing (fcTreeDraw.cpp) ---
  virtual void BeginPaintItems();
  virtual void EndPaintItems() {}
  virtual void DrawItem(TfcTreeNode* Node, TRect Rect, TfcItemStates State);
  void CustomDraw(NMTVCUSTOMDRAW* Draw, intptr_t& Result);
  void SelectColors(TfcTreeNode* Node, TfcItemStates State);
  void DrawLinesAndButton(TfcTreeNode* Node);
  void DrawExpandButton(TfcTreeNode* Node, TPoint Center, int Size);
  void DrawImages(TfcTreeNode* Node, TfcItemStates State);
  TRect ButtonCellRect(TfcTreeNode* Node);
  static TPoint CellCenter(const TRect& R);
  int LineX(TfcTreeNode* Node);
  bool HasImage(const TfcTreeNode* Node) const;
  bool HasStateImage(const TfcTreeNode* Node) const;
  int StateImageWidth() const;
  void ApplyStateImage(TfcTreeNode* Node);

  // --- Input (fcTreeViewInput.cpp) ---
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMRButtonDown(TWMMouse& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // Holds the three-dimensional expand button of PressedButtonNode pushed while the mouse
  // stays on it; releasing it there opens or closes the node.
  virtual void TrackExpandButton(int X, int Y);
  bool TrackingMessage(TMessage& Message);
  void EndButtonTracking();
  void RightClick();
  void BoxClick(TfcTreeNode* Node);
  void MultiSelectClick(TfcTreeNode* Node, TShiftState Shift, int X, TfcHitTests Hits);
  void ToggleBySpace(TfcTreeNode* Node);
  bool OverExpandButton(TfcTreeNode* Node, TPoint P);

  // --- Dragging (fcTreeViewDrag.cpp) ---
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, int X, int Y) override;
  void CMDrag(TMessage& Message) override;
  bool IsAutomaticDragPress(const TMessage& Message) const;
  void StartNodeDrag();
  void DragOverNode(TDragObject* Source, TPoint P);

  // --- Hints (fcTreeViewHint.cpp) ---
  virtual void HideHint();
  virtual TfcTreeHintWindow* CreateHintWindow(TfcTreeNode* Node);
  void UpdateHint(TfcTreeNode* Node);
  void HintTimerTick();

 private:
  void ApplyImageLists();
  void SortIfNeeded();
  void ChangeStyle(uint32_t Bits, bool On);
  bool EditControlMessage(TMessage& Message);

  std::unique_ptr<TfcTreeNodes> FItems;
  std::unique_ptr<TfcCanvas> FCanvas;
  std::unique_ptr<TfcTVMultiSelectAttributes> FMultiSelectAttributes;
  std::unique_ptr<TTimer> FChangeTimer;
  TfcTreeNode* FChangeTimerNode = nullptr;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  bool FAutoExpand = false;
  TBorderStyle FBorderStyle = bsSingle;
  TColor FLineColor = clBtnShadow;
  TColor FInactiveFocusColor = clBtnFace;
  TfcTreeViewOptions FOptions;
  bool FReadOnly = false;
  TfcSortType FSortType = fcstNone;
  // Window re-creation: the nodes, the first visible and selected positions and the indent.
  std::unique_ptr<TMemoryStream> FSavedNodes;
  int FSavedTopIndex = 0;
  int FSavedSelectedIndex = 0;
  int FSavedIndent = -1;
  // Dragging: the picture of the dragged node, and where the press that started it was.
  std::unique_ptr<TDragImageList> FDragImage;
  TPoint FDragPoint;
  // Hints.
  TfcTreeHintWindow* FHintWindow = nullptr;
  std::unique_ptr<TTimer> FHintTimer;
  TfcTreeNode* FHintNode = nullptr;
  int FHintTickCount = 0;
};

class TfcTreeView : public TfcCustomTreeView {
  FW_CLASS(TfcTreeView, TfcCustomTreeView)
 public:
  using TfcCustomTreeView::TfcCustomTreeView;
};
