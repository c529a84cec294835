#pragma once
// Drives a combo of the control set on its form with synthetic keys and clicks, letting the
// events each step causes settle before the test looks: the queue comes to rest, as the
// combo, its list and its hint ask for no more paints once they are painted.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "controls/fcCombo.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

class FcComboDriver {
 protected:
  static void Settle() { EXPECT_TRUE(TestInput::WaitUntilIdle(10000)); }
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
