// The combo's drop-down protocol: opening and placing the pop-up, closing it, the thread
// mouse hook that notices clicks outside an open pop-up, and the routing of keys between the
// pop-up, the edit and a host grid.

#include <algorithm>

#include "controls/fcCombo.h"
#include "controls/fcCommon.h"
#include "framework/Application.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/SystemMetrics.h"
#include "framework/db/DataLink.h"

namespace {

// One mouse hook for every combo of the thread; at most one pop-up is open at a time.
HHOOK ComboMouseHook = nullptr;

TfcCustomCombo* DroppedDownActiveCombo() {
  auto* combo = dynamic_cast<TfcCustomCombo*>(Screen->ActiveControl());
  return combo && combo->IsDroppedDown() ? combo : nullptr;
}

// A press outside the open pop-up reaches the pop-up as a press outside its client area,
// which closes it without accepting; a press on a window frame reaches the combo, which
// closes it accepting. Moves and releases meant for the pop-up while outside it go on to it.
intptr_t ComboMouseHookProc(int Code, intptr_t WParam, intptr_t LParam) {
  const intptr_t answer = CallNextHookEx(ComboMouseHook, Code, WParam, LParam);
  if (Code != HC_ACTION) return answer;
  const auto msg = static_cast<unsigned>(WParam);
  if (msg != WM_NCLBUTTONDOWN && msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN &&
      msg != WM_LBUTTONUP)
    return answer;
  TfcCustomCombo* combo = DroppedDownActiveCombo();
  if (!combo) return answer;
  TWinControl* list = combo->GetDropDownControl();
  const auto* info = ParamPointer<const MOUSEHOOKSTRUCT>(LParam);
  const TRect d = ScreenBounds(list);
  if (PtInRect(d, info->pt)) return answer;
  TPoint p = list->ScreenToClient(info->pt);
  p.X = std::max(p.X, -1);
  p.Y = std::max(p.Y, -1);
  const intptr_t at = PointToLParam(p.X, p.Y);
  if (msg == WM_LBUTTONDOWN || msg == WM_NCLBUTTONDOWN) {
    // A press on the combo itself is the combo's (its button closes the pop-up).
    if (info->hwnd && info->hwnd != list && !combo->ContainsControl(info->hwnd))
      PostMessage(msg == WM_LBUTTONDOWN ? list : combo, msg, 0, at);
  } else if (info->hwnd == list) {
    PostMessage(list, msg, 0, at);
  }
  return answer;
}

}  // namespace

void TfcCustomCombo::RemoveComboMouseHook() {
  if (ComboMouseHook) UnhookWindowsHookEx(ComboMouseHook);
  ComboMouseHook = nullptr;
}

// --- Opening and closing ---------------------------------------------------------------------

void TfcCustomCombo::DoDropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TfcCustomCombo::DoAfterDropDown() {
  if (OnAfterDropDown) OnAfterDropDown(this);
}

void TfcCustomCombo::DoCloseUp(bool Accept) {
  if (OnCloseUp) OnCloseUp(this, Accept);
}

void TfcCustomCombo::DropDown() {
  if (!ComboMouseHook) ComboMouseHook = SetWindowsHookEx(WH_MOUSE, ComboMouseHookProc);
  DoDropDown();
  TWinControl* container = GetDropDownContainer();
  TWinControl* control = GetDropDownControl();
  container->SetColor(control->Color());
  PlaceDropDown();
  DoAfterDropDown();
  container->SetVisible(true);
  container->BringToFront();
  control->Update();
  ShowEditCaret();
}

// Below the combo (above it when the screen ends there), at least as wide as the combo.
void TfcCustomCombo::PlaceDropDown() {
  TPoint p = Parent() ? Parent()->ClientToScreen({Left(), Top()}) : TPoint{Left(), Top()};
  if (fcIsInGrid(this)) ++p.Y;
  const int b = GetSystemMetrics(SM_CYBORDER);
  TSize size;
  GetItemSize(size);
  const int count = GetItemCount();
  int h = count < 1 ? Height() : size.cy * std::min(FDropDownCount, count);
  h += 2 * b;
  int w = size.cx == 0 ? Width()
                       : std::max(Width(), 2 * b + size.cx + 2 * GetSystemMetrics(SM_CXVSCROLL));
  // Right to left, a wider pop-up keeps the combo's right edge.
  if (Screen->Width() - w < p.X || (UseRightToLeftAlignment() && p.X + Width() - w >= 0))
    p.X += Width() - w;
  if (Screen->Height() < p.Y + Height() + h) p.Y -= Height() + h;
  GetDropDownContainer()->SetBounds(p.X, p.Y + Height(), w, h);
}

void TfcCustomCombo::CloseUp(bool Accept) {
  try {
    SelectAll();
    if (IsDroppedDown()) {
      TWinControl* container = GetDropDownContainer();
      TWinControl* control = GetDropDownControl();
      if (TControl* capture = GetCaptureControl(); capture == control || capture == container)
        SetCaptureControl(nullptr);
      // The focus comes back to the combo before the pop-up hides: hiding the focused
      // pop-up would leave no control focused, and an inspector holding the combo as a
      // row's editor would take that for the focus leaving it and put the editor away.
      if (control->Focused() && CanFocus()) SetFocus();
      container->SetVisible(false);
      Invalidate();
    }
    if (FStyle == csDropDownList) HideEditCaret();
  } catch (...) {
    RemoveComboMouseHook();
    throw;
  }
  RemoveComboMouseHook();
}

void TfcCustomCombo::CloseUpIfCursorOutside() {
  TWinControl* control = GetDropDownControl();
  const TPoint cursor = GetCursorPos();
  const TPoint origin = control->ClientToScreen({0, 0});
  if (PtInRect(Bounds(origin.X, origin.Y, control->Width(), control->Height()), cursor)) return;
  if (PtInRect(ScreenBounds(this), cursor)) return;
  CloseUp(false);
}

void TfcCustomCombo::ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                     int Y) {
  if (Button != mbLeft) return;
  if (IsDroppedDown()) {
    CloseUp(true);
    return;
  }
  if (CanFocus() && !Focused()) SetFocus();
  if (!Focused()) return;
  PostMessage(this, DropDownMessage(), 0, 0);
}

// --- Messages --------------------------------------------------------------------------------

void TfcCustomCombo::WndProc(TMessage& Message) {
  FollowFormMove(*this, Message, [this] { PlaceDropDown(); });
  if (PassWheelToList(*this, Message, [this] { return GetDropDownControl(); })) return;
  if (Message.Msg == DropDownMessage()) {
    // Only a combo that still holds the focus opens (the press may have moved it).
    if (!IsDroppedDown() && Focused()) DropDown();
  } else if (Message.Msg == WM_NCLBUTTONDOWN) {
    CloseUp(true);
  } else if (Message.Msg == CM_GETDATALINK) {
    Message.Result = PointerParam(FDataLink.get());
    return;
  } else if (Message.Msg == WM_CUT || Message.Msg == WM_PASTE) {
    if (fcIsInGrid(this)) Change();
    CutOrPaste(Message);
    return;
  } else if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST && fcIsInGrid(this)) {
    Change();
  }
  TCustomEdit::WndProc(Message);
}

void TfcCustomCombo::CutOrPaste(TMessage& Message) {
  if (FStyle == csDropDownList) {
    TCustomEdit::WndProc(Message);
    return;
  }
  if (!EditCanModify()) return;
  TCustomEdit::WndProc(Message);
  SetModified(true);
}

// --- Keys ------------------------------------------------------------------------------------

void TfcCustomCombo::CNKeyDownCombo(TMessage& Message) {
  if (fcIsDesigning(this)) {
    TCustomEdit::CNKeyDown(Message);
    return;
  }
  const auto key = static_cast<uint16_t>(Message.WParam);
  if (key == VK_TAB && IsDroppedDown()) CloseUp(true);
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  if (grid && (key == VK_RETURN || (key == VK_TAB && grid->Options().Contains(goTabs)))) {
    if (grid->CanFocus()) grid->SetFocus();
    if (grid->Focused()) {
      uint16_t handed = key;
      grid->HandKeyDown(handed, KeyDataToShiftState(Message.LParam));
    }
    Message.Result = 1;
    return;
  }
  TCustomEdit::CNKeyDown(Message);
}

void TfcCustomCombo::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (GetKeyState(VK_MENU) < 0) Shift.Include(ssAlt);
  if (Modified() && !IsDroppedDown() && Key == VK_ESCAPE) {
    Reset();
    Key = 0;
  }
  HandleDropDownKeys(Key, Shift);
  HandleGridKeys(Key, Shift);
  if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
  if ((Key == VK_DELETE || (Key == VK_INSERT && Shift.Contains(ssShift))) && !EditCanModify())
    Key = 0;
}

void TfcCustomCombo::HandleDropDownKeys(uint16_t& Key, TShiftState Shift) {
  HandleDropDownKey(*this, Key, Shift.Contains(ssAlt));
}

void TfcCustomCombo::SendToGrid(uint16_t& Key) {
  TWinControl* grid = Parent();
  if (grid->CanFocus()) grid->SetFocus();
  if (grid->Focused()) grid->Perform(WM_KEYDOWN, Key, 0);
  Key = 0;
}

void TfcCustomCombo::PassToGrid(uint16_t& Key, TShiftState Shift) {
  TWinControl* grid = Parent();
  if ((Key == VK_RETURN || Key == VK_TAB) && Screen->ActiveControl() != this) return;
  if (grid->OnKeyDown) grid->OnKeyDown(grid, Key, Shift);
}

void TfcCustomCombo::HandleGridKeys(uint16_t& Key, TShiftState Shift) {
  if (Key == 0 || !fcIsInGrid(this)) return;
  const bool navigation = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME ||
                          Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
  if (navigation && IsDroppedDown()) return;
  const bool inspector = fcIsInInspector(this);
  const bool alwaysShowEditor = (fcGetGridOptions(this) & 0x02) != 0;  // dgAlwaysShowEditor
  const bool ctrl = Shift.Contains(ssCtrl);
  const int length = static_cast<int>(Text().size());
  const bool wholeSelected = SelLength() == length;
  switch (Key) {
    case VK_ESCAPE:
      if (!Modified()) SendToGrid(Key);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      if (!Shift.Contains(ssAlt)) SendToGrid(Key);
      break;
    case VK_LEFT:
    case VK_HOME:
      if ((Key == VK_HOME || !inspector) && alwaysShowEditor &&
          (ctrl || (SelStart() == 0 && (SelLength() == 0 || wholeSelected))))
        SendToGrid(Key);
      break;
    case VK_RIGHT:
    case VK_END:
      if ((Key == VK_END || !inspector) && alwaysShowEditor &&
          (ctrl || (SelStart() == length && SelLength() == 0) || wholeSelected))
        SendToGrid(Key);
      break;
    case VK_INSERT:
      if (!Shift.Contains(ssShift)) SendToGrid(Key);
      break;
    case VK_DELETE:
      if (ctrl) SendToGrid(Key);
      break;
    case VK_F2:
      PassToGrid(Key, Shift);
      if (Key == VK_F2) {
        if (FStyle == csDropDown && IsEditStyle()) {
          Perform(EM_SETSEL, -1, 0);
          SetSelLength(0);
        }
        Key = 0;
      }
      break;
    default: break;
  }
  if ((!IsEditStyle() || FStyle == csDropDownList) && !inspector &&
      (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT))
    SendToGrid(Key);
  if (Key != 0) PassToGrid(Key, Shift);
}

void TfcCustomCombo::KeyPress(char& Key) {
  TCustomEdit::KeyPress(Key);
  if (Key == 0) return;
  if (IsReadOnly()) {
    Key = 0;
    return;
  }
  const auto code = static_cast<unsigned char>(Key);
  const bool typing = Key == '\b' || Key == 0x16 || Key == 0x18 || code >= 32;
  if (typing) {
    if (!(IsEditStyle() && (IsDroppedDown() || EditCanModify()))) Key = 0;
  } else if ((Key == '\t' || Key == '\r') && fcIsInGrid(this)) {
    Key = 0;
  } else if (Key == 0x1B) {
    Key = 0;
  }
}
