// The expand button: its glyph pictures, the state change with its Before and After events,
// expanding a detail grid into the parent grid (shifting the parent's records up when the
// detail would not fit below) and collapsing it again, nested details, and the registered
// message that expands it.

#include "grid/wwExpandButton.h"

#include <algorithm>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Grids.h"
#include "framework/ImageList.h"
#include "framework/MessageQueue.h"
#include "framework/ScopeExit.h"
#include "framework/TypInfo.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwCommon.h"

namespace {

// The message is registered once, when the library starts.
const unsigned ExpandDropDownMessage = RegisterWindowMessage("VESKEXPANDBUTTONDROPDOWN");

// A 7 x 7 black plus (or, without the upright bar, minus) on white.
std::unique_ptr<TBitmap> SignPicture(bool Plus) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(7, 7);
  TCanvas* canvas = picture->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 7, 7));
  canvas->Brush()->SetColor(clBlack);
  // The right and bottom edges of a rectangle are exclusive: this bar fills columns 1 to 5 of row
  // 3, and the upright one rows 1 to 5 of column 3. Both leave a one-pixel white margin, and the
  // white becomes transparent when the constructor adds the picture with clWhite as its mask
  // colour.
  canvas->FillRect(Rect(1, 3, 6, 4));
  if (Plus) canvas->FillRect(Rect(3, 1, 4, 6));
  return picture;
}

}  // namespace

TwwDBGrid* AsDBGrid(TControl* Control) {
  // A null control and a control of another class both give null, so callers can pass a parent
  // unchecked and test only the result.
  return Control && Control->InheritsFrom("TwwDBGrid") ? dynamic_cast<TwwDBGrid*>(Control)
                                                       : nullptr;
}

void TwwExpandGridIndents::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TwwExpandGridIndents*>(Source)) {
    X = other->X;
    Y = other->Y;
    return;
  }
  TPersistent::Assign(Source);
}

TwwExpandButton::TwwExpandButton(TComponent* AOwner)
    : TwwDBCustomCheckBox(AOwner),
      FGridIndents(std::make_unique<TwwExpandGridIndents>()),
      FExpandImages(std::make_unique<TCustomImageList>(nullptr)) {
  SetShowText(false);
  GlyphBox = true;
  // The size must match the 7 x 7 pictures and is set before they are added. The plus goes in
  // first and gets index 0, the minus index 1. The list has no owner component, so the unique_ptr
  // alone frees it.
  FExpandImages->SetWidth(7);
  FExpandImages->SetHeight(7);
  FExpandImages->AddMasked(SignPicture(true).get(), clWhite);
  FExpandImages->AddMasked(SignPicture(false).get(), clWhite);
}

TwwExpandButton::~TwwExpandButton() = default;

unsigned TwwExpandButton::DropDownMessage() { return ExpandDropDownMessage; }

void TwwExpandButton::SetGrid(TCustomGrid* Value) {
  FGrid = Value;
  if (!Value) return;
  // Asks to be told when the grid is destroyed, so that Notification can clear FGrid before it
  // dangles. The grid is then hidden, since a detail shows only while it is expanded.
  Value->FreeNotification(this);
  Value->SetVisible(false);
}

void TwwExpandButton::Notification(TComponent* AComponent, TOperation Operation) {
  TwwDBCustomCheckBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TwwExpandButton::Dispatch(TMessage& Message) {
  // A registered message gets its number at run time, so it is compared here and cannot be a
  // constant case label. A button that is already expanded stays so, because SetExpanded ignores a
  // request for the present state.
  if (Message.Msg == ExpandDropDownMessage) {
    SetExpanded(this, true);
    return;
  }
  TwwDBCustomCheckBox::Dispatch(Message);
}

void TwwExpandButton::DoBeforeExpand() {
  if (OnBeforeExpand) OnBeforeExpand(this);
}

void TwwExpandButton::DoBeforeCollapse() {
  if (OnBeforeCollapse) OnBeforeCollapse(this);
}

void TwwExpandButton::DoAfterExpand() {
  if (OnAfterExpand) OnAfterExpand(this);
}

void TwwExpandButton::DoAfterCollapse() {
  if (OnAfterCollapse) OnAfterCollapse(this);
}

// ----- State -----

void TwwExpandButton::Toggle() {
  // Event handlers and data changes can lead back here while a toggle is under way; the flag turns
  // such calls into no-ops. It stays set through the After events too.
  if (Toggling) return;
  const bool wasChecked = Checked();
  TFlagScope toggling(Toggling);
  TwwDBGrid* grid = AsDBGrid(Parent());
  const bool keptControls = grid && grid->FKeepCellControls;
  if (grid) grid->FKeepCellControls = true;
  // Puts back the earlier value, not false, so a toggle nested inside another does not end the
  // outer one's hold on the cell controls. It also runs when a handler throws.
  TScopeExit release([grid, keptControls] {
    if (grid) grid->FKeepCellControls = keptControls;
  });
  if (wasChecked)
    DoBeforeCollapse();
  else
    DoBeforeExpand();
  // A Before handler that set Checked itself has made the change.
  if (Checked() == wasChecked) {
    // With AllowGrayed the states cycle from unchecked to grayed to checked and back to unchecked;
    // without it the grayed step is skipped.
    if (State() == cbUnchecked && AllowGrayed()) {
      SetState(cbGrayed);
    } else if (State() == cbUnchecked) {
      // The row height is restored and the grid repainted before the state changes, so the
      // expansion starts from the restored layout.
      if (grid && grid->RowHeightPercent() != grid->FMinRowHeightPercent) {
        grid->RestoreRowHeightPercent();
        grid->Update();
      }
      SetState(cbChecked);
    } else {
      SetState(State() == cbChecked ? cbUnchecked : cbChecked);
    }
  }
  // The After event follows the state actually reached, so it is also right when a Before handler
  // made the change.
  if (Checked())
    DoAfterExpand();
  else
    DoAfterCollapse();
}

void SetExpanded(TwwExpandButton* Button, bool Expand) {
  // Toggle only flips the state, so this test is what keeps a repeated request from undoing
  // itself.
  if (Expand == Button->Checked()) return;
  if (Expand) {
    // Before expanding, the parent grid is asked to place its cell control; collapsing does not
    // need this.
    if (TwwDBGrid* grid = AsDBGrid(Button->Parent())) grid->PlaceCellControl();
  }
  Button->Toggle();
}

// Moving the parent to another record collapses the detail.
void TwwExpandButton::DataChange() {
  TDataSource* source = DataSource();
  // Only browse state counts, so editing the record leaves the detail open, and Expanding screens
  // out changes that arise during the expansion itself. The state test is essential: on an
  // unchecked button Toggle would open the detail.
  if (source && source->State() == dsBrowse && !Expanding && State() != cbUnchecked) Toggle();
}

TCheckBoxState TwwExpandButton::GetDisplayState() {
  // A paint copy stands for a row being drawn, so the live button's state does not apply to it. It
  // shows as open only when the detail grid is visible and PaintingExpandedCopy is set, which
  // keeps other rows drawn closed.
  if (!IsPaintCopy(ControlState)) return TwwDBCustomCheckBox::GetDisplayState();
  const bool open =
      dynamic_cast<TCustomGrid*>(Parent()) && FGrid && FGrid->Visible() && PaintingExpandedCopy;
  return open ? cbChecked : cbUnchecked;
}

std::string TwwExpandButton::GetCaptionText() {
  TField* field = DataLink()->Field();
  return field && field->DataSet()->Active() ? field->DisplayText() : std::string();
}

TCustomImageList* TwwExpandButton::GetGlyphImages() {
  return Images() ? Images() : FExpandImages.get();
}

bool TwwExpandButton::IsGlyphHidden() {
  bool hidden = false;
  if (!IsDesigning(this) && AutoHideExpand) {
    TField* field = DataLink()->Field();
    // A null field, an inactive dataset and the display text 0 all mean there is nothing to
    // expand: a field showing 3 keeps the glyph, one showing 0 may lose it.
    const bool hasValue =
        field && field->DataSet()->Active() && !field->IsNull() && field->DisplayText() != "0";
    if (!hasValue)
      hidden = (IsPaintCopy(ControlState) && dynamic_cast<TCustomGrid*>(Parent())) ||
               (FGrid && !FGrid->Visible());
  }
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  // The handler receives the answer so far, inverted to mean shown, and has the last word. It is
  // asked even when AutoHideExpand is off, provided there is a dataset.
  if (OnCheckVisibleButton && dataSet) {
    bool show = !hidden;
    OnCheckVisibleButton(this, dataSet, show);
    hidden = !show;
  }
  return hidden;
}

int TwwExpandButton::GetGlyphSide() {
  switch (ButtonAlignment) {
    case taLeftJustify: return 1;
    case taRightJustify: return 0;
    default: return 2;
  }
}

// The caption is field data, so an ampersand is drawn as it stands and does not underline the next
// letter.
uint32_t TwwExpandButton::GetTextFormat() { return DT_NOPREFIX; }

void TwwExpandButton::WMEraseBkgnd(TMessage& Message) {
  if (dynamic_cast<TCustomGrid*>(Parent()) && !Focused()) {
    // A result of 1 tells Windows the background is done, which leaves the grid's own painting in
    // place and avoids flicker.
    Message.Result = 1;
    return;
  }
  TwwDBCustomCheckBox::WMEraseBkgnd(Message);
}

void TwwExpandButton::WMKillFocus(TMessage& Message) {
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  if (!grid) {
    TwwDBCustomCheckBox::WMKillFocus(Message);
    return;
  }
  // Inside a grid the check box's own handling is bypassed. BoundsRect is in the parent's
  // coordinates, as the grid's InvalidateRect needs, so only the button's area is repainted.
  DefaultHandler(Message);
  const TRect bounds = BoundsRect();
  grid->InvalidateRect(&bounds, false);
}

// ----- Published properties -----

namespace {

const bool ExpandButtonPublished = [] {
  using B = TwwExpandButton;
  // Reference properties arrive as plain TObject pointers; an object of the wrong class casts to
  // null and so clears the property.
  PublishReferenceProp<B>(
      "DataSource", [](B* b) { return b->DataSource(); },
      [](B* b, TObject* v) { b->SetDataSource(dynamic_cast<TDataSource*>(v)); });
  PublishStrProp<B>(
      "DataField", [](B* b) { return b->DataField(); },
      [](B* b, const std::string& v) { b->SetDataField(v); });
  PublishReferenceProp<B>(
      "Grid", [](B* b) { return b->Grid(); },
      [](B* b, TObject* v) { b->SetGrid(dynamic_cast<TCustomGrid*>(v)); });
  PublishBoolProp<B>(
      "AutoShrink", [](B* b) { return b->AutoShrink; }, [](B* b, bool v) { b->AutoShrink = v; });
  PublishBoolProp<B>(
      "AutoHideExpand", [](B* b) { return b->AutoHideExpand; },
      [](B* b, bool v) { b->AutoHideExpand = v; });
  PublishBoolProp<B>(
      "ReadOnly", [](B* b) { return b->ReadOnly(); }, [](B* b, bool v) { b->SetReadOnly(v); });
  return true;
}();

}  // namespace
