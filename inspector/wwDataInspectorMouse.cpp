// The mouse and the focus in the inspector: row selection, the expand button, the check
// box, clicks passed through to the placed editor, sizing the caption column and single
// rows by dragging, the wheel, and entering and leaving the inspector.

#include <algorithm>
#include <cstdlib>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/ScopeExit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorDataLink.h"
#include "inspector/wwFocus.h"
#include "inspector/wwInspectorComboBox.h"
#include "inspector/wwInspectorEdit.h"

// ----- pressing -----------------------------------------------------------------------------

void TwwDataInspector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  HideCellHint();
  int col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  // Where the press is in the inspector's own coordinates (mirrored right to left).
  const int x = LayoutX(X);
  if (!IsActiveInspector() && !(col == 0 && row == Row())) {
    if (FHasFocus) FMouseFocusing = true;
    const bool focused = EnsureFocused();
    FMouseFocusing = false;
    if (!focused) return;
  }
  if ((col < 0 && row < 0) || Shift.Contains(ssDouble)) {
    FDataLink->UpdateRecord();
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  // A press on the shared combo soon after this one is a double click.
  if (FDefaultCombo) FDefaultCombo->LastClickTime = Application->MessageTime();
  TwwInspectorItem* item = GetItemByRow(row);
  if (col == 0 && item && item->Items()->Count() > 0) {
    const TPoint pt = item->ExpandButtonPoint;
    if (std::abs(x - pt.X) <= 4 && std::abs(Y - pt.Y) <= 4)
      return PressExpandButton(item, Button, Shift, X, Y);
  }
  if (col >= ColCount() || (Sizing(X, Y) && InCaptionSizeZone(x))) {
    FDataLink->UpdateRecord();
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    // Only the caption column's edge is sized.
    if (FGridState == gsColSizing && !InCaptionSizeZone(x)) {
      TGridDrawInfo info;
      CalcDrawInfo(info);
      DrawSizingLine(info);
      FGridState = gsNormal;
    }
    return;
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  if (col > 0 && col != Col() && HasRecordColumns()) {
    ShowRecordOfColumn(col, row);
    return;
  }
  const bool otherValueCell = col > 0 && (col != Col() || row != Row());
  const int top = TopRow();
  MoveToCell(col == 0 ? Col() : std::min(col, ColCount() - 1), row);
  // A row shown in part scrolls into view as it is pressed: the press goes to its editor
  // where the row now is, at the same distance from the left.
  if (otherValueCell && FCurrentEditor && FCurrentEditor->Visible())
    PassClickToEditor(X,
                      TopRow() == top ? Y : FCurrentEditor->Top() + FCurrentEditor->Height() / 2);
  if (col > 0 && IsCheckBoxRow(row)) {
    TRect box = GetCheckBoxRect(CellRect(col, row));
    InflateRect(box, 1, 1);
    if (PtInRect(box, Point(x, Y))) {
      ToggleCheckItem(GetItemByRow(row));
      InvalidateCellArea(row, col);
    }
  }
}

// A press in another record's column makes that record current, on the row pressed.
void TwwDataInspector::ShowRecordOfColumn(int ACol, int ARow) {
  if (FCurrentEditor) {
    if (FCurrentEditor->Focused() && CanFocus()) SetFocus();
    DropCurrentEditor();
  }
  FDataColRow = ARow;
  TScopeExit restore([this] { FDataColRow = -1; });
  FDataLink->UpdateRecord();
  FDataLink->MoveBy(ACol - Col());
}

void TwwDataInspector::PressExpandButton(TwwInspectorItem* Item, TMouseButton Button,
                                         TShiftState Shift, int X, int Y) {
  MoveToCell(Col(), GetRowOfItem(Item));
  if (UsesDefaultEditor())
    ShowEditor();
  else
    HideEditor();
  if (Item->Expanded())
    CollapseItem(Item);
  else
    ExpandItem(Item);
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

// The press that selects a row also acts on the part of its editor under the mouse.
void TwwDataInspector::PassClickToEditor(int X, int Y) {
  const TPoint inEditor{X - FCurrentEditor->Left(), Y - FCurrentEditor->Top()};
  TControl* child = FCurrentEditor->ControlAtPos(inEditor, false, true);
  if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->Enabled()) {
    const intptr_t at = PointToLParam(inEditor.X - windowed->Left(), inEditor.Y - windowed->Top());
    windowed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
    windowed->Perform(WM_LBUTTONUP, 0, at);
    return;
  }
  FCurrentEditor->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(inEditor.X, inEditor.Y));
}

// ----- sizing -------------------------------------------------------------------------------

// Columns size at their right edges anywhere in the column; rows only at their lower edges
// within the caption column, and only rows whose item is resizeable.
void TwwDataInspector::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                       int& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  Index = -1;
  X = LayoutX(X);
  const TGridOptions grid = TCustomGrid::Options();
  if (!grid.Contains(goColSizing) && !grid.Contains(goRowSizing)) return;
  auto scan = [&](const TGridAxisDrawInfo& Axis, int Pos, int Zone, TGridState Found,
                  const std::function<bool(int)>& Sizeable) {
    const int lineWidth = Axis.EffectiveLineWidth;
    const int zone = std::max(Zone, lineWidth);
    const int back = lineWidth < Zone ? (Zone - lineWidth) / 2 : 0;
    int line = Axis.FixedBoundary;
    for (int i = Axis.FirstGridCell; i < Axis.GridCellCount && line < Axis.GridBoundary; ++i) {
      line += Axis.GetExtent(i);
      if (Pos >= line - back && Pos < line - back + zone) {
        if (!Sizeable(i)) return false;
        State = Found;
        SizingPos = line;
        SizingOfs = line - Pos;
        Index = i;
        return true;
      }
      line += lineWidth;
    }
    return false;
  };
  if (FOptions.Contains(ovColumnResize) && grid.Contains(goColSizing)) {
    const TGridAxisDrawInfo& h = FixedInfo.Horz;
    if (scan(h, X, 7, gsColSizing, [](int) { return true; })) return;
    const int back = (7 - h.EffectiveLineWidth) / 2;
    if (h.FullVisBoundary == h.GridExtent && X >= h.GridExtent - back && X <= h.GridExtent) {
      State = gsColSizing;
      SizingPos = h.GridExtent;
      SizingOfs = h.GridExtent - X;
      Index = h.LastFullVisibleCell + 1;
      return;
    }
  }
  if (FOptions.Contains(ovRowResize) && grid.Contains(goRowSizing) && X < ColWidths(0)) {
    scan(FixedInfo.Vert, Y, 5, gsRowSizing, [this](int ARow) {
      const TwwInspectorItem* item = GetItemByRow(ARow);
      return item && item->Resizeable;
    });
  }
}

void TwwDataInspector::WMSetCursor(TMessage& Message) {
  const TPoint p = ScreenToClient(GetCursorPos());
  TGridState state = FGridState;
  if (state == gsNormal) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int index = -1, pos = 0, ofs = 0;
    CalcSizingState(p.X, p.Y, state, index, pos, ofs, info);
  }
  if (state == gsColSizing && !InCaptionSizeZone(LayoutX(p.X))) return;
  TCustomGrid::WMSetCursor(Message);
}

void TwwDataInspector::MouseMove(TShiftState Shift, int X, int Y) {
  if (FGridState != gsColSizing) {
    TCustomGrid::MouseMove(Shift, X, Y);
    UpdateCellHint(X, Y);
    return;
  }
  // The caption column follows the mouse while its edge is dragged.
  const int width = FSizingPos;
  if (width > 1) {
    const int before = FCaptionWidth;
    SetCaptionWidth(width);
    if (FCaptionWidth != before) CalcColWidths();
  }
  FSizingPos = LayoutX(X) + FSizingOfs;
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TwwDataInspector::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  switch (FGridState) {
    case gsColSizing: FinishColumnSizing(LayoutX(X)); break;
    case gsRowSizing: FinishRowSizing(Button, Shift, X, Y); return;
    case gsSelecting:
    case gsRowMoving:
    case gsColMoving: TCustomGrid::MouseUp(Button, Shift, X, Y); return;
    case gsNormal: break;
  }
  FGridState = gsNormal;
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TwwDataInspector::FinishColumnSizing(int X) {
  const int width = X + FSizingOfs;
  FGridState = gsNormal;
  if (width > 1) {
    SetCaptionWidth(width);
    CalcColWidths();
  }
  Invalidate();  // takes the sizing line away
}

void TwwDataInspector::FinishRowSizing(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int index = FSizingIndex;
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  if (FCurrentEditor && FCurrentEditor->CanFocus()) FCurrentEditor->SetFocus();
  if (index < 0 || index >= RowCount()) return;
  const int height = std::max(RowHeights(index), FMinRowHeight);
  if (TwwInspectorItem* item = GetItemByRow(index)) item->SetCellHeight(height);
  SetRowHeights(index, height);
  InvalidateRow(index);
}

// ----- the wheel ----------------------------------------------------------------------------

bool TwwDataInspector::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  return true;
}

bool TwwDataInspector::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  Perform(WM_VSCROLL, SB_LINEUP, 0);
  return true;
}

// ----- focus --------------------------------------------------------------------------------

void TwwDataInspector::CMEnter(TMessage& Message) {
  TCustomGrid::CMEnter(Message);
  FHasFocus = true;
  if (SetFocusTabStyle == itsResetActiveItem && RowCount() > FirstDataRow(0))
    MoveToCell(Col(), FirstDataRow(0));
  InvalidateRow(Row());
  InstallKeyHook();
}

void TwwDataInspector::CMExit(TMessage& Message) {
  RemoveKeyHook();
  try {
    CommitCurrentEditor();
  } catch (...) {
    if (CanTakeFocus(this)) SetFocus();
    throw;
  }
  TCustomGrid::CMExit(Message);
  FHasFocus = false;
  InvalidateRow(Row());
}

void TwwDataInspector::DoExit() {
  DropCurrentEditor();
  if (InplaceEditor()) InplaceEditor()->Hide();
  TCustomGrid::DoExit();
}
