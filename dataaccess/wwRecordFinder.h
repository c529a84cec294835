#pragma once
// The record finder: moves a dataset to the next record whose field matches a search text
// exactly, at its beginning or anywhere, with or without case. It seeks on the table's index
// where the field leads it and the case rules fit, else reads the records raw from the engine
// cursor (or field by field for calculated, lookup and non-engine fields) and shows only the
// record found; without a match the dataset goes back to where it was. Memo fields match on
// their whole text, rich-text memos on their plain text. The inspector's FindMatchingRecord
// and LocateFieldValue reach it once this library is linked.

#include <string>

#include "framework/db/Variant.h"

class TDataSet;
class TField;

// Match types: 0 the whole text, 1 its beginning, 2 anywhere; any other never matches.
bool wwFindMatchingRecord(bool FromFirst, TDataSet* DataSet, const std::string& FieldName,
                          const std::string& SearchText, int MatchType, bool CaseSensitive,
                          bool UseLocate);
// SearchText is upper-cased already when the search ignores case; FieldText is upper-cased
// here then. An empty search text matches only an empty field, and only an exact search.
bool TextMatches(const std::string& FieldText, const std::string& SearchText, int MatchType,
                 bool CaseSensitive);
// The memo's text (the plain text of its rich text when RichText) against the search text.
bool MemoMatches(TField* Field, const std::string& SearchText, int MatchType, bool CaseSensitive,
                 bool RichText);
// The text of a value of the field read raw from the cursor: the same text the field shows
// for it (a date-time with its time of day); empty for BLOB types.
std::string RawFieldText(const TField* Field, const Variant& Value);
// Float, currency, BCD or FMT-BCD.
bool IsFloatField(const TField* Field);
