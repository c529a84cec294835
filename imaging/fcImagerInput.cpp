// Focus, keys and the clipboard of the imager.

#include "framework/Clipboard.h"
#include "framework/Keyboard.h"
#include "imaging/fcImager.h"

namespace {

// Ctrl with a letter arrives in KeyPress as the letter's place in the alphabet, so C gives 3.
constexpr char CtrlC = 3;
constexpr char CtrlV = 22;
constexpr char CtrlX = 24;

}  // namespace

// --- TfcImagerWinControl ---------------------------------------------------------------------

TfcImagerWinControl::TfcImagerWinControl(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle.Include(csReplicatable);
}

void TfcImagerWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Key goes on by reference, so a change made by the imager or its handler gets back to the
  // caller.
  if (Imager) Imager->HandleKeyDown(Key, Shift);
}

void TfcImagerWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Imager) Imager->HandleKeyUp(Key, Shift);
}

void TfcImagerWinControl::KeyPress(char& Key) {
  TWinControl::KeyPress(Key);
  if (Imager) Imager->HandleKeyPress(Key);
}

void TfcImagerWinControl::DoEnter() {
  if (Imager) Imager->HandleEnter();
}

void TfcImagerWinControl::DoExit() {
  if (Imager) Imager->HandleExit();
}

// --- Focus -----------------------------------------------------------------------------------

TfcImagerWinControl* TfcCustomImager::CreateFocusControl() {
  // The imager owns the proxy as a component, but the proxy's parent is the imager's parent, as
  // the imager has no window that could hold a child.
  auto* proxy = new TfcImagerWinControl(this);
  proxy->Imager = this;
  proxy->SetBounds(0, 0, 0, 0);
  proxy->SetParent(Parent());
  proxy->SetTabStop(FTabStop);
  return proxy;
}

void TfcCustomImager::EnsureFocusProxy() {
  if (!FocusProxy) FocusProxy = CreateFocusControl();
}

void TfcCustomImager::FreeFocusProxy() {
  if (!FocusProxy) return;
  // Cut first, so that focus events sent while the window goes away no longer reach the imager.
  // OnExit is therefore not fired from here, and HasFocus is cleared by hand.
  FocusProxy->Imager = nullptr;
  delete FocusProxy;
  FocusProxy = nullptr;
  HasFocus = false;
}

void TfcCustomImager::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FocusProxy) {
    // A pointer kept here would be deleted a second time by FreeFocusProxy.
    FocusProxy = nullptr;
    HasFocus = false;
  }
}

void TfcCustomImager::SetFocusable(bool Value) {
  if (Value == FFocusable) return;
  FFocusable = Value;
  if (Value) {
    EnsureFocusProxy();
    FocusProxy->SetTabStop(FTabStop);
  } else
    FreeFocusProxy();
}

void TfcCustomImager::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  if (FTabStop || FFocusable) {
    EnsureFocusProxy();
    // EnsureFocusProxy leaves an existing proxy as it is, with the old tab stop, so the value is
    // written again.
    FocusProxy->SetTabStop(Value);
  } else
    FreeFocusProxy();
}

void TfcCustomImager::SetTabOrder(int Value) {
  if (Value == FTabOrder) return;
  FTabOrder = Value;
  if (FFocusable) {
    EnsureFocusProxy();
    FocusProxy->SetTabOrder(Value);
  } else
    FreeFocusProxy();
}

// The proxy stays on the imager's parent, so that an imager made focusable before it was
// placed can still take the focus.
void TfcCustomImager::SetParent(TWinControl* AParent) {
  TGraphicControl::SetParent(AParent);
  if (FocusProxy) FocusProxy->SetParent(AParent);
}

void TfcCustomImager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  FocusImager();
}

void TfcCustomImager::FocusImager() {
  // Focus reaching the proxy comes back through DoEnter to HandleEnter, which sets HasFocus.
  // Without a proxy the call does nothing.
  if (FocusProxy) FocusProxy->SetFocus();
}

void TfcCustomImager::HandleEnter() {
  try {
    // The handler runs before the flag changes, so on a first entry OnEnter still sees HasFocus
    // false.
    if (OnEnter) OnEnter(this);
    HasFocus = true;
    Invalidate();
  } catch (...) {
  }
}

void TfcCustomImager::HandleExit() {
  try {
    if (OnExit) OnExit(this);
    HasFocus = false;
    Invalidate();
  } catch (...) {
  }
}

// --- Keys ------------------------------------------------------------------------------------

void TfcCustomImager::HandleKeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TfcCustomImager::HandleKeyDown(uint16_t& Key, TShiftState Shift) {
  // The handler goes first and can set Key to 0 to stop the clipboard action. Shift is tested
  // before Ctrl, so Insert with both held pastes.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key == VK_INSERT && Shift.Contains(ssShift))
    PasteFromClipboard();
  else if (Key == VK_INSERT && Shift.Contains(ssCtrl))
    CopyToClipboard();
  else if (Key == VK_DELETE && Shift.Contains(ssShift))
    CutToClipboard();
}

void TfcCustomImager::HandleKeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
  if (Key == CtrlC)
    CopyToClipboard();
  else if (Key == CtrlV)
    PasteFromClipboard();
  else if (Key == CtrlX)
    CutToClipboard();
}

// --- Clipboard -------------------------------------------------------------------------------

void TfcCustomImager::CopyToClipboard() {
  TBitmap bitmap;
  // What is copied is the processed picture with its effects, at the work bitmap's size, not the
  // source picture.
  WorkBitmap()->SaveToBitmap(&bitmap);
  Clipboard()->Assign(&bitmap);
}

void TfcCustomImager::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_BITMAP)) return;
  TBitmap* bitmap = Picture()->Bitmap();
  bitmap->Assign(Clipboard());
  // The pasted bitmap takes the imager's own setting, as the picture's graphic does in
  // SetTransparent.
  bitmap->SetTransparent(Transparent());
}

void TfcCustomImager::CutToClipboard() {
  if (!Picture()->Graphic()) return;
  // Copied first, because removing the graphic leads to PictureChanged, which empties the work
  // bitmap.
  CopyToClipboard();
  Picture()->SetGraphic(nullptr);
}
