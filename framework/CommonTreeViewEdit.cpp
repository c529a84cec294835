// Label editing of the common tree control.

#include "framework/CommonTreeView.h"
#include "framework/FontEngine.h"
#include "framework/Keyboard.h"

TTreeLabelEdit::TTreeLabelEdit(TCommonTreeView* Tree) : TCustomEdit(Tree), FTree(Tree) {
  SetBorderStyle(bsNone);
  SetAutoSize(false);
  SetVisible(false);
  SetParent(Tree);
}

// The hook sees a message only while this edit is the tree's current edit control, and a true
// answer from it keeps the message from the edit.
void TTreeLabelEdit::WndProc(TMessage& Message) {
  if (FTree->GetEditControl() == this && FTree->EditWindowHook && FTree->EditWindowHook(Message))
    return;
  TCustomEdit::WndProc(Message);
}

void TTreeLabelEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomEdit::KeyDown(Key, Shift);
  if (Key == VK_RETURN || Key == VK_ESCAPE) {
    // The choice is read before Key is zeroed; zero marks the key as used up.
    bool cancel = Key == VK_ESCAPE;
    Key = 0;
    FTree->EndEditLabelNow(cancel);
  }
}

void TTreeLabelEdit::WMGetDlgCode(TMessage& Message) {
  TCustomEdit::WMGetDlgCode(Message);
  // Asking for every key keeps dialog navigation from taking Return and Escape before KeyDown gets
  // them.
  Message.Result |= DLGC_WANTALLKEYS;
}

void TTreeLabelEdit::WMKillFocus(TMessage& Message) {
  TCustomEdit::WMKillFocus(Message);
  if (FTree->GetEditControl() == this) FTree->EndEditLabelNow(false);
}

TTreeLabelEdit* TCommonTreeView::EditLabel(HTREEITEM Item) {
  if (!Item) return nullptr;
  // An edit still open is accepted first, while FEditItem and the edit's text still belong to the
  // old item.
  EndEditLabelNow(false);
  SelectCaret(Item, TVC_UNKNOWN);
  EnsureVisible(Item);
  NMTVDISPINFO info;
  info.item.hItem = Item;
  info.item.lParam = GetItemParam(Item);
  info.item.Text = ItemText(Item);
  info.item.HasText = true;
  // A nonzero answer refuses the edit; up to here neither FEditItem nor the edit control has been
  // touched.
  if (Notify(info.hdr, TVN_BEGINLABELEDIT) != 0) return nullptr;
  if (!FEdit) FEdit = new TTreeLabelEdit(this);
  TRect text;
  GetItemRect(Item, true, text);
  FEditItem = Item;
  FEdit->Font()->Assign(Font());
  FEdit->SetText(info.item.Text);
  FEdit->SetBounds(text.Left, text.Top, std::max(text.Width(), 40), text.Height());
  FEdit->SelectAll();
  FEdit->Show();
  if (FEdit->CanFocus()) FEdit->SetFocus();
  return FEdit;
}

bool TCommonTreeView::EndEditLabelNow(bool Cancel) {
  if (!FEditItem) return false;
  HTREEITEM item = FEditItem;
  // Cleared before the edit is hidden and the focus moves, so a call that comes back through
  // WMKillFocus returns at the test above and the owner hears TVN_ENDLABELEDIT once.
  FEditItem = nullptr;
  bool hadFocus = FEdit->Focused();
  NMTVDISPINFO info;
  info.item.hItem = item;
  info.item.lParam = GetItemParam(item);
  info.item.HasText = !Cancel;
  if (!Cancel) info.item.Text = FEdit->Text();
  FEdit->Hide();
  if (hadFocus && CanFocus()) SetFocus();
  Notify(info.hdr, TVN_ENDLABELEDIT);
  InvalidateItem(item);
  return true;
}
