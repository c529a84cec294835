// Writing the parsed filter into the engine's buffer: nodes post-order from the end of the node
// area downward, so the root sits at offset 0, and their names and constants into the literal
// area in the same order.

#include <cmath>
#include <cstring>

#include "dataaccess/wwFilterCodec.h"
#include "dataaccess/wwFilterGrammar.h"
#include "framework/Exceptions.h"
#include "framework/SysUtils.h"
#include "inspector/wwDateTimeText.h"

namespace {

// Gives the exact number of records Write will produce, which the writer needs beforehand to place
// the literal area. The recursion is as deep as the tree, which FilterMaxNodes limits.
int CountNodes(const TNode* Node) {
  return Node ? 1 + CountNodes(Node->FLeft.get()) + CountNodes(Node->FRight.get()) : 0;
}

int32_t OperatorCode(const std::string& Text) {
  static const struct {
    const char* Text;
    int32_t Code;
  } codes[] = {{"=", 3},    {"<>", 4},  {">", 5},  {"<", 6},  {">=", 7}, {"<=", 8},
               {"AND", 10}, {"OR", 11}, {"+", 16}, {"-", 15}, {"*", 18}, {"/", 19}};
  // The parser accepts AND and OR in any case and keeps the text as typed, so it is folded here
  // before the lookup.
  const std::string upper = UpperCase(Text);
  for (const auto& entry : codes)
    if (upper == entry.Text) return entry.Code;
  return 0;
}

// A quoted constant loses its quotes; any other keeps its text (blanks after it are never part
// of a token).
std::string ConstantText(const TNode& Node) {
  const std::string& text = Node.FText;
  switch (Node.FConstType) {
    case ctString:
    case ctTimeStamp:
    case ctDate:
    case ctTime:
    case ctBoolean:
      // Only the enclosing quotes go: "CA" with its quotes is four characters long, and the two
      // from index 1 remain.
      if (!text.empty() && text[0] == '"')
        return text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
      return text;
    default: return text;
  }
}

// Never returns, so the callers below can convert the text right after their test.
[[noreturn]] void NotA(const std::string& Text, const char* What) {
  throw EConvertError("'" + Text + "' is not a valid " + What);
}

TDateTime DateOfText(const std::string& Text) {
  if (!IsDateText(Text)) NotA(Text, "date");
  return DateTextToValue(Text);
}

TDateTime TimeOfText(const std::string& Text) {
  if (!IsTimeText(Text)) NotA(Text, "time");
  return TimeTextToValue(Text);
}

// A text with a blank is a date and a time, else a date alone.
TDateTime TimeStampOfText(const std::string& Text) {
  if (Text.find(' ') == std::string::npos) return DateOfText(Text);
  if (!IsDateTimeText(Text)) NotA(Text, "date and time");
  return DateTimeTextToValue(Text);
}

// Fills one buffer from both directions: records move down from FLiteralStart while literals grow
// up from it. NodeCount must match the tree passed to Write, and Write has to succeed once before
// Finish is called.
class TwwFilterWriter {
 public:
  explicit TwwFilterWriter(int NodeCount)
      : FNodeCount(NodeCount),
        FLiteralStart(FilterHeaderSize + FilterNodeSize * NodeCount),
        FBuffer(static_cast<size_t>(FLiteralStart + FilterLiteralAreaSize), 0),
        FSlot(FLiteralStart) {}

  // False when the literals do not fit their area.
  bool Write(TNode& Node);
  TwwFilterBuffer Finish();

 private:
  bool WriteOperand(TNode& Node, size_t Record);
  bool WriteConstant(TNode& Node, size_t Record);
  // The literal's offset in the literal area, or -1 when it does not fit.
  int AppendLiteral(const void* Data, size_t Size);

  int FNodeCount;
  int FLiteralStart;
  TwwFilterBuffer FBuffer;
  int FSlot;
  int FLiteralSize = 0;
  int FFieldCount = 0;
};

// Takes a slot only after both subtrees have theirs, which places every child above its parent, as
// the reader demands. For A = 1 the slots start at 52: A gets offset 28, the constant 14 and the
// root 0.
bool TwwFilterWriter::Write(TNode& Node) {
  if (Node.FLeft && !Write(*Node.FLeft)) return false;
  if (Node.FRight && !Write(*Node.FRight)) return false;
  FSlot -= FilterNodeSize;
  Node.FOffset = FSlot - FilterHeaderSize;
  const size_t record = static_cast<size_t>(FSlot);
  if (Node.FKind == nkOperand) return WriteOperand(Node, record);
  PutInt32(FBuffer, record, FilterOperatorNode);
  PutInt32(FBuffer, record + 4, OperatorCode(Node.FText));
  // Both children exist for every operator that MakeNode builds, and the calls above have just set
  // their offsets.
  PutInt16(FBuffer, record + 8, Node.FLeft->FOffset);
  PutInt16(FBuffer, record + 10, Node.FRight->FOffset);
  return true;
}

bool TwwFilterWriter::WriteOperand(TNode& Node, size_t Record) {
  if (Node.FConstType != ctFieldReference) return WriteConstant(Node, Record);
  // The extra byte is the ending zero, which is the reader's only sign of where the name stops.
  const int offset = AppendLiteral(Node.FText.c_str(), Node.FText.size() + 1);
  if (offset < 0) return false;
  PutInt32(FBuffer, Record, FilterFieldNode);
  PutInt32(FBuffer, Record + 4, FilterFieldCode);
  // Numbers references from 1, not distinct fields: a field named twice gets two numbers and two
  // copies of its name.
  PutInt16(FBuffer, Record + 8, ++FFieldCount);
  PutInt16(FBuffer, Record + 10, offset);
  return true;
}

// Converts the text before anything is stored for this node, so a conversion error leaves the
// buffer to be dropped with the writer.
bool TwwFilterWriter::WriteConstant(TNode& Node, size_t Record) {
  const std::string text = ConstantText(Node);
  TwwFilterLiteral literal = {etString, {}};
  switch (Node.FConstType) {
    case ctString: literal = StringLiteral(text.substr(0, 255)); break;
    case ctFloat: literal = FloatLiteral(StrToFloat(text)); break;
    case ctTimeStamp: literal = TimeStampLiteral(TimeStampOfText(text)); break;
    case ctDate: literal = DateLiteral(DateOfText(text)); break;
    case ctTime: literal = TimeLiteral(TimeOfText(text)); break;
    case ctBoolean:
      // The first letter alone decides: T or t is true, and any other text, the empty one
      // included, is false.
      literal = BooleanLiteral(!text.empty() && (text[0] == 'T' || text[0] == 't'));
      break;
    case ctInteger: literal = IntegerLiteral(StrToInt(text)); break;
    case ctBCD: literal = BCDLiteral(StrToFloat(text), Node.FScale); break;
    case ctSmallint:
      literal = SmallintLiteral(static_cast<int16_t>(StrToInt(text) & 0xFFFF));
      break;
    // WriteOperand has already taken this kind; the case only completes the switch.
    case ctFieldReference: break;
  }
  const int offset = AppendLiteral(literal.Bytes.data(), literal.Bytes.size());
  if (offset < 0) return false;
  PutInt32(FBuffer, Record, FilterConstantNode);
  PutInt32(FBuffer, Record + 4, FilterConstantCode);
  PutInt16(FBuffer, Record + 8, literal.EngineType);
  PutInt16(FBuffer, Record + 10, static_cast<int>(literal.Bytes.size()));
  PutInt16(FBuffer, Record + 12, offset);
  return true;
}

// FLiteralSize never passes the area size, so the subtraction cannot go negative. Offsets are
// relative to FLiteralStart: in A = 1 with an integer field, the name takes bytes 0 and 1 and the
// constant starts at 2.
int TwwFilterWriter::AppendLiteral(const void* Data, size_t Size) {
  if (Size > static_cast<size_t>(FilterLiteralAreaSize - FLiteralSize)) return -1;
  const int offset = FLiteralSize;
  if (Size) std::memcpy(FBuffer.data() + FLiteralStart + offset, Data, Size);
  FLiteralSize += static_cast<int>(Size);
  return offset;
}

// Fills in the header last, as the total size is known only once all literals are in. The largest
// total, 10 + 2000 * 14 + 1000 = 29010, still fits 16 bits.
TwwFilterBuffer TwwFilterWriter::Finish() {
  PutInt16(FBuffer, 0, 1);
  PutInt16(FBuffer, 2, FLiteralStart + FLiteralSize);
  PutInt16(FBuffer, 4, FNodeCount);
  PutInt16(FBuffer, 6, FilterHeaderSize);
  PutInt16(FBuffer, 8, FLiteralStart);
  // Cuts the unused literal room, because the reader requires the buffer's length to equal the
  // stored total.
  FBuffer.resize(static_cast<size_t>(FLiteralStart + FLiteralSize));
  // Moves the member out and leaves the writer without a buffer, so this is its last call.
  return std::move(FBuffer);
}

}  // namespace

std::optional<TwwFilterBuffer> CompileFilter(const std::string& Text,
                                             const std::vector<TFieldDef>& Fields,
                                             std::string& Warning) {
  TwwFilterParser parser(Text, Fields);
  std::unique_ptr<TNode> root = parser.Parse();
  // Copied before the result is tested, so a failed parse still reports its text and a successful
  // one clears what the caller had there.
  Warning = parser.Warning();
  if (!root) return std::nullopt;
  TwwFilterWriter writer(CountNodes(root.get()));
  // Running out of literal room also gives no buffer, but with an empty Warning.
  if (!writer.Write(*root)) return std::nullopt;
  return writer.Finish();
}
