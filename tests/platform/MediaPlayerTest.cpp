/*
 * Drives a media player on a shown form with small movies written for each test, and checks what
 * it reports, paints, plays and notifies. The fixture builds the form, a yellow panel that can
 * serve as display, and the player, whose notifications are collected in a list. Tests open a
 * movie first, then give commands and read back position, mode and error. Sound is checked by
 * sending the default output device into a file, pictures by grabbing pixels from the panel.
 */
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"
#include "platform/SoundOutput.h"
#include "tests/platform/MovieFixture.h"

namespace fs = std::filesystem;

namespace {

class MediaPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = MakeTempFolder("mediaplayer");
    FMovie = (FFolder / "movie.avi").string();
    // Five slots of 100 ms each, so the movie is 5 frames or 500 ms long.
    WriteTestMovie(FMovie, 64, 48, {0, 1, 2, 3, 4});
    Form = new TForm(nullptr);
    Form->SetBounds(40, 40, 300, 160);
    Panel = new TPanel(Form);
    Panel->SetBounds(0, 0, 300, 100);
    Panel->SetBevelOuter(bvNone);
    Panel->SetColor(clYellow);
    Panel->SetParent(Form);
    Player = new TMediaPlayer(Form);
    Player->SetBounds(0, 110, 253, 30);
    Player->SetParent(Form);
    // Notifications pile up over a whole test and are not cleared between commands, so waits count
    // from the start of the test.
    Player->OnNotify = [this](TObject*) { Notified.push_back(Player->NotifyValue()); };
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override {
    // The form goes before the folder, so that the player is finished with its movie when the
    // files are removed.
    delete Form;
    fs::remove_all(FFolder);
  }
  void OpenMovie() {
    Player->SetFileName(FMovie);
    Player->Open();
  }
  // Runs the message loop until the notifications counted reach Count.
  bool WaitForNotifications(size_t Count) {
    return TestInput::WaitUntil([&] { return Notified.size() >= Count; });
  }
  // X and Y are the control's own coordinates. Each call grabs the control anew, so the answer
  // reflects the commands given before it.
  TColor PixelOf(TControl* Control, int X, int Y) {
    return TestInput::Grab(Control)->Canvas()->Pixels(X, Y);
  }

  fs::path FFolder;
  std::string FMovie;
  TForm* Form = nullptr;
  TPanel* Panel = nullptr;
  TMediaPlayer* Player = nullptr;
  std::vector<TMPNotifyValues> Notified;
};

TEST_F(MediaPlayerTest, OpenReportsLengthPositionModeAndNaturalSize) {
  EXPECT_EQ(Player->Mode(), mpNotReady);
  Player->SetFileName(FMovie);
  Player->Open();
  EXPECT_EQ(Player->Mode(), mpStopped);
  EXPECT_EQ(Player->Length(), 5);  // a movie counts in frames at first
  EXPECT_EQ(Player->Position(), 0);
  Player->SetTimeFormat(tfMilliseconds);
  EXPECT_EQ(Player->Length(), 500);
  Player->Open();  // a device opened again starts in frames again
  EXPECT_EQ(Player->Length(), 5);
  const TRect natural = Player->DisplayRect();
  EXPECT_EQ(natural.Width(), 64);
  EXPECT_EQ(natural.Height(), 48);
  // A refused format throws and leaves the former one in force, so the length still reads in
  // frames.
  EXPECT_THROW(Player->SetTimeFormat(tfHMS), EMCIDeviceError);
  EXPECT_EQ(Player->TimeFormat(), tfFrames);
  EXPECT_EQ(Player->Length(), 5);
}

// The rows run on one player and each starts where the one before ended: 0, 1, then 3 with two
// frames a step, then 5. Step and Back stop at the ends without an error, while SetPosition
// outside 0 to 5 is refused and leaves the position alone.
TEST_F(MediaPlayerTest, StepsAndSeeksStayInsideTheMovie) {
  OpenMovie();
  struct TMove {
    std::function<void()> Do;
    int Position;
    bool Refused;
  };
  const TMove moves[] = {
      {[&] { Player->Step(); }, 1, false},
      {[&] {
         Player->SetFrames(2);
         Player->Step();
       },
       3, false},
      {[&] { Player->Step(); }, 5, false},  // only as far as the end
      {[&] { Player->Step(); }, 5, false},
      {[&] { Player->SetPosition(6); }, 5, true},
      {[&] { Player->SetPosition(-1); }, 5, true},
      {[&] { Player->Back(); }, 3, false},
      {[&] {
         Player->SetFrames(1);
         Player->Back();
       },
       2, false},
      {[&] { Player->Previous(); }, 0, false},
      {[&] { Player->Back(); }, 0, false},
      {[&] { Player->Next(); }, 5, false},
      {[&] { Player->SetPosition(4); }, 4, false},
  };
  int n = 0;
  for (const TMove& move : moves) {
    SCOPED_TRACE(n++);
    move.Do();
    EXPECT_EQ(Player->Position(), move.Position);
    // The refusal shows in Error and not as an exception. The next command that works must clear
    // it, as the Back after the two refused moves shows.
    EXPECT_EQ(Player->Error() != 0, move.Refused) << Player->ErrorMessage();
    EXPECT_EQ(Player->Mode(), mpStopped);
  }
  Player->SetTimeFormat(tfMilliseconds);
  // 200 ms at 100 ms a frame is frame 2, which the change of format below must keep.
  Player->SetPosition(200);
  EXPECT_EQ(Player->Position(), 200);
  Player->SetTimeFormat(tfFrames);
  EXPECT_EQ(Player->Position(), 2);
}

TEST_F(MediaPlayerTest, PlayReturnsAtOnceAndNotifiesAtTheEnd) {
  OpenMovie();
  // Starting at frame 2 leaves three frames, about 300 ms, to play.
  Player->SetPosition(2);
  Player->SetNotify(true);
  Player->Play();
  EXPECT_FALSE(Player->Notify());  // taken by the command
  EXPECT_EQ(Player->Mode(), mpPlaying);
  ASSERT_TRUE(WaitForNotifications(1));
  EXPECT_EQ(Notified, std::vector<TMPNotifyValues>{nvSuccessful});
  EXPECT_EQ(Player->Mode(), mpStopped);
  EXPECT_EQ(Player->Position(), Player->Length());
  // At the end, playing again ends at once.
  Player->SetNotify(true);
  // The request was used up by the first Play, so it is set again; the count waited for is 2
  // because the first notification is still in the list.
  Player->Play();
  ASSERT_TRUE(WaitForNotifications(2));
  EXPECT_EQ(Player->Position(), 5);
}

TEST_F(MediaPlayerTest, InterruptedPlayNotifiesAbortedAndPauseResumes) {
  OpenMovie();
  Player->SetNotify(true);
  Player->Play();
  // Pausing ends the Play that asked for a notification, so that request is answered with
  // nvAborted.
  Player->Pause();
  EXPECT_EQ(Player->Mode(), mpPaused);
  ASSERT_TRUE(WaitForNotifications(1));
  EXPECT_EQ(Notified[0], nvAborted);
  const int at = Player->Position();
  Player->Resume();
  EXPECT_EQ(Player->Mode(), mpPlaying);
  Player->Stop();
  EXPECT_EQ(Player->Mode(), mpStopped);
  EXPECT_GE(Player->Position(), at);
  // The condition never holds, so the message loop runs until the limit is up and a surplus
  // notification would have time to arrive.
  TestInput::WaitUntil([] { return false; }, 30);
  EXPECT_EQ(Notified.size(), 1u);  // neither Resume nor Stop asked for one
}

TEST_F(MediaPlayerTest, WaitingPlayReturnsAtTheEnd) {
  OpenMovie();
  Player->SetPosition(3);
  Player->SetWait(true);
  Player->Play();
  // No message loop is run by the test here: with Wait set, Play itself returns only once the last
  // two frames are over.
  EXPECT_EQ(Player->Position(), 5);
  EXPECT_EQ(Player->Mode(), mpStopped);
}

// A movie of Frames frames, 100 ms each, with a sound track; answers the track's samples.
std::vector<int16_t> WriteSoundingMovie(const std::string& File, int Frames) {
  std::vector<int16_t> track;
  TAviSequenceWriter writer(File, 64, 48, 100000, 22050);
  // A row of 64 pixels takes 192 bytes, already a multiple of 4, so it needs no padding.
  const std::vector<uint8_t> pixels(64 * 3 * 48, 0x60);
  for (int frame = 0; frame < Frames; ++frame) {
    std::vector<int16_t> sound;
    // 2205 samples at 22050 a second fill one 100 ms frame. The start value differs by frame,
    // which shows where playing began. The largest value for 20 frames is 19 * 1500 + 2204 =
    // 30704, within 16 bits; beyond 21 frames it would overflow.
    for (int i = 0; i < 2205; ++i) sound.push_back(static_cast<int16_t>(frame * 1500 + i));
    writer.WriteSound(sound.data(), sound.size());
    writer.WriteFrame(pixels.data(), frame);
    track.insert(track.end(), sound.begin(), sound.end());
  }
  writer.Finish();
  return track;
}

// The sound system's file plugin stands in for the output device: what the player plays goes
// into File (anew at each start of the sound), complete once the sound has ended.
class TSoundIntoFile {
 public:
  explicit TSoundIntoFile(const fs::path& File) : FFile(File) {
    // A file left by an earlier case would otherwise be taken for sound heard in this one.
    fs::remove(File);
    TSoundOutput::SetDefaultDevice("file:FILE=" + File.string() + ",FORMAT=raw");
  }
  ~TSoundIntoFile() { TSoundOutput::SetDefaultDevice(FFormer); }
  // The samples in the file, once it has Count of them (none when it never gets them).
  std::vector<int16_t> Heard(size_t Count) const {
    // Raw format has no header, so Count samples are exactly Count * 2 bytes. When the wait runs
    // out, whatever the file holds by then is returned. With a Count of 0 and no file the wait
    // lasts its full limit, which gives unwanted sound time to show up.
    TestInput::WaitUntil([&] { return fs::exists(FFile) && fs::file_size(FFile) == Count * 2; });
    std::vector<int16_t> samples(fs::exists(FFile) ? fs::file_size(FFile) / 2 : 0);
    std::ifstream(FFile, std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * 2));
    return samples;
  }

 private:
  fs::path FFile;
  // Initialised before the constructor's body runs, so it holds the device in force before the
  // switch to the file.
  std::string FFormer = TSoundOutput::DefaultDevice();
};

TEST_F(MediaPlayerTest, TheSoundTrackPlaysFromThePositionWhereTheDesktopHasAnOutputDevice) {
  const std::string sounding = (FFolder / "movie-sound.avi").string();
  const std::vector<int16_t> track = WriteSoundingMovie(sounding, 5);
  struct TCase {
    std::string Movie;
    bool Output;
    std::vector<int16_t> Heard;  // none: nothing is played
  };
  const TCase cases[] = {
      {sounding, true, std::vector<int16_t>(track.begin() + 2 * 2205, track.end())},
      {FMovie, true, {}},     // a movie without sound
      {sounding, false, {}},  // no output device
  };
  for (const TCase& c : cases) {
    TSoundIntoFile output(FFolder / "heard.raw");
    // Set after output is built, so that its destructor still restores the device from before the
    // test.
    if (!c.Output) TSoundOutput::SetDefaultDevice("vadoze_no_such_device");
    Player->SetFileName(c.Movie);
    Player->Open();
    Player->SetPosition(2);
    Player->SetWait(true);
    Player->Play();  // the picture plays to its end either way
    EXPECT_EQ(Player->Position(), 5) << c.Movie;
    const std::vector<int16_t> heard = output.Heard(c.Heard.size());
    Player->Close();
    EXPECT_EQ(heard, c.Heard) << c.Movie << (c.Output ? "" : " without output");
  }
}

// A track bar following the movie moves the player to the frame it shows and plays on: the
// sound is not started again. A move to another frame starts it there.
TEST_F(MediaPlayerTest, AMoveToTheShowingFrameThatPlayFollowsCarriesTheSoundOn) {
  const std::string sounding = (FFolder / "movie-sound.avi").string();
  const std::vector<int16_t> track = WriteSoundingMovie(sounding, 20);
  Player->SetFileName(sounding);
  Player->Open();
  // Here -1 means the frame showing at that moment, and 12 is a real jump ahead.
  for (const int target : {-1, 12}) {
    TSoundIntoFile output(FFolder / "heard.raw");
    Player->SetPosition(0);
    Player->Play();
    ASSERT_TRUE(TestInput::WaitUntil([&] { return Player->Position() >= 1; }));
    if (Player->Position() > 10) continue;  // too late to tell on this loaded machine
    Player->SetPosition(target < 0 ? Player->Position() : target);
    Player->Play();
    // The file starts anew with each start of the sound. If the sound carries on, it holds all 20
    // * 2205 = 44100 samples; after the jump it holds only those from sample 12 * 2205 = 26460 on.
    const size_t from = target < 0 ? 0 : static_cast<size_t>(target) * 2205;
    EXPECT_EQ(output.Heard(track.size() - from),
              std::vector<int16_t>(track.begin() + static_cast<ptrdiff_t>(from), track.end()))
        << target;
    Player->Stop();
  }
}

TEST_F(MediaPlayerTest, TheDisplayShowsTheFrameAtThePositionInItsRectangle) {
  Player->SetDisplay(Panel);
  OpenMovie();
  // Set after opening, since Open puts the rectangle back to the natural size.
  Player->SetDisplayRect(Rect(100, 20, 132, 44));  // half the movie's size
  for (int frame : {3, 0}) {
    Player->SetPosition(frame);
    const TColor shown = PixelOf(Panel, 110, 30);
    uint8_t expected[3];
    // Panel pixel (110, 30) lies 10 right and 10 down in the rectangle, which at half size is
    // movie pixel (20, 20). Blue is 175 in frame 3 and 40 in frame 0, far more apart than the
    // tolerance. Red is left out because it does not depend on the frame.
    MovieFramePixel(frame, 20, 20, expected);
    EXPECT_NEAR(GetBValue(shown), expected[0], 10) << frame;
    EXPECT_NEAR(GetGValue(shown), expected[1], 10) << frame;
  }
  EXPECT_EQ(PixelOf(Panel, 99, 30), clYellow);
  // The right edge is exclusive, so column 132 is the first one outside the picture.
  EXPECT_EQ(PixelOf(Panel, 132, 30), clYellow);
  Player->Close();
  EXPECT_EQ(Player->Mode(), mpNotReady);
  EXPECT_EQ(PixelOf(Panel, 110, 30), clYellow);
}

// A rectangle fitted to one movie must not carry over to the next one opened.
TEST_F(MediaPlayerTest, EachOpenStartsAtTheNaturalRectangleAndAClosedPlayerHasNone) {
  Player->SetDisplay(Panel);
  OpenMovie();
  Player->SetDisplayRect(Rect(0, 10, 200, 160));
  Player->Open();
  EXPECT_EQ(Player->DisplayRect(), Rect(0, 0, 64, 48));
  Player->SetDisplayRect(Rect(0, 10, 200, 160));
  Player->Close();
  EXPECT_EQ(Player->DisplayRect(), TRect{});
}

TEST_F(MediaPlayerTest, DisplayControlFreedFirstIsForgotten) {
  Player->SetDisplay(Panel);
  OpenMovie();
  delete Panel;
  EXPECT_EQ(Player->Display(), nullptr);
  // Stepping and closing must work with the display gone.
  Player->Step();
  Player->Close();
}

TEST_F(MediaPlayerTest, FailuresAreReportedAndLeaveNoDevice) {
  Player->SetDisplay(Panel);
  Player->SetFileName((FFolder / "missing.avi").string());
  EXPECT_THROW(Player->Open(), EMCIDeviceError);
  EXPECT_NE(Player->Error(), 0);
  EXPECT_EQ(Player->Mode(), mpNotReady);
  EXPECT_EQ(Player->Length(), 0);
  EXPECT_EQ(PixelOf(Panel, 10, 10), clYellow);
  // Without an open device a command throws, unlike a refused position on an open one.
  EXPECT_THROW(Player->Play(), EMCIDeviceError);
  EXPECT_THROW(Player->Step(), EMCIDeviceError);
  // A failed open after a good one leaves nothing of the old movie open.
  OpenMovie();
  Player->SetFileName((FFolder / "missing.avi").string());
  EXPECT_THROW(Player->Open(), EMCIDeviceError);
  EXPECT_FALSE(Player->DeviceOpen());
}

TEST_F(MediaPlayerTest, ButtonsClickThroughTheHandlerAndShowWhetherEnabled) {
  OpenMovie();
  std::vector<TMPBtnType> clicks;
  bool allow = true;
  Player->OnClick = [&](TObject*, TMPBtnType Button, bool& DoDefault) {
    clicks.push_back(Button);
    // DoDefault decides whether the button's own action follows. When it is false the click is
    // still recorded but the position stays at 1.
    DoDefault = allow;
  };
  const auto centre = [&](TMPBtnType Button) {
    const TRect r = Player->ButtonRect(Button);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  const TPoint step = centre(btStep);
  TestInput::MouseClick(Player, step.X, step.Y);
  EXPECT_EQ(Player->Position(), 1);
  allow = false;
  TestInput::MouseClick(Player, step.X, step.Y);
  EXPECT_EQ(Player->Position(), 1);
  EXPECT_EQ(clicks, (std::vector<TMPBtnType>{btStep, btStep}));

  const TPoint play = centre(btPlay);
  // The centre of an enabled Play button falls on its black symbol, so this one pixel tells
  // enabled from disabled.
  EXPECT_EQ(PixelOf(Player, play.X, play.Y), clBlack);
  Player->SetEnabledButtons(Player->EnabledButtons() - TButtonSet{btPlay});
  EXPECT_NE(PixelOf(Player, play.X, play.Y), clBlack);
  TestInput::MouseClick(Player, play.X, play.Y);
  EXPECT_EQ(clicks.size(), 2u);  // a disabled button does not click

  Player->SetVisibleButtons({btPlay, btStep});
  EXPECT_EQ(Player->ButtonRect(btPause).Width(), 0);
  // The two visible buttons share the width evenly, so the second starts at the middle; a hidden
  // button has an empty rectangle.
  EXPECT_EQ(Player->ButtonRect(btStep).Left, Player->ClientWidth() / 2);
}

}  // namespace
