#pragma once
// The message a data grid or an inspector sends to the hidden rich edit it reads rich-text
// cells through: WParam the BLOB field of the drawn record, LParam the blocks to read (0: the
// whole text). The rich edit then holds the field's text; the cell shows it as plain text.

#include "framework/MessageQueue.h"

// Blocks read of a rich-text cell's field unless the grid reads rich text whole.
inline constexpr int RichTextCellChunkLimit = 2;

inline unsigned RichTextCellMessage() {
  static const unsigned message = RegisterWindowMessage("wwRichTextCell");
  return message;
}
