#pragma once
// Forms (top-level windows) and the screen they are shown on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/WinControl.h"

class TStrings;
class TMainMenu;
class TMainMenuBar;
class TInputHoldScope;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
  FW_CLASS(TCustomForm, TWinControl)
 public:
  explicit TCustomForm(TComponent* AOwner);
  // Fires OnDestroy unless DoDestroy already did.
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // Whole-window translucency: AlphaBlendValue 0 (invisible) to 255 (opaque) while on.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  int AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(int Value);
  // While on, every pixel of exactly TransparentColorValue is see-through.
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool Value);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value);

  // The control of this form that has (or gets, when the form is activated) the focus.
  // Setting it focuses the control when the form holds the focus; raises EInvalidOperation
  // for a control that cannot take the focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Value);
  // The form's window is the active one.
  bool Active() const { return FActive; }

  // The menu shown in a bar over the top of the form; nil for none. The bar is a child of the
  // form aligned to its top, so the form's other controls start below it.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  TMainMenuBar* MenuBar() const { return FMenuBar; }
  // A key the menu has as an item's shortcut clicks that item; true when one did (the key is
  // then used up).
  virtual bool IsShortCut(uint16_t Key, TShiftState Shift);

  TModalResult ModalResult() const { return FModalResult; }
  // On a form shown modally, a result ends it: the user's input that comes meanwhile waits
  // until the form has gone (mrNone again lets it through).
  void SetModalResult(TModalResult Value);
  bool Modal() const { return FModal; }

  // Show makes the form visible and brings it to the front; Hide makes it invisible.
  void Show();
  void Hide() { SetVisible(false); }
  // Asks OnCloseQuery, then acts on OnClose's action: hides (default), minimises, frees the
  // form later, or does nothing. Closing the main form ends the application.
  void Close();
  // Shows the form and waits until ModalResult is set; the dialog entry point may answer.
  TModalResult ShowModal();
  // Frees the form once the current event has been handled.
  void Release();
  virtual bool CloseQuery();
  // Tells the active control that Sender took the mouse (CM_CANCELMODE).
  virtual void SendCancelMode(TControl* Sender);
  void BringToFront();

  // Fires OnCreate; the creator calls it once the form is built (CreateForm does).
  void DoCreate();
  // Fires OnDestroy once; a form whose handler uses its own members calls it from its
  // destructor.
  void DoDestroy();

  // --- Focus and keys (FormFocus.cpp) ---
  // The form's key events (OnKeyDown, OnKeyPress, OnKeyUp) see the keys of its controls
  // before they do.
  bool KeyPreview = false;
  // Makes Control the active control and gives it the window focus; raises EInvalidOperation
  // when it cannot take it or the form is hidden or disabled.
  void FocusControl(TWinControl* Control);
  // Focuses the active control, or the form itself when there is none.
  void SetFocus() override;
  // Told by a control that got the window focus: sends CM_EXIT to the controls the focus
  // left (innermost first) and CM_ENTER to those it entered (outermost first). A handler
  // that moves the focus ends the run (false).
  bool SetFocusedControl(TWinControl* Control);
  // Control can no longer hold the focus: the active control moves off it (to the form).
  // With Removing (the control goes away) the form only forgets it, sending nothing.
  void DefocusControl(TWinControl* Control, bool Removing);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CMShowingChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  // Tab and arrows move the focus (Shift+Tab back); other keys go to the controls.
  void CMDialogKey(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  // WParam 0: the next control, else the previous; with LParam non-zero, WParam is the
  // control to focus.
  virtual void WMNextDlgCtl(TMessage& Message);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The menu bar takes the top of the client area before the aligned controls share the
  // rest.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void AdjustClientRect(TRect& Rect) override;

 private:
  friend class TWinControl;
  friend class TControlWindow;
  void ControlRemoved(TControl* AControl);
  void ApplyPosition();
  void SetActive(bool Value);
  void WindowStateChanged(TWindowState Value) { FWindowState = Value; }
  void FocusOnActivation(bool Active);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  bool FAlphaBlend = false;
  int FAlphaBlendValue = 255;
  bool FTransparentColor = false;
  TColor FTransparentColorValue = 0;
  TWinControl* FActiveControl = nullptr;
  TMainMenu* FMenu = nullptr;
  TMainMenuBar* FMenuBar = nullptr;
  // The innermost control that CM_ENTER reached (the focus path runs from the form to it).
  TWinControl* FFocusedControl = nullptr;
  int FFocusChanges = 0;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  // Holds the user's input while a modal form that has its result goes, as long as no window
  // stands over it: FModalLevel windows stand over the others with the form up.
  std::unique_ptr<TInputHoldScope> FEndingInputHold;
  int FModalLevel = 0;
  bool FPositioned = false;
  bool FDestroyFired = false;
};

class TForm : public TCustomForm {
  FW_CLASS(TForm, TCustomForm)
 public:
  using TCustomForm::TCustomForm;
};

// The form a control sits on, or nil.
TCustomForm* GetParentForm(const TControl* Control);
// Whether mouse and keys may reach the control: it and its parents are enabled, and it sits
// on the modal form when one is up.
bool TakesInput(const TWinControl* Control);

class TScreen : public TComponent {
  FW_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int Width() const;
  int Height() const;
  // The desktop without the panels that reserve screen edges.
  TRect WorkAreaRect() const;
  int WorkAreaLeft() const { return WorkAreaRect().Left; }
  int WorkAreaTop() const { return WorkAreaRect().Top; }
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  int PixelsPerInch() const { return 96; }
  // Bits per pixel of the primary screen; 0 when there is none.
  int ColorDepth() const;

  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;

  // A pointer shape shown over every window while not crDefault.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // The names of the installed font families.
  TStrings* Fonts();

 private:
  friend class TCustomForm;
  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TCursor FCursor = crDefault;
  std::unique_ptr<TStrings> FFonts;
};
