// RovUrevu: choosing indexes by field names, key searches (by range on SQL servers) and the
// search range.

#include "dataaccess/wwBusyDataSet.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "dataaccess/wwTable.h"
#include "framework/Dialogs.h"
#include "framework/SysUtils.h"
#include "framework/db/Field.h"
#include "inspector/wwIntl.h"

namespace {

// Raises a depth counter for the lifetime of a scope, also when it is left by an exception.
class TDepthScope {
 public:
  explicit TDepthScope(int& Depth) : FDepth(Depth) { ++FDepth; }
  ~TDepthScope() { --FDepth; }
  // A copy would lower the counter a second time, so copying is ruled out.
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;

 private:
  int& FDepth;
};

int PartCount(const std::string& List) {
  // "A;B;C" has two semicolons and gives 3. An empty list still counts as one part.
  return 1 + static_cast<int>(std::count(List.begin(), List.end(), ';'));
}

bool IsOnSQLServer(const TDBDataSet* DataSet) {
  return DataSet->Database() && DataSet->Database()->IsSQLBased();
}

}  // namespace

// ----- indexes -----

void RovUrevu::RefreshIndexDefs() {
  TIndexDefs& defs = IndexDefs();
  // The definitions are fetched when there are none or when the first one bears the table's own
  // name plus "Index0", such as "Table1Index0"; otherwise the list in hand is used as it stands.
  if (defs.Count() == 0 || defs.Items(0).Name == Name() + "Index0") defs.Update();
}

// The primary index, which the engine lists without a name, answers to the empty name.
std::string RovUrevu::IndexFieldsOfName(const std::string& Name) {
  RefreshIndexDefs();
  for (int i = 0; i < IndexDefs().Count(); ++i) {
    const TIndexDef& def = IndexDefs().Items(i);
    if (Name.empty() ? def.Options.Contains(ixPrimary) : def.Name == Name) return def.Fields;
  }
  return {};
}

// The first fitting index wins. Failure is "?" and not an empty string, because an empty string is
// the primary index's name and so a valid answer.
std::string RovUrevu::FindIndexForFields(const std::string& Fields, bool CaseSensitive,
                                         bool ExactLength) {
  const std::string wanted = AnsiUpperCase(Fields);
  for (int i = 0; i < IndexDefs().Count(); ++i) {
    const TIndexDef& def = IndexDefs().Items(i);
    if (def.Options.Contains(ixExpression)) continue;
    const std::string fields = AnsiUpperCase(def.Fields);
    if (fields.compare(0, wanted.size(), wanted) != 0) continue;
    // The index must be of exactly the kind asked for: a case-sensitive search skips
    // case-insensitive indexes and the other way round.
    if (def.Options.Contains(ixCaseInsensitive) == CaseSensitive) continue;
    if (ExactLength && fields.size() != wanted.size()) continue;
    // "Name" must not fit an index on "NameX".
    if (fields.size() > wanted.size() && fields[wanted.size()] != ';') continue;
    return def.Name;
  }
  return "?";
}

std::string RovUrevu::IndexNameForFields(const std::string& Fields) {
  RefreshIndexDefs();
  // Exactness outranks case: for "Last", a case-sensitive index on Last alone is taken before a
  // case-insensitive one on "Last;First".
  for (bool exact : {true, false})
    for (bool caseSensitive : {false, true}) {
      std::string name = FindIndexForFields(Fields, caseSensitive, exact);
      if (name != "?") return name;
    }
  return "?";
}

// Case is ignored in the comparison, and a name that matches no index leaves the order as it is
// without an error.
void RovUrevu::SelectIndexByName(const std::string& Name) {
  RefreshIndexDefs();
  for (int i = 0; i < IndexDefs().Count(); ++i) {
    const TIndexDef& def = IndexDefs().Items(i);
    if (AnsiLowerCase(def.Name) != AnsiLowerCase(Name)) continue;
    SwitchIndexKeepingRecord(this, def);
    return;
  }
}

bool RovUrevu::UseIndexForFields(const std::string& Fields) {
  if (Fields.empty() || FQuery->Count() > 0) return false;
  RefreshIndexDefs();
  // Without a master, a table already ordered by the wanted field first needs no switch. The whole
  // of Fields is compared, so a list such as "A;B" goes on to the search below.
  if (!MasterSource() && IndexFieldCount() > 0 &&
      AnsiUpperCase(IndexFields(0)->FieldName()) == AnsiUpperCase(Fields))
    return true;
  TDepthScope depth(FFindDepth);
  std::string wanted = Fields;
  if (MasterSource() && !FIndexIgnoresMaster) {
    // A detail table keeps the master's fields in front of the field sought.
    wanted = Fields.substr(0, Fields.find(';'));
    // Only the first field sought is kept. The loop runs backwards so that putting fields in front
    // keeps their order: with index fields A and B from the master and C sought, wanted grows from
    // "C" to "B;C" to "A;B;C". The minimum keeps the loop within the index fields that exist.
    const int masterCount = std::min(PartCount(MasterFields()), IndexFieldCount());
    for (int i = masterCount - 1; i >= 0; --i) wanted = IndexFields(i)->FieldName() + ";" + wanted;
  }
  const std::string name = IndexNameForFields(wanted);
  if (name == "?") return false;
  // An order set by field names is turned into an index name first, so that both sides of the
  // comparison below are names.
  const std::string current =
      IndexFieldNames().empty() ? IndexName() : IndexNameForFields(IndexFieldNames());
  if (AnsiUpperCase(current) != AnsiUpperCase(name)) {
    // The range applied for the master belongs to the old index's fields, so it is forgotten
    // before the order changes.
    if (MasterSource()) ForgetAppliedRange();
    SelectIndexByName(name);
  }
  return true;
}

bool RovUrevu::UseIndexForSelectedFields(TStrings* Selected) {
  if (!Selected || Selected->Count() == 0) return false;
  const std::string& entry = Selected->Strings(0);
  // Only the first entry counts, up to its first tab: "City\t20\tTown" asks for an index on City.
  return UseIndexForFields(entry.substr(0, entry.find('\t')));
}

// ----- searches and ranges -----

bool RovUrevu::FindIndexValue(const std::string& Text, int FieldIndex) {
  TDepthScope depth(FFindDepth);
  return IncrementalIndexSearch(this, Text, FieldIndex);
}

bool RovUrevu::LocateValue(const std::string& Value, const std::string& FieldName, int MatchType,
                           bool CaseSensitive) {
  TDepthScope depth(FFindDepth);
  return LocateFieldValue(this, Value, FieldName, MatchType, CaseSensitive);
}

// Values are matched in order against the leading index fields, so "smith" fits "SMITH". There
// must be no more values than index fields; FindKeyOrRange checks this before either path gets
// here.
bool RovUrevu::CurrentRecordMatches(const std::vector<Variant>& KeyValues) {
  if (IsEmpty()) return false;
  for (size_t i = 0; i < KeyValues.size(); ++i)
    if (AnsiLowerCase(KeyValues[i].AsString()) !=
        AnsiLowerCase(IndexFields(static_cast<int>(i))->Text()))
      return false;
  return true;
}

bool RovUrevu::FindKeyOrRange(const std::vector<Variant>& KeyValues) {
  if (IndexFieldCount() == 0) return false;
  if (static_cast<int>(KeyValues.size()) > IndexFieldCount()) {
    MessageDlg("Table " + Name() + ": FindKey has too many lookup values for index " + IndexName(),
               mtWarning, {mbOK});
    return false;
  }
  TDepthScope depth(FFindDepth);
  if (IsOnSQLServer(this) && SyncSQLByRange) return FindKeyByRange(KeyValues);
  // A range left by a narrowed search would hide keys outside it, so it is dropped before seeking.
  if (NarrowSearch) CancelRange();
  // A record that already fits is kept without a seek, so among duplicates the table does not jump
  // to another one.
  if (CurrentRecordMatches(KeyValues)) return true;
  try {
    return FindKey(KeyValues);
  } catch (const EConvertError&) {
    // A key the index field cannot hold (letters for a number) is on no record.
    return false;
  }
}

// On a SQL server the table is positioned by a range rather than by a seek.
bool RovUrevu::FindKeyByRange(const std::vector<Variant>& KeyValues) {
  // A range with an end may show just one key, which suits a lookup, but an ordinary search must
  // replace it with an open one even when the current record fits.
  if (CurrentRecordMatches(KeyValues) && !(Bof() && Eof()) && (!HasRangeEnd() || FSeekingLookup))
    return true;
  const std::string first = KeyValues.empty() ? std::string() : KeyValues[0].AsString();
  // An empty first value is never searched for. An ordinary search then shows the whole table
  // again, while a lookup leaves the range alone.
  if (first.empty()) {
    if (!FSeekingLookup) CancelRange();
    return false;
  }
  try {
    // A lookup takes only the records equal to the key; a search takes everything from the key on.
    // Searching "M" where the next value is "Mason" leaves the table on Mason, yet the result is
    // false.
    if (FSeekingLookup)
      SetRange(KeyValues, KeyValues);
    else
      SetRangeFrom(KeyValues);
  } catch (const EConvertError&) {
    return false;
  }
  First();
  return CurrentRecordMatches(KeyValues);
}

void RovUrevu::SetRangeFrom(const std::vector<Variant>& KeyValues) {
  // A pending edit is settled before the range moves the table. The empty second list means the
  // range has no upper end.
  CheckBrowseMode();
  SetRange(KeyValues, {});
}

void RovUrevu::ClearSearchRange() {
  if (!GlobalIntl()->DataAccessFlag() || !IsOnSQLServer(this)) {
    CancelRange();
    return;
  }
  // The layout is read before Close and applied after Open, since reopening would otherwise lose
  // the visible field arrangement. The busy state lasts until the function returns.
  TStringList layout;
  GetVisibleFieldLayout(this, &layout);
  TwwBusyDataSet busy(this);
  CancelRange();
  // A server's cursor is opened anew rather than left to narrow and widen.
  Close();
  Open();
  ApplySelectedFields(this, &layout);
}
