/*
 * Gives the controls a way to work on objects whose class they do not know, along with key, window
 * and number helpers. The property routines look a published property up by name, check its kind
 * and accessor, and answer a neutral value or false when it does not fit, so callers can try a
 * property without testing the class first. The class tests compare names up the parent chain in
 * the same spirit. The key and mouse helpers post messages, which are handled after the call
 * returns.
 */
#include "inspector/wwCommon.h"

#include "framework/Application.h"
#include "framework/ControlLayout.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/KeyboardState.h"
#include "framework/MessageQueue.h"
#include "framework/Strings.h"
#include "framework/SysUtils.h"
#include "framework/Thread.h"
#include "framework/TypInfo.h"
#include "inspector/wwIntl.h"

namespace {

// A property of another kind is treated like a missing one, so callers need a single null test.
const TPropInfo* OrdinalProp(TObject* Instance, std::string_view Name) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  return info && info->IsOrdinal() ? info : nullptr;
}

// Any ordinal other than 0 counts as true, which lets HasBorderStyle read an enumeration through
// it.
bool GetBoolProp(TObject* Instance, std::string_view Name) {
  const TPropInfo* info = OrdinalProp(Instance, Name);
  return info && info->GetOrd(Instance) != 0;
}

bool IsWindowed(const TObject* Instance) { return IsClassByName(Instance, "TWinControl"); }

}  // namespace

bool SetOrdPropIfPublished(TObject* Instance, std::string_view Name, int64_t Value) {
  const TPropInfo* info = OrdinalProp(Instance, Name);
  // A property without a setter is read-only and answers false, just as a missing one does.
  if (!info || !info->SetOrd) return false;
  info->SetOrd(Instance, Value);
  return true;
}

bool SetStrPropIfPublished(TObject* Instance, std::string_view Name, const std::string& Value) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  if (!info || info->Kind != tkString || !info->SetStr) return false;
  info->SetStr(Instance, Value);
  return true;
}

bool SetObjectPropIfPublished(TObject* Instance, std::string_view Name, TObject* Value) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  if (!info || info->Kind != tkClass || !info->SetObject) return false;
  info->SetObject(Instance, Value);
  return true;
}

TObject* GetObjectPropByName(TObject* Instance, std::string_view Name) {
  const TPropInfo* info = GetPropInfo(Instance, Name);
  return info && info->Kind == tkClass && info->GetObject ? info->GetObject(Instance) : nullptr;
}

// The walk starts at Class itself, so a class inherits from its own name; a null Class skips the
// loop.
bool ClassNameInherits(const TClassInfo* Class, std::string_view Name) {
  for (const TClassInfo* info = Class; info; info = info->Parent)
    if (SameText(info->Name, Name)) return true;
  return false;
}

bool IsEditControlTypeName(std::string_view Name) {
  for (const char* edit : {"CustomEdit", "LookupCombo", "Combo", "RichEdit"})
    if (SameText(Name, edit)) return true;
  return false;
}

bool IsInGrid(const TControl* Control) {
  return Control && IsClassByName(Control->Parent(), "TCustomGrid");
}

bool IsInInspector(const TControl* Control) {
  return Control && IsClassByName(Control->Parent(), "TwwDataInspector");
}

bool IsPaintCopyInGrid(const TControl* Control) {
  // IsInGrid comes first because it is false for a null Control, which keeps ControlState from
  // being read through it.
  return IsInGrid(Control) && IsPaintCopy(Control->ControlState);
}

bool IsPaintCopyInInspector(const TControl* Control) {
  return IsInInspector(Control) && IsPaintCopy(Control->ControlState);
}

bool IsPaintCopyInDBGrid(const TControl* Control) {
  return Control && IsClassByName(Control->Parent(), "TwwCustomDBGrid") &&
         IsPaintCopy(Control->ControlState);
}

bool IsPaintCopy(TControlState ControlState) { return ControlState.Contains(csPaintCopy); }

bool IsDesigning(const TControl* Control) {
  if (!Control) return false;
  const TComponent* form = GetParentForm(Control);
  // The form's state decides when there is one, whatever the control's own state says.
  return (form ? form : Control)->ComponentState().Contains(csDesigning);
}

bool HasChildOutsideClient(const TControl* Control) {
  const auto* parent = dynamic_cast<const TWinControl*>(Control);
  if (!parent) return false;
  const TRect client = parent->ClientRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const auto* child = dynamic_cast<const TWinControl*>(parent->Controls(i));
    // Left and Top are relative to the parent's client area, as client is. PtInRect leaves out the
    // right and bottom edges, so in a client 100 wide a child at Left 100 is outside and one at 99
    // is inside.
    if (child && child->HandleAllocated() && child->Showing() &&
        !PtInRect(client, Point(child->Left(), child->Top())))
      return true;
  }
  return false;
}

TComponent* GetOwnerFormOrFrame(TComponent* Component) {
  // The search begins with the component itself, so a form or frame answers itself and not its
  // owner.
  for (TComponent* c = Component; c; c = c->Owner())
    if (c->InheritsFrom("TCustomForm") || c->InheritsFrom("TCustomFrame")) return c;
  return nullptr;
}

bool IsControlTransparent(TObject* Control) {
  // A published AlwaysTransparent settles the answer even when it is false; Transparent is then
  // not consulted.
  if (OrdinalProp(Control, "AlwaysTransparent")) return GetBoolProp(Control, "AlwaysTransparent");
  return GetBoolProp(Control, "Transparent");
}

TStrings* GetPictureMasksList(TObject* Component) {
  const TPropInfo* info = GetPropInfo(Component, "PictureMasks");
  if (!info || info->Kind != tkClass) return nullptr;
  return dynamic_cast<TStrings*>(info->GetObject(Component));
}

bool SetDataFieldProp(TObject* Component, const std::string& Name) {
  // A control without a window is refused even if it publishes DataField.
  if (!IsWindowed(Component)) return false;
  const TPropInfo* info = GetPropInfo(Component, "DataField");
  if (!info || info->Kind != tkString || !info->SetStr) return false;
  info->SetStr(Component, Name);
  return true;
}

std::string GetDataFieldProp(TObject* Control) {
  if (!IsWindowed(Control)) return "";
  const TPropInfo* info = GetPropInfo(Control, "DataField");
  return info && info->Kind == tkString ? info->GetStr(Control) : "";
}

bool SetReadOnlyProp(TObject* Control, bool Value) {
  return SetOrdPropIfPublished(Control, "ReadOnly", Value);
}

bool SetBorderStyleProp(TObject* Control, bool Flag) {
  return SetOrdPropIfPublished(Control, "BorderStyle", Flag ? 1 : 0);
}

bool HasBorderStyle(TObject* Control) { return GetBoolProp(Control, "BorderStyle"); }

bool GetWantReturnsProp(TObject* Control) { return GetBoolProp(Control, "WantReturns"); }

bool GetEditCalculatedProp(TObject* Control) { return GetBoolProp(Control, "EditCalculated"); }

int64_t GetOrdPropByName(TObject* Control, std::string_view Name) {
  const TPropInfo* info = OrdinalProp(Control, Name);
  // A result of 0 can mean a missing property as well as a stored 0.
  return info ? info->GetOrd(Control) : 0;
}

bool IsGridEditChar(char Ch) {
  // Where char is signed, codes above 127 would be negative and fail the last comparison; as
  // unsigned, code 200 stays 200 and passes.
  const auto c = static_cast<unsigned char>(Ch);
  return c == 8 || c == ' ' || c == '.' || (c >= 0x30 && c <= 0x6F) || c > 145;
}

int ShiftStateToHotKeyFlags(TShiftState Shift) {
  // Each modifier has its own bit, so they add up: Shift with Alt gives 1 + 4 = 5.
  return (Shift.Contains(ssShift) ? 1 : 0) | (Shift.Contains(ssCtrl) ? 2 : 0) |
         (Shift.Contains(ssAlt) ? 4 : 0);
}

void RemoveClipChildren(TWinControl* Control) {
  Control->SetWindowStyle(Control->WindowStyle() & ~WS_CLIPCHILDREN);
}

void GetWorkArea(TRect& Rect) { Rect = Screen->WorkAreaRect(); }

// With a combo 100 wide, client height 20, a button of 17 and a Margin of 2, a sunken border gives
// left 79, top 2 and height 18. Otherwise left is 81, top 2 and height 16. LayoutInClient then
// turns this left-to-right rectangle into the final one.
TRect ComboButtonHostRect(const TControl* Combo, int ButtonWidth, int Margin, bool Sunken) {
  const int height = Combo->ClientHeight();
  const TRect host =
      Sunken
          ? Bounds(Combo->Width() - ButtonWidth - 4, Margin, ButtonWidth, height - Margin)
          : Bounds(Combo->Width() - ButtonWidth - Margin, Margin, ButtonWidth, height - 2 * Margin);
  return LayoutInClient(Combo, host);
}

namespace {

// The plain, left and right codes of a modifier give the same shift state; any other key gives the
// empty set, so the posted messages then carry no modifier.
TShiftState ShiftOfModifier(uint16_t Modifier) {
  switch (Modifier) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return {ssShift};
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return {ssCtrl};
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return {ssAlt};
    default: return {};
  }
}

}  // namespace

// The saved keyboard state is back before the messages are handled, so the modifier
// travels in their key data instead.
void PostKeyWithModifier(TWinControl* Wnd, uint16_t Key, uint16_t Modifier) {
  if (!TThread::IsGuiThread())
    throw EInvalidOperation("Keys can only be posted from the main thread");
  TKeyboardState saved;
  GetKeyboardState(saved);
  TKeyboardState pressed = saved;
  // The mask keeps a 16-bit key code within 0 to 255 as an index.
  pressed[Modifier & 0xFF] = 129;
  pressed[Key & 0xFF] = 129;
  SetKeyboardState(pressed);
  const intptr_t keyData = ShiftStateToKeyData(ShiftOfModifier(Modifier));
  PostMessage(Wnd, WM_KEYDOWN, Key, keyData);
  PostMessage(Wnd, WM_KEYUP, Key, keyData);
  // Puts back the copy taken before the change, so keys the user really holds keep their state.
  SetKeyboardState(saved);
}

void ReleaseActiveFormMouse() {
  TCustomForm* form = Screen->ActiveForm();
  if (!form) return;
  // The form is tried first, and the loop below runs only while no holder is found. It looks at
  // direct children, not at controls nested deeper.
  TWinControl* holder = form->ControlState.Contains(csLButtonDown) ? form : nullptr;
  for (int i = 0; !holder && i < form->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(form->Controls(i));
    if (child && child->ControlState.Contains(csLButtonDown)) holder = child;
  }
  if (holder) PostMessage(holder, WM_LBUTTONUP, 0, 0);
}

// The product is formed first to keep the fraction until the division: 13 at 120 gives 1560 / 96 =
// 16. A * B must fit in an int.
int MulDiv96(int A, int B) { return A * B / 96; }
int IntMax(int A, int B) { return A > B ? A : B; }
int IntMin(int A, int B) { return A < B ? A : B; }
// Min is tested first, which matters when Min exceeds Max: with Min 10 and Max 3, a Value of 5
// gives 10 and a Value of 12 gives 3.
int ClampInt(int Value, int Min, int Max) { return Value < Min ? Min : IntMin(Value, Max); }
int RectWidth(const TRect& R) { return R.Right - R.Left; }
int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
std::string BoolToTF(bool Value) { return Value ? "T" : "F"; }
int GetFilterMemoSize() { return GlobalIntl()->FilterMemoSize; }

std::string StringListToPChar(TStrings* List, bool SpaceSeparated) {
  const char* separator = SpaceSeparated ? " " : "\r\n";
  std::string text;
  for (int i = 0; i < List->Count(); ++i) {
    // Putting the separator before each entry but the first leaves none at the end, and an empty
    // list gives an empty text.
    if (i > 0) text += separator;
    text += List->Strings(i);
  }
  return text;
}
