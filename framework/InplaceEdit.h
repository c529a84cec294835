#pragma once
// The grid's in-place editor: a masked edit the grid lays over its current cell while the
// cell is edited. It loads the cell's text from the grid (UpdateContents), hands every change
// of its text back (the grid's SetEditText), and passes the keys that move between cells on
// to the grid. Its window style comes from CreateParams as for any edit, so a descendant that
// adds ES_MULTILINE (and drops ES_AUTOHSCROLL) edits several word-wrapped lines.

#include "framework/MaskEdit.h"

class TCustomGrid;

class TInplaceEdit : public TCustomMaskEdit {
  FW_CLASS(TInplaceEdit, TCustomMaskEdit)
 public:
  // Made by the grid's CreateEditor with the grid as owner; hidden until placed.
  explicit TInplaceEdit(TComponent* AOwner);

  TCustomGrid* Grid() const { return FGrid; }

  // Places the editor on Loc and shows it, with the focus when the grid has it; an empty
  // Loc (the cell is not shown) hides it.
  void Move(const TRect& Loc);
  // Follows the cell to Loc after scrolling or sizing, as Move.
  void UpdateLoc(const TRect& Loc) { Move(Loc); }
  // Drops the selection, leaving the caret at the end of the text.
  void Deselect();
  // The user may change the text when the grid allows it (pastes and deletions included).
  bool EditCanModify() override;

 protected:
  // Loads the text, edit mask and length limit of the grid's current cell.
  virtual void UpdateContents();
  // The editor was placed: its text rectangle follows its size.
  virtual void BoundsChanged();

  // Keys that move between cells go to the grid; the others reach the grid's OnKeyDown,
  // then the edit.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // The grid sees each character first; what it may not take is refused here.
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  // Every change of the text goes to the grid at once.
  void Change() override;
  void WMGetDlgCode(TMessage& Message) override;
  // Hidden while it has the focus, the editor gives the focus back to the grid.
  void VisibleChanging() override;

 private:
  friend class TCustomGrid;
  TCustomGrid* FGrid = nullptr;
  // The focus is going back to the grid before a hide.
  bool FLeavingFocus = false;
};
