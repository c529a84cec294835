#pragma once
// TwwColumnTextRoute: what the data grid finds out about a column before it can give a cell's
// text (its control type, the control over its cells, whether it holds a memo), none of which
// depends on the record, so that a run over many records (an export) finds it once a column.

class TField;
class TwwDBCustomEdit;
class TwwRadioGroup;

struct TwwColumnTextRoute {
  enum TKind { ckNone, ckRichText, ckMemo, ckUrlLink, ckEdit, ckRadioGroup, ckField };
  TField* Field = nullptr;
  TKind Kind = ckNone;
  // The control that maps the stored value to the shown one (ckEdit, ckRadioGroup).
  TwwDBCustomEdit* Edit = nullptr;
  TwwRadioGroup* Group = nullptr;
};
