// The inspector's shared pick-list editor.

#include "inspector/wwInspectorComboBox.h"

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "inspector/wwDataInspector.h"

TwwInspectorComboBox::TwwInspectorComboBox(TComponent* Owner)
    : TwwDBComboBox(Owner), FInspector(dynamic_cast<TwwDataInspector*>(Owner)) {
  if (!FInspector) throw EInvalidCast("Invalid class typecast");
  SetTabStop(false);
}

// The item the combo edits: the one it was placed for, else the current row's.
TwwInspectorItem* TwwInspectorComboBox::RowItem() const {
  TwwInspectorItem* active = FInspector->ActiveItem();
  return FInspector->CurrentEditor() == this ? FInspector->EditorItemOr(active) : active;
}

// A press soon after the inspector's last press is a double click. The inspector's own press,
// handed on to the combo it has just placed, stays an ordinary press.
void TwwInspectorComboBox::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN && LastClickTime != 0) {
    const unsigned now = Application->MessageTime();
    if (now != LastClickTime) {
      if (now - LastClickTime < static_cast<unsigned>(Application->DoubleClickTime()))
        Message.Msg = WM_LBUTTONDBLCLK;
      LastClickTime = 0;
    }
  }
  TwwDBComboBox::WndProc(Message);
}

void TwwInspectorComboBox::DblClick() {
  TwwDBComboBox::DblClick();
  FInspector->DblClick();
}

void TwwInspectorComboBox::CloseUp(bool Accept) {
  const bool wasDropped = IsDroppedDown();
  TwwInspectorItem* item = RowItem();
  const std::string before = item ? item->EditText() : std::string();
  TwwDBComboBox::CloseUp(Accept);
  if (!item) return;
  if (Accept && wasDropped) item->SetEditText(ValueOfDisplay(Text()));
  if (item->EditText() != before) item->DoItemChanged();
}

// The value the handler leaves in the combo is the row's; it is reported when the row is
// left.
void TwwInspectorComboBox::DropDown() {
  TwwInspectorItem* item = FInspector->ActiveItem();
  if (!item || !item->OnEditButtonClick) return TwwDBComboBox::DropDown();
  item->OnEditButtonClick(FInspector, item);
  auto* combo = dynamic_cast<TwwDBComboBox*>(FInspector->CurrentEditor());
  if (!combo) return;
  if (combo->ButtonStyle() != cbsEllipsis) {
    item->SetEditText(combo->GetStoredText());
  } else if (FInspector->CanEditModify()) {
    item->SetEditText(combo->GetStoredText());
    FInspector->FLastEditText = item->EditText();
  }
}
