#pragma once
// The bar a form shows its main menu in: the menu's visible top entries side by side over the
// top of the form; a press on an entry drops its items down below it.

#include "framework/Control.h"
#include "framework/WinControl.h"

class TMainMenu;
class TMenuItem;

class TMainMenuBar : public TCustomControl {
  FW_CLASS(TMainMenuBar, TCustomControl)
 public:
  TMainMenuBar(TComponent* AOwner, TMainMenu* Menu);

  TMainMenu* Menu() const { return FMenu; }
  // The visible top entry under the client point (X, Y), nil when none.
  TMenuItem* EntryAt(int X, int Y);
  // The client rectangle of a visible top entry.
  TRect EntryRect(TMenuItem* Entry);
  // Height of a bar for the form's font.
  static constexpr int BarHeight = 20;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  TMainMenu* FMenu;
  TMenuItem* FDropped = nullptr;
};
