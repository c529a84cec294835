#include <gtest/gtest.h>

#include "framework/Exceptions.h"
#include "framework/List.h"

namespace {

int a = 1, b = 2, c = 3;

TEST(ListTest, EditsKeepOrderAndRejectBadIndexes) {
  TList list;
  list.Add(&c);
  list.Add(&a);
  list.Insert(1, &b);  // c b a
  EXPECT_EQ(list.IndexOf(&b), 1);
  list.Exchange(0, 2);  // a b c
  list.Move(0, 2);      // b c a
  EXPECT_EQ(list.Items(0), &b);
  EXPECT_EQ(list.Last(), &a);
  EXPECT_EQ(list.Remove(&c), 1);
  EXPECT_EQ(list.Remove(&c), -1);
  EXPECT_EQ(list.Count(), 2);
  list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
  EXPECT_EQ(list.First(), &a);
  try {
    list.Items(2);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (2)");
  }
  EXPECT_THROW(list.Insert(3, &a), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  list.Insert(2, &c);  // one past the end is a valid place to insert
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
