/*
 * Builds an inspector tree from a flat list of rows in tree order, finding each row's parent from
 * its level. Rows are appended to the tree's items within one update.
 */
#include "shell/OptionTreeBuilder.h"

namespace {

void FillPickList(TwwInspectorPickList& pickList, const TOptionRow& row) {
  switch (row.Editor) {
    case TOptionEditor::CheckBox: pickList.DisplayAsCheckbox = true; break;
    case TOptionEditor::PickList:
      pickList.Style = row.ListOnly ? csDropDownList : csDropDown;
      pickList.MapList = row.MapList;
      break;
    // Other editors get no pick-list entries, even if the row has a List.
    default: return;
  }
  for (const std::string& entry : row.List) pickList.Items()->Add(entry);
}

void FillItem(TwwInspectorItem& item, const TOptionRow& row, const TOptionHandlerLookup& handlers) {
  item.SetCaption(row.Caption);
  item.SetTagString(row.TagString);
  item.SetEditText(row.Default);
  FillPickList(*item.PickList(), row);
  item.ReadOnly = row.ReadOnly;
  item.DisableDefaultEditor = row.DisableDefaultEditor;
  item.Tag = row.Tag;
  item.SetVisible(row.Visible);
  item.SetExpanded(row.Expanded);
  // Attached after SetEditText, so setting the design text cannot reach this handler.
  if (!row.Handler.empty() && handlers) item.OnItemChanged = handlers(row.Handler);
}

}  // namespace

void BuildOptionTree(TwwInspectorTree& Tree, const std::vector<TOptionRow>& Rows,
                     const TOptionHandlerLookup& Handlers) {
  Tree.BeginUpdate();
  // parents[n] holds the children of the last row of level n - 1.
  std::vector<TwwInspectorCollection*> parents = {Tree.Items()};
  for (const TOptionRow& row : Rows) {
    // Cuts the path back to this row's parent: after levels 0, 1, 2 it has four entries, and a
    // level 1 row cuts it to two. A row more than one level deeper than the last would get a null
    // parent.
    parents.resize(row.Level + 1);
    TwwInspectorItem* item = parents.back()->Add();
    FillItem(*item, row, Handlers);
    parents.push_back(item->Items());
  }
  Tree.EndUpdate(true);
}
