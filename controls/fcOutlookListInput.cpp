// The outlook list's mouse: hot tracking, pressing and clicking items, and the scroll buttons
// that repeat while held.

#include "controls/fcOutlookList.h"

#include <utility>

#include "framework/Timer.h"

// Turns mouse events on the list into hot items, pressed items, clicks and scrolling by one item.
// A left press marks either a scroll button or an item; the release clicks the item if it is still
// marked and under the mouse, or takes a last scroll step. An item that turns hot takes the mouse
// capture, and UpdateHot gives it back once no item is hot and no scroll button is held. After a
// scroll or a click the hot item is worked out again from the cursor, as items can move under a
// mouse at rest.
bool TfcCustomOutlookList::CanScroll(int Button) const {
  const int count = FItems->Count();
  if (count == 0) return false;
  if (Button == 1) return FTopItem && FTopItem->Index() != 0;
  if (Button != 2) return false;
  int last = LastVisibleIndex();
  // A clipped last item does not count as reached: with 10 items and item 9 cut off, last becomes
  // 8 and scrolling down stays possible. A top item that is also the last one shown is not stepped
  // back, or an item larger than the list could be scrolled for ever.
  if (last != TopIndex() && !FItems->Items(last)->IsItemVisible(true)) --last;
  return last != count - 1;
}

void TfcCustomOutlookList::Scroll(int Button) {
  const int top = TopIndex();
  if (Button == 1 && top > 0) SetTopItem(FItems->Items(top - 1));
  if (Button == 2 && top < FItems->Count() - 1) SetTopItem(FItems->Items(top + 1));
  CalcItemRects();
  UpdateHotItems();
}

void TfcCustomOutlookList::ScrollTimer() {
  const TPoint p = ScreenToClient(GetCursorPos());
  if (CanScroll(FPressedButton) && PtInRect(ScrollButtonRect(FPressedButton), p))
    Scroll(FPressedButton);
}

void TfcCustomOutlookList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TfcOutlookPanel::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int b = 1; b <= 2; ++b) {
    if (!PtInRect(ScrollButtonRect(b), {X, Y}) || !CanScroll(b)) continue;
    FPrevCapture = GetCaptureControl();
    SetMouseCapture(true);
    FPressedButton = b;
    InvalidateScrollButton(b);
    // An interval of 0 or less becomes 1; a negative one would wrap to a huge value in the cast.
    FTimer->SetInterval(static_cast<unsigned>(std::max(FScrollInterval, 1)));
    FTimer->SetEnabled(true);
    return;
  }
  const int last = LastVisibleIndex();
  for (int i = TopIndex(); i <= last; ++i)
    if (PtInRect(FItems->Items(i)->HitRect(), {X, Y})) {
      FItems->Items(i)->SetPressed(true);
      return;
    }
}

void TfcCustomOutlookList::UpdateHot(TPoint P) {
  const bool over = FindControlAtScreen(ClientToScreen(P)) == this && PtInRect(ClientRect(), P);
  bool anyHot = false;
  const int last = LastVisibleIndex();
  for (int i = TopIndex(); i <= last; ++i) {
    TfcOutlookListItem* item = FItems->Items(i);
    const bool hot = over && PtInRect(item->HitRect(), P);
    item->SetHot(hot);
    anyHot = anyHot || hot;
  }
  if (!anyHot && FPressedButton == 0 && MouseCapture()) SetMouseCapture(false);
}

void TfcCustomOutlookList::MouseMove(TShiftState Shift, int X, int Y) {
  TfcOutlookPanel::MouseMove(Shift, X, Y);
  UpdateHot({X, Y});
  for (int b = 1; b <= 2; ++b)
    if (PtInRect(ScrollButtonRect(b), {X, Y}) && CanScroll(b) && FHotButton != b) {
      InvalidateScrollButton(FHotButton);
      FHotButton = b;
      InvalidateScrollButton(b);
    }
}

void TfcCustomOutlookList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TfcOutlookPanel::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const int last = LastVisibleIndex();
  // A click handler may remove items, so the index is checked against the current count too.
  for (int i = TopIndex(); i <= last && i < FItems->Count(); ++i) {
    TfcOutlookListItem* item = FItems->Items(i);
    if (item->Pressed() && PtInRect(item->HitRect(), {X, Y})) ItemClick(item);
  }
  for (int i = TopIndex(); i <= LastVisibleIndex(); ++i) FItems->Items(i)->SetPressed(false);
  // The release scrolls as well, so a press shorter than the interval still moves one item; 600 ms
  // at an interval of 250 gives two timer steps and this one.
  if (FPressedButton && PtInRect(ScrollButtonRect(FPressedButton), {X, Y}) &&
      CanScroll(FPressedButton))
    Scroll(FPressedButton);
  if (FPressedButton) ReleaseScrollButton();
}

void TfcCustomOutlookList::ReleaseScrollButton() {
  FTimer->SetEnabled(false);
  SetMouseCapture(false);
  if (FPrevCapture) SetCaptureControl(FPrevCapture);
  FPrevCapture = nullptr;
  const int button = std::exchange(FPressedButton, 0);
  InvalidateScrollButton(button);
}

void TfcCustomOutlookList::ItemClick(TfcOutlookListItem* Item) {
  if (FClickStyle == csSelect && !Item->Selected()) {
    Item->SetSelected(true);
    if (OnItemChange) OnItemChange(this, Item);
  }
  if (OnItemClick) OnItemClick(this, Item);
  if (Item->OnClick) Item->OnClick(this, Item);
  bool itemStays = false;
  // The item's handler may have removed it, so it is looked up by address before its action is
  // read.
  for (int i = 0; i < FItems->Count() && !itemStays; ++i) itemStays = FItems->Items(i) == Item;
  TContainedAction* action = itemStays ? Item->Action() : nullptr;
  if (action && action->OnExecute) {
    // From a copy, so that the handler may free the action.
    TNotifyEvent execute = action->OnExecute;
    execute(action);
  }
  UpdateHotItems();
}

void TfcCustomOutlookList::UpdateHotItems() { UpdateHot(ScreenToClient(GetCursorPos())); }
