// The rich-edit control's own behaviour: keys, characters, the mouse, links, the clipboard,
// undo and find.

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "framework/Clipboard.h"
#include "framework/Keyboard.h"
#include "framework/RichEdit.h"
#include "framework/RichText.h"
#include "framework/Stream.h"
#include "framework/Utf8.h"
#include "framework/internal/RichEditLinks.h"

void TCustomRichEdit::DefaultHandler(TMessage& Message) {
  if (!HandleInputMessage(Message)) TWinControl::DefaultHandler(Message);
}

bool TCustomRichEdit::RouteToScrollBar(TMessage& Message) {
  const bool mouse = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK ||
                     Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONUP;
  return mouse && FVertBar.RouteMouse(Message.Msg, {Message.XPos(), Message.YPos()}, VertBarRect(),
                                      VertBarShown());
}

bool TCustomRichEdit::HandleInputMessage(TMessage& Message) {
  if (RouteToScrollBar(Message)) return true;
  const TPoint pos{Message.XPos(), Message.YPos()};
  switch (Message.Msg) {
    case WM_VSCROLL:
      VerticalScroll(ScrollCode(Message.WParam), ScrollPos(Message.WParam));
      return true;
    case WM_KEYDOWN:
      NativeKeyDown(static_cast<uint16_t>(Message.WParam), KeyDataToShiftState(Message.LParam));
      return true;
    case WM_CHAR:
      NativeChar(static_cast<unsigned>(Message.WParam), KeyDataToShiftState(Message.LParam));
      return true;
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS;
      if (FWantReturns) Message.Result |= DLGC_WANTALLKEYS;
      if (FWantTabs) Message.Result |= DLGC_WANTTAB;
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      FSelecting = false;
      Invalidate();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseSelect(pos, (Message.Keys() & MK_SHIFT) != 0, Message.Msg == WM_LBUTTONDBLCLK);
      ReportLink(WM_LBUTTONDOWN, pos);
      return true;
    case WM_MOUSEMOVE:
      if (FSelecting && (Message.Keys() & MK_LBUTTON)) MoveCaret(CharFromPos(pos), true);
      return true;
    case WM_LBUTTONUP:
      FSelecting = false;
      ReportLink(WM_LBUTTONUP, pos);
      return true;
    case WM_COPY: CopyToClipboard(); return true;
    case WM_CUT: CutToClipboard(); return true;
    case WM_PASTE: PasteFromClipboard(); return true;
    case WM_CLEAR: ClearSelection(); return true;
    case WM_UNDO: Undo(); return true;
    default: return false;
  }
}

// --- Keys ----------------------------------------------------------------------------------

void TCustomRichEdit::MoveCaret(int Pos, bool Extend) { SetSelection(Extend ? FAnchor : Pos, Pos); }

// Arrows move the caret (Shift extends the selection, Ctrl goes by words), Home and End go
// to the line's ends (Ctrl: the text's), PgUp and PgDn by a screen, Delete removes,
// Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes.
void TCustomRichEdit::NativeKeyDown(uint16_t Key, TShiftState Shift) {
  const bool extend = Shift.Contains(ssShift);
  const bool ctrl = Shift.Contains(ssCtrl);
  QTextCursor cursor(FDocument->Document());
  cursor.setPosition(FCaret);
  auto move = [&](QTextCursor::MoveOperation Operation, int Times = 1) {
    cursor.movePosition(Operation, QTextCursor::MoveAnchor, Times);
    MoveCaret(cursor.position(), extend);
  };
  const int page = std::max(FormatRect().Height() / 16, 1);
  switch (Key) {
    case VK_LEFT: return move(ctrl ? QTextCursor::PreviousWord : QTextCursor::Left);
    case VK_RIGHT: return move(ctrl ? QTextCursor::NextWord : QTextCursor::Right);
    case VK_UP: return move(QTextCursor::Up);
    case VK_DOWN: return move(QTextCursor::Down);
    case VK_PRIOR: return move(QTextCursor::Up, page);
    case VK_NEXT: return move(QTextCursor::Down, page);
    case VK_HOME: return move(ctrl ? QTextCursor::Start : QTextCursor::StartOfLine);
    case VK_END: return move(ctrl ? QTextCursor::End : QTextCursor::EndOfLine);
    case VK_DELETE:
      if (extend) return CutToClipboard();
      return DeleteChar(true);
    case VK_INSERT:
      if (ctrl) CopyToClipboard();
      if (extend) PasteFromClipboard();
      return;
    default: return;
  }
}

void TCustomRichEdit::DeleteChar(bool Forward) {
  if (FReadOnly) return;
  if (FAnchor == FCaret) {
    QTextCursor cursor(FDocument->Document());
    cursor.setPosition(FCaret);
    cursor.movePosition(Forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter);
    if (cursor.position() == FCaret) return;
    FAnchor = cursor.position();
  }
  ClearSelection();
}

// Characters type into the text; Backspace deletes; Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z
// and Ctrl+Y select all, copy, paste, cut, undo and redo; Ctrl+B, Ctrl+I and Ctrl+U switch
// bold, italic and underline; Enter (with WantReturns) and Ctrl+Enter break the paragraph;
// Tab types a tab when it reaches the control.
void TCustomRichEdit::NativeChar(unsigned Code, TShiftState Shift) {
  if (Shift.Contains(ssCtrl) && ToggleStyleKey(Code)) return;
  switch (Code) {
    case 1: return SelectAll();
    case 3: return CopyToClipboard();
    case 22: return PasteFromClipboard();
    case 24: return CutToClipboard();
    case 25: return Redo();
    case 26: return Undo();
    case '\b': return DeleteChar(false);
    case '\n': return InsertText("\r\n", false);
    case '\r':
      if (FWantReturns || Shift.Contains(ssCtrl)) InsertText("\r\n", false);
      return;
    case '\t': return InsertText("\t", true);
    default: break;
  }
  if (Code < 0x20 || Code == 0x7F) return;
  InsertText(Utf8Encode(static_cast<char32_t>(Code)), true);
}

// The style goes off where the selection's first character has it, on otherwise; at the
// caret it is what the next character typed takes.
bool TCustomRichEdit::ToggleStyleKey(unsigned Code) {
  TFontStyle style;
  switch (Code) {
    case 2: style = fsBold; break;
    case 9: style = fsItalic; break;
    case 21: style = fsUnderline; break;
    default: return false;
  }
  if (!FReadOnly) FSelAttributes->SetStyleBit(style, !FSelAttributes->Style().Contains(style));
  return true;
}

// --- Mouse and links -----------------------------------------------------------------------

// A press focuses the control and puts the caret under the pointer (Shift extends the
// selection); a double click selects the word; dragging selects.
void TCustomRichEdit::MouseSelect(TPoint Pos, bool Extend, bool Double) {
  if (!Focused() && CanFocus()) SetFocus();
  const int pos = CharFromPos(Pos);
  if (Double) {
    QTextCursor cursor(FDocument->Document());
    cursor.setPosition(pos);
    cursor.select(QTextCursor::WordUnderCursor);
    SetSelection(cursor.anchor(), cursor.position());
    return;
  }
  MoveCaret(pos, Extend);
  FSelecting = true;
}

// A press or release on a link reports the link's range.
void TCustomRichEdit::ReportLink(unsigned Msg, TPoint Pos) {
  if (!FAutoURLDetect) return;
  int pos = CharFromPos(Pos);
  // The caret position nearest the point lies after the character under it when the point
  // is in that character's right half.
  if (pos > 0 && PosFromChar(pos).X > Pos.X) --pos;
  const TCharRange link = LinkAt(pos);
  if (link.Min >= 0) DoLinkNotify(Msg, link);
}

void TCustomRichEdit::DoLinkNotify(unsigned Msg, const TCharRange& Range) {
  if (OnLinkNotify) OnLinkNotify(this, Msg, Range);
}

std::vector<TCharRange> LinksIn(const QString& Text) {
  static const QRegularExpression url(
      QStringLiteral(R"((?:https?://|ftp://|file://|mailto:|news:|www\.)[^\s<>"]+)"),
      QRegularExpression::CaseInsensitiveOption);
  std::vector<TCharRange> links;
  for (auto it = url.globalMatch(Text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    int end = static_cast<int>(match.capturedEnd());
    // Punctuation that ends a sentence is not part of the link.
    while (end > match.capturedStart() + 1 && QStringLiteral(".,;:!?)'").contains(Text[end - 1]))
      --end;
    links.push_back({static_cast<int>(match.capturedStart()), end});
  }
  return links;
}

TCharRange TCustomRichEdit::LinkAt(int Pos) const {
  const QTextBlock block = FDocument->Document()->findBlock(Pos);
  const int offset = Pos - block.position();
  for (const TCharRange& link : LinksIn(block.text()))
    if (offset >= link.Min && offset < link.Max)
      return {block.position() + link.Min, block.position() + link.Max};
  return {-1, -1};
}

// --- Clipboard -----------------------------------------------------------------------------

void TCustomRichEdit::CopyToClipboard() {
  if (FAnchor == FCaret) return;
  TMemoryStream rich;
  SaveSelectionToStream(&rich);
  Clipboard()->SetAsRichText(std::string(rich.Bytes().begin(), rich.Bytes().end()), SelText());
}

void TCustomRichEdit::CutToClipboard() {
  if (FReadOnly || FAnchor == FCaret) return;
  CopyToClipboard();
  ClearSelection();
}

// Rich text when the clipboard has it and the control is not in PlainText mode, else text.
void TCustomRichEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  if (!FPlainText && Clipboard()->HasRichText()) {
    const std::string rich = Clipboard()->AsRichText();
    TMemoryStream stream;
    stream.WriteBuffer(rich.data(), static_cast<int64_t>(rich.size()));
    stream.SetPosition(0);
    LoadSelectionFromStream(&stream);
    return;
  }
  if (Clipboard()->HasFormat(CF_TEXT)) InsertText(Clipboard()->AsText(), false);
}

// A picture on the clipboard is no paste for the control, even with text beside it.
bool TCustomRichEdit::CanPaste() const {
  if (Clipboard()->HasFormat(CF_BITMAP)) return false;
  return Clipboard()->HasRichText() || Clipboard()->HasFormat(CF_TEXT);
}

// --- Undo ----------------------------------------------------------------------------------

void TCustomRichEdit::Undo() {
  if (FReadOnly || !CanUndo()) return;
  UserEdit([this](QTextCursor& Cursor) {
    FDocument->Document()->undo(&Cursor);
    Cursor.clearSelection();
  });
}

void TCustomRichEdit::Redo() {
  if (FReadOnly || !CanRedo()) return;
  UserEdit([this](QTextCursor& Cursor) {
    FDocument->Document()->redo(&Cursor);
    Cursor.clearSelection();
  });
}

bool TCustomRichEdit::CanUndo() const { return FDocument->Document()->isUndoAvailable(); }

bool TCustomRichEdit::CanRedo() const { return FDocument->Document()->isRedoAvailable(); }

void TCustomRichEdit::ClearUndo() { FDocument->Document()->clearUndoRedoStacks(); }

// --- Find ----------------------------------------------------------------------------------

int TCustomRichEdit::FindText(const std::string& SearchStr, int StartPos, int Length,
                              TSearchTypes Options) const {
  if (SearchStr.empty()) return -1;
  QTextDocument::FindFlags flags;
  if (Options.Contains(stMatchCase)) flags |= QTextDocument::FindCaseSensitively;
  if (Options.Contains(stWholeWord)) flags |= QTextDocument::FindWholeWords;
  const int start = std::clamp(StartPos, 0, GetTextLen());
  const QTextCursor found =
      FDocument->Document()->find(QString::fromStdString(SearchStr), start, flags);
  if (found.isNull() || found.selectionEnd() > StartPos + Length) return -1;
  return found.selectionStart();
}
