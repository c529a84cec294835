#pragma once
// The data grid at the root of the library's grid family: a grid over the records of a
// dataset (through a data source), one row per record of its data link's window and one
// column per shown field, with an optional title row and indicator column. Grid column 0 is
// the indicator column with dgIndicator and grid row 0 the title row with dgTitles; field
// index = grid column - FIndicatorCols and data row = grid row - FTitleRows.
//
// The member functions are defined by family: construction, properties and the data link
// (wwCustomDBGrid.cpp), the field map and the layout pass (wwCustomDBGridLayout.cpp), column
// widths and row heights (wwCustomDBGridSizes.cpp), record rows (wwCustomDBGridRows.cpp),
// columns, column information and cell controls (wwCustomDBGridColumns.cpp), the paint pass
// (wwCustomDBGridPaint.cpp), its grid lines (wwCustomDBGridLines.cpp), the footer
// (wwCustomDBGridFooter.cpp), the cell geometry (wwCustomDBGridGeometry.cpp), the drawing of
// title, indicator and data cells (wwCustomDBGridCells.cpp, wwCustomDBGridIndicator.cpp) and of
// the cells whose column type draws them (wwCustomDBGridControlCells.cpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Grids.h"
#include "framework/Set.h"
#include "framework/db/DBTypes.h"
#include "framework/db/DataLink.h"
#include "grid/wwGridColumn.h"
#include "inspector/wwDBPicture.h"
#include "inspector/wwGridProps.h"

class TBitmap;
class TBrush;
class TCanvas;
class TCustomImageList;
class TDataSource;
class TField;
class TFont;
class TStrings;
class TTimer;
class TwwCustomDBGrid;
class TwwExpandButton;
class TwwGridHintWindow;
class TwwIButton;
class TwwDBCustomDateTimePicker;
class TwwGridPaintOptions;

enum TwwDBGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgAlwaysShowSelection,
  dgConfirmDelete,
  dgCancelOnExit,
  dgWordWrap,
  dgPerfectRowFit,
  dgMultiSelect,
  dgShowFooter,
  dgFooter3DCells,
  dgNoLimitColSize,
  dgTrailingEllipsis,
  dgShowCellHint,
  dgTabExitsOnLastCol,
  dgFixedResizable,
  dgFixedEditable,
  dgProportionalColResize,
  dgRowResize,
  dgRowLinesDisableFixed,
  dgColLinesDisableFixed,
  dgFixedProportionalResize,
  dgHideBottomDataLine
};
using TwwDBGridOptions = TSet<TwwDBGridOption>;

enum TwwDBGridKeyOption { dgEnterToTab, dgAllowDelete, dgAllowInsert };
using TwwDBGridKeyOptions = TSet<TwwDBGridKeyOption>;

enum TwwMultiSelectOption { msoAutoUnselect, msoShiftSelect };
using TwwMultiSelectOptions = TSet<TwwMultiSelectOption>;

enum TwwEditControlOption {
  ecoCheckboxSingleClick,
  ecoSearchOwnerForm,
  ecoDisableCustomControls,
  ecoDisableDateTimePicker,
  ecoDisableEditorIfReadOnly
};
using TwwEditControlOptions = TSet<TwwEditControlOption>;

enum TwwGridLineStyle { glsSingle, gls3D, glsDynamic };
enum TwwPadColumnStyle { pcsPlain, pcsPadHeader, pcsPadHeaderAndData };
enum TIndicatorColorType { icBlack, icYellow };

// The colours of the grid's lines (plain values; changing one repaints nothing by itself).
class TwwGridLineColors : public TPersistent {
  FW_CLASS(TwwGridLineColors, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  TColor DataColor = clSilver;
  TColor HighlightColor = clBtnHighlight;
  TColor ShadowColor = clBtnShadow;
  TColor FixedColor = clBlack;
};

using TwwDrawDataCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TCalcTitleAttributesEvent =
    std::function<void(TObject* Sender, const std::string& AFieldName, TFont* AFont, TBrush* ABrush,
                       TAlignment& ATitleAlignment)>;
using TwwDrawTitleCellEvent = std::function<void(TObject* Sender, TCanvas* Canvas, TField* Field,
                                                 const TRect& Rect, bool& DefaultDrawing)>;
using TwwDrawGroupHeaderCellEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, const std::string& GroupHeaderName,
                       const TRect& Rect, bool& DefaultDrawing)>;
using TTitleButtonClickEvent = std::function<void(TObject* Sender, const std::string& AFieldName)>;
using TwwLeftColChangedEvent = std::function<void(TObject* Sender, int NewLeftCol)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TColWidthChangedEvent = std::function<void(TObject* Sender, int Column)>;
using TDrawFooterCellEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& FooterCellRect, TField* Field,
                       const std::string& FooterText, bool& DefaultDrawing)>;
using TwwFieldChangedEvent = std::function<void(TObject* Sender, TField* Field)>;
// The image a title shows beside its caption (none while ImageIndex is -1).
struct TwwTitleImageAttributes {
  int ImageIndex = -1;
  TAlignment Alignment = taRightJustify;
  int Margin = 3;
};
using TwwCalcTitleImageEvent =
    std::function<void(TObject* Sender, TField* Field, TwwTitleImageAttributes& Attributes)>;
using TwwCreateGridHintWindowEvent = std::function<void(
    TObject* Sender, TwwGridHintWindow* HintWindow, TField* AField, const TRect& R, bool& WordWrap,
    int& MaxWidth, int& MaxHeight, bool& DoDefault)>;
using TwwGridURLOpenEvent =
    std::function<void(TObject* Sender, std::string& URLLink, TField* Field, bool& UseDefault)>;

// The grid's view of its data source: a window of one buffer per visible data row, the map
// from field columns to the dataset's fields, and the notifications the grid follows.
class TwwGridDataLink : public TDataLink {
  FW_CLASS(TwwGridDataLink, TDataLink)
 public:
  // At most this many fields are mapped.
  static constexpr int MaxMappedFields = 16380;

  explicit TwwGridDataLink(TwwCustomDBGrid* AGrid) : FGrid(AGrid) {}

  // Maps the next field column to the dataset's field of that name; false when the dataset
  // has none. Raises EInvalidGridOperation when the map is full.
  bool AddFieldMapping(const std::string& FieldName);
  void ClearMapping() { FFieldCount = 0; }
  int MappedCount() const { return FFieldCount; }
  // Room in the map: 8 at first, doubled when full, up to MaxMappedFields.
  int MapCapacity() const { return static_cast<int>(FFieldMap.size()); }
  // The field of field column Index; nil past the mapped count or without a dataset.
  TField* MappedField(int Index) const;

  // The editor's text differs from the field's.
  bool EditorModified = false;
  void MarkModified() { EditorModified = true; }

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void LayoutChanged() override;
  // Writes the editor's text into the field when the editor changed it.
  void UpdateData() override;
  void EditingChanged() override;
  void RecordChanged(TField* Field) override;
  void FocusControl(TField*& Field) override;

 private:
  TwwCustomDBGrid* FGrid;
  std::vector<int> FFieldMap;
  int FFieldCount = 0;
};

class TwwCustomDBGrid : public TCustomGrid {
  FW_CLASS(TwwCustomDBGrid, TCustomGrid)
 public:
  explicit TwwCustomDBGrid(TComponent* AOwner);
  ~TwwCustomDBGrid() override;

  // --- Properties ---
  TDataSource* DataSource() const { return GetGridDataSource(); }
  void SetDataSource(TDataSource* Value) { SetGridDataSource(Value); }
  TwwDBGridOptions Options() const { return FOptions; }
  void SetOptions(TwwDBGridOptions Value);
  TwwDBGridKeyOptions KeyOptions = {dgAllowDelete, dgAllowInsert};
  TwwMultiSelectOptions MultiSelectOptions;
  TwwEditControlOptions EditControlOptions = {ecoSearchOwnerForm};
  bool ReadOnly = false;
  // Cells are drawn by the grid (besides OnDrawDataCell).
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
  // Calculated fields become editable and tab stops.
  bool EditCalculated = false;
  // The columns are the dataset's visible fields; off: the entries of Selected.
  bool UseTFields() const { return FUseTFields; }
  void SetUseTFields(bool Value);
  // One entry per column: field name TAB width TAB title TAB read-only flag TAB group.
  TStrings* Selected() const { return FSelected.get(); }
  void SetSelected(TStrings* Value);
  // Entries field name ";" type ";" parameters.
  TStrings* ControlType() const { return FControlType.get(); }
  void SetControlType(TStrings* Value);
  TStrings* PictureMasks() const { return FPictureMasks.get(); }
  void SetPictureMasks(TStrings* Value);
  // The dataset's own ControlType list, when it publishes one, wins over the grid's.
  bool ControlInfoInDataset = true;
  bool PictureMaskFromDataSet = true;
  TFont* TitleFont() const { return FTitleFont.get(); }
  void SetTitleFont(TFont* Value);
  TColor TitleColor() const { return FTitleColor; }
  void SetTitleColor(TColor Value);
  TAlignment TitleAlignment() const { return FTitleAlignment; }
  void SetTitleAlignment(TAlignment Value);
  // Lines of the title row; values <= 0 are ignored.
  int TitleLines() const { return FTitleLines; }
  void SetTitleLines(int Value);
  bool TitleButtons() const { return FTitleButtons; }
  void SetTitleButtons(bool Value);
  // Data rows are this share of a line's height; a value <= 0 stores 100.
  int RowHeightPercent() const { return FRowHeightPercent; }
  void SetRowHeightPercent(int Value);
  TColor IndicatorIconColor() const { return FIndicatorIconColor; }
  void SetIndicatorIconColor(TColor Value);
  TIndicatorColorType IndicatorColor() const { return FIndicatorColor; }
  void SetIndicatorColor(TIndicatorColorType Value);
  bool ShowHorzScrollBar() const { return FShowHorzScrollBar; }
  void SetShowHorzScrollBar(bool Value);
  bool ShowVertScrollBar() const { return FShowVertScrollBar; }
  void SetShowVertScrollBar(bool Value);
  TwwGridLineStyle LineStyle = glsDynamic;
  TwwGridLineColors* LineColors() const { return FLineColors.get(); }
  bool HideAllLines = false;
  TwwPadColumnStyle PadColumnStyle = pcsPadHeaderAndData;
  TColor FooterColor() const { return FFooterColor; }
  void SetFooterColor(TColor Value);
  TColor FooterCellColor() const { return FFooterCellColor; }
  void SetFooterCellColor(TColor Value);
  // 0: automatic; a negative value is stored as 0.
  int FooterHeight() const { return FFooterHeight; }
  void SetFooterHeight(int Value);
  int DragVertOffset = 15;
  TCustomImageList* ImageList = nullptr;
  TCustomImageList* TitleImageList = nullptr;
  TwwGridPaintOptions* PaintOptions() const { return FPaintOptions.get(); }

  // --- Events ---
  TNotifyEvent OnBeforePaint;
  TNotifyEvent OnColEnter;
  TNotifyEvent OnColExit;
  TwwDrawDataCellEvent OnDrawDataCell;
  TCalcCellColorsEvent OnCalcCellColors;
  TCalcTitleAttributesEvent OnCalcTitleAttributes;
  TwwDrawTitleCellEvent OnDrawTitleCell;
  TwwDrawGroupHeaderCellEvent OnDrawGroupHeaderCell;
  TwwCalcTitleImageEvent OnCalcTitleImage;
  TTitleButtonClickEvent OnTitleButtonClick;
  TwwValidateEvent OnCheckValue;
  TNotifyEvent OnTopRowChanged;
  TNotifyEvent OnRowChanged;
  TNotifyEvent OnCellChanged;
  TwwLeftColChangedEvent OnLeftColChanged;
  TMovedEvent OnColumnMoved;
  TColWidthChangedEvent OnColWidthChanged;
  TDrawFooterCellEvent OnDrawFooterCell;
  TwwFieldChangedEvent OnFieldChanged;
  TNotifyEvent OnUpdateFooter;
  TwwGridURLOpenEvent OnURLOpen;

  // --- Field map and columns ---
  TDataSource* GetGridDataSource() const;
  void SetGridDataSource(TDataSource* Value);
  int GetMappedFieldCount() const { return FLink->MappedCount(); }
  TField* GetMappedField(int Index) const { return FLink->MappedField(Index); }
  TField* GetColumnField(int Index) const { return GetMappedField(Index); }
  int GetCurrentFieldIndex() const { return Col() - FIndicatorCols; }
  TField* GetCurrentField() const;
  void FocusFieldColumn(TField* Field);
  void SetCurrentFieldIndex(int Index);
  void SetCurrentColumn(int Index);
  // Scrolls the grid horizontally so that grid column ACol shows whole: a column left of
  // LeftCol becomes the left one, one beyond the last shown whole the last shown whole.
  void ScrollColumnIntoView(int ACol);
  // A scrolled column from LeftCol to the last one shown whole.
  bool IsColumnFullyVisible(int ACol) const;
  // The link is active and its dataset exists and is open.
  bool IsDataSetActive() const;

  int DataCol(int ACol) const { return FOptions.Contains(dgIndicator) ? ACol - 1 : ACol; }
  int DataRow(int ARow) const { return FOptions.Contains(dgTitles) ? ARow - 1 : ARow; }
  bool HasIndicator() const { return FOptions.Contains(dgIndicator); }
  // A cell of a mapped field in a data row of an open dataset.
  bool IsDataCell(int ACol, int ARow) const;
  // The column of that field (ignoring case); the default column when none.
  TwwColumn* ColumnByName(const std::string& FieldName) const;
  TwwColumn* ColumnByIndex(int DataColumn) const;
  std::string GetColumnFieldName(int ACol) const;

  // Whose "PictureMasks" apply to the cells: the dataset's when PictureMaskFromDataSet and it
  // publishes a list, else the grid's.
  TObject* GetPictureMaskComponent();
  // The dataset's "ControlType" list when ControlInfoInDataset and it publishes one, else the
  // grid's own.
  TStrings* GetEffectiveControlTypeList() const;
  // The values of a "CheckBox" column (field;CheckBox;checked;unchecked); false otherwise.
  bool GetCheckBoxValues(int ACol, int ARow, std::string& CheckedValue,
                         std::string& UncheckedValue) const;
  // A check-box column of a field called "selected": it toggles the record selection.
  bool IsSelectedCheckColumn(int ACol) const;
  // The control a cell shows: the control named by the field's edit-control entry, else the
  // grid's date/time picker for a date/time field.
  bool GetCellControl(int ACol, int ARow, TWinControl*& Control) const;
  // A window control of the owner form or frame (ecoSearchOwnerForm) or the parent form;
  // "Frame1.Edit1" looks inside a frame, else on the dataset's owner.
  TWinControl* FindControlByName(const std::string& Name) const;
  bool CanShowCellControls() const;
  void PlaceCellControl();
  // RowHeightPercent back to the value stored last, and a new layout.
  void RestoreRowHeightPercent();
  // Records shown above the first data row (an opened detail grid); an odd change flips the
  // alternating-row parity.
  void SetRowShift(int Value);
  TWinControl* ActiveCellControl() const { return FActiveCellControl; }
  // Information on each grid column's cell control, one item per column.
  TwwCacheColInfoItem* ColInfo(int ACol) const;
  int ColInfoCount() const { return static_cast<int>(FColInfoCache.size()); }

  // Grid rows show dataset records from the data link's window.
  void UpdateRowCount();
  void SyncCurrentRow();
  // Row lines are drawn in the fixed area: dgRowLines, or no dgRowLinesDisableFixed.
  bool ShowFixedRowLines() const;
  // Focuses the grid before keyboard or scroll-bar navigation (when FFocusOnScroll); false
  // when the focus could not be taken.
  bool AcquireFocus();
  int TitleRows() const { return FTitleRows; }
  int IndicatorCols() const { return FIndicatorCols; }
  // Shrinks the height to whole rows and the footer (a detail grid under an expand button);
  // true when it shrank.
  bool FitHeightToRowsAndFooter();
  // The current cell control when it is an expand button; nil otherwise.
  TwwExpandButton* ActiveExpandButton() const;
  // That button's detail grid is showing.
  bool DetailGridShowing() const;
  // The showing detail grid holds the focus: a data grid itself, any other control with
  // its window or one of its children.
  bool DetailGridHasFocus() const;
  // Collapses the first expand button among the grid's children whose detail shows;
  // failures are ignored.
  void CollapseOpenExpandButton();
  // A grid dropped down or opened as a detail starts without a sideways range: when its
  // ScrollBars include a horizontal bar, that bar's range becomes 0..0.
  void ResetHorzScrollRange();

  // An action the grid does not take itself goes to its action data link: dataset actions
  // work on the dataset the grid shows, unless a descendant names another link.
  bool ExecuteAction(TContainedAction* Action) override;
  bool UpdateAction(TContainedAction* Action) override;

 protected:
  friend class TwwGridDataLink;
  // The expand button works the grid's rows, shift and redraw for its detail grid.
  friend class TwwExpandButton;
  // The export asks for the title and cell colours the grid would paint.
  friend class TwwExportOptions;

  // --- New virtual operations ---
  virtual bool UsesProportionalColResize() const;
  // The layout pass: field map, columns, widths, row heights.
  virtual void RebuildLayout();
  virtual void ScrollRecords(int Distance);
  // Whether a data cell paints in the highlight colours: selected, or the current row with
  // an active-record colour; without dgAlwaysShowSelection only while the grid has the focus;
  // with dgMultiSelect a scrolled cell exactly when its record is selected.
  virtual bool IsHighlightCell(int ACol, int DataRow, TGridDrawState State,
                               const std::string& Text);
  virtual void BuildFieldMap();
  // Drops the Selected entries of fields the dataset lacks.
  void DropEntriesOfMissingFields();
  virtual void ResizeColumnsProportionally();
  virtual void ApplyColumnLayout();
  virtual void LinkActiveChanged(bool Active);
  // The cell shows an in-cell control; none in the base.
  virtual bool HasCellControl(int ACol, int ARow) { return false; }
  // The pixels a control shown over the field's cells takes beside their text (a button).
  virtual int CellControlRoom(TField* Field) { return 0; }
  virtual TColor GetColumnColor(int ACol) { return Color(); }
  virtual void RefreshSelectionCache() {}
  virtual void HideCellControls() {}
  virtual void ClearRecordSelection() {}
  virtual void DataChanged();
  virtual void DoTopRowChanged();
  virtual void DoRowChanged();
  virtual void DoCellChanged();
  // The type name and parameter text of the field's ControlType entry; empty when none.
  virtual void GetControlType(const std::string& FieldName, std::string& TypeName,
                              std::string& Parameters) const;
  virtual void DoFieldChanged(TField* Field);
  virtual void DoUpdateFooter();
  virtual void RebuildColInfoCache();
  virtual bool CanEditGrid() const;
  // The cell's rectangle; data rows are DefaultRowHeight high and columns keep their full
  // width when cut off. All zero when the cell is not shown.
  virtual TRect GetCellRect(int ACol, int ARow) const;
  // The run of adjacent columns around ACol with its group name (searched among the visible
  // columns only with VisibleOnly), and the band their group header takes in the title row.
  virtual void GetGroupHeaderRect(int ACol, int ARow, int& First, int& Last, bool VisibleOnly,
                                  TRect& R) const;
  virtual void ApplySelectedLayout() {}
  virtual void SelectCurrentRecord() {}
  virtual void UnselectCurrentRecord() {}
  virtual bool IsRowSelected(int DataRow) { return false; }
  virtual bool IsCurrentRecordSelected() { return false; }
  virtual void CalcRowHeights();
  virtual void ColEnter();
  virtual void ColExit();

  // --- Overrides of the base grid ---
  // A grid read from a stream is laid out once, with everything it read.
  void Loaded() override;
  void CreateWnd() override;
  void CMFontChanged(TMessage& Message) override;
  void CMParentFontChanged(TMessage& Message) override;
  void WMSize(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  // Puts the indicator button over the indicator's title cell again (it moves with the
  // window's right edge in right-to-left layout).
  void PlaceIndicatorButton();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TwwGridDataLink* DataLink() const { return FLink.get(); }
  // The link whose dataset the actions the grid does not take itself act on: the grid's own.
  virtual TDataLink* ActionDataLink() const;
  // Repaints the current row's cells of Field (nil: the whole row) and reloads the editor
  // when its text no longer matches the field.
  void RefreshRecordCells(TField* Field);
  void TitleFontChanged(TObject* Sender);
  // Width of "0" in the grid font, the unit of field and Selected widths.
  int CharWidth();

  uint8_t FTitleRows = 1;
  uint8_t FIndicatorCols = 1;
  // > 0 while the grid itself sets column widths (user sizing is not written back then).
  int FColWidthUpdateDepth = 0;
  // > 0 while a layout pass runs.
  uint8_t FLayoutLock = 0;
  bool FColExitRunning = false;
  bool FTitleFontSync = false;
  int FIndicatorRow = -1;
  std::string FEditorText;
  int FIndicatorColWidth = 11;
  bool FRowCountBusy = false;
  bool FNoCellChangedEvent = false;
  std::vector<std::unique_ptr<TwwColumn>> FColumns;
  std::unique_ptr<TwwColumn> FDefaultColumn;
  bool FFooterStale = false;
  int FPrevCol = -1;
  int FMinRowHeightPercent = 100;
  std::unique_ptr<TBitmap> FBufferBitmap;
  bool FAltRowParity = false;
  // The column the user has just sized and its width before; -1 while fitting the whole grid.
  int FSizingCol = -1;
  int FSizingOldWidth = 0;
  int FRowShift = 0;
  std::vector<std::unique_ptr<TwwCacheColInfoItem>> FColInfoCache;
  // Base widths of proportional sizing (text only, without a cell control's room), by grid
  // column; empty until the first such layout. FBaseLayout is the Selected text they stand for.
  std::vector<int16_t> FBaseColWidths;
  std::string FBaseLayout;
  bool FFocusOnScroll = true;
  // A Shift range selection runs from the anchor record (the published grid's multi-selection).
  bool FShiftSelecting = false;
  TBookmark FShiftAnchor;
  TWinControl* FActiveCellControl = nullptr;
  // Made by the published grid for date/time cells.
  TwwDBCustomDateTimePicker* FDateTimePickerCtl = nullptr;

  // --- Painting, geometry, footer and redraw lock ---
 public:
  // The cell under a client point; (-1, -1) when either axis finds none.
  TGridCoord CellAtPoint(int X, int Y) const;
  // The cell of the column ending at the sizing boundary X, taken Inside pixels into it: to
  // the boundary's left, to its right when mirrored.
  TGridCoord CellBeforeBoundary(int X, int Y, int Inside) const;
  // Window redraw off while the depth is above 0 (only for a window that is showing);
  // EndRedrawLock at depth 0 turns it on again and, with Repaint, invalidates the grid.
  void BeginRedrawLock();
  void EndRedrawLock(bool Repaint);
  int RedrawLockDepth() const { return FRedrawLock; }
  void InvalidateCurrentRow();
  void InvalidateFooter();
  // The height the footer takes below the rows, for fitting the grid's height to them.
  int FooterSpace() const;
  // PaintOptions' ActiveRecordColor, or clHighlight when that is clNone.
  TColor GetActiveRecordColor() const;
  // Splits Text at the first "#"; without a second part both parts are the whole text.
  virtual void SplitTitleText(const std::string& Text, std::string& First,
                              std::string& Second) const;

 protected:
  friend void PaintDBGridBackgroundUnder(TControl* Control, TCanvas* Canvas, const TRect& Rect);

  void Paint() override;
  // The client rectangle less the footer strip (with dgShowFooter).
  TRect GetClientRect() const override;
  void WMPaint(TMessage& Message) override;
  // The paint covers everything: nothing is erased first.
  void WMEraseBkgnd(TMessage& Message) override;
  void WMHScroll(TMessage& Message) override;
  void CMShowingChanged(TMessage& Message) override;
  void TopLeftChanged() override;

  // Painting goes straight to the control canvas rather than through FBufferBitmap: the
  // grid is right-to-left or the library's GridPaintStyle asks for it, and the grid is not
  // painted as a copy.
  virtual bool PaintsUnbuffered() const;
  TCanvas* GetPaintCanvas();
  // Lays the paint canvas out mirrored from the window's right edge, or back, in
  // right-to-left layout; the paint steps draw in the grid's own coordinates either way.
  void SetMirroring(bool On);
  // Where a cell control is put out of sight: past the client's right edge, or past the
  // window's when mirrored (the scroll bar then stands at the left).
  int OutOfSightLeft() const;
  // Bottom + 1 of the last fully visible row.
  virtual int GetLastRowBottom(const TGridDrawInfo& DrawInfo) const;
  virtual void CalcGridDrawInfo(TGridDrawInfo& DrawInfo) const;
  // The title cell; under a group header only its lower half.
  virtual TRect GetTitleCellRect(int ACol, int ARow) const;
  // The title part a press at Y hits: the whole group band over a grouped column's upper
  // half, else the title cell (its lower half under a group). Empty without titles.
  virtual TRect GetTitleHitRect(int ACol, int X, int Y) const;
  // The footer strip below the rows.
  virtual TRect GetFooterRect() const;
  virtual void PaintAlternatingRowBackground(const TRect& R);
  virtual void PaintDataCellBackground(TRect R, int DataRow, TColor AColor);
  virtual void PaintFixedCellBackground(TRect R, int DataRow, TColor AColor);
  virtual void DrawGridLines();
  virtual void DrawPressedTitle();
  // Every visible cell through DrawCell, region by region; cells outside the area being
  // painted are skipped.
  void DrawCells();
  // The row line under a painted cell (once per cell, until FHighlightFramed is cleared).
  void DrawCellRowLine(TRect Rect, int ACol, int ARow, TGridDrawState State);
  // The area right of the last column, by PadColumnStyle.
  void PaintPadColumn();
  void PaintFooter();
  void DrawFooterCell(int ACol);
  void CopyBufferToScreen();

  TRect FPaintRect;
  int FRedrawLock = 0;
  bool FWhiteBackground = false;
  bool FHighlightFramed = false;
  // The title held down as a button; column -1 when none.
  int FPressedTitleCol = -1;
  int FPressedTitleRow = -1;
  bool FPressedGroupTitle = false;
  // Cells are being drawn into the dragged title's image.
  bool FDrawingDragImage = false;

 private:
  int FooterStripHeight() const;
  int FooterTextHeight() const;
  void DrawCellRegion(const TGridDrawInfo& Info, TGridCoord First, TGridCoord Stop, TPoint Origin,
                      TPoint Boundary, TGridDrawState BaseState);
  TGridDrawState CellDrawState(int ACol, int ARow, TGridDrawState BaseState) const;
  bool EditorShowsIn(int ACol, int ARow) const;
  void DrawFocusFrameIfDue();
  // The rightmost column from LeftCol on whose cell in the last row is shown; -1 for none.
  int RightmostVisibleCol() const;
  bool LastColFullyVisible(const TGridDrawInfo& Info) const;
  void DrawBelowLastRecord(const TGridDrawInfo& Info);
  void DrawTitleLines(const TGridDrawInfo& Info);
  void DrawFixedAreaLines(const TGridDrawInfo& Info);
  void DrawVerticalDataLines(const TGridDrawInfo& Info);
  int LitEdgeShift() const;
  int ClampToCells(int X) const;
  void DrawRightEdgeLines(const TGridDrawInfo& Info);
  bool BackgroundIsWhite() const;
  TColor DataPenColor(bool White) const;
  int TitleBottom(const TGridDrawInfo& Info) const;
  int RightEdge(const TGridDrawInfo& Info) const;
  int LastRowBottom(const TGridDrawInfo& Info) const;
  bool PaintsCopy() const { return ControlState.Contains(csPaintCopy); }
  // The alternating colour falls on DataRow in a fixed (or else a data) column.
  bool TakesAlternatingColor(int DataRow, bool FixedColumn) const;

  // --- Cell drawing (wwCustomDBGridCells.cpp, wwCustomDBGridIndicator.cpp,
  // wwCustomDBGridControlCells.cpp) ---
 public:
  // Options of DrawGridCellText.
  enum : int {
    gtShowPrefix = 1,   // "&" marks an accelerator
    gtEndEllipsis = 2,  // one line cut with "..."
    gtWordWrap = 4,     // wraps unless one line fills the cell
    gtNoFill = 16       // paints over the background that is there
  };
  // The URL cell under the mouse, drawn in its hot colour; -1, -1 for none.
  int URLHotCol() const { return FURLHotCol; }
  int URLHotRow() const { return FURLHotRow; }
  // The icon the indicator shows on a data row: 0 current, 1 editing, 2 inserting, 3 another
  // selected record, 4 the current and selected record; -1 none.
  int IndicatorIconIndex(int DataRow);

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  // Text in a cell at the offsets, in the grid canvas's font and brush.
  void DrawGridCellText(TCanvas* ACanvas, const TRect& Rect, int LeftOffset, int Flags,
                        TAlignment Alignment, const std::string& Text, int TopOffset);
  // Places a title's or a data cell's text in the cell being drawn.
  void DrawCellCaption(const std::string& Text, TAlignment Alignment, bool NoFill);
  void PaintTitleBackground(TRect R, TColor AColor);
  // The text a field column shows for the link's active record; empty without a field.
  virtual std::string GetColumnDisplayText(int FieldIndex);
  // Fires OnDrawDataCell.
  virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
  // Fires OnCalcCellColors and answers whether the brush colour changed.
  bool CalcCellColors(TField* Field, TGridDrawState State, bool Highlight, TFont* AFont,
                      TBrush* ABrush);
  virtual void DoCalcCellColors(TField* Field, TGridDrawState State, bool Highlight, TFont* AFont,
                                TBrush* ABrush);
  virtual void DoCalcTitleAttributes(const std::string& AFieldName, TFont* AFont,
                                     TAlignment& Alignment, TBrush* ABrush);
  virtual void DoCalcTitleImage(TField* Field, TwwTitleImageAttributes& Attributes);
  virtual void DoDrawTitleCell(TCanvas* ACanvas, TField* Field, const TRect& Rect,
                               bool& DefaultDrawing);
  virtual void DoDrawGroupHeaderCell(TCanvas* ACanvas, const std::string& GroupHeaderName,
                                     const TRect& Rect, bool& DefaultDrawing);
  // A 10 x 10 check box in Rect, by the library's CheckBoxInGridStyle.
  virtual void DrawCheckBox(TRect Rect, int ACol, bool Checked, int ARow);
  void DrawIndicatorIcon(int ARow, const TRect& Rect);

  int FURLHotCol = -1;
  int FURLHotRow = -1;
  // The data row and field index whose colours OnCalcCellColors is asked for.
  int FColorCalcRow = -1;
  int FColorCalcCol = -1;
  bool FFocusRectDrawn = false;
  bool FBrushChanged = false;
  // The cell's text came from a value map: it is left-aligned.
  bool FMappedText = false;

 private:
  // The cell being drawn.
  struct TDrawnCell {
    int Col = 0;
    int Row = 0;
    TRect Rect;
    TGridDrawState State;
    // A title drawn as a pressed button.
    bool Pressed = false;
    // The row shows the link's active record.
    bool ActiveRecord = false;
  };
  bool SkipsRow(int ARow) const;
  void DrawTitleCell(int FieldIndex);
  void DrawTitleCaption(TField* Field, const std::string& Caption, TAlignment Alignment,
                        bool GroupPart, const TwwTitleImageAttributes& Image);
  bool TitleDrawnPressed(int FieldIndex) const;
  void DrawIndicatorCell();
  void DrawDataCellContent(int FieldIndex);
  void ApplyHighlightColors(bool Highlight);
  // Column types that draw their cells themselves; false when the text path is to run.
  bool DrawControlCell(int FieldIndex);
  // Cell colours for a control cell; answers whether the cell is highlighted.
  bool PrepareCellColors(TField* Field);
  void FillCellOpaque(const TRect& R);
  void DrawCheckBoxCell(TField* Field, const std::string& Parameters);
  void DrawBitmapCell(TField* Field, const std::string& Parameters);
  void DrawImageIndexCell(TField* Field, const std::string& Parameters);
  bool DrawCustomControlCell(TWinControl* Control, TField* Field);
  void PaintControlCopy(TWinControl* Control, const TRect& Cell);
  bool PaintsCustomControlCopy(int FieldIndex, TWinControl*& Control) const;
  // The field whose BLOB a bitmap cell shows: the field, or for a lookup field the lookup
  // dataset's result field on the matching record; nil when the lookup finds nothing.
  TField* BitmapSourceField(TField* Field);

  TDrawnCell FDrawnCell;

  // --- Records, scrolling, keyboard, focus and editing (wwCustomDBGridScrolling.cpp,
  // wwCustomDBGridKeys.cpp, wwCustomDBGridEditing.cpp, wwGridKeyboardHook.cpp) ---
 public:
  // The vertical bar follows the dataset: RecNo of the record count when sequenced, else
  // first / middle / last.
  void UpdateScrollBar();
  // Fires OnRowChanged and OnCellChanged when the current record is another one than at the
  // last check.
  void DetectRecordChange();
  // Fires OnUpdateFooter when the footer may show stale totals.
  void UpdateFooter();
  void FreeRecordBookmarks();
  // Down and Up: the next or prior record, appending at the end (dgAllowInsert) and
  // dropping an untouched insert.
  void MoveToNextRow();
  void MoveToPriorRow();
  // Tab and Enter-as-Tab: the next tab-stop column, wrapping to the next or prior record.
  void TabToNextCell(bool Forward);
  bool ConfirmRecordDelete();
  // F2 may open the editor.
  bool CanEditCurrentCell();
  // Writes the editor's text into the current field (when the editor changed it).
  void StoreEditorText();
  // Esc: the editor's text back to the field's, else the record's changes (asked first).
  void CancelRecordEdits();
  // A value fails its picture mask.
  void ReportInvalidValue(TField* Field);
  void ShowEditorIfAllowed();
  // Writes the pending editor text into the field; the published grid also has its cell
  // control store what it holds.
  virtual void CommitCellEdit();
  // Memo and large-object cells are not edited in place.
  bool IsMemoCell(int ACol, int ARow);
  bool HasFocus() const { return FHasFocus; }
  // The data row of the current row, and the current row set to a data row (the link's
  // active record follows).
  int CurrentDataRow() const { return Row() - FTitleRows; }
  void SetCurrentDataRow(int DataRow);
  // After the dataset moved elsewhere and back, shows the current record on data row
  // SavedRow again (as near as the records around it allow).
  void KeepRowPosition(int SavedRow);

 protected:
  friend class TwwInplaceEdit;
  // A check box in the grid takes the cell colours the grid would give its field.
  friend class TwwCustomCheckBox;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  bool CanEditAcceptKey(char Key) override;
  int GetEditLimit() override;
  bool CanEditModify() override;
  std::string GetEditMask(int ACol, int ARow) override;
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  TInplaceEdit* CreateEditor() override;
  void WMVScroll(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  // Leaving the grid may drop an untouched inserted record.
  virtual bool CanCancelInsertOnExit() { return true; }

  // Empty: none (no check yet, or no current record then).
  TBookmark FPrevRecordBookmark;
  TBookmark FPrevMasterBookmark;
  bool FColEnterPending = false;
  bool FNoEditorOnTab = false;
  bool FHasFocus = false;
  bool FKeepCellControls = false;

 private:
  void CtrlKeyDown(uint16_t& Key);
  void CtrlLeft();
  // Right: with dgFixedEditable from the last fixed column on to LeftCol.
  void MoveRight();
  // Tab onto an editable fixed column: the cell moves there and the grid scrolls back.
  void EnterFixedColumn(int Index);
  void PlainKeyDown(uint16_t& Key, TShiftState Shift);
  // The window content of the data rows moved by Distance records.
  void ScrollDataArea(int Distance);
  void ScrollThumbTo(int Position);
  // The thread keyboard hook that lets the controls in cells hand navigation keys to their
  // grid: one for all grids, installed on a focus entry.
  static void InstallGridKeyboardHook();
  static void RemoveGridKeyboardHook();
  // Counts the living grids: the hook goes with the last one, not with any one of them.
  struct THookUser {
    THookUser();
    ~THookUser();
  } FHookUser;

 private:
  // The shown field's width in pixels, before titles and proportional sizing.
  int DataColumnWidth(int FieldIndex, TField* Field, const std::vector<std::string>& Entry);
  int TitleColumnWidth(TField* Field, const std::vector<std::string>& Entry);
  void SetColumnTabStop(int ACol, TField* Field);
  // The base widths stand for the Selected layout of Columns columns as it is now.
  bool HasBaseColWidthsFor(int Columns) const;
  // The widths shown become the proportions of later fits (after the user sized a column).
  void TakeShownWidthsAsBase();
  int ColumnControlRoom(int ACol);
  void SetFittedColWidth(int ACol, int Text);
  // The group step of a proportional fit after column s was sized.
  void ResizeSizedGroup(int s, int MinWidth, int LineWidth);
  void ApplyGridOptions();

  std::unique_ptr<TStrings> FSelected;
  std::unique_ptr<TwwGridLineColors> FLineColors;
  std::unique_ptr<TFont> FTitleFont;
  TColor FTitleColor = clBtnFace;
  TColor FFooterColor = clBtnFace;
  TColor FFooterCellColor = clBtnFace;
  int FFooterHeight = 0;
  TwwDBGridOptions FOptions = {dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                               dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit, dgWordWrap};
  bool FDefaultDrawing = true;
  std::unique_ptr<TwwGridDataLink> FLink;
  TIndicatorColorType FIndicatorColor = icBlack;
  TColor FIndicatorIconColor = clBlack;
  TAlignment FTitleAlignment = taLeftJustify;
  int FRowHeightPercent = 100;
  int FTitleLines = 1;
  bool FShowHorzScrollBar = true;
  bool FShowVertScrollBar = true;
  bool FTitleButtons = false;
  bool FUseTFields = true;
  std::unique_ptr<TStrings> FControlType;
  std::unique_ptr<TStrings> FPictureMasks;
  std::unique_ptr<TwwGridPaintOptions> FPaintOptions;

  // --- Mouse: presses, title buttons, title drag and drop, sizing, link cells, cell hints,
  // wheel (wwCustomDBGridMouse.cpp, wwCustomDBGridTitleDrag.cpp, wwCustomDBGridCellHint.cpp) ---
 public:
  // The indicator button over the indicator column's title; nil when none.
  TwwIButton* IndicatorButton() const { return FIndicatorButton; }
  void SetIndicatorButton(TwwIButton* Value);
  // User column sizing is written back into the fields' DisplayWidth or the Selected entries.
  bool WriteBackWidths() const { return FWriteBackWidths; }
  void SetWriteBackWidths(bool Value) { FWriteBackWidths = Value; }
  // The cell hint shown now; nil when none.
  TwwGridHintWindow* CellHint() const { return FCellHint.get(); }
  void HideCellHint();
  TwwCreateGridHintWindowEvent OnCreateHintWindow;

 protected:
  friend class TwwIButton;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                       TGridDrawInfo& FixedInfo) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void ColWidthsChanged() override;
  void TimedScroll(TGridScrollDirection Direction) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void CMMouseLeave(TMessage& Message) override;
  // The mouse taken away ends a title drag without a drop.
  void WMCancelMode(TMessage& Message) override;
  // A sizing press begins at (X, Y); the published grid remembers the sized column.
  virtual void ColumnSizingStarted(int X, int Y) {}
  // A press that sized a column (WasColSizing) or a row has been released.
  virtual void SizingReleased(bool WasColSizing) {}
  virtual void DoTitleButtonClick(const std::string& AFieldName);
  virtual void DoURLOpen(std::string& URLLink, TField* Field, bool& UseDefault);
  virtual void DoCreateHintWindow(TwwGridHintWindow* HintWindow, TField* AField, const TRect& R,
                                  bool& WordWrap, int& MaxWidth, int& MaxHeight, bool& DoDefault);
  virtual TwwGridHintWindow* CreateCellHintWindow(TField* Field);
  // Follows a title press with the mouse: past 3 pixels it drags an image of the title and
  // drops the column (or its group) where it is released.
  void DragTitleColumn(int X, int Y);
  void DropTitleColumn(int Source, int Target);
  void DrawDropMarkers(bool Forced);
  void InvalidateTitleRow();

  // The drag started on a group header / on the own title of a grouped column.
  bool FDragFromGroup = false;
  bool FDragFromGroupChild = false;
  // A drag started, so the coming release is no title click.
  bool FSkipTitleClick = false;
  std::unique_ptr<TBitmap> FDragImage;
  TCursor FCursorBeforeURL = crDefault;
  bool FURLHot = false;
  // The cell the cell hint was last considered for.
  int FHintMouseX = 0;
  int FHintMouseY = 0;
  int FCellHintTicks = 0;
  std::unique_ptr<TTimer> FCellHintTimer;
  std::unique_ptr<TTimer> FDragTimer;

 private:
  // The title press that may become a title button click.
  void PressTitle(TMouseButton Button, int X, int Y);
  // False when the grid could not take the focus.
  bool PressDataCell(TMouseButton Button, TShiftState Shift, TGridCoord Cell, int X, int Y);
  void RepaintCurrentCellNow();
  void OpenLinkCell(TGridCoord Cell);
  void SelectRecordOnPress(TMouseButton Button, TShiftState Shift, TGridCoord Cell);
  void ForwardClickToCellControl(TGridCoord Cell, int X, int Y);
  // False when the press is not on the glyph of the expand button of the pressed cell.
  bool PressExpandGlyph(TGridCoord Cell, int X, int OldShiftedRow, int Shift0);
  // Fires OnMouseDown for a press the grid handled itself.
  void FireMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void TellRichEditClickTime();
  void ReleaseTitle(int X, int Y);
  void EndRowSizing();
  void TrackURLCell(int X, int Y);
  void EndURLTracking();
  // --- The title drag (wwCustomDBGridTitleDrag.cpp) ---
  void TrackTitleDrag(int X, int Y);
  void StartTitleDrag(int X, int Y);
  void MakeDragImage(const TRect& Hit);
  void MoveDragImage(int X);
  TRect DragImageRect(int X) const;
  void DragTimerTick();
  void EndTitleDrag(int X, bool Drop);
  // The column a drop at X lands on: the last one right of its right edge, else the column
  // there kept within the scrolled columns.
  int DropTarget(int X) const;
  void DrawDropMarker(int Right, bool PointsRight);
  // --- The cell hint (wwCustomDBGridCellHint.cpp) ---
  void ConsiderCellHint(int X, int Y);
  bool CellHintText(TGridCoord Cell, TField*& Field, std::string& Text);
  void ShowCellHint(TGridCoord Cell, TField* Field, const std::string& Text, TFont* Font);
  void CellHintTick();

  TwwIButton* FIndicatorButton = nullptr;
  bool FWriteBackWidths = true;
  // The title drag: pressed (not yet moved 3 pixels), then dragging with the image shown.
  enum class TTitleDrag { None, Pressed, Dragging };
  TTitleDrag FTitleDrag = TTitleDrag::None;
  TPoint FDragStart;
  int FDragSource = -1;
  int FDragLastX = 0;
  int FDragPressOffset = 0;
  int FDragImageTop = 0;
  TRect FDragImageRect;
  bool FDragRightward = true;
  int FDragScrollLimit = 0;
  int FDropCandidate = -1;
  int FColumnUnderDrag = -1;
  std::unique_ptr<TwwGridHintWindow> FCellHint;
};
