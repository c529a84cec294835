// The column objects of the data grid and the Selected entry tokens they read.

#include "grid/wwGridColumn.h"

#include <algorithm>
#include <vector>

#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwCustomDBGrid.h"
#include "inspector/wwDataRoutines.h"

namespace {

// Tokens by index: 1 is the display width, 2 the label, 3 the read-only flag and 4 the group
// title. Token 0 is carried through unchanged.
constexpr int EntryTokens = 5;

// Short entries are padded with empty tokens, so indexes 0 to 4 exist even for an empty entry; a
// longer entry keeps its extra tokens.
std::vector<std::string> EntryTokensOf(const std::string& Entry) {
  std::vector<std::string> tokens = SplitEntry(Entry, '\t');
  tokens.resize(std::max<size_t>(tokens.size(), EntryTokens));
  return tokens;
}

}  // namespace

// The result holds at least one piece: an empty text gives one empty piece, and "a;;b" split at
// ";" gives "a", "" and "b". Callers may therefore read piece 0 unchecked.
std::vector<std::string> SplitEntry(const std::string& Text, char Delimiter) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = Text.find(Delimiter, start);
    pieces.push_back(Text.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

// An entry that isn't found reads as "", the same as an empty token. Token isn't checked here, so
// callers must keep it within 0 to 4.
std::string GetSelectedEntryToken(TStrings* List, const std::string& FieldName, int Token) {
  int index = 0;
  if (!FindSelectedEntry(List, FieldName, index)) return "";
  return EntryTokensOf(List->Strings(index))[Token];
}

void SetSelectedEntryToken(TStrings* List, int Index, const std::string& Text, int Token) {
  // Token 0 is refused along with indexes out of range, and the list then stays untouched.
  if (!List || Index < 0 || Index >= List->Count() || Token < 1 || Token >= EntryTokens) return;
  std::vector<std::string> tokens = EntryTokensOf(List->Strings(Index));
  tokens[Token] = Text;
  // The read-only flag is written even when it was missing, so that a group title after it keeps
  // its place. Setting token 2 of "Name\t20" to "Full" stores "Name\t20\tFull\tF", with no
  // trailing tab for the empty group.
  if (tokens[3].empty()) tokens[3].push_back('F');
  std::string entry = tokens[0] + '\t' + tokens[1] + '\t' + tokens[2] + '\t' + tokens[3];
  if (!tokens[4].empty()) entry += '\t' + tokens[4];
  List->SetStrings(Index, entry);
}

void SetSelectedEntryToken(TStrings* List, const std::string& FieldName, const std::string& Text,
                           int Token) {
  int index = 0;
  if (FindSelectedEntry(List, FieldName, index)) SetSelectedEntryToken(List, index, Text, Token);
}

// ----- TwwColumn -----

TwwColumn::TwwColumn(TwwCustomDBGrid* AGrid, const std::string& AFieldName)
    : FFieldName(AFieldName), FGrid(AGrid) {}

std::string TwwColumn::SelectedToken(int Token) const {
  if (IsDefaultColumn()) return "";
  return GetSelectedEntryToken(FGrid->Selected(), FFieldName, Token);
}

// Just an exact "T" makes the column read-only; a missing entry or flag leaves it editable.
bool TwwColumn::ReadOnly() const { return SelectedToken(3) == "T"; }

std::string TwwColumn::GroupHeaderName() const { return SelectedToken(4); }

namespace {

// The dataset's field of that name when the grid shows the dataset's fields.
TField* TFieldOf(TwwCustomDBGrid* Grid, const std::string& FieldName) {
  if (FieldName.empty() || !Grid->UseTFields()) return nullptr;
  TDataSource* source = Grid->DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  return dataSet ? dataSet->FindField(FieldName) : nullptr;
}

}  // namespace

// The dataset field's label wins over the entry's, which serves when TFieldOf gives null.
std::string TwwColumn::DisplayLabel() const {
  if (TField* field = TFieldOf(FGrid, FFieldName)) return field->DisplayLabel();
  return SelectedToken(2);
}

int TwwColumn::DisplayWidth() const {
  if (IsDefaultColumn()) return 0;
  if (TField* field = TFieldOf(FGrid, FFieldName)) return field->DisplayWidth();
  int width = 0;
  if (TryStrToInt(SelectedToken(1), width)) return width;
  // A width that is no number: the field's own, as the layout pass takes it.
  TDataSource* source = FGrid->DataSource();
  // This lookup doesn't ask UseTFields, unlike TFieldOf, so it can find a field where that
  // returned null.
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  TField* field = dataSet ? dataSet->FindField(FFieldName) : nullptr;
  return field ? field->DisplayWidth() : 0;
}

void TwwColumn::SetFooterText(const std::string& Value) {
  // An unchanged text returns early, which spares the grid a footer repaint.
  if (IsDefaultColumn() || Value == FFooterText) return;
  FFooterText = Value;
  FGrid->InvalidateFooter();
}
