// The keyboard in TCustomGrid: arrows, pages, Home and End move the current cell (Shift
// extends the selection with goRangeSelect), Tab steps through the tab-stop columns with
// goTabs, and the grid holds on to the keys it uses instead of leaving them to the form.

#include <algorithm>

#include "framework/Grids.h"
#include "framework/InplaceEdit.h"
#include "framework/Keyboard.h"

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
  Message.Result = DLGC_WANTARROWS;
  if (FOptions.Contains(goRowSelect)) return;
  if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
  if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0 || !CanGridAcceptKey(Key, Shift)) return;
  const bool ctrl = Shift.Contains(ssCtrl);
  const bool rowSelect = FOptions.Contains(goRowSelect);
  bool moveAnchor = !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect));
  TGridCoord target = FCurrent;
  // Page keys scroll the view along with the current row.
  TGridCoord topLeft = FTopLeft;
  switch (Key) {
    case VK_UP: --target.Y; break;
    case VK_DOWN: ++target.Y; break;
    case VK_PRIOR:
      target.Y -= VisibleRowCount();
      topLeft.Y -= VisibleRowCount();
      break;
    case VK_NEXT:
      target.Y += VisibleRowCount();
      topLeft.Y += VisibleRowCount();
      break;
    case VK_HOME:
      if (ctrl || rowSelect) target.Y = FFixedRows;
      if (!rowSelect) target.X = FFixedCols;
      break;
    case VK_END:
      if (ctrl || rowSelect) target.Y = FRowCount - 1;
      if (!rowSelect) target.X = FColCount - 1;
      break;
    case VK_LEFT:
      if (rowSelect)
        --topLeft.X;
      else
        --target.X;
      break;
    case VK_RIGHT:
      if (rowSelect)
        ++topLeft.X;
      else
        ++target.X;
      break;
    case VK_TAB:
      if (Shift.Contains(ssAlt) || !FOptions.Contains(goTabs) || rowSelect) return;
      target = NextTabCell(!Shift.Contains(ssShift));
      moveAnchor = true;
      break;
    case VK_F2:
      if (FOptions.Contains(goEditing)) SetEditorMode(true);
      return;
    default: return;
  }
  target.X = std::clamp(target.X, FFixedCols, FColCount - 1);
  target.Y = std::clamp(target.Y, FFixedRows, FRowCount - 1);
  MoveTopLeft(topLeft.X, topLeft.Y);
  if (target != FCurrent) FocusCell(target.X, target.Y, moveAnchor);
}

// The next (or previous) cell in a column with a tab stop, wrapping from the end of a row to
// the start of the next and from the last row to the first; the current column again when
// no other has one.
TGridCoord TCustomGrid::NextTabCell(bool Forward) const {
  TGridCoord cell = FCurrent;
  do {
    if (Forward) {
      if (++cell.X >= FColCount) {
        cell.X = FFixedCols;
        if (++cell.Y >= FRowCount) cell.Y = FFixedRows;
      }
    } else if (--cell.X < FFixedCols) {
      cell.X = FColCount - 1;
      if (--cell.Y < FFixedRows) cell.Y = FRowCount - 1;
    }
  } while (!TabStops(cell.X) && cell.X != FCurrent.X);
  return cell;
}

// The focus coming back from the editor (which hid) leaves the editor alone.
void TCustomGrid::WMSetFocus(TMessage& Message) {
  TCustomControl::WMSetFocus(Message);
  InvalidateGridRect(Selection());
  if (!FInplaceEdit || Message.FocusedWnd() != FInplaceEdit) UpdateEdit();
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
  TCustomControl::WMKillFocus(Message);
  InvalidateGridRect(Selection());
}
