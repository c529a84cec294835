#pragma once
// Drives a combo of the control set on its form with synthetic keys and clicks, letting the
// events each step causes settle before the test looks.

#include <cstdint>
#include <string>

#include "controls/fcCombo.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

class FcComboDriver {
 protected:
  static void Settle() {
    TestInput::WaitUntil([] { return false; }, 30);
  }
  void Key(uint16_t K, TShiftState Shift = {}) {
    TestInput::KeyPress(Form, K, Shift);
    Settle();
  }
  void Type(const std::string& Text) {
    TestInput::TypeText(Form, Text);
    Settle();
  }
  // A click on the combo's drop-down button.
  static void ClickButtonOf(TfcCustomCombo* Combo) {
    TControl* button = Combo->Button();
    TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
    Settle();
  }

  TForm* Form = nullptr;
};
