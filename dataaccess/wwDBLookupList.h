#pragma once
// The lookup list: a data grid over the records of a lookup table that holds the lookup
// value (the values of up to three lookup-table fields of the chosen record, and the text of
// a display field). TwwPopupGrid is the form of it that a lookup combo drops down: a
// bordered pop-up window that never takes the keyboard focus; the combo keeps it.
//
// The list takes its lookup table through a data source of its own, which is the grid's
// data source. LookupField names the value fields (";" between them); the display field is
// the field of the first Selected entry, else the first value field.

#include <string>

#include "framework/Set.h"
#include "grid/wwCustomDBGrid.h"

class TDataSet;
class TDataSource;
class TField;
class TwwDBCustomLookupCombo;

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

  // The lookup source's dataset; nil without one.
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
  // Makes Value the lookup value and finds its display text.
  void AssignValue(const std::string& Value);
  // The values and the display text of the lookup table's current record.
  void TakeRecordValues();

 protected:
  // The combo sizes, places and fills its drop-down through the list's own state.
  friend class TwwDBCustomLookupCombo;

  // Lookup field, table and source changed: new field roles and layout, no value.
  void RelinkLookupTable();
  void BuildFieldMap() override;
  // The row of the record that holds the value is highlighted.
  bool IsHighlightCell(int ACol, int DataRow, TGridDrawState State,
                       const std::string& Text) override;
  // Sizes are followed only while the list shows, or while its combo places it.
  void WMSize(TMessage& Message) override;
  void ResetHorzScrollRange();

  TwwDBCustomLookupCombo* FOwnerCombo = nullptr;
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
  bool FSizeWhileHidden = false;
  int FDataChangeDepth = 0;

 private:
  bool RowHoldsValue(int DataRow);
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

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The border of WS_BORDER, drawn over the grid's outer pixels.
  void PaintWindow(TCanvas* DC) override;
};
