// The lookup list and the user: keys move the highlight from the highlighted record, typing
// seeks the record whose text starts with what was typed, a press or a drag moves the table to
// the row under the mouse (taken on release), the scroll bar's arrows page to the records beyond
// those shown, and the focused list frames the highlighted row. No key edits the lookup table.

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwDBLookupList.h"
#include "framework/Canvas.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"
#include "framework/Utf8.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSet.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"
#include "inspector/wwFocus.h"

namespace {

bool IsNavigationKey(uint16_t Key) {
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
  }
}

bool IsArrowKey(uint16_t Key) {
  return Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
}

}  // namespace

// ----- Keys -----

bool TwwDBLookupList::CanGridAcceptKey(uint16_t Key, TShiftState) {
  // The grid would insert into the lookup table, or cancel an edit of it that another control
  // made: the list only moves its table.
  if (Key == VK_INSERT || Key == VK_ESCAPE) return false;
  if (!IsNavigationKey(Key)) return true;
  FSearchText.clear();
  FListDataLink->Edit();
  if (FOwnerCombo) FOwnerCombo->SetModified(true);
  if (IsArrowKey(Key) && !CanChangeValue()) return false;
  if (!FLookupSource || FLookupSource->State() == dsInactive) return true;
  TwwGridDataLink* link = DataLink();
  if (FHighlightRow >= 0 && FHighlightRow != link->ActiveRecord()) {
    // The key moves on from the highlighted record, not from the table's current one.
    SetRow(FFirstDataRow + FHighlightRow);
    link->SetActiveRecord(FHighlightRow);
    return true;
  }
  if (FHighlightRow >= 0) return true;
  if (FValueFound) {
    FindCurrentValue(true);
    return true;
  }
  // Nothing highlighted: the first record becomes the pick, and the key goes no further.
  LookupTable()->First();
  SetRow(FFirstDataRow);
  uint16_t none = 0;
  if (OnKeyDown) OnKeyDown(this, none, {});
  InvalidateRow(FFirstDataRow);
  TakeCurrentRecord();
  return false;
}

void TwwDBLookupList::KeyDown(uint16_t& Key, TShiftState Shift) {
  {
    TFlagScope selecting(FKeySelecting);
    TwwCustomDBGrid::KeyDown(Key, Shift);
  }
  const bool moves = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_END || Key == VK_HOME ||
                     Key == VK_UP || Key == VK_DOWN;
  if (!moves || !CanChangeValue()) return;
  Invalidate();
  TakeCurrentRecord();
}

void TwwDBLookupList::KeyPress(char& Key) {
  TwwCustomDBGrid::KeyPress(Key);
  if (Key != static_cast<char>(VK_ESCAPE)) return;
  FListDataLink->Reset();
  Key = 0;
}

// The search takes the whole character typed, which KeyPress sees only the first byte of.
void TwwDBLookupList::WMChar(TMessage& Message) {
  TwwCustomDBGrid::WMChar(Message);
  const intptr_t code = Message.WParam;
  if (Message.Result != 0 || (code != '\b' && code < ' ') || code == 0x7F) return;
  SearchTyped(code == '\b' ? std::string() : Utf8Encode(static_cast<char32_t>(code)));
}

// As in a desktop's list, typing goes to the first record whose display text starts with what
// was typed so far (in any case); a character no record continues with starts the text anew,
// and Backspace takes the last one back. The bound field's record goes into edit, as for Down.
void TwwDBLookupList::SearchTyped(const std::string& Typed) {
  if (!FDisplayField || !DataLink()->Active()) return;
  std::string text = FSearchText;
  if (Typed.empty() && !text.empty()) text.erase(Utf8Prior(text, text.size()));
  text += Typed;
  if (text.empty()) {
    FSearchText.clear();
    return;
  }
  // Before the move: the record going into edit shows the field's value again.
  FListDataLink->Edit();
  if (SeekDisplayText(text))
    FSearchText = text;
  else if (text != Typed && !Typed.empty() && SeekDisplayText(Typed))
    FSearchText = Typed;
  else
    return;
  if (!CanChangeValue()) return;
  Invalidate();
  TakeCurrentRecord();
}

bool TwwDBLookupList::SeekDisplayText(const std::string& Text) {
  return LookupTable()->Locate(FDisplayField->FieldName(), {Variant(Text)},
                               {loCaseInsensitive, loPartialKey});
}

// ----- Mouse -----

void TwwDBLookupList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FSearchText.clear();
  if (!IsDesigning(this) && CanFocus() && TabStop()) {
    SetFocus();
    TCustomForm* form = GetParentForm(this);
    if (form && form->ActiveControl() != this) {
      SetMouseCapture(false);
      return;
    }
  }
  if (Shift.Contains(ssDouble)) {
    DblClick();
    return;
  }
  if (Button == mbLeft && LookupTable() && FDisplayField) {
    const int row = CellAtPoint(X, Y).Y;
    if (row >= FFirstDataRow && row - FFirstDataRow < DataLink()->RecordCount()) {
      FListDataLink->Edit();
      // The base grid scrolls on its 60 ms timer while the drag is past an edge.
      FGridState = gsSelecting;
      if (row != FFirstDataRow + FHighlightRow) {
        InvalidateHighlightRow();
        InvalidateRow(row);
      }
      MoveToDataRow(row - FFirstDataRow);
      SetRow(row);
    }
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

// A move rather than a new active record: the table's Bof and Eof then tell where it is, so
// First and Prior are offered after a pick in the middle of the list.
void TwwDBLookupList::MoveToDataRow(int DataRow) {
  DataLink()->MoveBy(DataRow - DataLink()->ActiveRecord());
}

void TwwDBLookupList::FollowCurrentRow() {
  const int dataRow = Row() - FFirstDataRow;
  if (dataRow >= 0 && dataRow < DataLink()->RecordCount()) MoveToDataRow(dataRow);
}

void TwwDBLookupList::MouseMove(TShiftState Shift, int X, int Y) {
  TwwCustomDBGrid::MouseMove(Shift, X, Y);
  if (GridState() == gsSelecting) FollowCurrentRow();
}

void TwwDBLookupList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const bool selecting = GridState() == gsSelecting;
  TwwCustomDBGrid::MouseUp(Button, Shift, X, Y);
  if (!selecting) return;
  FollowCurrentRow();
  TakeCurrentRecord();
}

// ----- Scrolling -----

void TwwDBLookupList::WMVScroll(TMessage& Message) {
  if (!Visible() || !DataLink()->Active()) return;
  TwwGridDataLink* link = DataLink();
  switch (ScrollCode(Message.WParam)) {
    case SB_LINEUP: LookupTable()->MoveBy(-(link->ActiveRecord() + 1)); break;
    case SB_LINEDOWN: LookupTable()->MoveBy(link->RecordCount() - link->ActiveRecord()); break;
    case SB_THUMBPOSITION:
      FHighlightRow = -1;
      TwwCustomDBGrid::WMVScroll(Message);
      break;
    default: TwwCustomDBGrid::WMVScroll(Message); break;
  }
}

// ----- Focus and painting -----

void TwwDBLookupList::InvalidateHighlightRow() {
  if (FHighlightRow >= 0) InvalidateRow(FFirstDataRow + FHighlightRow);
}

void TwwDBLookupList::CMEnter(TMessage& Message) {
  TwwCustomDBGrid::CMEnter(Message);
  InvalidateHighlightRow();
}

void TwwDBLookupList::CMExit(TMessage& Message) {
  try {
    FListDataLink->UpdateRecord();
  } catch (...) {
    if (CanTakeFocus(this)) SetFocus();
    throw;
  }
  TwwCustomDBGrid::CMExit(Message);
  InvalidateHighlightRow();
}

void TwwDBLookupList::Paint() {
  TwwCustomDBGrid::Paint();
  if (!Focused() || FHighlightRow < 0) return;
  const int row = FFirstDataRow + FHighlightRow;
  TRect frame = BoxRect({0, row, ColCount() - 1, row});
  if (!IsRectEmpty(frame)) GetPaintCanvas()->DrawFocusRect(frame);
}
