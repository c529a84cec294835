/*
 * Checks reading single pictures out of AVI files by their slot number. Movies are written into a
 * temporary folder of each test, opened with TAviStillFrames and compared with the pattern the
 * writer used. Later tests damage the file or put something else under its name: a file that can't
 * be opened as a movie must raise EAviFileError naming it, and a playlist must not make the reader
 * connect anywhere.
 */
#include "platform/AviStillFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "framework/Bitmap.h"
#include "tests/platform/MovieFixture.h"
#include "tests/platform/SilentListener.h"

namespace fs = std::filesystem;

namespace {

class AviStillFramesTest : public ::testing::Test {
 protected:
  void SetUp() override { FFolder = MakeTempFolder("avistill"); }
  void TearDown() override { fs::remove_all(FFolder); }
  fs::path FFolder;
};

TEST_F(AviStillFramesTest, ReadsBackCountSizeAndEachFrameAsWritten) {
  const std::string file = (FFolder / "movie.avi").string();
  WriteTestMovie(file, 64, 48, {0, 1, 2, 3, 4});
  TAviStillFrames movie(file);
  EXPECT_EQ(movie.FrameCount(), 5);
  EXPECT_EQ(movie.Width(), 64);
  EXPECT_EQ(movie.Height(), 48);
  EXPECT_EQ(movie.MicroSecPerFrame(), 100000);
  // Out of order, so each read has to seek rather than follow on.
  for (int index : {3, 0, 4, 1, 2, 2}) {
    TBitmap frame;
    ASSERT_TRUE(movie.GetFrame(index, frame)) << index;
    EXPECT_EQ(frame.PixelFormat(), pf24bit);
    EXPECT_EQ(frame.Width(), 64);
    EXPECT_EQ(frame.Height(), 48);
    EXPECT_LT(MovieFrameError(frame, index), 6.0) << "frame " << index;
    // The frame must also be far from the next picture, or a reader returning the wrong one could
    // pass; the remainder lets frame 4 be compared with frame 0.
    EXPECT_GT(MovieFrameError(frame, (index + 1) % 5), 20.0) << "frame " << index;
  }
}

TEST_F(AviStillFramesTest, BlackAndWhiteKeepTheirFullLevels) {
  const std::string file = (FFolder / "levels.avi").string();
  {
    // The inner block destroys the writer before the file is opened for reading.
    TAviSequenceWriter writer(file, 32, 16, 100000);
    for (int level : {0, 255}) {
      // A row of 32 pixels takes 96 bytes, already a multiple of four, so the buffer needs no
      // padding.
      const std::vector<uint8_t> pixels(32 * 3 * 16, static_cast<uint8_t>(level));
      // Levels 0 and 255 become frame numbers 0 and 1.
      writer.WriteFrame(pixels.data(), level / 255);
    }
    writer.Finish();
  }
  TAviStillFrames movie(file);
  for (int index : {0, 1}) {
    TBitmap frame;
    ASSERT_TRUE(movie.GetFrame(index, frame));
    // Byte 48 starts pixel 16, so this looks at the middle of the picture; the tolerance of 3
    // allows for lossy compression.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(frame.ScanLine(8)[48 + c], index * 255, 3) << index;
  }
}

// Without and with a sound track beside the pictures (a motion movie's, recorded on a busy
// machine).
TEST_F(AviStillFramesTest, SkippedSlotShowsThePictureBeforeIt) {
  for (const int soundRate : {0, 22050}) {
    SCOPED_TRACE(soundRate);
    const std::string file = (FFolder / "gaps.avi").string();
    WriteTestMovie(file, 32, 32, {0, 1, 4, 5, 9}, soundRate);
    TAviStillFrames movie(file);
    // The last picture has number 9, so there are ten slots although only five pictures were
    // written.
    ASSERT_EQ(movie.FrameCount(), 10);
    // The picture expected in each slot: slots 2 and 3 were skipped and repeat picture 1, slots 6
    // to 8 repeat picture 5.
    const int shows[] = {0, 1, 1, 1, 4, 5, 5, 5, 5, 9};
    // The last two reads go backwards into gaps, where the picture before the slot has to be found
    // again: after slot 9, slot 7 must show picture 5.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 2}) {
      TBitmap frame;
      ASSERT_TRUE(movie.GetFrame(index, frame)) << index;
      EXPECT_LT(MovieFrameError(frame, shows[index]), 6.0) << "slot " << index;
    }
  }
}

TEST_F(AviStillFramesTest, IndexOutsideTheMovieLeavesThePictureAlone) {
  const std::string file = (FFolder / "short.avi").string();
  WriteTestMovie(file, 16, 16, {0, 1});
  TAviStillFrames movie(file);
  TBitmap frame;
  // Loads picture 1 first, so that the loop can tell an untouched bitmap from one that was cleared
  // or overwritten.
  ASSERT_TRUE(movie.GetFrame(1, frame));
  for (int index : {-1, 2, 1000}) {
    EXPECT_FALSE(movie.GetFrame(index, frame)) << index;
    EXPECT_LT(MovieFrameError(frame, 1), 6.0);
  }
}

TEST_F(AviStillFramesTest, MissingOrBrokenFilesAreRefusedWithTheirName) {
  const std::string good = (FFolder / "good.avi").string();
  WriteTestMovie(good, 32, 32, {0, 1, 2});
  std::vector<char> bytes(fs::file_size(good));
  std::ifstream(good, std::ios::binary).read(bytes.data(), bytes.size());
  // Writes the first Size bytes of the good movie under another name and returns its path. A Fill
  // other than 0 replaces everything from byte 12 on, after the RIFF tag, the size and the form
  // type; 0 keeps the bytes as they are.
  const auto write = [&](const std::string& Name, size_t Size, char Fill) {
    std::vector<char> copy(bytes.begin(), bytes.begin() + std::min(Size, bytes.size()));
    for (size_t i = 12; i < copy.size(); ++i) copy[i] = Fill ? Fill : copy[i];
    std::ofstream((FFolder / Name).string(), std::ios::binary).write(copy.data(), copy.size());
    return (FFolder / Name).string();
  };
  const std::string cases[] = {
      (FFolder / "missing.avi").string(), write("empty.avi", 0, 0),
      write("garbage.avi", bytes.size(), 'x'),  // the RIFF tag and nothing sensible after it
      write("cut.avi", 40, 0),                  // cut inside the header
  };
  for (const std::string& file : cases) {
    try {
      TAviStillFrames movie(file);
      ADD_FAILURE() << file << " opened";
    } catch (const EAviFileError& e) {
      // The message has to name the file, so that a user can tell which one was refused.
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

// Playlists saved under a movie name, naming a movie beside them and a peer on loopback
// that never answers: the file is refused as no movie, and nothing connects to the peer.
TEST_F(AviStillFramesTest, APlaylistNamedAsAMovieIsRefusedWithoutFetchingWhatItNames) {
  WriteTestMovie((FFolder / "good.avi").string(), 32, 32, {0, 1, 2});
  // Listens before a playlist is opened, so that even a single connection is noticed.
  TSilentListener listener;
  const std::string peer = "http://127.0.0.1:" + std::to_string(listener.Port);
  auto hls = [](const std::string& Entry) {
    return "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + Entry + "\n#EXT-X-ENDLIST\n";
  };
  auto concat = [](const std::string& Entry) {
    return "ffconcat version 1.0\nfile " + Entry + "\n";
  };
  const std::pair<const char*, std::string> playlists[] = {
      {"x.avi", hls("good.avi")},
      {"concat.avi", concat("good.avi")},
      {"remote.avi", hls(peer + "/a.ts")},
      {"remote-concat.avi", concat(peer + "/a.avi")},
  };
  for (const auto& [name, text] : playlists) {
    const std::string file = (FFolder / name).string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // opening starts.
    std::ofstream(file) << text;
    // Opens the file on another thread so that the wait can be bounded; the result is true when
    // the file was refused.
    auto opening = std::async(std::launch::async, [&file] {
      try {
        TAviStillFrames movie(file);
      } catch (const EAviFileError&) {
        return true;
      }
      return false;
    });
    if (opening.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // The future of std::async waits in its destructor for the thread to finish, and FAIL
      // returns from the test, so the fetch has to be broken off first.
      listener.Close();  // resets the waiting fetch, so that the test can end
      FAIL() << name << ": still fetching after 5 s";
    }
    EXPECT_TRUE(opening.get()) << name << " opened as a movie";
    EXPECT_FALSE(listener.Contacted()) << name << ": something connected to the peer";
  }
}

TEST_F(AviStillFramesTest, MissingPictureDataIsAnErrorNotACrash) {
  const std::string good = (FFolder / "good.avi").string();
  WriteTestMovie(good, 32, 32, {0, 1, 2});
  // Overwrite the picture data (everything after the headers) with noise, keeping the size.
  std::fstream file(good, std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> bytes(fs::file_size(good));
  // Reads exactly the file's size, so the stream does not run into the end of the file and can be
  // written to afterwards.
  file.read(bytes.data(), bytes.size());
  const std::string movi = "movi";
  const auto at = std::search(bytes.begin(), bytes.end(), movi.begin(), movi.end());
  ASSERT_NE(at, bytes.end());
  // Spares the first 20 bytes counted from the tag and the last 200 bytes of the file. The values
  // are reduced to a byte: offset 37 gives 259, stored as 3.
  for (auto p = at + 20; p < bytes.end() - 200; ++p) *p = static_cast<char>((p - at) * 7);
  // Goes back to the start, so that the changed bytes replace the old ones instead of following
  // them.
  file.seekp(0);
  file.write(bytes.data(), bytes.size());
  // Flushes the noise to disk before the movie is opened.
  file.close();
  TAviStillFrames movie(good);
  for (int index = 0; index < movie.FrameCount(); ++index) {
    TBitmap frame;
    try {
      // The result is left open: a damaged frame may be delivered, refused or reported by
      // EAviFileError, but another exception or a crash fails the test.
      movie.GetFrame(index, frame);
    } catch (const EAviFileError& e) {
      EXPECT_NE(std::string(e.what()).find(good), std::string::npos) << e.what();
    }
  }
}

}  // namespace
