/*
 * Checks reading, writing, seeking, resizing and copying on streams. The parameterized tests run
 * the same steps on a memory stream and on a file stream, so both have to give the same results; a
 * separate test covers the file modes and the exceptions they raise.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "framework/Exceptions.h"
#include "framework/Stream.h"

namespace {

// Rewinds first, so the caller's position does not matter, and leaves the stream at its end.
std::string ReadAll(TStream& Stream) {
  std::string text(static_cast<size_t>(Stream.Size()), '\0');
  Stream.SetPosition(0);
  Stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  return text;
}

void Write(TStream& Stream, const std::string& Text) {
  Stream.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
}

// Both kinds of stream must agree on positions, sizes, short reads and overwrites.
class StreamTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam())
      Stream = std::make_unique<TFileStream>(Path, fmCreate);
    else
      Stream = std::make_unique<TMemoryStream>();
  }
  void TearDown() override {
    // The stream is closed before its file is removed. In the memory run there is no such file,
    // and the result of the removal is ignored.
    Stream.reset();
    std::remove(Path.c_str());
  }
  const std::string Path = ::testing::TempDir() + "stream_test.bin";
  std::unique_ptr<TStream> Stream;
};

TEST_P(StreamTest, SeekReadWriteAndSizeAgree) {
  TStream& s = *Stream;
  Write(s, "abcdef");
  EXPECT_EQ(s.Position(), 6);
  EXPECT_EQ(s.Size(), 6);
  EXPECT_EQ(s.Seek(-2, soEnd), 4);
  char two[2];
  EXPECT_EQ(s.Read(two, 5), 2) << "a read at the end moves only what is there";
  EXPECT_EQ(s.Read(two, 1), 0);
  EXPECT_THROW(s.ReadBuffer(two, 1), EReadError);

  s.Seek(1, soBeginning);
  Write(s, "XY");
  // Writing two bytes from 1 ends at 3, and one more step gives 4.
  EXPECT_EQ(s.Seek(1, soCurrent), 4);
  EXPECT_EQ(ReadAll(s), "aXYdef") << "writing inside overwrites without growing";

  s.SetSize(3);
  EXPECT_EQ(ReadAll(s), "aXY");
  s.Seek(0, soEnd);
  Write(s, "!");
  EXPECT_EQ(ReadAll(s), "aXY!");
}

TEST_P(StreamTest, CopyFromTakesTheWholeSourceOrACount) {
  TMemoryStream source;
  Write(source, "0123456789");
  source.SetPosition(7);
  // The position of 7 is ignored for a count of 0, whereas the count of 3 below copies from
  // position 2 and adds "234".
  EXPECT_EQ(Stream->CopyFrom(&source, 0), 10) << "0 copies all of the source from its start";
  source.SetPosition(2);
  EXPECT_EQ(Stream->CopyFrom(&source, 3), 3);
  EXPECT_EQ(ReadAll(*Stream), "0123456789234");
  EXPECT_THROW(Stream->CopyFrom(&source, 20), EReadError);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, StreamTest, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "File" : "Memory"; });

TEST(FileStreamTest, ModesOpenCreateAndRefuseAsTheyShould) {
  const std::string path = ::testing::TempDir() + "file_stream_modes.bin";
  // A file left by an earlier run would let the two opens below succeed.
  std::remove(path.c_str());
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_THROW((TFileStream{path, fmOpenRead}), EFOpenError);
  EXPECT_THROW((TFileStream{path, fmOpenReadWrite}), EFOpenError);
  {
    TFileStream created(path, fmCreate);
    Write(created, "old text");
  }
  {
    TFileStream rw(path, fmOpenReadWrite);
    EXPECT_EQ(rw.Size(), 8) << "opening keeps the content";
    // The new stream starts at 0, so three bytes turn "old text" into "new text".
    Write(rw, "new");
  }
  {
    TFileStream reader(path, fmOpenRead);
    EXPECT_EQ(ReadAll(reader), "new text");
    EXPECT_EQ(reader.Write("x", 1), 0) << "a read-only stream writes nothing";
  }
  { TFileStream truncated(path, fmCreate); }
  TFileStream reader(path, fmOpenRead);
  EXPECT_EQ(reader.Size(), 0) << "creating empties an existing file";
  EXPECT_THROW((TFileStream{"/nonexistent-folder/x.bin", fmCreate}), EFCreateError);
  std::remove(path.c_str());
}

}  // namespace
