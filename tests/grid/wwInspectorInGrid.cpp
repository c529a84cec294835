// An option inspector to place in a data grid or to hold a check box, made where the grid's
// header is not included.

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

// Makes Control the editor control of the inspector's first row.
void SetFirstRowControl(TWinControl* Inspector, TWinControl* Control) {
  auto* inspector = static_cast<TwwDataInspector*>(Inspector);
  inspector->Items()->Items(0)->SetCustomControl(Control);
  inspector->RebuildRows();
}
