#pragma once
// The inspector's shared pick-list editor: the library's combo box placed on whichever
// pick-list row is current. It belongs to its inspector, takes a press that quickly follows
// a press on the inspector as a double click, writes an accepted choice back into the row
// (reporting the change once), and lets an item's OnEditButtonClick stand in for its list.

#include "inspector/wwDBComboBox.h"

class TwwDataInspector;
class TwwInspectorItem;

class TwwInspectorComboBox : public TwwDBComboBox {
  FW_CLASS(TwwInspectorComboBox, TwwDBComboBox)
 public:
  // Owner must be a TwwDataInspector; anything else raises EInvalidCast.
  explicit TwwInspectorComboBox(TComponent* Owner);

  TwwDataInspector* Inspector() const { return FInspector; }
  // Message time of the inspector's last press (0: none pending).
  unsigned LastClickTime = 0;

  // An accepted choice of the shown list becomes the row's value.
  void CloseUp(bool Accept) override;
  // The item's OnEditButtonClick, when it has one, instead of the list.
  void DropDown() override;

 protected:
  void WndProc(TMessage& Message) override;
  // The combo's double click, then the inspector's.
  void DblClick() override;

 private:
  TwwInspectorItem* RowItem() const;

  TwwDataInspector* FInspector;
};
