// TRowCache against a plain model of it: the rows remembered last are found with their values,
// a row given way to or forgotten is not, whatever the rowids' buckets collide on.

#include "framework/db/RowCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <utility>

namespace {

TEST(RowCacheTest, FindsExactlyTheRowsKeptThroughEvictionsAndForgetting) {
  constexpr size_t capacity = 16;
  TRowCache cache(capacity);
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
  TRowCache cache(2);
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

}  // namespace
