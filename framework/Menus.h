#pragma once
// Pop-up menus: a tree of menu items shown at a screen point. Showing a menu waits until it
// has closed; the item chosen then clicks once the event being handled is over, as the
// command of a chosen item arrives after its menu has gone. Like every modal question, a
// shown menu passes the dialog entry point first (Dialogs.h), so a test can choose for the
// user.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Component.h"
#include "framework/Control.h"

class TContainedAction;
class TCustomImageList;

// A key with its modifiers, as a menu item's shortcut: the virtual-key code in the low byte,
// scShift, scCtrl and scAlt above it; 0 for none.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// "Ctrl+S", "F3": the shortcut as a menu shows it beside the caption.
std::string ShortCutToText(TShortCut Value);

// How an item starts a new column: a plain break, or one with a bar beside it.
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
// Whether the menu gives its captions accelerator characters of its own.
enum TMenuAutoFlag { maAutomatic, maManual, maParent };
// Which edge of the menu the popup point names.
enum TPopupAlignment { paLeft, paRight, paCenter };

class TMenuItem : public TComponent {
  FW_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the items under it and leaves its parent item.
  ~TMenuItem() override;

  // "-" makes the item a separator line.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool IsLine() const { return FCaption == "-"; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  // A hidden item is left out of the menu shown.
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // The item a double click on the menu's owner would choose; shown in bold.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value) { FBreak = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  // The picture of the menu's image list shown beside the caption; -1 for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }
  // Any number the program keeps with the item.
  intptr_t Tag = 0;

  // The items under this one; an item added is freed with this one (or by Delete/Clear).
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for an index outside 0..Count-1.
  TMenuItem* Items(int Index) const;
  void Add(TMenuItem* Item);
  // Frees the item at Index.
  void Delete(int Index);
  // Frees every item under this one.
  void Clear();
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;

  // The action the item shows and runs: the item takes the action's caption, checked and
  // enabled state whenever they change, and a click without an OnClick of the item's own
  // executes the action.
  TContainedAction* Action() const { return FAction; }
  void SetAction(TContainedAction* Value);

  // Fires OnClick (or executes the action) when the item is enabled.
  virtual void Click();
  TNotifyEvent OnClick;

  // A number that stays with the item for its life (never reused).
  uint64_t Command() const { return FCommand; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ActionChanged();

  TContainedAction* FAction = nullptr;
  std::string FCaption;
  std::string FHint;
  bool FDefault = false;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuBreak FBreak = mbNone;
  TShortCut FShortCut = 0;
  int FImageIndex = -1;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  uint64_t FCommand = 0;
};

class TPopupMenu : public TComponent {
  FW_CLASS(TPopupMenu, TComponent)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  TMenuItem* Items() const { return FItems; }
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { FAutoHotkeys = Value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  // The pictures the items' ImageIndex name, shown beside their captions; nil shows none.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The screen point of the last Popup.
  TPoint PopupPoint() const { return FPopupPoint; }

  // Shows the menu at the screen point (X, Y) and returns when it has closed. The item
  // chosen, if any, clicks after that, once the current event has been handled.
  virtual void Popup(int X, int Y);
  // The same with the items under Items in place of the menu's own (a main menu's drop-down).
  void PopupItems(TMenuItem* Items, int X, int Y);
  // The items being shown: the menu's own, or those PopupItems shows while it does.
  TMenuItem* ShownItems() const { return FShownItems ? FShownItems : FItems; }

  TNotifyEvent OnPopup;
  // Fires once the menu has closed, chosen or dismissed, before a chosen item clicks: what
  // the opening held back is let go here, as a dismissed menu clicks nothing.
  TNotifyEvent OnClose;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems = nullptr;
  TMenuItem* FShownItems = nullptr;
  TCustomImageList* FImages = nullptr;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
  TPopupAlignment FAlignment = paLeft;
  TPoint FPopupPoint;
};

// A form's menu bar: the items under Items are its top entries, each dropping down the items
// under it. A key that is an enabled, visible item's shortcut clicks that item before any
// control sees the key.
class TMainMenu : public TComponent {
  FW_CLASS(TMainMenu, TComponent)
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

  TMenuItem* Items() const { return FItems; }
  // The pictures the items' ImageIndex name; nil shows none.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  // The first item (depth first, a parent before its items) with this shortcut that is
  // shown and enabled along its whole path; nil when none.
  TMenuItem* FindShortCut(TShortCut Value) const;
  // Fires the top entry's OnClick (its items may be refreshed there), then drops its items
  // down at the screen point (X, Y).
  void DropDown(TMenuItem* Top, int X, int Y);
  // The menu that shows the drop-downs.
  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems = nullptr;
  TPopupMenu* FDropDownMenu = nullptr;
  TCustomImageList* FImages = nullptr;
};
