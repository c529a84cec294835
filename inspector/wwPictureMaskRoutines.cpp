/*
 * Keeps picture masks per field as text lines in a component's list, and checks or edits text
 * against a mask. Lookups parse the lines again on each call, so the list is the only stored
 * state. Reading can also write: when the table supplies a mask that differs from the listed one,
 * the getter calls the setter to store it. The text functions build a new TwwPictureValidator per
 * call, so no matching state passes from one key to the next.
 */
#include "inspector/wwPictureMaskRoutines.h"

#include "framework/Beep.h"
#include "framework/Edit.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/db/DataSet.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwPictureMask.h"
#include "inspector/wwStr.h"

namespace {

struct TMaskEntry {
  std::string FieldName;
  std::string Mask;
  bool AutoFill = true;
  bool Flag2 = true;
};

// The calls must stay in this order, since each one moves pos on to the next field. A flag is true
// only for exactly "T"; other text replaces the struct's default of true with false.
TMaskEntry ParseEntry(const std::string& Line) {
  int pos = 1;
  TMaskEntry entry;
  entry.FieldName = GetTokenAt(Line, "\t", pos);
  entry.Mask = GetTokenAt(Line, "\t", pos);
  entry.AutoFill = GetTokenAt(Line, "\t", pos) == "T";
  entry.Flag2 = GetTokenAt(Line, "\t", pos) == "T";
  return entry;
}

// Index of the field's first entry, or -1.
int FindEntry(TStrings* List, const std::string& FieldName) {
  for (int i = 0; i < List->Count(); ++i)
    if (SameText(ParseEntry(List->Strings(i)).FieldName, FieldName)) return i;
  return -1;
}

}  // namespace

// A table's own mask wins over the list's; the list's entry is brought in line with it.
void GetFieldPictureMask(TObject* Component, const std::string& FieldName, bool UseTableMask,
                         std::string& Mask, bool& AutoFill, bool& Flag2) {
  // These defaults stand when the component has no list or the field has no entry.
  Mask.clear();
  AutoFill = Flag2 = true;
  TStrings* list = GetPictureMasksList(Component);
  const int index = list ? FindEntry(list, FieldName) : -1;
  if (index >= 0) {
    const TMaskEntry entry = ParseEntry(list->Strings(index));
    Mask = entry.Mask;
    AutoFill = entry.AutoFill;
    Flag2 = entry.Flag2;
  }
  if (!UseTableMask) return;
  const std::string tableMask = GetTablePictureMask(dynamic_cast<TDataSet*>(Component), FieldName);
  if (tableMask.empty()) return;
  // Only a conflicting entry is rewritten; a field without a listed mask gets no new line here.
  if (!Mask.empty() && Mask != tableMask)
    SetFieldPictureMask(Component, FieldName, tableMask, AutoFill, Flag2, false, false, false);
  Mask = tableMask;
}

void SetFieldPictureMask(TObject* Component, const std::string& FieldName, const std::string& Mask,
                         bool AutoFill, bool Flag2, bool KeepMask, bool KeepAutoFill,
                         bool KeepFlag2) {
  TStrings* list = GetPictureMasksList(Component);
  if (!list) return;
  const std::string tableMask = GetTablePictureMask(dynamic_cast<TDataSet*>(Component), FieldName);
  // The table's mask replaces the caller's, but KeepMask below puts the stored one back over both.
  TMaskEntry entry{FieldName, tableMask.empty() ? Mask : tableMask, AutoFill, Flag2};
  const int index = FindEntry(list, FieldName);
  if (index >= 0) {
    const TMaskEntry existing = ParseEntry(list->Strings(index));
    if (KeepMask) entry.Mask = existing.Mask;
    if (KeepAutoFill) entry.AutoFill = existing.AutoFill;
    if (KeepFlag2) entry.Flag2 = existing.Flag2;
  }
  const std::string line = entry.FieldName + "\t" + entry.Mask + "\t" + BoolToTF(entry.AutoFill) +
                           "\t" + BoolToTF(entry.Flag2);
  // An empty mask removes the entry, so the flags of a field without a mask are not kept.
  if (index >= 0 && entry.Mask.empty())
    list->Delete(index);
  else if (index >= 0)
    list->SetStrings(index, line);
  else if (!entry.Mask.empty())
    list->Add(line);
}

bool IsValidPictureText(const std::string& Mask, const std::string& Text) {
  if (Text.empty()) return true;
  // Works on a copy because matching writes converted characters into the text. Merely incomplete
  // text is not valid here.
  TwwPictureValidator validator(Mask, false);
  std::string copy = Text;
  return validator.ApplyPicture(copy, false) == prComplete;
}

// Returns false when the key is left to the edit's own handling, and true when it was dealt with
// here, with Key set to 0.
bool ApplyPictureMaskKey(TCustomEdit* Control, const std::string& Mask, bool AutoFill, char& Key) {
  const auto key = static_cast<unsigned char>(Key);
  if (key < 32 || key == 255) return false;
  const std::string text = Control->Text();
  const int selStart = Control->SelStart(), selLength = Control->SelLength();
  const int length = static_cast<int>(text.size());
  // Only typing that reaches the end of the text is checked, because the mask is matched from the
  // start and filled in at the end.
  if (selStart + selLength < length) return false;

  std::string candidate = text.substr(0, selStart) + Key + text.substr(selStart + selLength);
  TwwPictureValidator validator(Mask, AutoFill);
  const TwwPicResult result = validator.ApplyPicture(candidate, AutoFill);
  if (result == prComplete || result == prIncomplete) {
    const bool allSelected = selLength == length;
    // Counts the key and any literals filled in. With mask "##/##", text "1" and key 2, the
    // candidate becomes "12/", growth is 2 and the caret goes to 3, after the slash.
    const int growth = static_cast<int>(candidate.size()) - length;
    Control->SetText(candidate);
    if (allSelected)
      Control->SetSelStart(static_cast<int>(candidate.size()));
    else if (selLength == 0)
      Control->SetSelStart(selStart + growth);
    else
      Control->SetSelStart(selStart + 1);
    Control->SetSelLength(0);
  } else if (result == prError) {
    Beep();
  }
  Key = 0;
  return true;
}
