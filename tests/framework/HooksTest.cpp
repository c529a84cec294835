/*
 * Installs keyboard and mouse hooks and checks what they see, what they can hold back and how they
 * chain. The fixture focuses one control that records its keys and clicks, and each test compares
 * that record with what its hooks noted. Simulated and injected input passes through the hooks,
 * while posted messages go straight to the control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// Removes the hooks a test installed, also when the test fails.
class THookSet {
 public:
  // A test may have removed a hook itself already; unhooking it again merely returns false.
  ~THookSet() {
    for (HHOOK h : FHooks) UnhookWindowsHookEx(h);
  }
  // Returns the handle because a hook needs its own to pass an event on with CallNextHookEx.
  HHOOK Add(int Kind, THookProc Proc) {
    FHooks.push_back(SetWindowsHookEx(Kind, std::move(Proc)));
    return FHooks.back();
  }

 private:
  std::vector<HHOOK> FHooks;
};

class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 200, 100);
    Target = new TCustomControl(Form);
    Target->SetBounds(10, 10, 80, 40);
    Target->SetTabStop(true);
    Target->SetParent(Form);
    // Tests send keys to the form; they are recorded here because the target holds the focus. Only
    // key presses are noted, not releases.
    Target->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) { Keys.push_back(Key); };
    Target->OnClick = [this](TObject*) { ++Clicks; };
    Form->Show();
    Target->SetFocus();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }

  TForm* Form = nullptr;
  TCustomControl* Target = nullptr;
  std::vector<uint16_t> Keys;
  int Clicks = 0;
  THookSet Hooks;
};

// The low bit of GetKeyState is the toggle state and a negative value means the key is down. The
// simulated press and the injected one each flip the toggle, so it ends as it began. The hook sees
// both pairs, 144 being the value of VK_NUMLOCK, but the control receives just the first press.
TEST_F(HooksTest, LockKeysToggleAtEachPressAndInjectedKeysReachOnlyTheHooks) {
  std::vector<std::string> seen;
  Hooks.Add(WH_KEYBOARD, [&](int, intptr_t Key, intptr_t Data) -> intptr_t {
    seen.push_back(std::to_string(Key) + ((Data & KF_UP) ? " up" : " down"));
    return 0;
  });
  const bool wasOn = GetKeyState(VK_NUMLOCK) & 1;
  TestInput::KeyPress(Form, VK_NUMLOCK);
  EXPECT_NE((GetKeyState(VK_NUMLOCK) & 1) != 0, wasOn);
  EXPECT_GE(GetKeyState(VK_NUMLOCK), 0);
  InjectKeyInput(VK_NUMLOCK, false);
  EXPECT_LT(GetKeyState(VK_NUMLOCK), 0);
  InjectKeyInput(VK_NUMLOCK, true);
  EXPECT_EQ((GetKeyState(VK_NUMLOCK) & 1) != 0, wasOn);
  EXPECT_EQ(seen, (std::vector<std::string>{"144 down", "144 up", "144 down", "144 up"}));
  EXPECT_EQ(Keys, std::vector<uint16_t>{VK_NUMLOCK});
}

TEST_F(HooksTest, AKeyboardHookSeesPressAndReleaseAndCanSwallowAKey) {
  std::vector<std::string> seen;
  Hooks.Add(WH_KEYBOARD, [&](int Code, intptr_t Key, intptr_t Data) -> intptr_t {
    seen.push_back(std::string(1, static_cast<char>(Key)) + ((Data & KF_UP) ? " up" : " down"));
    // A non-zero result swallows the key. The hook still sees the release of a swallowed press.
    return Key == 'X' ? 1 : 0;
  });
  TestInput::KeyPress(Form, 'X');
  TestInput::KeyPress(Form, 'Y');
  EXPECT_EQ(seen, (std::vector<std::string>{"X down", "X up", "Y down", "Y up"}));
  EXPECT_EQ(Keys, std::vector<uint16_t>{'Y'});
}

TEST_F(HooksTest, HooksChainFromTheNewestAndAHookThatDoesNotPassOnEndsTheChain) {
  std::vector<std::string> order;
  HHOOK older = Hooks.Add(WH_KEYBOARD, [&](int, intptr_t, intptr_t Data) -> intptr_t {
    if (!(Data & KF_UP)) order.push_back("older");
    return 0;
  });
  HHOOK newer = nullptr;
  // The lambda takes the handle by reference because it is known only after Add returns, before
  // any key is sent.
  newer = Hooks.Add(WH_KEYBOARD, [&](int Code, intptr_t Key, intptr_t Data) -> intptr_t {
    if (!(Data & KF_UP)) order.push_back("newer");
    if (Key == 'N') return 0;  // neither passed on nor swallowed
    return CallNextHookEx(newer, Code, Key, Data);
  });
  TestInput::KeyPress(Form, 'P');
  TestInput::KeyPress(Form, 'N');
  // For P the newer hook passes on and both run; for N it returns 0 at once, so the older one is
  // skipped. The control gets both keys all the same, as neither was swallowed.
  EXPECT_EQ(order, (std::vector<std::string>{"newer", "older", "newer"}));
  EXPECT_EQ(Keys, (std::vector<uint16_t>{'P', 'N'}));
  EXPECT_TRUE(UnhookWindowsHookEx(older));
  EXPECT_FALSE(UnhookWindowsHookEx(older));
}

// The hook is gone after the press, so the release is not counted and the calls stay at 1. Passing
// on with the removed handle still lets the key reach the control.
TEST_F(HooksTest, AHookMayRemoveItselfWhileItRuns) {
  int calls = 0;
  HHOOK self = nullptr;
  self = Hooks.Add(WH_KEYBOARD, [&](int Code, intptr_t Key, intptr_t Data) -> intptr_t {
    ++calls;
    UnhookWindowsHookEx(self);
    return CallNextHookEx(self, Code, Key, Data);
  });
  TestInput::KeyPress(Form, 'R');
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Keys, std::vector<uint16_t>{'R'});
}

TEST_F(HooksTest, AMouseHookSeesThePressWithItsScreenPointAndWindowAndCanSwallowIt) {
  std::vector<MOUSEHOOKSTRUCT> presses;
  bool swallow = true;
  Hooks.Add(WH_MOUSE, [&](int, intptr_t Message, intptr_t Info) -> intptr_t {
    if (Message != WM_LBUTTONDOWN) return 0;
    // Copied, because the structure belongs to the caller and is only good during the call.
    presses.push_back(*reinterpret_cast<MOUSEHOOKSTRUCT*>(Info));
    return swallow ? 1 : 0;
  });
  TestInput::MouseClick(Target, 5, 6);
  // Only the press was held back, and the release alone makes no click.
  EXPECT_EQ(Clicks, 0);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].pt, Target->ClientToScreen({5, 6}));
  // A window handle here is the control itself, so the two compare directly.
  EXPECT_EQ(presses[0].hwnd, Target);
  swallow = false;
  TestInput::MouseClick(Target, 5, 6);
  EXPECT_EQ(Clicks, 1);
}

TEST_F(HooksTest, PostedKeysDoNotPassTheHooks) {
  int calls = 0;
  // Would both count and swallow the key, so a call would show up twice: in the counter and as a
  // missing K.
  Hooks.Add(WH_KEYBOARD, [&](int, intptr_t, intptr_t) -> intptr_t { return ++calls, 1; });
  PostMessage(Target, WM_KEYDOWN, 'K', 0);
  Application->ProcessMessages();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Keys, std::vector<uint16_t>{'K'});
}

// The first call has a procedure but a kind that is not supported, the second a supported kind but
// no procedure. Each is enough to throw.
TEST(HooksApiTest, OnlyKeyboardAndMouseHooksWithAProcedureInstall) {
  EXPECT_THROW(SetWindowsHookEx(3, [](int, intptr_t, intptr_t) -> intptr_t { return 0; }),
               EInvalidOperation);
  EXPECT_THROW(SetWindowsHookEx(WH_MOUSE, nullptr), EInvalidOperation);
}

}  // namespace
