#include "framework/ApplicationHint.h"

#include <algorithm>
#include <memory>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/HintWindow.h"
#include "framework/Timer.h"

namespace {

// The pointer's height: the hint shows this far below the pointer's tip.
constexpr int PointerHeight = 20;

// While a modal form is up, the other forms are out of reach and show no hints.
bool BlockedByModalForm(TControl* Control) {
  for (int i = Screen->FormCount() - 1; i >= 0; --i) {
    TCustomForm* form = Screen->Forms(i);
    if (form->Modal() && form->Visible()) return GetParentForm(Control) != form;
  }
  return false;
}

// The nearest control, from Control up, whose ShowHint is on.
TControl* HintControlOf(TControl* Control) {
  if (Control && BlockedByModalForm(Control)) return nullptr;
  while (Control && !Control->ShowHint()) Control = Control->Parent();
  return Control;
}

// The hint of the control, or of the nearest parent that has one.
std::string HintTextOf(const TControl* Control) {
  for (; Control; Control = Control->Parent())
    if (!Control->Hint().empty()) return Control->Hint();
  return {};
}

class THintState {
 public:
  THintState() {
    FShowTimer.SetEnabled(false);
    FShowTimer.OnTimer = [this](TObject*) { ShowTimerFired(); };
    FHideTimer.SetEnabled(false);
    FHideTimer.OnTimer = [this](TObject*) { Hide(); };
  }

  void Mouse(TControl* Control, bool Pressed) {
    if (Pressed) {
      // A press ends the hint; the control stays the hint control, so it shows no hint
      // again until the pointer has left it.
      Hide();
      FShowTimer.SetEnabled(false);
      FHintControl = HintControlOf(Control);
      return;
    }
    TControl* hintControl = HintControlOf(Control);
    if (hintControl == FHintControl) return;
    const bool wasShown = FWindow != nullptr;
    Hide();
    FHintControl = hintControl;
    if (!FHintControl || !Application->ShowHint) return;
    // Moving from one hint to the next shows the next after the short pause.
    const int pause = wasShown ? Application->HintShortPause : Application->HintPause;
    FShowTimer.SetInterval(static_cast<unsigned>(std::max(pause, 1)));
    FShowTimer.SetEnabled(true);
  }

  void Cancel() {
    Hide();
    FShowTimer.SetEnabled(false);
    FHintControl = nullptr;
  }

  void Forget(TControl* Control) {
    if (Control == FHintControl) Cancel();
  }

  THintWindow* Window() const { return FWindow.get(); }

  THintWindowClass WindowClass = HintWindowClassOf<THintWindow>();

 private:
  void ShowTimerFired() {
    FShowTimer.SetEnabled(false);
    if (!FHintControl || HintControlOf(GetMouseControl()) != FHintControl) return;
    const std::string text = GetShortHint(HintTextOf(FHintControl));
    if (text.empty() || !Application->ShowHint) return;
    FWindow.reset(WindowClass.Create());
    TRect r = FWindow->CalcHintRect(Screen->Width(), text);
    const TPoint at = GetCursorPos();
    OffsetRect(r, at.X, at.Y + PointerHeight);
    FWindow->ActivateHint(r, text);
    if (Application->HintHidePause > 0) {
      FHideTimer.SetInterval(static_cast<unsigned>(Application->HintHidePause));
      FHideTimer.SetEnabled(true);
    }
  }

  void Hide() {
    FHideTimer.SetEnabled(false);
    FWindow.reset();
  }

  TControl* FHintControl = nullptr;
  std::unique_ptr<THintWindow> FWindow;
  TTimer FShowTimer{nullptr};
  TTimer FHideTimer{nullptr};
};

// Made on first use and never freed: timers and windows may not outlive the windowing system
// at the program's end.
THintState* State = nullptr;

THintState& HintState() {
  if (!State) State = new THintState;
  return *State;
}

}  // namespace

void ApplicationHintMouse(TControl* Control, bool Pressed) { HintState().Mouse(Control, Pressed); }

void CancelApplicationHint() {
  if (State) State->Cancel();
}

void ApplicationHintControlFreed(TControl* Control) {
  if (State) State->Forget(Control);
}

THintWindow* ApplicationHintWindow() { return State ? State->Window() : nullptr; }

THintWindowClass ApplicationHintWindowClass() { return HintState().WindowClass; }

void SetApplicationHintWindowClass(const THintWindowClass& Value) {
  if (Value.Create) HintState().WindowClass = Value;
}
