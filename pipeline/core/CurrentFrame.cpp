/*
 * Keeps two bitmaps behind one mutex: readers are counted per kind and read the front one, while
 * the publisher fills the back one and swaps the pointers. The pixel copy runs outside the mutex,
 * so Hold and Release don't wait for it; the hold counts are therefore tested before the copy and
 * again at the swap. A swap or a clear raises the serial.
 */
#include "pipeline/core/CurrentFrame.h"

#include <cstring>

#include "framework/Bitmap.h"

namespace {

// Copies Source into Dest, reusing Dest's pixel store when it has the same size and format.
void CopyFrame(TBitmap& Source, TBitmap& Dest) {
  // The strides must match because the pixels move as one block of stride times height bytes; a
  // colour table would not travel with that block, so such a bitmap goes through Assign.
  const bool sameStore = !Source.Empty() && Dest.Width() == Source.Width() &&
                         Dest.Height() == Source.Height() &&
                         Dest.PixelFormat() == Source.PixelFormat() &&
                         Dest.RowStride() == Source.RowStride() && Source.ColorTable().empty();
  if (!sameStore) {
    Dest.Assign(&Source);
    return;
  }
  std::memcpy(Dest.ScanLine(0), Source.ScanLine(0),
              static_cast<size_t>(Source.RowStride()) * Source.Height());
}

}  // namespace

TCurrentFrame::TCurrentFrame()
    : FFront(std::make_unique<TBitmap>()), FBack(std::make_unique<TBitmap>()) {}

TCurrentFrame::~TCurrentFrame() = default;

const TBitmap& TCurrentFrame::Hold(TFrameConsumer Kind) {
  std::lock_guard lock(FLock);
  ++FHolds[Kind];
  return *FFront;
}

void TCurrentFrame::Release(TFrameConsumer Kind) {
  std::lock_guard lock(FLock);
  // A surplus release stops at zero: a negative count would hide the next hold of this kind.
  if (FHolds[Kind] > 0) --FHolds[Kind];
}

int TCurrentFrame::Holds(TFrameConsumer Kind) const {
  std::lock_guard lock(FLock);
  return FHolds[Kind];
}

bool TCurrentFrame::Held() const {
  std::lock_guard lock(FLock);
  return HeldLocked();
}

// The caller has FLock already; the mutex is not recursive, so Publish and Clear can't call Held
// under it.
bool TCurrentFrame::HeldLocked() const {
  for (int count : FHolds)
    if (count > 0) return true;
  return false;
}

bool TCurrentFrame::Publish(TBitmap& Source) {
  if (Held()) return false;
  // The back store is the publisher's own: readers only ever see the front one.
  CopyFrame(Source, *FBack);
  std::lock_guard lock(FLock);
  // A hold may have been taken during the copy. The new frame is then dropped, and the next
  // Publish overwrites the back store.
  if (HeldLocked()) return false;
  std::swap(FFront, FBack);
  ++FSerial;
  return true;
}

void TCurrentFrame::Clear() {
  std::lock_guard lock(FLock);
  if (HeldLocked()) return;
  FFront->Assign(nullptr);
  ++FSerial;
}

uint64_t TCurrentFrame::Serial() const {
  std::lock_guard lock(FLock);
  return FSerial;
}
