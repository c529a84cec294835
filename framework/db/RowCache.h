#pragma once
// TRowCache: the rows a SQLite cursor read last, by rowid. A fixed number of slots is taken in
// turn, the row kept longest ago giving way, and each slot of an ordinary row keeps the room of
// its values, so that reading a table through the cache allocates nothing once the slots are
// full. The bytes the rows hold are counted: past a budget the oldest rows give way before the
// slots run out, and a slot whose row was large gives its room back, so that rows of pictures
// or long memos keep no more than the budget. Rowids are found through an open-addressed table
// of slot numbers.

#include <cstdint>
#include <vector>

#include "framework/db/Variant.h"

class TRowCache {
 public:
  TRowCache(size_t Capacity, size_t ByteBudget);

  // The values kept for RowId; null when none are.
  const TRecordValues* Find(int64_t RowId) const;
  // The values kept for RowId, to be read anew: its slot when kept, else the next slot. The
  // oldest rows give way first while the bytes held pass the budget.
  TRecordValues& Remember(int64_t RowId);
  // Counts the values read into the slot Remember gave last; answers the bytes they hold.
  size_t WeighRemembered();
  void Forget(int64_t RowId);
  void Clear();
  // The bytes the kept rows hold: their values, and the room of their text.
  size_t BytesHeld() const { return FBytesHeld; }

 private:
  struct TSlot {
    int64_t RowId = 0;
    bool Kept = false;
    size_t Bytes = 0;
    TRecordValues Values;
  };
  static constexpr int32_t NoSlot = -1;
  static constexpr size_t NoBucket = SIZE_MAX;
  size_t Home(int64_t RowId) const;
  // The bucket holding RowId's slot; NoBucket when none does.
  size_t BucketOf(int64_t RowId) const;
  void Unlist(size_t Bucket);
  // Gives way the oldest rows, until the bytes held are within the budget or the slot Keep is
  // the oldest.
  void KeepWithinBudget(size_t Keep = SIZE_MAX);
  // Frees the slot taken longest ago for taking again.
  void DropOldest();
  // Unlists the slot's row and stops counting it; a large row's room is given back.
  void GiveWay(TSlot& Slot);

  size_t FCapacity;
  size_t FByteBudget;
  int FBucketBits = 1;
  std::vector<TSlot> FSlots;
  std::vector<int32_t> FBuckets;
  // The slots are taken in turn: FTaken of them from FOldest on (around the end) may hold kept
  // rows, the oldest first; the next one taken follows them. FRemembered: the one taken last.
  size_t FOldest = 0;
  size_t FTaken = 0;
  size_t FRemembered = 0;
  size_t FBytesHeld = 0;
};
