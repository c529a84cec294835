#pragma once
// TfcToolTip: a hint window that draws its text in one font shared by all of them, which a
// font combo sets to the font under its selection, so that the hint is a sample of the font.

#include <string>

#include "framework/HintWindow.h"

class TFont;

// The font every TfcToolTip draws its text in.
TFont* fcToolTipFont();

class TfcToolTip : public THintWindow {
  FW_CLASS(TfcToolTip, THintWindow)
 public:
  explicit TfcToolTip(TComponent* AOwner);

  TRect CalcHintRect(int MaxWidth, const std::string& Hint) override;

 protected:
  void Paint() override;

 private:
  void TakeToolTipFont();
};
