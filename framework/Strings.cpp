/*
 * Implements string lists in two layers. TStrings builds its text, name=value, delimited and
 * stream operations from a few virtual primitives such as Count, Get, Insert, Delete and Clear, so
 * a descendant that supplies those gets the rest. TStringList stores rows of string and object in
 * a vector, overrides the primitives with direct access, and adds sorting and binary search. Its
 * row changes run between Changing and Changed, which raise no events while the update count is
 * above zero, so a BeginUpdate needs its matching EndUpdate. Lookup and ordering both go through
 * the virtual CompareStrings.
 */
#include "framework/Strings.h"

#include <numeric>

#include "framework/Exceptions.h"
#include "framework/Stream.h"
#include "framework/SysUtils.h"

namespace {

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 letters, would
// otherwise be negative and count as blank.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// An empty string gives false; DelimitedText handles the one case where that would be ambiguous.
bool NeedsQuotes(const std::string& S, char Delimiter, char QuoteChar) {
  for (char c : S)
    if (IsBlankOrControl(c) || c == Delimiter || c == QuoteChar) return true;
  return false;
}

// Doubles inner quotes so that ExtractQuoted can tell them from the closing one: a"b becomes
// "a""b".
std::string Quoted(const std::string& S, char QuoteChar) {
  std::string result(1, QuoteChar);
  for (char c : S) {
    result += c;
    if (c == QuoteChar) result += c;
  }
  return result + QuoteChar;
}

// Reads a quoted string starting at the opening quote; a doubled quote stands for one.
std::string ExtractQuoted(const std::string& Text, size_t& Pos, char QuoteChar) {
  // On return Pos is just after the closing quote, or at the end of Text when the quote is not
  // closed. For "a""b",c starting at 0 the result is a"b and Pos is 6, the comma.
  std::string result;
  ++Pos;
  while (Pos < Text.size()) {
    if (Text[Pos] == QuoteChar) {
      if (Pos + 1 < Text.size() && Text[Pos + 1] == QuoteChar) {
        result += QuoteChar;
        Pos += 2;
        continue;
      }
      ++Pos;
      break;
    }
    result += Text[Pos++];
  }
  return result;
}

void SkipBlanks(const std::string& Text, size_t& Pos) {
  while (Pos < Text.size() && IsBlankOrControl(Text[Pos])) ++Pos;
}

}  // namespace

// ----- TStrings -----

int TStrings::Add(const std::string& S) {
  // Taken before the insertion, because the old count is the new row's index.
  const int index = Count();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  const int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Put(int Index, const std::string& S) {
  // Read before Delete removes the row, so that the object stays with the new string.
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  // The first row is saved because the next two writes overwrite it before the second row can
  // receive it.
  const std::string s1 = Get(Index1);
  TObject* o1 = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s1);
  PutObject(Index2, o1);
  EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  const std::string s = Get(CurIndex);
  TObject* object = GetObject(CurIndex);
  Delete(CurIndex);
  // NewIndex counts positions after the removal: moving 0 to 2 in a, b, c leaves b, c, and
  // inserting at 2 gives b, c, a.
  InsertObject(NewIndex, s, object);
  EndUpdate();
}

void TStrings::AddStrings(TStrings* Strings) {
  BeginUpdate();
  for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Clear would empty the source as well, so assigning a list to itself ends here.
  if (source == this) return;
  BeginUpdate();
  Delimiter = source->Delimiter;
  QuoteChar = source->QuoteChar;
  Clear();
  AddStrings(source);
  EndUpdate();
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    const size_t eq = s.find('=');
    // Splits at the first equals sign, so a=b=c has the name a and the value b=c. Entries without
    // one are passed over.
    if (eq != std::string::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::ValueFromIndex(int Index) const {
  const std::string s = Get(Index);
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

std::string TStrings::Values(const std::string& Name) const {
  const int index = IndexOfName(Name);
  // An absent name and a name with an empty value both give an empty string; IndexOfName tells
  // them apart.
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  int index = IndexOfName(Name);
  if (Value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  // A new name first gets an empty row, so that adding and replacing share the Put below.
  if (index < 0) index = Add("");
  Put(index, Name + "=" + Value);
}

std::string TStrings::Text() const {
  std::string result;
  for (int i = 0; i < Count(); ++i) result += Get(i) + "\r\n";
  return result;
}

void TStrings::SetText(const std::string& Value) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  while (start < Value.size()) {
    size_t end = Value.find_first_of("\r\n", start);
    if (end == std::string::npos) end = Value.size();
    Add(Value.substr(start, end - start));
    // Steps over the LF of a CR LF pair, which would otherwise add an empty string. For "a", CR
    // LF, "b", LF, the first break ends at 2 and start becomes 3; after "b" start equals the size
    // 5 and the loop stops with two strings.
    if (end < Value.size() && Value[end] == '\r' && end + 1 < Value.size() &&
        Value[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const {
  // A single empty string would give empty text, which SetDelimitedText reads as no strings; a
  // pair of quotes keeps the difference.
  if (Count() == 1 && Get(0).empty()) return std::string(2, QuoteChar);
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) result += Delimiter;
    const std::string s = Get(i);
    result += NeedsQuotes(s, Delimiter, QuoteChar) ? Quoted(s, QuoteChar) : s;
  }
  return result;
}

void TStrings::SetDelimitedText(const std::string& Value) {
  BeginUpdate();
  Clear();
  size_t pos = 0;
  SkipBlanks(Value, pos);
  while (pos < Value.size()) {
    // A quote opens a quoted string just at the start of an item; inside an unquoted one, as in
    // ab"c, it is an ordinary character.
    if (Value[pos] == QuoteChar) {
      Add(ExtractQuoted(Value, pos, QuoteChar));
    } else {
      const size_t start = pos;
      while (pos < Value.size() && !IsBlankOrControl(Value[pos]) && Value[pos] != Delimiter) ++pos;
      // With the default characters, the text a b, "c,d" gives a, b and c,d. Two delimiters in a
      // row leave pos at start here, which adds an empty string.
      Add(Value.substr(start, pos - start));
    }
    SkipBlanks(Value, pos);
    if (pos < Value.size() && Value[pos] == Delimiter) {
      if (pos + 1 == Value.size()) Add("");  // a final delimiter ends an empty string
      ++pos;
      SkipBlanks(Value, pos);
    }
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  TStringList copy;
  // Working on a copy leaves this list's Delimiter and QuoteChar alone. The cast is needed because
  // Assign takes a non-const pointer; the source is just read. The copy has OwnsObjects false, so
  // its end does not free the shared objects.
  copy.Assign(const_cast<TStrings*>(this));
  copy.Delimiter = ',';
  copy.QuoteChar = '"';
  return copy.DelimitedText();
}

void TStrings::SetCommaText(const std::string& Value) {
  // SetDelimitedText reads the two fields, so they are switched for the call and then put back.
  const char delimiter = Delimiter, quote = QuoteChar;
  Delimiter = ',';
  QuoteChar = '"';
  SetDelimitedText(Value);
  Delimiter = delimiter;
  QuoteChar = quote;
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream stream(FileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TStrings::SaveToFile(const std::string& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TStrings::LoadFromStream(TStream* Stream) {
  std::string bytes(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
  Stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // The mark would otherwise become part of the first string. With fewer than three bytes compare
  // uses what is there and reports a difference.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  SetText(bytes);
}

void TStrings::SaveToStream(TStream* Stream) {
  const std::string text = Text();
  Stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::BeginUpdate() {
  // Called while the count is still 0, so that Changing in TStringList can still raise its event;
  // nested calls just count.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // The count drops to 0 before the call, so that Changed raises its event, once for the whole
  // group. A call without an open BeginUpdate does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
  return AnsiCompareText(S1, S2);
}

// ----- TStringList -----

void TStringList::CheckIndex(int Index, int Limit) const {
  // Limit is exclusive: access passes Count(), insertion Count() + 1 so that the index just past
  // the end appends.
  if (Index < 0 || Index >= Limit)
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index, Count());
  return FList[Index].String;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index, Count());
  return FList[Index].Object;
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int index = Count();
  // Find sets index to the place for S even when it returns false; an unsorted list keeps Count()
  // and appends.
  if (FSorted && Find(S, index)) {
    // The existing row keeps its object and AObject is not stored. With dupAccept the new row goes
    // in front of its equals.
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  // A position chosen by the caller could break the order that Find's binary search depends on.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index, Count() + 1);
  InsertItem(Index, S, AObject);
}

// Expects an Index from 0 to Count() that fits the sort order; both callers settle that first.
void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, TStringItem{S, AObject});
  Changed();
}

void TStringList::Put(int Index, const std::string& S) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(Index, Count());
  Changing();
  FList[Index].String = S;
  Changed();
}

// Allowed on a sorted list, since objects play no part in the order.
void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index, Count());
  Changing();
  FList[Index].Object = AObject;
  Changed();
}

TStringList::~TStringList() {
  if (OwnsObjects)
    for (TStringItem& item : FList) delete item.Object;
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count());
  Changing();
  TObject* owned = OwnsObjects ? FList[Index].Object : nullptr;
  FList.erase(FList.begin() + Index);
  // Freed after the row is gone, so a destructor that looks at the list does not meet a dangling
  // pointer.
  delete owned;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<TStringItem> rows;
  // Empties the list before the objects are freed, so their destructors see no rows that point to
  // freed objects.
  rows.swap(FList);
  if (OwnsObjects)
    for (TStringItem& item : rows) delete item.Object;
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, Count());
  CheckIndex(Index2, Count());
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

int TStringList::IndexOf(const std::string& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

// The rows must be in CompareStrings order. Looking for e in b, d, f: middle 1 (d) is below, so
// low is 2; middle 2 (f) is not, so high is 2. The result is false with Index 2.
bool TStringList::Find(const std::string& S, int& Index) const {
  int low = 0, high = Count();
  while (low < high) {  // the first position whose string is not below S
    const int middle = (low + high) / 2;
    if (CompareStrings(FList[middle].String, S) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  Index = low;
  return low < Count() && CompareStrings(FList[low].String, S) == 0;
}

void TStringList::Sort() {
  CustomSort([](TStringList* List, int Index1, int Index2) {
    return List->CompareStrings(List->FList[Index1].String, List->FList[Index2].String);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (FSorted || Count() < 2) return;
  // Compare receives row indexes into FList, so the rows must stay put during the sort. The
  // indexes are sorted instead: c, a, b gives 1, 2, 0, from which the new rows are built. Equal
  // rows keep their order.
  std::vector<int> order(FList.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return Compare(this, a, b) < 0; });
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(FList[i]);
  Changing();
  FList.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // Sort must come before the flag is set, because CustomSort returns at once on a sorted list.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  if (FSorted) {
    // The old order may be wrong under the new comparison. The flag is lowered because CustomSort
    // skips a sorted list.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  return FCaseSensitive ? S1.compare(S2) : AnsiCompareText(S1, S2);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
