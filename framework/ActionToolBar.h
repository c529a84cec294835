#pragma once
// Action bars: controls that show the actions of an action manager as buttons. An action
// tool bar lays its buttons out from the left (from the right under right-to-left alignment),
// HorizontalMargin from its edge and Spacing apart; a button shows its action's image (from the
// manager's image list) over its caption, looks pressed while its action is checked, hides while
// the action is invisible, greys its caption while the action is disabled, and runs the action when
// clicked. A button whose entry holds entries of its own opens them as a drop-down menu instead. An
// entry without an action is a separator. When the buttons do not all fit, those past the
// far edge make way for a chevron button there that opens them as a menu.

#include <memory>
#include <vector>

#include "framework/ActnMan.h"
#include "framework/Control.h"
#include "framework/WinControl.h"

class TPopupMenu;

class TCustomActionBar : public TCustomControl {
  FW_CLASS(TCustomActionBar, TCustomControl)
 public:
  explicit TCustomActionBar(TComponent* AOwner);
  ~TCustomActionBar() override;

  // Joining a manager registers the bar with it; leaving drops the bar's entries.
  TActionManager* ActionManager() const { return FActionManager; }
  void SetActionManager(TActionManager* Value);
  // The bar's entries as the manager keeps them; nil without a manager.
  TActionClientItem* Items() const;
  // Adds an entry (and its button) for Action at the end; nil without a manager.
  TActionClientItem* AddAction(TContainedAction* Action);
  // Adds a separator at the end: an entry without an action; nil without a manager.
  TActionClientItem* AddSeparator();

  // Places the buttons again (after their actions changed).
  virtual void LayoutButtons() {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Makes the control showing a top entry.
  virtual TControl* CreateControl(TActionClientItem* Item) = 0;

 private:
  void DropControls();

  TActionManager* FActionManager = nullptr;
  TActionBarItem* FBarItem = nullptr;
};

class TActionToolButton : public TGraphicControl {
  FW_CLASS(TActionToolButton, TGraphicControl)
 public:
  TActionToolButton(TCustomActionBar* Bar, TActionClientItem* Item);
  ~TActionToolButton() override;

  TActionClientItem* ActionClient() const { return FItem; }
  TContainedAction* Action() const { return FItem->Action(); }
  // The width and the height the button needs for its image and caption.
  int PreferredWidth();
  int PreferredHeight();
  // The mouse is over the button.
  bool MouseInControl() const { return FMouseInControl; }

  // Runs the action (or opens the drop-down menu of the entry's entries).
  void Click() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Watch(TContainedAction* Action);
  void ActionChanged();
  void DropDown();
  TCustomImageList* Images() const;

  TCustomActionBar* FBar;
  TActionClientItem* FItem;
  bool FMouseInControl = false;
  bool FPressed = false;
  bool FDragging = false;
  std::unique_ptr<TPopupMenu> FMenu;
};

class TActionToolBar;

// The line between two groups of buttons. It shows only between shown buttons.
class TActionToolBarSeparator : public TGraphicControl {
  FW_CLASS(TActionToolBarSeparator, TGraphicControl)
 public:
  static constexpr int kWidth = 8;
  explicit TActionToolBarSeparator(TCustomActionBar* Bar);

 protected:
  void Paint() override;
};

// The "»" button at the far end of a tool bar whose buttons do not all fit: it opens the
// entries left out as a menu, an entry with entries of its own as a sub-menu.
class TActionToolBarChevron : public TGraphicControl {
  FW_CLASS(TActionToolBarChevron, TGraphicControl)
 public:
  static constexpr int kWidth = 16;
  explicit TActionToolBarChevron(TActionToolBar* Bar);
  void Click() override;

 protected:
  void Paint() override;

 private:
  TActionToolBar* FBar;
  std::unique_ptr<TPopupMenu> FMenu;
};

class TActionToolBar : public TCustomActionBar {
  FW_CLASS(TActionToolBar, TCustomActionBar)
 public:
  explicit TActionToolBar(TComponent* AOwner);

  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  int HorizontalMargin() const { return FHorizontalMargin; }
  void SetHorizontalMargin(int Value);

  void LayoutButtons() override;
  // The height that holds the tallest of its buttons, shown or not, so that the bar keeps its
  // height as actions come and go: a bar of captions without images is one line high.
  int PreferredHeight();
  // The entries left out at the far end for want of room, in order, and the chevron that
  // offers them (nil until the buttons first overflow).
  const std::vector<TActionClientItem*>& HiddenItems() const { return FHiddenItems; }
  TActionToolBarChevron* Chevron() const { return FChevron; }

 protected:
  void Paint() override;
  void Resize() override;
  void CMBiDiModeChanged(TMessage& Message) override;
  TControl* CreateControl(TActionClientItem* Item) override;

 private:
  void ShowChevron(bool Show);

  int FSpacing = 0;
  int FHorizontalMargin = 1;
  TActionToolBarChevron* FChevron = nullptr;
  std::vector<TActionClientItem*> FHiddenItems;
};
