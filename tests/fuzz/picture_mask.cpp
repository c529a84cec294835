// Any mask against any text: the validator answers every call with one of its results and
// never shortens a text it accepts. The first line is the mask, the rest the text; the
// first byte also chooses auto-fill.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inspector/wwPictureMask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const size_t lineEnd = input.find('\n');
  const std::string mask(input.substr(0, lineEnd));
  const std::string text(lineEnd == std::string_view::npos ? "" : input.substr(lineEnd + 1));
  const bool autoFill = Size > 0 && (Data[0] & 1);

  TwwPictureValidator validator(mask, autoFill);
  std::string applied = text;
  const TwwPicResult result = validator.ApplyPicture(applied, autoFill);
  if (result > prSyntax) std::abort();
  if ((result == prComplete || result == prIncomplete) && applied.size() < text.size()) std::abort();
  std::string typed = text;
  validator.IsValidInput(typed, !autoFill);
  validator.IsValid(text);
  return 0;
}
