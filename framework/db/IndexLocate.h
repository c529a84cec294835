#pragma once
// A Locate along a table's order: the runs of the order that can hold the records whose
// leading key column matches a value, found by binary search, so that a Locate reads only
// them and still finds the record that reading every record finds first.

#include <optional>
#include <vector>

#include "framework/db/CursorProvider.h"
#include "framework/db/DBTypes.h"
#include "framework/db/Variant.h"

class TSQLiteCursor;

// The runs (in order, apart) of Cursor's positions that hold every record whose leading key
// column matches Key as Locate compares with Options; nullopt when the order cannot tell
// them from the rest: a column not read as stored (dates, Booleans, blobs), a partial key
// over numbers (they match by their text), or a search ignoring case that the column's
// collation does not ignore alike.
std::optional<std::vector<TPositionRun>> LeadingKeyRuns(TSQLiteCursor& Cursor, const Variant& Key,
                                                        TLocateOptions Options);
