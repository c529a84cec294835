#pragma once
// The nodes of the fc tree view and their collection. A node is the record of one item of the
// tree view's common tree control: the node keeps what the control does not (text, two free
// strings, data, image indexes, box kind and state, multi-selection mark) and the item keeps
// the structure (parent, order, expansion, selection), which the node reads back from it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/CommonTreeView.h"
#include "framework/Persistent.h"

class TStream;
class TfcCustomTreeView;
class TfcTreeNodes;

// The box drawn before a node.
enum TfcTreeViewCheckboxType : uint8_t { tvctNone, tvctCheckbox, tvctRadioGroup };

// Where MoveTo puts a node, relative to the destination.
enum TfcNodeAttachMode {
  fcnaAdd,
  fcnaAddFirst,
  fcnaAddChild,
  fcnaAddChildFirst,
  fcnaInsert,
  fcnaInsertAfter
};

// Where InternalAddObject puts a new item among its siblings.
enum TfcAddMode { fctaAddFirst, fctaAdd, fctaInsert };

class TfcTreeNode;
using TfcTVCompare = std::function<int(TfcTreeNode* Node1, TfcTreeNode* Node2, intptr_t Data)>;

class TfcTreeNode : public TPersistent {
  FW_CLASS(TfcTreeNode, TPersistent)
 public:
  // The size of a full stream record (the fixed part with a 255-character text).
  static constexpr int FullRecordSize = 294;

  explicit TfcTreeNode(TfcTreeNodes* AOwner);

  // Frees the node; its item (and with it the subtree) leaves the tree.
  void Delete();

  TfcTreeNodes* Owner() const { return FOwner; }
  TfcCustomTreeView* TreeView() const;

  // --- Data kept by the node ---
  bool MultiSelected() const { return FMultiSelected; }
  void SetMultiSelected(bool Value);
  TfcTreeViewCheckboxType CheckboxType() const { return FCheckboxType; }
  void SetCheckboxType(TfcTreeViewCheckboxType Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Grayed() const { return FGrayed; }
  void SetGrayed(bool Value);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  intptr_t Data() const { return FData; }
  void SetData(intptr_t Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int Value);
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int Value);
  // Never 0: setting 0 stores -1; a CheckBox node takes only -1 and 1.
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int Value);

  std::string StringData1;
  std::string StringData2;
  // The item in the tree control, nil while the node has none.
  HTREEITEM ItemId = nullptr;
  bool Deleting = false;
  bool InTree = false;
  int StreamedSize = 0;

  // --- State read from the item (false without one) ---
  bool Focused() const { return ItemState(TVIS_FOCUSED); }
  void SetFocused(bool Value) { SetItemStateBit(TVIS_FOCUSED, Value); }
  bool Selected() const { return ItemState(TVIS_SELECTED); }
  void SetSelected(bool Value);
  bool Cut() const { return ItemState(TVIS_CUT); }
  void SetCut(bool Value) { SetItemStateBit(TVIS_CUT, Value); }
  bool DropTarget() const { return ItemState(TVIS_DROPHILITED); }
  void SetDropTarget(bool Value);
  bool Expanded() const { return ItemState(TVIS_EXPANDED); }
  void SetExpanded(bool Value);
  bool HasChildren() const;
  void SetHasChildren(bool Value);
  // All its ancestors are expanded.
  bool IsVisible() const;

  // --- Navigation (nil where there is none) ---
  TfcTreeNode* Parent() const;
  TfcTreeNode* GetFirstChild() const;
  TfcTreeNode* GetLastChild() const;
  TfcTreeNode* GetNextSibling() const;
  TfcTreeNode* GetPrevSibling() const;
  TfcTreeNode* GetNextChild(TfcTreeNode* Child) const;
  // The pre-order successor and predecessor.
  TfcTreeNode* GetNext() const;
  TfcTreeNode* GetPrev() const;
  TfcTreeNode* GetNextVisible() const;
  TfcTreeNode* GetPrevVisible() const;
  // True for nil, else whether Node is one of this node's ancestors.
  bool HasAsParent(const TfcTreeNode* Node) const;
  int Level() const;
  int Index() const;
  int AbsoluteIndex() const;
  int Count() const;
  // Child Index; raises ETreeViewError "List index out of bounds (<Index>)" past the last.
  TfcTreeNode* Item(int Index) const;
  int IndexOf(const TfcTreeNode* Child) const;
  // Whether the node has exactly Count children (counting stops after Count + 1).
  bool CompareCount(int Count) const;

  // --- Actions ---
  void Expand(bool Recurse) { ExpandItem(true, Recurse); }
  void Collapse(bool Recurse) { ExpandItem(false, Recurse); }
  void MakeVisible();
  void EndEdit(bool Cancel);
  // The node's row (TextOnly: its text part) in client coordinates; empty when hidden.
  TRect DisplayRect(bool TextOnly) const;
  void AlphaSort() { CustomSort(nullptr, 0); }
  // Sorts the children; nil uses the tree's compare.
  void CustomSort(const TfcTVCompare& Compare, intptr_t Data);
  virtual void MoveTo(TfcTreeNode* Destination, TfcNodeAttachMode Mode);
  void Assign(TPersistent* Source) override;
  // Repaints the node's row without erasing.
  virtual void Invalidate();

  // --- Stream record (see TfcTreeNodes::WriteData) ---
  virtual int RecordSize() const { return FullRecordSize; }
  virtual void ReadData(TStream* Stream, std::vector<uint8_t>& Buffer);
  virtual void WriteData(TStream* Stream, std::vector<uint8_t>& Buffer);

 protected:
  friend class TfcTreeNodes;
  friend class TfcCustomTreeView;
  // Nodes are freed through Delete (or by their collection), which takes them out first.
  ~TfcTreeNode() override;
  // Takes the node out of the tree and its lists; runs once, before the node is freed.
  virtual void Destroying();

 private:
  bool ItemState(unsigned Bit) const;
  void SetItemStateBit(unsigned Bit, bool Value);
  TfcTreeNode* NodeOf(HTREEITEM Item) const;
  TCommonTreeView* Control() const;
  void ExpandItem(bool Expand, bool Recurse);
  void ResortParent();
  void RepaintSiblings();
  void InternalMove(HTREEITEM ParentItem, HTREEITEM InsertAfter, TfcAddMode AddMode);

  TfcTreeNodes* FOwner;
  bool FMultiSelected = false;
  TfcTreeViewCheckboxType FCheckboxType = tvctNone;
  bool FChecked = false;
  std::string FText;
  intptr_t FData = 0;
  int FImageIndex = 0;
  int FSelectedIndex = 0;
  int FOverlayIndex = -1;
  int FStateIndex = -1;
  bool FGrayed = false;
};

class TfcTreeNodes : public TPersistent {
  FW_CLASS(TfcTreeNodes, TPersistent)
 public:
  explicit TfcTreeNodes(TfcCustomTreeView* AOwner);
  ~TfcTreeNodes() override;

  TfcCustomTreeView* Owner() const { return FOwner; }
  // Items in the tree control; 0 while the tree view has no window.
  int Count() const;
  TfcTreeNode* GetFirstNode() const;
  // The node at a pre-order position; ETreeViewError "Invalid index" outside the tree.
  TfcTreeNode* Items(int Index);
  // The node an item stands for, nil for none.
  TfcTreeNode* GetNode(HTREEITEM ItemId) const;

  TfcTreeNode* AddChild(TfcTreeNode* Parent, const std::string& S);
  TfcTreeNode* AddChildObject(TfcTreeNode* Parent, const std::string& S, intptr_t Data);
  TfcTreeNode* Add(TfcTreeNode* Sibling, const std::string& S);
  TfcTreeNode* AddObject(TfcTreeNode* Sibling, const std::string& S, intptr_t Data);
  TfcTreeNode* AddFirst(TfcTreeNode* Sibling, const std::string& S);
  TfcTreeNode* AddObjectFirst(TfcTreeNode* Sibling, const std::string& S, intptr_t Data);
  // Every node is made here: a new item under Parent's (the top level for nil), first, last
  // or after After. Raises EOutOfResources "Unable to insert an item" when the control
  // refuses it; the new node is freed then.
  TfcTreeNode* InternalAddObject(TfcTreeNode* Parent, const std::string& S, intptr_t Data,
                                 TfcAddMode AddMode, HTREEITEM After = nullptr);
  // Fires the tree's OnDeletion at once for a node without an item, then frees the node.
  void Delete(TfcTreeNode* Node);
  void Clear();

  // Counted; redrawing is off from the first BeginUpdate to the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount = 0;
  bool Destroying = false;

  void Assign(TPersistent* Source) override;
  // The binary form of the whole tree: the root count, then each root's record and subtree.
  void ReadData(TStream* Stream);
  void WriteData(TStream* Stream);

  // Structure changed: the one-entry index cache is emptied.
  void ClearCache() { FCacheNode = nullptr; }

 private:
  friend class TfcTreeNode;
  friend class TfcCustomTreeView;
  TfcTreeNode* AddItem(TfcTreeNode* Node, TfcTreeNode* Parent, const std::string& S, intptr_t Data,
                       TfcAddMode AddMode, HTREEITEM After);
  // Takes Node out and frees it.
  static void FreeNode(TfcTreeNode* Node);

  TfcCustomTreeView* FOwner;
  TfcTreeNode* FCacheNode = nullptr;
  int FCacheIndex = 0;
};

// The little-endian 32-bit numbers of the nodes' binary form; the combo's nodes write their
// own records with them too.
void fcWriteInt32(TStream* Stream, int32_t Value);
int32_t fcReadInt32(TStream* Stream);
