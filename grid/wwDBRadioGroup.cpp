// The bound radio group: the field's text selects an item through the item values, a click
// writes the selected item's value, and the published properties of TwwRadioGroup.

#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwBoundFieldLink.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwFocus.h"

// Keeps three things in step: the selected item, the value text in FValue and the bound field. A
// field change comes in through DataChange and SetValue, which looks up the item to select. A
// user's click runs the other way, from the item through SetValue into FValue, and UpdateData
// stores FValue in the field. The InSetValue flag separates the two directions, so a selection
// made by code is not taken for a click. Both directions translate between item indices and values
// through GetItemValue.
TwwRadioGroup::TwwRadioGroup(TComponent* AOwner)
    : TwwCustomRadioGroup(AOwner),
      FDataLink(std::make_unique<TwwBoundFieldLink>(
          this, [this] { DataChange(); }, [this] { UpdateData(); })),
      FValues(std::make_unique<TStringList>()) {}

TwwRadioGroup::~TwwRadioGroup() = default;

TStrings* TwwRadioGroup::Values() const { return FValues.get(); }

void TwwRadioGroup::SetValues(TStrings* Value) {
  FValues->Assign(Value);
  DataChange();
}

void TwwRadioGroup::SetItems(TStrings* Value) {
  TwwCustomRadioGroup::SetItems(Value);
  DataChange();
}

TFieldDataLink* TwwRadioGroup::DataLink() const { return FDataLink.get(); }

TDataSource* TwwRadioGroup::DataSource() const { return FDataLink->DataSource(); }

void TwwRadioGroup::SetDataSource(TDataSource* Value) { FDataLink->AttachDataSource(Value); }

const std::string& TwwRadioGroup::DataField() const { return FDataLink->FieldName(); }

void TwwRadioGroup::SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }

bool TwwRadioGroup::ReadOnly() const { return FDataLink->ReadOnly(); }

void TwwRadioGroup::SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }

void TwwRadioGroup::Notification(TComponent* AComponent, TOperation Operation) {
  // Detaches the link when its data source is being removed, so that it keeps no pointer to an
  // object about to be destroyed.
  if (FDataLink && FDataLink->IsDataSourceRemoved(AComponent, Operation)) {
    SetDataSource(nullptr);
    return;
  }
  TwwCustomRadioGroup::Notification(AComponent, Operation);
}

bool TwwRadioGroup::ExecuteAction(TContainedAction* Action) {
  // The link gets the action only when the base class returns false, so one action is not handled
  // twice.
  return TwwCustomRadioGroup::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TwwRadioGroup::UpdateAction(TContainedAction* Action) {
  return TwwCustomRadioGroup::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

// --- Values ----------------------------------------------------------------------------------

std::string TwwRadioGroup::GetItemValue(int Index) const {
  // An empty entry in Values counts as missing, so Values may be shorter than Items or have gaps.
  // With Items Yes and No and Values holding only Y, index 0 gives Y and index 1 falls back to No.
  // A negative index, which means no selection, gives an empty string.
  if (Index < 0) return {};
  if (Index < FValues->Count() && !FValues->Strings(Index).empty()) return FValues->Strings(Index);
  if (Index < Items()->Count()) return Items()->Strings(Index);
  return {};
}

std::string TwwRadioGroup::GetDisplayText(const std::string& Value) const {
  for (int i = 0; i < Items()->Count(); ++i) {
    // When two items share a value the first one wins, as in SetValue. The item's text stands in
    // for the caption when there are fewer buttons than items.
    if (GetItemValue(i) != Value) continue;
    return i < ButtonCount() ? Buttons(i)->Caption() : Items()->Strings(i);
  }
  return {};
}

void TwwRadioGroup::SetValue(const std::string& Value) {
  // An unchanged value ends here, so reloading the same text does not fire OnChange.
  if (Value == FValue) return;
  {
    // A Click raised while SetItemIndex runs sees the flag and returns at once, so loading a
    // record does not mark the link modified. The inner block ends before OnChange is called, so
    // the handler runs with the flag released.
    TFlagScope inSetValue(InSetValue);
    // Without a match the index stays -1 and the selection is cleared, yet FValue still takes the
    // text. A field holding X in a group with the values Y and N shows nothing selected, and
    // UpdateData would write X back instead of blanking the field.
    int index = -1;
    for (int i = 0; i < Items()->Count() && index < 0; ++i)
      if (GetItemValue(i) == Value) index = i;
    SetItemIndex(index);
  }
  FValue = Value;
  DoChange();
}

void TwwRadioGroup::DoChange() {
  if (OnChange) OnChange(this);
}

void TwwRadioGroup::DataChange() {
  TField* field = FDataLink->Field();
  // Without a field the value becomes empty, so the selection of an earlier field does not linger.
  SetValue(field ? field->Text() : std::string());
}

void TwwRadioGroup::UpdateData() {
  if (TField* field = FDataLink->Field()) field->SetText(FValue);
}

// A read-only link, field or dataset keeps the record out of edit.
bool TwwRadioGroup::CanModify() {
  if (ReadOnly()) return false;
  // With no dataset behind it the group works as a plain, unbound control.
  if (!FDataLink->DataSet()) return true;
  // This is more than a query: Edit tries to put the dataset into edit mode, and is reached only
  // after the link has agreed to a change.
  return FDataLink->CanModify() && FDataLink->Edit();
}

void TwwRadioGroup::Click() {
  if (InSetValue) return;
  TwwCustomRadioGroup::Click();
  if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
  // Comes after SetValue, so FValue already holds the new choice when the link is told that its
  // data changed.
  if (FDataLink->Editing()) FDataLink->Modified();
}

// --- Keys and exit ---------------------------------------------------------------------------

void TwwRadioGroup::KeyPress(char& Key) {
  TwwCustomRadioGroup::KeyPress(Key);
  // Backspace and Space ask the link to start editing, while Escape resets it. The base class has
  // run first and takes Key by reference, so these tests see whatever it left there.
  if (Key == '\b' || Key == ' ')
    FDataLink->Edit();
  else if (Key == '\x1b')
    FDataLink->Reset();
}

// A record update that fails keeps the focus on the selected button (or the first control).
void TwwRadioGroup::CMExit(TMessage& Message) {
  FDataLink->UpdateRecordOrRefocus([this] {
    // With nothing selected ItemIndex is -1, so the first control is tried. The count check covers
    // a group without controls, and a control that is not windowed or cannot take the focus is
    // passed over.
    const int index = ItemIndex() >= 0 ? ItemIndex() : 0;
    if (index < ControlCount())
      if (auto* control = dynamic_cast<TWinControl*>(Controls(index));
          control && CanTakeFocus(control))
        control->SetFocus();
  });
  TwwCustomRadioGroup::CMExit(Message);
}

// --- Published properties --------------------------------------------------------------------

namespace {

// The lambda runs once during static initialization; the constant exists to trigger it.
const bool RadioGroupPublished = [] {
  using C = TwwRadioGroup;
  PublishObjectProp<C>("Items", [](C* c) { return c->Items(); });
  PublishObjectProp<C>("Values", [](C* c) { return c->Values(); });
  PublishObjectProp<C>("Frame", [](C* c) { return c->Frame(); });
  PublishObjectProp<C>("ButtonFrame", [](C* c) { return c->ButtonFrame(); });
  PublishObjectProp<C>("Indents", [](C* c) { return c->Indents(); });
  // Ordinal values travel as int64_t, so each setter casts back to the property's own type.
  PublishOrdProp<C>(
      "ItemIndex", tkInteger, [](C* c) { return c->ItemIndex(); },
      [](C* c, int64_t v) { c->SetItemIndex(static_cast<int>(v)); });
  PublishOrdProp<C>(
      "Columns", tkInteger, [](C* c) { return c->Columns(); },
      [](C* c, int64_t v) { c->SetColumns(static_cast<int>(v)); });
  PublishOrdProp<C>(
      "Alignment", tkEnumeration, [](C* c) { return c->Alignment(); },
      [](C* c, int64_t v) { c->SetAlignment(static_cast<TLeftRight>(v)); });
  PublishBoolProp<C>(
      "ReadOnly", [](C* c) { return c->ReadOnly(); }, [](C* c, bool v) { c->SetReadOnly(v); });
  PublishBoolProp<C>(
      "Transparent", [](C* c) { return c->Transparent(); },
      [](C* c, bool v) { c->SetTransparent(v); });
  PublishBoolProp<C>(
      "TransparentActiveItem", [](C* c) { return c->TransparentActiveItem(); },
      [](C* c, bool v) { c->SetTransparentActiveItem(v); });
  PublishBoolProp<C>(
      "ShowBorder", [](C* c) { return c->ShowBorder(); },
      [](C* c, bool v) { c->SetShowBorder(v); });
  PublishBoolProp<C>(
      "ShowGroupCaption", [](C* c) { return c->ShowGroupCaption(); },
      [](C* c, bool v) { c->SetShowGroupCaption(v); });
  PublishBoolProp<C>(
      "ShowFocusRect", [](C* c) { return c->ShowFocusRect(); },
      [](C* c, bool v) { c->SetShowFocusRect(v); });
  PublishBoolProp<C>(
      "ShowText", [](C* c) { return c->ShowText(); }, [](C* c, bool v) { c->SetShowText(v); });
  PublishBoolProp<C>(
      "NoSpacing", [](C* c) { return c->NoSpacing(); }, [](C* c, bool v) { c->SetNoSpacing(v); });
  PublishBoolProp<C>(
      "WordWrap", [](C* c) { return c->WordWrap(); }, [](C* c, bool v) { c->SetWordWrap(v); });
  PublishDataBinding<C>();
  PublishMethodProp<C>("OnChange", [](C* c) { return c->OnChange; });
  return true;
}();

}  // namespace
