// The rich-edit control's text, selection, lines and content streams.

#include "framework/RichEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "framework/ControlLayout.h"
#include "framework/RichText.h"
#include "framework/internal/RichTextStream.h"

namespace {

// The document's text of a range with paragraph ends as CR LF.
std::string TextWithCrLf(QString Text) {
  Text.replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
  return Text.toStdString();
}

std::string RemainingBytes(TStream* Stream) {
  std::string data(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
  Stream->ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  return data;
}

}  // namespace

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TWinControl(AOwner),
      FDocument(std::make_unique<TRichTextDocument>()),
      FLines(std::make_unique<TRichEditStrings>(this)),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes>(this)),
      FDefaultFormat(std::make_unique<QTextCharFormat>()) {
  ControlStyle = {csClickEvents, csDoubleClicks, csFramed, csCaptureMouse};
  SetBounds(Left(), Top(), 185, 89);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetCursor(crIBeam);
  QTextDocument* document = FDocument->Document();
  document->setDocumentMargin(0);
  // The document tells of changes only once it has a layout; it then tells before laying out.
  document->documentLayout();
  QObject::connect(document, &QTextDocument::contentsChange, document,
                   [this](int From, int, int Added) { WatchLongRuns(From, Added); });
  FDefAttributes->Assign(Font());
  UpdateLayoutWidth();
}

// Defined here because the unique_ptr members need the full types of the document and the formats
// to delete them, and the header only declares those.
TCustomRichEdit::~TCustomRichEdit() = default;

// --- Text and selection --------------------------------------------------------------------

std::string TCustomRichEdit::Text() const {
  return TextWithCrLf(FDocument->Document()->toRawText());
}

int TCustomRichEdit::GetTextLen() const { return FDocument->Length(); }

std::string TCustomRichEdit::GetTextRange(int Start, int End) const {
  QTextCursor cursor(FDocument->Document());
  cursor.setPosition(std::clamp(Start, 0, GetTextLen()));
  cursor.setPosition(std::clamp(End, 0, GetTextLen()), QTextCursor::KeepAnchor);
  return TextWithCrLf(cursor.selectedText());
}

void TCustomRichEdit::SetText(const std::string& Value) {
  Load([&] {
    QTextCursor cursor(FDocument->Document());
    FDocument->Document()->clear();
    ReadPlainText(cursor, Value);
  });
}

// The caret may stand before the anchor: with anchor 8 and caret 3 the selection starts at 3 and
// is 5 long.
int TCustomRichEdit::SelStart() const { return std::min(FAnchor, FCaret); }

void TCustomRichEdit::SetSelStart(int Value) { SetSelection(Value, Value); }

int TCustomRichEdit::SelLength() const { return std::abs(FCaret - FAnchor); }

// Call it after SetSelStart, which collapses the selection and so discards the length.
void TCustomRichEdit::SetSelLength(int Value) {
  SetSelection(SelStart(), SelStart() + std::max(Value, 0));
}

std::string TCustomRichEdit::SelText() const {
  return GetTextRange(SelStart(), SelStart() + SelLength());
}

void TCustomRichEdit::SetSelText(const std::string& Value) { InsertText(Value, false); }

void TCustomRichEdit::SelectAll() { SetSelection(0, GetTextLen()); }

void TCustomRichEdit::ClearSelection() {
  if (FReadOnly || FAnchor == FCaret) return;
  UserEdit([](QTextCursor& Cursor) { Cursor.removeSelectedText(); });
}

// Goes through Load, so unlike ClearSelection it ignores ReadOnly, cannot be undone and fires no
// OnChange.
void TCustomRichEdit::Clear() { SetText(""); }

// A cursor over the selection: anchor at its anchor, position at the caret.
QTextCursor TCustomRichEdit::SelectionCursor() const {
  QTextCursor cursor(FDocument->Document());
  cursor.setPosition(FAnchor);
  cursor.setPosition(FCaret, QTextCursor::KeepAnchor);
  return cursor;
}

void TCustomRichEdit::SetSelection(int Anchor, int Caret) {
  const int length = GetTextLen();
  Anchor = std::clamp(Anchor, 0, length);
  Caret = std::clamp(Caret, 0, length);
  // An unchanged selection returns early and so keeps a pending typing format; a real move drops
  // it below.
  if (Anchor == FAnchor && Caret == FCaret) return;
  FAnchor = Anchor;
  FCaret = Caret;
  FTypingFormat.reset();
  ScrollCaretIntoView();
  Invalidate();
  SelectionChange();
}

// --- Changes -------------------------------------------------------------------------------

int TCustomRichEdit::RoomFor(int Inserting) const {
  if (FMaxLength == 0) return Inserting;
  // The selection is about to be replaced, so it does not count. With a limit of 10, a text of 8
  // and 3 selected, 5 are kept and 5 more may come in; when the kept text is already over the
  // limit the answer is 0.
  const int kept = GetTextLen() - SelLength();
  return std::clamp(FMaxLength - kept, 0, Inserting);
}

void TCustomRichEdit::InsertText(const std::string& Value, bool Typing) {
  if (FReadOnly) return;
  QString text = QString::fromStdString(Value);
  // CR LF goes first, or its CR would become a second paragraph end. Each end is then a single
  // character, which is how MaxLength counts it when the text is cut.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  text.truncate(RoomFor(static_cast<int>(text.size())));
  // With a selection, empty text goes on and just deletes the selected characters.
  if (text.isEmpty() && FAnchor == FCaret) return;
  const QTextCharFormat typing = FTypingFormat ? *FTypingFormat : QTextCharFormat();
  const bool useTyping = FTypingFormat != nullptr;
  UserEdit([&](QTextCursor& Cursor) {
    // Typed characters join the step before them in the undo; anything else is a step.
    if (!Typing) Cursor.beginEditBlock();
    if (useTyping)
      Cursor.insertText(text, typing);
    else
      Cursor.insertText(text);
    if (!Typing) Cursor.endEditBlock();
  });
}

// Runs Edit on a cursor over the selection, then takes anchor and caret back from that cursor,
// because the edit may have moved them. This comes before DocumentChanged, so an OnChange handler
// already sees the new selection; OnSelectionChange follows even if the positions stay the same.
void TCustomRichEdit::UserEdit(const std::function<void(QTextCursor&)>& Edit) {
  QTextCursor cursor = SelectionCursor();
  Edit(cursor);
  FAnchor = cursor.anchor();
  FCaret = cursor.position();
  FTypingFormat.reset();
  DocumentChanged();
  ScrollCaretIntoView();
  SelectionChange();
}

void TCustomRichEdit::DocumentChanged() {
  Invalidate();
  // Without notification the change is still repainted, but Modified stays as it was. Otherwise
  // Modified is set before Change, so that an OnChange handler can read it or clear it.
  if (!FChangeNotify) return;
  FModified = true;
  Change();
}

// Turns notification off around Loader, then resets what referred to the old content: undo steps,
// selection, scroll position, typing format and the layout kept for FormatRange. The earlier
// notification setting comes back, so one that a caller had switched off stays off.
// OnSelectionChange fires even if the caret was already at the start.
void TCustomRichEdit::Load(const std::function<void()>& Loader) {
  const bool notify = std::exchange(FChangeNotify, false);
  try {
    Loader();
  } catch (...) {
    // Put back here too, or a failed load would leave later edits without notification.
    FChangeNotify = notify;
    throw;
  }
  FChangeNotify = notify;
  FDocument->Document()->clearUndoRedoStacks();
  FModified = false;
  FAnchor = FCaret = 0;
  FScrollTop = 0;
  FScrollLeft = 0;
  FTypingFormat.reset();
  ReleaseFormatRange();
  Invalidate();
  SelectionChange();
}

void TCustomRichEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}

// --- Properties ----------------------------------------------------------------------------

void TCustomRichEdit::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
}

void TCustomRichEdit::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  // VertBarShown reads FScrollBars, so the field is set before the strip is worked out; the layout
  // width is updated last, once the strip is in place.
  FScrollBars = Value;
  SetNonClientLeft(VertScrollBarStrip(this, VertBarShown()));
  UpdateLayoutWidth();
}

void TCustomRichEdit::CMBiDiModeChanged(TMessage& Message) {
  SetNonClientLeft(VertScrollBarStrip(this, VertBarShown()));
  TWinControl::CMBiDiModeChanged(Message);
}

void TCustomRichEdit::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  UpdateLayoutWidth();
}

void TCustomRichEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  Invalidate();
}

void TCustomRichEdit::SetAutoURLDetect(bool Value) {
  if (Value == FAutoURLDetect) return;
  FAutoURLDetect = Value;
  Invalidate();
}

// --- Content streams -----------------------------------------------------------------------

void TCustomRichEdit::LoadFromStream(TStream* Stream) {
  Load([&] {
    if (FPlainText)
      FDocument->LoadPlainTextFromStream(Stream);
    else
      FDocument->LoadFromStream(Stream);
  });
}

void TCustomRichEdit::SaveToStream(TStream* Stream) const {
  if (FPlainText)
    FDocument->SavePlainTextToStream(Stream);
  else
    FDocument->SaveToStream(Stream);
}

void TCustomRichEdit::SaveSelectionToStream(TStream* Stream) const {
  FDocument->SaveSelectionToStream(Stream, SelStart(), SelLength());
}

void TCustomRichEdit::LoadSelectionFromStream(TStream* Stream) {
  if (FReadOnly) return;
  // Read in full before the edit starts, so a read that throws leaves the document untouched.
  const std::string data = RemainingBytes(Stream);
  UserEdit([&](QTextCursor& Cursor) {
    if (FPlainText)
      ReadPlainText(Cursor, data);
    else
      ReadRichText(Cursor, data, false);
  });
}

// --- Lines ---------------------------------------------------------------------------------

int TRichEditStrings::Count() const {
  const QTextDocument* document = FRichEdit->FDocument->Document();
  const int blocks = document->blockCount();
  // A block's length counts its end, so 1 means empty. The text "a" CR LF has two blocks and one
  // line; an empty document has one block and no lines.
  return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

std::string TRichEditStrings::Get(int Index) const {
  if (Index < 0 || Index >= Count()) return "";
  return FRichEdit->FDocument->Document()->findBlockByNumber(Index).text().toStdString();
}

void TRichEditStrings::Put(int Index, const std::string& S) {
  if (Index < 0 || Index >= Count() || Get(Index) == S) return;
  const QTextBlock block = FRichEdit->FDocument->Document()->findBlockByNumber(Index);
  // The length counts the paragraph end, and the minus 1 keeps that out of the selection, so the
  // paragraph is not joined to the next one.
  FRichEdit->SetSelection(block.position(), block.position() + block.length() - 1);
  FRichEdit->InsertText(S, false);
}

// A line goes in before line Index; past the last line it starts a new paragraph at the end.
void TRichEditStrings::Insert(int Index, const std::string& S) {
  if (Index < 0 || Index > Count()) return;
  // When Index equals Count there may still be an empty last block. For "a" CR LF and index 1 that
  // block is found, and S goes into it with an end after it; for "a" alone there is none, so a
  // paragraph end goes in before S.
  const QTextBlock block = FRichEdit->FDocument->Document()->findBlockByNumber(Index);
  if (block.isValid()) {
    FRichEdit->SetSelStart(block.position());
    FRichEdit->InsertText(S + "\r\n", false);
  } else {
    FRichEdit->SetSelStart(FRichEdit->GetTextLen());
    FRichEdit->InsertText("\r\n" + S, false);
  }
}

// The paragraph goes with its end; the last one with the end before it.
void TRichEditStrings::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  const QTextBlock block = FRichEdit->FDocument->Document()->findBlockByNumber(Index);
  int from = block.position();
  int to = block.position() + block.length();
  if (to > FRichEdit->GetTextLen()) {
    to = FRichEdit->GetTextLen();
    from = std::max(from - 1, 0);
  }
  FRichEdit->SetSelection(from, to);
  FRichEdit->UserEdit([](QTextCursor& Cursor) { Cursor.removeSelectedText(); });
}

void TRichEditStrings::Clear() { FRichEdit->Clear(); }

void TRichEditStrings::SetText(const std::string& Value) { FRichEdit->SetText(Value); }

void TRichEditStrings::LoadFromStream(TStream* Stream) { FRichEdit->LoadFromStream(Stream); }

void TRichEditStrings::SaveToStream(TStream* Stream) { FRichEdit->SaveToStream(Stream); }

// Changes made under the lock were not painted, so releasing it has to invalidate the control.
void TRichEditStrings::SetUpdateState(bool Updating) {
  FRichEdit->Perform(WM_SETREDRAW, Updating ? 0 : 1, 0);
  if (!Updating) FRichEdit->Invalidate();
}
