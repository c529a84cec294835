/*
 * Answers from a fixed table, except that both scroll bar sizes and the thumb width come from
 * TWindowScrollBar::Size.
 */
#include "framework/SystemMetrics.h"

#include "framework/WindowScrollBar.h"

int GetSystemMetrics(int Index) {
  switch (Index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHTHUMB: return TWindowScrollBar::Size;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CYCAPTION: return 19;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
  }
  return 0;
}
