#pragma once
// The lookup list: a data grid over the records of a lookup table that holds the lookup
// value (the values of up to three lookup-table fields of the chosen record, and the text of
// a display field). TwwPopupGrid is the form of it that a lookup combo drops down: a
// bordered pop-up window that never takes the keyboard focus; the combo keeps it.
//
// A list placed by itself (no combo) selects, scrolls and reports its value on its own; the
// steps that would consult a combo are skipped.
//
// The members are defined by family: field roles and the value (wwDBLookupList.cpp), and
// keys, mouse, scrolling and painting (wwDBLookupListInput.cpp).
//
// The list takes its lookup table through a data source of its own, which is the grid's
// data source. LookupField names the value fields (";" between them); the display field is
// the field of the first Selected entry, else the first value field.

#include <memory>
#include <string>
#include <vector>

#include "framework/Set.h"
#include "framework/db/Variant.h"
#include "grid/wwCustomDBGrid.h"

class TDataSet;
class TDataSource;
class TField;
class TFieldDataLink;
class TwwDBCustomLookupCombo;

// Refused: the edited dataset (a data source's) is the lookup table itself.
inline constexpr const char* DuplicateLookupSourceMessage =
    "Unable to use duplicate DataSource and LookupSource";

enum TwwDBLookupListOption {
  loColLines,
  loRowLines,
  loTitles,
  loFixedDropDownHeight,
  loSearchOnBackspace
};
using TwwDBLookupListOptions = TSet<TwwDBLookupListOption>;

class TwwDBLookupList : public TwwCustomDBGrid {
  FW_CLASS(TwwDBLookupList, TwwCustomDBGrid)
 public:
  explicit TwwDBLookupList(TComponent* AOwner);
  ~TwwDBLookupList() override;

  // The list's own field link: the field that receives the value. A source whose dataset is
  // the lookup table is refused.
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const std::string& DataField() const;
  void SetDataField(const std::string& Value);
  // The field link's ReadOnly (the grid's own ReadOnly stays the base's).
  bool ReadOnly() const;
  void SetReadOnly(bool Value);

  // The lookup source's dataset; nil without one. One that is DataSource's dataset is refused.
  TDataSet* LookupTable() const;
  void SetLookupTable(TDataSet* Value);
  // Up to three lookup-table field names separated by ";".
  const std::string& LookupField() const { return FLookupField; }
  void SetLookupField(const std::string& Value);
  // The list's own options; they set the grid options (dgRowSelect and dgRowLinesDisableFixed
  // always, dgColLines, dgRowLines and dgTitles as asked).
  TwwDBLookupListOptions Options() const { return FOptions; }
  void SetOptions(TwwDBLookupListOptions Value);
  TDataSource* LookupSource() const { return FLookupSource; }
  TwwDBCustomLookupCombo* OwnerCombo() const { return FOwnerCombo; }

  // The lookup value state.
  const std::string& LookupValue() const { return FLookupValue; }
  const std::string& LookupValue2() const { return FLookupValue2; }
  const std::string& LookupValue3() const { return FLookupValue3; }
  const std::string& DisplayText() const { return FDisplayText; }
  TField* DisplayField() const { return FDisplayField; }
  TField* ValueField() const { return FValueField; }
  // The data row of the highlighted record (0: the first data row shown); -1 for none.
  int HighlightRow() const { return FHighlightRow; }
  // The grid row of the first data row: 1 with loTitles, else 0.
  int FirstDataRow() const { return FFirstDataRow; }
  // The records the grid's data link holds now.
  int LinkRecordCount() const;

  // Sets the display and value fields from LookupField and Selected; a first value field the
  // lookup table lacks raises EInvalidOperation when ReportMissing.
  void BuildFieldRoles(bool ReportMissing);
  // Positions the lookup table on the record of the current value; with Reorder, a value
  // not found leaves the table on its first record.
  void FindCurrentValue(bool Reorder);
  // Positions the lookup table on the record of the bound field's value (or of the value).
  void LocateValueRecord();
  // Makes Value the lookup value and finds its display text.
  void AssignValue(const std::string& Value);
  // Finds the record of the current value again and makes Text the display text.
  void AssignDisplayText(const std::string& Text);
  // The values and the display text of the lookup table's current record.
  void TakeRecordValues();
  // Takes the lookup table's current record as the value (when it may change); then fires
  // OnClick, through which the combo's drop-down accepts the pick.
  virtual void TakeCurrentRecord();
  // The user may change the value now.
  virtual bool CanChangeValue();
  // A list with no field: a dataset action that moves the lookup table (First, Prior, Next,
  // Last) takes the record it lands on as the value, as a key does.
  bool ExecuteAction(TContainedAction* Action) override;

 protected:
  // The combo sizes, places and fills its drop-down through the list's own state.
  friend class TwwDBCustomLookupCombo;

  // Lookup field, table and source changed: new field roles and layout, no value.
  void RelinkLookupTable();
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateWnd() override;
  // Bound to a field, the list edits that field's record, as any bound control does: the
  // dataset actions act on it. A list with no field offers them to its lookup table.
  TDataLink* ActionDataLink() const override;
  void BuildFieldMap() override;
  // The last column takes the rest of the client width.
  void ApplyColumnLayout() override;
  // The highlighted row moves with the records.
  void ScrollRecords(int Distance) override;
  void LinkActiveChanged(bool Active) override;
  // A master-linked lookup table moved: the combo derives its value anew.
  void DataChanged() override;
  // The row of the record that holds the value is highlighted (the current row while the user
  // selects by mouse or key).
  bool IsHighlightCell(int ACol, int DataRow, TGridDrawState State,
                       const std::string& Text) override;
  // Sizes are followed only while the list shows, or while its combo places it.
  void WMSize(TMessage& Message) override;

  // --- Keys, mouse, scrolling and focus (wwDBLookupListInput.cpp) ---
  bool CanGridAcceptKey(uint16_t Key, TShiftState Shift) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // Escape shows the bound field's value again.
  void KeyPress(char& Key) override;
  void WMChar(TMessage& Message) override;
  // A press picks the row under it (no editing, sizing or title buttons).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMVScroll(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  void Paint() override;

  // The field link's handlers.
  void ListFieldDataChanged();
  void ListFieldUpdateData();
  void ListFieldActiveChanged();
  // Moves the lookup table to the record of the value and repaints.
  void ShowValueRecord();

  TwwDBCustomLookupCombo* FOwnerCombo = nullptr;
  std::unique_ptr<TFieldDataLink> FListDataLink;
  TDataSource* FLookupSource = nullptr;
  std::string FLookupField;
  TField* FDisplayField = nullptr;
  TField* FValueField = nullptr;
  TField* FValueField2 = nullptr;
  TField* FValueField3 = nullptr;
  std::string FLookupValue;
  std::string FLookupValue2;
  std::string FLookupValue3;
  std::string FDisplayText;
  int FHighlightRow = -1;
  TwwDBLookupListOptions FOptions;
  int FFirstDataRow = 0;
  bool FValueFound = false;
  bool FKeySelecting = false;
  bool FSizeWhileHidden = false;
  int FDataChangeDepth = 0;
  // What was typed since the highlight last moved otherwise.
  std::string FSearchText;

 private:
  // Typed is one character, or empty for Backspace.
  void SearchTyped(const std::string& Typed);
  // Moves the lookup table to the first record whose display text starts with Text.
  bool SeekDisplayText(const std::string& Text);
  bool RowHoldsValue(int DataRow);
  // The table's current record is the highlighted one (else the record holding the value).
  bool HighlightsCurrentRow();
  // The action moves its dataset to another record.
  static bool MovesRecord(const TContainedAction* Action);
  void TakeLookupDataFieldRoles(TDataSet* Table);
  void FindLookupDataFieldValue(TDataSet* Table, bool Reorder);
  bool FindKeyRecord(TDataSet* Table, TDataSet* Edited, TField* Field);
  void FindPlainValue(TDataSet* Table, bool Reorder);
  // The record of Value, found as the combo searches (a list without one locates it).
  bool FindValueRecord(TDataSet* Table, const std::string& Value, bool PerformLookup);
  std::vector<Variant> ValueKeys(const std::string& Value) const;
  bool LocateValue(TDataSet* Table, const std::string& Value);
  // The three values from the value fields of the table's current record.
  void TakeValueFields();
  bool IsLoading() const;
  // The source's dataset is the lookup table (or the source is the lookup source).
  bool SharesLookupSource(TDataSource* Source) const;
  // The grid row of the highlighted record repaints.
  void InvalidateHighlightRow();
  // The lookup table moves to the record shown in DataRow (within the rows shown).
  void MoveToDataRow(int DataRow);
  // The lookup table follows the current row (while selecting).
  void FollowCurrentRow();
};

// The drop-down of a lookup combo: a top-level tool window with a border, owned by the combo
// and with the combo as its parent control, shown without being activated.
class TwwPopupGrid : public TwwDBLookupList {
  FW_CLASS(TwwPopupGrid, TwwDBLookupList)
 public:
  // AOwner must be a lookup combo (EInvalidCast otherwise).
  explicit TwwPopupGrid(TComponent* AOwner);

  // The focus stays in the combo.
  bool CanFocus() const override { return false; }
  bool CanChangeValue() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void LinkActiveChanged(bool Active) override;
  // The combo's field goes into edit mode before the press picks a row.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Releasing the button closes the drop-down, accepting the row.
  void WMLButtonUp(TWMMouse& Message) override;
  // The border of WS_BORDER, drawn over the grid's outer pixels.
  void PaintWindow(TCanvas* DC) override;
};
