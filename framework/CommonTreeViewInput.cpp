// The common tree control's own handling of the mouse, the keys and its scroll bar.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "framework/CommonTreeView.h"
#include "framework/Keyboard.h"
#include "framework/SystemMetrics.h"

void TCommonTreeView::WndProc(TMessage& Message) {
  // The watch comes first because it swallows small moves while a press may still become a drag.
  // The wheel is kept from the scroll bar's routing because its position is in screen coordinates,
  // while RouteToScrollBar expects client ones.
  if (FDragArmed && WatchForDrag(Message)) return;
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      RouteToScrollBar(Message))
    return;
  TWinControl::WndProc(Message);
}

bool TCommonTreeView::WatchForDrag(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      TPoint p{Message.XPos(), Message.YPos()};
      // Both distances must stay below the threshold for the move to be swallowed: with a
      // threshold of 4, a move of 3 by 3 is held back and one of 3 by 4 starts the drag.
      if (std::abs(p.X - FDragFrom.X) < GetSystemMetrics(SM_CXDRAG) &&
          std::abs(p.Y - FDragFrom.Y) < GetSystemMetrics(SM_CYDRAG))
        return true;
      // The watch is ended and the capture given up before the owner is told, so messages handled
      // during TVN_BEGINDRAG no longer meet an armed drag. The pending label edit is dropped too,
      // as the press has turned into a drag.
      HTREEITEM item = std::exchange(FDragArmed, nullptr);
      FEditArmed = nullptr;
      SetMouseCapture(false);
      NMTREEVIEW nm;
      nm.itemNew.hItem = item;
      nm.itemNew.lParam = GetItemParam(item);
      nm.ptDrag = FDragFrom;
      Notify(nm.hdr, TVN_BEGINDRAG);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      // False lets the release go on to DefaultHandler, where the same click may still open the
      // label editor.
      FDragArmed = nullptr;
      SetMouseCapture(false);
      return false;
    default: return false;
  }
}

bool TCommonTreeView::IsScrollBarMessage(const TMessage& Message) const {
  // Adding the border turns client coordinates into the window coordinates of ScrollBarRect: with
  // a border of 2, client x 100 is tested as 102.
  int b = BorderWidth();
  return ScrollBarShown() && PtInRect(ScrollBarRect(), {Message.XPos() + b, Message.YPos() + b});
}

// The bar lies outside the client area: a press on it belongs to it until the release, and
// the pointer passing over it means nothing to the items.
bool TCommonTreeView::RouteToScrollBar(TMessage& Message) {
  const int b = BorderWidth();
  return FVertBar.RouteMouse(Message.Msg, {Message.XPos() + b, Message.YPos() + b}, ScrollBarRect(),
                             ScrollBarShown());
}

void TCommonTreeView::DefaultHandler(TMessage& Message) {
  TPoint p{Message.XPos(), Message.YPos()};
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Read before SetFocus, so that the click that brings the focus to the tree does not also
      // arm label editing.
      bool wasFocused = Focused();
      if (!wasFocused && CanFocus()) SetFocus();
      LeftButtonDown(p, Message.Msg == WM_LBUTTONDBLCLK, wasFocused);
      break;
    }
    case WM_LBUTTONUP: {
      // A click on the label of the item that was already selected edits the label.
      HTREEITEM armed = std::exchange(FEditArmed, nullptr);
      unsigned flags;
      // The release must still be over the label of the item that was armed; moving off it before
      // letting go drops the edit.
      if (armed && HitTest(p, flags) == armed && (flags & TVHT_ONITEMLABEL)) EditLabel(armed);
      break;
    }
    case WM_RBUTTONUP: {
      NMHDR header;
      Notify(header, NM_RCLICK);
      break;
    }
    case WM_MOUSEMOVE:
      if (HasStyle(TVS_TRACKSELECT)) {
        unsigned flags;
        HTREEITEM item = HitTest(p, flags);
        ChangeHotItem(flags & TVHT_ONITEM ? item : nullptr);
      }
      break;
    case WM_KEYDOWN: NavigateByKey(static_cast<uint16_t>(Message.WParam)); break;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateItem(FSelection); break;
    case WM_VSCROLL:
      // Line and page steps are passed on without a limit, so SetTopRow may be asked for a row
      // before the first or past the last.
      switch (ScrollCode(Message.WParam)) {
        case SB_LINEUP: SetTopRow(FTopRow - 1); break;
        case SB_LINEDOWN: SetTopRow(FTopRow + 1); break;
        case SB_PAGEUP: SetTopRow(FTopRow - RowsInView()); break;
        case SB_PAGEDOWN: SetTopRow(FTopRow + RowsInView()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTopRow(ScrollPos(Message.WParam)); break;
        case SB_TOP: SetTopRow(0); break;
        case SB_BOTTOM: SetTopRow(MaxTopRow()); break;
        default: break;
      }
      break;
    default: TWinControl::DefaultHandler(Message); break;
  }
}

// A press on a button opens or closes the item; on the item itself (anywhere in its row with
// full-row selection) it selects the item, and a double click opens or closes it unless the
// owner answers NM_DBLCLK.
void TCommonTreeView::LeftButtonDown(TPoint P, bool Double, bool WasFocused) {
  unsigned flags;
  HTREEITEM item = HitTest(P, flags);
  if (!item) return;
  if (flags & TVHT_ONITEMBUTTON) {
    ExpandBy(item, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  bool onItem = (flags & TVHT_ONITEM) ||
                (HasStyle(TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)));
  if (!onItem) return;
  // A double click returns before the arming below, so it starts neither a label edit nor a drag.
  if (Double) {
    NMHDR header;
    if (Notify(header, NM_DBLCLK) == 0) ExpandBy(item, TVE_TOGGLE, TVC_BYMOUSE);
    return;
  }
  // FSelection still holds the selection from before this press, since SelectCaret runs last; the
  // first click on an item therefore only selects it.
  if (item == FSelection && WasFocused && (flags & TVHT_ONITEMLABEL) && HasStyle(TVS_EDITLABELS))
    FEditArmed = item;
  // Armed first, so that a selection handler that deletes the item disarms the watch.
  if (!HasStyle(TVS_DISABLEDRAGDROP)) {
    FDragArmed = item;
    FDragFrom = P;
    SetMouseCapture(true);
  }
  SelectCaret(item, TVC_BYMOUSE);
}

void TCommonTreeView::NavigateByKey(uint16_t Key) {
  HTREEITEM sel = FSelection;
  int row = RowOf(sel);
  // With no rows this is -1, a row that MoveCaretToRow ignores.
  int last = static_cast<int>(Rows().size()) - 1;
  switch (Key) {
    // A negative row stands for no current row: Up then goes to row 0, and Down reaches it too
    // when the row is -1, as -1 + 1 is 0.
    case VK_UP: MoveCaretToRow(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: MoveCaretToRow(row + 1); break;
    case VK_HOME: MoveCaretToRow(0); break;
    case VK_END: MoveCaretToRow(last); break;
    // A page moves one row less than the view holds, so one row stays as a landmark: with 10 rows
    // in view, row 25 goes to 16 here and to 34 with VK_NEXT, if there are that many.
    case VK_PRIOR: MoveCaretToRow(std::max(row - (RowsInView() - 1), 0)); break;
    case VK_NEXT: MoveCaretToRow(std::min(row + RowsInView() - 1, last)); break;
    case VK_LEFT:
      // Left first tries to close the item and steps out to the parent only when ExpandBy answers
      // false.
      if (sel && !ExpandBy(sel, TVE_COLLAPSE, TVC_BYKEYBOARD) && GetParentItem(sel))
        SelectCaret(GetParentItem(sel), TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      // The expanded state is tested as well because ExpandBy can answer false for an item that
      // did not open; only an open item with a child is stepped into.
      if (sel && !ExpandBy(sel, TVE_EXPAND, TVC_BYKEYBOARD) && GetItemState(sel, TVIS_EXPANDED) &&
          GetChild(sel))
        SelectCaret(GetChild(sel), TVC_BYKEYBOARD);
      break;
    case VK_ADD: ExpandBy(sel, TVE_EXPAND, TVC_BYKEYBOARD); break;
    case VK_SUBTRACT: ExpandBy(sel, TVE_COLLAPSE, TVC_BYKEYBOARD); break;
    default: break;
  }
}

void TCommonTreeView::MoveCaretToRow(int Row) {
  const auto& rows = Rows();
  // Rows outside the list are ignored, so Up on row 0 and Down on the last row leave the selection
  // where it is.
  if (Row < 0 || Row >= static_cast<int>(rows.size())) return;
  SelectCaret(rows[Row], TVC_BYKEYBOARD);
}

void TCommonTreeView::ChangeHotItem(HTREEITEM Item) {
  // Mouse moves within one item end here without a repaint; otherwise both the old and the new
  // item are invalidated.
  if (Item == FHot) return;
  InvalidateItem(FHot);
  FHot = Item;
  InvalidateItem(FHot);
}

void TCommonTreeView::CMMouseLeave(TMessage& Message) {
  ChangeHotItem(nullptr);
  TWinControl::CMMouseLeave(Message);
}

bool TCommonTreeView::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // Three rows per notch, unless the base has handled it. The true answer makes WMMouseWheel count
  // the turn as handled, so it does not scroll the parent as well.
  if (!TWinControl::DoMouseWheelDown(Shift, MousePos)) SetTopRow(FTopRow + 3);
  return true;
}

bool TCommonTreeView::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!TWinControl::DoMouseWheelUp(Shift, MousePos)) SetTopRow(FTopRow - 3);
  return true;
}
