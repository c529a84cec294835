#pragma once
// TField: one column of a dataset as the controls see it: its name, its place and look among
// the fields, its value in the dataset's current record read and written in several types,
// and its text as shown and as edited. Fields.h holds the field classes of each type.

#include <string>

#include "framework/Component.h"
#include "framework/ControlTypes.h"
#include "framework/SysUtils.h"
#include "framework/db/DBTypes.h"
#include "framework/db/Variant.h"

class TDataSet;

class TField : public TComponent {
  FW_CLASS(TField, TComponent)
 public:
  TField(TComponent* AOwner, TFieldType ADataType);
  ~TField() override;

  // A field joins its dataset's Fields (at the end) while the dataset is closed.
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  TFieldType DataType() const { return FDataType; }
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  // The 1-based column of the dataset's cursor a data field reads; 0 for the others and while
  // the dataset is closed.
  int FieldNo() const { return FFieldNo; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind Value);
  bool Calculated() const { return FFieldKind == fkCalculated; }
  bool Lookup() const { return FFieldKind == fkLookup; }
  // A lookup field shows LookupResultField of the LookupDataSet record whose LookupKeyFields
  // equal this dataset's KeyFields (";"-separated lists of the same length).
  std::string KeyFields;
  TDataSet* LookupDataSet = nullptr;
  std::string LookupKeyFields;
  std::string LookupResultField;

  // Layout: a change of these tells the dataset's links (LayoutChanged).
  std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string& Value);
  std::string DisplayName() const { return DisplayLabel(); }
  // In characters; the type's default until set.
  int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
  void SetDisplayWidth(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The place among the dataset's fields; setting it moves the field.
  int Index() const;
  void SetIndex(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // The alignment a field of this type starts with; any other was chosen by the program.
  virtual TAlignment TypeAlignment() const { return taLeftJustify; }

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // A record is not posted while this field is null. A column that takes no null makes its
  // field required when the dataset opens; where the column has a default, a new record is
  // not held to it (left null, it takes the default), an edited one is.
  bool Required() const;
  void SetRequired(bool Value) { FRequired = Value; }
  // A writable data field of a dataset that can modify.
  bool CanModify() const;
  // Characters of a string field; 0 for the others.
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  std::string EditMask;

  // The value of the dataset's current record; null without one. Writing needs the dataset
  // in dsEdit or dsInsert (a calculated field: in its calculated-field pass), a field that
  // is not read-only and a value the type takes, else it raises and nothing changes.
  Variant Value() const;
  void SetValue(const Variant& Value);
  bool IsNull() const { return Value().IsNull(); }
  void Clear() { SetValue(Variant()); }
  std::string AsString() const { return GetAsString(); }
  void SetAsString(const std::string& Value) { SetValue(Variant(Value)); }
  int64_t AsInteger() const { return Value().AsInteger(); }
  void SetAsInteger(int64_t Value) { SetValue(Variant(Value)); }
  double AsFloat() const { return Value().AsFloat(); }
  void SetAsFloat(double Value) { SetValue(Variant(Value)); }
  bool AsBoolean() const { return Value().AsBoolean(); }
  void SetAsBoolean(bool Value) { SetValue(Variant(Value)); }
  TDateTime AsDateTime() const { return Value().AsFloat(); }
  void SetAsDateTime(TDateTime Value) { SetValue(Variant(Value)); }

  // The text a control shows, and the text an editor edits (and writes back with SetText).
  std::string DisplayText() const { return GetText(true); }
  std::string Text() const { return GetText(false); }
  void SetText(const std::string& Value) { SetAsString(Value); }

  // Whether an editor of this field may take the typed character.
  virtual bool IsValidChar(char InputChar) const { return true; }
  // Asks the dataset's controls to focus the control that edits this field.
  void FocusControl();

 protected:
  // The value in the stored form of the type (text parsed, numbers rounded and checked);
  // raises EConvertError or EDatabaseError for a value the type does not take.
  virtual Variant ConvertValue(const Variant& Value) const { return Value; }
  virtual std::string GetAsString() const { return Value().AsString(); }
  virtual std::string GetText(bool Display) const { return GetAsString(); }
  virtual int DefaultWidth() const { return 10; }
  // Tells the dataset's links that the fields look different.
  void LayoutChanged();

 private:
  friend class TDataSet;

  TDataSet* FDataSet = nullptr;
  TFieldType FDataType;
  std::string FFieldName;
  TFieldKind FFieldKind = fkData;
  std::string FDisplayLabel;
  int FDisplayWidth = 0;
  bool FVisible = true;
  TAlignment FAlignment = taLeftJustify;
  bool FReadOnly = false;
  bool FRequired = false;
  // The column gives a new record that leaves it null its default.
  bool FHasDefault = false;
  int FSize = 0;
  // Set by the dataset while open: the cursor column and the slot of the record buffer.
  int FFieldNo = 0;
  int FSlot = -1;
};
