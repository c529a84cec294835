// Scrolling the inspector's rows: the grid's vertical bar inside an update bracket, with the
// row's editor control kept on its row.

#include "framework/Form.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorEdit.h"

void TwwDataInspector::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  // The inspector scrolls vertically only: ssBoth reaches the grid as ssVertical and ssHorizontal
  // as ssNone, while FScrollBars keeps the value that was asked for.
  TCustomGrid::SetScrollBars(Value == ssVertical || Value == ssBoth ? ssVertical : ssNone);
  if (HandleAllocated()) RecreateWnd();
}

void TwwDataInspector::WMVScroll(TMessage& Message) {
  const int top = TopRow();
  const int code = ScrollCode(Message.WParam);
  BeginUpdate();
  // The end of a thumb drag closes the bracket and redraws just the current row, without the
  // top-row comparison below.
  if (code == SB_ENDSCROLL && FThumbTracking) {
    TCustomGrid::WMVScroll(Message);
    SetTabStop(true);
    FThumbTracking = false;
    EndUpdate(false);
    InvalidateRow(Row());
    return;
  }
  if (code == SB_THUMBTRACK) FThumbTracking = true;
  SetTabStop(false);
  try {
    TCustomGrid::WMVScroll(Message);
  } catch (...) {
    // An exception must restore the tab stop and close the update bracket before it travels on, or
    // the grid would stay locked.
    SetTabStop(true);
    EndUpdate(false);
    throw;
  }
  SetTabStop(true);
  EndUpdate(false);
  if (TopRow() == top) return;
  if (UsesDefaultEditor())
    ShowEditor();
  else
    HideEditor();
  Invalidate();
  Update();
}

void TwwDataInspector::TopLeftChanged() {
  HideCellHint();
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
  if (!FCurrentEditor) return;
  const int lastFullRow = TopRow() + VisibleRowCount() - 1;
  // One row past the last full one may be partly visible and keeps its editor: with top row 3 and
  // 5 visible rows, row 8 does and row 9 does not.
  if (Row() < TopRow() || Row() > lastFullRow + 1) {
    if (FCurrentEditor->Focused() && CanFocus()) SetFocus();
    FCurrentEditor->Hide();
    return;
  }
  FCurrentEditor->SetBoundsRect(GetCustomControlRect(Col(), Row()));
  FCurrentEditor->Show();
  if (FHasFocus && FCurrentEditor->CanFocus()) FCurrentEditor->SetFocus();
}
