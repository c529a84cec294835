#pragma once
// The published data grid: the base data grid with its properties published, so that the
// library's routines and the controls placed in its cells find them by name and class. It adds
// cell controls laid over the current cell (and painted as copies in the other rows), memo
// and rich-text cells, check-box cells toggled by Space or the mouse, and fixed data columns.
//
// Members by family: properties and the display text (wwDBGrid.cpp), the cell controls and
// their placement (wwDBGridControls.cpp), keys, double clicks and check-box cells
// (wwDBGridKeys.cpp), sizing fixed columns (wwDBGridSizing.cpp), the multi-selection
// (wwDBGridSelection.cpp), the column layout kept in an INI file or the registry
// (wwDBGridIni.cpp).

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/Set.h"
#include "grid/wwColumnTextRoute.h"
#include "grid/wwCustomDBGrid.h"
#include "grid/wwExportOptions.h"
#include "grid/wwIniAttributes.h"

class TCustomRichEdit;

class TStringList;
class TwwDBGrid;
class TwwMemoDialog;

using TwwMultiSelectRecordEvent =
    std::function<void(TwwDBGrid* Grid, bool Selecting, bool& Accept)>;
using TwwExportFieldEvent = std::function<void(TwwDBGrid* Grid, TField* Field, bool& Accept)>;
using TwwExportSYLKFormatEvent =
    std::function<void(TwwDBGrid* Grid, TField* Field, std::string& SYLKFormat)>;
using TwwMemoOpenEvent = std::function<void(TwwDBGrid* Grid, TwwMemoDialog* MemoDialog)>;
using TwwMemoCloseEvent = std::function<void(TwwDBGrid* Grid, bool Cancel)>;
using TwwCreateDateTimePickerEvent =
    std::function<void(TObject* Sender, TwwDBCustomDateTimePicker* ADateTimePicker)>;

enum TwwMemoAttribute { mSizeable, mWordWrap, mGridShow, mViewOnly, mDisableDialog };
using TwwMemoAttributes = TSet<TwwMemoAttribute>;

class TwwDBGrid : public TwwCustomDBGrid {
  FW_CLASS(TwwDBGrid, TwwCustomDBGrid)
 public:
  explicit TwwDBGrid(TComponent* AOwner);
  ~TwwDBGrid() override;

  // Passed to the memo dialog; mGridShow shows a memo's text in its cell, else "(Memo)".
  TwwMemoAttributes MemoAttributes() const { return FMemoAttributes; }
  void SetMemoAttributes(TwwMemoAttributes Value);
  // Data columns kept fixed right of the indicator. A negative value is kept but not applied.
  int FixedCols() const { return FFixedDataCols; }
  void SetFixedCols(int Value);
  // Rich text of a "RichEdit" column is read whole, not only its start.
  bool LoadAllRTF = false;
  TwwCreateDateTimePickerEvent OnCreateDateTimePicker;
  // The memo dialog of a memo cell, before it shows; after it closed.
  TwwMemoOpenEvent OnMemoOpen;
  TwwMemoCloseEvent OnMemoClose;
  // Asked before a record joins (Selecting) or leaves the selection; Accept false vetoes.
  TwwMultiSelectRecordEvent OnMultiSelectRecord;
  // Asked before the whole selection is cleared (Selecting false).
  TwwMultiSelectRecordEvent OnMultiSelectAllRecords;

  // --- The column layout kept outside the form (wwDBGridIni.cpp) ---
  TwwIniAttributes* IniAttributes() const { return FIniAttributes.get(); }
  // Writes the columns into the store IniAttributes names; a setting that cannot work is
  // reported in a warning and nothing is written.
  virtual void SaveToIniFile();
  // Reads the stored columns into Selected and lays the grid out anew; a missing or empty
  // section changes nothing.
  virtual void LoadFromIniFile();

  // --- Export (wwExportOptions.cpp) ---
  TwwExportOptions* ExportOptions() const { return FExportOptions.get(); }
  // Accept false leaves the field's column out of an export.
  TwwExportFieldEvent OnExportField;
  // May change the spreadsheet picture of a field's cells.
  TwwExportSYLKFormatEvent OnExportSYLKFormat;
  virtual void DoExportField(TField* Field, bool& Accept);
  virtual void DoExportSYLKFormat(TField* Field, std::string& Format);

  // --- Multi-selection (wwDBGridSelection.cpp) ---
  // The selected records' bookmarks, in the order they were selected.
  const std::vector<TBookmark>& SelectedBookmarks() const { return FSelectedBookmarks; }
  // One entry per visible data row (plus the rows shifted above them): "T" when the row's
  // record is selected, else "F"; rebuilt before every paint and after every scroll.
  TStringList* RowSelectedFlags() const { return FRowSelectedFlags.get(); }
  void SelectCurrentRecord() override;
  void UnselectCurrentRecord() override;
  void ClearRecordSelection() override;
  // Selects the records from From to To, both included, in either order; records of the
  // range that were selected already are unselected first.
  virtual void SelectRecordRange(const TBookmark& From, const TBookmark& To);
  virtual void UnselectRecordRange(const TBookmark& From, const TBookmark& To);
  // Selects every record of the dataset.
  void SelectAll();
  bool IsRowSelected(int DataRow) override;
  bool IsCurrentRecordSelected() override;
  // Puts the selected bookmarks into the dataset's order.
  void SortSelectedBookmarks();
  void RefreshSelectionCache() override;

 protected:
  // In the order of selection; the export sorts it into dataset order.
  std::vector<TBookmark> FSelectedBookmarks;

 public:
  // Toggles a check-box cell: the record's selection for a calculated "Selected" field, else
  // the field between its checked and unchecked values.
  void ToggleCheckBoxCell(int ACol, int ARow);
  // Opens the memo dialog on the current memo cell (nothing with mDisableDialog).
  void OpenMemoDialog();
  std::string GetColumnDisplayText(int FieldIndex) override;
  // GetColumnDisplayText in two steps: what depends on the column alone, then the text of the
  // current record's cell.
  TwwColumnTextRoute ColumnTextRoute(int FieldIndex);
  std::string ColumnText(const TwwColumnTextRoute& Route);
  bool HasCellControl(int ACol, int ARow) override;
  int CellControlRoom(TField* Field) override;
  TColor GetColumnColor(int ACol) override;
  // The pending editor text, then a shown cell control's value, go into the record.
  void CommitCellEdit() override;
  void GetControlType(const std::string& FieldName, std::string& TypeName,
                      std::string& Parameters) const override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  void Paint() override;
  void WMPaint(TMessage& Message) override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool CanEditShow() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void WMChar(TMessage& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  // A check-box cell toggles on a click with ecoCheckboxSingleClick, else on a double click.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoExit() override;
  void TopLeftChanged() override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void ScrollRecords(int Distance) override;
  void DataChanged() override;
  void ApplyColumnLayout() override;
  void LinkActiveChanged(bool Active) override;
  void HideCellControls() override;
  void ApplySelectedLayout() override;
  void ColEnter() override;
  void ColExit() override;
  void DoFieldChanged(TField* Field) override;
  // Fixed data columns may be sized too (dgFixedResizable), from a zone of 7 pixels around
  // their ends, or the line when wider.
  void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                       TGridDrawInfo& FixedInfo) override;

  // The column under the point 8 pixels before a sizing press (left of it, right of it when
  // mirrored) is the one OnColWidthChanged names when the sizing ends.
  void ColumnSizingStarted(int X, int Y) override;
  void SizingReleased(bool WasColSizing) override;

  virtual void UpdateCustomControl();
  virtual void ApplyFixedCols();
  virtual TwwDBCustomDateTimePicker* CreateDateTimePicker();
  virtual void DoCreateDateTimePicker(TwwDBCustomDateTimePicker* Picker);
  virtual void UpdateDateTimePicker();
  // Shows the current memo cell in a memo dialog of the grid's own.
  virtual void ExecuteMemoDialog();

  // Hides and re-parents the controls the ControlType list names, once per binding.
  void PrepareCustomControls();
  void RefreshCustomControls();
  void BindDataSet();

  // The data link reported a change of the field being stored.
  bool FFieldChangeReported = false;

 private:
  bool IsControlCell(int ACol, int ARow);
  bool IsCheckBoxCell(int ACol, int ARow) const;
  // The cell has a cell control that may be shown now.
  bool CurrentCellControl(TWinControl*& Control);
  void BindCellControl(TWinControl* Control);
  void PlaceCellControlOver(TWinControl* Control, const TRect& Cell);
  // The current cell is highlighted and the grid is active: the control shows the drawn
  // record's text, laid over the cell; false when the cell is to be painted normally.
  bool DrawCellUnderControl(TWinControl* Control, int ARow, const TRect& Rect,
                            TGridDrawState State);
  bool FindColumnEnd(int X, const TGridDrawInfo& Info, int& Index, int& Position) const;
  bool ForwardKeyToCellControl(uint16_t Key, TShiftState Shift);
  // With dgFixedEditable: the pressed cell, once current, gets the editor, and the press
  // counts as a click.
  void PressEditableCell(TGridCoord Cell);
  std::string MemoDisplayText(TField* Field);
  // The plain text of a rich-text cell, read through the hidden rich edit of the library's
  // rich-text class when the program has it, else the field's text as it stands.
  std::string RichTextDisplayText(TField* Field);
  // The current record is in the selection (never while it is edited or inserted).
  bool RecordIsInSelection();
  // The index of the current record's bookmark in the selection; -1 when it is not there.
  int FindSelectedBookmark();
  bool AskMultiSelectRecord(bool Selecting);
  // Asks, then adds the current record when it is not in the list yet.
  void AddCurrentToSelection();
  void AddBookmark(const TBookmark& Bookmark);
  // Records deleted since the last look leave the selection: a bookmark of theirs could name
  // a record added later, and an export could not go to it.
  void DropVanishedSelection();
  // Adds the current record and those after it up to and including Last.
  void SelectRecordsUpTo(const TBookmark& Last);
  void QuickSortBookmarks(int Left, int Right);
  void SelectRangeFromAnchor(const TBookmark& Anchor);

  // The same bookmarks as a set, so that membership is no walk of the list.
  std::unordered_set<TBookmark> FSelectedSet;
  // The dataset's record count when the selection last looked: fewer records now means some
  // may have gone.
  int FSelectionRecordCount = 0;
  // The layout of the columns as the store holds it: key = field name, value = the rest.
  bool IniSettingsUsable(bool Saving);
  void ReadLayoutPairs(std::vector<std::pair<std::string, std::string>>& Pairs);
  void WriteLayoutPairs(const std::vector<std::pair<std::string, std::string>>& Pairs);
  std::vector<std::pair<std::string, std::string>> LayoutPairs();

  std::unique_ptr<TwwIniAttributes> FIniAttributes;
  std::unique_ptr<TwwExportOptions> FExportOptions;
  bool FIniLoaded = false;
  std::unique_ptr<TStringList> FRowSelectedFlags;

  TwwMemoAttributes FMemoAttributes = {mSizeable, mWordWrap};
  // The hidden rich edit that reads rich-text cells, made on first need.
  TCustomRichEdit* FRichEditHelper = nullptr;
  int FFixedDataCols = 0;
  bool FBinding = false;
  bool FBoundOnce = false;
  bool FControlsPrepared = false;
  bool FInDrawCell = false;
  bool FPlacingControl = false;
  bool FLoaded = false;
  bool FSettingTopRow = false;
  int FSizingStartCol = -1;
};
