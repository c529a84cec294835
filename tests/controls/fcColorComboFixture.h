#pragma once
// A colour combo shown on a form as the option rows have it (no border, 19 pixels high),
// with helpers for keys, clicks and the pixels it paints.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/fcColorCombo.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "tests/controls/fcComboDriver.h"

class ColorComboTest : public testing::Test, protected FcComboDriver {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 360);
    Other = new TCustomEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 300, 100, 20);
    Combo = new TfcColorCombo(Form);
    Combo->SetParent(Form);
    Combo->SetBorderStyle(bsNone);
    Combo->SetBounds(10, 10, 150, 19);
  }
  void TearDown() override { delete Form; }

  void ShowAndFocus() {
    Form->Show();
    Combo->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void ClickButton() { ClickButtonOf(Combo); }
  std::string Selected() const {
    return Combo->Text().substr(Combo->SelStart(), Combo->SelLength());
  }
  TColor PixelAt(TControl* Control, int X, int Y) {
    std::unique_ptr<TBitmap> shot = TestInput::Grab(Control);
    return shot->Canvas()->Pixels(X, Y);
  }

  TCustomEdit* Other = nullptr;
  TfcColorCombo* Combo = nullptr;
};
