// Closing the lookup combo up: the drop-down's choice committed into the value, the text and
// the data field (or dropped), a text not in the list offered to OnNotInList, and the ways
// the drop-down closes by itself (focus loss, a press elsewhere).

#include <optional>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/ScopeExit.h"
#include "framework/db/DataLink.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "inspector/wwCommon.h"

void TwwDBCustomLookupCombo::CloseUp(bool Accept) {
  if (FClosingUp) return;
  if (!IsDroppedDown()) return CloseUpClosed();
  FClosingUp = true;
  try {
    const std::optional<bool> changed = CommitDropped(Accept);
    HideDropDown();
    if (changed) {
      if (*changed) ResyncLookupTable();
      SetModified(*changed);
      if (OnCloseUp)
        OnCloseUp(this, LookupTable(), DataLinkHasDataSet() ? DataSource()->DataSet() : nullptr,
                  *changed);
    }
  } catch (...) {
    HideDropDown();
    FInNotInList = FWritingField = FClosingUp = false;
    RemoveOwnMouseHook();
    throw;
  }
  FClosingUp = false;
  RemoveOwnMouseHook();
}

// The lookup table shows the committed record; the new text and value are the saved ones.
void TwwDBCustomLookupCombo::ResyncLookupTable() {
  TDataSet* table = LookupTable();
  auto* wrapper = dynamic_cast<RovUrevu*>(table);
  if (wrapper) ++wrapper->FFindDepth;
  TScopeExit lower([wrapper] {
    if (wrapper) --wrapper->FFindDepth;
  });
  if (table && table->Active()) {
    table->UpdateCursorPos();
    table->Resync();
  }
  FSavedText = Text();
  FSavedValue = LookupValue();
}

// Closed (focus loss, cancel mode, the record update): a new text that no record has is
// offered to OnNotInList; a refused one, or one a csDropDown combo cannot keep, goes back.
void TwwDBCustomLookupCombo::CloseUpClosed() {
  TwwPopupGrid* grid = FPopup;
  if (!grid->DisplayField()) return;
  const bool newText = Text() != FSavedText && !FInNotInList;
  if (OnNotInList && newText && (IsLookupDataField() || !grid->DisplayField()->Calculated())) {
    OrderLookupTable(true);
    if (!Text().empty())
      PerformSearch();
    else
      FValueInList = false;
    if (FValueInList) return;
    if (!OfferNotInList()) {
      RestoreSavedText(false);
      if (Focused()) SelectAll();
    }
    FSavedText = Text();
  } else if (FStyle == csDropDown && grid->DisplayField() != grid->ValueField() && newText &&
             !FValueInList) {
    RestoreSavedText(false);
    if (Focused()) SelectAll();
  }
}

bool TwwDBCustomLookupCombo::OfferNotInList() {
  bool accept = true;
  if (OnNotInList && !Text().empty()) {
    TFlagScope offering(FInNotInList);
    OnNotInList(this, LookupTable(), Text(), accept);
    ReleaseActiveFormMouse();
  }
  return accept;
}

void TwwDBCustomLookupCombo::RestoreSavedText(bool KeepValue) {
  SetDisplayText(FSavedText);
  if (!KeepValue) FPopup->FLookupValue = FSavedValue;
  SetText(FSavedText);
}

// Dropped: answers whether the data changed, or nothing when OnNotInList refused a new text
// (the close-up then ends without OnCloseUp).
std::optional<bool> TwwDBCustomLookupCombo::CommitDropped(bool Accept) {
  TwwPopupGrid* grid = FPopup;
  const bool wasInList = FValueInList;
  const bool unbound = !DataLinkHasDataSet();
  const bool writable = FFieldDataLink->Editing() || IsLookupDataField() || unbound;
  const bool plainText = grid->ValueField() == grid->DisplayField();
  bool acceptedNew = false;
  if (Accept && !FValueInList && writable) {
    HideDropDown();
    FValueInList = true;
    if ((FStyle == csDropDown && plainText) || OnNotInList) {
      if (!OfferNotInList()) {
        SetDisplayText(FSavedText);
        if (Text() != FSavedText) SetText(FSavedText);
        SetLookupValue(FSavedValue);
        return std::nullopt;
      }
      acceptedNew = true;
      FSavedText = Text();
      TakeNewText(unbound);
    } else if (FStyle == csDropDown && !plainText && Text() != FSavedText) {
      RestoreSavedText(IsLookupDataField());
    }
  }
  if (!Accept || !writable) return false;
  if (unbound) {
    CommitUnbound(wasInList, acceptedNew);
    return true;
  }
  if (IsLookupDataField()) {
    Update();
    grid->SetVisible(false);
    bool changed = Accept;
    WriteLookupKeys(changed);
    SetText(DataLinkField()->AsString());
    SelectAll();
    return changed;
  }
  return CommitBoundField(wasInList, acceptedNew);
}

// A new text OnNotInList let stand: with the display field as value field it is the value
// (and the field's); else the value is the record under the grid's cursor.
void TwwDBCustomLookupCombo::TakeNewText(bool Unbound) {
  TwwPopupGrid* grid = FPopup;
  if (grid->ValueField() == grid->DisplayField()) {
    const std::string text = Text();
    SetLookupValue(text);
    SetDisplayText(text);
    TField* field = DataLinkField();
    if (field && field->AsString() != text) field->SetAsString(text);
    return;
  }
  if (!IsLookupDataField() && grid->ValueField())
    grid->FLookupValue = grid->ValueField()->AsString();
  if (Unbound) SetText(FTypedText);
}

void TwwDBCustomLookupCombo::CommitUnbound(bool WasInList, bool AcceptedNew) {
  TwwPopupGrid* grid = FPopup;
  const bool plainText = grid->ValueField() == grid->DisplayField();
  if (WasInList && !AcceptedNew) {
    if (plainText)
      SetText(grid->LookupValue());
    else if (grid->DisplayField())
      SetText(grid->DisplayField()->AsString());
  }
  if (WasInList) {
    AcceptListSelection();
  } else if ((!AcceptedNew && FStyle == csDropDownList) || !plainText) {
    if (AllowClearKey) {
      SetText("");
      grid->FLookupValue.clear();
    } else if (!AcceptedNew) {
      SetDisplayText(FSavedText);
      SetLookupValue(FSavedValue);
      // Neither shows the saved text again when the grid still holds it.
      if (Text() != FSavedText) SetText(FSavedText);
    }
  }
}

// An ordinary field takes the grid's value (and the edited dataset the second and third
// values of a picked row); a csDropDownList text that matched nothing goes back.
bool TwwDBCustomLookupCombo::CommitBoundField(bool WasInList, bool AcceptedNew) {
  TwwPopupGrid* grid = FPopup;
  TField* field = DataLinkField();
  bool changed = false;
  if (TDataSet* edited = DataSource()->DataSet(); edited && grid->HighlightRow() >= 0) {
    for (TField* extra : {grid->FValueField2, grid->FValueField3}) {
      TField* target = extra ? edited->FindField(extra->FieldName()) : nullptr;
      if (!target || target->AsString() == extra->AsString()) continue;
      target->SetAsString(extra->AsString());
      changed = true;
    }
  }
  if (field->AsString() != grid->LookupValue()) changed = true;
  const bool unmatchedListText = FStyle == csDropDownList && !WasInList;
  if (changed) {
    TFlagScope writing(FWritingField);
    try {
      field->SetAsString(grid->LookupValue());
    } catch (...) {
      if (!Focused()) {
        grid->FDisplayText = FSavedText;
        grid->FLookupValue = FSavedValue;
        SetText(FSavedText);
      }
      Invalidate();
      throw;
    }
    // The field's change leaves an unchanged value's text alone: the picked record shows.
    SetText(grid->DisplayText());
  } else if (unmatchedListText) {
    grid->FDisplayText = FSavedText;
    if (OnNotInList && !AcceptedNew) grid->FLookupValue = FSavedValue;
    SetText(FSavedText);
  }
  Invalidate();
  return changed;
}

// The grid hides (a hidden combo shows for that moment), the combo repaints, and the caret
// goes unless the text can be typed in.
void TwwDBCustomLookupCombo::HideDropDown() {
  const bool hidden = !Visible();
  if (hidden) SetVisible(true);
  FPopup->SetVisible(false);
  if (hidden) SetVisible(false);
  Invalidate();
  if (!IsEditableText()) HideCaret(this);
}

// A press elsewhere (through the mouse hook) closes the drop-down, taking the highlighted
// record; a text typed but not in the list marks the record edited first.
void TwwDBCustomLookupCombo::CMCancelMode(TMessage& Message) {
  if (Modified() && !FValueInList) {
    EditField();
    if (FFieldDataLink->Editing()) FFieldDataLink->Modified();
  }
  TControl* sender = Message.Sender();
  if (sender == this || sender == FButtonHost || sender == FDropButton || sender == FPopup) return;
  if (IsDroppedDown()) {
    AcceptHighlightedRow();
    if (FValueInList) AcceptListSelection();
  }
  CloseUp(true);
}

void TwwDBCustomLookupCombo::WMKillFocus(TMessage& Message) {
  TwwDBCustomEdit::WMKillFocus(Message);
  if (IsDroppedDown() && Modified() && !AllowClearKey && Text().empty()) AcceptHighlightedRow();
  CloseUp(true);
}
