// TwwCustomRichEdit's keyboard and mouse: keys a grid takes over, the right button that keeps
// the selection and opens the menu once, and links that open through the desktop.

#include <algorithm>
#include <cctype>

#include "dataaccess/wwRichEdit.h"
#include "dataaccess/wwRichOle.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Grids.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/ScopeExit.h"
#include "framework/Shell.h"
#include "grid/wwGridClickTime.h"
#include "inspector/wwCommon.h"

namespace {

// The schemes the desktop is asked to open; a link of any other scheme (a file, a program,
// a scheme some program registered) only reaches OnURLOpen.
bool IsOpenableScheme(const std::string& URL) {
  std::string lower(URL.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"})
    if (lower.rfind(scheme, 0) == 0) return true;
  return false;
}

bool IsInDBGrid(const TControl* Control) {
  return Control->Parent() && ClassNameInherits(Control->Parent()->ClassInfo(), "TwwDBGrid");
}

}  // namespace

// --- Links ---------------------------------------------------------------------------------

void TwwCustomRichEdit::DoLinkNotify(unsigned Msg, const TCharRange& Range) {
  TCustomRichEdit::DoLinkNotify(Msg, Range);
  HandleLinkNotify(Msg, Range);
}

// A press of the left button on a link arms it; the release opens it, unless OnURLOpen
// clears UseDefault. The clicks a right-button release makes arm nothing.
void TwwCustomRichEdit::HandleLinkNotify(unsigned Msg, const TCharRange& Range) {
  if (Msg == WM_LBUTTONDOWN) {
    FLinkPressed = !FInMouseUp;
    return;
  }
  if (Msg != WM_LBUTTONUP || !FLinkPressed) return;
  FLinkPressed = false;
  const std::string url = GetTextRange(Range.Min, Range.Max);
  bool useDefault = true;
  DoURLOpen(url, useDefault);
  if (useDefault) OpenLink(url);
}

void TwwCustomRichEdit::OpenLink(const std::string& URL) {
  if (!IsOpenableScheme(URL)) return;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  TScopeExit restore([cursor] { Screen->SetCursor(cursor); });
  ShellExecute(this, "OPEN", URL, SW_SHOWNORMAL);
}

// --- Mouse ---------------------------------------------------------------------------------

// Every press reports the left button, and leaves a pop-up menu waiting for the release.
void TwwCustomRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomRichEdit::MouseDown(mbLeft, Shift, X, Y);
  FPopupPending = true;
}

// The right button clicks as the left one would, so that an object under it would be
// selected; on text that leaves nothing selected, and the selection there was comes back.
void TwwCustomRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FInMouseUp) return;
  TFlagScope inMouseUp(FInMouseUp);
  if (Button == mbRight) {
    const int start = SelStart();
    const int length = SelLength();
    const auto point = static_cast<intptr_t>(PointToLParam(X, Y));
    Perform(WM_LBUTTONDOWN, MK_LBUTTON, point);
    Perform(WM_LBUTTONUP, 0, point);
    if (SelText().empty()) {
      SetSelStart(start);
      SetSelLength(length);
    }
  }
  TCustomRichEdit::MouseUp(Button, Shift, X, Y);
  FLinkPressed = false;
}

// The release of the right button asks the container for the context menu, which shows
// the control's own menu once for the press.
void TwwCustomRichEdit::WMRButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  if (!ControlStyle.Contains(csNoStdEvents))
    MouseUp(mbRight, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
  uintptr_t menu = 0;
  FOleCallback->GetContextMenu(menu);
}

TPopupMenu* TwwCustomRichEdit::GetPopupMenu() { return PopupMenu(); }

// In a data grid a double click edits the text in the editor window.
void TwwCustomRichEdit::DblClick() {
  TCustomRichEdit::DblClick();
  if (IsInDBGrid(this)) EditInEditorWindow();
}

// The data grid's press that made the control its cell editor and a press on the control
// within the double-click time make one double click. A transparent control takes the focus
// before it scrolls, so that it is drawn opaque while its text moves.
void TwwCustomRichEdit::WndProc(TMessage& Message) {
  // What is not painted now stays due, for the repaint that ends the suppression.
  if (Message.Msg == WM_PAINT && PaintSuppressed) return;
  if (Message.Msg == GridClickTimeMessage()) {
    FGridClickTime = static_cast<uint32_t>(Message.WParam);
    return;
  }
  if (Message.Msg == WM_VSCROLL && IsTransparent() && CanFocus()) SetFocus();
  if (Message.Msg == WM_LBUTTONDOWN && IsInDBGrid(this)) {
    const unsigned since = Application->MessageTime() - FGridClickTime;
    if (since < static_cast<unsigned>(Application->DoubleClickTime()))
      Message.Msg = WM_LBUTTONDBLCLK;
    FGridClickTime = 0;
  }
  TCustomRichEdit::WndProc(Message);
}

// --- Keys ----------------------------------------------------------------------------------

// Inside a grid, Enter (unless the control wants it) and Tab (when the grid tabs between
// cells) go to the grid, which moves on.
void TwwCustomRichEdit::CNKeyDown(TMessage& Message) {
  if (IsDesigning(this)) return TCustomRichEdit::CNKeyDown(Message);
  const auto key = static_cast<uint16_t>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  if (WantReturns() && key == VK_RETURN && !shift.Contains(ssCtrl))
    return TCustomRichEdit::CNKeyDown(Message);
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  if (grid && (key == VK_RETURN || (key == VK_TAB && grid->Options().Contains(goTabs)))) {
    if (grid->CanFocus()) grid->SetFocus();
    uint16_t passed = key;
    if (grid->Focused()) grid->HandKeyDown(passed, shift);
    Message.Result = 1;
    return;
  }
  TCustomRichEdit::CNKeyDown(Message);
}

// A grid moves between cells with Tab: the control types no tab there.
void TwwCustomRichEdit::WMChar(TMessage& Message) {
  if (Message.WParam == '\t' && dynamic_cast<TCustomGrid*>(Parent())) return;
  TCustomRichEdit::WMChar(Message);
}
