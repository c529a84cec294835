#pragma once
// Whether fields name the leading keys of a dataset's current index, with the case rule asked
// for: a table's current index (IndexName or IndexFieldNames), or for a query any index of
// the one table its open cursor reads (a live answer reads its table; a copied answer has no
// index).

#include <string>

class TDataSet;

// Fields is a ";" list of the dataset's field names, in key order. Case-sensitive asks for
// keys that heed case, else for keys that ignore it (NOCASE). False for a closed dataset,
// an unknown field or more fields than the index has keys.
bool FieldsMapToIndex(TDataSet* DataSet, const std::string& Fields, bool CaseSensitive);
