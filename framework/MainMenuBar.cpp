/*
 * Lays out, paints and hit-tests a row of menu entries, and opens the pressed one. EntryRect is
 * the single source of the layout: painting, EntryAt and the drop position all go through it.
 * FDropped marks the entry whose items are open, and Paint highlights it until DropDown returns or
 * throws.
 */
#include "framework/MainMenuBar.h"

#include "framework/Canvas.h"
#include "framework/Menus.h"

namespace {

// Space on either side of an entry's caption.
constexpr int EntryPadding = 7;

}  // namespace

// The menu is only referenced, not owned. It must not be null and has to outlive the bar's use of
// it.
TMainMenuBar::TMainMenuBar(TComponent* AOwner, TMainMenu* Menu)
    : TCustomControl(AOwner), FMenu(Menu) {
  // Not aligned: the form places the bar above its aligned controls.
  SetHeight(BarHeight);
}

// Adds up the widths of the visible entries before the wanted one. Captions 30 and 40 wide give
// entries from 0 to 44 and from 44 to 98. A hidden or unknown entry gets an empty rectangle.
TRect TMainMenuBar::EntryRect(TMenuItem* Entry) {
  int left = 0;
  TMenuItem* items = FMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (!item->Visible()) continue;
    TRect measured{};
    Canvas()->DrawText(item->Caption(), measured, DT_SINGLELINE | DT_CALCRECT);
    const int width = measured.Width() + 2 * EntryPadding;
    if (item == Entry) return Rect(left, 0, left + width, Height());
    left += width;
  }
  return TRect{};
}

TMenuItem* TMainMenuBar::EntryAt(int X, int Y) {
  TMenuItem* items = FMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (item->Visible() && PtInRect(EntryRect(item), Point(X, Y))) return item;
  }
  return nullptr;
}

void TMainMenuBar::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(ClientRect());
  TMenuItem* items = FMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* item = items->Items(i);
    if (!item->Visible()) continue;
    TRect r = EntryRect(item);
    const bool dropped = item == FDropped;
    canvas->Brush()->SetColor(dropped ? clHighlight : clBtnFace);
    canvas->FillRect(r);
    canvas->Font()->SetColor(dropped ? clHighlightText
                                     : (item->Enabled() ? clWindowText : clGrayText));
    canvas->DrawText(item->Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}

void TMainMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  TMenuItem* entry = Button == mbLeft ? EntryAt(X, Y) : nullptr;
  if (!entry || !entry->Enabled()) return;
  const TRect r = EntryRect(entry);
  const TPoint at = ClientToScreen(Point(r.Left, r.Bottom));
  FDropped = entry;
  // Painted at once, so the highlight is on screen before DropDown takes over.
  Repaint();
  try {
    FMenu->DropDown(entry, at.X, at.Y);
  } catch (...) {
    // The highlight must go on a failure too, or the entry would stay marked as open; the
    // exception then travels on.
    FDropped = nullptr;
    Invalidate();
    throw;
  }
  FDropped = nullptr;
  Invalidate();
}
