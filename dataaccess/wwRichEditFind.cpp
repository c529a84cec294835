// TwwCustomRichEdit: find and replace through the modeless dialogs, going round from the end
// of the text to its start once and stopping where the search began.

#include "dataaccess/wwRichEdit.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/FindDialog.h"
#include "inspector/wwIntl.h"

namespace {

// Positions count the characters the document stores: UTF-16 units.
int CharLength(const std::string& Text) {
  int length = 0;
  for (unsigned char c : Text) {
    if ((c & 0xC0) != 0x80) ++length;
    if (c >= 0xF0) ++length;
  }
  return length;
}

TSearchTypes SearchOptions(const TFindDialog* Dialog) {
  TSearchTypes options;
  if (Dialog->Options().Contains(frMatchCase)) options.Include(stMatchCase);
  if (Dialog->Options().Contains(frWholeWord)) options.Include(stWholeWord);
  return options;
}

}  // namespace

void TwwCustomRichEdit::ShowFindDialog() { OpenFindDialog(FFindDialog); }

void TwwCustomRichEdit::ShowReplaceDialog() { OpenFindDialog(FReplaceDialog); }

// The selected word is looked for, else the last text looked for; the selection stays in
// sight while the dialog is open.
void TwwCustomRichEdit::OpenFindDialog(TFindDialog* Dialog) {
  if (!Dialog) return;
  const std::string selected = SelText();
  const bool useSelection = !selected.empty() && selected.find('\r') == std::string::npos;
  Dialog->SetFindText(useSelection ? selected : FLastSearchText);
  FFindWrapped = false;
  FFindStartPos = SelStart();
  FHideSelectionBeforeFind = HideSelection();
  SetHideSelection(false);
  Dialog->Execute();
}

void TwwCustomRichEdit::FindDialogFind(TObject* Sender) {
  FLastSearchText = static_cast<TFindDialog*>(Sender)->FindText();
  FFindDialog->SetFindText(FLastSearchText);
  FindNextMatch();
}

void TwwCustomRichEdit::ReplaceDialogReplace(TObject*) {
  FLastSearchText = FReplaceDialog->FindText();
  ReplaceFromDialog();
}

void TwwCustomRichEdit::FindDialogClose(TObject*) { SetHideSelection(FHideSelectionBeforeFind); }

// Find Next takes its match options from the find dialog, even when pressed in the replace
// dialog.
void TwwCustomRichEdit::FindNextMatch() { FindReplaceStep(FFindDialog, false, ""); }

void TwwCustomRichEdit::ReplaceFromDialog() {
  FindReplaceStep(FReplaceDialog, true, FReplaceDialog->ReplaceText());
}

// Each step replaces the selected match (when replacing), then selects the next one, one
// character past the caret. Past the end the search goes round to the start once; a match
// beyond where it began ends it with a message. Replace All repeats until then.
void TwwCustomRichEdit::FindReplaceStep(TFindDialog* Dialog, bool Replacing,
                                        const std::string& ReplaceText) {
  const std::string findText = Dialog->FindText();
  // An empty text would match everywhere: the dialog's buttons are off for it.
  if (findText.empty()) return;
  const int findLength = CharLength(findText);
  const int replaceLength = CharLength(ReplaceText);
  do {
    const TSearchTypes options = SearchOptions(Dialog);
    const int textLength = GetTextLen();
    if (Replacing) {
      const int at = SearchText(findText, SelStart(), textLength, options);
      if (at == SelStart() && SelLength() == findLength) {
        if (FFindWrapped) FFindStartPos += replaceLength - findLength;
        SetSelText(ReplaceText);
        SetSelStart(at + replaceLength);
      }
    }
    int at = SearchText(findText, SelStart() + 1, textLength, options);
    if (FFindWrapped && at > FFindStartPos) at = -1;
    // A match at the very start is reached only by going round, so the caret standing at 0
    // goes round too.
    if (!FFindWrapped && at < 0) {
      at = SearchText(findText, 0, textLength, options);
      FFindWrapped = true;
      if (at > FFindStartPos) at = -1;
    }
    if (at < 0) {
      MessageBox(GlobalIntl()->UserMessages()->LocateNoMoreMatches, Application->Title(),
                 MB_ICONINFORMATION | MB_OK);
      FFindStartPos = SelStart();
      FFindWrapped = false;
      return;
    }
    SetSelStart(at);
    SetSelLength(findLength);
  } while (Dialog->Options().Contains(frReplaceAll));
}

int TwwCustomRichEdit::SearchText(const std::string& Text, int StartPos, int Length,
                                  TSearchTypes Options) {
  Workarounds[0] = true;
  const int at = FindText(Text, StartPos, Length, Options);
  Workarounds[0] = false;
  return at;
}

bool TwwCustomRichEdit::ReplaceOnce(const std::string& FindText, const std::string& ReplaceText,
                                    TSearchTypes Options) {
  const int at = SearchText(FindText, SelStart(), GetTextLen(), Options);
  if (at < 0) return false;
  SetSelStart(at);
  SetSelLength(CharLength(FindText));
  SetSelText(ReplaceText);
  SetSelStart(at + CharLength(ReplaceText));
  return true;
}
