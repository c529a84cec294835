// The record finder: the key seek on a table's index, then the scan.

#include "dataaccess/wwRecordFinder.h"

#include <optional>

#include "dataaccess/wwBusyDataSet.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "framework/Dialogs.h"
#include "framework/RichText.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "framework/db/Field.h"
#include "framework/db/RawRecordScan.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwIntl.h"

namespace {

// Finds the record whose field matches a text, trying the cheapest way first. wwFindMatchingRecord
// resolves the field and builds a one-use TwwRecordFinder, whose Find asks SeekOnIndex for a
// verdict and falls back to Scan. Scan tests the first record itself when starting from the top,
// then hands over to a memo, Locate, raw cursor or field-by-field search. The seek also tells the
// scan, through FStopAtFirstMiss, when index order lets it give up early. TextMatches makes the
// comparison in all of them except the seek, Locate and the numeric comparison of floats.
bool IsMemoField(TField* Field) {
  switch (Field->DataType()) {
    case ftMemo:
    case ftOraClob: return true;
    case ftBlob: return IsRichTextField(Field, false);
    default: return false;
  }
}

// A text shorter than the prefix fails: "Sm" against "Smith" compares the whole of "Sm" and
// differs. An empty prefix matches everything, so callers guard against it where that matters.
bool StartsWith(const std::string& Text, const std::string& Prefix) {
  return Text.compare(0, Prefix.size(), Prefix) == 0;
}

std::string PlainTextOf(const std::string& RichText) {
  TMemoryStream stream;
  stream.Write(RichText.data(), static_cast<int64_t>(RichText.size()));
  // Writing leaves the stream at its end; without the rewind the document would load nothing.
  stream.Seek(0, soBeginning);
  TRichTextDocument document;
  document.LoadFromStream(&stream);
  return document.Text();
}

// One search: the dataset, the field, the search text as compared and what the search found.
class TwwRecordFinder {
 public:
  TwwRecordFinder(bool FromFirst, TDataSet* DataSet, TField* Field, const std::string& Text,
                  int MatchType, bool CaseSensitive, bool UseLocate)
      : FFromFirst(FromFirst),
        FDataSet(DataSet),
        FField(Field),
        FText(Text),
        FSearch(CaseSensitive ? Text : AnsiUpperCase(Text)),
        FMatchType(MatchType),
        FCaseSensitive(CaseSensitive),
        FUseLocate(UseLocate),
        FMemo(IsMemoField(Field)) {}

  bool Find();

 private:
  // Three outcomes: true means found and positioned, false means no match exists, and no value
  // means the scan has to decide.
  std::optional<bool> SeekOnIndex();
  bool Scan();
  bool FirstRecordMatches();
  bool ScanMemos();
  bool ScanValues();
  bool ScanRaw(TBDEDataSet& DataSet);
  bool ScanFields();
  bool UsesLocate() const;
  // The exact search on a float field compares numbers, not texts.
  bool ComparesFloats() const {
    // An empty search text stays a text comparison, so that an exact search for "" can still find
    // blank float fields.
    return FMatchType == 0 && IsFloatField(FField) && !FSearch.empty();
  }
  bool FloatMatches(const Variant& Value) const;
  std::string CaseAdjusted(const std::string& Text) const {
    return FCaseSensitive ? Text : AnsiUpperCase(Text);
  }

  const bool FFromFirst;
  TDataSet* const FDataSet;
  TField* const FField;
  // The text as given is kept beside the folded FSearch because Locate takes it with its own case
  // option.
  const std::string FText;
  const std::string FSearch;
  const int FMatchType;
  const bool FCaseSensitive;
  const bool FUseLocate;
  const bool FMemo;
  // A partial search along the index: the records after the first miss cannot match.
  bool FStopAtFirstMiss = false;
};

bool TwwRecordFinder::Find() {
  if (std::optional<bool> sought = SeekOnIndex()) return *sought;
  return Scan();
}

// The first key column's collation decides how the seek compares the field's text.
bool IndexIsCaseSensitive(TTable* Table) {
  // An index chosen by field names, one without a definition and one without keys all count as
  // case-sensitive.
  if (!Table->IndexFieldNames().empty()) return true;
  const TIndexDef* def = Table->IndexDefs().Find(Table->IndexName());
  return !def || def->Keys.empty() || !def->Keys[0].NoCase;
}

// An answer when the table's index settles the search; nothing when the scan must.
std::optional<bool> TwwRecordFinder::SeekOnIndex() {
  auto* table = dynamic_cast<TTable*>(FDataSet);
  // Only a plain table can be sought, and only for a whole text or its beginning: key order says
  // nothing about a text in the middle of a value.
  if (!table || TableHasQuery(table) || FMemo || (FMatchType != 0 && FMatchType != 1))
    return std::nullopt;
  table->IndexDefs().Update();
  TField* key = table->IndexFieldCount() > 0 ? table->IndexFields(0) : nullptr;
  // The seek works on the leading key column alone, so an index that has the field in second place
  // is no help.
  if (!key || !AnsiSameText(key->FieldName(), FField->FieldName())) return std::nullopt;
  const bool isString = FField->DataType() == ftString;
  // Case matters only for strings. A search ignoring case needs an index ignoring case, and the
  // reverse, or the seek would miss records or find wrong ones.
  const bool caseFits = !isString || IndexIsCaseSensitive(table) == FCaseSensitive;
  const std::string current = CaseAdjusted(FField->Text());
  if (FMatchType == 0) {
    // When the current record already matches and the search is to go on, a key seek could land on
    // the same value again, so the scan looks for the next one.
    if ((current == FSearch && !FFromFirst) || FField->DataType() == ftBoolean || !caseFits)
      return std::nullopt;
    try {
      return table->FindKey({FSearch});
    } catch (const EConvertError&) {
      return false;  // a text the key's type cannot hold matches no record
    }
  }
  if (!isString || !caseFits) return std::nullopt;
  // Set before the return below, because the scan that follows relies on it. Searching on for "Sm"
  // from "Smith", it accepts "Smyth" but stops at "Snow": in key order no later record can begin
  // with "Sm".
  FStopAtFirstMiss = true;
  if (StartsWith(current, FSearch) && !FFromFirst) return std::nullopt;
  if (!FFromFirst && FSearch < current) return false;
  // The nearest key is no match when it does not begin with the text: go back then.
  const TBookmark start = table->GetBookmark();
  table->FindNearest({FSearch});
  if (!FSearch.empty() && StartsWith(CaseAdjusted(key->Text()), FSearch)) return true;
  if (!start.empty()) table->GotoBookmark(start);
  return false;
}

// The scan shows the record it stops on; without a match the dataset goes back to its start.
bool TwwRecordFinder::Scan() {
  // The starting place is taken before First() moves the dataset, so that a failed search can
  // return to it.
  const TBookmark start = FDataSet->GetBookmark();
  bool found = false;
  {
    TwwBusyDataSet busy(FDataSet, FMemo || NeedsFieldLevelRead(FField));
    if (FFromFirst) FDataSet->First();
    // The scans step forward before they test, so the record First() lands on would be skipped
    // without its own check. When searching on, the current record is skipped on purpose.
    found = (FFromFirst && FirstRecordMatches()) || (FMemo ? ScanMemos() : ScanValues());
    if (!found && !start.empty()) FDataSet->GotoBookmark(start);
  }
  return found;
}

bool TwwRecordFinder::FirstRecordMatches() {
  if (FDataSet->IsEmpty()) return false;
  if (FMemo)
    return MemoMatches(FField, FSearch, FMatchType, FCaseSensitive, IsRichTextField(FField, true));
  if (ComparesFloats()) return FloatMatches(FField->Value());
  return TextMatches(FField->Text(), FSearch, FMatchType, FCaseSensitive);
}

bool TwwRecordFinder::FloatMatches(const Variant& Value) const {
  double wanted = 0;
  // Comparing numbers lets "05" find 5, which a text comparison would miss. A search text that is
  // no number matches nothing, and neither does a null value.
  if (Value.IsNull() || !TryStrToFloat(FSearch, wanted)) return false;
  try {
    return wanted == Value.AsFloat();
  } catch (const EConvertError&) {
    return false;  // text stored in a float column
  }
}

bool TwwRecordFinder::ScanMemos() {
  while (!FDataSet->Eof()) {
    FDataSet->Next();
    // Reaching the end leaves the last record current, and it has been tested already, so the loop
    // stops before testing it twice.
    if (FDataSet->Eof()) break;
    if (MemoMatches(FField, FSearch, FMatchType, FCaseSensitive, IsRichTextField(FField, true)))
      return true;
  }
  return false;
}

bool TwwRecordFinder::UsesLocate() const {
  // Locate searches the whole dataset, so it cannot serve a search that goes on from the current
  // record. It has no option for a text in the middle either.
  if (!FFromFirst || (FMatchType != 0 && FMatchType != 1) || IsCalcOrLookupField(FField))
    return false;
  return FUseLocate || (GlobalIntl()->ADO()->UseLocateWhenFindingValue &&
                        ClassNameInherits(FDataSet->ClassInfo(), "TCustomADODataSet"));
}

bool TwwRecordFinder::ScanValues() {
  if (UsesLocate()) {
    TLocateOptions options;
    if (!FCaseSensitive) options.Include(loCaseInsensitive);
    if (FMatchType == 1) options.Include(loPartialKey);
    return FDataSet->Locate(FField->FieldName(), {FText}, options);
  }
  auto* engineDataSet = dynamic_cast<TBDEDataSet*>(FDataSet);
  // Calculated and lookup values are not in the engine's record buffer, so such fields need the
  // slower field-level scan.
  if (engineDataSet && !NeedsFieldLevelRead(FField)) return ScanRaw(*engineDataSet);
  return ScanFields();
}

// Records are read from the cursor without moving the dataset; only a match is shown.
bool TwwRecordFinder::ScanRaw(TBDEDataSet& DataSet) {
  TRawRecordScan scan(DataSet);
  while (scan.Next()) {
    bool blank = false;
    const Variant value = scan.Field(FField->FieldNo(), blank);
    bool matches = false;
    if (ComparesFloats())
      matches = FloatMatches(value);
    else
      matches = TextMatches(blank ? "" : RawFieldText(FField, value), FSearch, FMatchType,
                            FCaseSensitive);
    if (matches) {
      DataSet.GotoBookmark(scan.Bookmark());
      return true;
    }
    if (FStopAtFirstMiss && !ComparesFloats()) return false;
  }
  return false;
}

bool TwwRecordFinder::ScanFields() {
  while (!FDataSet->Eof()) {
    FDataSet->Next();
    if (FDataSet->Eof()) break;
    if (ComparesFloats()) {
      if (FloatMatches(FField->Value())) return true;
      continue;
    }
    if (TextMatches(FField->Text(), FSearch, FMatchType, FCaseSensitive)) return true;
    // Reached only for text comparisons: the float branch above has already gone on to the next
    // record.
    if (FStopAtFirstMiss) return false;
  }
  return false;
}

}  // namespace

bool wwFindMatchingRecord(bool FromFirst, TDataSet* DataSet, const std::string& FieldName,
                          const std::string& SearchText, int MatchType, bool CaseSensitive,
                          bool UseLocate) {
  DataSet->CheckBrowseMode();
  TField* field = DataSet->FindField(FieldName);
  // An unknown field name is reported to the user and counts as not found; no exception reaches
  // the caller.
  if (!field) {
    MessageDlg("Field " + FieldName + " not found.", mtWarning, {mbOK});
    return false;
  }
  return TwwRecordFinder(FromFirst, DataSet, field, SearchText, MatchType, CaseSensitive, UseLocate)
      .Find();
}

bool TextMatches(const std::string& FieldText, const std::string& SearchText, int MatchType,
                 bool CaseSensitive) {
  // Only the field's text is folded here. A caller that ignores case but passes "smith" gets no
  // match on "Smith", since "SMITH" is compared with "smith".
  const std::string text = CaseSensitive ? FieldText : AnsiUpperCase(FieldText);
  switch (MatchType) {
    case 0: return text == SearchText;
    // The empty text is ruled out explicitly, as it would otherwise count as the beginning or a
    // part of every value.
    case 1: return !SearchText.empty() && StartsWith(text, SearchText);
    case 2: return !SearchText.empty() && text.find(SearchText) != std::string::npos;
    default: return false;
  }
}

bool MemoMatches(TField* Field, const std::string& SearchText, int MatchType, bool CaseSensitive,
                 bool RichText) {
  const std::string stored = Field->AsString();
  // Rich text is reduced to its plain text first; otherwise a search for "rtf" would hit the
  // markup of the memo instead of its words.
  return TextMatches(RichText ? PlainTextOf(stored) : stored, SearchText, MatchType, CaseSensitive);
}

std::string RawFieldText(const TField* Field, const Variant& Value) {
  // Null is settled first, so none of the conversions below has to deal with it.
  if (Value.IsNull()) return "";
  switch (Field->DataType()) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
      // A date or time that arrives as text is passed through; only a numeric one is formatted.
      if (Value.IsText()) return Value.AsString();
      const char* format = Field->DataType() == ftDate   ? "ddddd"
                           : Field->DataType() == ftTime ? "tt"
                                                         : "c";
      return FormatDateTime(format, Value.AsFloat());
    }
    case ftBoolean:
      if (Value.IsText()) return Value.AsString();
      return Value.AsBoolean() ? "True" : "False";
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftOraBlob:
    case ftOraClob: return "";
    default: return Value.AsString();
  }
}

// Integer types are left out on purpose of the comparison: they go through the text search, where
// "05" does not match "5".
bool IsFloatField(const TField* Field) {
  switch (Field->DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return true;
    default: return false;
  }
}
