#pragma once
// The option inspector: a two-column grid showing a tree of option items as rows, the
// indented caption with its expand button on the left, the value on the right. A row is
// edited by its own editor control, the shared combo (pick lists), the grid's in-place
// text editor (plain text) or toggled in place (check boxes); a user's edit reaches
// OnItemChanged only when it is committed (on leaving a modified row, on focus leaving the
// inspector, on each toggle).
//
// The member functions are defined by family: structure and rows (wwDataInspector.cpp),
// editing and commit (wwDataInspectorEditing.cpp), keyboard (wwDataInspectorKeys.cpp),
// mouse and focus (wwDataInspectorMouse.cpp), the paint cycle (wwDataInspectorPaint.cpp),
// cell drawing (wwDataInspectorCells.cpp), cell hints (wwDataInspectorHints.cpp),
// scrolling (wwDataInspectorScroll.cpp), data binding (wwDataInspectorData.cpp) and the
// record columns of a bound inspector (wwDataInspectorRecords.cpp).
//
// Bound to a dataset (DataSource), each row may show a field of the current record: the
// rows are made from the fields when the inspector has no items, edited values are written
// into the record, and with DataColumns above 1 several records stand side by side.

#include <functional>
#include <memory>
#include <string>

#include "framework/Bitmap.h"
#include "framework/Grids.h"
#include "inspector/wwDataInspectorDrawOptions.h"
#include "inspector/wwGridPaintOptions.h"
#include "inspector/wwInspectorItem.h"
#include "inspector/wwInspectorOwner.h"
#include "inspector/wwInspectorTree.h"

class TDataSource;
class TField;
class TCustomEdit;
class TCustomRichEdit;
class TTimer;
class TwwDBDateTimePicker;
class TwwDataInspectorDataLink;
class TwwDataInspectorEdit;
class TwwInspectorComboBox;
class TwwInspectorHintWindow;

enum TwwDataInspectorLineStyle {
  ovNoLines,
  ovDottedLine,
  ovLight3DLine,
  ovDark3DLine,
  ovButtonLine
};

enum TwwDataInspectorOption {
  ovColumnResize,
  ovRowResize,
  ovTabExits,
  ovEnterToTab,
  ovHighlightActiveRow,
  ovHideVertDataLines,
  ovCenterCaptionVert,
  ovTabToVisibleOnly,
  ovShowTreeLines,
  ovShowCaptionHints,
  ovShowCellHints,
  ovFillNonCellArea,
  ovActiveRecord3DLines,
  ovAllowInsert,
  ovHideCaptionColumn,
  ovHideVertFixedLines,
  ovUseOwnBackgroundColors
};
using TwwDataInspectorOptions = TSet<TwwDataInspectorOption>;

// Which row becomes current when the focus arrives.
enum TwwInspectorTabSetFocusStyle { itsPreserveActiveItem, itsResetActiveItem };

using TwwInspectorNotifyEvent = std::function<void(TObject* Sender)>;
using TwwInspectorCanEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorItem* ObjItem, bool& Allowed)>;
using TwwDrawIndicatorCellEvent =
    std::function<void(TwwDataInspector* Sender, int ACol, TRect ACellRect, bool& DefaultDrawing)>;
using TwwDrawCaptionCellEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorItem* ObjItem, bool ASelected,
                       TRect ACellRect, TRect& ACaptionRect, bool& DefaultTextDrawing)>;
using TwwInspectorDrawDataCellEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorItem* ObjItem, bool ASelected,
                       TRect ACellRect, bool& DefaultDrawing)>;
using TwwCalcDataPaintTextEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorItem* Item, std::string& PaintText)>;
using TwwCalcCustomEditEvent = std::function<void(TwwDataInspector* Sender, TwwInspectorItem* Item,
                                                  TWinControl* CustomEdit, bool& AllowCustomEdit)>;
using TwwValidationErrorUsingMaskEvent = std::function<void(
    TwwDataInspector* Sender, TwwInspectorItem* Item, std::string& Msg, bool& DoDefault)>;
using TwwCreateDefaultComboEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorComboBox* Combo)>;
using TwwCreateInspectorDateTimePickerEvent =
    std::function<void(TwwDataInspector* Sender, TwwDBDateTimePicker* ADateTimePicker)>;
using TwwInspectorFieldChangedEvent = std::function<void(TwwDataInspector* Sender, TField* Field)>;
using TwwCreateInspectorHintWindowEvent =
    std::function<void(TwwDataInspector* Sender, TwwInspectorHintWindow* HintWindow, TField* AField,
                       TRect& R, bool& WordWrap, int& MaxWidth, int& MaxHeight, bool& DoDefault)>;

class TwwDataInspector : public TCustomGrid, public IwwInspectorOwner {
  FW_CLASS(TwwDataInspector, TCustomGrid)
 public:
  explicit TwwDataInspector(TComponent* AOwner);
  ~TwwDataInspector() override;

  // --- The item tree and the settings store ---
  TwwInspectorTree& Tree() { return *FTree; }
  TwwInspectorCollection* Items() const { return FTree->Items(); }
  void SetItems(TwwInspectorCollection* Value) { FTree->SetItems(Value); }
  TwwInspectorItem* FindItemByTagString(const std::string& TagString) {
    return FTree->FindItemByTagString(TagString);
  }
  TwwInspectorItem* GetFirstItem(bool VisibleOnly) const {
    return FTree->GetFirstItem(VisibleOnly);
  }
  TwwInspectorItem* GetNextItem(TwwInspectorItem* Item, bool VisibleOnly, bool ExpandedOnly) const {
    return FTree->GetNextItem(Item, VisibleOnly, ExpandedOnly);
  }
  TwwInspectorItem* GetPriorItem(TwwInspectorItem* Item, bool VisibleOnly,
                                 bool ExpandedOnly) const {
    return FTree->GetPriorItem(Item, VisibleOnly, ExpandedOnly);
  }
  void ForEachItem(bool ShownOnly, void* Data,
                   const TwwInspectorTree::TwwForEachItemProc& Callback) const {
    FTree->ForEachItem(ShownOnly, Data, Callback);
  }
  int CountVisibleRows() const { return FTree->CountVisibleRows(); }
  void BeginUpdate() { FTree->BeginUpdate(); }
  void EndUpdate(bool Repaint) { FTree->EndUpdate(Repaint); }
  // The cell under a client point, both -1 outside the cells.
  void CellAtPos(int X, int Y, int& ACol, int& ARow) const { MouseToCell(X, Y, ACol, ARow); }
  // The item of the row under a client point, whichever column.
  TwwInspectorItem* GetItemAtPos(int X, int Y) const;

  // --- Properties ---
  // Width of the caption column, kept between 10 and the client width less 20.
  int CaptionWidth() const { return FCaptionWidth; }
  void SetCaptionWidth(int Value);
  // Indentation per tree level.
  int CaptionIndent() const { return FCaptionIndent; }
  void SetCaptionIndent(int Value);
  // Any change of the caption font repaints.
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* Value) { FCaptionFont->Assign(Value); }
  // The fixed colour: the caption column's background.
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor Value);
  // Kept for the forms that set it; nothing draws with it.
  TColor TreeLineColor() const { return FTreeLineColor; }
  void SetTreeLineColor(TColor Value) { FTreeLineColor = Value; }
  TwwDataInspectorLineStyle LineStyleCaption() const { return FLineStyleCaption; }
  void SetLineStyleCaption(TwwDataInspectorLineStyle Value);
  TwwDataInspectorLineStyle LineStyleData() const { return FLineStyleData; }
  void SetLineStyleData(TwwDataInspectorLineStyle Value);
  TColor DottedLineColor() const { return FDottedLineColor; }
  void SetDottedLineColor(TColor Value);
  TwwDataInspectorOptions Options() const { return FOptions; }
  void SetOptions(TwwDataInspectorOptions Value);
  // 0: every row's default height comes from the font.
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  // ssVertical and ssBoth give the vertical bar, the others none.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TwwInspectorButtonOptions* ButtonOptions() const { return FButtonOptions.get(); }
  TwwInspectorIndicatorRow* IndicatorRow() const { return FIndicatorRow.get(); }
  // Alternating-row and active-record colours and the background picture of the cells.
  TwwGridPaintOptions* PaintOptions() const { return FPaintOptions.get(); }

  // --- Data binding ---
  TDataSource* DataSource() const override;
  void SetDataSource(TDataSource* Value);
  TDataLink* DataLink() const override;
  TwwDataInspectorDataLink* InspectorDataLink() const { return FDataLink.get(); }
  // Records shown side by side, one value column each.
  int DataColumns() const { return FDataColumns; }
  void SetDataColumns(int Value);
  // An action the inspector does not take itself goes to its data link: dataset actions work on
  // the dataset its rows show.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;
  // The in-place editor takes a bound row's picture mask from the dataset's "PictureMasks".
  bool PictureMaskFromDataSet = false;
  // The data link and its dataset are open.
  virtual bool IsDataActive() const;
  // The field of the current row's item; nil for an unbound row.
  TField* ActiveField() const;
  TwwInspectorItem* FindItemByDataField(const std::string& FieldName) {
    return FTree->FindItemByDataField(FieldName);
  }
  // Rows edited in the shared date/time picker, in a lookup combo, and in a data-aware rich
  // edit (a BLOB field holding rich text).
  bool IsDateTimeRow(const TwwInspectorItem* Item) const;
  bool IsLookupRow(const TwwInspectorItem* Item) const;
  bool IsRichTextRow(const TwwInspectorItem* Item) const;
  // The shared date/time picker, made on first need.
  TwwDBDateTimePicker* GetDateTimePicker();
  // Writes the current row's edited text into its field.
  void UpdateFieldFromEditor();
  // Repaints the rows bound to Field after the inspector changed it.
  void RecordFieldChanged(TField* Field);
  // Shows the record's value of Field (nil: of every field) in the current row.
  void RefreshActiveField(TField* Field);
  virtual void UpdateDataColumns();
  // The current column follows the dataset's active record.
  virtual void SyncColToActiveRecord();
  virtual void DoFieldChanged(TField* Field);
  // The editors go and the rows are made again (the data link opened or closed).
  virtual void HideActiveEditors(bool KeepInplace);
  // The horizontal bar of a bound inspector, which stands for the records.
  virtual void CalcScrollBars();
  // Repaints after the active record moved by Distance records.
  virtual void InvalidateActiveColumn(int Distance);

  // No row can be edited.
  bool ReadOnly = false;
  TwwInspectorTabSetFocusStyle SetFocusTabStyle = itsPreserveActiveItem;

  // --- Events ---
  TwwInspectorItemChanged OnItemChanged;
  TwwInspectorDrawDataCellEvent OnDrawDataCell;
  TwwDrawCaptionCellEvent OnDrawCaptionCell;
  TwwDrawIndicatorCellEvent OnDrawIndicatorCell;
  TwwCalcDataPaintTextEvent OnCalcDataPaintText;
  TwwCalcCustomEditEvent OnCalcCustomEdit;
  TwwInspectorCanEvent OnBeforeSelectCell;
  TwwInspectorItemNotifyEvent OnAfterSelectCell;
  TwwInspectorCanEvent OnCanExpand;
  TwwInspectorCanEvent OnCanCollapse;
  TwwInspectorItemNotifyEvent OnExpanded;
  TwwInspectorItemNotifyEvent OnCollapsed;
  TwwInspectorNotifyEvent OnBeforePaint;
  TNotifyEvent OnTopLeftChanged;
  TwwValidationErrorUsingMaskEvent OnValidationErrorUsingMask;
  TwwCreateInspectorHintWindowEvent OnCreateHintWindow;
  // The shared pick-list combo was made.
  TwwCreateDefaultComboEvent OnCreateDefaultCombo;
  TwwCreateInspectorDateTimePickerEvent OnCreateDateTimePicker;
  // The inspector changed a field of the record.
  TwwInspectorFieldChangedEvent OnFieldChanged;
  // Hears, with the in-place editor as Sender, whether its text passes the row's picture
  // mask after a typed character, Backspace or Delete.
  TwwValidateEvent OnCheckValue;

  // --- Rows ---
  // The item shown in grid row ARow; nil for the indicator row and rows out of range.
  virtual TwwInspectorItem* GetItemByRow(int ARow) const;
  // The row showing Item; -1 when it is not shown.
  virtual int GetRowOfItem(const TwwInspectorItem* Item) const;
  TwwInspectorItem* ActiveItem() const { return GetItemByRow(Row()); }
  // Expands every ancestor of Item and makes its row current.
  void SetActiveItem(TwwInspectorItem* Item);
  // Row count, heights, fixed rows and column widths from the tree as it is now.
  void RebuildRows() override;
  virtual void RecalcRowHeight(TwwInspectorItem* Item) override;
  // N + 1 with the indicator row, else N.
  int FirstDataRow(int N) const;
  // Rows shown whole from TopRow on (at least 1).
  int PageRowCount() const;
  // The user's collapse and expand: OnCanCollapse/OnCanExpand may refuse, OnCollapsed and
  // OnExpanded follow (not while loading).
  virtual void CollapseItem(TwwInspectorItem* Item);
  virtual void ExpandItem(TwwInspectorItem* Item);
  virtual void CalcColWidths();

  // --- Editing ---
  // Commits the current row and moves to a cell; every navigation goes through here.
  virtual void MoveToCell(int ACol, int ARow);
  // Flips a check-box row and reports the change.
  void ToggleCheckItem(TwwInspectorItem* Item);
  // The control placed on the current row, nil when the in-place editor or none is used.
  TWinControl* CurrentEditor() const { return FCurrentEditor; }
  // A value picked from the list of the current row's placed editor (a colour, a font)
  // applies at once, as an entry picked from a pick row's list does: the row takes it and
  // reports the change, and leaving the row reports nothing more.
  void ApplyPickedValue();
  // The placed control, else the in-place editor where the row uses it.
  TWinControl* GetCurrentEditControl() const;
  TwwDataInspectorEdit* InplaceEditor() const;
  // The combo every pick-list row is edited with; nil until a pick-list row was first edited.
  TwwInspectorComboBox* DefaultCombo() const { return FDefaultCombo; }
  virtual bool UsesDefaultEditor() const;
  virtual bool IsCheckBoxRow(int ARow) const;

  // --- Geometry ---
  virtual TPoint GetExpandButtonPoint(TwwInspectorItem* Item, const TRect& CellRect);
  virtual TRect GetCheckBoxRect(const TRect& CellRect) const;
  // The value cell less one pixel left and right and the row's last pixel.
  TRect GetCustomControlRect(int ACol, int ARow) const;
  // The caption cell of the item's row; empty when the item is not shown.
  TRect GetCaptionCellRect(const TwwInspectorItem* Item) const;
  static bool HasVisibleChild(const TwwInspectorItem* Item);

  // --- Focus and painting state ---
  // The inspector holds the focus and is not painted as a copy.
  bool ShowsFocus() const;
  bool HighlightsActiveRow() const;
  bool HasVisibleItems() const;
  // The focus or the screen's active control is the inspector or one of its children.
  bool IsActiveInspector() const;
  bool HasFocus() const { return FHasFocus; }
  // Takes the focus; true when the inspector (or its in-place editor) then holds it.
  virtual bool EnsureFocused();
  // The off-screen canvas inside the paint cycle, else the control's own.
  virtual TCanvas* GetInspectorPaintCanvas();
  // Repaints a row (ACol -1) or one cell, reaching the separator lines around it.
  void InvalidateRow(int ARow) { InvalidateCellArea(ARow, -1); }
  void InvalidateCellArea(int ARow, int ACol);
  // The height of row 0 when it is the indicator row.
  void InvalidateIndicatorRow();

  // --- IwwInspectorOwner ---
  TwwDataInspector* Inspector() override { return this; }
  TComponent* OwnerComponent() override { return this; }
  void RowsChanged() override { FRowsDirty = true; }
  void Invalidate() override { TCustomGrid::Invalidate(); }
  bool IsInspectorControl(TWinControl* Control) override { return Control == this; }
  void CustomControlChanged(TwwInspectorItem* Item, TWinControl* OldControl) override;
  bool Showing() override { return TCustomGrid::Showing(); }
  void SetRedrawLocked(bool Locked) override;
  bool IndicatorRowEnabled() override { return FIndicatorRow->Enabled(); }
  void DoInspectorItemChanged(TwwInspectorItem* Item, const std::string& NewValue) override;
  void UpdateItemData() override;
  void ItemDataSetChanged(TwwInspectorItem* Item) override;
  bool CanEditItem(TwwInspectorItem* Item) override;

 protected:
  friend class TwwDataInspectorDataLink;
  friend class TwwInspectorIndicatorRow;
  friend class TwwInspectorButtonOptions;
  friend class TwwDataInspectorEdit;
  friend class TwwInspectorComboBox;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Answers CM_GETDATALINK with the inspector's data link.
  void Dispatch(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void RowHeightsChanged() override;
  void SyncRowCount();
  // Called by Paint before the row count is refreshed.
  virtual void RowCountChanging() {}

  // --- Event slots ---
  virtual void DoCalcCustomEdit(TwwInspectorItem* Item, TWinControl* Control,
                                bool& AllowCustomEdit);
  virtual void DoDrawDataCell(TwwInspectorItem* Item, bool ASelected, const TRect& ACellRect,
                              bool& DefaultDrawing);
  virtual void DoDrawCaptionCell(TwwInspectorItem* Item, bool ASelected, const TRect& ACellRect,
                                 TRect& ACaptionRect, bool& DefaultTextDrawing);
  virtual void DoCalcDataPaintText(TwwInspectorItem* Item, std::string& PaintText);
  // "Invalid input value.  Use escape key to abandon changes", beeped and raised unless
  // OnValidationErrorUsingMask clears DoDefault.
  virtual void DoMaskValidationError(TwwInspectorItem* Item);

  // --- Editing (wwDataInspectorEditing.cpp) ---
  // Chooses and places the editor control of the current row; true when one was placed.
  bool UpdateActiveEditor();
  virtual void PlaceCustomEdit(TWinControl* Control, TwwInspectorItem* Item);
  // A new shared pick-list combo owned by the inspector.
  virtual TwwInspectorComboBox* CreateDefaultCombo();
  virtual void DoCreateDefaultCombo(TwwInspectorComboBox* Combo);
  virtual TwwDBDateTimePicker* CreateDateTimePicker();
  virtual void DoCreateDateTimePicker(TwwDBDateTimePicker* Picker);
  bool SelectCell(int ACol, int ARow) override;
  // Commits the current row when the focus leaves the inspector, and writes it into the
  // record of a bound inspector.
  void CommitCurrentEditor();
  void CommitEditorOnExit(TwwInspectorItem* Item);
  TInplaceEdit* CreateEditor() override;
  bool CanEditShow() override;
  bool CanEditModify() override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  std::string GetEditMask(int ACol, int ARow) override;
  void WMSetFocus(TMessage& Message) override;
  void Click() override;

  // --- Keyboard, mouse and focus (wwDataInspectorKeys.cpp, wwDataInspectorMouse.cpp) ---
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void WMChar(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                       TGridDrawInfo& FixedInfo) override;
  // Only the caption column's edge shows the column sizing cursor.
  void WMSetCursor(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  // Hides and forgets the placed control and hides the in-place editor.
  void DoExit() override;

  // --- Painting (wwDataInspectorPaint.cpp, wwDataInspectorCells.cpp) ---
  void Paint() override;
  void WMPaint(TMessage& Message) override;
  void WMEraseBkgnd(TMessage& Message) override { Message.Result = 1; }
  virtual void PaintCaptionBackground(const TRect& ARect, int ARow);
  virtual void PaintAlternatingBackground(const TRect& ARect);
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  virtual void DrawIndicatorCell(int ACol, const TRect& ARect);
  virtual void DrawItemTreeLines(TwwInspectorItem* Item);

  // --- Hints (wwDataInspectorHints.cpp) ---
  virtual void UpdateCellHint(int X, int Y);
  virtual void HideCellHint();
  virtual void CreateHintWindow();
  // AField: the row's bound field, nil for an unbound row.
  virtual void DoCreateHintWindow(TwwInspectorHintWindow* HintWindow, TField* AField, TRect& R,
                                  bool& WordWrap, int& MaxWidth, int& MaxHeight, bool& DoDefault);

  // --- Scrolling (wwDataInspectorScroll.cpp, wwDataInspectorRecords.cpp) ---
  void WMVScroll(TMessage& Message) override;
  void WMHScroll(TMessage& Message) override;
  void TopLeftChanged() override;
  void CreateWnd() override;

 private:
  // Hides the placed control and forgets it.
  void DropCurrentEditor();
  // Shows a control just placed, and focuses it when Focus.
  void ShowPlacedEditor(bool Focus);
  // The shared combo, made on first use and loaded from the item's pick list.
  TwwInspectorComboBox* PrepareDefaultCombo(TwwInspectorItem* Item);
  // The value a placed control holds for its row.
  static std::string EditorValue(TWinControl* Control);
  static bool EditorModified(TWinControl* Control);
  bool IsTreeItem(const TwwInspectorItem* Item) const;
  TwwInspectorItem* EditorItemOr(TwwInspectorItem* Item) const;
  TwwInspectorItem* InplaceItemOr(TwwInspectorItem* Item) const;
  // Commits the row left by a move: the placed control's value, or the in-place edit.
  void CommitRow(TwwInspectorItem* Item);
  // After the rows were rebuilt, the in-place editor follows its item, or an editor holding
  // another row's item is reloaded.
  void ReconcileEditorsWithRows();
  void FollowInplaceItem();
  void HideEditorQuietly();
  // The nearest inspector at or above Control.
  static TwwDataInspector* InspectorOf(TControl* Control);
  bool InCaptionSizeZone(int X) const { return X <= ColWidths(0) + 3; }
  void PressExpandButton(TwwInspectorItem* Item, TMouseButton Button, TShiftState Shift, int X,
                         int Y);
  void PassClickToEditor(int X, int Y);
  void ShowRecordOfColumn(int ACol, int ARow);
  void FinishColumnSizing(int X);
  void FinishRowSizing(TMouseButton Button, TShiftState Shift, int X, int Y);
  void TabToItem(bool Forward);
  void StepRecordByKey(uint16_t& Key);
  // Data binding steps (wwDataInspectorData.cpp).
  bool BoundCanEditModify(TwwInspectorItem* Item, TDataLink* Link);
  void AddFieldItems();
  // The row's lookup combo, made through the class registry on first need; nil when the
  // data-access library is not linked.
  TWinControl* LookupComboFor(TwwInspectorItem* Item);
  // The row's data-aware rich edit, made through the class registry on first need; nil when
  // the data-access library is not linked.
  TWinControl* RichEditFor(TwwInspectorItem* Item);
  void BindPlacedControl(TWinControl* Control, TwwInspectorItem* Item);
  // The text a bound row shows and edits, and whether its item is bound to an open dataset.
  static bool IsMemoField(const TField* Field);
  static bool IsEditingRecord(const TField* Field);
  std::string FieldEditText(TField* Field) const;
  std::string FieldPaintText(TField* Field);
  void RefillEditor();
  // Record columns (wwDataInspectorRecords.cpp).
  bool HasRecordColumns() const { return FDataColumns > 1 && IsDataActive(); }
  // The record of a value column while its cell is drawn, and back.
  bool SelectColumnRecord(int ACol, int& Saved);
  void StepRecord(bool Forward);
  void MoveRecords(int Distance);
  void GoToRecordNumber(int Position);
  // The program's one keyboard hook, there while an inspector holds the focus.
  static void InstallKeyHook();
  static void RemoveKeyHook();
  static intptr_t KeyHookProc(int Code, intptr_t Key, intptr_t KeyData);
  static bool LeavesEditText(TwwDataInspector* Inspector, TCustomEdit* Edit, intptr_t Key);
  static bool GoesToDataGrid(TwwDataInspector* Inspector, TCustomEdit* Edit);
  void HintTimerTick(TObject* Sender);
  // The value a cell's hint shows: the item's text, or a bound row's text as its cell shows
  // it, in the record of the cell's column.
  std::string CellHintValue(TwwInspectorItem* Item, int ACol);
  // Whether a cell's text fits it as drawn; the hint window laid out for the text and shown.
  bool CellTextFits(TCanvas& Canvas, TwwInspectorItem* Item, bool Caption, const std::string& Text,
                    const TRect& CellRect);
  void ShowCellHint(TwwInspectorItem* Item, bool Caption, const std::string& Text,
                    const TRect& CellRect);
  // Paint-cycle steps.
  void PaintBackgrounds(TCanvas* Canvas, bool PaintCopy);
  // Fills R from Blend when the paint options made one, else with Color.
  void FillFromBlend(TCanvas* Canvas, const TRect& R, TGraphic* Blend, TColor Color);
  void PaintValueBackground(int ACol, int ARow, const TRect& ARect);
  void DrawCells(const TGridDrawInfo& Info);
  void DrawCellArea(TGridCoord First, TGridCoord Stop, TPoint Origin, TPoint Boundary,
                    TGridDrawState BaseState);
  int DrawRowSeparators(TCanvas* Canvas);
  // One row's top separator (SeparatorRow), in the caption column and in the value columns,
  // and the sides of a row drawn as a button.
  struct TSeparatorRow;
  void DrawCaptionSeparator(TCanvas* Canvas, const TSeparatorRow& Line);
  void DrawValueSeparators(TCanvas* Canvas, const TSeparatorRow& Line);
  void DrawButtonRowSides(TCanvas* Canvas, const TSeparatorRow& Line);
  void DrawVerticalSeparators(TCanvas* Canvas, int RowsBottom);
  void DrawCurrentRowMarks(TCanvas* Canvas);
  void DrawActiveRecordLines(TCanvas* Canvas);
  void DrawIndicatorRowLines(TCanvas* Canvas);
  void CopyToScreen();
  void UpdatePlacedEditors();
  // Where a caption's text goes in its cell: indented by the item's level.
  TRect CaptionTextRect(const TwwInspectorItem* Item, const TRect& CellRect) const;
  // Cell drawing steps.
  void DrawCaptionCell(TwwInspectorItem* Item, int ARow, TRect ARect);
  void DrawExpandButton(TwwInspectorItem* Item, const TRect& ARect);
  void DrawValueCell(TwwInspectorItem* Item, int ACol, int ARow, TRect ARect);
  void PaintEditorCopy(TwwInspectorItem* Item, int ACol, int ARow, const TRect& ARect);
  bool EditorActiveInCell(TwwInspectorItem* Item, int ACol, int ARow) const;

  std::unique_ptr<TwwInspectorTree> FTree;
  int FCaptionWidth = 100;
  int FCaptionIndent = 12;
  std::unique_ptr<TFont> FCaptionFont;
  TColor FCaptionColor = clBtnFace;
  TColor FTreeLineColor = clWhite;
  TwwDataInspectorLineStyle FLineStyleCaption = ovDark3DLine;
  TwwDataInspectorLineStyle FLineStyleData = ovDark3DLine;
  TColor FDottedLineColor = clBtnShadow;
  TwwDataInspectorOptions FOptions;
  int FDefaultRowHeight = 0;
  TScrollStyle FScrollBars = ssVertical;
  std::unique_ptr<TwwInspectorButtonOptions> FButtonOptions;
  std::unique_ptr<TwwInspectorIndicatorRow> FIndicatorRow;
  std::unique_ptr<TBitmap> FPaintBitmap;
  std::unique_ptr<TwwGridPaintOptions> FPaintOptions;

  // The placed editor control, the cell it sits on and the item it was placed for.
  TWinControl* FCurrentEditor = nullptr;
  TwwInspectorItem* FEditorItem = nullptr;
  int FEditorRow = -1;
  int FEditorCol = -1;
  TwwInspectorComboBox* FDefaultCombo = nullptr;
  // The item whose text the in-place editor holds.
  TwwInspectorItem* FInplaceItem = nullptr;
  bool FHasFocus = false;
  bool FMouseFocusing = false;
  bool FShowingEditor = false;
  bool FSuppressEditText = false;
  bool FMoveScrolls = false;
  TRect FSavedUpdateRect;
  bool FEditKeysMode = false;
  std::string FLastEditText;
  bool FRowsDirty = false;
  int FMinRowHeight = 0;
  int FSeenDefaultRowHeight = 0;
  TRect FLastClientRect;

  // Paint cycle.
  bool FPainting = false;
  bool FDesigning = false;
  TColor FPaintCopyTextColor = clNone;
  TwwInspectorItem* FLastReportedItem = nullptr;

  // Cell hints.
  TwwInspectorHintWindow* FHintWindow = nullptr;
  TTimer* FHintTimer = nullptr;
  TGridCoord FHintCell;
  int FHintTicks = 0;

  bool FThumbTracking = false;

  // Data binding.
  std::unique_ptr<TwwDataInspectorDataLink> FDataLink;
  int FDataColumns = 1;
  int FDataColRow = -1;
  // The last field change came from the inspector itself.
  bool FRecordEdited = false;
  // An item's own link reports a dataset change for the current row.
  bool FReloadPending = false;
  TwwDBDateTimePicker* FDateTimePicker = nullptr;
  // Reads rich-text fields for their cells; made through the class registry on first need.
  TCustomRichEdit* FRichEditHelper = nullptr;
};
