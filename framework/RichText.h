#pragma once
// A rich-text document, the content of the rich-edit control: text with character and
// paragraph formats and embedded objects, read from and written to the rich-text stream format
// as a whole or as a selected range.
//
// Positions count the document's characters: each character of the text, each paragraph end
// and each embedded object is one. Text() counts the same way as long as it holds only
// characters of the basic plane.

#include <memory>
#include <string>

#include "framework/Stream.h"

class QTextDocument;

class TRichTextDocument {
 public:
  TRichTextDocument();
  ~TRichTextDocument();
  TRichTextDocument(const TRichTextDocument&) = delete;
  TRichTextDocument& operator=(const TRichTextDocument&) = delete;

  // Replaces the content with the stream's rest: rich text when it begins with "{\rtf",
  // otherwise plain text (UTF-8, each line a paragraph). Damaged or hostile rich text loads
  // what can be read; nothing raises but the stream itself.
  void LoadFromStream(TStream* Stream);
  // Writes the whole content as rich text.
  void SaveToStream(TStream* Stream) const;
  // The same as plain text, for the control's PlainText mode.
  void LoadPlainTextFromStream(TStream* Stream);
  void SavePlainTextToStream(TStream* Stream) const;

  // Replaces the range with the stream's content (rich or plain as above); an empty range
  // inserts at that position. The content's last paragraph, when not ended, joins the text
  // after the range.
  void LoadSelectionFromStream(TStream* Stream, int SelStart, int SelLength);
  // Writes the range as rich text; a paragraph end inside the range is written as one.
  void SaveSelectionToStream(TStream* Stream, int SelStart, int SelLength) const;

  // The text, paragraphs separated by "\n", embedded objects as U+FFFC.
  std::string Text() const;
  // The number of positions, the end of the last paragraph not counted.
  int Length() const;
  void Clear();

  // The text document behind it, for the controls that show and edit it.
  QTextDocument* Document() const { return FDocument.get(); }

 private:
  std::unique_ptr<QTextDocument> FDocument;
};
