// The folder source: the order of its pictures, cycling, rewinding, stepping, deleting, and
// pictures that other programs left in the folder, hostile ones among them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/ActnList.h"
#include "framework/Dialogs.h"
#include "framework/Shell.h"
#include "framework/Stream.h"
#include "framework/TestInput.h"
#include "inspector/wwDBComboDlg.h"
#include "platform/Base64.h"
#include "platform/JpegCodec.h"
#include "platform/PictureFile.h"
#include "tests/ResourceUse.h"
#include "tests/pipeline/SaveCycleFixture.h"

namespace {

namespace fs = std::filesystem;

// Pictures A, B and C are red, green and blue.
const TBgr kColours[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};

std::string SolidJpeg(TBgr Colour, int W = 32, int H = 24) {
  TPixels24 pixels = TPixels24::Blank(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) std::copy(Colour.begin(), Colour.end(), pixels.Row(y) + 3 * x);
  const TJpegStream data = EncodeJpeg(pixels.View(), 95);
  return std::string(data.begin(), data.end());
}

// A picture of W x H pixels of noise, slow to decode for its size.
std::string NoiseJpeg(int W, int H, uint32_t Seed) {
  TPixels24 pixels = TPixels24::Blank(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < 3 * W; ++x)
      pixels.Row(y)[x] = static_cast<uint8_t>((Seed = Seed * 1664525 + 1013904223) >> 24);
  const TJpegStream data = EncodeJpeg(pixels.View(), 90);
  return std::string(data.begin(), data.end());
}

// The bytes of a bitmap file of W x H pixels of one colour.
std::string SolidBitmapFile(TBgr Colour, int W, int H) {
  TBitmap picture;
  FillBitmap(picture, W, H, Colour);
  TMemoryStream stream;
  picture.SaveToStream(&stream);
  return std::string(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Bytes().size());
}

// Waits until a program reads the file Name of the folder that Watch watches (inotify);
// false when none does within Bound.
bool WaitForRead(int Watch, const std::string& Name, std::chrono::milliseconds Bound) {
  const auto deadline = std::chrono::steady_clock::now() + Bound;
  alignas(inotify_event) char buffer[4096];
  for (auto now = std::chrono::steady_clock::now(); now < deadline;
       now = std::chrono::steady_clock::now()) {
    pollfd ready{Watch, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (::poll(&ready, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    const ssize_t length = ::read(Watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & IN_ACCESS) && event->len && Name == event->name) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

// Drops the events that Watch holds.
void DrainEvents(int Watch) {
  char buffer[4096];
  while (::read(Watch, buffer, sizeof buffer) > 0) {
  }
}

class FolderSourceTest : public SaveCycleTest {
 protected:
  void SetUp() override {
    SaveCycleTest::SetUp();
    CaptionsOff();
    Folder = LogFolder / "source";
    fs::create_directories(Folder);
    SetOption("Video Source", "Hard disk directory");
    SetOption("Hard disk directory Name", Folder.string());
  }
  // Writes Bytes as Name, written Age seconds ago.
  std::string Put(const std::string& Name, const std::string& Bytes, int Age,
                  const fs::path& Where = {}) {
    const fs::path path = (Where.empty() ? Folder : Where) / Name;
    std::ofstream(path, std::ios::binary) << Bytes;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(Age));
    return path.string();
  }
  // A, B and C by age; answers their paths.
  std::vector<std::string> PutABC(int Count = 3) {
    std::vector<std::string> paths;
    for (int i = 0; i < Count; ++i)
      paths.push_back(
          Put(std::string(1, char('A' + i)) + ".jpg", SolidJpeg(kColours[i]), 30 - 10 * i));
    return paths;
  }
  // The letter of the picture a composition shows; "-" for an empty frame.
  std::string Compose() {
    Form->RefreshImageMain(false);
    return Shown();
  }
  std::string Shown() {
    if (Current().Empty()) return "-";
    return Letter(PixelAt(Current(), Current().Width() / 2, Current().Height() / 2));
  }
  static std::string Letter(TBgr Pixel) {
    for (int i = 0; i < 3; ++i) {
      int distance = 0;
      for (int c = 0; c < 3; ++c) distance += std::abs(Pixel[c] - kColours[i][c]);
      if (distance < 40) return std::string(1, char('A' + i));
    }
    return "?";
  }
  // What the window's video panel shows the user: the letter of a picture, "-" for the panel
  // bare (its own black all over).
  std::string OnPanel() {
    const std::unique_ptr<TBitmap> shown = TestInput::Shown(Form->fcPanel1);
    TCanvas* canvas = shown->Canvas();
    bool bare = true;
    for (int y = 0; y < shown->Height(); y += 4)
      for (int x = 0; x < shown->Width(); x += 4) bare = bare && canvas->Pixels(x, y) == clBlack;
    if (bare) return "-";
    const TColor centre = canvas->Pixels(shown->Width() / 2, shown->Height() / 2);
    return Letter({static_cast<uint8_t>(centre >> 16), static_cast<uint8_t>(centre >> 8),
                   static_cast<uint8_t>(centre)});
  }
  std::string ComposeTimes(int Times) {
    std::string seen;
    for (int i = 0; i < Times; ++i) seen += Compose();
    return seen;
  }
  void SetCycle(bool On) { Module->ActionCycleFile->SetChecked(On); }
  std::string Enabled() {
    std::string states;
    for (TAction* action : {Module->ActionFirstFile, Module->ActionPriorFile,
                            Module->ActionNextFile, Module->ActionLastFile})
      states += action->Enabled() ? '1' : '0';
    return states;
  }

  fs::path Folder;
};

TEST_F(FolderSourceTest, CyclingShowsThePicturesOldestFirst) {
  struct TCase {
    int Files;
    bool Rewind;
    const char* Seen;
  };
  const TCase cases[] = {{3, true, "ABCAB"}, {3, false, "ABCCC"}, {1, true, "AAA"}};
  for (const TCase& c : cases) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    const std::vector<std::string> paths = PutABC(c.Files);
    SetCheck("Hard disk directory Rewind", c.Rewind);
    Form->FDirectoryFile = paths[0];
    EXPECT_EQ(ComposeTimes(static_cast<int>(std::string(c.Seen).size())), c.Seen)
        << c.Files << " files, rewind " << c.Rewind;
  }
}

TEST_F(FolderSourceTest, WithoutACurrentPictureOneEmptyFrameComesBeforeTheFirst) {
  PutABC();
  EXPECT_EQ(ComposeTimes(3), "-AB");
}

TEST_F(FolderSourceTest, PicturesOfTheSameAgeComeInTheOrderOfTheirNames) {
  const auto now = fs::file_time_type::clock::now();
  for (const char* name : {"C.jpg", "A.jpg", "B.jpg"}) {
    Put(name, SolidJpeg(kColours[name[0] - 'A']), 0);
    fs::last_write_time(Folder / name, now);
  }
  EXPECT_EQ(ComposeTimes(4), "-ABC");
}

TEST_F(FolderSourceTest, TheStepActionsMoveThroughThePicturesWithCyclingOff) {
  const std::vector<std::string> paths = PutABC();
  SetCycle(false);
  Form->FDirectoryFile = paths[1];
  Module->ActionNextFileExecute(nullptr);
  EXPECT_EQ(Shown(), "C");
  EXPECT_EQ(Enabled(), "1100");  // First, Prior on; Next, Last off
  Module->ActionPriorFileExecute(nullptr);
  EXPECT_EQ(Shown(), "B");
  EXPECT_EQ(Enabled(), "1111");
  Module->ActionFirstFileExecute(nullptr);
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(Enabled(), "0011");
  Module->ActionLastFileExecute(nullptr);
  EXPECT_EQ(Shown(), "C");
  EXPECT_EQ(Compose(), "C");  // without a step the picture stays
  EXPECT_EQ(Module->FDirectoryCommand, 0);
  EXPECT_TRUE(Module->TimerPreview->Enabled());
  EXPECT_FALSE(Form->FPreviewPaused);
}

TEST_F(FolderSourceTest, SwitchingTheCycleOffComposesOneEmptyFrameAndSetsTheSteps) {
  const std::vector<std::string> paths = PutABC();
  Form->FDirectoryFile = paths[0];
  ASSERT_EQ(Compose(), "A");
  Module->ActionCycleFile->Execute();  // toggles itself off
  ASSERT_FALSE(Module->ActionCycleFile->Checked());
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(Form->FDirectoryFile, paths[1]);
  EXPECT_EQ(Enabled(), "1111");
  Module->ActionCycleFile->Execute();
  EXPECT_EQ(Enabled(), "0000");
}

TEST_F(FolderSourceTest, TheExtensionMatchesInAnyLetterCase) {
  Put("X.JPG", SolidJpeg(kColours[1]), 5);
  Put("Y.png", SolidJpeg(kColours[0]), 10);  // another format: not listed
  EXPECT_EQ(ComposeTimes(2), "-B");
  EXPECT_EQ(fs::path(Form->FDirectoryFile).filename(), "X.JPG");
}

TEST_F(FolderSourceTest, AMissingFolderFallsBackToMyPictures) {
  SetOption("Hard disk directory Name", (LogFolder / "gone").string());
  fs::create_directories(LogFolder / "My Pictures");
  Put("vz0001.jpg", SolidJpeg(kColours[2]), 5, LogFolder / "My Pictures");
  EXPECT_EQ(ComposeTimes(2), "-C");
}

TEST_F(FolderSourceTest, AVanishedPictureGivesOneEmptyFrameThenTheFirst) {
  const std::vector<std::string> paths = PutABC();
  Form->FDirectoryFile = paths[1];
  fs::remove(paths[1]);
  EXPECT_EQ(ComposeTimes(2), "-A");
}

TEST_F(FolderSourceTest, AnEmptyFolderComposesEmptyFrames) {
  Form->FDirectoryFile = (Folder / "old.jpg").string();
  EXPECT_EQ(ComposeTimes(2), "--");
  EXPECT_EQ(Form->FDirectoryFile, "");
}

// Only a picture that was shown is deleted; one that fails stays.
TEST_F(FolderSourceTest, DeleteAfterUsageKeepsPicturesThatCouldNotBeShown) {
  const std::vector<std::string> paths = PutABC();
  const std::string broken = Put("Bb.jpg", "not a picture", 15);  // between B and C
  SetCheck("Hard disk directory Delete File", true);
  SetCheck("Hard disk directory Rewind", true);
  Form->FDirectoryFile = paths[0];
  EXPECT_EQ(Compose(), "A");
  EXPECT_FALSE(fs::exists(paths[0]));
  EXPECT_EQ(Compose(), "B");
  EXPECT_FALSE(fs::exists(paths[1]));
  Compose();  // the broken one
  EXPECT_TRUE(fs::exists(broken));
  EXPECT_EQ(Count(ErrorHistory(), "Load directory source file failed"), 1);
  EXPECT_EQ(Compose(), "C");
  EXPECT_FALSE(fs::exists(paths[2]));
  ComposeTimes(2);  // around again: the broken one alone
  EXPECT_TRUE(fs::exists(broken));
}

// A picture that cannot be read is no blank frame: the last good picture stays shown and
// served for its turn, so a viewer never gets "no picture yet" from a folder with bad files.
TEST_F(FolderSourceTest, ABadPictureKeepsTheLastGoodOneShownAndServed) {
  const std::vector<std::string> paths = PutABC();
  Put("Bb.jpg", "not a picture", 15);  // between B and C
  SetCheck("Hard disk directory Rewind", true);
  Form->FDirectoryFile = paths[0];
  EXPECT_EQ(ComposeTimes(5), "ABBCA");
}

// A bad picture comes round at every turn of the cycle; the history names it with its cause
// once, and again only once it has been written anew.
TEST_F(FolderSourceTest, EachBadPictureIsReportedOnceWithItsCauseUntilItChanges) {
  PutABC();
  const std::string text = Put("Ab.jpg", "not a picture", 25);
  const std::string jpeg = SolidJpeg(kColours[0]);
  const std::string cut = Put("Bb.jpg", jpeg.substr(0, jpeg.size() / 2), 15);
  SetCheck("Hard disk directory Rewind", true);
  ComposeTimes(5 * 6);
  const std::string history = ErrorHistory();
  EXPECT_EQ(Count(history, "Load directory source file failed"), 2) << history;
  for (const std::string& bad : {text, cut})
    EXPECT_EQ(Count(history, "Load directory source file failed: " + bad + ": Cannot decode"), 1)
        << history;
  EXPECT_EQ(Count(history, "Not a JPEG file"), 1) << history;
  EXPECT_EQ(Count(history, "Premature end of JPEG file"), 1) << history;

  Put("Ab.jpg", "still not a picture", 25);
  ComposeTimes(5 * 6);
  EXPECT_EQ(Count(ErrorHistory(), "Load directory source file failed: " + text), 2);
  EXPECT_EQ(Count(ErrorHistory(), "Load directory source file failed: " + cut), 1);
}

// A picture that cannot be read keeps the last one of its own folder only: a switch to the
// source shows the empty picture, not the frame of the source before under the folder's name,
// and so does a first picture of another folder.
TEST_F(FolderSourceTest, AnUnreadableFolderShowsNoFrameOfAnotherSourceOrFolder) {
  const std::string bad = Put("X.jpg", "not a picture", 20);
  Put("Y.jpg", "not a picture either", 10);
  Module->ActionSourceVadozeExecute(nullptr);  // no driver: the no-video picture
  ASSERT_NE(Shown(), "-");
  Form->FDirectoryFile = bad;
  Module->ActionSourceFolderExecute(nullptr);
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(ComposeTimes(3), "---");

  const fs::path good = LogFolder / "good";
  fs::create_directories(good);
  const std::string red = Put("A.jpg", SolidJpeg(kColours[0]), 10, good);
  SetOption("Hard disk directory Name", good.string());
  Form->FDirectoryFile = red;
  ASSERT_EQ(Compose(), "A");
  SetOption("Hard disk directory Name", Folder.string());
  Form->FDirectoryFile = bad;
  EXPECT_EQ(ComposeTimes(3), "---");
}

// An empty folder gives an empty picture, which the window shows as the bare panel: not the
// last frame of the source before, nor that of the folder before. The first picture put into
// the folder is shown at the turn after the one that found it.
TEST_F(FolderSourceTest, AnEmptyFolderShowsTheBarePanelUntilAPictureIsPutIn) {
  ShowMainWindow();
  FillBitmap(*Form->FNoVideoPicture->Bitmap(), 320, 240, kColours[1]);
  Module->ActionSourceVadozeExecute(nullptr);  // no driver: the no-video picture
  ASSERT_EQ(OnPanel(), "B");
  Module->ActionSourceFolderExecute(nullptr);
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(OnPanel(), "-");
  EXPECT_EQ(Compose(), "-");
  EXPECT_EQ(OnPanel(), "-");

  Put("A.jpg", SolidJpeg(kColours[0]), 1);
  EXPECT_EQ(ComposeTimes(2), "-A");
  EXPECT_EQ(OnPanel(), "A");

  const fs::path empty = LogFolder / "empty";
  fs::create_directories(empty);
  SetOption("Hard disk directory Name", empty.string());
  EXPECT_EQ(Compose(), "-");
  EXPECT_EQ(OnPanel(), "-");
}

// A writer that rewrites one name in place as soon as the source has read the picture there,
// while the source still decodes it: the name then holds another file than the one read, and
// deleting it would take the new picture from under its writer.
TEST_F(FolderSourceTest, APictureRewrittenInPlaceAfterItWasReadIsNotDeleted) {
  SetCheck("Hard disk directory Delete File", true);
  const fs::path live = Folder / "live.jpg";
  std::ofstream(live, std::ios::binary) << NoiseJpeg(1600, 1200, 1);
  const std::string next = NoiseJpeg(1600, 1200, 2);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, Folder.c_str(), IN_ACCESS), 0);
  constexpr int kRounds = 4;
  std::atomic<int> rewrites{0}, lost{0};
  std::thread writer([&] {
    for (int round = 0; round < kRounds; ++round) {
      if (fs::exists(live)) WaitForRead(watch, "live.jpg", std::chrono::seconds(5));
      const int file = ::open(live.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0644);
      const std::size_t half = next.size() / 2;
      bool written = ::write(file, next.data(), half) == static_cast<ssize_t>(half);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      written = written && ::write(file, next.data() + half, next.size() - half) ==
                               static_cast<ssize_t>(next.size() - half);
      struct stat info {};
      if (!written || ::fstat(file, &info) != 0 || info.st_nlink == 0) ++lost;
      ::close(file);
      DrainEvents(watch);
      ++rewrites;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (rewrites < kRounds && std::chrono::steady_clock::now() < deadline) Compose();
  writer.join();
  ::close(watch);
  EXPECT_EQ(lost, 0) << "of " << kRounds << " pictures";
  // Left alone, the last picture goes once it has been shown.
  for (int turn = 0; turn < 3 && fs::exists(live); ++turn) Compose();
  EXPECT_FALSE(fs::exists(live));
}

// Another program overwrites one name in place, without truncating it, from its end to its
// start, as soon as the source has begun to read it (every other turn): the rows read then may
// be half of one picture and half of the other. Such a picture is neither shown nor deleted,
// and is read again at the next turn, whole; the pictures left alone are shown whole (and
// deleted when asked).
TEST_F(FolderSourceTest, APictureOverwrittenInPlaceWhileReadIsNeitherShownNorDeleted) {
  SetOption("Hard disk directory Format", "bmp");
  constexpr int kW = 1600, kH = 1200, kPieces = 12;
  const std::string pictures[] = {SolidBitmapFile(kColours[0], kW, kH),
                                  SolidBitmapFile(kColours[2], kW, kH)};
  const std::string letters[] = {"A", "C"};
  const fs::path live = Folder / "live.bmp";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, Folder.c_str(), IN_ACCESS), 0);
  std::atomic<int> written{0};     // the picture the file holds
  std::atomic<bool> armed{false};  // the writer strikes at the source's next read
  std::atomic<bool> stop{false};
  std::atomic<int> strikes{0}, lost{0};
  std::thread writer([&] {
    while (!stop) {
      if (!armed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const int file = WaitForRead(watch, "live.bmp", std::chrono::seconds(5))
                           ? ::open(live.c_str(), O_WRONLY | O_CLOEXEC)
                           : -1;
      const int next = 1 - written;
      const std::string& bytes = pictures[next];
      const std::size_t piece = bytes.size() / kPieces + 1;
      for (int k = kPieces - 1; file >= 0 && k >= 0; --k) {
        const std::size_t at = piece * k, length = std::min(piece, bytes.size() - at);
        if (::pwrite(file, bytes.data() + at, length, static_cast<off_t>(at)) !=
            static_cast<ssize_t>(length))
          break;
        // The name gone after this program's first piece: its picture was deleted mid-write.
        struct stat info {};
        if (::fstat(file, &info) != 0 || info.st_nlink == 0) {
          if (k < kPieces - 1) ++lost;
          break;
        }
        if (k == 0) written = next, ++strikes;
      }
      if (file >= 0) ::close(file);
      armed = false;
    }
  });
  Form->FDirectoryFile = live.string();
  for (const bool deleting : {false, true}) {
    SCOPED_TRACE(deleting ? "Delete File on" : "Delete File off");
    SetCheck("Hard disk directory Delete File", deleting);
    int torn = 0;
    std::string missed;
    for (int turn = 0; turn < 16; ++turn) {
      if (!fs::exists(live)) {
        written = 1 - written;
        std::ofstream(live, std::ios::binary) << pictures[written];
      }
      const bool strike = turn % 2 == 0;
      const std::string before = letters[written];
      DrainEvents(watch);
      armed = strike;
      Compose();
      while (armed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const TBitmap& frame = Current();
      for (int y = 0; y < frame.Height(); y += kH / kPieces / 2)
        if (Letter(PixelAt(frame, kW / 2, y)) != Shown()) {
          ++torn;
          break;
        }
      // A turn without a writer shows the picture that the file held.
      if (!strike && Shown() != before) missed += std::to_string(turn) + " ";
    }
    EXPECT_EQ(torn, 0) << "of 16 frames";
    EXPECT_EQ(missed, "") << "turns that did not show the picture the file held";
  }
  stop = true;
  writer.join();
  ::close(watch);
  EXPECT_GT(strikes, 0);
  EXPECT_EQ(lost, 0) << "of " << strikes << " pictures written in place";
}

// A picture that another program writes in pieces fails to read until it is whole; it is
// reported only should it stay unreadable, and shown once whole.
TEST_F(FolderSourceTest, APictureWrittenInPiecesIsNoFailureAndIsShownOnceWhole) {
  const std::string jpeg = SolidJpeg(kColours[1], 320, 240);
  const fs::path path = Folder / "slow.jpg";
  std::atomic<bool> whole{false};
  std::thread writer([&] {
    std::ofstream out(path, std::ios::binary);
    constexpr std::size_t kPieces = 10;
    const std::size_t piece = jpeg.size() / kPieces + 1;
    for (std::size_t at = 0; at < jpeg.size(); at += piece) {
      out.write(jpeg.data() + at, static_cast<std::streamsize>(std::min(piece, jpeg.size() - at)));
      out.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    out.close();
    whole = true;
  });
  // At the frame timer's pace.
  int failing = 0;
  while (!whole) {
    if (Compose() == "-") ++failing;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  writer.join();
  EXPECT_GT(failing, 10);
  EXPECT_EQ(ComposeTimes(2), "BB");
  EXPECT_LE(Count(ErrorHistory(), "Load directory source file failed"), 1) << ErrorHistory();
}

// The folder is chosen in the folder dialog, which starts at the folder in use; typing into
// the editor is swallowed.
TEST_F(FolderSourceTest, TheDirectoryEditorTakesItsFolderFromTheFolderDialogOnly) {
  auto* chooser =
      dynamic_cast<TwwDBComboDlg*>(Form->FindComponent("wwDBComboDlgSourceDirectoryName"));
  ASSERT_NE(chooser, nullptr);
  const fs::path chosen = LogFolder / "chosen";
  std::vector<std::string> startedAt;
  int answer = IDOK;
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
    EXPECT_EQ(Request.Kind, dkFolderDialog);
    startedAt.push_back(*Request.Value);
    *Request.Value = chosen.string();
    return answer;
  });
  chooser->DropDown();
  answer = IDCANCEL;
  SetOption("Hard disk directory Name", (LogFolder / "gone").string());
  chooser->DropDown();
  SetDialogAnswerer(previous);
  ASSERT_EQ(startedAt.size(), 2u);
  EXPECT_EQ(startedAt[0], Folder.string());
  EXPECT_EQ(startedAt[1], (LogFolder / "My Pictures").string());  // the folder in use
  EXPECT_EQ(chooser->Text(), chosen.string());
  char key = 'x';
  ASSERT_TRUE(chooser->OnKeyPress);
  chooser->OnKeyPress(chooser, key);
  EXPECT_EQ(key, 0);
}

// A format that needs the picture readers offers them when they are missing, and only then.
TEST_F(FolderSourceTest, AFormatThatNeedsTheMissingReadersOffersThem) {
  const struct {
    const char* Format;
    bool Missing;
    size_t Offers;
  } table[] = {{"PNG", true, 1}, {" gif ", true, 1}, {"Tif", true, 1}, {"ICO", true, 1},
               {"JPG", true, 0}, {"BMP", true, 0},   {"PNG", false, 0}};
  std::vector<std::string> opened;
  ShellExecuteHook = [&](const std::string& Verb, const std::string& Target) {
    opened.push_back(Verb + " " + Target);
    return true;
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.Format) + (row.Missing ? ", readers missing" : ""));
    std::vector<std::string> asked;
    TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
      asked.push_back(Request.Caption + "|" + Request.Text);
      return IDOK;
    });
    TPictureFile::SetReadersMissing(row.Missing);
    SetOption("Hard disk directory Format", row.Format);
    Form->InspectorOptionsItems0Items0Items2Items1ItemChanged(nullptr, nullptr, "0");
    TPictureFile::SetReadersMissing(false);
    SetDialogAnswerer(previous);
    EXPECT_EQ(asked.size(), row.Offers);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0],
                "VadOze|Reading PNG, GIF, TIFF and ICO pictures needs the Qt image format "
                "plug-ins. Install the package qt6-image-formats-plugins.");
    }
  }
  ShellExecuteHook = {};
  EXPECT_EQ(opened, std::vector<std::string>(
                        4, "open https://packages.debian.org/qt6-image-formats-plugins"));
}

// What the save cycle writes in shift order comes back oldest first.
TEST_F(FolderSourceTest, SavedPicturesComeBackOldestFirst) {
  SetOption("Picture Target Folder", Folder.string());
  Numbering(3, false);
  for (int i = 0; i < 3; ++i) {
    TBitmap picture;
    FillBitmap(picture, 32, 24, kColours[i]);
    ASSERT_TRUE(Form->FCurrentFrame->Publish(picture));
    SaveOnce();
    // Past the file system's clock tick, so that the three write times differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  EXPECT_EQ(ComposeTimes(4), "-ABC");
}

struct THostile {
  const char* Name;
  const char* Format;
  std::string Bytes;
};

std::string Decoded(const char* Base64) { return DecodeBase64(Base64).value(); }

// A baseline JPEG whose frame header claims 11585 x 11585 pixels, just under the decoder's
// pixel bound, in a few hundred bytes.
std::string GiantJpeg() {
  std::string bytes = SolidJpeg({9, 9, 9}, 16, 16);
  const std::size_t frame = bytes.find("\xFF\xC0");
  for (std::size_t at : {frame + 5, frame + 7}) {
    bytes[at] = '\x2D';
    bytes[at + 1] = '\x41';
  }
  return bytes;
}

class FolderSourceHostileTest : public FolderSourceTest,
                                public ::testing::WithParamInterface<THostile> {};

TEST_P(FolderSourceHostileTest, AHostilePictureIsRefusedCheaplyAndTheNextIsShown) {
  const THostile& hostile = GetParam();
  SetOption("Hard disk directory Format", hostile.Format);
  const std::string bad = Put(std::string("hostile.") + hostile.Format, hostile.Bytes, 20);
  std::string good = std::string("good.") + hostile.Format;
  if (std::string(hostile.Format) == "jpg") {
    Put(good, SolidJpeg(kColours[1]), 10);
  } else if (std::string(hostile.Format) == "png") {
    // 4 x 4, green.
    Put(good,
        Decoded("iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAD0lEQVR4nGNg+M+AQMRxAJ6jD/"
                "Flt2QIAAAAAElFTkSuQmCC"),
        10);
  } else {
    TBitmap picture;
    FillBitmap(picture, 8, 8, kColours[1]);
    picture.SaveToFile((Folder / good).string());
    fs::last_write_time(Folder / good, fs::file_time_type::clock::now() - std::chrono::seconds(10));
  }
  Form->FDirectoryFile = bad;
  const TResourceUse use = MeasureResourceUse([&] { Compose(); });
  EXPECT_EQ(Count(ErrorHistory(), "Load directory source file failed"), 1) << hostile.Name;
  EXPECT_LT(use.PeakGrowthBytes, 50 * 1024 * 1024) << hostile.Name;
  EXPECT_EQ(Compose(), "B") << hostile.Name;
}

INSTANTIATE_TEST_SUITE_P(
    FolderSourceHostile, FolderSourceHostileTest,
    ::testing::Values(
        THostile{
            "ZeroWidthBitmap", "bmp",
            Decoded("Qk02AAAAAAAAADYAAAAoAAAAAAAAAP///38BABgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")},
        THostile{
            "GigabyteBitmap", "bmp",
            Decoded("Qk02AAAAAAAAADYAAAAoAAAAAEAAAP8/AAABACAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")},
        THostile{"GiantJpeg", "jpg", GiantJpeg()},
        // 56 bytes that declare 3 x 8,257,543 pixels: the bitmap reader refuses them as a
        // bitmap, and the PNG reader as no PNG.
        THostile{
            "TallBitmapNamedPng", "png",
            Decoded(
                "Qk1OAAAAAAAAADYAAAAoAAAAAwAAAAcAfgABABgAAAAAABgAAAAAAAAAAAAAAAABACabwOUKL1Q=")},
        THostile{
            "TallBitmap", "bmp",
            Decoded(
                "Qk1OAAAAAAAAADYAAAAoAAAAAwAAAAcAfgABABgAAAAAABgAAAAAAAAAAAAAAAABACabwOUKL1Q=")},
        THostile{
            "TruncatedPng", "png",
            Decoded(
                "iVBORw0KGgoAAAANSUhEUgAAPoAAAD6ACAIAAADOHEiJAAAA3klEQVR4nO3OMQ0AMAwDsPAnvZ2FkByWD"
                "MDJCwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACc/gAAAAAAAAAA"
                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAKf0BAAAAAAAAAAAAAAAAAAAAAAAA"
                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAFP6AwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")}),
    [](const ::testing::TestParamInfo<THostile>& Info) { return std::string(Info.param.Name); });

}  // namespace
