#pragma once
// Installing a table's text filter and a dataset's record-callback filter on its engine
// cursor. Each filter's handle is kept in a slot of the caller's (0: none installed), so that
// the next call replaces it.

#include <string>

#include "framework/db/DBTables.h"

// Compiles Text against the table's fields and installs it as the cursor's expression filter
// in place of the one in Slot; an empty text only removes it. A table that is neither open
// nor Opening just forgets its slot. A text that does not compile (after showing the warning
// "<operand>", CR, "Field not found in Table. " for an operand that names no field) or that
// the engine refuses leaves no expression filter and answers false. A constant that does not
// convert raises EConvertError, the old filter removed first. An open table is refreshed.
bool ApplyFilterExpression(const std::string& Text, TBDEDataSet* Table, TFilterHandle& Slot,
                           bool Opening);
// Sets a new filter text on an open table; when it cannot be installed, warns
// "Fail to set filter" and the table stays open without expression filter.
bool ChangeFilterExpression(const std::string& Text, TBDEDataSet* Table, TFilterHandle& Slot);
// Deactivates and drops the filter of Slot, when there is one, and clears the slot.
void RemoveFilter(TBDEDataSet* DataSet, TFilterHandle& Slot);
// Replaces the dataset's record-callback filter with Callback (none: only removes it); false
// when the dataset has no cursor yet or the engine refuses the filter. An open dataset shows
// its records again.
bool InstallCallbackFilter(const TFilterRecordEvent& Callback, TBDEDataSet* DataSet,
                           TFilterHandle& Slot);
