#pragma once
// The pop-up of a tree combo: a borderless pop-up panel holding a tree view whose nodes can
// be marked unselectable. The tree follows the mouse with its selection, never takes the
// activation or the focus from the combo, scrolls while the pressed mouse is dragged above
// or below it, and hands the node under a release to the combo.

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/fcTreeView.h"
#include "framework/Panel.h"

class TTimer;
class TfcCustomTreeCombo;

// A node of a tree combo's tree. Its record carries its published Boolean properties
// (Selectable, and those of descendants) after the node's subtree: a 32-bit count, then one
// byte per property in the order of the property list.
class TfcTreeComboTreeNode : public TfcTreeNode {
  FW_CLASS(TfcTreeComboTreeNode, TfcTreeNode)
 public:
  explicit TfcTreeComboTreeNode(TfcTreeNodes* AOwner);

  // The user may choose the node (published).
  bool Selectable = true;

  int RecordSize() const override;
  void ReadData(TStream* Stream, std::vector<uint8_t>& Buffer) override;
  void WriteData(TStream* Stream, std::vector<uint8_t>& Buffer) override;

 private:
  void ReadBooleans(TStream* Stream);
};

// The drop-down container of a tree combo.
class TfcPopupPanel : public TPanel {
  FW_CLASS(TfcPopupPanel, TPanel)
 public:
  explicit TfcPopupPanel(TComponent* AOwner);

  TPoint ClientOrigin() const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The one-pixel border of the window is drawn here and kept out of the client area.
  TRect GetClientRect() const override;
  void PaintWindow(TCanvas* DC) override;
};

class TfcPopupTreeView : public TfcTreeView {
  FW_CLASS(TfcPopupTreeView, TfcTreeView)
 public:
  explicit TfcPopupTreeView(TComponent* AOwner);
  ~TfcPopupTreeView() override;

  void StopScrollTimer();
  void StartScrollTimer();
  bool ScrollTimerActive() const { return FScrollTimerActive; }
  // Called at each drop-down: no mouse position yet, nothing pressed inside.
  void ResetMouseState();

  // The selection is being changed by the user: selection changes go into the combo.
  bool UserSelection = false;
  TfcCustomTreeCombo* Combo = nullptr;

 protected:
  void WndProc(TMessage& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CNNotify(TMessage& Message) override;
  void DoCalcNodeAttributes(TfcTreeNode* Node, TfcItemStates State) override;

 private:
  void ScrollTimerTick();
  // The cursor is above the pop-up (by more than the combo's height) or below it.
  bool CursorAbove() const;
  bool CursorBelow() const;
  bool Selectable(TfcTreeNode* Node) const;

  TPoint FLastPoint{-1, -1};
  bool FScrollTimerActive = false;
  bool FAcceptOnMouseUp = true;
  bool FClickedInside = false;
  std::unique_ptr<TTimer> FScrollTimer;
};
