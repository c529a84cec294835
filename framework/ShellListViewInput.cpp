// The file list's mouse, keys and scroll bar.

#include <algorithm>

#include "framework/Keyboard.h"
#include "framework/ShellCtrls.h"

// Turns mouse, key and scroll messages into selecting, scrolling and opening folders. Mouse
// messages other than the wheel are offered to the scroll bar first; what it does not take goes to
// the base class and on to DefaultHandler. Keys go through NavigateByKey, mostly to MoveSelection,
// and scrolling ends in SetTopLine, which clamps, so callers here may pass lines beyond either
// end.
void TShellListView::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
      RouteToScrollBar(Message))
    return;
  TCustomControl::WndProc(Message);
}

// The bar lies outside the client area: a press on it belongs to it until the release.
bool TShellListView::RouteToScrollBar(TMessage& Message) {
  const int b = BorderWidth();
  // The bar's rectangle counts from the window's corner, the message from the client area's: with
  // a border of 2, a press at (100, 10) is tested as (102, 12).
  return Bar().RouteMouse(Message.Msg, {Message.XPos() + b, Message.YPos() + b}, ScrollBarRect(),
                          ScrollBarShown());
}

void TShellListView::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      if (!Focused() && CanFocus()) SetFocus();
      const int x = Message.XPos(), y = Message.YPos();
      if (y < HeaderHeight()) {
        if (Message.Msg == WM_LBUTTONDOWN && OnColumnClick && ColumnAt(x) >= 0)
          OnColumnClick(this, ColumnAt(x));
      } else {
        // A press on blank space gives -1, which clears the selection.
        SetItemIndex(ItemAt(x, y));
      }
      break;
    }
    case WM_KEYDOWN: NavigateByKey(static_cast<uint16_t>(Message.WParam)); break;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS; break;
    case WM_SETFOCUS:
    // The focus rectangle shows only while the list has the focus, so both changes need a repaint.
    case WM_KILLFOCUS: Invalidate(); break;
    case WM_VSCROLL:
    // The list view scrolls across; the sideways codes have the same values as the up and down
    // ones, so one switch serves both.
    case WM_HSCROLL:
      switch (ScrollCode(Message.WParam)) {
        case SB_LINEUP: SetTopLine(FTopLine - 1); break;
        case SB_LINEDOWN: SetTopLine(FTopLine + 1); break;
        case SB_PAGEUP: SetTopLine(FTopLine - LinesInView()); break;
        case SB_PAGEDOWN: SetTopLine(FTopLine + LinesInView()); break;
        case SB_THUMBTRACK:
        // The bar's range is set in lines, so the thumb's position is a top line as it stands.
        case SB_THUMBPOSITION: SetTopLine(ScrollPos(Message.WParam)); break;
        case SB_TOP: SetTopLine(0); break;
        case SB_BOTTOM: SetTopLine(MaxTopLine()); break;
        default: break;
      }
      break;
    default: TCustomControl::DefaultHandler(Message); break;
  }
}

// A press on the column headers is no click on a row.
void TShellListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Y < HeaderHeight()) ControlState.Exclude(csClicked);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// The handler sees the double click first; a folder then opens.
void TShellListView::DblClick() {
  TCustomControl::DblClick();
  if (const TShellFolder* row = Selected(); row && row->IsFolder) OpenFolder(row->PathName);
}

void TShellListView::NavigateByKey(uint16_t Key) {
  const int at = FItemIndex;
  // Up and down cross lines in the icon views; left and right cross them in the list view.
  const bool icons = FViewStyle == vsIcon || FViewStyle == vsSmallIcon;
  // With 5 icons to a line, Down goes from row 7 to 12. In the list view with 10 rows to a column,
  // Right goes from 3 to 13.
  const int upDown = icons ? PerLine() : 1;
  const int sideways = Horizontal() ? PerLine() : 1;
  // One line less than fits, so that a line stays in sight: 6 lines of 5 icons page by 25 rows.
  const int page = std::max(LinesInView() - 1, 1) * (FViewStyle == vsReport ? 1 : PerLine());
  switch (Key) {
    case VK_UP: MoveSelection(at < 0 ? 0 : at - upDown); break;
    case VK_DOWN: MoveSelection(at < 0 ? 0 : at + upDown); break;
    case VK_LEFT:
      if (FViewStyle != vsReport) MoveSelection(at < 0 ? 0 : at - sideways);
      break;
    case VK_RIGHT:
      if (FViewStyle != vsReport) MoveSelection(at < 0 ? 0 : at + sideways);
      break;
    case VK_HOME: MoveSelection(0); break;
    case VK_END: MoveSelection(Count() - 1); break;
    case VK_PRIOR: MoveSelection(std::max(at - page, 0)); break;
    case VK_NEXT: MoveSelection(std::min(at + page, Count() - 1)); break;
    case VK_RETURN:
      if (const TShellFolder* row = Selected(); row && row->IsFolder) OpenFolder(row->PathName);
      break;
    case VK_BACK: Back(); break;
    case VK_F5: Refresh(); break;
    default: break;
  }
}

void TShellListView::MoveSelection(int Index) {
  // SetItemIndex would clear the selection for an index out of range; here a step past either end,
  // or any key in an empty list, leaves it as it was.
  if (Index < 0 || Index >= Count()) return;
  SetItemIndex(Index);
}

bool TShellListView::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos)) SetTopLine(FTopLine + 1);
  return true;
}

bool TShellListView::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos)) SetTopLine(FTopLine - 1);
  return true;
}
