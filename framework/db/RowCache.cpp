// TRowCache: slots taken in turn, found through buckets probed one after another.

#include "framework/db/RowCache.h"

#include <algorithm>

namespace {

// A row holding more than this gives its room back when its slot is reused: ordinary rows keep
// theirs (reading into it allocates nothing), and a slot no longer kept hides at most this much
// from the bytes counted.
constexpr size_t RoomKeptOnReuse = 4096;

}  // namespace

TRowCache::TRowCache(size_t Capacity, size_t ByteBudget)
    : FCapacity(std::max<size_t>(Capacity, 1)), FByteBudget(ByteBudget) {
  // At least twice as many buckets as slots, so that a search probes few of them.
  while ((size_t{1} << FBucketBits) < 2 * FCapacity) ++FBucketBits;
  FBuckets.assign(size_t{1} << FBucketBits, NoSlot);
}

size_t TRowCache::Home(int64_t RowId) const {
  return static_cast<size_t>((static_cast<uint64_t>(RowId) * 0x9E3779B97F4A7C15ULL) >>
                             (64 - FBucketBits));
}

size_t TRowCache::BucketOf(int64_t RowId) const {
  const size_t mask = FBuckets.size() - 1;
  for (size_t bucket = Home(RowId); FBuckets[bucket] != NoSlot; bucket = (bucket + 1) & mask)
    if (FSlots[static_cast<size_t>(FBuckets[bucket])].RowId == RowId) return bucket;
  return NoBucket;
}

const TRecordValues* TRowCache::Find(int64_t RowId) const {
  const size_t bucket = BucketOf(RowId);
  return bucket == NoBucket ? nullptr : &FSlots[static_cast<size_t>(FBuckets[bucket])].Values;
}

TRecordValues& TRowCache::Remember(int64_t RowId) {
  const size_t found = BucketOf(RowId);
  if (found != NoBucket) {
    FRemembered = static_cast<size_t>(FBuckets[found]);
    FBytesHeld -= FSlots[FRemembered].Bytes;
    FSlots[FRemembered].Bytes = 0;
    KeepWithinBudget(FRemembered);
    return FSlots[FRemembered].Values;
  }
  KeepWithinBudget();
  if (FTaken == FCapacity) DropOldest();
  const size_t slot = (FOldest + FTaken) % FCapacity;
  if (slot == FSlots.size()) {
    FSlots.reserve(FCapacity);
    FSlots.emplace_back();
  }
  ++FTaken;
  FRemembered = slot;
  FSlots[slot].RowId = RowId;
  FSlots[slot].Kept = true;
  FSlots[slot].Bytes = 0;
  const size_t mask = FBuckets.size() - 1;
  size_t bucket = Home(RowId);
  while (FBuckets[bucket] != NoSlot) bucket = (bucket + 1) & mask;
  FBuckets[bucket] = static_cast<int32_t>(slot);
  return FSlots[slot].Values;
}

size_t TRowCache::WeighRemembered() {
  TSlot& slot = FSlots[FRemembered];
  size_t bytes = 0;
  for (const Variant& value : slot.Values) bytes += value.HeldBytes();
  FBytesHeld += bytes - slot.Bytes;
  slot.Bytes = bytes;
  return bytes;
}

void TRowCache::KeepWithinBudget(size_t Keep) {
  while (FBytesHeld > FByteBudget && FTaken > 0 && FOldest != Keep) DropOldest();
}

void TRowCache::DropOldest() {
  if (FSlots[FOldest].Kept) GiveWay(FSlots[FOldest]);
  FOldest = (FOldest + 1) % FCapacity;
  --FTaken;
}

void TRowCache::GiveWay(TSlot& Slot) {
  Unlist(BucketOf(Slot.RowId));
  Slot.Kept = false;
  FBytesHeld -= Slot.Bytes;
  if (Slot.Bytes > RoomKeptOnReuse) TRecordValues().swap(Slot.Values);
  Slot.Bytes = 0;
}

void TRowCache::Forget(int64_t RowId) {
  const size_t bucket = BucketOf(RowId);
  if (bucket != NoBucket) GiveWay(FSlots[static_cast<size_t>(FBuckets[bucket])]);
}

// Empties Bucket, then moves back into the hole each later bucket of the run whose home does
// not lie between the hole and it, so that every search still reaches its row.
void TRowCache::Unlist(size_t Bucket) {
  const size_t mask = FBuckets.size() - 1;
  FBuckets[Bucket] = NoSlot;
  size_t hole = Bucket;
  for (size_t next = (Bucket + 1) & mask; FBuckets[next] != NoSlot; next = (next + 1) & mask) {
    const size_t home = Home(FSlots[static_cast<size_t>(FBuckets[next])].RowId);
    if (((next - home) & mask) < ((next - hole) & mask)) continue;
    FBuckets[hole] = FBuckets[next];
    FBuckets[next] = NoSlot;
    hole = next;
  }
}

void TRowCache::Clear() {
  FSlots.clear();
  std::fill(FBuckets.begin(), FBuckets.end(), NoSlot);
  FOldest = FTaken = FRemembered = 0;
  FBytesHeld = 0;
}
