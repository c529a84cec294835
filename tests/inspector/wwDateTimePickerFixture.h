#pragma once
// A date/time picker shown and focused on a form, with helpers for its keys and its text.

#include <gtest/gtest.h>

#include <string>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBDateTimePicker.h"

class DateTimePickerTest : public testing::Test {
 protected:
  void SetUp() override {
    Saved = FormatSettings;
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 240);
    Picker = new TwwDBDateTimePicker(Form);
    Picker->SetParent(Form);
    Picker->SetBounds(10, 10, 150, Picker->Height());
  }
  void TearDown() override {
    delete Form;
    FormatSettings = Saved;
  }

  // A time picker as the option rows have it.
  void MakeTimePicker(TDateTime Value) {
    Picker->SetUnboundDataType(wwDTEdtTime);
    Picker->SetDisplayFormat("hh:mm:ss");
    Picker->SetTime(Value);
  }
  void MakeDatePicker(const std::string& Format, TDateTime Value) {
    Picker->SetUnboundDataType(wwDTEdtDate);
    Picker->SetDisplayFormat(Format);
    Picker->SetDate(Value);
  }
  void ShowAndFocus() {
    Form->Show();
    Picker->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  // Focuses the picker and selects field N, as a click on it would.
  void SelectField(int N) {
    if (!Picker->Focused()) ShowAndFocus();
    Picker->FieldIndex = N;
    Picker->SelectField();
  }
  void Key(uint16_t K, TShiftState Shift = {}) { TestInput::KeyPress(Form, K, Shift); }
  void Type(const std::string& Text) { TestInput::TypeText(Form, Text); }
  std::string Selected() const {
    return Picker->Text().substr(Picker->SelStart(), Picker->SelLength());
  }

  TFormatSettings Saved;
  TForm* Form = nullptr;
  TwwDBDateTimePicker* Picker = nullptr;
};

inline TDateTime At(int Hour, int Minute, int Second) {
  return EncodeTime(Hour, Minute, Second, 0);
}
