/*
 * Paints a strip of text panels on a bar aligned to the bottom. A panel holds its text, width and
 * bevel but no position: PanelRect adds up the widths afresh for each call. Changes to a panel or
 * to the list go through PanelChanged, which invalidates the whole bar.
 */
#include "framework/StatusBar.h"

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/Exceptions.h"

void TStatusPanel::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  FOwner->PanelChanged();
}

void TStatusPanel::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  FOwner->PanelChanged();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (Value == FBevel) return;
  FBevel = Value;
  FOwner->PanelChanged();
}

TStatusPanel* TStatusPanels::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds");
  return FItems[static_cast<size_t>(Index)].get();
}

TStatusPanel* TStatusPanels::Add() {
  // The list owns the panel; the returned pointer stays valid as the vector grows, until Clear.
  FItems.push_back(std::make_unique<TStatusPanel>(FOwner));
  FOwner->PanelChanged();
  return FItems.back().get();
}

void TStatusPanels::Clear() {
  FItems.clear();
  FOwner->PanelChanged();
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TRect TStatusBar::PanelRect(int Index) const {
  int left = 0;
  for (int i = 0; i < Index; ++i) left += FPanels->Items(i)->Width();
  const bool last = Index == FPanels->Count() - 1;
  // The last panel stretches to the bar's edge: with three panels of 50 on a bar 200 wide and 19
  // high, panel 1 is (50, 2, 98, 19) and panel 2 is (100, 2, 198, 19). On a bar too narrow to
  // reach it, right falls back to left and Paint skips the empty result.
  const int right = last ? std::max(left, Width()) : left + FPanels->Items(Index)->Width();
  // Panels stand two pixels apart and one pixel clear of the bar's top edge.
  return Rect(left, 2, right - 2, Height());
}

void TStatusBar::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(ClientRect());
  for (int i = 0; i < FPanels->Count(); ++i) {
    TStatusPanel* panel = FPanels->Items(i);
    TRect r = PanelRect(i);
    if (IsRectEmpty(r)) continue;
    if (panel->Bevel() != pbNone) {
      const bool lowered = panel->Bevel() == pbLowered;
      canvas->Pen()->SetColor(lowered ? clBtnShadow : clBtnHighlight);
      canvas->MoveTo(r.Left, r.Bottom - 1);
      canvas->LineTo(r.Left, r.Top);
      canvas->LineTo(r.Right - 1, r.Top);
      // The pen carries on from the top right corner, so swapping the two colours is all that
      // turns a lowered bevel into a raised one.
      canvas->Pen()->SetColor(lowered ? clBtnHighlight : clBtnShadow);
      canvas->LineTo(r.Right - 1, r.Bottom - 1);
      canvas->LineTo(r.Left - 1, r.Bottom - 1);
    }
    TRect text = Rect(r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->DrawText(panel->Text(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}
