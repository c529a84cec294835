#pragma once
// TMemoryCursor: the in-memory cursor provider. Rows of values kept in memory in the order they
// were added (or in the order of SetOrder); tests can make it unsequenced or read-only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/db/CursorProvider.h"

class TMemoryCursor : public TCursorProvider {
 public:
  // Columns are defined before rows are added.
  void AddFieldDef(const std::string& Name, TFieldType DataType, int Size = 0);
  // A row of one value per column; an autoinc column left null gets the next number.
  void AppendRow(TRecordValues Values);

  void SetSequenced(bool Value) { FSequenced = Value; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  void Open() override {}
  void Close() override {}
  const std::vector<TFieldDef>& FieldDefs() const override { return FFieldDefs; }
  int RecordCount() override { return static_cast<int>(FOrder.size()); }
  void Fetch(int Position, TRecordValues& Values, TBookmark& Bookmark) override;
  int PositionOf(const TBookmark& Bookmark) override;
  TBookmark Post(const TBookmark& Bookmark, const TRecordValues& Read, const TRecordValues& Values,
                 int Position) override;
  void Delete(const TBookmark& Bookmark, const TRecordValues& Read) override;
  void SetOrder(const std::string& FieldNames) override;
  void Refresh() override {}
  bool IsSequenced() const override { return FSequenced; }
  bool CanModify() const override { return !FReadOnly; }

 private:
  int ColumnIndex(const std::string& Name) const;
  void CheckValues(const TRecordValues& Values) const;
  int64_t AddRow(TRecordValues Values, int Position);
  void FillAutoInc(TRecordValues& Values);
  void Reorder();
  int64_t RowId(const TBookmark& Bookmark) const;

  std::vector<TFieldDef> FFieldDefs;
  std::unordered_map<int64_t, TRecordValues> FRows;
  // Row ids in the order they were placed, and in the current order.
  std::vector<int64_t> FStorageOrder;
  std::vector<int64_t> FOrder;
  // Position in FOrder of each row id; rebuilt when it goes stale.
  std::unordered_map<int64_t, int> FPositions;
  bool FPositionsStale = true;
  std::vector<int> FOrderColumns;
  int64_t FNextId = 1;
  int64_t FNextAutoInc = 1;
  bool FSequenced = true;
  bool FReadOnly = false;
};
