#pragma once
// TRowCache: the rows a SQLite cursor read last, by rowid. A fixed number of slots is taken in
// turn, the row kept longest ago giving way, and each slot keeps the room of its values, so
// that reading a table through the cache allocates nothing once the slots are full. Rowids
// are found through an open-addressed table of slot numbers.

#include <cstdint>
#include <vector>

#include "framework/db/Variant.h"

class TRowCache {
 public:
  explicit TRowCache(size_t Capacity);

  // The values kept for RowId; null when none are.
  const TRecordValues* Find(int64_t RowId) const;
  // The values kept for RowId, to be read anew: its slot when kept, else the next slot.
  TRecordValues& Remember(int64_t RowId);
  void Forget(int64_t RowId);
  void Clear();

 private:
  struct TSlot {
    int64_t RowId = 0;
    bool Kept = false;
    TRecordValues Values;
  };
  static constexpr int32_t NoSlot = -1;
  static constexpr size_t NoBucket = SIZE_MAX;
  size_t Home(int64_t RowId) const;
  // The bucket holding RowId's slot; NoBucket when none does.
  size_t BucketOf(int64_t RowId) const;
  void Unlist(size_t Bucket);

  size_t FCapacity;
  int FBucketBits = 1;
  std::vector<TSlot> FSlots;
  std::vector<int32_t> FBuckets;
  size_t FNext = 0;
};
