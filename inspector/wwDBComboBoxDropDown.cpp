// The combo box's drop-down list: the pop-up list window with its incremental search and row
// painting, dropping down and closing up (and the order of OnDropDown, OnChange and
// OnCloseUp), the routing of keys to a shown list, and the mouse hook that closes the list
// on a press elsewhere.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Canvas.h"
#include "framework/DropDown.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/SysUtils.h"
#include "framework/db/DataLink.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwStr.h"

namespace {

// One mouse hook for every combo box: at most one list is shown at a time.
HHOOK ComboMouseHook = nullptr;

void RemoveComboMouseHook() {
  if (ComboMouseHook) UnhookWindowsHookEx(ComboMouseHook);
  ComboMouseHook = nullptr;
}

// A left press outside the focused combo and its shown list closes the list, keeping the
// highlighted row.
intptr_t ComboMouseHookProc(int Code, intptr_t WParam, intptr_t LParam) {
  const intptr_t answer = CallNextHookEx(ComboMouseHook, Code, WParam, LParam);
  if (Code != HC_ACTION || (WParam != WM_LBUTTONDOWN && WParam != WM_NCLBUTTONDOWN)) return answer;
  auto* combo = dynamic_cast<TwwDBCustomComboBox*>(Screen->ActiveControl());
  if (!combo || !combo->IsDroppedDown()) return answer;
  const TPoint pt = ParamPointer<const MOUSEHOOKSTRUCT>(LParam)->pt;
  if (!PtInRect(ScreenBounds(combo->List()), pt) && !PtInRect(ScreenBounds(combo), pt))
    PostMessage(combo, CM_CANCELMODE, 0, 0);
  return answer;
}

// The caret moves one character left and the selection reaches to the end of the text.
void SelectFromCaretBack(TCustomEdit* Edit) {
  const int caret = std::max(Edit->SelStart() - 1, 0);
  Edit->Perform(EM_SETSEL, static_cast<intptr_t>(Edit->Text().size()), caret);
}

void SetTextCaretAtEnd(TCustomEdit* Edit, const std::string& Text) {
  Edit->SetText(Text);
  Edit->SetSelStart(static_cast<int>(Text.size()));
}

}  // namespace

// --- TwwPopupListbox -----------------------------------------------------------------------

TwwPopupListbox::TwwPopupListbox(TwwDBCustomComboBox* Combo)
    : TCustomListBox(Combo), FCombo(Combo) {
  ControlStyle.Include(csNoDesignVisible);
  ControlStyle.Include(csReplicatable);
}

// A bordered tool window of its own, above the form, while the combo stays its parent.
void TwwPopupListbox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  Params.ClassStyle = CS_SAVEBITS;
}

// The selection is drawn as focused although the focus stays in the combo.
void TwwPopupListbox::CreateWnd() {
  TCustomListBox::CreateWnd();
  TMessage focus{WM_SETFOCUS};
  DefaultHandler(focus);
}

void TwwPopupListbox::WMKeyDown(TMessage& Message) {
  const auto key = static_cast<uint16_t>(Message.WParam);
  const bool navigation = key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
  if (navigation) FCombo->ListKeyNavigation = true;
  try {
    TCustomListBox::WMKeyDown(Message);
  } catch (...) {
    if (navigation) FCombo->ListKeyNavigation = false;
    throw;
  }
  if (navigation) FCombo->ListKeyNavigation = false;
}

void TwwPopupListbox::CNCommand(TMessage& Message) {
  TCustomListBox::CNCommand(Message);
  if (((Message.WParam >> 16) & 0xFFFF) != LBN_SELCHANGE) return;
  const int selected = ItemIndex();
  if (selected < 0 || !FCombo->IsDroppedDown() || !FCombo->ListKeyNavigation) return;
  if (FCombo->IsBound() && !FCombo->DataLink()->Editing()) return;
  if (FCombo->IsBound() || !FCombo->ReadOnly()) FCombo->SetText(Items()->Strings(selected));
  FCombo->SelectAllIfEditStyle();
}

// --- Incremental search --------------------------------------------------------------------

void TwwPopupListbox::KeyPress(char& Key) {
  if (Key == 27) {
    TypedPrefix.clear();
  } else if (Key == '\b' || static_cast<unsigned char>(Key) >= 32) {
    Search(Key);
    Key = 0;
    return;
  }
  TCustomListBox::KeyPress(Key);
}

void TwwPopupListbox::Search(char Key) {
  if (OwnerDrawn()) {
    const unsigned now = Application->MessageTime();
    if (now - LastKeyTime > 1500) TypedPrefix.clear();
    LastKeyTime = now;
  } else {
    TypedPrefix = FCombo->Text();
  }
  TypedPrefix = BuildSearchText(Key);
  const int previous = ItemIndex();
  const std::string prefix = TypedPrefix.substr(0, 255);
  const auto found = static_cast<int>(
      Perform(LB_SELECTSTRING, FCombo->MRUCount() - 1, PointerParam(prefix.c_str())));
  ApplyListSearch(Key, found, previous);
}

std::string TwwPopupListbox::BuildSearchText(char Key) const {
  std::string text = TypedPrefix;
  const int selStart = FCombo->SelStart();
  const int selLength = FCombo->SelLength();
  if (Key == '\b') {
    if (text.empty()) return text;
    const int pos = std::min(selStart + 1, static_cast<int>(text.size()));
    text.erase(static_cast<size_t>(pos - 1), static_cast<size_t>(std::max(selLength, 1)));
    return text;
  }
  if (OwnerDrawn()) return text + Key;
  const auto start = static_cast<size_t>(std::min(selStart, static_cast<int>(text.size())));
  const size_t end = std::min(text.size(), start + static_cast<size_t>(selLength));
  return text.substr(0, start) + Key + text.substr(end);
}

void TwwPopupListbox::ApplyListSearch(char Key, int Found, int Previous) {
  const bool dropDownList = FCombo->Style() == csDropDownList;
  if (Found < 0) {
    if (Key != '\b') {
      if (!dropDownList && FCombo->IsDroppedDown()) SetItemIndex(-1);
    } else if (TypedPrefix.empty() && dropDownList && FCombo->ShowMatchText) {
      SelectFromCaretBack(FCombo);
    } else if (!dropDownList) {
      SetItemIndex(-1);
      SetTextCaretAtEnd(FCombo, TypedPrefix);
    }
    return;
  }
  if (Key != '\b') return;
  const std::string row = Items()->Strings(Found);
  if (!dropDownList) {
    SetTextCaretAtEnd(FCombo, TypedPrefix);
    if (FCombo->IsDroppedDown() && !SameTextUpper(TypedPrefix, row)) SetItemIndex(-1);
  } else if (SameTextUpper(FCombo->Text(), row)) {
    SelectFromCaretBack(FCombo);
  } else if (StartsWithText(FCombo->Text(), row)) {
    SetTextCaretAtEnd(FCombo, row);
  } else {
    SetItemIndex(Previous);
    SelectFromCaretBack(FCombo);
  }
}

// --- Row painting --------------------------------------------------------------------------

void TwwPopupListbox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (FCombo->OnDrawItem && FCombo->IsListStyle()) {
    if (!State.Contains(odSelected)) {
      Canvas()->Brush()->SetColor(Color());
      Canvas()->Font()->SetColor(Font()->Color());
      Canvas()->FillRect(Rect);
    }
    try {
      FCombo->OnDrawItem(FCombo, Index, Rect, State);
    } catch (...) {
      return;  // a failing handler ends this row's painting
    }
  } else if (FCombo->TwoColumnDisplay && Index >= 0 && Index < Count()) {
    DrawTwoColumns(Index, Rect);
  } else {
    TCustomListBox::DrawItem(Index, Rect, State);
  }
  DrawMRUSeparator(Index, Rect);
}

// The row's text, and beside it its stored value (mapped lists) or its shown text.
void TwwPopupListbox::DrawTwoColumns(int Index, const TRect& Rect) {
  const int c = FCombo->Column1Width != 0 ? FCombo->Column1Width : Width() / 2;
  const std::string row = Items()->Strings(Index);
  const std::string second =
      FCombo->MapList ? FCombo->ValueOfDisplay(row) : FCombo->DisplayOfValue(row);
  TRect first = Rect;
  first.Right = Rect.Left + c;
  TRect rest = Rect;
  rest.Left = Rect.Left + c;
  Canvas()->TextRect(first, first.Left + 1, first.Top + 1, row);
  Canvas()->TextRect(rest, rest.Left + 1, rest.Top + 1, second);
}

// A line under the block of recent values.
void TwwPopupListbox::DrawMRUSeparator(int Index, const TRect& Rect) {
  const int recent = FCombo->MRUCount();
  if (recent <= 0 || (Index != recent - 1 && Index != recent)) return;
  const int y = Index == recent - 1 ? Rect.Bottom - 1 : Rect.Top + 1;
  Canvas()->Pen()->SetColor(clBtnShadow);
  Canvas()->MoveTo(0, y);
  Canvas()->LineTo(ClientWidth(), y);
}

// --- TwwDBCustomComboBox: life cycle -------------------------------------------------------

TwwDBCustomComboBox::~TwwDBCustomComboBox() {
  // The hook belongs to the shown list; another combo's list keeps its own.
  if (ListShowing) RemoveComboMouseHook();
  delete FList;
  FList = nullptr;
}

// --- Dropping down -------------------------------------------------------------------------

void TwwDBCustomComboBox::DropDown() {
  if (ListShowing || Style() == csSimple) return;
  Repaint();
  RefillDropDownList();
  FList->SetColor(Color());
  FList->SetFont(Font());
  if (OnDropDown) {
    OnDropDown(this);
    if (DisableDropDownList) return;
    RefillDropDownList();
  } else if (DisableDropDownList) {
    return;
  }
  SizeAndPlaceList();
  ListShowing = true;
  FirstKeyPending = true;
  if (!Focused() && CanFocus()) SetFocus();
  if (!AutoDropping) SelectAllIfEditStyle();
  if (IsEditStyle()) ShowCaret(this);
  SavedShowHint = ShowHint();
  SetShowHint(false);
  Repaint();
  if (!ComboMouseHook) ComboMouseHook = SetWindowsHookEx(WH_MOUSE, ComboMouseHookProc);
  TextAtDropDown = Text();
}

// Style, order, row height, size, selection and place of the list; then it is shown.
void TwwDBCustomComboBox::SizeAndPlaceList() {
  const bool recentBlock = FHistoryList->Enabled && FHistoryList->MRUEnabled;
  if (Style() == csOwnerDrawFixed)
    FList->SetStyle(lbOwnerDrawFixed);
  else if (Style() == csOwnerDrawVariable)
    FList->SetStyle(lbOwnerDrawVariable);
  else if (recentBlock || TwoColumnDisplay)
    FList->SetStyle(lbOwnerDrawFixed);
  FList->SetSorted(recentBlock ? false : Sorted());
  TCanvas* canvas = FList->Canvas();
  canvas->Font()->Assign(FList->Font());
  const int rowHeight = ItemHeight != 0 ? ItemHeight : canvas->TextHeight("A") + 2;
  FList->SetItemHeight(rowHeight);
  const int rows = std::min(FList->Count(), DropDownCount);
  const int h = rows * rowHeight + 4;
  const int w = DropDownWidth != 0  ? DropDownWidth
                : Column1Width != 0 ? Column1Width * 3 / 2
                                    : Width();
  SetListSelection(Text().empty() ? -1 : FindListEntry(Text(), 0));
  PlaceList(w, h);
  FList->ShowWindow(SW_SHOWNOACTIVATE);
}

// Under the combo (above it when the work area ends below), the right edges aligned when the
// screen ends at the right.
void TwwDBCustomComboBox::PlaceList(int ListWidth, int ListHeight) {
  const TRect combo = ScreenBounds(this);
  int y = combo.Top + Height() - (BorderStyle() == bsNone ? 0 : 1);
  if (y + ListHeight > Screen->WorkAreaHeight()) y = combo.Top - ListHeight;
  int x = combo.Left;
  if (combo.Left + ListWidth >= Screen->Width()) x = combo.Left + Width() - 1 - ListWidth;
  FList->SetBounds(x, y, ListWidth, ListHeight);
}

// --- Closing up ----------------------------------------------------------------------------

void TwwDBCustomComboBox::CloseUp(bool Accept) {
  try {
    if (ListShowing) {
      std::string newText;
      if (TControl* capture = GetCaptureControl()) capture->Perform(WM_CANCELMODE, 0, 0);
      const int selected = FList->ItemIndex();
      const bool mayAccept = Accept && (IsBound() || !ReadOnly());
      if (mayAccept && selected >= 0 && FList->Count() > 0)
        newText = FList->Items()->Strings(selected);
      else if (Style() == csDropDown || (Style() == csDropDownList && selected < 0))
        newText = Text();
      FList->ShowWindow(SW_HIDE);
      ListShowing = false;
      if (mayAccept) CommitCloseUp(newText);
      if (!IsEditStyle()) HideCaret(this);
      Repaint();
      SelectAllIfEditStyle();
      if (OnCloseUp && InheritsFrom("TwwDBComboBox")) OnCloseUp(this, Accept);
      SetShowHint(SavedShowHint);
    } else if (Accept && !MapList && Text().empty()) {
      SetItemIndex(-1);
    }
  } catch (...) {
    RemoveComboMouseHook();
    throw;
  }
  RemoveComboMouseHook();
}

// The accepted row becomes the text; the data change this causes is the combo's own.
void TwwDBCustomComboBox::CommitCloseUp(const std::string& NewText) {
  ExtensionFlags[1] = true;
  try {
    if (NewText != TextAtDropDown && EditCanModify()) {
      if (!NewText.empty())
        SetText(NewText);
      else if (Style() == csDropDownList || MapList)
        SetText("");
      FStoredIndex = FList->ItemIndex();
      MarkModified(true);
      AddHistoryOnCommit();
    }
  } catch (...) {
    ExtensionFlags[1] = false;
    throw;
  }
  ExtensionFlags[1] = false;
}

void TwwDBCustomComboBox::AddHistoryOnCommit() {
  if (!FHistoryList->Enabled || !Modified()) return;
  AddHistoryItem(Text(), true);
  FHistoryList->SaveHistory();
}

// A release of the left button inside the list takes its row.
void TwwDBCustomComboBox::ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  if (PtInRect(FList->ClientRect(), Point(X, Y))) CloseUp(true);
}

void TwwDBCustomComboBox::CMCancelMode(TMessage& Message) {
  auto* sender = Message.Sender();
  if (sender != this && sender != FList && sender != Button()) CloseUp(true);
}

void TwwDBCustomComboBox::WMKillFocus(TMessage& Message) {
  TwwDBCustomCombo::WMKillFocus(Message);
  CloseUp(true);
  AddHistoryOnCommit();
}

// --- Key routing ---------------------------------------------------------------------------

void TwwDBCustomComboBox::WndProc(TMessage& Message) {
  const auto key = static_cast<uint16_t>(Message.WParam);
  if (!RouteKeyMessage(Message)) TwwDBCustomCombo::WndProc(Message);
  if (Message.Msg != WM_KEYDOWN || !FTypeConsumedKey) return;
  FTypeConsumedKey = false;
  const char typed = KeyToChar(key, KeyDataToShiftState(Message.LParam));
  if (typed != 0) Perform(WM_CHAR, static_cast<unsigned char>(typed), Message.LParam);
}

// While the list is shown, keys reach it too: it moves its selection with the arrows and
// searches as characters are typed. True when the message's handling ends here.
bool TwwDBCustomComboBox::RouteKeyMessage(TMessage& Message) {
  const unsigned msg = Message.Msg;
  if (msg != WM_KEYDOWN && msg != WM_CHAR && msg != WM_SYSKEYDOWN) return false;
  auto key = static_cast<uint16_t>(Message.WParam);
  if (ListShowing && msg == WM_KEYDOWN &&
      (key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT))
    return false;
  // The letter s types a character, and Alt+F4 belongs to the form.
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  if (key != VK_F4 || msg == WM_KEYDOWN) {
    HandleDropDownKeys(key, shift);
    Message.WParam = key;
  }
  if (key != 0 && ListShowing) FList->Perform(msg, Message.WParam, Message.LParam);
  if (ListShowing && msg == WM_KEYDOWN && (key == VK_UP || key == VK_DOWN) &&
      !shift.Contains(ssShift)) {
    Message.Result = 1;
    return true;
  }
  return false;
}

// Tab closes a shown list taking its row; Enter and Escape stay with the combo, which
// closes the list with them.
void TwwDBCustomComboBox::CNKeyDown(TMessage& Message) {
  if (ListShowing && !IsDesigning(this)) {
    const auto key = static_cast<uint16_t>(Message.WParam);
    if (key == VK_TAB) CloseUp(true);
    if (key == VK_RETURN || key == VK_ESCAPE) {
      Message.Result = 0;
      return;
    }
  }
  TwwDBCustomCombo::CNKeyDown(Message);
}

void TwwDBCustomComboBox::Dispatch(TMessage& Message) {
  FollowFormMove(*this, Message, [this] { PlaceList(FList->Width(), FList->Height()); });
  if (PassWheelToList(*this, Message, [this] { return FList; })) return;
  switch (Message.Msg) {
    case CM_CANCELMODE: CMCancelMode(Message); return;
    case WM_CLEAR:
      if (Style() == csDropDownList && ShowMatchText && !AllowClearKey) {
        Message.Result = 1;
        return;
      }
      break;
    default: break;
  }
  TwwDBCustomCombo::Dispatch(Message);
}
