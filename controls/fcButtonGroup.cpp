/*
 * Keeps a set of child buttons in step with a collection of items and reports changes of the
 * selection. The fc buttons that become children share one change link. A press first reaches
 * ButtonChanging, which notes the old selection, and then ButtonChanged, which lays out, sets bold
 * and fires OnChange. The Adding, Arranging and Removing flags of the collection keep
 * AlignControls from acting on a half-made state; the constructor sets Arranging and Loaded clears
 * it.
 */
#include "controls/fcButtonGroup.h"

#include "controls/fcShapeButton.h"
#include "framework/Dialogs.h"
#include "framework/Keyboard.h"

void fcRegisterButtonClasses() {
  RegisterClass<TfcShapeBtn>();
  RegisterClass<TfcImageBtn>();
}

TfcCustomButtonGroup::TfcCustomButtonGroup(TComponent* AOwner)
    : TfcCustomButtonGroup(AOwner, [](TfcCustomButtonGroup* Group) {
        return std::make_unique<TfcButtonGroupItems>(
            Group, TCollection::ItemFactory<TfcButtonGroupItem>());
      }) {}

TfcCustomButtonGroup::TfcCustomButtonGroup(TComponent* AOwner, const TItemsMaker& MakeItems)
    : TfcCustomTransparentPanel(AOwner),
      FButtonClass(ComponentClassOf<TfcShapeBtn>()),
      FButtonLink(std::make_unique<TfcChangeLink>()) {
  fcRegisterButtonClasses();
  FButtonItems = MakeItems(this);
  FButtonItems->Arranging = true;
  FButtonLink->OnChange = [this](TObject* Sender) { ButtonChanged(Sender); };
  FButtonLink->OnStateChange = [this](TObject* Sender) { ButtonChanging(Sender); };
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  ControlStyle.Exclude(csSetCaption);
  SetHeight(100);
  SetTabStop(true);
  SetTransparent(false);
  SetWidth(75);
}

TfcCustomButtonGroup::~TfcCustomButtonGroup() {
  Destroying();
  FButtonItems->Arranging = true;
  // The items go before the link, because ControlListChange still unregisters a button that leaves
  // the group from it.
  FButtonItems->ClearItems();
  FButtonItems.reset();
  FButtonLink.reset();
}

// ---- properties ----

void TfcCustomButtonGroup::SetAutoBold(bool Value) {
  if (Value == FAutoBold) return;
  FAutoBold = Value;
  // Forced, so that turning AutoBold off also takes the bold style away.
  UpdateBold(true);
}

void TfcCustomButtonGroup::SetButtonClassName(const std::string& Value) {
  const bool ask = !Loading() && fcIsDesigning(this) && FButtonItems->Count() > 0;
  if (ask && MessageDlg("Setting this property will clear your items. Continue?", mtConfirmation,
                        {mbYes, mbNo}, 0) != mrYes)
    return;
  SetButtonClass(FindClass(Value));
}

void TfcCustomButtonGroup::SetButtonClass(const TComponentClass& Value) {
  if (Value == FButtonClass) return;
  FButtonClass = Value;
  if (!Loading()) {
    FButtonItems->BeginUpdate();
    FButtonItems->ClearItems();
    FButtonItems->EndUpdate();
  }
  if (TfcCollectionDesigner* designer = FButtonItems->Designer()) designer->Refresh();
}

void TfcCustomButtonGroup::SetClickStyle(TfcButtonGroupClickStyle Value) {
  if (Value == FClickStyle) return;
  FClickStyle = Value;
  for (int i = 0; i < FButtonItems->Count(); ++i) {
    TfcCustomBitBtn* button = Items(i)->Button();
    if (!button) continue;
    // With three buttons a check list gets groups 1, 2 and 3, so none raises another; a radio
    // group puts all in group 1; any other style uses 0, with which SetDown keeps a button up.
    button->SetGroupIndex(Value == bcsCheckList ? i + 1 : Value == bcsRadioGroup ? 1 : 0);
    button->SetAllowAllUp(Value == bcsCheckList);
  }
}

void TfcCustomButtonGroup::SetColumns(int Value) {
  if (Value == FColumns || Value < 0) return;
  FColumns = Value;
  if (!Loading()) ArrangeButtons();
}

void TfcCustomButtonGroup::SetControlSpacing(int Value) {
  if (Value == FControlSpacing) return;
  FControlSpacing = Value;
  ArrangeButtons();
}

void TfcCustomButtonGroup::SetLayout(TfcLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  if (!Loading()) ArrangeButtons();
}

void TfcCustomButtonGroup::SetMaxControlSize(int Value) {
  if (Value == FMaxControlSize) return;
  FMaxControlSize = Value;
  ArrangeButtons();
}

void TfcCustomButtonGroup::SetShowDownAsUp(bool Value) {
  if (Value == FShowDownAsUp) return;
  FShowDownAsUp = Value;
  for (int i = 0; i < FButtonItems->Count(); ++i)
    if (TfcCustomBitBtn* button = Items(i)->Button()) button->SetShowDownAsUp(Value);
}

bool TfcCustomButtonGroup::IsTransparent() const {
  return TfcCustomTransparentPanel::IsTransparent() && !fcIsDesigning(this);
}

// ---- selection ----

TfcButtonGroupItem* TfcCustomButtonGroup::SelectedItem() const {
  // The first match by index wins; in a check list several items can be selected at once.
  for (int i = 0; i < FButtonItems->Count(); ++i)
    if (Items(i)->GetSelected()) return Items(i);
  return nullptr;
}

void TfcCustomButtonGroup::SelectGroupItem(TfcButtonGroupItem* Item) {
  if (Item) Item->SetSelected(true);
}

void TfcCustomButtonGroup::ButtonChanging(TObject* Sender) {
  if (Loading()) return;
  // Selected() of the new button is still false at this point, so the old item can be found. With
  // none selected the remembered one is kept, which lets ButtonChanged notice that the same item
  // came back.
  TfcButtonGroupItem* old = SelectedItem();
  if (!old) old = FLastSelected;
  FLastSelected = old;
  DoChanging(old, FButtonItems->FindItemByButton(dynamic_cast<TControl*>(Sender)));
}

void TfcCustomButtonGroup::ButtonChanged(TObject* Sender) {
  if (Loading()) return;
  auto* button = dynamic_cast<TfcCustomBitBtn*>(Sender);
  TfcButtonGroupItem* selected = FButtonItems->FindItemByButton(button);
  // Raised buttons report through the same link; only the one that ends up selected goes on.
  if (!button || !button->Selected()) return;
  ArrangeButtons();
  UpdateBold(FAutoBold);
  // No event when the item is the one last selected, for example after it was raised and pressed
  // again.
  if (selected != FLastSelected) DoChange(FLastSelected, selected);
}

void TfcCustomButtonGroup::DoChanging(TfcButtonGroupItem* OldSelected,
                                      TfcButtonGroupItem* Selected) {
  if (OnChanging) OnChanging(this, OldSelected, Selected);
}

void TfcCustomButtonGroup::DoChange(TfcButtonGroupItem* OldSelected, TfcButtonGroupItem* Selected) {
  if (OnChange) OnChange(this, OldSelected, Selected);
}

// Clears bold on all buttons and then sets it on the selected one alone, and only for a radio
// group with AutoBold on.
void TfcCustomButtonGroup::UpdateBold(bool Apply) {
  if (!Apply) return;
  for (int i = 0; i < FButtonItems->Count(); ++i) {
    if (TfcCustomBitBtn* button = Items(i)->Button()) {
      TFontStyles style = button->Font()->Style();
      style.Exclude(fsBold);
      button->Font()->SetStyle(style);
    }
  }
  TfcButtonGroupItem* selected = SelectedItem();
  if (!selected || !selected->Button() || !FAutoBold || FClickStyle != bcsRadioGroup) return;
  TFontStyles style = selected->Button()->Font()->Style();
  style.Include(fsBold);
  selected->Button()->Font()->SetStyle(style);
}

// Nothing calls this; it tells the group (not the buttons) of each other button's leave.
void TfcCustomButtonGroup::LeaveOtherButtons(TControl* Control) {
  for (int i = 0; i < FButtonItems->Count(); ++i)
    if (Items(i)->Button() != Control) Perform(CM_MOUSELEAVE, 0, 0);
}

// ---- size and layout ----

void TfcCustomButtonGroup::SizeToButtons(TfcCustomBitBtn* Button, bool Apply, TSize& Size) {
  const int n = FButtonItems->Count();
  // Without items or a button to measure, Size is left as the caller passed it.
  if (n == 0) return;
  if (!Button) Button = Items(0)->Button();
  if (!Button) return;
  const int s = FControlSpacing, columns = std::max(1, FColumns);
  // Rounds up. Five buttons of 75 x 25 in 2 columns with spacing 4 need (5 + 1) / 2 = 3 lines;
  // laid out vertically that is 2 * 79 = 158 by 3 * 29 = 87, and less the one spacing too many 154
  // x 83.
  const int lines = (n + columns - 1) / columns;
  if (FLayout == loVertical)
    Size = {(Button->Width() + s) * columns, lines * (Button->Height() + s)};
  else
    Size = {lines * (Button->Width() + s), (Button->Height() + s) * columns};
  Size.cx -= s;
  Size.cy -= s;
  if (!Apply) return;
  SetWidth(Size.cx);
  SetHeight(Size.cy);
}

bool TfcCustomButtonGroup::IsButtonClass(const TControl* Control) const {
  return Control && FButtonClass.Info && fcIsClassByName(Control->ClassInfo(), FButtonClass.Name());
}

void TfcCustomButtonGroup::AlignControls(TControl* AControl, TRect& Rect) {
  TfcCustomTransparentPanel::AlignControls(AControl, Rect);
  if (FButtonItems->Removing) return;
  const bool adding = FButtonItems->Adding, arranging = FButtonItems->Arranging;
  // A button of the group's class whose bounds changed serves as the measure, and the group is
  // resized to fit. While items are being added or arranged this is skipped.
  if (!adding && !arranging && !Loading() && IsButtonClass(AControl)) {
    TSize size;
    SizeToButtons(static_cast<TfcCustomBitBtn*>(AControl), true, size);
  }
  // The flags are read again, as the resize above can run Resize and with it ArrangeButtons.
  if (!FButtonItems->Arranging && !FButtonItems->Removing &&
      dynamic_cast<TfcCustomBitBtn*>(AControl))
    ArrangeButtons();
}

void TfcCustomButtonGroup::Resize() {
  TfcCustomTransparentPanel::Resize();
  // A resize can arrive while the items do not exist yet or no longer do.
  if (!ComponentState().Contains(csDestroying) && FButtonItems) ArrangeButtons();
}

void TfcCustomButtonGroup::FrameChanged() {
  TfcCustomTransparentPanel::FrameChanged();
  if (FButtonItems) ArrangeButtons();
}

void TfcCustomButtonGroup::Paint() {
  TfcCustomTransparentPanel::Paint();
  if (!IsTransparent()) return;
  for (int i = 0; i < FButtonItems->Count(); ++i)
    if (TfcCustomBitBtn* button = Items(i)->Button()) button->Invalidate();
}

void TfcCustomButtonGroup::OrderButtons() {
  // Each call puts its button behind the others, so going down from the last leaves item 0 at the
  // very back and the last item in front.
  for (int i = FButtonItems->Count() - 1; i >= 0; --i)
    if (TfcCustomBitBtn* button = Items(i)->Button()) button->SendToBack();
}

// ---- keys ----

void TfcCustomButtonGroup::KeyDown(uint16_t& Key, TShiftState Shift) {
  TfcCustomTransparentPanel::KeyDown(Key, Shift);
  const int count = FButtonItems->Count();
  if (count == 0) return;
  TfcButtonGroupItem* selected = SelectedItem();
  const int current = selected ? selected->Index() : -1;
  int target;
  switch (Key) {
    case VK_END: target = count - 1; break;
    case VK_HOME: target = 0; break;
    case VK_LEFT:
    case VK_UP: target = current - 1; break;
    case VK_RIGHT:
    case VK_DOWN: target = current + 1; break;
    default: return;
  }
  // With nothing selected each handled key goes to the first item, End included. Otherwise the
  // ends wrap: of 4 items, Right on 3 gives 4 and so 0, Left on 0 gives -1 and so 3.
  if (!selected) target = 0;
  if (target < 0) target = count - 1;
  if (target >= count) target = 0;
  Items(target)->SetSelected(true);
}

// Without this reply a dialog's key handling would take the arrow keys to move the focus, and
// KeyDown would not see them.
void TfcCustomButtonGroup::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- children and loading ----

void TfcCustomButtonGroup::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_CONTROLLISTCHANGE) ControlListChange(Message);
  TfcCustomTransparentPanel::Dispatch(Message);
  if (Message.Msg == CM_CONTROLCHANGE) ControlChange(Message);
}

// A button read from the form while the group loads gets an item of its own.
void TfcCustomButtonGroup::ControlChange(TMessage& Message) {
  auto* button = dynamic_cast<TfcCustomBitBtn*>(Message.ChangedControl());
  if (!Message.LParam || !Loading() || !button || FButtonItems->Adding) return;
  FButtonItems->Adding = true;
  // The qualified call runs TCollection's own Add whatever the items class defines, as the button
  // exists already and is attached next.
  auto* item = static_cast<TfcButtonGroupItem*>(FButtonItems->TCollection::Add());
  item->SetButton(button);
  FButtonItems->Adding = false;
}

void TfcCustomButtonGroup::ControlListChange(TMessage& Message) {
  auto* control = Message.ChangedControl();
  auto* button = dynamic_cast<TfcCustomBitBtn*>(control);
  const bool inserted = Message.LParam != 0;
  if (button && FButtonLink) {
    if (inserted)
      button->RegisterChanges(FButtonLink.get());
    else
      button->UnRegisterChanges(FButtonLink.get());
  }
  if (inserted || FRemovingItem || !FButtonItems) return;
  if (TfcButtonGroupItem* item = FButtonItems->FindItemByButton(control)) {
    // Detached first, so that deleting the item no longer reaches the button that is leaving.
    // Removing keeps AlignControls from laying out the rest in the meantime.
    item->SetButton(nullptr);
    FButtonItems->Removing = true;
    delete item;
    FButtonItems->Removing = false;
    Invalidate();
  }
}

void TfcCustomButtonGroup::Loaded() {
  TfcCustomTransparentPanel::Loaded();
  // Pairs child buttons that have no item with items that have no button, in order. With three
  // items of which only item 0 has a button, two spare buttons go to items 1 and 2; spare buttons
  // beyond the last item stay without one.
  int next = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TfcCustomBitBtn*>(Controls(i));
    if (!button || !IsButtonClass(button)) continue;
    if (FButtonItems->FindItemByButton(button)) continue;
    while (next < FButtonItems->Count() && Items(next)->Button()) {
      Items(next)->Button()->SetShowDownAsUp(FShowDownAsUp);
      ++next;
    }
    if (next < FButtonItems->Count()) Items(next)->SetButton(button);
  }
  FButtonItems->Arranging = false;
  ArrangeButtons();
  for (int i = 0; i < FButtonItems->Count(); ++i) Items(i)->ItemLoaded();
}

// In design mode the buttons named after the group follow its new name.
void TfcCustomButtonGroup::SetName(const std::string& NewName) {
  if (fcIsDesigning(this) && !Name().empty()) {
    for (int i = 0; i < FButtonItems->Count(); ++i) {
      TfcCustomBitBtn* button = Items(i)->Button();
      // A prefix test against the old name, which is still in place: when Group1 becomes Bar,
      // Group1Btn2 becomes BarBtn2. An empty old name would match every button, hence the check
      // above.
      if (button && button->Name().rfind(Name(), 0) == 0)
        button->SetName(NewName + button->Name().substr(Name().size()));
    }
  }
  TfcCustomTransparentPanel::SetName(NewName);
}
