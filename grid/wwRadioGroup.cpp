// The radio group: its items and buttons, their layout in columns, the selection, and the
// focus and keys shared between the group and its buttons.

#include "grid/wwRadioGroup.h"

#include <algorithm>

#include "framework/Canvas.h"
#include "framework/ImageList.h"
#include "framework/Keyboard.h"
#include "framework/Strings.h"
#include "inspector/wwCommon.h"

// Keeps one button for each line of the items and answers changes of items, settings, size or font
// with a fresh layout pass. A change in FItems reaches ItemsChange through the OnChange hook; it
// trims the selection, then UpdateButtons matches the buttons to the lines and ArrangeButtons
// places them. The layout pass also copies the group's settings to the buttons, so a new setting
// reaches them that way. FItemIndex holds the selection, which both SetItemIndex and a button's
// click can move. Reading holds back layout and clamping, and Updating keeps checks made by the
// code from counting as clicks.
TwwCustomRadioGroup::TwwCustomRadioGroup(TComponent* AOwner)
    : TwwCustomTransparentGroupBox(AOwner),
      FFrame(std::make_unique<TwwEditFrame>(this)),
      FButtonFrame(std::make_unique<TwwRGEditFrame>(this)),
      FIndents(std::make_unique<TwwRGWinButtonIndents>(this)),
      FItems(std::make_unique<TStringList>()) {
  SetTabStop(true);
  ControlStyle = {csSetCaption, csDoubleClicks};
  FItems->OnChange = [this](TObject*) { ItemsChange(); };
}

TwwCustomRadioGroup::~TwwCustomRadioGroup() {
  // The buttons go while FButtons is still alive, because each deletion has to shorten that list.
  SetButtonCount(0);
  FItems->OnChange = nullptr;
}

// --- Settings --------------------------------------------------------------------------------

TStrings* TwwCustomRadioGroup::Items() const { return FItems.get(); }

void TwwCustomRadioGroup::SetItems(TStrings* Value) { FItems->Assign(Value); }

void TwwCustomRadioGroup::SetColumns(int Value) {
  // A count of at least 1 also keeps ArrangeButtons from dividing by zero.
  Value = std::clamp(Value, 1, 16);
  if (Value == FColumns) return;
  FColumns = Value;
  ArrangeButtons();
  Invalidate();
}

void TwwCustomRadioGroup::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  ArrangeButtons();
}

void TwwCustomRadioGroup::SetLayoutFlag(bool& Field, bool Value) {
  if (Value == Field) return;
  Field = Value;
  ArrangeButtons();
  Invalidate();
}

void TwwCustomRadioGroup::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  ReplaceImageList(this, FImages, Value);
  ArrangeButtons();
}

void TwwCustomRadioGroup::SetGlyphImages(TCustomImageList* Value) {
  if (Value == FGlyphImages) return;
  ReplaceImageList(this, FGlyphImages, Value);
  ArrangeButtons();
}

void TwwCustomRadioGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TwwCustomTransparentGroupBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The setters drop the pointer to a list that is going away. One list may serve both roles, so
  // both are checked.
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FGlyphImages) SetGlyphImages(nullptr);
}

void TwwCustomRadioGroup::SetTransparent(bool Value) {
  TwwCustomTransparentGroupBox::SetTransparent(Value);
  // Button frames take their transparency from the group in ArrangeButton, so a layout pass is
  // needed to pass the change on.
  ArrangeButtons();
}

bool TwwCustomRadioGroup::IsTransparent() {
  if (TwwCustomTransparentGroupBox::IsTransparent()) return true;
  // A transparent frame makes the group see-through until the focus enters. This holds in a grid
  // too, where the inherited test says no.
  return FFrame->Enabled() && FFrame->Transparent() && !HasFocusWithin;
}

bool TwwCustomRadioGroup::ShowsBorder() { return FShowBorder && !IsInGrid(this); }

// --- Items and buttons -----------------------------------------------------------------------

void TwwCustomRadioGroup::ItemsChange() {
  if (Reading) return;
  // With three items and index 2, deleting one line moves the selection to 1; an empty list gives
  // -1, which means none.
  if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
  UpdateButtons();
}

void TwwCustomRadioGroup::UpdateButtons() {
  SetButtonCount(FItems->Count());
  for (int i = 0; i < ButtonCount(); ++i) FButtons[i]->SetCaption(FItems->Strings(i));
  if (FItemIndex >= 0 && FItemIndex < ButtonCount()) {
    // ButtonClick returns at once while Updating is set, so restoring the check mark does not pass
    // for a user's click.
    Updating = true;
    FButtons[FItemIndex]->SetChecked(true);
    Updating = false;
  }
  ArrangeButtons();
  Invalidate();
}

// Both loops rely on a button entering FButtons when it is constructed and leaving it when it is
// destroyed; otherwise they would not end.
void TwwCustomRadioGroup::SetButtonCount(int Count) {
  while (ButtonCount() < Count) new TGroupButton(this);
  while (ButtonCount() > Count) delete FButtons.back();
}

void TwwCustomRadioGroup::DoCreateRadioButton(TwwRadioButton* Button) {
  if (OnCreateRadioButton) OnCreateRadioButton(this, Button);
}

void TwwCustomRadioGroup::Loaded() {
  TwwCustomTransparentGroupBox::Loaded();
  ArrangeButtons();
}

void TwwCustomRadioGroup::SetParent(TWinControl* AParent) {
  TwwCustomTransparentGroupBox::SetParent(AParent);
  if (AParent) ArrangeButtons();
}

void TwwCustomRadioGroup::WMSize(TMessage& Message) {
  TwwCustomTransparentGroupBox::WMSize(Message);
  ArrangeButtons();
}

void TwwCustomRadioGroup::CMFontChanged(TMessage& Message) {
  TwwCustomTransparentGroupBox::CMFontChanged(Message);
  ArrangeButtons();
}

void TwwCustomRadioGroup::CMBiDiModeChanged(TMessage& Message) {
  TwwCustomTransparentGroupBox::CMBiDiModeChanged(Message);
  ArrangeButtons();
}

void TwwCustomRadioGroup::CMEnabledChanged(TMessage& Message) {
  TwwCustomTransparentGroupBox::CMEnabledChanged(Message);
  for (TGroupButton* button : FButtons) button->SetEnabled(Enabled());
}

// --- Layout ----------------------------------------------------------------------------------

// The buttons fill the group column by column; without NoSpacing every cell is as wide and
// as high as the others, with it the last column and row take what the division leaves.
void TwwCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty() || Reading) return;
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  const int tmHeight = canvas->TextHeight("0");
  // Rounds up: 7 buttons in 3 columns need (7 + 2) / 3 = 3 rows, which fills the columns with 3, 3
  // and 1.
  const int rows = (ButtonCount() + FColumns - 1) / FColumns;
  const bool border = ShowsBorder();
  int width = Width() - (border ? 7 : 0) - (FButtonFrame->Enabled() ? 0 : 4);
  int columnWidth = 0;
  if (FNoSpacing) {
    if (FFrame->Enabled()) width -= 2;
    columnWidth = width / FColumns;
  } else {
    // A bordered group 200 wide with both frames off has a width of 200 - 7 - 4 = 189; 3 columns
    // then get 188 / 3 - 1 = 61 each, against 63 with NoSpacing.
    columnWidth = (width - 1) / FColumns - 1 - (FFrame->Enabled() ? 2 : 0);
  }
  int height = 0, top = 2;
  if (border) {
    height = Height() - 5 - (FShowGroupCaption ? tmHeight : 0);
    // Half of the pixels left over by the rows go above the first one. With Height 107, a caption,
    // text height 13 and 3 rows, height is 89, 2 pixels are left over and top is 1 + 14 = 15.
    top = (height % rows) / 2 + (FShowGroupCaption ? tmHeight + 1 : 2);
  } else {
    height = (FNoSpacing ? Height() : Height() - 3) - (FFrame->Enabled() ? 2 : 0);
  }
  const int rowHeight = height / rows;
  for (int i = 0; i < ButtonCount(); ++i)
    ArrangeButton(i, rows, columnWidth, rowHeight, width, height, top);
}

void TwwCustomRadioGroup::ArrangeButton(int Index, int Rows, int ColumnWidth, int RowHeight,
                                        int Width, int Height, int Top) {
  TGroupButton* button = FButtons[Index];
  const int column = Index / Rows, row = Index % Rows;
  button->SetBiDiMode(BiDiMode());
  button->Frame()->AssignFrame(FButtonFrame.get(), true);
  button->SetWordWrap(FWordWrap);
  button->SetAlignment(FAlignment);
  // Must follow AssignFrame, so that the shared frame's settings do not replace these.
  if (IsInGrid(this) || IsTransparent()) {
    button->Frame()->SetEnabled(true);
    if (IsTransparent()) button->Frame()->SetTransparent(true);
  }
  if (FTransparentActiveItem && Transparent()) button->SetAlwaysTransparent(true);
  button->SetImages(FImages);
  button->SetShowFocusRect(FShowFocusRect);
  button->SetGlyphImages(FGlyphImages);
  button->Indents()->Assign(FIndents.get());
  // The handler runs for every button on each layout pass, not just once. What it changes on the
  // button's frame still counts in x below, while bounds it sets are replaced.
  DoCreateRadioButton(button);
  const bool border = ShowsBorder();
  // Column 0 starts at 9 with a border and no frames, and at 9 + 1 - 4 - 4 = 2 without a border
  // when both the button's own frame and the shared one are on.
  int x = column * ColumnWidth + 9;
  if (!border && button->Frame()->Enabled()) x += 1;
  if (FButtonFrame->Enabled()) x -= 4;
  if (!border) x -= 4;
  // The columns run from the right in a right-to-left group.
  if (button->UseRightToLeftAlignment()) x = ClientWidth() - x - ColumnWidth;
  // The last cell absorbs the rounding: a width of 190 in 3 columns gives 63, 63 and 190 - 126 =
  // 64.
  const bool lastColumn = FNoSpacing && column == FColumns - 1;
  const bool lastRow = FNoSpacing && row == Rows - 1;
  button->SetBounds(x, row * RowHeight + Top,
                    lastColumn ? Width - (FColumns - 1) * ColumnWidth : ColumnWidth,
                    lastRow ? Height - (Rows - 1) * RowHeight : RowHeight);
  button->SetVisible(true);
}

// --- Selection -------------------------------------------------------------------------------

void TwwCustomRadioGroup::SetItemIndex(int Value) {
  // The buttons may not exist yet, and clamping against none would turn the index read into -1.
  if (Reading) {
    FItemIndex = Value;
    return;
  }
  Value = std::clamp(Value, -1, ButtonCount() - 1);
  if (Value == FItemIndex) return;
  // An index kept during reading was not clamped, so it is checked before it is used.
  if (FItemIndex >= 0 && FItemIndex < ButtonCount()) FButtons[FItemIndex]->SetChecked(false);
  FItemIndex = Value;
  if (FItemIndex >= 0) FButtons[FItemIndex]->SetChecked(true);
}

void TwwCustomRadioGroup::ButtonClick(TGroupButton* Button) {
  if (Updating) return;
  FItemIndex = Button->Position();
  // Comes after the index is set, so code run by Click sees the new selection.
  Click();
  if (Transparent()) Invalidate();
}

// --- Focus and keys --------------------------------------------------------------------------

// In a grid the group drops (or takes back) the grid's highlight as the focus enters (or
// leaves) it, so its buttons never write black on the highlight.
void TwwCustomRadioGroup::CMEnter(TMessage& Message) {
  // Set first because IsTransparent reads it.
  HasFocusWithin = true;
  TwwCustomTransparentGroupBox::CMEnter(Message);
  if (FFrame->Enabled() && FFrame->Transparent() && !Transparent())
    SetWindowExStyle(WindowExStyle() & ~WS_EX_TRANSPARENT);
  if (FFrame->Enabled() || IsInGrid(this)) Invalidate();
}

void TwwCustomRadioGroup::CMExit(TMessage& Message) {
  HasFocusWithin = false;
  TwwCustomTransparentGroupBox::CMExit(Message);
  // CMEnter took the see-through style off the live window. Recreating the window runs
  // CreateParams, which adds the style again now that HasFocusWithin is false.
  if (FFrame->Enabled() && FFrame->Transparent() && !Transparent()) RecreateWnd();
  if (FFrame->Enabled() || IsInGrid(this)) Invalidate();
}

// The group hands the focus on to its selected button (or the first one).
void TwwCustomRadioGroup::WMSetFocus(TMessage& Message) {
  TwwCustomTransparentGroupBox::WMSetFocus(Message);
  if (TabFocusing || FButtons.empty()) return;
  TGroupButton* button = FButtons[FItemIndex >= 0 ? FItemIndex : 0];
  if (button->CanFocus()) button->SetFocus();
}

void TwwCustomRadioGroup::KeyDown(uint16_t& Key, TShiftState Shift) {
  TwwCustomTransparentGroupBox::KeyDown(Key, Shift);
  TWinControl* parent = Parent();
  if (!parent) return;
  // Return leads out to whatever parent there is, F2 only to a data grid. The inherited call gets
  // Key by reference first, so a key it clears no longer moves the focus.
  if (Key == VK_RETURN || (Key == VK_F2 && parent->InheritsFrom("TwwDBGrid")))
    if (parent->CanFocus()) parent->SetFocus();
}
