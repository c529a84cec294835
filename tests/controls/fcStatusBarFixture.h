#pragma once
// A shown form with an fc status bar along its bottom, and readers of what the bar paints.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/fcStatusBar.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

class StatusBarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 420, 120);
    // No size grip unless a test asks for one.
    Form->SetBorderStyle(bsSingle);
    Bar = new TfcStatusBar(Form);
    Bar->SetParent(Form);
    Form->Show();
    TestInput::WaitUntilShown(Form);
    TestInput::AdvanceTime(1000);
  }
  void TearDown() override {
    delete Form;
    Application->SetHint("");
  }

  static void Settle() { TestInput::WaitUntilIdle(); }

  TfcStatusPanel* AddPanel(const std::string& Width, TfcStatusPanelStyle Style = psTextOnly,
                           const std::string& Text = "") {
    TfcStatusPanel* panel = Bar->Panels()->Add();
    panel->SetWidth(Width);
    panel->SetStyle(Style);
    panel->SetText(Text);
    return panel;
  }
  TRect PartOf(TfcStatusPanel* Panel) const { return Bar->GetPartRect(Panel->Index()); }
  std::unique_ptr<TBitmap> Shot() const { return TestInput::Grab(Bar); }
  // Pixels of R (in the bar) that differ from Background.
  static int Ink(TBitmap* Shot, const TRect& R, TColor Background) {
    int count = 0;
    const TColor bg = ColorToRGB(Background);
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Shot->Canvas()->Pixels(x, y) != bg) ++count;
    return count;
  }
  static int CountColor(TBitmap* Shot, const TRect& R, TColor Color) {
    int count = 0;
    const TColor c = ColorToRGB(Color);
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Shot->Canvas()->Pixels(x, y) == c) ++count;
    return count;
  }
  // The left- and rightmost columns of R holding pixels other than Background.
  static std::pair<int, int> InkColumns(TBitmap* Shot, const TRect& R, TColor Background) {
    int first = -1;
    int last = -1;
    const TColor bg = ColorToRGB(Background);
    for (int x = R.Left; x < R.Right; ++x)
      for (int y = R.Top; y < R.Bottom; ++y)
        if (Shot->Canvas()->Pixels(x, y) != bg) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

  TForm* Form = nullptr;
  TfcStatusBar* Bar = nullptr;
};
