#pragma once
// A shown form for fc button tests, with helpers that read the pixels the buttons paint.

#include <gtest/gtest.h>

#include <memory>

#include "controls/fcShapeButton.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 200);
    Form->SetColor(clYellow);
    Form->Show();
    TestInput::WaitUntilShown(Form);
    TestInput::AdvanceTime(1000);
  }
  void TearDown() override { delete Form; }

  static void Settle() { TestInput::WaitUntilIdle(); }

  template <class T = TfcShapeBtn>
  T* Add(int Left, int Top, int Width = 75, int Height = 25) {
    auto* button = new T(Form);
    button->SetBounds(Left, Top, Width, Height);
    button->SetParent(Form);
    button->OnClick = [this](TObject* Sender) { ++Clicks; };
    Settle();
    return button;
  }
  // The colour the screen shows at (X, Y) of the control.
  static TColor Pixel(TControl* Control, int X, int Y) {
    Settle();
    return TestInput::Grab(Control)->Canvas()->Pixels(X, Y);
  }

  TForm* Form = nullptr;
  int Clicks = 0;
};
