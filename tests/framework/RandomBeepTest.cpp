#include <gtest/gtest.h>

#include <vector>

#include "framework/Application.h"
#include "framework/Beep.h"
#include "framework/Random.h"

namespace {

std::vector<int> Draw(int count, int n) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(Random(n));
  return values;
}

TEST(RandomTest, ASeedRepeatsTheSequenceAndValuesStayInRange) {
  SetRandSeed(1234);
  const std::vector<int> first = Draw(100, 7);
  SetRandSeed(1234);
  EXPECT_EQ(Draw(100, 7), first);
  std::vector<int> seen(7, 0);
  for (int v : Draw(7000, 7)) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    ++seen[v];
  }
  for (int count : seen) EXPECT_GT(count, 700);  // roughly uniform
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
}

TEST(BeepTest, EveryBeepIsCountedWithOrWithoutAnApplication) {
  const int before = BeepCount();
  Beep();  // run alone, before any application object exists
  EXPECT_EQ(BeepCount(), before + 1);
  // The program's own application, kept for the process: one made and freed here would leave
  // the tests after it a display connection that is gone.
  Application->Initialize();
  Beep();
  EXPECT_EQ(BeepCount(), before + 2);
}

}  // namespace
