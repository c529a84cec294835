#pragma once
// TfcCustomTreeCombo: the fc combo whose drop-down is a tree view. Its text is the text of
// the chosen node; while closed it paints that node's image left of the text; typing finds
// nodes by the beginning of their texts, and the arrow and page keys walk the tree (at once
// changing the value while the combo is closed). Opening remembers the node and the text;
// closing without acceptance restores both.
//
// Bound to a field, the combo shows and writes the field's text; with a data source or a
// data field but no field to show, it does not open.

#include <functional>
#include <memory>
#include <string>

#include "controls/fcCombo.h"
#include "controls/fcPopupTreeView.h"

class TStringList;

using TfcNodeSelectableEvent =
    std::function<void(TObject* Sender, TfcTreeNode* Node, bool& Accept)>;

enum TfcTreeComboOption { tcoExpandToSelection };
using TfcTreeComboOptions = TSet<TfcTreeComboOption>;

class TfcCustomTreeCombo : public TfcCustomCombo {
  FW_CLASS(TfcCustomTreeCombo, TfcCustomCombo)
 public:
  explicit TfcCustomTreeCombo(TComponent* AOwner);
  ~TfcCustomTreeCombo() override;
  // Makes the pop-up tree; construct with it to give the combo a tree of another class.
  using TTreeFactory = std::function<TfcPopupTreeView*(TComponent* Owner)>;
  TfcCustomTreeCombo(TComponent* AOwner, const TTreeFactory& CreatePopupTreeView);

  // Typing writes the whole text of the node found into the edit.
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  // 0: as wide as the widest visible node needs.
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int Value) { FDropDownWidth = Value; }
  // The tree is sorted by the nodes' texts.
  bool Sorted() const;
  void SetSorted(bool Value);
  TfcTreeViewOptions TreeOptions() const;
  void SetTreeOptions(TfcTreeViewOptions Value);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* Value);
  TfcTreeNodes* Items() const;
  TfcPopupTreeView* TreeView() const { return FTreeView; }
  TfcPopupPanel* PopupPanel() const { return FPanel; }
  TfcTreeComboOptions Options = {tcoExpandToSelection};

  TfcNodeSelectableEvent OnNodeSelectable;
  TNotifyEvent OnSelectionChange;

  // --- Value and selection (fcTreeCombo.cpp) ---
  virtual TfcTreeNode* GetFirstNode();
  virtual void SelectNodeByText(const std::string& S);
  virtual bool IsNodeSelectable(TfcTreeNode* Node);
  virtual void DoSelectionChange();
  virtual void BeginSelectionChange();
  // The node the pop-up commits when it closes with acceptance.
  TfcTreeNode* PendingNode() const { return FPendingNode; }
  virtual void SetPendingNode(TfcTreeNode* Node) { FPendingNode = Node; }
  // The image index kept for a node text, -1 when no node has that text.
  int ImageIndexOfText(const std::string& S) const;
  // Some node has the text S (ignoring case).
  bool NamesNode(const std::string& S) const;

  // --- Pop-up ---
  TWinControl* GetDropDownControl() override;
  TWinControl* GetDropDownContainer() override;
  int GetItemCount() override;
  void GetItemSize(TSize& Size) override;
  bool IsDroppedDown() const override;
  void DropDown() override;
  void CloseUp(bool Accept) override;

  // --- Keys (fcTreeComboKeys.cpp) ---
  // One step of the keyboard walk from Start; true when the selection moved.
  virtual bool MoveSelection(TfcTreeNode* Start, TfcTreeNode* Current, uint16_t Key);
  // Count visible nodes on from Node (back with Forward false), or the last node reached.
  TfcTreeNode* PageNode(TfcTreeNode* Node, bool Forward);

  // --- Painting (fcTreeComboPaint.cpp) ---
  void PaintText(TCanvas* Canvas, TRect R, bool Highlight, bool CellPaint,
                 const std::string& AText) override;

 protected:
  friend class TfcPopupTreeView;
  virtual void NodeListChanged(TfcTreeNode* Node, const TfcNodeNotifyValue& Value, int Kind);

  int GetLeftIndent() override;
  // The text AText is shown after room for a node's image.
  virtual bool ReservesImageRoom(const std::string& AText);
  void GetEditRect(TRect& R) override;
  bool IsEditStyle() override;
  void HideEditCaret() override;
  void PaintContents(TCanvas* Canvas) override;
  void PaintForCell(TCanvas* Canvas, const TRect& R, bool Highlight) override;
  void DataChange(TObject* Sender) override;
  void CreateWnd() override;
  void Loaded() override;
  void Change() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;

  // Set while the text is set from the chosen node.
  bool FTextFromSelection = false;

 private:
  // The tree's selection and the text as they were when the pop-up opened.
  void RestoreOpeningValue();
  void ClearByKey(uint16_t& Key);
  void WalkByKey(uint16_t& Key, TShiftState Shift);
  // The first selectable node from the selection on (wrapping) whose text starts with S.
  TfcTreeNode* FindPrefix(const std::string& S);
  void SearchByKey(char& Key);
  // The image index the closed combo paints for AText.
  int PaintedImageIndex(const std::string& AText);
  void DrawImage(TCanvas* Canvas, const TRect& R, int Index);
  void DrawValueText(TCanvas* Canvas, const TRect& R, const std::string& AText);
  int LeftIndentFor(const std::string& AText);
  int FindImageLine(TfcTreeNode* Node) const;

  TfcTreeNode* FOpeningNode = nullptr;
  std::string FOpeningText;
  TfcTreeNode* FPendingNode = nullptr;
  TfcPopupPanel* FPanel = nullptr;
  bool FShowMatchText = true;
  TfcPopupTreeView* FTreeView = nullptr;
  int FDropDownWidth = 0;
  std::unique_ptr<TStringList> FImageIndexList;
  int FCachedLine = -1;
  std::string FCachedText;
  bool FDestroying = false;
};

class TfcTreeCombo : public TfcCustomTreeCombo {
  FW_CLASS(TfcTreeCombo, TfcCustomTreeCombo)
 public:
  using TfcCustomTreeCombo::TfcCustomTreeCombo;
};
