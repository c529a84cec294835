/*
 * Holds the settings of a single status panel and turns each change into the smallest update the
 * bar needs. Setters compare, store and then report through the collection, whose Update has the
 * bar refresh one part or lay out all of them. Style and component depend on each other: assigning
 * a component chooses the style, and the style decides which of the bar's timers must run and who
 * may host a control. Panels find their bar through the collection, and since there may be none,
 * each use of it is preceded by a null test.
 */
#include "controls/fcStatusPanel.h"

#include "controls/fcStatusBar.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Hooks.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"

namespace {

// The number of a width text, -1 when it is not a whole number.
int WidthNumber(const std::string& Text) { return StrToIntDef(Text, -1); }

// Accepts "120" and "50%"; refuses an empty text, "abc" and a bare "%", whose number part is
// empty.
bool IsValidWidth(const std::string& Text) {
  if (WidthNumber(Text) != -1) return true;
  return !Text.empty() && Text.back() == '%' && WidthNumber(Text.substr(0, Text.size() - 1)) != -1;
}

// The inverse of the key table in KeyboardHookProc; the two must agree, or a key press repaints
// the wrong panels. Zero means that the style has no key, which IsKeyStateStyle relies on.
uint16_t KeyOfStyle(TfcStatusPanelStyle Style) {
  switch (Style) {
    case psOverWrite: return VK_INSERT;
    case psCapsLock: return VK_CAPITAL;
    case psNumLock: return VK_NUMLOCK;
    case psScrollLock: return VK_SCROLL;
    default: return 0;
  }
}

}  // namespace

// These styles share the clock timer, so a new date or time style must be added here to be
// started, stopped and refreshed with the others.
bool IsDateTimeStyle(TfcStatusPanelStyle Style) {
  return Style == psDateTime || Style == psDate || Style == psTime;
}

bool IsHintStyle(TfcStatusPanelStyle Style) {
  return Style == psHint || Style == psHintContainerOnly;
}

bool IsKeyStateStyle(TfcStatusPanelStyle Style) { return KeyOfStyle(Style) != 0; }

// Tests by class name, so descendants count as well and the editor's header is not needed here.
// Null gives false.
bool IsRichEdit(const TComponent* Component) {
  return Component && Component->InheritsFrom("TCustomRichEdit");
}

// --- TfcStatusPanel -------------------------------------------------------------------------

// The bracket opens before the item joins the collection, so that the bar does not lay out
// a panel that is only half made.
TCollection* TfcStatusPanel::OpenBracket(TCollection* Collection) {
  // Runs while the constructor's initialiser list is evaluated, ahead of the base class; the
  // constructor body closes the bracket on both its normal and its throwing exit.
  Collection->BeginUpdate();
  return Collection;
}

TfcStatusPanel::TfcStatusPanel(TCollection* Collection)
    : TfcCollectionItem(OpenBracket(Collection)) {
  try {
    std::string name;
    // The panel already belongs to the collection here, but its name is still empty, so the search
    // for a free name does not meet itself.
    MakeDefaultName(name);
    FName = name;
    FFont = std::make_unique<TFont>();
    if (TfcCustomStatusBar* bar = StatusBar()) FFont->Assign(bar->Font());
    // Attached after the bar's font has been copied, so that the copy does not report a change
    // from a panel that has no text options yet.
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
    // Takes a pointer to the panel's font, which therefore has to exist first.
    FTextOptions = std::make_unique<TfcCaptionText>(PanelCallbacks(true), FFont.get(), FCanvas);
    FTextOptions->SetVAlignment(vaVCenter);
    FOnNameChanged = [this](TObject* Sender) { RefreshDesigner(Sender); };
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

TfcStatusPanel::~TfcStatusPanel() = default;

// Hands the text object its links back to the panel as lambdas that capture this, so they must not
// outlive the panel. Without WithRepaint the repaint callback stays empty.
TfcTextCallbacks TfcStatusPanel::PanelCallbacks(bool WithRepaint) {
  std::function<void()> repaint;
  if (WithRepaint) repaint = [this] { RefreshPanel(); };
  return MakeTextCallbacks([this] { return GetDrawnEnabled(); }, [this] { AdjustBounds(); },
                           repaint);
}

// Takes the lowest free number: with Panel0 and Panel2 present, the new panel becomes Panel1.
void TfcStatusPanel::MakeDefaultName(std::string& Name) {
  auto* panels = dynamic_cast<TfcStatusPanels*>(Collection());
  for (int i = 0;; ++i) {
    Name = "Panel" + std::to_string(i);
    if (!panels || !panels->PanelByName(Name)) return;
  }
}

TfcCustomStatusBar* TfcStatusPanel::StatusBar() const {
  auto* panels = dynamic_cast<TfcStatusPanels*>(Collection());
  return panels ? panels->StatusBar() : nullptr;
}

void TfcStatusPanel::FontChanged(TObject*) { Changed(false); }

void TfcStatusPanel::SetBevel(TfcStatusPanelBevel Value) {
  if (Value == FBevel) return;
  FBevel = Value;
  Changed(false);
}

void TfcStatusPanel::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed(false);
}

void TfcStatusPanel::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed(false);
}

void TfcStatusPanel::SetIndent(int Value) {
  if (Value == FIndent) return;
  FIndent = Value;
  Changed(false);
}

void TfcStatusPanel::SetMargin(int Value) {
  if (Value == FMargin) return;
  FMargin = Value;
  Changed(false);
}

void TfcStatusPanel::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  // Only a hosted control follows the panel's state. A watched rich-text editor has another style
  // and is left alone; SetFont and SetHint keep to the same rule.
  auto* control = dynamic_cast<TControl*>(FComponent);
  if (FStyle == psControl && control) control->SetEnabled(Value);
  Changed(false);
}

void TfcStatusPanel::SetFont(TFont* Value) {
  auto* control = dynamic_cast<TControl*>(FComponent);
  if (FStyle == psControl && control) control->SetFont(Value);
  // Assign raises the font's OnChange, and FontChanged reports the change, so nothing more is
  // needed here.
  FFont->Assign(Value);
}

void TfcStatusPanel::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  auto* control = dynamic_cast<TControl*>(FComponent);
  if (FStyle == psControl && control) control->SetHint(Value);
  Changed(false);
}

void TfcStatusPanel::SetText(const std::string& Value) {
  // The hint timer calls this on every tick, so this test also keeps OnTextChanged from firing
  // when nothing is new. The text is stored before the event, whose handler can already read it
  // from the panel.
  if (Value == FText) return;
  FText = Value;
  TextChanged(FText);
  RefreshPanel();
}

void TfcStatusPanel::TextChanged(const std::string& Text) {
  if (OnTextChanged) OnTextChanged(this, Text);
}

void TfcStatusPanel::SetName(const std::string& Value) {
  if (Value == FName) return;
  // Names are unique within a collection. The check comes before any change, so the old name
  // survives the exception.
  auto* panels = dynamic_cast<TfcStatusPanels*>(Collection());
  TfcStatusPanel* other = panels ? panels->PanelByName(Value) : nullptr;
  if (other && other != this)
    throw EInvalidOperation("A panel named " + Value + " already exists.");
  FName = Value;
  Changed(false);
  if (FOnNameChanged) FOnNameChanged(this);
}

void TfcStatusPanel::SetWidth(const std::string& Value) {
  if (Value == FWidth) return;
  if (!IsValidWidth(Value))
    throw EInvalidOperation(
        "Width must be a valid, positive integer, or must be an integer followed by a \"%\" sign.");
  FWidth = Value;
  // A provisional value: "120" gives 120, while "50%" gives 0 until Resize works out its share.
  PixelWidth = std::max(WidthNumber(Value), 0);
  if (TfcCustomStatusBar* bar = StatusBar()) bar->Resize();
  // Reports the whole collection, because a new width moves the edges of all the parts that
  // follow, and Resize alone may repaint only the strip at the right.
  Changed(true);
}

void TfcStatusPanel::SetComponent(TComponent* Value) {
  if (!Value && !FComponent) return;
  TfcCustomStatusBar* bar = StatusBar();
  if (Value && Value == bar) throw EInvalidOperation("Control cannot equal parent StatusBar");
  auto* control = dynamic_cast<TControl*>(FComponent);
  // The control hosted so far goes back to the form. One being destroyed must not get a new
  // parent, and a rich-text editor was never taken from its own place.
  if (control && !control->ComponentState().Contains(csDestroying) && FStyle != psRichEditStatus &&
      bar)
    if (TCustomForm* form = GetParentForm(bar)) control->SetParent(form);
  // Set before SetStyle, which reads FComponent to take the control away from other panels.
  FComponent = Value;
  // The bar receives the notice when the component is destroyed and passes it to
  // PanelNotification, which lets go of the pointer.
  if (Value && bar) bar->FreeNotification(Value);
  if (!Value)
    FStyle = psTextOnly;
  else if (IsRichEdit(Value))
    SetStyle(psRichEditStatus);
  else
    SetStyle(psControl);
  Changed(false);
}

void TfcStatusPanel::SetPopupMenu(TPopupMenu* Value) {
  FPopupMenu = Value;
  if (TfcCustomStatusBar* bar = StatusBar(); bar && Value) bar->FreeNotification(Value);
}

// Has to run with the old style, and asks about the other panels only, so a timer stops when its
// last user leaves. Of two clock panels, the first to change leaves the timer running and the
// second stops it. Without a window no timer is running.
void TfcStatusPanel::StopTimersOf(TfcStatusPanelStyle Old) {
  TfcCustomStatusBar* bar = StatusBar();
  if (!bar || !bar->HandleAllocated()) return;
  auto others = [&](auto Test) {
    return bar->AnyPanel([&](TfcStatusPanel* p) { return Test(p->Style()); }, this);
  };
  if (Old == psRichEditStatus && !others([](auto s) { return s == psRichEditStatus; }))
    bar->StopTimer(fcRichEditTimer);
  if (IsHintStyle(Old) && !others(IsHintStyle)) bar->StopTimer(fcHintTimer);
  if (IsDateTimeStyle(Old) && !others(IsDateTimeStyle)) bar->StopTimer(fcDateTimeTimer);
}

void TfcStatusPanel::StartTimersOf(TfcStatusPanelStyle Style) {
  TfcCustomStatusBar* bar = StatusBar();
  // Without a window nothing is started here; CreateWnd looks through all the styles once the
  // window exists.
  if (!bar || !bar->HandleAllocated() || bar->ComponentState().Contains(csDesigning)) return;
  if (IsDateTimeStyle(Style)) bar->StartTimer(fcDateTimeTimer, 1000);
  if (Style == psRichEditStatus) bar->StartTimer(fcRichEditTimer, 100);
  if (IsHintStyle(Style)) bar->StartTimer(fcHintTimer, 100);
}

void TfcStatusPanel::SetStyle(TfcStatusPanelStyle Value) {
  if (Value == FStyle) return;
  // Timers are settled for the old style before the field changes, and for the new one afterwards.
  StopTimersOf(FStyle);
  FStyle = Value;
  if (Value == psControl) {
    // A control can sit in one panel only, so the others, on every bar, give it up. This panel is
    // passed as the keeper and does not lose it.
    if (TfcCustomStatusBar* bar = StatusBar(); bar && FComponent)
      bar->ReleaseControl(FComponent, this);
  } else {
    StartTimersOf(Value);
  }
  Changed(false);
}

void TfcStatusPanel::PanelNotification(TComponent* AComponent, TOperation Operation) {
  if (Operation != opRemove) return;
  // The component is marked as being destroyed by then, so SetComponent drops it without giving it
  // a new parent. One object may fill both roles of a panel in turn, so both pointers are tested.
  if (AComponent == FComponent) SetComponent(nullptr);
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TfcStatusPanel::AssignTo(TPersistent* Dest) {
  auto* panel = dynamic_cast<TfcStatusPanel*>(Dest);
  // Any other kind of target is left to the base class.
  if (!panel) return TfcCollectionItem::AssignTo(Dest);
  // Fields are written directly, so OnTextChanged does not fire while copying. The name is left
  // out, as two panels of one collection must not share it.
  panel->FBevel = FBevel;
  panel->FColor = FColor;
  panel->FComponent = FComponent;
  panel->FEnabled = FEnabled;
  panel->FFont->Assign(FFont.get());
  panel->FHint = FHint;
  panel->FImageIndex = FImageIndex;
  panel->FIndent = FIndent;
  panel->FMargin = FMargin;
  panel->FPopupMenu = FPopupMenu;
  panel->FStyle = FStyle;
  panel->FText = FText;
  panel->FWidth = FWidth;
  panel->OnClick = OnClick;
  panel->OnDblClick = OnDblClick;
  panel->OnDrawText = OnDrawText;
  panel->OnMouseDown = OnMouseDown;
  panel->OnMouseMove = OnMouseMove;
  panel->OnMouseUp = OnMouseUp;
  panel->OnTextChanged = OnTextChanged;
}

std::string TfcStatusPanel::GetDisplayName() const {
  return FName.empty() ? TfcCollectionItem::GetDisplayName() : FName;
}

// Gives an empty rectangle when there is no bar or when the panel has no part, for instance beyond
// the bar's limit.
void TfcStatusPanel::GetPanelRect(TRect& R) const {
  TfcCustomStatusBar* bar = StatusBar();
  R = bar ? bar->GetPartRect(Index()) : TRect{};
}

// Point counts from the corner of the panel's inner rectangle. For a part whose inside begins at
// (103, 3), the point (5, 3) becomes (108, 6) in the bar before the conversion to the screen.
// Without a bar the point comes back unchanged.
void TfcStatusPanel::PanelToScreen(TPoint Point, TPoint& ScreenPoint) const {
  TRect r;
  GetPanelRect(r);
  TfcCustomStatusBar* bar = StatusBar();
  ScreenPoint = bar ? bar->ClientToScreen({Point.X + r.Left, Point.Y + r.Top}) : Point;
}

// --- Mouse ----------------------------------------------------------------------------------

void TfcStatusPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
  TfcCustomStatusBar* bar = StatusBar();
  // The event above comes first, so its handler can still change the menu that is about to open.
  if (Button != mbRight || !FPopupMenu || !bar) return;
  // The point is in the bar's coordinates already.
  const TPoint screen = bar->ClientToScreen({X, Y});
  FPopupMenu->Popup(screen.X, screen.Y);
}

void TfcStatusPanel::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
  TfcCustomStatusBar* bar = StatusBar();
  // The bar has one hint and takes over that of the panel under the mouse. Moves within the same
  // panel find it equal and stop here, so a visible hint is not cancelled at every step.
  if (!bar || bar->Hint() == FHint) return;
  Application->CancelHint();
  bar->SetHint(FHint);
}

void TfcStatusPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TfcStatusPanel::Click() {
  if (OnClick) OnClick(this);
}

void TfcStatusPanel::DblClick() {
  if (OnDblClick) OnDblClick(this);
  // Only styles with a key get this far, so ToggleKey never sends key code 0. Nothing is repainted
  // here; KeyboardHookProc does that when the key arrives.
  if (IsKeyStateStyle(FStyle)) ToggleKey();
}

// A press and a release of the panel's key, as if typed.
void TfcStatusPanel::ToggleKey() {
  const uint16_t key = KeyOfStyle(FStyle);
  InjectKeyInput(key, false);
  InjectKeyInput(key, true);
}

// --- TfcStatusPanels ------------------------------------------------------------------------

TfcStatusPanels::TfcStatusPanels(TfcCustomStatusBar* AStatusBar)
    : TfcCollection(AStatusBar, ItemFactory<TfcStatusPanel>()), FStatusBar(AStatusBar) {}

void TfcStatusPanels::Update(TCollectionItem* Item) {
  // A bar being destroyed is left alone. Otherwise a given item refreshes its own part, with a
  // forced repaint, and null rebuilds all the parts.
  if (!FStatusBar || FStatusBar->ComponentState().Contains(csDestroying)) return;
  if (Item)
    FStatusBar->SetPanelText(Item->Index(), true);
  else
    FStatusBar->UpdatePanels();
}

void TfcStatusPanels::RefreshStyle(TfcStatusPanelStyle Style) {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Style() == Style) Items(i)->RefreshPanel();
}

// Compares case-sensitively and returns the last match, or null. SetName and MakeDefaultName use
// it to keep names unique.
TfcStatusPanel* TfcStatusPanels::PanelByName(const std::string& Name) const {
  TfcStatusPanel* found = nullptr;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Name() == Name) found = Items(i);
  return found;
}

// --- TfcStatusBarText -----------------------------------------------------------------------

void TfcStatusBarText::Store(std::string& Field, const std::string& Value) {
  // The common path for the text settings: an equal value costs no repaint, and a new one redraws
  // the whole bar.
  if (Value == Field) return;
  Field = Value;
  if (FStatusBar) FStatusBar->Invalidate();
}
