// Reading records from the engine cursor behind a dataset's back.

#include "framework/db/RawRecordScan.h"

#include "framework/SysUtils.h"

namespace {

TCursorProvider& OpenCursorOf(TBDEDataSet& DataSet) {
  if (!DataSet.Active() || !DataSet.Handle())
    DatabaseError("Cannot perform this operation on a closed dataset");
  return *DataSet.Handle();
}

}  // namespace

TRawRecordScan::TRawRecordScan(TBDEDataSet& DataSet)
    : FCursor(OpenCursorOf(DataSet)), FPosition(-1) {
  TBookmark current = DataSet.GetBookmark();
  // With the dataset on position 4 the first Next reads 5; with no current record, -1 makes it
  // read 0.
  if (!current.empty()) FPosition = FCursor.PositionOf(current);
}

bool TRawRecordScan::Next() {
  if (FPosition + 1 >= FCursor.RecordCount()) {
    // FValues may still hold the last record here, so clearing FRead is what makes Field refuse
    // it.
    FRead = false;
    // With 3 records the position goes from 2 to 3 and stays there on further calls.
    FPosition = FCursor.RecordCount();
    return false;
  }
  ++FPosition;
  FCursor.Fetch(FPosition, FValues, FBookmark);
  FRead = true;
  return true;
}

Variant TRawRecordScan::Field(int FieldNo, bool& Blank) const {
  if (!FRead) DatabaseError("No record was read");
  if (FieldNo < 1 || FieldNo > static_cast<int>(FValues.size()))
    DatabaseError("Field number " + IntToStr(int64_t{FieldNo}) + " out of range");
  const Variant& value = FValues[FieldNo - 1];
  Blank = value.IsNull();
  return value;
}
