// Typing into every control that finds its entries by their first letters: a letter no entry
// starts with finds nothing and leaves the value alone, whatever is selected and however the
// entries are hidden or barred from choosing. A walk that never came back to where it
// started would hang here instead.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/fcColorCombo.h"
#include "controls/fcFontCombo.h"
#include "controls/fcTreeCombo.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "inspector/wwDBComboBox.h"
#include "tests/controls/fcComboDriver.h"

namespace {

class IncrementalSearchTest : public testing::Test, protected FcComboDriver {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 360);
    fcSetFontFamilySource([] {
      return std::vector<std::string>{"DejaVu Sans", "DejaVu Serif", "Lato"};
    });
  }
  void TearDown() override {
    delete Form;
    fcSetFontFamilySource(nullptr);
  }
  template <class T>
  T* Place(T* Control) {
    Control->SetParent(Form);
    Control->SetWidth(150);
    return Control;
  }
  void ShowAndFocus(TWinControl* Control) {
    Form->Show();
    Control->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  // A tree combo with a collapsed child (hidden) and a node that cannot be chosen.
  template <class T>
  T* TreeCombo() {
    T* combo = Place(new T(Form));
    TfcTreeNode* beta = combo->Items()->AddChild(nullptr, "Beta");
    combo->Items()->AddChild(beta, "Beta child");
    combo->Items()->AddChild(nullptr, "Alpha");
    static_cast<TfcTreeComboTreeNode*>(combo->Items()->AddChild(nullptr, "Gamma"))->Selectable =
        false;
    return combo;
  }
};

TEST_F(IncrementalSearchTest, ALetterNoEntryStartsWithFindsNothingAndKeepsTheValue) {
  struct Case {
    const char* Control;
    std::function<TCustomEdit*()> Make;
    // Typed to choose an entry before the search; empty: nothing chosen.
    const char* Chosen;
  };
  auto treeCombo = [&] {
    auto* combo = TreeCombo<TfcTreeCombo>();
    combo->SetStyle(csDropDownList);
    return combo;
  };
  auto fontCombo = [&] { return Place(new TfcFontCombo(Form)); };
  auto colorCombo = [&] { return Place(new TfcColorCombo(Form)); };
  auto comboBox = [&] {
    auto* combo = Place(new TwwDBComboBox(Form));
    for (const char* entry : {"Beta", "Alpha", "Gamma"}) combo->Items()->Add(entry);
    combo->SetStyle(csDropDownList);
    combo->ShowMatchText = true;
    return combo;
  };
  const Case cases[] = {
      {"tree combo", treeCombo, ""},    {"tree combo", treeCombo, "Alpha"},
      {"font combo", fontCombo, ""},    {"font combo", fontCombo, "Lato"},
      {"colour combo", colorCombo, ""}, {"colour combo", colorCombo, "Red"},
      {"combo box", comboBox, ""},      {"combo box", comboBox, "Alpha"},
  };
  for (const Case& c : cases) {
    TCustomEdit* control = c.Make();
    ShowAndFocus(control);
    if (*c.Chosen) {
      // Chosen in the open list: a font taken with Enter selects its recent copy, which
      // stands before the first family.
      if (auto* combo = dynamic_cast<TfcCustomCombo*>(control)) ClickButtonOf(combo);
      Type(c.Chosen);
      Key(VK_RETURN);
    }
    EXPECT_EQ(control->Text(), c.Chosen) << c.Control;
    Type("q");
    EXPECT_EQ(control->Text(), c.Chosen) << c.Control << " chosen: " << c.Chosen;
    delete control;
  }
}

}  // namespace
