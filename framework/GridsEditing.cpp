// The in-place editor protocol of TCustomGrid: when the editor shows, which cell's text it
// holds, and how its text comes back (SetEditText).

#include "framework/Grids.h"
#include "framework/InplaceEdit.h"

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// Deselect has to follow ShowEditor, because loading a cell selects its whole text. Turning the
// mode on this way leaves the text unselected.
void TCustomGrid::SetEditorMode(bool Value) {
  if (!Value) {
    HideEditor();
    return;
  }
  ShowEditor();
  if (FInplaceEdit) FInplaceEdit->Deselect();
}

void TCustomGrid::ShowEditor() {
  FEditorMode = true;
  UpdateEdit();
}

void TCustomGrid::HideEditor() {
  FEditorMode = false;
  HideEdit();
}

void TCustomGrid::InvalidateEditor() {
  // With no cell held, UpdateEdit sees a mismatch with the current cell and loads the text afresh.
  // UpdateText skips negative coordinates, so what the editor held is dropped and not written
  // back.
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEdit();
}

void TCustomGrid::MoveEditorToCurrentCell() {
  if (!FInplaceEdit || FInplaceCol < 0 || FInplaceRow < 0) return;
  // Only the held coordinates change; the text is neither stored nor reloaded, so the next
  // UpdateText hands it to the new current cell.
  FInplaceCol = FCurrent.X;
  FInplaceRow = FCurrent.Y;
  if (CanEditShow()) FInplaceEdit->Move(LayoutRect(CellRect(FCurrent.X, FCurrent.Y)));
}

bool TCustomGrid::CanEditShow() {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
         !ComponentState().Contains(csDesigning) && HandleAllocated() &&
         (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomGrid::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->FGrid = this;
    FInplaceEdit->SetParent(this);
    LoadEditor();
  } else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
    // HideEdit stores the old text while FInplaceCol and FInplaceRow still name the old cell.
    // LoadEditor then overwrites both, so the order matters.
    HideEdit();
    LoadEditor();
  }
  if (CanEditShow()) FInplaceEdit->Move(LayoutRect(CellRect(FCurrent.X, FCurrent.Y)));
}

// The text loaded from the cell is not handed back to it: the editor holds no cell until
// its contents are in.
void TCustomGrid::LoadEditor() {
  FInplaceCol = FInplaceRow = -1;
  FInplaceEdit->UpdateContents();
  FInplaceCol = FCurrent.X;
  FInplaceRow = FCurrent.Y;
  FInplaceEdit->SelectAll();
}

void TCustomGrid::HideEdit() {
  if (!FInplaceEdit) return;
  try {
    UpdateText();
  } catch (...) {
    // When SetEditText throws, the editor still lets go of its cell and hides, so the same text is
    // not offered again by the next call.
    FInplaceCol = FInplaceRow = -1;
    FInplaceEdit->SetVisible(false);
    throw;
  }
  FInplaceCol = FInplaceRow = -1;
  FInplaceEdit->SetVisible(false);
}

void TCustomGrid::UpdateText() {
  if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0)
    SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->EditValue());
}

bool TCustomGrid::EditorCovers(int ACol, int ARow) const {
  return FInplaceEdit && FInplaceEdit->Visible() && FEditorMode && FOptions.Contains(goEditing) &&
         ACol == FInplaceCol && ARow == FInplaceRow && !ControlState.Contains(csPaintCopy);
}

void TCustomGrid::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key != '\r' || !FOptions.Contains(goEditing) || FOptions.Contains(goAlwaysShowEditor)) return;
  if (FEditorMode)
    HideEditor();
  else
    ShowEditor();
  Key = 0;
}

void TCustomGrid::WMChar(TMessage& Message) {
  const intptr_t code = Message.WParam;
  // Code 8 (backspace) and codes from 32 up open the editor; others, such as 13, go to the base
  // class.
  if (!FOptions.Contains(goEditing) || (code != 8 && code < 32)) {
    TCustomControl::WMChar(Message);
    return;
  }
  ShowEditor();
  // The character that opened the editor is passed on to it, so the first keystroke is not lost. A
  // freshly loaded text is fully selected, so typing replaces it.
  if (FInplaceEdit && FInplaceEdit->Visible()) FInplaceEdit->Perform(WM_CHAR, code, Message.LParam);
  Message.Result = 1;
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInplaceEdit) {
    // The pointer is dropped when the editor goes away, and UpdateEdit creates a new one when next
    // needed.
    FInplaceEdit = nullptr;
    FInplaceCol = FInplaceRow = -1;
  }
}
