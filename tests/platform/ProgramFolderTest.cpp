/*
 * Checks that the program's folder is a non-empty path ending in a slash and holds platform_tests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ProgramFolder.h"

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgramWithATrailingSeparator) {
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "platform_tests"));
}
