// An option inspector to place in a data grid, made where the grid's header is not included.

#include "inspector/wwDataInspector.h"

TWinControl* MakeOneRowInspector(TWinControl* Parent) {
  auto* inspector = new TwwDataInspector(Parent->Owner());
  inspector->SetParent(Parent);
  inspector->SetBounds(0, 0, 150, 100);
  inspector->SetCaptionWidth(60);
  inspector->SetDefaultRowHeight(20);
  TwwInspectorItem* item = inspector->Items()->Add();
  item->SetCaption("Name");
  item->SetEditText("cam");
  inspector->RebuildRows();
  return inspector;
}
