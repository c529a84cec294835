// TRowCache against a plain model of it: the rows remembered last are found with their values,
// a row given way to or forgotten is not, whatever the rowids' buckets collide on; and the
// bytes of large rows kept within the budget.

#include "framework/db/RowCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace {

TEST(RowCacheTest, FindsExactlyTheRowsKeptThroughEvictionsAndForgetting) {
  constexpr size_t capacity = 16;
  TRowCache cache(capacity, SIZE_MAX);
  // The model: the slots in the order they were taken (the row and when), and for each row
  // kept, when its slot was taken.
  std::deque<std::pair<int64_t, int>> slots;
  std::map<int64_t, int> kept;
  std::mt19937 random(98);
  // Few distinct rowids, spread wide, so that rows come back and buckets collide.
  std::uniform_int_distribution<int> pick(0, 40);
  for (int step = 0; step < 20000; ++step) {
    const int64_t id = (int64_t{pick(random)} - 20) * 1024;
    if (random() % 4 == 0) {
      cache.Forget(id);
      kept.erase(id);
    } else if (!kept.contains(id)) {
      cache.Remember(id) = {Variant(id), Variant(step)};
      if (slots.size() == capacity) {
        const auto [old, taken] = slots.front();
        slots.pop_front();
        // A row forgotten and read again into a later slot keeps that one.
        auto gone = kept.find(old);
        if (gone != kept.end() && gone->second == taken) kept.erase(gone);
      }
      slots.emplace_back(id, step);
      kept[id] = step;
    }
    for (int other = -20; other <= 20; ++other) {
      const int64_t probe = int64_t{other} * 1024;
      const TRecordValues* found = cache.Find(probe);
      ASSERT_EQ(found != nullptr, kept.contains(probe)) << "step " << step << " rowid " << probe;
      if (found) {
        ASSERT_EQ((*found)[0], Variant(probe));
      }
    }
  }
}

TEST(RowCacheTest, ARowReadAgainIsReadIntoItsOwnSlot) {
  TRowCache cache(2, SIZE_MAX);
  cache.Remember(1) = {Variant("one")};
  cache.Remember(2) = {Variant("two")};
  cache.Remember(1) = {Variant("one again")};
  cache.Remember(3) = {Variant("three")};
  EXPECT_EQ(cache.Find(1), nullptr);
  ASSERT_NE(cache.Find(2), nullptr);
  EXPECT_EQ((*cache.Find(3))[0], Variant("three"));
  cache.Clear();
  EXPECT_EQ(cache.Find(2), nullptr);
}

// Reads a row of one text value of Size bytes as the cursor reads it, into the room the slot
// has; answers the bytes the cache holds then.
size_t ReadRow(TRowCache& Cache, int64_t RowId, size_t Size) {
  TRecordValues& values = Cache.Remember(RowId);
  values.resize(1);
  const std::string text(Size, static_cast<char>('a' + RowId % 26));
  values[0].AssignText(text.data(), text.size());
  Cache.WeighRemembered();
  return Cache.BytesHeld();
}

TEST(RowCacheTest, PastTheByteBudgetTheOldestRowsGiveWayBeforeTheSlotsRunOut) {
  constexpr size_t row = 100000, budget = 5 * row;
  TRowCache cache(64, budget);
  for (int64_t id = 1; id <= 20; ++id) {
    ASSERT_LE(ReadRow(cache, id, row), budget + row + sizeof(Variant)) << "row " << id;
    ASSERT_NE(cache.Find(id), nullptr);
  }
  EXPECT_EQ(cache.Find(1), nullptr);
  EXPECT_EQ(cache.Find(14), nullptr);
  ASSERT_NE(cache.Find(17), nullptr);
  EXPECT_EQ((*cache.Find(17))[0].AsString(), std::string(row, 'a' + 17));
  // A row read again keeps its slot, its bytes counted anew.
  const size_t before = cache.BytesHeld();
  EXPECT_GE(ReadRow(cache, 17, 3 * row), before + 2 * row);
  EXPECT_NE(cache.Find(17), nullptr);
  cache.Forget(17);
  EXPECT_LE(cache.BytesHeld(), budget);
  cache.Clear();
  EXPECT_EQ(cache.BytesHeld(), 0u);
}

TEST(RowCacheTest, ASlotReusedAfterALargeRowGivesItsRoomBack) {
  TRowCache cache(2, SIZE_MAX);
  ReadRow(cache, 1, 1 << 20);
  ReadRow(cache, 2, 10);
  EXPECT_GT(cache.BytesHeld(), size_t{1} << 20);
  // Row 3 takes row 1's slot: a small row there holds little, not the picture's room.
  EXPECT_LT(ReadRow(cache, 3, 10), 1000u);
  ReadRow(cache, 4, 10);
  EXPECT_LT(ReadRow(cache, 5, 10), 1000u);
}

}  // namespace
