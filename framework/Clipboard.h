#pragma once
// The system clipboard, for pictures and plain text. A graphic or picture assigned to it goes
// on the clipboard as an image; assigning the clipboard to a bitmap or picture reads it back.

#include <cstdint>
#include <string>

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
  void Clear();

 protected:
  // Fills a TBitmap (24 bits) or a TPicture's bitmap with the clipboard image; raises
  // EInvalidGraphic when the clipboard holds none.
  void AssignTo(TPersistent* Dest) override;
};

// The process's clipboard object.
TClipboard* Clipboard();
