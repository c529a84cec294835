#pragma once
// TDataLink: a control's view of a data source: a window of BufferCount records of the
// dataset's record window with one of them active, and the notifications that keep the
// control in step (framework/db/README.md states the window's rules). TFieldDataLink binds a
// control to one field of the current record.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/Object.h"
#include "framework/db/DataSet.h"

class TComponent;
class TContainedAction;
class TControl;
class TDataSource;
class TField;

class TDataLink : public TObject {
  FW_CLASS(TDataLink, TObject)
 public:
  ~TDataLink() override;

  TDataSource* DataSource() const { return FDataSource; }
  // Raises EDatabaseError while DataSourceFixed.
  void SetDataSource(TDataSource* Value);
  // A container that gives each of its rows the same data source fixes it for the controls
  // of its rows.
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
  TDataSet* DataSet() const;
  // The data source has an open dataset.
  bool Active() const { return FActive; }
  // The dataset is editing (dsEdit, dsInsert, dsSetKey) and the link is not read-only.
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);

  // The active record within the link's window (0 to RecordCount - 1). Setting it makes
  // another buffer the dataset's current record, without reading or telling anything.
  int ActiveRecord() const;
  void SetActiveRecord(int Value);
  // Records the link wants to see at once (a grid: its visible rows); at least 1.
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int Value);
  // Records in the window (at most BufferCount).
  int RecordCount() const;
  bool Bof() const;
  bool Eof() const;

  // Asks the data source for dsEdit; answers Editing.
  bool Edit();
  // Writes the control's pending edit (UpdateData); the control does not hear its own field
  // writes meanwhile.
  void UpdateRecord();
  int MoveBy(int Distance);

  // A control hands an action it does not take itself to its link: the action runs (or is
  // updated) on the link's data source when it takes that as its target; answers whether.
  bool ExecuteAction(TContainedAction* Action);
  bool UpdateAction(TContainedAction* Action);

 protected:
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  // Distance: records the link's window moved (0 when the active record moved inside it).
  virtual void DataSetScrolled(int Distance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  // Field: the field to focus; a control that takes the focus sets it to nil.
  virtual void FocusControl(TField*& Field) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  // Field: the changed field, or nil for the whole record.
  virtual void RecordChanged(TField* Field) {}
  virtual void UpdateData() {}

 private:
  friend class TDataSource;
  friend class TDataSet;
  void DataEvent(TDataEvent Event, intptr_t Info);
  void UpdateState();
  int FollowWindow(int Shift);

  TDataSource* FDataSource = nullptr;
  int FBufferCount = 1;
  // The dataset buffer at the top of the link's window.
  int FFirstRecord = 0;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FDataSourceFixed = false;
};

// Whether a control bound to Field lays itself out right to left: under bdRightToLeft, as
// any control, unless the program chose the field's alignment (one other than its type starts
// with); the control then keeps the left-to-right layout that alignment was chosen for.
bool DBUseRightToLeftAlignment(const TControl* Control, const TField* Field);

class TFieldDataLink : public TDataLink {
  FW_CLASS(TFieldDataLink, TDataLink)
 public:
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  // The dataset's field of FieldName while the link is active; nil otherwise.
  TField* Field() const { return FField; }
  // The control the link serves (focused by FocusControl when it is a windowed control).
  TComponent* Control = nullptr;
  // Not read-only, with a field that can be modified.
  bool CanModify() const;
  // The control marks its pending edit; UpdateData writes it only then.
  void Modified() { FModified = true; }
  bool IsModified() const { return FModified; }
  // Drops the pending edit and shows the field again.
  void Reset();

  std::function<void(TObject* Sender)> OnDataChange;
  std::function<void(TObject* Sender)> OnEditingChange;
  std::function<void(TObject* Sender)> OnUpdateData;
  std::function<void(TObject* Sender)> OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TField*& Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void UpdateField();

  std::string FFieldName;
  TField* FField = nullptr;
  bool FModified = false;
};
