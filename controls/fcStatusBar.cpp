/*
 * Keeps the state of a status bar: its panels, the timers that poll for changes, and the routing
 * of mouse events to panels. CreateWnd lays the parts out and starts just the timers that some
 * panel's style calls for, and DestroyWnd stops them, so timers run only while a window exists. A
 * timer tick reads the hint, the caret or the clock and passes it to the panels concerned. All
 * live bars stand in one registry, which the shared keyboard hook and ReleaseControl walk. A bar
 * must enter that registry after its panels exist and leave it before they go.
 */
#include "controls/fcStatusBar.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/SystemMetrics.h"
#include "framework/Timer.h"

namespace {

// The caret questions a rich-text editor answers.
constexpr unsigned EM_LINEINDEX = 0x00BB;
constexpr unsigned EM_LINEFROMCHAR = 0x00C9;

// The list is a function-local static, so it is built on first use and exists even for a bar
// constructed during static initialisation.
std::vector<TfcCustomStatusBar*>& AllBars() {
  static std::vector<TfcCustomStatusBar*> bars;
  return bars;
}

// One keyboard hook serves every bar; it lives as long as the program.
HHOOK KeyboardHook = nullptr;

intptr_t KeyboardHookProc(int Code, intptr_t WParam, intptr_t LParam) {
  // The next hook is called first and its result returned on every path, so this hook never
  // swallows a key. It only notes which panel style belongs to the key; keys without such a style
  // leave through the default case.
  const intptr_t result = CallNextHookEx(KeyboardHook, Code, WParam, LParam);
  TfcStatusPanelStyle style;
  switch (WParam) {
    case VK_CAPITAL: style = psCapsLock; break;
    case VK_INSERT: style = psOverWrite; break;
    case VK_NUMLOCK: style = psNumLock; break;
    case VK_SCROLL: style = psScrollLock; break;
    default: return result;
  }
  // The loop walks a copy, so bars that join or leave the registry during a refresh do not upset
  // the iteration.
  const std::vector<TfcCustomStatusBar*> bars = AllBars();
  for (TfcCustomStatusBar* bar : bars) bar->Panels()->RefreshStyle(style);
  return result;
}

void InstallKeyboardHook() {
  if (!KeyboardHook) KeyboardHook = SetWindowsHookEx(WH_KEYBOARD, KeyboardHookProc);
}

}  // namespace

TfcCustomStatusBar::TfcCustomStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // csOpaque goes with Paint, which fills the whole client area itself before drawing anything
  // else.
  ControlStyle = {csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), Width(), 20);
  SetAlign(alBottom);
  FStatusBarText = std::make_unique<TfcStatusBarText>(this);
  FPanels = std::make_unique<TfcStatusPanels>(this);
  // Registration comes after FPanels is made, because KeyboardHookProc uses Panels() of every
  // registered bar without a null check.
  AllBars().push_back(this);
  InstallKeyboardHook();
}

TfcCustomStatusBar::~TfcCustomStatusBar() {
  // The order matters. Leaving the registry first keeps the keyboard hook and other bars away from
  // a bar that is going. Destroying then marks the bar, which makes TfcStatusPanels::Update return
  // early, and only after that are the panels freed. Notification can still arrive later and
  // therefore tests FPanels.
  std::erase(AllBars(), this);
  Destroying();
  FPanels.reset();
}

const std::vector<TfcCustomStatusBar*>& TfcCustomStatusBar::StatusBars() { return AllBars(); }

// --- Properties -----------------------------------------------------------------------------

void TfcCustomStatusBar::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  FImages = Value;
  // Asks to be told when the list is destroyed; Notification then clears FImages, so no dangling
  // pointer stays behind.
  if (Value) FreeNotification(Value);
  Invalidate();
}

void TfcCustomStatusBar::SetPanels(TfcStatusPanels* Value) { FPanels->Assign(Value); }

void TfcCustomStatusBar::SetSimplePanel(bool Value) {
  if (Value == FSimplePanel) return;
  FSimplePanel = Value;
  if (HandleAllocated()) Invalidate();
}

void TfcCustomStatusBar::SetSimpleText(const std::string& Value) {
  if (Value == FSimpleText) return;
  FSimpleText = Value;
  // While the panels are showing, the new text is only stored; SetSimplePanel repaints when the
  // mode changes.
  if (HandleAllocated() && FSimplePanel) Invalidate();
}

// Combines the wish held in FSizeGrip with the form's border, so it can be false after
// SetSizeGrip(true). Only a bar placed directly on a form qualifies: inside a panel or frame the
// cast of Parent() gives null.
bool TfcCustomStatusBar::SizeGrip() const {
  auto* form = dynamic_cast<TCustomForm*>(Parent());
  return FSizeGrip && form &&
         (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

void TfcCustomStatusBar::SetSizeGrip(bool Value) {
  if (Value == FSizeGrip) return;
  FSizeGrip = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TfcCustomStatusBar::Invalidate() {
  // Repaint requests are dropped while the bar is loading.
  if (!ComponentState().Contains(csLoading)) TCustomControl::Invalidate();
}

int TfcCustomStatusBar::GripWidth() const {
  // One pixel more than a vertical scroll bar, but at most 23: a scroll bar of 17 gives 18, one of
  // 30 gives 23.
  return std::min(23, GetSystemMetrics(SM_CXVSCROLL) + 1);
}

int TfcCustomStatusBar::TakingPart() const { return std::min(FPanels->Count(), fcMaxStatusParts); }

// Except lets a panel that is about to change its style ask about the others only; see
// StopTimersOf.
bool TfcCustomStatusBar::AnyPanel(const std::function<bool(TfcStatusPanel*)>& Test,
                                  const TfcStatusPanel* Except) const {
  for (int i = 0; i < FPanels->Count(); ++i)
    if (FPanels->Items(i) != Except && Test(FPanels->Items(i))) return true;
  return false;
}

// --- Window ---------------------------------------------------------------------------------

void TfcCustomStatusBar::CreateWnd() {
  TCustomControl::CreateWnd();
  // The window is new, so the parts are sent again before any timer can ask for a refresh. At
  // design time no timer is started.
  UpdatePanels();
  if (ComponentState().Contains(csDesigning)) return;
  if (AnyPanel([](TfcStatusPanel* p) { return IsHintStyle(p->Style()); }, nullptr))
    StartTimer(fcHintTimer, 100);
  if (AnyPanel([](TfcStatusPanel* p) { return IsDateTimeStyle(p->Style()); }, nullptr))
    StartTimer(fcDateTimeTimer, 1000);
  if (AnyPanel([](TfcStatusPanel* p) { return p->Style() == psRichEditStatus; }, nullptr))
    StartTimer(fcRichEditTimer, 100);
}

void TfcCustomStatusBar::DestroyWnd() {
  // With the stored text emptied, UpdatePanels sees a change in a non-empty first part and
  // repaints it when the window is created again.
  if (!FParts.empty()) FParts[0].Text.clear();
  StopTimer(fcDateTimeTimer);
  StopTimer(fcHintTimer);
  StopTimer(fcRichEditTimer);
  TCustomControl::DestroyWnd();
}

void TfcCustomStatusBar::Loaded() {
  TCustomControl::Loaded();
  // Resize does nothing while csLoading is set, so the layout is caught up here.
  Resize();
}

void TfcCustomStatusBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // FPanels is null while the base constructor runs and once the destructor has reset it, and
  // notifications can arrive at both times.
  if (AComponent == this || !FPanels) return;
  for (int i = 0; i < FPanels->Count(); ++i)
    FPanels->Items(i)->PanelNotification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

// --- Timers ---------------------------------------------------------------------------------

void TfcCustomStatusBar::StartTimer(int Id, unsigned Interval) {
  // A reference to the owning pointer, so that a timer missing so far is created in its own field.
  // An Id that is neither of the first two selects the caret timer.
  std::unique_ptr<TTimer>& timer = Id == fcDateTimeTimer ? FDateTimeTimer
                                   : Id == fcHintTimer   ? FHintTimer
                                                         : FRichEditTimer;
  if (!timer) {
    timer = std::make_unique<TTimer>(nullptr);
    timer->SetEnabled(false);
    timer->OnTimer = [this, Id](TObject*) { TimerFired(Id); };
  }
  // Switching off before setting the interval and on again makes a repeated start begin a full new
  // interval.
  timer->SetEnabled(false);
  timer->SetInterval(Interval);
  timer->SetEnabled(true);
}

void TfcCustomStatusBar::StopTimer(int Id) {
  TTimer* timer = Id == fcDateTimeTimer ? FDateTimeTimer.get()
                  : Id == fcHintTimer   ? FHintTimer.get()
                                        : FRichEditTimer.get();
  if (timer) timer->SetEnabled(false);
}

bool TfcCustomStatusBar::TimerActive(int Id) const {
  TTimer* timer = Id == fcDateTimeTimer ? FDateTimeTimer.get()
                  : Id == fcHintTimer   ? FHintTimer.get()
                                        : FRichEditTimer.get();
  return timer && timer->Enabled();
}

void TfcCustomStatusBar::TimerFired(int Id) {
  // The hint and caret ticks have their own handlers; what remains is the clock tick, which
  // repaints each date or time panel without comparing its text.
  if (Id == fcHintTimer) return FollowHints();
  if (Id == fcRichEditTimer) return FollowCarets();
  for (int i = 0; i < FPanels->Count(); ++i)
    if (IsDateTimeStyle(FPanels->Items(i)->Style())) FPanels->Items(i)->RefreshPanel();
}

// Polls the application's hint. SetText ignores an equal text, so a tick repaints a panel only
// when the hint has changed. A psHintContainerOnly panel keeps its last text while the mouse is
// elsewhere.
void TfcCustomStatusBar::FollowHints() {
  for (int i = 0; i < FPanels->Count(); ++i) {
    TfcStatusPanel* panel = FPanels->Items(i);
    if (panel->Style() == psHint || (panel->Style() == psHintContainerOnly && MouseOverContainer()))
      panel->SetText(Application->Hint());
  }
}

void TfcCustomStatusBar::FollowCarets() {
  for (int i = 0; i < FPanels->Count(); ++i) {
    TfcStatusPanel* panel = FPanels->Items(i);
    auto* editor = dynamic_cast<TControl*>(panel->Component());
    if (panel->Style() != psRichEditStatus || !IsRichEdit(editor)) continue;
    int start = 0;
    editor->Perform(EM_GETSEL, PointerParam(&start), 0);
    int line = static_cast<int>(editor->Perform(EM_LINEFROMCHAR, start, 0));
    // EM_LINEINDEX with -1 asks for the start of the line that holds the caret, so the column
    // counts from that line.
    const int column = start - static_cast<int>(editor->Perform(EM_LINEINDEX, -1, 0));
    // At the end of a wrapped line the character index already belongs to the next line. With
    // lines starting at 20 and 40 and the caret at 40 but shown on the upper line, the column is
    // 20 while 40 - 40 is 0; they differ, so the line is taken one back.
    if (start - editor->Perform(EM_LINEINDEX, line, 0) != column) --line;
    // Position is compared with the last one shown, so an unmoved caret causes no repaint.
    if (line == panel->FLine && column == panel->FColumn) continue;
    panel->FLine = line;
    panel->FColumn = column;
    panel->RefreshPanel();
  }
}

// The nearest enclosing frame wins and is tested by its client area in screen coordinates. Without
// a frame the form's whole bounds count, border included.
bool TfcCustomStatusBar::MouseOverContainer() const {
  TCustomForm* form = GetParentForm(this);
  if (form && Screen->ActiveForm() != form) return false;
  for (TWinControl* p = Parent(); p; p = p->Parent()) {
    if (p->InheritsFrom("TFrame")) {
      const TPoint origin = p->ClientOrigin();
      return PtInRect(Bounds(origin.X, origin.Y, p->ClientWidth(), p->ClientHeight()),
                      GetCursorPos());
    }
  }
  return form && PtInRect(form->BoundsRect(), GetCursorPos());
}

// Lets one control belong to a single panel at a time. SetStyle calls it with the new owner as
// Keeper, and the registry is copied before the other bars are visited.
void TfcCustomStatusBar::ReleaseControl(TComponent* Control, TfcStatusPanel* Keeper) {
  auto release = [&](TfcCustomStatusBar* Bar) {
    for (int i = 0; i < Bar->FPanels->Count(); ++i) {
      TfcStatusPanel* panel = Bar->FPanels->Items(i);
      if (panel != Keeper && panel->Component() == Control) panel->SetComponent(nullptr);
    }
  };
  release(this);
  const std::vector<TfcCustomStatusBar*> bars = AllBars();
  for (TfcCustomStatusBar* bar : bars)
    if (bar != this) release(bar);
}

// --- Mouse ----------------------------------------------------------------------------------

void TfcCustomStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The panel is found from the cursor's position, while X and Y are passed on unchanged, in the
  // bar's coordinates. The panel's handlers run before the bar's own.
  if (TfcStatusPanel* panel = GetPanelAt(-1, -1)) panel->MouseDown(Button, Shift, X, Y);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TfcCustomStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
  if (TfcStatusPanel* panel = GetPanelAt(-1, -1)) panel->MouseMove(Shift, X, Y);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TfcCustomStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (TfcStatusPanel* panel = GetPanelAt(-1, -1)) panel->MouseUp(Button, Shift, X, Y);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TfcCustomStatusBar::Click() {
  if (TfcStatusPanel* panel = GetPanelAt(-1, -1)) panel->Click();
  TCustomControl::Click();
}

void TfcCustomStatusBar::DblClick() {
  if (TfcStatusPanel* panel = GetPanelAt(-1, -1)) panel->DblClick();
  TCustomControl::DblClick();
}

TfcStatusPanel* TfcCustomStatusBar::GetPanelAt(int X, int Y) {
  TPoint p{X, Y};
  if (X == -1 && Y == -1) p = ScreenToClient(GetCursorPos());
  // Both limits are needed: an empty bar still has one part, and before the first layout there are
  // panels but no parts. GetPartRect leaves out bevels and gaps, so a point there yields null.
  const int count = std::min(TakingPart(), PartCount());
  for (int i = 0; i < count; ++i)
    if (PtInRect(GetPartRect(i), p)) return FPanels->Items(i);
  return nullptr;
}
