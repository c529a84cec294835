#pragma once
// The rich-text stream format over a text document: the reader that inserts a stream at a
// cursor and the writer of a range, with the properties they keep in the document's formats.

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <string>
#include <string_view>

// An embedded object or picture this program cannot show is kept as one U+FFFC character whose
// format holds the object's group, written back byte for byte.
constexpr int RichOpaqueObjectType = QTextFormat::UserObject + 77;
constexpr int RichOpaqueGroupProperty = QTextFormat::UserProperty + 770;
// The character set a run's font was declared with (\fcharset).
constexpr int RichCharsetProperty = QTextFormat::UserProperty + 771;

// Data in the rich-text format begins with "{\rtf"; anything else is plain text.
bool IsRichText(std::string_view Data);

// Replaces the cursor's selection with the data (the cursor ends after it), rich or plain text by
// IsRichText. With WholeDocument the last paragraph takes the format the data gives it, as a
// paragraph ended in the data does; otherwise it joins the paragraph it was inserted into.
void ReadRichText(QTextCursor& Cursor, std::string_view Data, bool WholeDocument);
// Replaces the cursor's selection with plain text (UTF-8, each line a paragraph).
void ReadPlainText(QTextCursor& Cursor, std::string_view Data);

// The range [From, To) of the document as rich text.
std::string WriteRichText(const QTextDocument& Document, int From, int To);
