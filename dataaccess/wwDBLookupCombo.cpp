// The lookup combo: construction, the data and button properties, the button host and the
// button, and the layout of button and text.

#include "dataaccess/wwDBLookupCombo.h"

#include <algorithm>

#include "dataaccess/RegisterDataAccess.h"
#include "dataaccess/wwPropertyRoutines.h"
#include "framework/Bitmap.h"
#include "framework/ControlLayout.h"
#include "framework/DropDown.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/ImageList.h"
#include "framework/ScopeExit.h"
#include "framework/Strings.h"
#include "framework/SystemMetrics.h"
#include "framework/Timer.h"
#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwBoundFieldLink.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"

namespace {

// The look of the combo's button: a change reloads the arrow glyph.
class TwwComboButtonEffects : public TwwButtonEffects {
 public:
  TwwComboButtonEffects(TwwDBCustomLookupCombo* Combo, TControl* Button)
      : TwwButtonEffects(Combo, Button), FCombo(Combo) {}

 protected:
  void RefreshButtonStyle() override { FCombo->UpdateButtonGlyph(); }

 private:
  // Not owned: the combo holds this object in FButtonEffects and resets it first in its
  // destructor, so the pointer is valid for the object's whole life.
  TwwDBCustomLookupCombo* FCombo;
};

// What the library's routines read and write by name: the button's Flat (through
// ButtonEffects), the data binding a grid gives its cell control, ReadOnly.
const bool LookupComboPublished = [] {
  using C = TwwDBCustomLookupCombo;
  PublishBoolProp<TwwComboButton>(
      "Flat", [](TwwComboButton* b) { return b->Flat(); },
      [](TwwComboButton* b, bool v) { b->SetFlat(v); });
  PublishDataBinding<C>();
  PublishBoolProp<C>(
      "ReadOnly", [](C* c) { return c->ReadOnly(); }, [](C* c, bool v) { c->SetReadOnly(v); });
  PublishObjectProp<C>("ButtonEffects", [](C* c) { return c->ButtonEffects(); });
  PublishObjectProp<C>("Selected", [](C* c) { return c->Selected(); });
  PublishObjectProp<C>("ControlType", [](C* c) { return c->ControlType(); });
  PublishMethodProp<C>("OnMouseEnter", [](C* c) { return c->OnMouseEnter; });
  PublishMethodProp<C>("OnMouseLeave", [](C* c) { return c->OnMouseLeave; });
  // The value carries nothing. Initialising the constant is what runs the publishing calls above,
  // once, during static initialisation.
  return true;
}();

// Goes by class name up the parent's ancestry, so a descendant of the named class counts too. A
// control without a parent gives false.
bool ParentInherits(const TControl* Control, const char* Name) {
  return Control->Parent() && Control->Parent()->InheritsFrom(Name);
}

}  // namespace

// ----- The button host and the button -----

namespace wwdblook {

TBtnWinControl::TBtnWinControl(TwwDBCustomLookupCombo* Combo) : TWinControl(Combo), FCombo(Combo) {
  ControlStyle.Include(csReplicatable);
}

}  // namespace wwdblook

TwwComboButton::TwwComboButton(TwwDBCustomLookupCombo* Combo) : TSpeedButton(Combo), FCombo(Combo) {
  ControlStyle.Include(csReplicatable);
}

// ----- Construction -----

TwwDBCustomLookupCombo::TwwDBCustomLookupCombo(TComponent* AOwner)
    : TwwDBCustomEdit(AOwner),
      FDropGridOptions(std::make_unique<TwwDropDownGridOptions>()),
      FFieldDataLink(std::make_unique<TFieldDataLink>()) {
  RegisterDataAccess();
  ControlStyle.Include(csReplicatable);
  // The handlers below capture this combo by raw pointer, so the destructor has to clear them
  // before the link goes.
  FFieldDataLink->Control = this;
  FFieldDataLink->OnDataChange = [this](TObject*) { FieldDataChanged(); };
  FFieldDataLink->OnEditingChange = [this](TObject*) { FieldEditingChanged(); };
  FFieldDataLink->OnUpdateData = [this](TObject*) { UpdateFieldFromCombo(); };
  FFieldDataLink->OnActiveChange = [this](TObject*) { FieldLinkActiveChanged(); };

  // The host, the button and the drop-down grid are owned by the combo as components, hence plain
  // pointers and no delete. A scroll bar 17 wide makes the host 21 wide; one of 10 gives 14, which
  // is raised to 17.
  FButtonHost = new wwdblook::TBtnWinControl(this);
  FButtonHost->SetBounds(0, 0, std::max(GetSystemMetrics(SM_CXVSCROLL) + 4, 17), 17);
  FButtonHost->SetParent(this);

  FDropButton = new TwwComboButton(this);
  FDropButton->SetBounds(0, 0, FButtonHost->Width(), FButtonHost->Height());
  // Replaces the width taken from the host one line up: with a 17 pixel scroll bar the host is 21
  // wide but the button 17. LayoutButton later sizes the host from the button's width, not the
  // other way round.
  FDropButton->SetWidth(AutomaticButtonWidth());
  FDropButton->SetParent(FButtonHost);

  FPopup = new TwwPopupGrid(this);
  FPopup->SetHeight(0);
  // IsDroppedDown reads nothing but the grid's visibility, so hiding it here is what makes the
  // combo start closed.
  FPopup->SetVisible(false);
  FPopup->SetParent(this);
  FPopup->PadColumnStyle = pcsPlain;
  FPopup->SetOptions({});
  FPopup->OnClick = [this](TObject*) { AcceptListSelection(); };

  // Comes after the host, button and grid exist because WMSize runs LayoutButton, which uses all
  // three without a null check.
  SetHeight(25);
  // Without an owner the timer belongs to the unique_ptr alone. It stays disabled until a search
  // is scheduled.
  FSearchTimer = std::make_unique<TTimer>(nullptr);
  FSearchTimer->SetEnabled(false);
  FSearchTimer->SetInterval(200);
  FSearchTimer->OnTimer = [this](TObject*) { PerformSearch(); };

  // Needs the finished button. UpdateButtonGlyph in turn reads FButtonEffects unchecked, so the
  // button style must not be changed before this point.
  FButtonEffects = std::make_unique<TwwComboButtonEffects>(this, FDropButton);
}

TwwDBCustomLookupCombo::~TwwDBCustomLookupCombo() {
  // The effects and the timer go first, since both can call back into the combo and the effects
  // also refer to the button.
  FButtonEffects.reset();
  FSearchTimer.reset();
  // Cleared before the link is destroyed, so that its detaching from the data source cannot run
  // handlers on a combo that is half gone.
  FFieldDataLink->OnDataChange = nullptr;
  FFieldDataLink->OnEditingChange = nullptr;
  FFieldDataLink->OnUpdateData = nullptr;
  FFieldDataLink->OnActiveChange = nullptr;
  FFieldDataLink.reset();
  // A hook another combo's shown drop-down uses stays with it.
  if (IsDroppedDown()) RemoveOwnMouseHook();
}

int TwwDBCustomLookupCombo::AutomaticButtonWidth() const {
  return std::max(GetSystemMetrics(SM_CXVSCROLL), 15);
}

void TwwDBCustomLookupCombo::Loaded() {
  // A width of 0 means automatic, so it is measured again after loading; a width that was set
  // explicitly is left alone.
  if (FButtonWidth == 0) FDropButton->SetWidth(AutomaticButtonWidth());
  if (Parent() || Owner()) LayoutButton();
  TwwDBCustomEdit::Loaded();
  // Last, so that value and text are taken from the field only when the base class has finished
  // loading and the layout stands.
  FieldDataChanged();
}

void TwwDBCustomLookupCombo::Notification(TComponent* AComponent, TOperation Operation) {
  TwwDBCustomEdit::Notification(AComponent, Operation);
  // The link is null once the destructor has reset it, and DataSource() below would dereference
  // it.
  if (Operation != opRemove || !FFieldDataLink) return;
  if (AComponent == DataSource()) SetDataSource(nullptr);
  if (AComponent == FImageList) FImageList = nullptr;
}

// ----- The data -----

TDataSource* TwwDBCustomLookupCombo::DataSource() const { return FFieldDataLink->DataSource(); }

void TwwDBCustomLookupCombo::SetDataSource(TDataSource* Value) {
  // Tested before anything changes, so a refused source leaves the old binding in place. A source
  // that has no dataset yet passes, and the check for one also keeps a missing dataset from
  // matching a missing lookup table.
  if (Value && Value->DataSet() && Value->DataSet() == LookupTable())
    throw EInvalidOperation(DuplicateLookupSourceMessage);
  FFieldDataLink->SetDataSource(Value);
  // Asks for the opRemove notification, on which Notification drops the source; without it the
  // link could keep a pointer to a freed component.
  if (Value) Value->FreeNotification(this);
}

const std::string& TwwDBCustomLookupCombo::DataField() const { return FFieldDataLink->FieldName(); }

void TwwDBCustomLookupCombo::SetDataField(const std::string& Value) {
  FFieldDataLink->SetFieldName(Value);
  // The lookup field depends on the data field's own definition, so it is derived after the link
  // has the new name.
  DeriveLookupField();
}

TField* TwwDBCustomLookupCombo::DataLinkField() const { return FFieldDataLink->Field(); }

bool TwwDBCustomLookupCombo::DataLinkHasDataSet() const {
  return DataSource() && DataSource()->DataSet();
}

bool TwwDBCustomLookupCombo::IsLookupDataField() const {
  if (!DataLinkHasDataSet() || DataField().empty()) return false;
  TDataSet* dataSet = DataSource()->DataSet();
  // Asks the dataset itself rather than the link, whose field is nil while inactive. HasFieldNamed
  // goes first because FieldByName raises for an unknown name.
  if (HasFieldNamed(dataSet, DataField()) && dataSet->FieldByName(DataField())->Calculated())
    return true;
  return DataLinkField() && DataLinkField()->Lookup();
}

void TwwDBCustomLookupCombo::SetUseTFields(bool Value) {
  FUseTFields = Value;
  FPopup->SetUseTFields(Value);
}

bool TwwDBCustomLookupCombo::ReadOnly() const { return FFieldDataLink->ReadOnly(); }

void TwwDBCustomLookupCombo::SetReadOnly(bool Value) {
  // Two separate flags: the link's governs whether the field may be edited, the base class's
  // governs the edit control. ReadOnly() reports the link's, so both must be set together.
  FFieldDataLink->SetReadOnly(Value);
  TwwDBCustomEdit::SetReadOnly(Value);
}

void TwwDBCustomLookupCombo::SetImageList(TCustomImageList* Value) {
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
}

// ----- The button -----

bool TwwDBCustomLookupCombo::ShowButton() const { return FButtonHost->Visible(); }

void TwwDBCustomLookupCombo::SetShowButton(bool Value) {
  if (Value == ShowButton()) return;
  FButtonHost->SetVisible(Value);
  // The text area ends at the button, so it widens when the button is hidden. SetEditRect does not
  // repaint, hence the Invalidate after it.
  SetEditRect();
  Invalidate();
}

void TwwDBCustomLookupCombo::SetButtonStyle(TwwComboButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  UpdateButtonGlyph();
  FDropButton->Invalidate();
}

void TwwDBCustomLookupCombo::SetButtonWidth(int Value) {
  if (Value == FButtonWidth) return;
  // Keeps the 0 of an automatic width as it is, so that Loaded can tell it from a chosen width and
  // measure again.
  FButtonWidth = Value;
  FDropButton->SetWidth(Value != 0 ? Value : AutomaticButtonWidth());
  LayoutButton();
}

TBitmap* TwwDBCustomLookupCombo::ButtonGlyph() const { return FDropButton->Glyph(); }

void TwwDBCustomLookupCombo::SetButtonGlyph(TBitmap* Value) {
  FDropButton->SetGlyph(Value);
  Invalidate();
}

void TwwDBCustomLookupCombo::UpdateButtonGlyph() {
  // Other styles keep the glyph they have, in particular one given through SetButtonGlyph for
  // cbsCustom.
  if (FButtonStyle != cbsDownArrow) return;
  if (FButtonEffects->Flat() || FButtonEffects->Transparent())
    LoadDropDownGlyph(FDropButton->Glyph());
}

void TwwDBCustomLookupCombo::DrawButtonFace(TCanvas* Canvas, const TRect& R, bool& CallInherited,
                                            TControlState AControlState, TButtonState ButtonState) {
  // CallInherited is left as the caller set it, so the speed button can paint its own face and
  // glyph.
  if (FButtonStyle == cbsCustom) return;
  CallInherited = false;
  if (FButtonStyle == cbsDownArrow) {
    DrawDropDownButtonFace(Canvas, R, ButtonState, AControlState, Enabled());
    return;
  }
  // A flat ellipsis button is drawn raised while the mouse is over it or the edit has the focus.
  const bool flat = FDropButton->Flat() && !FButtonHot && !EditFocused();
  DrawEllipsisButtonFace(Canvas, R, ButtonState, Enabled(), flat, FButtonEffects->Transparent(),
                         AControlState);
}

int TwwDBCustomLookupCombo::GetButtonWidth() const {
  return ShowButton() ? FButtonHost->Width() : 0;
}

int TwwDBCustomLookupCombo::GetTextAreaRight() const {
  // The last pixel before the button: a host starting at 80 gives 79. Without a button, a client
  // width of 100 gives 99.
  return ShowButton() ? FButtonHost->Left() - 1 : ClientWidth() - 1;
}

// ----- State -----

bool TwwDBCustomLookupCombo::IsDroppedDown() const { return FPopup && FPopup->Visible(); }

bool TwwDBCustomLookupCombo::IsEditableText() const {
  return IsDroppedDown() || FStyle == csDropDown || AutoDropDown;
}

// Leaves out AutoDropDown, unlike IsEditableText: a closed csDropDownList combo with AutoDropDown
// is editable there but false here.
bool TwwDBCustomLookupCombo::IsDroppedOrDropDownStyle() const {
  return IsDroppedDown() || FStyle == csDropDown;
}

bool TwwDBCustomLookupCombo::UsesTransparentFrame() const { return IsFrameTransparent(); }

// ----- Window and layout -----

void TwwDBCustomLookupCombo::CreateParams(TCreateParams& Params) {
  TwwDBCustomEdit::CreateParams(Params);
  // Keeps the edit's own painting off the button host, which is a child window inside it.
  Params.Style |= WS_CLIPCHILDREN;
  // The text rectangle, clear of the button, holds only in a multi-line edit.
  if (BorderStyle() == bsNone || UseRightToLeftAlignment()) Params.Style |= ES_MULTILINE;
}

void TwwDBCustomLookupCombo::CreateWnd() {
  // The edit has fitted a borderless height to the frame already.
  TwwDBCustomEdit::CreateWnd();
  // The formatting rectangle lives in the window, so it has to be set again each time the window
  // is created.
  SetEditRect();
  FPopup->HandleNeeded();
}

void TwwDBCustomLookupCombo::WMSize(TMessage& Message) {
  TwwDBCustomEdit::WMSize(Message);
  LayoutButton();
}

void TwwDBCustomLookupCombo::LayoutButton() {
  // At design time the grid is parked as a 10 by 10 square just below the combo.
  if (IsDesigning(this)) FPopup->SetBounds(0, Height() + 1, 10, 10);
  const int f = Frame()->IsFrameEffective() ? 2 : 0;
  const int bw = FDropButton->Width();
  FButtonHost->SetBoundsRect(
      ComboButtonHostRect(this, bw, f, BorderStyle() == bsSingle && Ctl3D()));
  // Without a border the button starts one pixel above the host and is one taller, so the bottoms
  // still meet: in a host 17 high it runs from -1 to 17.
  if (BorderStyle() == bsNone)
    FDropButton->SetBounds(0, -1, bw, FButtonHost->Height() + 1);
  else
    FDropButton->SetBounds(0, 0, bw, FButtonHost->Height());
  SetEditRect();
}

// Laid out from the left, then mirrored right to left (the button at the left).
void TwwDBCustomLookupCombo::SetEditRect() {
  TRect r;
  r.Bottom = ClientHeight() + 1;
  // Right to left the host stands at the left; mirroring its bounds back gives the position it
  // would have left to right, which the rest of the calculation assumes.
  const int hostLeft = LayoutInClient(this, FButtonHost->BoundsRect()).Left;
  // A host at 80 ends the text at 78; with the button hidden, a client width of 100 ends it at 98.
  r.Right = ShowButton() ? hostLeft - 2 : ClientWidth() - 2;
  if (BorderStyle() == bsNone && ParentInherits(this, "TwwCustomDBGrid")) {
    r.Left = r.Top = 2;
    auto* grid = dynamic_cast<TwwCustomDBGrid*>(Parent());
    // Without fixed row lines the text in a grid cell moves up one pixel.
    if (ParentInherits(this, "TwwDBGrid") && grid && !grid->ShowFixedRowLines()) r.Top = 1;
  } else if (Frame()->IsFrameEffective()) {
    Frame()->GetFrameMargins(r);
  } else {
    r.Left = r.Top = BorderStyle() == bsNone ? 1 : 0;
  }
  // Mirrors the finished rectangle for right to left, so no step above needs to know the
  // direction.
  r = LayoutInClient(this, r);
  // This message sets the rectangle without repainting; a caller that needs the change shown must
  // invalidate the combo itself.
  Perform(EM_SETRECTNP, 0, PointerParam(&r));
}

void TwwDBCustomLookupCombo::CMEnabledChanged(TMessage& Message) {
  TwwDBCustomEdit::CMEnabledChanged(Message);
  FDropButton->SetEnabled(Enabled());
}

void TwwDBCustomLookupCombo::Dispatch(TMessage& Message) {
  // Sees every message ahead of the handling below and consumes none. The drop-down is placed by
  // screen position, so it must be placed anew when the form moves.
  FollowFormMove(*this, Message, [this] { PositionDropDown(); });
  if (Message.Msg == CM_CANCELMODE) {
    CMCancelMode(Message);
    return;
  }
  if (Message.Msg == CM_GETDATALINK) {
    // Hands out the link's address only; the combo goes on owning it, so it is valid no longer
    // than the combo.
    Message.Result = PointerParam(FFieldDataLink.get());
    return;
  }
  TwwDBCustomEdit::Dispatch(Message);
}

bool TwwDBCustomLookupCombo::ExecuteAction(TContainedAction* Action) {
  // The base class is asked first, and the data link only if it declines, so one action is never
  // carried out twice.
  return TwwDBCustomEdit::ExecuteAction(Action) || FFieldDataLink->ExecuteAction(Action);
}

bool TwwDBCustomLookupCombo::UpdateAction(TContainedAction* Action) {
  return TwwDBCustomEdit::UpdateAction(Action) || FFieldDataLink->UpdateAction(Action);
}
