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
// column matches Key (as its field reads a key: a Boolean as True or False) as Locate
// compares with Options; the order is of what the fields read (a date's number, a Boolean),
// whatever form is stored. Nullopt when the order cannot tell them from the rest: a blob
// column, a partial key over numbers (they match by their text), or a search ignoring case
// that the column's collation does not ignore alike.
std::optional<std::vector<TPositionRun>> LeadingKeyRuns(TSQLiteCursor& Cursor, const Variant& Key,
                                                        TLocateOptions Options);
