#pragma once
// The vocabulary of the dataset layer: field types with their fixed codes, dataset states,
// field kinds, locate options, bookmarks and the database error.

#include <string>

#include "framework/Exceptions.h"
#include "framework/Set.h"

// The codes are fixed: callers compare them with stored numbers (ftMemo is 16, ftOraBlob 30,
// ftOraClob 31).
enum TFieldType {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftAutoInc = 14,
  ftBlob = 15,
  ftMemo = 16,
  ftGraphic = 17,
  ftLargeint = 25,
  ftOraBlob = 30,
  ftOraClob = 31,
  ftTimeStamp = 36,
  ftFMTBcd = 37,
};

// Ordered: code compares states ("below dsInsert" means browsing or editing).
// dsFilter: a filter handler is reading the record a filter considers.
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter };

enum TFieldKind { fkData, fkCalculated, fkLookup };

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;

// A record's identity as the cursor provider writes it; empty means no record. Bookmarks are
// values: copy them freely, nothing needs freeing.
using TBookmark = std::string;

FW_EXCEPTION(EDatabaseError, Exception)

// Raises EDatabaseError with Message.
[[noreturn]] void DatabaseError(const std::string& Message);
