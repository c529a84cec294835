#pragma once
// The system clipboard, for pictures, plain text and text under other MIME types. A graphic or
// picture assigned to it goes on the clipboard as an image; assigning the clipboard to a bitmap or
// picture reads it back.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Persistent.h"

enum : uint16_t { CF_TEXT = 1, CF_BITMAP = 2 };

class TClipboard : public TPersistent {
  FW_CLASS(TClipboard, TPersistent)
 public:
  bool HasFormat(uint16_t Format) const;
  // Puts a TGraphic or a TPicture's graphic on the clipboard as an image.
  void Assign(TPersistent* Source) override;
  std::string AsText() const;
  void SetAsText(const std::string& Value);
  // Rich text ("text/rtf") with its plain text beside it, for the editors that read either.
  bool HasRichText() const;
  std::string AsRichText() const;
  void SetAsRichText(const std::string& RichText, const std::string& PlainText);
  // Plain text and, beside it, each (MIME type, bytes) pair, all in one change of the
  // clipboard, so that a reader takes the form it understands best.
  void SetFormats(const std::string& PlainText,
                  const std::vector<std::pair<std::string, std::string>>& Formats);
  // The bytes held under a MIME type; empty when there are none.
  std::string AsFormat(const std::string& MimeType) const;
  void Clear();

 protected:
  // Fills a TBitmap (24 bits) or a TPicture's bitmap with the clipboard image; raises
  // EInvalidGraphic when the clipboard holds none.
  void AssignTo(TPersistent* Dest) override;
};

// The process's clipboard object.
TClipboard* Clipboard();
