// The buttons of the radio group, and the frame and indents the group hands them.

#include <algorithm>

#include "framework/Application.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/ScopeExit.h"
#include "framework/db/DataLink.h"
#include "framework/db/Field.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwCommon.h"

TwwRGEditFrame::TwwRGEditFrame(TComponent* AOwner) : TwwEditFrame(AOwner) {
  SetFocusBorders({});
  SetNonFocusBorders({});
}

TwwRGWinButtonIndents::TwwRGWinButtonIndents(TwwCustomRadioGroup* AOwner)
    : TwwWinButtonIndents(AOwner), FGroup(AOwner) {}

void TwwRGWinButtonIndents::Changed() {
  FGroup->UpdateButtons();
  if (IsInGrid(FGroup)) FGroup->Parent()->Invalidate();
}

// --- The button ------------------------------------------------------------------------------

TGroupButton::TGroupButton(TwwCustomRadioGroup* AGroup) : TwwRadioButton(AGroup), FGroup(AGroup) {
  FGroup->FButtons.push_back(this);
  SetVisible(false);
  SetEnabled(FGroup->Enabled());
  SetParentShowHint(false);
  OnClick = [this](TObject*) { FGroup->ButtonClick(this); };
  SetParent(FGroup);
}

TGroupButton::~TGroupButton() {
  std::vector<TGroupButton*>& buttons = FGroup->FButtons;
  buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
}

int TGroupButton::Position() const {
  const std::vector<TGroupButton*>& buttons = FGroup->FButtons;
  const auto at = std::find(buttons.begin(), buttons.end(), this);
  return at == buttons.end() ? 0 : static_cast<int>(at - buttons.begin());
}

bool TGroupButton::ShowsCaptionText() { return FGroup->ShowText(); }

// The grid's text colour is for copies only: the live button keeps its own.
TColor TGroupButton::GetTextColorOverride() {
  return IsPaintCopy(ControlState) ? FGroup->PaintCopyTextColor : clNone;
}

TColor TGroupButton::GetBackColorOverride() { return FGroup->ButtonBackColor; }

bool TGroupButton::IsShownChecked() {
  auto* group = dynamic_cast<TwwRadioGroup*>(FGroup);
  if (!IsPaintCopy(ControlState) || !group || !group->DataLink()->Active() ||
      !group->DataLink()->Field())
    return Checked();
  return group->DataLink()->Field()->Text() == group->GetItemValue(Position());
}

// A click checks the button only when the group may change, which puts a bound group's
// record into edit.
void TGroupButton::CNCommand(TMessage& Message) {
  if (InCommand) return;
  TFlagScope inCommand(InCommand);
  try {
    if (Message.WParam == BN_CLICKED && FGroup->CanModify()) TwwRadioButton::CNCommand(Message);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TGroupButton::CNKeyDown(TMessage& Message) {
  const auto key = static_cast<uint16_t>(Message.WParam);
  const int position = Position();
  const bool first = position == 0, last = position == FGroup->ButtonCount() - 1;
  if (key == VK_TAB) {
    TFlagScope tabFocusing(FGroup->TabFocusing);
    FGroup->SetFocus();
  } else if (((key == VK_LEFT || key == VK_UP) && first) ||
             ((key == VK_RIGHT || key == VK_DOWN) && last)) {
    LeaveToGrid(key);
    Message.Result = 1;
    return;
  }
  TwwRadioButton::CNKeyDown(Message);
}

// The key leaves the group: a data grid around it takes the focus and then the key, so
// that an arrow key moves on from the cell.
void TGroupButton::LeaveToGrid(uint16_t Key) {
  TWinControl* grid = FGroup->Parent();
  if (!grid || !grid->InheritsFrom("TwwDBGrid")) return;
  if (grid->CanFocus()) grid->SetFocus();
  if (grid->Focused()) PostMessage(grid, WM_KEYDOWN, Key, 0);
}

void TGroupButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  TwwRadioButton::KeyDown(Key, Shift);
  FGroup->HandKeyDown(Key, Shift);
}

void TGroupButton::KeyPress(char& Key) {
  TwwRadioButton::KeyPress(Key);
  FGroup->HandKeyPress(Key);
  if ((Key == '\b' || Key == ' ') && !FGroup->CanModify()) Key = 0;
}
