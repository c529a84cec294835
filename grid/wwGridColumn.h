#pragma once
// What the data grid knows about its columns: the column object of a shown field (read-only
// mark, group, title, width and footer text, read from the field or the grid's Selected list),
// the per-column cache of cell-control information, and the routines that read and rewrite
// one token of a Selected entry (field name TAB width TAB title TAB read-only flag TAB group).

#include <string>
#include <vector>

#include "framework/Object.h"

class TStrings;
class TWinControl;
class TwwCustomDBGrid;

// The pieces of Text between the delimiters, the last one always (an empty text is one empty
// piece): the tokens of Selected entries (TAB), ControlType entries (";") and titles ("~").
std::vector<std::string> SplitEntry(const std::string& Text, char Delimiter);

// The token k (0 field name, 1 width, 2 title, 3 read-only flag, 4 group name) of the entry
// naming FieldName (ignoring case); empty when there is no such entry or token.
std::string GetSelectedEntryToken(TStrings* List, const std::string& FieldName, int Token);
// Rewrites the entry with token k (1 to 4) replaced: field name, width, title and read-only
// flag (a missing flag written as "F"), then TAB and the group name only when there is one.
void SetSelectedEntryToken(TStrings* List, int Index, const std::string& Text, int Token);
void SetSelectedEntryToken(TStrings* List, const std::string& FieldName, const std::string& Text,
                           int Token);

// One shown field of a grid. The grid's default column has no field name and answers empty,
// 0 or false everywhere.
class TwwColumn : public TObject {
  FW_CLASS(TwwColumn, TObject)
 public:
  TwwColumn(TwwCustomDBGrid* AGrid, const std::string& AFieldName);

  const std::string& FieldName() const { return FFieldName; }
  TwwCustomDBGrid* Grid() const { return FGrid; }

  // Marked "T" in the column's Selected entry.
  bool ReadOnly() const;
  // Adjacent columns with the same non-empty name share a header band.
  std::string GroupHeaderName() const;
  // The field's label with UseTFields and such a field; else the Selected entry's title.
  std::string DisplayLabel() const;
  // In widths of "0": the field's with UseTFields and such a field, else the Selected entry's;
  // an entry whose width is no number reads as the field's display width.
  int DisplayWidth() const;

  const std::string& FooterText() const { return FFooterText; }
  void SetFooterText(const std::string& Value);

 private:
  std::string SelectedToken(int Token) const;
  bool IsDefaultColumn() const { return FFieldName.empty(); }

  std::string FFieldName;
  TwwCustomDBGrid* FGrid;
  std::string FFooterText;
};

// The control type of one grid column, from the effective "ControlType" list, and the control
// that its cells show.
class TwwCacheColInfoItem : public TObject {
  FW_CLASS(TwwCacheColInfoItem, TObject)
 public:
  TWinControl* Control = nullptr;
  std::string ControlType;
  std::string Parameters;
  // Copies of the control paint in every row, not only the current one ("T" as the
  // entry's second parameter).
  bool AlwaysPaint = false;
  bool WhiteBackground = true;
};
