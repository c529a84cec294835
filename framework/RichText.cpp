// The rich-text document: a text document read and written through the rich-text stream.

#include "framework/RichText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string>

#include "framework/internal/QtApplication.h"
#include "framework/internal/RichTextStream.h"

namespace {

// Reads from the current position, not from the start, and leaves the stream at its end. With
// nothing left the result is empty.
std::string RestOfStream(TStream* Stream) {
  std::string data(static_cast<size_t>(Stream->Size() - Stream->Position()), '\0');
  Stream->ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  return data;
}

void WriteText(TStream* Stream, const std::string& Data) {
  Stream->WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
}

// A whole load is no edit to undo, and would keep a copy of the old content if it were.
template <class TRead>
void ReplaceContent(QTextDocument& Document, TRead&& Read) {
  // Switching undo off also drops the undo steps of the old content. The former setting comes back
  // once the new content is in.
  const bool undo = Document.isUndoRedoEnabled();
  Document.setUndoRedoEnabled(false);
  Document.clear();
  QTextCursor cursor(&Document);
  Read(cursor);
  Document.setUndoRedoEnabled(undo);
  Document.setModified(false);
}

}  // namespace

// Fonts need the application object.
TRichTextDocument::TRichTextDocument() {
  EnsureQtApplication();
  FDocument = std::make_unique<QTextDocument>();
}

// Defined here because the header only declares QTextDocument, and deleting it through the
// unique_ptr needs the full type.
TRichTextDocument::~TRichTextDocument() = default;

void TRichTextDocument::LoadFromStream(TStream* Stream) {
  // The stream is read before the old content is cleared, so a stream that raises leaves the
  // document as it was.
  const std::string data = RestOfStream(Stream);
  ReplaceContent(*FDocument, [&](QTextCursor& Cursor) { ReadRichText(Cursor, data, true); });
}

void TRichTextDocument::SaveToStream(TStream* Stream) const {
  WriteText(Stream, WriteRichText(*FDocument, 0, Length()));
}

void TRichTextDocument::LoadPlainTextFromStream(TStream* Stream) {
  const std::string data = RestOfStream(Stream);
  ReplaceContent(*FDocument, [&](QTextCursor& Cursor) { ReadPlainText(Cursor, data); });
}

void TRichTextDocument::SavePlainTextToStream(TStream* Stream) const {
  WriteText(Stream, FDocument->toPlainText().toStdString());
}

void TRichTextDocument::LoadSelectionFromStream(TStream* Stream, int SelStart, int SelLength) {
  const std::string data = RestOfStream(Stream);
  QTextCursor cursor(FDocument.get());
  // Both ends are clamped, so a range wholly past the text becomes an insertion at its end. Unlike
  // a whole load, this leaves the undo setting alone.
  cursor.setPosition(std::clamp(SelStart, 0, Length()));
  cursor.setPosition(std::clamp(SelStart + SelLength, 0, Length()), QTextCursor::KeepAnchor);
  ReadRichText(cursor, data, false);
}

void TRichTextDocument::SaveSelectionToStream(TStream* Stream, int SelStart, int SelLength) const {
  // A negative length reaches backwards: start 10 with length -4 gives the range 6 to 10.
  const int from = std::clamp(std::min(SelStart, SelStart + SelLength), 0, Length());
  const int to = std::clamp(std::max(SelStart, SelStart + SelLength), 0, Length());
  WriteText(Stream, WriteRichText(*FDocument, from, to));
}

std::string TRichTextDocument::Text() const {
  // The raw text is used because toPlainText would also turn no-break spaces into plain ones.
  QString text = FDocument->toRawText();
  text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
  return text.toStdString();
}

// characterCount includes the end of the last paragraph, so an empty document gives 1 - 1 = 0.
int TRichTextDocument::Length() const { return FDocument->characterCount() - 1; }

void TRichTextDocument::Clear() { FDocument->clear(); }
