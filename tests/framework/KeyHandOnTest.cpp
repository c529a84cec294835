/*
 * Hands keys straight to a control whose form has KeyPreview on, and checks by a log and by the
 * key variables, passed by reference, that the control's own overrides ran, could clear a key and
 * left the form's handlers uncalled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Form.h"
#include "framework/Keyboard.h"

namespace {

// Records the keys its own handling sees.
class TKeyRecorder : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<std::string> Log;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    Log.push_back("down " + std::to_string(Key) + (Shift.Contains(ssCtrl) ? " ctrl" : ""));
    // Clearing this key alone lets the test tell a consumed key, which comes back as 0, from
    // VK_UP, which comes back unchanged.
    if (Key == VK_DOWN) Key = 0;
  }
  void KeyPress(char& Key) override {
    Log.push_back(std::string("press ") + Key);
    if (Key == 'x') Key = 0;
  }
};

TEST(KeyHandOnTest, AHandedKeyReachesTheControlsOwnHandlingWithoutTheFormsPreview) {
  TForm form(nullptr);
  form.KeyPreview = true;
  int previewed = 0;
  form.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++previewed; };
  form.OnKeyPress = [&](TObject*, char&) { ++previewed; };
  auto* target = new TKeyRecorder(&form);
  target->SetParent(&form);

  uint16_t key = VK_DOWN;
  target->HandKeyDown(key, {ssCtrl});
  EXPECT_EQ(key, 0);
  key = VK_UP;
  target->HandKeyDown(key, {});
  EXPECT_EQ(key, VK_UP);
  char ch = 'x';
  target->HandKeyPress(ch);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(target->Log, (std::vector<std::string>{"down 40 ctrl", "down 38", "press x"}));
  EXPECT_EQ(previewed, 0);
}

}  // namespace
