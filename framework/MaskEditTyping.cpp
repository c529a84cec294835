// Typing into a masked edit: a character goes into the next position of the template that
// takes it (literals are stepped over), Backspace and Delete blank positions instead of
// removing them, and pasting types the clipboard's characters one by one.

#include <algorithm>

#include "framework/Beep.h"
#include "framework/Clipboard.h"
#include "framework/Keyboard.h"
#include "framework/MaskEdit.h"
#include "framework/Messages.h"
#include "framework/ScopeExit.h"

namespace {

constexpr unsigned MaskPasteChar = 22;  // Ctrl+V
constexpr unsigned MaskCutChar = 24;    // Ctrl+X

// The input a masked edit handles itself: typed characters, Backspace, Delete and the
// clipboard's changes.
bool IsMaskedInput(const TMessage& Message) {
  switch (Message.Msg) {
    case WM_CHAR: {
      const auto code = static_cast<unsigned>(Message.WParam);
      return code == '\b' || code == MaskPasteChar || code == MaskCutChar ||
             (code >= 0x20 && code != 0x7F && code < 0x100);
    }
    case WM_KEYDOWN: return Message.WParam == VK_DELETE;
    case WM_CLEAR:
    case WM_CUT:
    case WM_PASTE: return true;
    default: return false;
  }
}

// The characters from First on blanked where the mask takes input.
std::string Blanked(const TEditMask& Mask, const std::string& Text, int First, int Last) {
  std::string part = Text.substr(First, Last - First);
  for (int i = First; i < Last; ++i)
    if (!Mask.IsLiteral(i)) part[i - First] = Mask.Blank();
  return part;
}

}  // namespace

bool TCustomMaskEdit::HandleMaskedInput(TMessage& Message) {
  if (ReadOnly() || !IsMaskedInput(Message)) return false;
  const TEditMask mask(FEditMask);
  // A text set in code that is no template is put into one before it is typed over.
  if (static_cast<int>(Text().size()) != mask.Length()) SetText(mask.Format(EditValue()));
  switch (Message.Msg) {
    case WM_CHAR: {
      const auto code = static_cast<unsigned>(Message.WParam);
      if (code == '\b') {
        BlankMasked(true);
      } else if (code == MaskPasteChar) {
        Perform(WM_PASTE, 0, 0);
      } else if (code == MaskCutChar) {
        Perform(WM_CUT, 0, 0);
      } else {
        TypeMasked(static_cast<char>(code));
      }
      return true;
    }
    case WM_KEYDOWN:
    case WM_CLEAR: BlankMasked(false); return true;
    case WM_CUT:
      if (SelLength() == 0) return true;
      Perform(WM_COPY, 0, 0);
      BlankMasked(false);
      return true;
    case WM_PASTE:
      for (const char c : Clipboard()->AsText()) {
        const int position = mask.NextEditable(SelStart());
        if (position < 0) break;
        if (mask.Fit(position, c)) TypeMasked(c);
      }
      return true;
    default: return false;
  }
}

void TCustomMaskEdit::TypeMasked(char Ch) {
  const TEditMask mask(FEditMask);
  const int position = mask.NextEditable(SelStart());
  const char fit = mask.Fit(position, Ch);
  if (!fit) {
    Beep();
    return;
  }
  const int first = SelStart();
  const int last = std::max(first + SelLength(), position + 1);
  std::string replacement = Blanked(mask, Text(), first, last);
  replacement[position - first] = fit;
  ReplaceMasked(first, replacement);
  SelectMaskPosition(mask.NextEditable(position + 1));
}

void TCustomMaskEdit::BlankMasked(bool Backwards) {
  const TEditMask mask(FEditMask);
  int first = SelStart();
  int last = first + SelLength();
  if (first == last) {
    first = Backwards ? mask.NextEditable(first - 1, true) : mask.NextEditable(first);
    if (first < 0) return;
    last = first + 1;
  }
  ReplaceMasked(first, Blanked(mask, Text(), first, last));
  SelectMaskPosition(Backwards ? first : mask.NextEditable(first));
}

void TCustomMaskEdit::ReplaceMasked(int First, const std::string& Replacement) {
  // The template may be longer than the value's limit; overtyping keeps its length anyway.
  const int limit = MaxLength();
  SetMaxLength(0);
  TScopeExit restore([this, limit] { SetMaxLength(limit); });
  SetSelStart(First);
  SetSelLength(static_cast<int>(Replacement.size()));
  SetSelText(Replacement);
}

void TCustomMaskEdit::SelectMaskPosition(int Position) {
  const int length = static_cast<int>(Text().size());
  if (Position < 0 || Position >= length) {
    SetSelStart(length);
    return;
  }
  SetSelStart(Position);
  SetSelLength(1);
}
