#pragma once
// The button group: a panel that owns a list of fc buttons, lays them out in a grid of rows
// and columns, and makes them a check list, a radio group or a row of push buttons. It says
// which item is selected and tells before and after the selection changes.

#include <functional>
#include <memory>
#include <string>

#include "controls/fcButton.h"
#include "controls/fcCollection.h"
#include "controls/fcCommon.h"
#include "controls/fcTransparentPanel.h"
#include "framework/ClassRegistry.h"

class TfcCustomButtonGroup;
class TfcButtonGroupItems;

enum TfcButtonGroupClickStyle { bcsCheckList, bcsRadioGroup, bcsClick };

class TfcButtonGroupItem : public TfcCollectionItem {
  FW_CLASS(TfcButtonGroupItem, TfcCollectionItem)
 public:
  // Outside loading, makes the item's button: of the group's button class, owned by the
  // group's owner, placed on the group.
  explicit TfcButtonGroupItem(TCollection* Collection);
  // Frees the button.
  ~TfcButtonGroupItem() override;

  TfcCustomBitBtn* Button() const { return FButton; }
  void SetButton(TfcCustomBitBtn* Value) { FButton = Value; }
  TfcCustomButtonGroup* ButtonGroup() const;
  TfcButtonGroupItems* Items() const;

  virtual int GetGroupIndex() const { return FButton ? FButton->GroupIndex() : 0; }
  virtual bool GetSelected() const { return FButton && FButton->Selected(); }
  virtual void SetGroupIndex(int Value);
  // Writes the button's Down, then arranges the group.
  virtual void SetSelected(bool Value);
  virtual void ItemLoaded();
  TControl* GetControl() override { return FButton; }
  // The buttons follow their items' order among the group's children.
  void SetIndex(int Value) override;

 protected:
  std::string GetDisplayName() const override { return FButton ? FButton->Name() : ""; }

 private:
  TfcCustomBitBtn* FButton = nullptr;
};

class TfcButtonGroupItems : public TfcCollection {
  FW_CLASS(TfcButtonGroupItems, TfcCollection)
 public:
  TfcButtonGroupItems(TfcCustomButtonGroup* AButtonGroup, TItemFactory ItemFactory);

  TfcCustomButtonGroup* ButtonGroup() const { return FButtonGroup; }
  TfcButtonGroupItem* Items(int Index) const {
    return static_cast<TfcButtonGroupItem*>(TfcCollection::Items(Index));
  }
  // Adds an item with its button, in the look of the first item's button and the group
  // index of the click style, and arranges the group.
  TfcCollectionItem* Add() override;
  TfcButtonGroupItem* AddItem() { return static_cast<TfcButtonGroupItem*>(Add()); }
  // Places the visible buttons in the group's grid.
  virtual void ArrangeButtons();
  virtual TfcButtonGroupItem* FindItemByButton(const TControl* Control) const;
  virtual TfcButtonGroupItem* FindItemByID(int ID) const;
  // Frees every item, last first.
  virtual void ClearItems();
  // Items whose button is visible (every item in design mode).
  int VisibleCount() const;
  TfcButtonGroupItem* VisibleItem(int Index) const;

  bool Arranging = false;
  bool Adding = false;
  bool Removing = false;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TfcCustomButtonGroup* FButtonGroup;
};

using TfcButtonGroupChangeEvent =
    std::function<void(TfcCustomButtonGroup* ButtonGroup, TfcButtonGroupItem* OldSelected,
                       TfcButtonGroupItem* Selected)>;

class TfcCustomButtonGroup : public TfcCustomTransparentPanel {
  FW_CLASS(TfcCustomButtonGroup, TfcCustomTransparentPanel)
 public:
  // Makes the item collection of a group; a descendant group passes its own.
  using TItemsMaker = std::function<std::unique_ptr<TfcButtonGroupItems>(TfcCustomButtonGroup*)>;

  explicit TfcCustomButtonGroup(TComponent* AOwner);
  ~TfcCustomButtonGroup() override;

  bool AutoBold() const { return FAutoBold; }
  void SetAutoBold(bool Value);
  std::string ButtonClassName() const { return GetButtonClassName(); }
  // Raises EClassNotFound for a name no class was registered under.
  virtual void SetButtonClassName(const std::string& Value);
  const TComponentClass& ButtonClass() const { return FButtonClass; }
  // Another class frees every item.
  virtual void SetButtonClass(const TComponentClass& Value);
  TfcButtonGroupItems* ButtonItems() const { return FButtonItems.get(); }
  TfcButtonGroupClickStyle ClickStyle() const { return FClickStyle; }
  void SetClickStyle(TfcButtonGroupClickStyle Value);
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  int ControlSpacing() const { return FControlSpacing; }
  void SetControlSpacing(int Value);
  TfcLayout Layout() const { return FLayout; }
  void SetLayout(TfcLayout Value);
  int MaxControlSize() const { return FMaxControlSize; }
  virtual void SetMaxControlSize(int Value);
  bool ShowDownAsUp() const { return FShowDownAsUp; }
  void SetShowDownAsUp(bool Value);

  TfcButtonGroupChangeEvent OnChange;
  TfcButtonGroupChangeEvent OnChanging;

  // The first selected item, nil when none is.
  virtual TfcButtonGroupItem* SelectedItem() const;
  void SelectGroupItem(TfcButtonGroupItem* Item);
  TfcButtonGroupItem* Items(int Index) const { return FButtonItems->Items(Index); }
  // The group's size that fits its buttons, each of Button's size (nil: the first item's);
  // Apply makes it the group's.
  virtual void SizeToButtons(TfcCustomBitBtn* Button, bool Apply, TSize& Size);
  bool IsTransparent() const override;
  void ArrangeButtons() { FButtonItems->ArrangeButtons(); }
  // Puts the buttons first among the children, in item order.
  void OrderButtons();

 protected:
  TfcCustomButtonGroup(TComponent* AOwner, const TItemsMaker& MakeItems);

  // A button went down (the selection is about to change) or reported its state.
  virtual void ButtonChanging(TObject* Sender);
  virtual void ButtonChanged(TObject* Sender);
  virtual void LeaveOtherButtons(TControl* Control);
  virtual void DoChanging(TfcButtonGroupItem* OldSelected, TfcButtonGroupItem* Selected);
  virtual void DoChange(TfcButtonGroupItem* OldSelected, TfcButtonGroupItem* Selected);
  virtual std::string GetButtonClassName() const { return FButtonClass.Name(); }
  virtual void UpdateBold(bool Apply);
  // The item that was selected when the last button went down.
  TfcButtonGroupItem* LastSelected() const { return FLastSelected; }

  void Paint() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Loaded() override;
  void Resize() override;
  void FrameChanged() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void WMGetDlgCode(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void SetName(const std::string& NewName) override;

 private:
  friend class TfcButtonGroupItem;
  friend class TfcButtonGroupItems;
  bool IsButtonClass(const TControl* Control) const;
  bool Loading() const { return ComponentState().Contains(csLoading); }
  void ControlChange(TMessage& Message);
  void ControlListChange(TMessage& Message);

  bool FAutoBold = true;
  TComponentClass FButtonClass;
  std::unique_ptr<TfcButtonGroupItems> FButtonItems;
  TfcButtonGroupClickStyle FClickStyle = bcsRadioGroup;
  int FColumns = 1;
  int FControlSpacing = 1;
  TfcLayout FLayout = loVertical;
  int FMaxControlSize = 0;
  bool FShowDownAsUp = false;
  TfcButtonGroupItem* FLastSelected = nullptr;
  std::unique_ptr<TfcChangeLink> FButtonLink;
  bool FRemovingItem = false;
};

class TfcButtonGroup : public TfcCustomButtonGroup {
  FW_CLASS(TfcButtonGroup, TfcCustomButtonGroup)
 public:
  using TfcCustomButtonGroup::TfcCustomButtonGroup;
};

// Makes the image and shape buttons known by class name (ButtonClassName).
void fcRegisterButtonClasses();
