// Any bytes as the streamed form of a rich edit control: they are read, or reading stops with
// a stream error; nothing else escapes. What was read writes out and reads back to the same
// text and the same published settings.

#include <cstdint>
#include <cstdlib>

#include "dataaccess/wwRichEdit.h"
#include "framework/Exceptions.h"
#include "framework/Filer.h"
#include "framework/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TMemoryStream input;
  input.WriteBuffer(Data, static_cast<int64_t>(Size));
  input.SetPosition(0);
  TwwCustomRichEdit edit(nullptr);
  try {
    TReader(&input).ReadComponent(&edit);
  } catch (const EStreamError&) {
    return 0;
  }
  TMemoryStream written;
  TWriter(&written).WriteComponent(&edit);
  written.SetPosition(0);
  TwwCustomRichEdit copy(nullptr);
  TReader(&written).ReadComponent(&copy);
  if (copy.Text() != edit.Text() || copy.ScrollBars() != edit.ScrollBars() ||
      copy.RichEditVersion() != 2)
    std::abort();
  return 0;
}
