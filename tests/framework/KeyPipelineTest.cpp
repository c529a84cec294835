/*
 * Sends keys through the framework's key handling and compares the steps that ran with an expected
 * log. Two tracers, A and B, sit side by side on one form and append to the same log, so an entry
 * tells both the step and the control that got it. A starts with the focus, and an uninterrupted
 * key goes by preview, KeyDown, native key, KeyPress, native char and KeyUp; many tests cut that
 * way short at one step. SetUp clears the log last, so that showing the form leaves no entries
 * behind. The layout test at the end needs no form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

using TLog = std::vector<std::string>;

std::string KeyName(intptr_t Key) {
  switch (Key) {
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_DOWN: return "Down";
    // A letter's key code is its upper-case character, so 'Q' gives "Q". Other keys need a case of
    // their own: VK_UP, 38, would read "&".
    default: return std::string(1, static_cast<char>(Key));
  }
}

// A windowed control that writes every step of the key pipeline into a shared log.
class TKeyTracer : public TCustomControl {
 public:
  TKeyTracer(TComponent* AOwner, std::string Name, TLog& Log)
      : TCustomControl(AOwner), FName(std::move(Name)), FLog(Log) {
    SetTabStop(true);
  }
  // The answer to WM_GETDLGCODE. With 0 the control asks for no key, so Tab, arrows and Enter are
  // left to the form.
  unsigned DialogCode = 0;
  bool HandlePreview = false;
  std::vector<unsigned> NativeChars;

 protected:
  void CNKeyDown(TMessage& Message) override {
    Add("preview " + KeyName(Message.WParam));
    // Marks the key as dealt with, so no KeyDown follows.
    if (HandlePreview) Message.Result = 1;
  }
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    // Logged before the inherited call, because OnKeyDown may set Key to 0 and the name would be
    // lost.
    Add("KeyDown " + KeyName(Key));
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyPress(char& Key) override {
    Add("KeyPress");
    TCustomControl::KeyPress(Key);
  }
  void KeyUp(uint16_t& Key, TShiftState Shift) override {
    Add("KeyUp " + KeyName(Key));
    TCustomControl::KeyUp(Key, Shift);
  }
  void WMGetDlgCode(TMessage& Message) override { Message.Result = DialogCode; }
  // Takes the place of a native control: what gets this far is recorded and goes no further, as
  // the inherited handler is not called. A missing entry therefore means that an earlier step
  // stopped the message.
  void DefaultHandler(TMessage& Message) override {
    if (Message.Msg == WM_KEYDOWN) Add("native key " + KeyName(Message.WParam));
    if (Message.Msg == WM_CHAR) {
      Add("native char");
      NativeChars.push_back(static_cast<unsigned>(Message.WParam));
    }
  }

 private:
  void Add(const std::string& What) { FLog.push_back(FName + " " + What); }
  std::string FName;
  // Refers to the fixture's log, so the tracers must be gone before the fixture is; TearDown sees
  // to that by deleting the form that owns them.
  TLog& FLog;
};

// Stands for a default button (Enter) or a cancel button (Escape): answers its key offered
// to the form's controls.
class TDefaultButton : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Clicks = 0;
  uint16_t Key = VK_RETURN;

 protected:
  // Reached by a key that the focused control left set in KeyDown. Claiming it through Result also
  // keeps it from the native key step and from KeyPress.
  void CMDialogKey(TMessage& Message) override {
    if (Message.WParam == Key) {
      ++Clicks;
      Message.Result = 1;
    }
  }
};

class KeyPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 240, 120);
    A = Add("A", 10);
    B = Add("B", 100);
    Form->Show();
    A->SetFocus();
    TestInput::WaitUntilShown(Form);
    Log.clear();
  }
  void TearDown() override { delete Form; }

  TKeyTracer* Add(const std::string& Name, int Left) {
    auto* tracer = new TKeyTracer(Form, Name, Log);
    tracer->SetBounds(Left, 10, 60, 30);
    tracer->SetParent(Form);
    return tracer;
  }

  TForm* Form = nullptr;
  TKeyTracer* A = nullptr;
  TKeyTracer* B = nullptr;
  TLog Log;
};

TEST_F(KeyPipelineTest, OnePressRunsPreviewKeyDownKeyPressNativeAndKeyUpInOrder) {
  TestInput::KeyPress(Form, 'Q');
  EXPECT_EQ(Log, (TLog{"A preview Q", "A KeyDown Q", "A native key Q", "A KeyPress",
                       "A native char", "A KeyUp Q"}));
  // The key steps carry the key code 'Q', the character step what the key types without Shift,
  // 'q'.
  EXPECT_EQ(A->NativeChars, std::vector<unsigned>{'q'});
}

TEST_F(KeyPipelineTest, ClearingTheKeyInKeyDownStopsKeyPressAndTheNativeBehaviour) {
  A->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) { Key = 0; };
  TestInput::KeyPress(Form, 'Q');
  // The release is a message of its own, so KeyUp still comes after a press that was cleared.
  EXPECT_EQ(Log, (TLog{"A preview Q", "A KeyDown Q", "A KeyUp Q"}));
}

TEST_F(KeyPipelineTest, ANullCharacterInKeyPressStopsTheNativeEdit) {
  A->OnKeyPress = [](TObject*, char& Key) { Key = 0; };
  TestInput::KeyPress(Form, 'Q');
  // The native key step has run before the character arrives, so clearing the character takes away
  // "native char" alone.
  EXPECT_EQ(Log, (TLog{"A preview Q", "A KeyDown Q", "A native key Q", "A KeyPress", "A KeyUp Q"}));
}

TEST_F(KeyPipelineTest, ACharacterChangedInKeyPressReachesTheNativeBehaviour) {
  A->OnKeyPress = [](TObject*, char& Key) { Key = '*'; };
  TestInput::TypeText(Form, "x");
  EXPECT_EQ(A->NativeChars, std::vector<unsigned>{'*'});
}

TEST_F(KeyPipelineTest, APreviewMarkedHandledEndsTheKeysWay) {
  A->HandlePreview = true;
  // A press without its release, so that no KeyUp can follow the preview in the log.
  TestInput::KeyDown(Form, 'Q');
  EXPECT_EQ(Log, TLog{"A preview Q"});
}

TEST_F(KeyPipelineTest, TabReachesKeyDownBeforeTheFocusMoves) {
  bool focusedInKeyDown = false;
  A->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { focusedInKeyDown = A->Focused(); };
  TestInput::KeyDown(Form, VK_TAB);
  EXPECT_EQ((TLog{Log.begin(), Log.begin() + 2}), (TLog{"A preview Tab", "A KeyDown Tab"}));
  EXPECT_TRUE(focusedInKeyDown);
  EXPECT_TRUE(B->Focused());
}

TEST_F(KeyPipelineTest, TabConsumedInKeyDownKeepsTheFocus) {
  A->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) { Key = 0; };
  TestInput::KeyPress(Form, VK_TAB);
  EXPECT_TRUE(A->Focused());
}

TEST_F(KeyPipelineTest, AControlThatWantsAKeyGetsItInsteadOfTheForm) {
  struct Case {
    unsigned Code;
    uint16_t Key;
  } cases[] = {{DLGC_WANTTAB, VK_TAB}, {DLGC_WANTARROWS, VK_DOWN}, {DLGC_WANTALLKEYS, VK_RETURN}};
  for (const Case& c : cases) {
    A->DialogCode = c.Code;
    // Each round starts with A focused, even if the key before it moved the focus.
    A->SetFocus();
    Log.clear();
    TestInput::KeyDown(Form, c.Key);
    EXPECT_TRUE(A->Focused()) << c.Code;
    // Entries 0 and 1 are the preview and KeyDown. The native key at 2 shows that the form did not
    // use the key for itself.
    EXPECT_EQ(Log.at(2), "A native key " + KeyName(c.Key)) << c.Code;
  }
}

TEST_F(KeyPipelineTest, ArrowsAControlDoesNotWantMoveTheFocusAmongItsSiblings) {
  TestInput::KeyPress(Form, VK_DOWN);
  EXPECT_TRUE(B->Focused());
  TestInput::KeyPress(Form, VK_UP);
  EXPECT_TRUE(A->Focused());
}

TEST_F(KeyPipelineTest, EnterAndEscapeReachTheFocusedControlBeforeTheDefaultAndCancelButtons) {
  for (uint16_t key : {VK_RETURN, VK_ESCAPE}) {
    auto* button = new TDefaultButton(Form);
    button->Key = key;
    button->SetBounds(10, 60, 60, 20);
    button->SetParent(Form);
    // In the first round A clears the key, so the button is never offered it. In the second the
    // handler is gone, the key stays set and Clicks goes from 0 to 1.
    A->OnKeyDown = [](TObject*, uint16_t& Key, TShiftState) { Key = 0; };
    TestInput::KeyPress(Form, key);
    EXPECT_EQ(button->Clicks, 0);
    A->OnKeyDown = nullptr;
    Log.clear();
    TestInput::KeyPress(Form, key);
    EXPECT_EQ(button->Clicks, 1);
    EXPECT_EQ(Log, (TLog{"A preview " + KeyName(key), "A KeyDown " + KeyName(key),
                         "A KeyUp " + KeyName(key)}));
    // The next round adds a button for the other key, so this one must not stay on the form.
    delete button;
  }
}

TEST_F(KeyPipelineTest, CtrlWithALetterTypesItsControlCharacter) {
  struct Case {
    uint16_t Key;
    char Expected;
  } cases[] = {{'C', 3}, {'V', 22}, {'X', 24}, {'A', 1}, {'Z', 26}};
  for (const Case& c : cases) {
    char seen = -1;
    A->OnKeyPress = [&](TObject*, char& Key) { seen = Key; };
    TestInput::KeyPress(Form, c.Key, {ssCtrl});
    EXPECT_EQ(seen, c.Expected) << static_cast<char>(c.Key);
  }
}

TEST_F(KeyPipelineTest, KeyDownSeesTheShiftStateOfThePress) {
  TShiftState seen;
  A->OnKeyDown = [&](TObject*, uint16_t&, TShiftState Shift) { seen = Shift; };
  TestInput::KeyPress(Form, 'K', {ssShift, ssCtrl});
  EXPECT_EQ(seen, (TShiftState{ssShift, ssCtrl}));
}

TEST_F(KeyPipelineTest, ShiftedKeysTypeTheirShiftedCharacters) {
  TestInput::TypeText(Form, "aA1!");
  EXPECT_EQ(A->NativeChars, (std::vector<unsigned>{'a', 'A', '1', '!'}));
}

TEST_F(KeyPipelineTest, ACharacterWithoutAKeyArrivesWholeAndKeyPressSeesItsFirstByte) {
  std::vector<unsigned char> pressed;
  A->OnKeyPress = [&](TObject*, char& Key) { pressed.push_back(static_cast<unsigned char>(Key)); };
  // The two bytes are one character in UTF-8. OnKeyPress takes a single char and sees 0xC3, once;
  // the native step gets the whole code, (0x03 << 6) + 0x24 = 0xE4.
  TestInput::TypeText(Form, "\xC3\xA4");
  EXPECT_EQ(pressed, std::vector<unsigned char>{0xC3});
  EXPECT_EQ(A->NativeChars, std::vector<unsigned>{0xE4});
}

TEST_F(KeyPipelineTest, TheFormWithKeyPreviewSeesKeysFirstAndCanConsumeThem) {
  Form->KeyPreview = true;
  Form->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
    Log.push_back("form KeyDown " + KeyName(Key));
    if (Key == 'S') Key = 0;
  };
  Form->OnKeyPress = [&](TObject*, char&) { Log.push_back("form KeyPress"); };
  TestInput::KeyDown(Form, 'R');
  TestInput::KeyDown(Form, 'S');
  // A's preview comes even before the form's KeyDown. The form clears S, so A gets neither its
  // KeyDown nor a character.
  EXPECT_EQ(Log,
            (TLog{"A preview R", "form KeyDown R", "A KeyDown R", "A native key R", "form KeyPress",
                  "A KeyPress", "A native char", "A preview S", "form KeyDown S"}));
}

TEST_F(KeyPipelineTest, APerformedKeyDownRunsKeyDownOfAnotherControl) {
  // Perform enters at WM_KEYDOWN, so there is no preview and no character, and the focus, still on
  // A, plays no part. The shift state travels packed in the last parameter.
  B->Perform(WM_KEYDOWN, VK_DOWN, ShiftStateToKeyData({ssCtrl}));
  EXPECT_EQ(Log, (TLog{"B KeyDown Down", "B native key Down"}));
  TShiftState seen;
  B->OnKeyDown = [&](TObject*, uint16_t&, TShiftState Shift) { seen = Shift; };
  B->Perform(WM_KEYDOWN, VK_DOWN, ShiftStateToKeyData({ssCtrl}));
  EXPECT_EQ(seen, TShiftState{ssCtrl});
}

TEST_F(KeyPipelineTest, APostedKeyArrivesOnlyOnceEventsAreProcessedAndRunsThePipeline) {
  PostMessage(B, WM_KEYDOWN, 'W', 0);
  EXPECT_TRUE(Log.empty());
  Application->ProcessMessages();
  // Unlike a performed key, a posted one gets its preview and its character. It goes to B, the
  // control it was posted to, not to the focused A, and no KeyUp follows as none was posted.
  EXPECT_EQ(Log,
            (TLog{"B preview W", "B KeyDown W", "B native key W", "B KeyPress", "B native char"}));
}

TEST_F(KeyPipelineTest, AKeyPostedToAControlFreedMeanwhileIsDropped) {
  PostMessage(B, WM_KEYDOWN, 'W', 0);
  delete B;
  Application->ProcessMessages();
  EXPECT_TRUE(Log.empty());
}

TEST_F(KeyPipelineTest, KeyStateFollowsTheInput) {
  TestInput::KeyDown(Form, VK_SHIFT, {ssShift});
  // GetKeyState sets the top bit of its signed result while the key is down, so a held key reads
  // as negative.
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  TestInput::KeyUp(Form, VK_SHIFT);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST(KeyboardLayoutTest, KeysAndCharactersMapBothWays) {
  EXPECT_EQ(VkKeyScan('a'), 'A');
  // The low byte is the key and the high byte the shift state, where 0x100 means that Shift is
  // needed.
  EXPECT_EQ(VkKeyScan('A'), 'A' | 0x100);
  EXPECT_EQ(VkKeyScan(':'), VK_OEM_1 | 0x100);
  EXPECT_EQ(VkKeyScan('/'), VK_OEM_2);
  EXPECT_EQ(VkKeyScan('+'), VK_OEM_PLUS | 0x100);
  EXPECT_EQ(MapVirtualKey(VK_OEM_MINUS, MAPVK_VK_TO_CHAR), '-');
  EXPECT_EQ(MapVirtualKey(VK_NUMPAD7, MAPVK_VK_TO_CHAR), '7');
  EXPECT_EQ(MapVirtualKey('Q', MAPVK_VK_TO_CHAR), 'Q');
  EXPECT_EQ(KeyToChar(VK_RETURN, {}), '\r');
  // 0 means that the key types no character, as with F4 and with a letter held together with Alt.
  EXPECT_EQ(KeyToChar(VK_F4, {}), 0);
  EXPECT_EQ(KeyToChar('S', {ssAlt}), 0);
}

}  // namespace
