/*
 * Checks the class information that FW_CLASS gives to small test classes, and the error raised
 * when Assign meets a source the target does not support.
 */
#include <gtest/gtest.h>

#include "framework/Exceptions.h"
#include "framework/Persistent.h"

namespace {

class TFoo : public TPersistent {
  FW_CLASS(TFoo, TPersistent)
};

class TBar : public TPersistent {
  FW_CLASS(TBar, TPersistent)
};

class TBarChild : public TBar {
  FW_CLASS(TBarChild, TBar)
};

TEST(ObjectTest, ClassTestsFollowTheAncestryIgnoringCase) {
  TBarChild child;
  EXPECT_EQ(child.ClassName(), "TBarChild");
  EXPECT_TRUE(child.InheritsFrom("tbar"));
  EXPECT_TRUE(child.InheritsFrom("TPERSISTENT"));
  EXPECT_FALSE(child.InheritsFrom("TFoo"));
  // A null object belongs to no class, not even the root, and the test for it must not fail.
  EXPECT_FALSE(IsClassByName(nullptr, "TObject"));
}

// A null source is named "nil" in the message.
TEST(ObjectTest, UnsupportedAssignNamesBothClasses) {
  TFoo foo;
  TBar bar;
  try {
    bar.Assign(&foo);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a TFoo to a TBar");
  }
  try {
    bar.Assign(nullptr);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "Cannot assign a nil to a TBar");
  }
}

}  // namespace
