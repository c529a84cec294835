// Any text as a table filter: the compiler answers with a buffer or a refusal (a conversion
// error for a constant counts as one), a buffer is exactly as long as its header says and
// decodes back into a tree, and the tree evaluates on a row without a fault.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataaccess/wwFilterCodec.h"
#include "framework/Exceptions.h"
#include "framework/db/FilterExpression.h"

namespace {

const std::vector<TFieldDef> Fields = {
    {"State", ftString, 2},       {"Amount", ftInteger, 0},
    {"Small", ftSmallint, 0},     {"Paid", ftBoolean, 0},
    {"Price", ftFloat, 0},        {"Cost", ftBCD, 2},
    {"Day", ftDate, 0},           {"At", ftTime, 0},
    {"Stamp", ftDateTime, 0},     {"Note", ftMemo, 0},
    {"First Name", ftString, 20},
};

const TRecordValues Row = {"CA", 150, 7, true, 2.5, 20.5, 37986.0, 0.5, 37986.25, "memo", "Jo"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  std::string warning;
  std::optional<TwwFilterBuffer> buffer;
  try {
    buffer = CompileFilter(text, Fields, warning);
  } catch (const EConvertError&) {
    return 0;
  }
  if (!buffer) return 0;
  const size_t size = static_cast<size_t>((*buffer)[2] | (*buffer)[3] << 8);
  if (size != buffer->size()) std::abort();
  std::unique_ptr<TFilterNode> tree = DecodeFilterExpression(*buffer);
  if (!tree) std::abort();
  try {
    tree->Bind(Fields);
  } catch (const EDatabaseError&) {
    return 0;  // a value read as a field name that the table does not have
  }
  tree->Accepts(Row);
  return 0;
}
