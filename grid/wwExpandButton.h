#pragma once
// The expand button: a data-aware check box that serves as the cell control of a data grid
// (the parent grid) and opens a second grid, the detail grid, inside the parent directly under
// the current row. Checking it moves the detail grid in, makes the row tall enough to hold it
// and, when the detail would not fit below, shows the parent's records shifted up by whole
// rows; unchecking hides the detail and restores the row. Details nest: a detail grid can
// hold expand buttons of its own, and a nested expansion enlarges its parent inside the outer
// grid. The glyph is a 7 x 7 plus (collapsed) or minus (expanded) in a white box.

#include <functional>
#include <memory>

#include "framework/Exceptions.h"
#include "grid/wwCheckBox.h"

class TCustomGrid;
class TCustomImageList;
class TDataSet;
class TControl;
class TwwCustomDBGrid;
class TwwDBGrid;
class TwwExpandButton;

// The dataset could not be placed so that the expanded record stands at the desired row.
FW_EXCEPTION(EwwExpandError, Exception)

// Offsets of the detail grid from the place the button computes for it.
class TwwExpandGridIndents : public TPersistent {
  FW_CLASS(TwwExpandGridIndents, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  int X = 0;
  int Y = 0;
};

using TwwCheckVisibleButton =
    std::function<void(TwwExpandButton* Sender, TDataSet* DataSet, bool& AShowExpand)>;

class TwwExpandButton : public TwwDBCustomCheckBox {
  FW_CLASS(TwwExpandButton, TwwDBCustomCheckBox)
 public:
  explicit TwwExpandButton(TComponent* AOwner);
  ~TwwExpandButton() override;

  // Where the glyph stands: left, right or centred.
  TAlignment ButtonAlignment = taLeftJustify;
  // The detail grid (not owned); setting one hides it.
  TCustomGrid* Grid() const { return FGrid; }
  void SetGrid(TCustomGrid* Value);
  // The detail grid is fitted to its rows, and a nested detail grows its parent.
  bool AutoShrink = true;
  // No glyph in rows whose field is null or "0".
  bool AutoHideExpand = false;
  TwwExpandGridIndents* GridIndents() const { return FGridIndents.get(); }
  TNotifyEvent OnBeforeExpand;
  TNotifyEvent OnBeforeCollapse;
  TNotifyEvent OnAfterExpand;
  TNotifyEvent OnAfterCollapse;
  TwwCheckVisibleButton OnCheckVisibleButton;

  // Re-entry guards of Click and Toggle.
  bool Expanding = false;
  bool Toggling = false;
  // The parent grid's height before a nested expansion enlarged it (0: nothing to restore),
  // and the outer grid's current row height then.
  int SavedParentHeight = 0;
  int SavedOuterRowHeight = 0;
  // The detail grid's height, taken at the first expansion.
  int DetailHeight = 0;
  // The grid paints the copy of the button in the expanded row.
  bool PaintingExpandedCopy = false;
  // The grid row at which the expanded record should stand (-1: where it is).
  int DesiredRow = -1;
  // The grid row under which the detail grid shows.
  int ExpandedRow = 0;

  // Before and After events around the state change; a Before handler that sets Checked
  // itself replaces the automatic change.
  void Toggle() override;
  // Expands or collapses the detail grid after every state change (OnClick fires first).
  void Click() override;
  TCheckBoxState GetDisplayState() override;
  std::string GetCaptionText() override;
  // The message registered as "VESKEXPANDBUTTONDROPDOWN": an expand button expands on it.
  static unsigned DropDownMessage();

 protected:
  virtual void DoBeforeExpand();
  virtual void DoBeforeCollapse();
  virtual void DoAfterExpand();
  virtual void DoAfterCollapse();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  int GetGlyphIndent() override { return 2; }
  bool PaintsBackground() override { return !Checked(); }
  void DataChange() override;
  TCustomImageList* GetGlyphImages() override;
  bool IsGlyphHidden() override;
  int GetGlyphSide() override;
  uint32_t GetTextFormat() override;
  void WMEraseBkgnd(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;

 private:
  void Expand(TwwCustomDBGrid* P, bool NoNestedButtons);
  // Puts the current record at DesiredRow; answers the rows to shift.
  int MoveToDesiredRow(TwwCustomDBGrid* P, int OrigDesiredRow);
  void GrowOuterGrid(TwwCustomDBGrid* P);
  // Where the detail's left edge goes in P's client coordinates.
  int DetailLeft(TwwCustomDBGrid* P) const;
  void Collapse(TwwCustomDBGrid* P);
  // Back to collapsed after a failed expansion: unchecked, detail hidden, no shift.
  void RollBackExpansion(TwwCustomDBGrid* P);
  void RepositionParentRow(TwwCustomDBGrid* P, int R);
  int RowPitch(TwwCustomDBGrid* P) const;
  bool HoldsExpandButtons() const;

  TCustomGrid* FGrid = nullptr;
  std::unique_ptr<TwwExpandGridIndents> FGridIndents;
  std::unique_ptr<TCustomImageList> FExpandImages;
};

// Expands (or collapses) the button unless it already is; a button in a data grid is first
// placed over the current cell.
void SetExpanded(TwwExpandButton* Button, bool Expand);

// The control as a published data grid (the expand button's parent and its detail), or null.
TwwDBGrid* AsDBGrid(TControl* Control);
