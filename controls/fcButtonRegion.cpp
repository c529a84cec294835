// The fc button's window region: built per state from cached region data (or by the
// descendant from its face), applied to the window, and stored with the form.

#include <cstring>

#include "controls/fcButton.h"
#include "controls/fcCommon.h"
#include "framework/Form.h"

namespace {

// The header holds its own size, the type 1, the rectangle count, the byte size of the rectangles
// and the bounding box: four integers of 4 bytes and a box of 16. This is the layout of the
// Windows RGNDATA header.
constexpr int kHeaderSize = 32;

// Stores the lowest byte first whatever the machine's byte order: 300 becomes 44, 1, 0, 0. The
// unsigned copy keeps the shifts well defined for negative values.
void PutInt(std::vector<uint8_t>& Data, int32_t Value) {
  const auto u = static_cast<uint32_t>(Value);
  for (int i = 0; i < 4; ++i) Data.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Does no range check; the caller must make sure that four bytes from At on exist.
int32_t GetInt(const std::vector<uint8_t>& Data, size_t At) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(Data[At + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

void PutRect(std::vector<uint8_t>& Data, const TRect& R) {
  for (int v : {R.Left, R.Top, R.Right, R.Bottom}) PutInt(Data, v);
}

// Reads a 4-byte length and then that many bytes. A length of zero or less leaves the buffer
// empty, which later means no region.
void ReadBuffer(TStream* Stream, std::vector<uint8_t>& Buffer) {
  int32_t length = 0;
  Stream->ReadBuffer(&length, 4);
  Buffer.clear();
  if (length <= 0) return;
  Buffer.resize(static_cast<size_t>(length));
  Stream->ReadBuffer(Buffer.data(), length);
}

// Mirrors ReadBuffer, so the two must change together; an empty buffer is written as a zero length
// alone.
void WriteBuffer(TStream* Stream, const std::vector<uint8_t>& Buffer) {
  const auto length = static_cast<int32_t>(Buffer.size());
  Stream->WriteBuffer(&length, 4);
  if (length > 0) Stream->WriteBuffer(Buffer.data(), length);
}

}  // namespace

// Two rectangles give 32 + 2 * 16 = 64 bytes.
std::vector<uint8_t> fcRegionToData(const TRegion& Region) {
  const std::vector<TRect>& rects = Region.Rects();
  std::vector<uint8_t> data;
  PutInt(data, kHeaderSize);
  PutInt(data, 1);
  PutInt(data, static_cast<int32_t>(rects.size()));
  PutInt(data, static_cast<int32_t>(rects.size() * 16));
  PutRect(data, Region.Box());
  for (const TRect& r : rects) PutRect(data, r);
  return data;
}

// Gives null for data that is too short or has another header; empty data counts as too short. The
// stored byte size and box are not used.
std::unique_ptr<TRegion> fcRegionFromData(const std::vector<uint8_t>& Data) {
  if (Data.size() < kHeaderSize || GetInt(Data, 0) != kHeaderSize || GetInt(Data, 4) != 1)
    return nullptr;
  const int32_t count = GetInt(Data, 8);
  // The sign is tested first, since a negative count would become huge in the cast. Three
  // rectangles need at least 80 bytes.
  if (count < 0 || Data.size() < kHeaderSize + static_cast<size_t>(count) * 16) return nullptr;
  std::vector<TRect> rects;
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + static_cast<size_t>(i) * 16;
    rects.push_back(
        Rect(GetInt(Data, at), GetInt(Data, at + 4), GetInt(Data, at + 8), GetInt(Data, at + 12)));
  }
  return std::make_unique<TRegion>(TRegion::FromRects(rects));
}

// Builds a new region on each call, owned by the caller, and gives null when the state has no
// usable data. Callers must allow for that.
std::unique_ptr<TRegion> TfcCustomBitBtn::CreateRegion(bool Force, bool Down) {
  return fcRegionFromData(Down ? FDownRegionData : FRegionData);
}

void TfcCustomBitBtn::SaveRegionData(const TRegion& Region, bool Down) {
  std::vector<uint8_t>& buffer = Down ? FDownRegionData : FRegionData;
  FreeRegionData(buffer);
  buffer = fcRegionToData(Region);
}

void TfcCustomBitBtn::ReadRegionData(TStream* Stream) { ReadBuffer(Stream, FRegionData); }
void TfcCustomBitBtn::ReadDownRegionData(TStream* Stream) { ReadBuffer(Stream, FDownRegionData); }
void TfcCustomBitBtn::WriteRegionData(TStream* Stream) { WriteBuffer(Stream, FRegionData); }
void TfcCustomBitBtn::WriteDownRegionData(TStream* Stream) { WriteBuffer(Stream, FDownRegionData); }

void TfcCustomBitBtn::RefreshStateRegion() {
  if (RegionChangesWhenDown()) ApplyRegion();
}

void TfcCustomBitBtn::DestroyRegion() {
  if (!FWindowRegion) return;
  // The window lets go of the region before the object is freed. A button being destroyed, or one
  // without a window, skips this step.
  if (!IsDestroying() && HandleAllocated()) SetWindowRegion(nullptr, false);
  FWindowRegion.reset();
  FLastRegion.reset();
}

void TfcCustomBitBtn::ApplyRegion() {
  if (!HandleAllocated() || !UseRegion()) return;
  const bool down = ShownDown();
  // The old region comes off the window first, because the next assignment frees it.
  SetWindowRegion(nullptr, false);
  FWindowRegion = CreateRegion(true, down);
  if (FLastRegion && FWindowRegion && RegionChangesWhenDown()) {
    // The pixels whose coverage changed are renewed on every window up to the form.
    TRegion changed = TRegion::Combine(*FLastRegion, *FWindowRegion, RGN_XOR);
    const TCustomForm* form = GetParentForm(this);
    for (TControl* c = this; c && c != form && c->Parent(); c = c->Parent()) {
      // The offsets add up, turning the region into each parent's coordinates in turn. For a
      // button at (10, 5) on a panel at (20, 30) it is moved by (10, 5) for the panel and by (30,
      // 35) in total for the form.
      changed.Offset(c->Left(), c->Top());
      for (const TRect& r : changed.Rects()) c->Parent()->InvalidateRect(&r, true);
    }
  }
  if (RegionChangesWhenDown())
    FLastRegion = FWindowRegion ? std::make_unique<TRegion>(*FWindowRegion) : nullptr;
  SetWindowRegion(FWindowRegion.get(), false);
  if (RegionChangesWhenDown() && Parent()) fcInvalidateOverlapping(Parent(), this);
}

void TfcCustomBitBtn::InvalidateOutsideRegion(bool Erase) {
  if (!Parent()) return;
  // Joins the shapes of both states, so a pixel counts as outside only if neither covers it. If
  // neither state has a region, the whole rectangle is invalidated.
  TRegion shape;
  for (bool down : {false, true})
    if (std::unique_ptr<TRegion> r = CreateRegion(true, down))
      shape = TRegion::Combine(shape, *r, RGN_OR);
  TRegion outside = TRegion::Combine(TRegion(Rect(0, 0, Width(), Height())), shape, RGN_DIFF);
  // The shape is in the button's coordinates, but the parent is the one that invalidates.
  outside.Offset(Left(), Top());
  for (const TRect& r : outside.Rects()) Parent()->InvalidateRect(&r, Erase);
}
