#include "framework/Form.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <set>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/FontFamilies.h"
#include "framework/MainMenuBar.h"
#include "framework/Menus.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/internal/ChosenMenuItems.h"
#include "framework/internal/ControlWindow.h"
#include "framework/internal/InputHold.h"

TScreen* Screen = new TScreen(nullptr);

namespace {

// Forms waiting for Release to free them.
std::set<TCustomForm*> ReleasedForms;

QScreen* PrimaryScreen() {
  Application->Initialize();
  return QGuiApplication::primaryScreen();
}

}  // namespace

TCustomForm* GetParentForm(const TControl* Control) {
  while (Control && Control->Parent()) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

bool TakesInput(const TWinControl* Control) {
  for (const TControl* c = Control; c; c = c->Parent())
    if (!c->Enabled()) return false;
  TCustomForm* form = GetParentForm(Control);
  for (int i = Screen->FormCount() - 1; i >= 0; --i)
    if (Screen->Forms(i)->Modal() && Screen->Forms(i)->Visible()) return Screen->Forms(i) == form;
  return true;
}

// --- TCustomForm ---------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  DoDestroy();
  ReleasedForms.erase(this);
  auto& forms = Screen->FForms;
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (FDestroyFired) return;
  FDestroyFired = true;
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  if (Window()) ApplyFormLook(Window(), this);
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle) return;
  FFormStyle = Value;
  if (Window()) ApplyFormLook(Window(), this);
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (Value == FAlphaBlend) return;
  FAlphaBlend = Value;
  if (Window()) ApplyFormLook(Window(), this);
}

void TCustomForm::SetAlphaBlendValue(int Value) {
  Value = std::clamp(Value, 0, 255);
  if (Value == FAlphaBlendValue) return;
  FAlphaBlendValue = Value;
  if (Window()) ApplyFormLook(Window(), this);
}

// The window has its alpha channel from the start: the form and its controls leave the colour
// out, or show it again, as they are shown again.
void TCustomForm::SetTransparentColor(bool Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  if (Window()) PresentWindowTree(Window());
}

void TCustomForm::SetTransparentColorValue(TColor Value) {
  if (Value == FTransparentColorValue) return;
  FTransparentColorValue = Value;
  if (FTransparentColor) Invalidate();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (Value == FWindowState) return;
  FWindowState = Value;
  if (Showing()) ShowTopLevelWindow(Window(), static_cast<TShownState>(FWindowState));
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style &= ~(WS_CHILD | WS_CLIPSIBLINGS);
  Params.Style |= WS_POPUP | WS_CLIPCHILDREN;
  if (FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
    Params.ExStyle |= WS_EX_TOOLWINDOW;
  if (FAlphaBlend || FTransparentColor) Params.ExStyle |= WS_EX_LAYERED;
  Params.WndParent = nullptr;
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  SetWindowTitle(Window(), Caption().c_str());
}

void TCustomForm::CMTextChanged(TMessage& Message) {
  TWinControl::CMTextChanged(Message);
  if (Window()) SetWindowTitle(Window(), Caption().c_str());
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (Showing()) ActivateWindow(Window());
}

// OnShow runs before the window appears, OnHide after it went.
void TCustomForm::CMShowingChanged(TMessage& Message) {
  if (Showing()) {
    DoShow();
    ApplyPosition();
    ShowTopLevelWindow(Window(), static_cast<TShownState>(FWindowState));
  } else {
    ShowControlWindow(Window(), false);
    DoHide();
  }
}

void TCustomForm::ApplyPosition() {
  if (FPositioned) return;
  FPositioned = true;
  TRect area = Screen->WorkAreaRect();
  if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    auto* owner = dynamic_cast<TCustomForm*>(Owner());
    TCustomForm* center = FPosition == poOwnerFormCenter && owner ? owner : Application->MainForm();
    if (center && center != this) area = center->BoundsRect();
  } else if (FPosition != poScreenCenter && FPosition != poDesktopCenter) {
    return;
  }
  SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
            Width(), Height());
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (Value == FMenu) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  delete FMenuBar;
  FMenuBar = nullptr;
  FMenu = Value;
  if (!FMenu) return;
  FMenu->FreeNotification(this);
  FMenuBar = new TMainMenuBar(this, FMenu);
  FMenuBar->SetParent(this);
  Realign();
}

bool TCustomForm::IsShortCut(uint16_t Key, TShiftState Shift) {
  TMenuItem* item = FMenu ? FMenu->FindShortCut(ShortCut(Key, Shift)) : nullptr;
  if (!item) return false;
  item->Click();
  return true;
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
  if (FMenuBar && FMenuBar->Visible()) FMenuBar->SetBounds(0, 0, ClientWidth(), FMenuBar->Height());
  TWinControl::AlignControls(AControl, Rect);
}

void TCustomForm::AdjustClientRect(TRect& Rect) {
  TWinControl::AdjustClientRect(Rect);
  if (FMenuBar && FMenuBar->Visible()) Rect.Top += FMenuBar->Height();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMenuBar) FMenuBar = nullptr;
  if (AComponent == FMenu) {
    FMenu = nullptr;
    delete FMenuBar;
    FMenuBar = nullptr;
  }
}

void TCustomForm::Close() {
  if (FModal) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application->MainForm() == this)
    Application->Terminate();
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

void TCustomForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  // Until the form's loop sees the result, the windows under it take no input: what comes with
  // the answer (a click on another window in the same breath as OK, or as "Yes" to a question
  // the form asks on closing) would be dropped there. It waits for the form to go instead.
  if (Value == mrNone)
    FEndingInputHold.reset();
  else if (FModal && !FEndingInputHold)
    FEndingInputHold = std::make_unique<TInputHoldScope>(true, nullptr, FModalLevel);
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = mrNone;
  FModal = true;
  // The windows standing over the others once this form is shown, itself included. A message
  // box or form shown over it later takes its input also while this one ends: the form's loop
  // goes on only once they have gone, so holding their input would hold it for good.
  FModalLevel = ModalWindowsShown() + 1;
  // Before giveBack: the input held while the form went is put back once the activation is.
  TScopeExit letInputThrough([this] { FEndingInputHold.reset(); });
  // The desktop gives the activation back to the form that had it only when it gets to it,
  // and until then no form is active: the actions that follow the focus (a tool bar's Post)
  // stay disabled, and the user's first click on one does nothing. The form takes it back at
  // once when this one goes.
  TCustomForm* before = Screen->ActiveForm();
  TScopeExit giveBack([this, before] {
    const auto& forms = Screen->FForms;
    const TCustomForm* active = Screen->FActiveForm;
    if (!before || before == this || (active && active != this) ||
        std::find(forms.begin(), forms.end(), before) == forms.end() || !before->Showing())
      return;
    GuardedCall(before, [this, before] {
      SetActive(false);
      before->SetActive(true);
      before->BringToFront();
    });
  });
  HandleNeeded();
  SetWindowModal(Window(), true);
  TScopeExit letOwnerGo([this] {
    if (Window()) SetWindowModal(Window(), false);
  });
  try {
    Show();
    int answer = mrNone;
    if (AnswerDialog({dkModalForm, Caption(), "", 0, this}, answer)) {
      if (FModalResult == mrNone) FModalResult = answer;
    } else {
      RunModalLoop([this] {
        // A menu open as the result was set (by a timer) held the form until it closed: the
        // item chosen in it is clicked before the form ends, while its caller has not freed it.
        if (FModalResult != mrNone) ClickChosenMenuItems();
        if (FModalResult == mrNone) return Application->Terminated();
        // A refused close keeps the form up until the user closes it again, rather than
        // asking again and again.
        if (!CloseQuery()) {
          SetModalResult(mrNone);
          return Application->Terminated();
        }
        TCloseAction action = caHide;
        DoClose(action);
        if (action == caNone) SetModalResult(mrNone);
        return FModalResult != mrNone || Application->Terminated();
      });
    }
  } catch (...) {
    FModal = false;
    Hide();
    throw;
  }
  FModal = false;
  Hide();
  return FModalResult;
}

void TCustomForm::Release() {
  if (!ReleasedForms.insert(this).second) return;
  PostToEventLoop(
      [](void* Form) {
        auto* form = static_cast<TCustomForm*>(Form);
        if (ReleasedForms.count(form)) delete form;
      },
      this);
}

void TCustomForm::SendCancelMode(TControl* Sender) {
  if (FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, PointerParam(Sender));
}

void TCustomForm::ControlRemoved(TControl* AControl) {
  if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) DefocusControl(windowed, true);
  for (TControl* c = FActiveControl; c; c = c->Parent())
    if (c == AControl) {
      FActiveControl = nullptr;
      return;
    }
}

void TCustomForm::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (Value) {
    Screen->FActiveForm = this;
    Activate();
  } else {
    if (Screen->FActiveForm == this) Screen->FActiveForm = nullptr;
    Deactivate();
  }
  FocusOnActivation(Value);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

// --- TScreen -------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() = default;

int TScreen::Width() const {
  QScreen* screen = PrimaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const {
  QScreen* screen = PrimaryScreen();
  return screen ? screen->geometry().height() : 0;
}

int TScreen::ColorDepth() const {
  QScreen* screen = PrimaryScreen();
  return screen ? screen->depth() : 0;
}

TRect TScreen::WorkAreaRect() const {
  QScreen* screen = PrimaryScreen();
  if (!screen) return {};
  QRect r = screen->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

TWinControl* TScreen::ActiveControl() const {
  return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FForms[Index];
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  ShowCursorOf(GetMouseControl());
}

TStrings* TScreen::Fonts() {
  if (!FFonts) {
    Application->Initialize();
    auto list = std::make_unique<TStringList>();
    list->SetSorted(true);
    for (const std::string& family : InstalledFontFamilies()) list->Add(family);
    FFonts = std::move(list);
  }
  return FFonts.get();
}
