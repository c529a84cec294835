#pragma once
// A shown form for tests of the library's edits, and stand-ins for the parents whose class
// the edits look at (a grid, and the inspector, which is one).

#include <gtest/gtest.h>

#include <string>

#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

// A grid named as the option inspector is.
class TInspectorStandIn : public TCustomGrid {
 public:
  using TCustomGrid::TCustomGrid;
  static const TClassInfo* StaticClassInfo() {
    static const TClassInfo info{"TwwDataInspector", TCustomGrid::StaticClassInfo()};
    return &info;
  }
  const TClassInfo* ClassInfo() const override { return StaticClassInfo(); }
};

class TGridStandIn : public TCustomGrid {
 public:
  using TCustomGrid::TCustomGrid;
};

class wwEditFormTest : public testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 200);
  }
  void TearDown() override { delete Form; }

  template <class T>
  T* Place(T* Control, int Top, TWinControl* Parent = nullptr) {
    Control->SetParent(Parent ? Parent : Form);
    Control->SetBounds(10, Top, 150, Control->Height());
    return Control;
  }
  void ShowAndFocus(TWinControl* Control) {
    Form->Show();
    Control->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void Type(const std::string& Text) { TestInput::TypeText(Form, Text); }
  void Key(uint16_t K, TShiftState Shift = {}) { TestInput::KeyPress(Form, K, Shift); }

  TForm* Form = nullptr;
};
