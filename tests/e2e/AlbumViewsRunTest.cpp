/*
 * Runs the program once beside a folder of 500 picture files and checks that two album settings
 * written beforehand read back the same after a clean stop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/ProgramRun.h"

namespace {

TEST(AlbumViewsRunTest, TheListsOrderAndStyleComeBackUnchangedBesideABigPicturesFolder) {
  TProgramRun run("albumviews");
  const auto pictures = run.Folder() / "My Pictures";
  std::filesystem::create_directories(pictures);
  // Each file holds the single byte "x", which no JPEG decoder would accept.
  for (int i = 0; i < 500; ++i)
    std::ofstream(pictures / ("picture" + std::to_string(i) + ".jpg"), std::ios::binary) << "x";
  run.WriteSettings({{"Options", "AlbumViewStyle", "1"}, {"Options", "AlbumSorted", "False"}});
  run.Start();
  run.StopCleanly();
  EXPECT_EQ(run.SettingsValue("Options", "AlbumViewStyle"), "1") << run.Output();
  EXPECT_EQ(run.SettingsValue("Options", "AlbumSorted"), "False") << run.Output();
  // The settings written above name no folder, so a path here would come from the run itself.
  EXPECT_EQ(run.SettingsValue("Options", "AlbumPathName"), "") << "the album was not opened";
}

}  // namespace
