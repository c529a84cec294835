// Painting of the lookup combo. While the text is typed in, the edit paints natively; when the
// combo shows a value without editing it (unfocused with a frame or a right or centred
// display field, a csDropDownList text, over a focused data grid, or a copy for a grid cell)
// the edit base's own painting draws it, with the combo's text and the display field's
// alignment. Also the drop-down button's face and the button host behind a flat or
// transparent button.

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/Bitmap.h"
#include "framework/ScopeExit.h"
#include "framework/db/Field.h"
#include "inspector/wwCellDraw.h"
#include "inspector/wwCommon.h"
#include "inspector/wwEditFrame.h"

// ----- The combo -----

TAlignment TwwDBCustomLookupCombo::DisplayAlignment() const {
  TField* display = FPopup->DisplayField();
  return display ? display->Alignment() : taLeftJustify;
}

// A bound combo shows its text aligned as the display field is, except in an inspector.
TAlignment TwwDBCustomLookupCombo::EffectiveAlignment() const {
  if (IsInInspector(this) || !DataLinkField()) return BiDiAlignment(taLeftJustify);
  return BiDiAlignment(DisplayAlignment());
}

// A copy for a grid cell shows the display text of the cell's record: a lookup data field,
// a null or a text value shows as itself, a key is looked up in the lookup table.
std::string TwwDBCustomLookupCombo::OwnPaintText() const {
  TField* field = DataLinkField();
  if (!ControlState.Contains(csPaintCopy) || !field) return Text();
  TwwPopupGrid* grid = FPopup;
  if (grid->ValueField() == grid->DisplayField() || field->IsNull() || field->Lookup() ||
      field->Calculated())
    return field->DisplayText();
  if (auto* wrapper = dynamic_cast<RovUrevu*>(LookupTable()))
    wrapper->UseIndexForFields(LookupField());
  grid->LocateValueRecord();
  // A key no record has shows as itself rather than as whatever record is current.
  if (!grid->FValueFound || !grid->DisplayField()) return field->DisplayText();
  return grid->DisplayField()->AsString();
}

// A combo moved while dropped takes its drop-down along.
void TwwDBCustomLookupCombo::PaintWindow(TCanvas* DC) {
  if (!PaintsItself() && IsDroppedDown()) PositionDropDown();
  TwwDBCustomEdit::PaintWindow(DC);
}

void TwwDBCustomLookupCombo::RepaintButtonArea() {
  if ((FButtonEffects->Flat() || FButtonEffects->Transparent()) && Parent()) {
    TRect area = FButtonHost->BoundsRect();
    const TPoint origin = Parent()->ScreenToClient(ClientToScreen({0, 0}));
    OffsetRect(area, origin.X, origin.Y);
    Parent()->InvalidateRect(&area, false);
  }
  FDropButton->Invalidate();
}

// ----- The button -----

void TwwComboButton::Paint() {
  if (FCombo->FRepaintingParent) return;
  if (ControlState.Contains(csPaintCopy) && IsInGrid(FCombo) && !IsDesigning(FCombo)) return;
  TRect r = Rect(0, 0, Width(), Height());
  bool callInherited = true;
  FCombo->FButtonHot = MouseInControl();
  const bool active =
      FCombo->FButtonHot || FCombo->EditFocused() || IsClassByName(FCombo->Parent(), "TwwDBGrid");
  TwwButtonEffects* effects = FCombo->ButtonEffects();
  if ((Glyph()->Empty() || active) &&
      !(effects->Transparent() && FCombo->ButtonStyle() == cbsDownArrow))
    FCombo->DrawButtonFace(Canvas(), r, callInherited, FCombo->ControlState, FState);
  if (callInherited) TSpeedButton::Paint();
  if (active || !effects->Flat())
    Canvas()->DrawEdge(r, FState == bsDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// ----- The button host -----

namespace wwdblook {

// Behind a flat or transparent button held down, the combo's parent is painted instead of
// the host's own background.
void TBtnWinControl::WMEraseBkgnd(TMessage& Message) {
  Message.Result = 1;
  if (FCombo->FRepaintingParent) return;
  const bool copyInGrid = IsPaintCopyInGrid(FCombo);
  if (!copyInGrid && !FCombo->UsesTransparentFrame()) return TWinControl::WMEraseBkgnd(Message);
  if (copyInGrid) return;
  TwwButtonEffects* effects = FCombo->ButtonEffects();
  TWinControl* parent = FCombo->Parent();
  if (!(effects->Flat() || effects->Transparent()) || FCombo->Button()->State() != bsDown ||
      !parent)
    return;
  TRect area = BoundsRect();
  const TPoint origin = parent->ScreenToClient(FCombo->ClientToScreen({0, 0}));
  OffsetRect(area, origin.X, origin.Y);
  parent->InvalidateRect(&area, false);
  TFlagScope repainting(FCombo->FRepaintingParent);
  parent->Update();
}

// Leaving a flat button of an unfocused combo takes its hot look away, showing what lies
// behind a transparent combo again.
void TBtnWinControl::CMMouseLeave(TMessage& Message) {
  TWinControl::CMMouseLeave(Message);
  if (!FCombo->ButtonEffects()->Flat() || FCombo->EditFocused()) return;
  TWinControl* parent = FCombo->Parent();
  if (FCombo->UsesTransparentFrame() && parent) {
    if (IsParentTransparent(FCombo)) {
      InvalidateTransparent(FCombo, true);
    } else {
      TRect area = BoundsRect();
      const int border = FCombo->BorderStyle() == bsSingle ? 2 : 0;
      OffsetRect(area, FCombo->Left() + border, FCombo->Top() + border);
      parent->InvalidateRect(&area, true);
    }
  }
  Invalidate();
}

}  // namespace wwdblook
