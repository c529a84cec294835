// The data-aware check box: the field's value shown as a state, the state written back, and
// the published properties of TwwCheckBox.

#include "framework/ScopeExit.h"
#include "framework/SysUtils.h"
#include "framework/TypInfo.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwBoundFieldLink.h"
#include "grid/wwCheckBox.h"
#include "grid/wwFramedButton.h"
#include "grid/wwWinButtonIndents.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"
#include "inspector/wwFocus.h"

namespace {

// The first item of a value list, which is what a field is given.
std::string FirstItem(const std::string& List) { return Trim(List.substr(0, List.find(';'))); }

}  // namespace

// The link is built with two callbacks: DataChange pulls the field into the state, UpdateData
// pushes the state into the field. Both capture this, so the link must not outlive the control,
// which the unique_ptr member ensures.
TwwDBCustomCheckBox::TwwDBCustomCheckBox(TComponent* AOwner)
    : TwwCustomCheckBox(AOwner),
      FDataLink(std::make_unique<TwwBoundFieldLink>(
          this, [this] { DataChange(); }, [this] { UpdateData(); })) {
  // Lets a container paint this control as a copy for other records, the case WMPaint treats
  // apart.
  ControlStyle.Include(csReplicatable);
  SetState(cbUnchecked);
}

TwwDBCustomCheckBox::~TwwDBCustomCheckBox() = default;

TFieldDataLink* TwwDBCustomCheckBox::DataLink() const { return FDataLink.get(); }

bool TwwDBCustomCheckBox::UseRightToLeftAlignment() const {
  return DBUseRightToLeftAlignment(this, FDataLink->Field());
}

TDataSource* TwwDBCustomCheckBox::DataSource() const { return FDataLink->DataSource(); }

void TwwDBCustomCheckBox::SetDataSource(TDataSource* Value) {
  // While the form loads, a link whose source is fixed ignores the streamed value; an assignment
  // after loading goes through.
  if (FDataLink->DataSourceFixed() && ComponentState().Contains(csLoading)) return;
  FDataLink->AttachDataSource(Value);
}

const std::string& TwwDBCustomCheckBox::DataField() const { return FDataLink->FieldName(); }

void TwwDBCustomCheckBox::SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }

bool TwwDBCustomCheckBox::ReadOnly() const { return FDataLink->ReadOnly(); }

void TwwDBCustomCheckBox::SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }

// A data source without a field name counts as unbound, so Toggle then works on the control's own
// state alone.
bool TwwDBCustomCheckBox::IsDataBound() const { return DataSource() && !DataField().empty(); }

TField* TwwDBCustomCheckBox::GetField() { return FDataLink->Field(); }

void TwwDBCustomCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
  TwwCustomCheckBox::Notification(AComponent, Operation);
  // The link is tested first because a notice may arrive while the link is still being built and
  // the member is empty.
  if (FDataLink && FDataLink->IsDataSourceRemoved(AComponent, Operation)) SetDataSource(nullptr);
}

// --- Field and state -------------------------------------------------------------------------

bool TwwDBCustomCheckBox::MatchesValueList(const std::string& Text, const std::string& List) {
  // Walks the list item by item, trimming the items but not Text, and ignores case. With "Yes;
  // Y;1" the items start at 0, 4 and 7 and compare as "Yes", "Y" and "1". An empty list still
  // holds one empty item, so an empty text matches it.
  size_t start = 0;
  while (true) {
    const size_t end = List.find(';', start);
    // For the last item end is npos, and the huge count that results is cut by substr to the rest
    // of the list.
    if (AnsiSameText(Trim(List.substr(start, end - start)), Text)) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

TCheckBoxState TwwDBCustomCheckBox::GetDisplayState() {
  TField* field = GetField();
  // Without a field, a bound box has no value to show and falls back as for a null, while an
  // unbound box keeps the state it has.
  if (!field) return IsDataBound() ? NullAndBlankState() : State();
  if (field->IsNull()) return NullAndBlankState();
  if (field->DataType() == ftBoolean) {
    // A text no Boolean reads, stored by another program, shows as a null does.
    const Variant value = field->Value();
    if (value.IsText()) return NullAndBlankState();
    return value.AsBoolean() ? cbChecked : cbUnchecked;
  }
  const std::string text = field->Text();
  // The checked list is asked first, so a text found in both lists shows as checked.
  if (MatchesValueList(text, ValueChecked())) return cbChecked;
  if (MatchesValueList(text, ValueUnchecked())) return cbUnchecked;
  return NullAndBlankState();
}

void TwwDBCustomCheckBox::DataChange() {
  // The state is set directly and not through Toggle, which would try to put the record into edit
  // just because it was shown.
  SetState(GetDisplayState());
  // Outside browse the flag stays, since a change notice during an edit or insert does not mean
  // the user's change is stored.
  if (DataSource() && DataSource()->State() == dsBrowse) Modified = false;
}

void TwwDBCustomCheckBox::UpdateData() {
  TField* field = GetField();
  if (!field) return;
  // Grayed is written as null whatever NullAndBlankState says. If that property is cbUnchecked,
  // the cleared field then shows as unchecked when DataChange next reads it.
  if (State() == cbGrayed)
    field->Clear();
  else if (field->DataType() == ftBoolean)
    field->SetAsBoolean(Checked());
  else
    field->SetText(FirstItem(Checked() ? ValueChecked() : ValueUnchecked()));
}

// A read-only field, link or dataset keeps the record out of edit.
bool TwwDBCustomCheckBox::EnterEdit() { return FDataLink->CanModify() && FDataLink->Edit(); }

// Unbound, only ReadOnly can stop the change; bound, the record must first accept editing through
// EnterEdit.
void TwwDBCustomCheckBox::Toggle() {
  if (!IsDataBound()) {
    if (!ReadOnly()) TwwCustomCheckBox::Toggle();
    return;
  }
  // Editing is entered before the state changes: a refusal leaves the box as it was, and a
  // DataChange raised by entering edit cannot overwrite the new state.
  if (!EnterEdit()) return;
  TwwCustomCheckBox::Toggle();
  // Only marks the link as changed; the field itself gets its value when the link calls
  // UpdateData.
  FDataLink->Modified();
  Modified = true;
}

bool TwwDBCustomCheckBox::ExecuteAction(TContainedAction* Action) {
  // The link is offered the action only when the base class has not handled it.
  return TwwCustomCheckBox::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TwwDBCustomCheckBox::UpdateAction(TContainedAction* Action) {
  return TwwCustomCheckBox::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

// --- Messages --------------------------------------------------------------------------------

void TwwDBCustomCheckBox::Dispatch(TMessage& Message) {
  // Hands out the link's address to a sender that need not know this class. The control still owns
  // the link, so the receiver must not free it.
  if (Message.Msg == CM_GETDATALINK) {
    Message.Result = PointerParam(FDataLink.get());
    return;
  }
  TwwCustomCheckBox::Dispatch(Message);
}

// A copy shows the container's record and takes no clicks; in a grid it writes in the text
// colour the grid chose for the cell.
void TwwDBCustomCheckBox::WMPaint(TMessage& Message) {
  if (!IsPaintCopy(ControlState)) return TwwCustomCheckBox::WMPaint(Message);
  const bool clicksWereDisabled = ClicksDisabled;
  ClicksDisabled = true;
  // clNone means that no colour is imposed; it applies outside a grid and when the message carries
  // no canvas.
  CopyTextColor = IsInGrid(this) && Message.DC() ? Message.DC()->TextColor() : clNone;
  // Runs on every way out, an exception included. ClicksDisabled returns to its earlier value and
  // not to false, as it may have been set before the paint.
  TScopeExit restore([&] {
    ClicksDisabled = clicksWereDisabled;
    CopyTextColor = clNone;
  });
  TwwCustomCheckBox::WMPaint(Message);
}

void TwwDBCustomCheckBox::WMSetFocus(TMessage& Message) {
  TwwCustomCheckBox::WMSetFocus(Message);
  // From here on Modified tells whether the user changed the box since it got the focus.
  if (GetField()) Modified = false;
}

void TwwDBCustomCheckBox::CMExit(TMessage& Message) {
  // The pending state goes to the record before the base class handles the exit. The callback
  // takes the focus back only if the control can hold it at that moment.
  FDataLink->UpdateRecordOrRefocus([this] {
    if (CanTakeFocus(this)) SetFocus();
  });
  TwwCustomCheckBox::CMExit(Message);
}

void TwwDBCustomCheckBox::KeyPress(char& Key) {
  // Key is passed by reference, so the tests below see the key as the base class left it.
  TwwCustomCheckBox::KeyPress(Key);
  if (Key == '\b' || Key == ' ') {
    // Only opens the record for editing; the state is not changed here, and a refusal needs no
    // handling because Toggle asks again.
    EnterEdit();
  } else if (Key == '\x1b') {
    // Escape drops the pending change: the link is reset and the box no longer counts as modified.
    FDataLink->Reset();
    Modified = false;
  }
}

// --- Published properties --------------------------------------------------------------------

namespace {

// The value is of no interest: initialising the constant runs the lambda, which registers the
// properties by name.
const bool CheckBoxPublished = [] {
  using C = TwwCheckBox;
  PublishButtonFrame<C>();
  PublishBoolProp<C>(
      "DynamicCaption", [](C* c) { return c->DynamicCaption(); },
      [](C* c, bool v) { c->SetDynamicCaption(v); });
  PublishBoolProp<C>(
      "ShowFocusRect", [](C* c) { return c->ShowFocusRect(); },
      [](C* c, bool v) { c->SetShowFocusRect(v); });
  PublishBoolProp<C>(
      "ShowText", [](C* c) { return c->ShowText(); }, [](C* c, bool v) { c->SetShowText(v); });
  PublishBoolProp<C>(
      "CenterTextVertically", [](C* c) { return c->CenterTextVertically(); },
      [](C* c, bool v) { c->SetCenterTextVertically(v); });
  PublishBoolProp<C>(
      "ReadOnly", [](C* c) { return c->ReadOnly(); }, [](C* c, bool v) { c->SetReadOnly(v); });
  PublishBoolProp<C>(
      "AllowGrayed", [](C* c) { return c->AllowGrayed(); },
      [](C* c, bool v) { c->SetAllowGrayed(v); });
  PublishBoolProp<C>(
      "Checked", [](C* c) { return c->Checked(); }, [](C* c, bool v) { c->SetChecked(v); });
  // Enumerations travel as 64-bit ordinals. The setter casts without a range test, so callers must
  // pass the ordinal of an existing state.
  PublishOrdProp<C>(
      "State", tkEnumeration, [](C* c) { return c->State(); },
      [](C* c, int64_t v) { c->SetState(static_cast<TCheckBoxState>(v)); });
  PublishOrdProp<C>(
      "NullAndBlankState", tkEnumeration, [](C* c) { return c->NullAndBlankState(); },
      [](C* c, int64_t v) { c->SetNullAndBlankState(static_cast<TCheckBoxState>(v)); });
  PublishOrdProp<C>(
      "Alignment", tkEnumeration, [](C* c) { return c->Alignment(); },
      [](C* c, int64_t v) { c->SetAlignment(static_cast<TLeftRight>(v)); });
  PublishStrProp<C>(
      "ValueChecked", [](C* c) { return c->ValueChecked(); },
      [](C* c, const std::string& v) { c->SetValueChecked(v); });
  PublishStrProp<C>(
      "ValueUnchecked", [](C* c) { return c->ValueUnchecked(); },
      [](C* c, const std::string& v) { c->SetValueUnchecked(v); });
  PublishStrProp<C>(
      "DisplayValueChecked", [](C* c) { return c->DisplayValueChecked(); },
      [](C* c, const std::string& v) { c->SetDisplayValueChecked(v); });
  PublishStrProp<C>(
      "DisplayValueUnchecked", [](C* c) { return c->DisplayValueUnchecked(); },
      [](C* c, const std::string& v) { c->SetDisplayValueUnchecked(v); });
  PublishDataBinding<C>();
  PublishMouseEnterLeave<C>();
  return true;
}();

}  // namespace
