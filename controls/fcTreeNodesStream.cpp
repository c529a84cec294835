// The binary form of a tree: the root count, then each root's record followed by its subtree.
//
// A node record is a 32-bit Size, then Size bytes of a fixed part, then StringData1 and
// StringData2, then the children's records. The fixed part (little-endian, unaligned):
//   0 ImageIndex, 4 SelectedIndex, 8 StateIndex, 12 OverlayIndex (32 bits each),
//   16 CheckboxType, 17 flags (bit 0 Checked, bit 1 Grayed), 18 Expanded, 19-21 zero,
//   22 Data, 26 length of StringData1, 30 length of StringData2, 34 child count (32 bits each),
//   38 text length n (at most 255), 39 the n characters of the text.
// Size is n + RecordSize - 255: a node class with a larger record writes zero bytes after the
// text for its extra size and appends its own data after its whole subtree.

#include <algorithm>
#include <cstring>

#include "controls/fcTreeNodes.h"
#include "controls/fcTreeView.h"
#include "framework/Exceptions.h"
#include "framework/Stream.h"

namespace {

constexpr int kImageIndex = 0;
constexpr int kSelectedIndex = 4;
constexpr int kStateIndex = 8;
constexpr int kOverlayIndex = 12;
constexpr int kCheckboxType = 16;
constexpr int kFlags = 17;
constexpr int kExpanded = 18;
constexpr int kData = 22;
constexpr int kStringData1 = 26;
constexpr int kStringData2 = 30;
constexpr int kCount = 34;
constexpr int kTextLength = 38;
constexpr int kText = 39;

void Put32(std::vector<uint8_t>& Buffer, int Offset, int32_t Value) {
  auto v = static_cast<uint32_t>(Value);
  for (int i = 0; i < 4; ++i) Buffer[Offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t Get32(const std::vector<uint8_t>& Buffer, int Offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Buffer[Offset + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string ReadString(TStream* Stream, int32_t Length) {
  std::string s(Length > 0 ? static_cast<size_t>(Length) : 0, '\0');
  if (!s.empty()) Stream->ReadBuffer(s.data(), Length);
  return s;
}

}  // namespace

void fcWriteInt32(TStream* Stream, int32_t Value) {
  std::vector<uint8_t> bytes(4);
  Put32(bytes, 0, Value);
  Stream->WriteBuffer(bytes.data(), 4);
}

int32_t fcReadInt32(TStream* Stream) {
  std::vector<uint8_t> bytes(4);
  Stream->ReadBuffer(bytes.data(), 4);
  return Get32(bytes, 0);
}

void TfcTreeNode::WriteData(TStream* Stream, std::vector<uint8_t>& Buffer) {
  int length = std::min(static_cast<int>(FText.size()), 255);
  int size = length + RecordSize() - 255;
  Buffer.assign(RecordSize(), 0);
  Put32(Buffer, kImageIndex, FImageIndex);
  Put32(Buffer, kSelectedIndex, FSelectedIndex);
  Put32(Buffer, kStateIndex, FStateIndex);
  Put32(Buffer, kOverlayIndex, FOverlayIndex);
  Buffer[kCheckboxType] = FCheckboxType;
  Buffer[kFlags] = (FChecked ? 1 : 0) | (FGrayed ? 2 : 0);
  Buffer[kExpanded] = Expanded() ? 1 : 0;
  Put32(Buffer, kData, static_cast<int32_t>(FData));
  Put32(Buffer, kStringData1, static_cast<int32_t>(StringData1.size()));
  Put32(Buffer, kStringData2, static_cast<int32_t>(StringData2.size()));
  Put32(Buffer, kCount, Count());
  Buffer[kTextLength] = static_cast<uint8_t>(length);
  std::memcpy(&Buffer[kText], FText.data(), length);
  fcWriteInt32(Stream, size);
  Stream->WriteBuffer(Buffer.data(), size);
  if (!StringData1.empty()) Stream->WriteBuffer(StringData1.data(), StringData1.size());
  if (!StringData2.empty()) Stream->WriteBuffer(StringData2.data(), StringData2.size());
  for (TfcTreeNode* child = GetFirstChild(); child; child = child->GetNextSibling())
    child->WriteData(Stream, Buffer);
}

// A fixed part longer than the full record is read up to the full record; the rest of it is
// passed over.
void TfcTreeNode::ReadData(TStream* Stream, std::vector<uint8_t>& Buffer) {
  int size = fcReadInt32(Stream);
  StreamedSize = size;
  Buffer.assign(FullRecordSize, 0);
  int fixed = std::clamp(size, 0, FullRecordSize);
  Stream->ReadBuffer(Buffer.data(), fixed);
  if (size > fixed) Stream->Seek(size - fixed, soCurrent);
  uint8_t checkboxType = Buffer[kCheckboxType];
  if (checkboxType > tvctRadioGroup) throw EReadError("Invalid check box kind in a tree node");
  StringData1 = ReadString(Stream, Get32(Buffer, kStringData1));
  StringData2 = ReadString(Stream, Get32(Buffer, kStringData2));
  int length = Buffer[kTextLength];
  SetText(std::string(reinterpret_cast<const char*>(&Buffer[kText]), length));
  SetImageIndex(Get32(Buffer, kImageIndex));
  SetSelectedIndex(Get32(Buffer, kSelectedIndex));
  SetStateIndex(Get32(Buffer, kStateIndex));
  SetOverlayIndex(Get32(Buffer, kOverlayIndex));
  SetData(Get32(Buffer, kData));
  SetCheckboxType(static_cast<TfcTreeViewCheckboxType>(checkboxType));
  SetChecked(Buffer[kFlags] & 1);
  SetGrayed(Buffer[kFlags] & 2);
  bool expanded = Buffer[kExpanded] != 0;
  int count = Get32(Buffer, kCount);
  for (int i = 0; i < count; ++i) FOwner->AddChild(this, "")->ReadData(Stream, Buffer);
  TfcCustomTreeView* tree = TreeView();
  if (tree->StreamExpandedNode) SetExpanded(expanded);
  if (tree->StreamVersion == 1 && size > kText + length)
    Stream->Seek(size - (kText + length), soCurrent);
}

void TfcTreeNodes::WriteData(TStream* Stream) {
  int count = 0;
  for (TfcTreeNode* n = GetFirstNode(); n; n = n->GetNextSibling()) ++count;
  fcWriteInt32(Stream, count);
  std::vector<uint8_t> buffer;
  for (TfcTreeNode* n = GetFirstNode(); n; n = n->GetNextSibling()) n->WriteData(Stream, buffer);
  FOwner->StreamVersion = 1;
}

void TfcTreeNodes::ReadData(TStream* Stream) {
  Clear();
  int count = fcReadInt32(Stream);
  std::vector<uint8_t> buffer;
  for (int i = 0; i < count; ++i) Add(nullptr, "")->ReadData(Stream, buffer);
  FOwner->StreamVersion = 1;
}
