#pragma once
// The notification-area icon of the program. While it is Visible, the main form's minimise
// runs Minimize (which, with Hide set, takes the window off the task bar) and the window's
// way back from minimised runs Restore; without the icon, only the way back from a Minimize
// does. A click of the kind RestoreOn restores the
// program; one of the kind PopupMenuOn opens PopupMenu at the mouse. Where the desktop has
// no notification area, showing the icon raises EOutOfResources and nothing changes.

#include <chrono>
#include <memory>
#include <string>

#include "framework/Component.h"
#include "framework/Control.h"

class TBitmap;
class TPopupMenu;

enum TTrayIconMessage { imNone, imLeftClickUp, imLeftDblClick, imRightClickUp, imMiddleClickUp };

class TTrayIcon : public TComponent {
  FW_CLASS(TTrayIcon, TComponent)
 public:
  explicit TTrayIcon(TComponent* AOwner);
  ~TTrayIcon() override;

  // True adds the icon, sets Hide and hooks the main form; false removes both and clears
  // Hide. Raises EOutOfResources when the icon cannot be shown.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Whether Minimize also takes the main form off the task bar.
  bool Hide() const { return FHide; }
  void SetHide(bool Value) { FHide = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  // The picture of the icon (copied); empty for the program's own icon.
  TBitmap* Icon() const { return FIcon.get(); }
  void SetIcon(TBitmap* Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  TTrayIconMessage RestoreOn = imLeftDblClick;
  TTrayIconMessage PopupMenuOn = imRightClickUp;

  // Minimises the main form, takes it off the task bar when Hide is set, fires OnMinimize.
  void Minimize();
  // Shows and restores the main form, brings it to the front, fires OnRestore.
  void Restore();
  // Shows the current picture and hint when the icon is shown.
  void Update();

  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 protected:
  // Whether the desktop has a notification area.
  virtual bool TrayAvailable() const;
  // A mouse action on the icon: the click events, then restoring or the menu.
  virtual void IconMessage(TTrayIconMessage Message);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  struct TImpl;
  // Takes the icon off the notification area once the event being handled is over.
  void ReleaseIcon();
  // The main form's window changed between minimised and not.
  void MainFormStateChanged(bool Minimized);

  std::unique_ptr<TImpl> FImpl;
  bool FVisible = false;
  bool FHide = false;
  // What Minimize and Restore last made of the main form; a change of its window to the
  // same state is their own doing.
  bool FMinimized = false;
  // When Restore last brought the window back: a minimised report soon after it is the window
  // manager's late answer to the minimise before, not the user's.
  std::chrono::steady_clock::time_point FRestoredAt;
  std::string FHint;
  std::unique_ptr<TBitmap> FIcon;
  TPopupMenu* FPopupMenu = nullptr;
};
