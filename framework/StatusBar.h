#pragma once
// The class library's status bar: a strip of panels side by side, each with its text, width
// and bevel; the last panel takes what is left of the bar's width.

#include <memory>
#include <string>
#include <vector>

#include "framework/WinControl.h"

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* Owner) : FOwner(Owner) {}

  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel Value);

 private:
  TStatusBar* FOwner;
  std::string FText;
  int FWidth = 50;
  TStatusPanelBevel FBevel = pbLowered;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* Owner) : FOwner(Owner) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index outside 0..Count-1.
  TStatusPanel* Items(int Index) const;
  TStatusPanel* Add();
  void Clear();

 private:
  TStatusBar* FOwner;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

class TStatusBar : public TCustomControl {
  FW_CLASS(TStatusBar, TCustomControl)
 public:
  explicit TStatusBar(TComponent* AOwner);

  TStatusPanels* Panels() const { return FPanels.get(); }
  // The client rectangle of panel Index.
  TRect PanelRect(int Index) const;
  // Told by a panel that changed.
  void PanelChanged() { Invalidate(); }

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TStatusPanels> FPanels;
};
