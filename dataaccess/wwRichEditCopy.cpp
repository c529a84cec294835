// TwwCustomRichEdit: the copy of rich content into another control, the temporary files it
// may go through, and printing through a word processor.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "dataaccess/wwRichEdit.h"
#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/ScopeExit.h"
#include "inspector/wwIntl.h"

namespace {

// Copies the formatted text of one rich edit control into another by saving the source's lines and
// loading the result into the destination's. The data goes through memory or, when the source has
// CopyThroughFile set, through a temporary file that is deleted afterwards. Both routes use this
// helper, which names the base class so that the framework's own lines object answers.
TStrings* PlatformLinesOf(TCustomRichEdit* Edit) { return Edit->TCustomRichEdit::Lines(); }

}  // namespace

bool TwwCustomRichEdit::CopyRichContent(TwwCustomRichEdit* Source, TWinControl* Dest) {
  auto* dest = dynamic_cast<TCustomRichEdit*>(Dest);
  if (!Source || !dest) return false;
  const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  const bool notify = Source->ChangeNotify();
  Source->SetChangeNotify(false);
  TScopeExit restore([Source, cursor, notify] {
    Source->SetChangeNotify(notify);
    if (Screen) Screen->SetCursor(cursor);
  });
  // Saving before the field's content is loaded would copy whatever the control held until then.
  if (Source->GetBoundField() && !Source->IsContentLoaded()) Source->LoadFieldContent();
  if (Source->CopyThroughFile) {
    std::string fileName;
    if (!MakeTempFileName(fileName)) {
      ShowMessage("Fail to create temporary file.");
      return false;
    }
    // Removes the file however the block is left, also when saving or loading throws.
    TScopeExit remove([&fileName] { std::remove(fileName.c_str()); });
    PlatformLinesOf(Source)->SaveToFile(fileName);
    PlatformLinesOf(dest)->LoadFromFile(fileName);
    return true;
  }
  TwwRichMemoryStream stream;
  PlatformLinesOf(Source)->SaveToStream(&stream);
  // Saving leaves the position at the end, where a load would find nothing to read.
  stream.SetPosition(0);
  PlatformLinesOf(dest)->LoadFromStream(&stream);
  return true;
}

bool TwwCustomRichEdit::MakeTempFileName(std::string& Name) {
  Name.clear();
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return false;
  std::string pattern = (folder / "_WWXXXXXX").string();
  // Replaces the X's in place and creates the file, so the name is already taken when the caller
  // writes to it.
  const int file = mkstemp(pattern.data());
  if (file < 0) return false;
  close(file);
  Name = pattern;
  return true;
}

bool TwwCustomRichEdit::PrintThroughWord(const std::string&) {
  MessageBox(GlobalIntl()->UserMessages()->RichEditMSWordNotFound, Application->Title(),
             MB_ICONINFORMATION | MB_OK);
  return false;
}
