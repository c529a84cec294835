/*
 * Holds the down and toggle state of 256 virtual keys and translates between keys, characters and
 * shift states on a fixed US layout. SetKeyDown and SetKeyboardState write the two arrays that
 * GetKeyState, GetShiftState and GetKeyboardState read. Both directions of the character mapping
 * rest on LayoutChar, so a change to its tables affects VkKeyScan as well as KeyToChar.
 */
#include "framework/Keyboard.h"

#include <array>

#include "framework/KeyboardState.h"
#include "framework/internal/KeyInput.h"

namespace {

// Indexed by virtual-key code, mouse buttons included: GetShiftState reads them from here.
std::array<bool, 256> KeysDown{};
// Flips at every press: the on state of Caps Lock, Num Lock, Scroll Lock and Insert.
std::array<bool, 256> KeysToggled{};

// The punctuation keys of the US layout with their plain and shifted characters.
struct TPunctuationKey {
  uint16_t Key;
  char Plain;
  char Shifted;
};
constexpr TPunctuationKey PunctuationKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};
// The characters Shift gives on the digit keys 0 to 9.
constexpr char ShiftedDigits[] = ")!@#$%^&*(";

// The character of a numeric-keypad key, 0 for other keys.
char KeypadChar(uint16_t Key) {
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<char>('0' + Key - VK_NUMPAD0);
  switch (Key) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
  }
}

// The character a key types with or without Shift, ignoring Ctrl and Alt; 0 for none.
char LayoutChar(uint16_t Key, bool Shifted) {
  // A letter's code is its upper-case character, so unshifted 'C' gives 0x43 - 0x41 + 0x61 = 0x63,
  // 'c'.
  if (Key >= 'A' && Key <= 'Z') return static_cast<char>(Shifted ? Key : Key - 'A' + 'a');
  if (Key >= '0' && Key <= '9') return Shifted ? ShiftedDigits[Key - '0'] : static_cast<char>(Key);
  for (const TPunctuationKey& p : PunctuationKeys)
    if (p.Key == Key) return Shifted ? p.Shifted : p.Plain;
  if (Key == VK_SPACE) return ' ';
  return KeypadChar(Key);
}

}  // namespace

// The inverse of ShiftStateToKeyData for Shift, Ctrl and Alt. Mouse buttons have no bit in the key
// data and are lost on the way.
TShiftState KeyDataToShiftState(intptr_t KeyData) {
  auto data = static_cast<uint32_t>(KeyData);
  TShiftState shift;
  if (data & KF_SHIFTHELD) shift.Include(ssShift);
  if (data & KF_CTRLHELD) shift.Include(ssCtrl);
  if (data & KF_ALTDOWN) shift.Include(ssAlt);
  return shift;
}

intptr_t ShiftStateToKeyData(TShiftState Shift, bool Released) {
  uint32_t data = 1;
  if (Shift.Contains(ssShift)) data |= KF_SHIFTHELD;
  if (Shift.Contains(ssCtrl)) data |= KF_CTRLHELD;
  if (Shift.Contains(ssAlt)) data |= KF_ALTDOWN;
  // A released key was down before, so both bits are set: releasing with Ctrl held gives
  // 0xC4000001. The low 1 is the repeat count.
  if (Released) data |= KF_UP | KF_REPEAT;
  return static_cast<intptr_t>(data);
}

int16_t GetKeyState(int VirtualKey) {
  if (VirtualKey < 0 || VirtualKey > 255) return 0;
  int state = KeysDown[VirtualKey] ? 0x8000 : 0;
  if (KeysToggled[VirtualKey]) state |= 1;
  // Going through 16 bits makes 0x8000 the sign bit: a key that is down gives -32768, or -32767
  // with its toggle on.
  return static_cast<int16_t>(static_cast<uint16_t>(state));
}

TShiftState GetShiftState() {
  TShiftState shift;
  if (KeysDown[VK_SHIFT]) shift.Include(ssShift);
  if (KeysDown[VK_CONTROL]) shift.Include(ssCtrl);
  if (KeysDown[VK_MENU]) shift.Include(ssAlt);
  if (KeysDown[VK_LBUTTON]) shift.Include(ssLeft);
  if (KeysDown[VK_RBUTTON]) shift.Include(ssRight);
  if (KeysDown[VK_MBUTTON]) shift.Include(ssMiddle);
  return shift;
}

void GetKeyboardState(TKeyboardState& State) {
  for (size_t key = 0; key < State.size(); ++key)
    State[key] = static_cast<uint8_t>((KeysDown[key] ? 0x80 : 0) | (KeysToggled[key] ? 1 : 0));
}

// Sets the toggles directly and flips none, so a state saved with GetKeyboardState is restored
// exactly. Bits other than 7 and 0 are ignored.
void SetKeyboardState(const TKeyboardState& State) {
  for (size_t key = 0; key < State.size(); ++key) {
    KeysDown[key] = (State[key] & 0x80) != 0;
    KeysToggled[key] = (State[key] & 1) != 0;
  }
}

void SetKeyDown(uint16_t VirtualKey, bool Down) {
  if (VirtualKey >= KeysDown.size()) return;
  // Flips only on the change from up to down, so auto-repeat leaves Caps Lock alone. The test must
  // come before the new state is stored.
  if (Down && !KeysDown[VirtualKey]) KeysToggled[VirtualKey] = !KeysToggled[VirtualKey];
  KeysDown[VirtualKey] = Down;
}

int16_t VkKeyScan(char Ch) {
  auto scan = [](uint16_t Key, int Shift) { return static_cast<int16_t>(Key | (Shift << 8)); };
  switch (Ch) {
    case '\b': return scan(VK_BACK, 0);
    case '\t': return scan(VK_TAB, 0);
    case '\r': return scan(VK_RETURN, 0);
    case '\x1b': return scan(VK_ESCAPE, 0);
    default: break;
  }
  // Character 3 gives 'C' with Ctrl, 0x0243. Backspace, Tab and Enter also lie in this range, but
  // the switch has already given them their own keys.
  if (Ch >= 1 && Ch <= 26) return scan(static_cast<uint16_t>('A' + Ch - 1), 2);
  // Keypad keys are passed over, so '*' is found as Shift+8 (0x0138) and not as VK_MULTIPLY.
  for (uint16_t key = 0; key < 256; ++key) {
    if (LayoutChar(key, false) == Ch && !KeypadChar(key)) return scan(key, 0);
    if (LayoutChar(key, true) == Ch && !KeypadChar(key)) return scan(key, 1);
  }
  return -1;
}

unsigned MapVirtualKey(unsigned Code, unsigned MapType) {
  if (MapType != MAPVK_VK_TO_CHAR || Code > 255) return 0;
  auto key = static_cast<uint16_t>(Code);
  switch (key) {
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1b;
    default: break;
  }
  // Letters return before LayoutChar, which would give them in lower case.
  if (key >= 'A' && key <= 'Z') return key;
  return static_cast<unsigned char>(LayoutChar(key, false));
}

char KeyToChar(uint16_t Key, TShiftState Shift) {
  // Alt is tested first, so it silences even Enter and Tab, and Ctrl+Alt too.
  if (Shift.Contains(ssAlt)) return 0;
  switch (Key) {
    case VK_BACK: return '\b';
    case VK_TAB: return Shift.Contains(ssCtrl) ? 0 : '\t';
    case VK_RETURN: return Shift.Contains(ssCtrl) ? '\n' : '\r';
    case VK_ESCAPE: return '\x1b';
    default: break;
  }
  // Ctrl+C gives 'C' - 'A' + 1 = 3, with or without Shift; Ctrl with a digit or punctuation key
  // types nothing.
  if (Shift.Contains(ssCtrl))
    return Key >= 'A' && Key <= 'Z' ? static_cast<char>(Key - 'A' + 1) : 0;
  return LayoutChar(Key, Shift.Contains(ssShift));
}
