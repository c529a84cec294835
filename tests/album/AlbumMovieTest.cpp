/*
 * Drives the movie preview of the Album and Image pages through the running main window and checks
 * what the player, track bar, labels and still picture show afterwards. A test writes its movies
 * first, then shows a page, which starts the program and lists the folder, and only after that
 * previews or selects a row. Still pictures are compared with the frame the AVI reader decodes for
 * the same index, so no stored images are needed. Position, track bar, still frame, enabled
 * buttons and the module's timer are separate states that have to change together, which is why
 * several are checked after one click.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ShellCtrls.h"
#include "framework/Splitter.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "shell/DataModule1.h"
#include "tests/album/AlbumMovieFixture.h"

namespace {

using TButtons = TButtonSet;

// Thirty frames of 100 ms play for about three seconds, which keeps the movie running while the
// checks read its state. The 7 passed to Preview is the size the label shows; it is not taken from
// the file.
TEST_F(AlbumMovieTest, AlbumPreviewPlaysAtOnceAsWideAsThePanelOnItsBottom) {
  const std::string path = Movie("clip.avi", 320, 240, 30);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path, 7));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  TfcPanel* panel = FormRozaz->fcPanelAVIPreview;
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_TRUE(DataModule1->TimerAlbum->Enabled());
  // The width is asserted because the height and the rectangles below are worked out from it.
  ASSERT_EQ(panel->Width(), 230);
  // 240 x 230 / 320 = 172.5, which goes to the even neighbour; the panel takes that height.
  ASSERT_EQ(panel->Height(), 172);
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 230, 172));
  // The still picture covers exactly the playing area, so changing from movie to still does not
  // shift the image.
  EXPECT_EQ(FormRozaz->fcImagerAlbumStop->BoundsRect(), player->DisplayRect());
  EXPECT_EQ(FormRozaz->fcLabelAVISize->Caption(), "320x240");
  EXPECT_EQ(FormRozaz->fcLabelAVIKB->Caption(), "7 Kb");
  EXPECT_EQ(FormRozaz->TrackBarAlbum->Max(), 30);
  EXPECT_EQ(FormRozaz->TrackBarAlbum->Frequency(), 3);
  // Play is missing from this set while the movie runs and takes the place of Pause once it is
  // paused.
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPause, btStop, btNext, btPrev, btStep, btBack}));
  for (TControl* shown : std::initializer_list<TControl*>{panel, FormRozaz->TrackBarAlbum, player,
                                                          FormRozaz->fcPanelStatisticsAVI})
    EXPECT_TRUE(shown->Visible()) << shown->Name();
  EXPECT_FALSE(FormRozaz->MediaPlayerImage->DeviceOpen());
  // The movie covers the whole panel, top row to bottom row.
  const auto shot = TestInput::Grab(panel);
  // Column 115 is the middle of the 230 pixels, and 0 and 171 are the first and last of the 172
  // rows. The panel's own colour at either point would mean a strip the movie leaves bare.
  EXPECT_NE(shot->Canvas()->Pixels(115, 0), panel->Color());
  EXPECT_NE(shot->Canvas()->Pixels(115, 171), panel->Color());
}

TEST_F(AlbumMovieTest, ImagePagePreviewKeepsTheMoviesOwnSize) {
  // This movie is never opened. It sorts before b.avi, which makes b.avi the second of two rows
  // and the count label "2 from 2".
  Movie("a.avi", 64, 48, 5);
  const std::string path = Movie("b.avi", 320, 240, 10);
  ShowImagePage();
  ASSERT_TRUE(Preview(path, 3));
  TMediaPlayer* player = FormRozaz->MediaPlayerImage;
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 320, 240));
  EXPECT_EQ(FormRozaz->fcPanelAVIImage->Width(), 320);
  EXPECT_EQ(FormRozaz->fcPanelAVIImage->Height(), 240);
  // The bar is ten pixels wider than the movie, 320 + 10, so that it can reach past the picture on
  // both sides.
  EXPECT_EQ(FormRozaz->TrackBarImage->Width(), 330);
  EXPECT_EQ(FormRozaz->fcLabelAVIImageSize->Caption(), "320x240");
  EXPECT_EQ(FormRozaz->fcLabelAVIImageKB->Caption(), "3 Kb");
  EXPECT_EQ(FormRozaz->fcLabelAVIImageCount->Caption(), "2 from 2");
  EXPECT_TRUE(FormRozaz->fcPanelStatisticsAVIImage->Visible());
  EXPECT_FALSE(FormRozaz->fcPanelStatisticsImageImage->Visible());
  EXPECT_FALSE(FormRozaz->fcImagerAlbumImage->Visible());
  EXPECT_FALSE(FormRozaz->MediaPlayerAlbum->DeviceOpen());
}

// The movie set fits under the folder tree inside the left panel, however wide the panel:
// beside its statistics when there is room, else with the statistics beside the player.
TEST_F(AlbumMovieTest, TheAlbumMovieSetFitsUnderTheTreeWithItsStatistics) {
  const std::string path = Movie("clip.avi", 320, 240, 10);
  // The bitmap is the entry to change to at the end of each round, which takes the movie set away
  // again.
  const std::string picture = (Pictures / "a.bmp").string();
  TBitmap bitmap;
  bitmap.SetSize(32, 24);
  bitmap.SaveToFile(picture);
  ShowAlbumPage();
  TfcPanel* left = FormRozaz->fcPanelAlbumLeft;
  TShellTreeView* tree = FormRozaz->ShellTreeView1;
  // Read before a movie is selected, as the height the tree must return to.
  const int treeHeight = tree->Height();
  // At 230 the panel is just as wide as the movie and has no room beside it; at 340 there are 110
  // pixels left for the statistics.
  for (const int width : {230, 340}) {
    SCOPED_TRACE(width);
    left->SetWidth(width);
    // Setting the width does not stand for a finished drag, so the splitter's handler is called as
    // well to lay the page out.
    FormRozaz->Splitter2Moved(FormRozaz->Splitter2);
    Select(path);
    const TRect r = FormRozaz->MediaPlayerAlbum->DisplayRect();
    const TRect movie = FormRozaz->fcPanelAVIPreview->BoundsRect();
    // The display rectangle is relative to the movie's panel. Adding its top to the panel's gives
    // the first row of the movie in the left panel's coordinates, which the tree's bottom can be
    // compared with.
    const TRect shown = Rect(movie.Left, movie.Top + r.Top, movie.Right, movie.Bottom);
    const TRect bar = FormRozaz->TrackBarAlbum->BoundsRect();
    const TRect player = FormRozaz->MediaPlayerAlbum->BoundsRect();
    const TRect statistics = FormRozaz->fcPanelStatisticsAVI->BoundsRect();
    EXPECT_EQ(shown.Width(), 230);
    EXPECT_GE(shown.Top, tree->Top() + tree->Height()) << "under the tree";
    EXPECT_GT(tree->Height(), 40);
    EXPECT_EQ(FormRozaz->fcImagerAlbumStop->BoundsRect(), r);
    EXPECT_EQ(bar.Top, movie.Bottom);
    EXPECT_EQ(player.Top, bar.Bottom);
    for (const TRect& part : {shown, player, statistics}) {
      EXPECT_GE(part.Left, 0);
      EXPECT_LE(part.Right, width);
      EXPECT_LE(part.Bottom, left->Height());
    }
    for (const TRect& other : {shown, player}) {
      // Two rectangles are apart when one ends before the other begins in at least one direction.
      // Shared edges count as apart, since right and bottom lie just outside a rectangle.
      const bool apart = statistics.Right <= other.Left || other.Right <= statistics.Left ||
                         statistics.Bottom <= other.Top || other.Bottom <= statistics.Top;
      EXPECT_TRUE(apart) << "the statistics cover the movie or the player";
    }
    if (width == 340) {
      EXPECT_LT(statistics.Right, shown.Left) << "left of the movie";
    }
    // The second round relies on this as well, because it starts from the layout left here.
    Select(picture);
    EXPECT_EQ(tree->Height(), treeHeight) << "the tree takes its room back";
  }
}

TEST_F(AlbumMovieTest, TheImagePageMovieSitsBesideItsStatisticsOverTheTrackBarAndPlayer) {
  const std::string path = Movie("clip.avi", 320, 240, 10);
  ShowImagePage();
  // Selecting goes through the list's click handler, so the page itself decides to open the movie
  // and lays it out.
  Select(path);
  TfcPanel* page = FormRozaz->fcPanelAlbumImage;
  const TRect movie = FormRozaz->fcPanelAVIImage->BoundsRect();
  const TRect statistics = FormRozaz->fcPanelStatisticsAVIImage->BoundsRect();
  const TRect bar = FormRozaz->TrackBarImage->BoundsRect();
  const TRect player = FormRozaz->MediaPlayerImage->BoundsRect();
  EXPECT_LT(statistics.Right, movie.Left);
  EXPECT_EQ(statistics.Bottom, movie.Bottom);
  // The pair is centred across the page, the set across its height.
  EXPECT_NEAR(statistics.Left + movie.Right, page->Width(), 12);
  // The sum equals the page height when the space above the movie equals the space below the
  // player: with 100 free pixels at either end of a 600 pixel page, 100 + 500 = 600. The tolerance
  // of 2 leaves room for rounding, and the horizontal check works the same way.
  EXPECT_NEAR(movie.Top + player.Bottom, page->Height(), 2);
  EXPECT_EQ(bar.Left, movie.Left - 5);
  EXPECT_EQ(bar.Top, movie.Bottom);
  EXPECT_EQ(player.Top, bar.Bottom);
}

// Pause, Stop, Step and Back each leave the still frame the reader gives for the position,
// the enabled buttons as the situation asks, and the time labels on position and length.
TEST_F(AlbumMovieTest, ButtonsMoveThePositionShowItsStillFrameAndSwitchTheButtons) {
  const std::string path = Movie("clip.avi", 64, 48, 10);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  TTrackBar* bar = FormRozaz->TrackBarAlbum;
  // Waits until the bar has left 0, because a pause at frame 0 would look the same as a stop.
  TestInput::WaitUntil([&] { return bar->Position() > 0; });

  Click(player, btPause);
  EXPECT_FALSE(DataModule1->TimerAlbum->Enabled());
  // The timer is off by now, so the click itself must have brought the bar to the player's
  // position.
  EXPECT_EQ(player->Position(), bar->Position());
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, bar->Position()));
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btStop, btNext, btPrev, btStep, btBack}));
  const std::string paused = std::to_string(player->Position());
  // The captions run opposite to the members' names: fcLabelAVILength holds the position and
  // fcLabelAVICurrent the length.
  EXPECT_TRUE(
      TestInput::WaitUntil([&] { return FormRozaz->fcLabelAVILength->Caption() == paused; }));
  EXPECT_EQ(FormRozaz->fcLabelAVICurrent->Caption(), "10");

  Click(player, btStop);
  EXPECT_EQ(player->Position(), 0);
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, 0));
  // At frame 0 there is nothing to stop and nothing to go back to, so Stop and Back are off.
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btStep}));

  Click(player, btStep);  // from frame 0 a step lands on frame 2
  EXPECT_EQ(player->Position(), 2);
  EXPECT_EQ(bar->Position(), 2);
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, 2));
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btStep, btBack}));
  // Eight steps lead from 2 to 10. The limit of 20 ends the loop with a failed check instead of a
  // hang if the position stops moving.
  for (int i = 0; i < 20 && player->Position() < player->Length(); ++i) Click(player, btStep);
  EXPECT_EQ(player->Position(), 10);
  // Position 10 is the length, one past the last frame, so Step is off and Back is on.
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btBack}));

  Click(player, btBack);  // from the end a step back lands two frames before it
  EXPECT_EQ(player->Position(), 8);
  EXPECT_EQ(bar->Position(), 8);
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, 8));
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btStep, btBack}));
  for (int i = 0; i < 20 && player->Position() > 0; ++i) Click(player, btBack);
  EXPECT_EQ(player->Position(), 0);
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, 0));
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btStep}));
}

TEST_F(AlbumMovieTest, AtTheEndTheTimerRewindsShowsFrameZeroAndOffersPlay) {
  const std::string path = Movie("short.avi", 64, 48, 5);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  // Play is not offered while the movie runs, so its return shows that the timer has dealt with
  // the end of the half-second movie.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return player->EnabledButtons().Contains(btPlay); }));
  EXPECT_EQ(player->Position(), 0);
  EXPECT_EQ(FormRozaz->TrackBarAlbum->Position(), 0);
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, 0));
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btStep}));
  EXPECT_FALSE(DataModule1->TimerAlbum->Enabled());

  // Playing again has to switch the timer back on, or the bar would stand still and the next end
  // would go unnoticed.
  Click(player, btPlay);
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_TRUE(DataModule1->TimerAlbum->Enabled());
}

// The selected movie is the one open: Play goes on from where the movie stands.
TEST_F(AlbumMovieTest, PlayAfterAStepGoesOnFromThatFrame) {
  const std::string path = Movie("clip.avi", 64, 48, 30);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  Click(player, btStop);
  Click(player, btStep);
  Click(player, btStep);
  // Stop goes to 0, the first step lands on 2 and the second on 3. Had Play started over, the
  // position read right after the click would be below 3.
  ASSERT_EQ(player->Position(), 3);
  Click(player, btPlay);
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_GE(player->Position(), 3);
}

TEST_F(AlbumMovieTest, PlayWithAnotherMovieSelectedOpensThatOne) {
  const std::string first = Movie("a.avi", 64, 48, 5);
  const std::string second = Movie("b.avi", 320, 240, 8);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(first));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  TShellListView* list = FormRozaz->ShellListView1;
  Click(player, btStop);

  // Only the row changes here, without the list's click handler, so it is left to Play to notice
  // that the open movie is not the selected one.
  list->SetItemIndex(list->IndexOfPath(second));
  Click(player, btPlay);
  EXPECT_EQ(player->FileName(), second);
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_EQ(player->Length(), 8);
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 230, 172));
  EXPECT_EQ(FormRozaz->fcLabelAVIName->Caption(), "b.avi");
  EXPECT_EQ(FormRozaz->fcLabelAVIImageName->Caption(), "b.avi");
  EXPECT_FALSE(player->EnabledButtons().Contains(btNext)) << "the last row has no next";
  EXPECT_TRUE(player->EnabledButtons().Contains(btPrev));

  Click(player, btStop);
  list->SetItemIndex(list->IndexOfPath(first));
  Click(player, btPlay);
  EXPECT_EQ(player->FileName(), first);
  // The smaller movie is scaled up to the same rectangle: 48 x 230 / 64 is also 172.5, which again
  // gives 172.
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 230, 172));
  EXPECT_TRUE(player->EnabledButtons().Contains(btNext));
  EXPECT_FALSE(player->EnabledButtons().Contains(btPrev)) << "the first row has no previous";
}

TEST_F(AlbumMovieTest, DraggingTheTrackBarShowsThatFrameAndPlayingGoesOnFromThere) {
  const std::string path = Movie("clip.avi", 64, 48, 40);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  TTrackBar* bar = FormRozaz->TrackBarAlbum;
  // The press has to land on the thumb, which moves with the position, so its rectangle is read
  // anew for each drag.
  auto drag = [&](int Position) {
    const TRect thumb = bar->ThumbRect();
    const int y = (thumb.Top + thumb.Bottom) / 2;
    TestInput::MousePress(bar, mbLeft, (thumb.Left + thumb.Right) / 2, y);
    TestInput::MouseMove(bar, bar->PositionToX(Position), y);
    TestInput::MouseRelease(bar, mbLeft, bar->PositionToX(Position), y);
  };

  drag(30);
  EXPECT_EQ(player->Mode(), mpPlaying);
  // The movie keeps running after the release and may have moved on already, so the check asks for
  // 30 or more. The stopped movie below must stand at exactly 20.
  EXPECT_GE(player->Position(), 30);
  EXPECT_TRUE(DataModule1->TimerAlbum->Enabled());

  Click(player, btStop);
  drag(20);
  EXPECT_EQ(player->Mode(), mpStopped);
  EXPECT_EQ(player->Position(), 20);
  EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, 20));
}

TEST_F(AlbumMovieTest, LeavingThePageWhileTheMoviePlaysClosesIt) {
  const std::string path = Movie("clip.avi", 64, 48, 30);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  FormRozaz->ShellListView1->SetFocus();
  TfcShapeBtn* title = FormRozaz->fcButtonGroupTitlefcShapeBtnVadOze;
  TestInput::MouseClick(title, title->Width() / 2, title->Height() / 2);  // inside the trapezoid
  EXPECT_FALSE(player->DeviceOpen());
  EXPECT_FALSE(DataModule1->TimerAlbum->Enabled());
  // A closed player offers the same buttons as one stopped at frame 0, so Play can open the movie
  // again.
  EXPECT_EQ(player->EnabledButtons(), (TButtons{btPlay, btNext, btPrev, btStep}));
}

// A movie written by another program: frames as the reader gives them, fitted the same way.
TEST_F(AlbumMovieTest, AForeignMovieShowsTheReadersFrames) {
  // The test needs ffmpeg on the path and fails at the assertion without it. Ten frames a second
  // for two seconds give 20 frames.
  const std::string path = (Pictures / "foreign.avi").string();
  ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10 -t 2 "
                         "-c:v mpeg4 '" +
                         path + "'")
                            .c_str()),
            0);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  // 160x120 has the same 4:3 shape as the other movies, hence the same rectangle: 120 x 230 / 160
  // = 172.5.
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 230, 172));
  Click(player, btStop);
  for (int frame : {2, 3}) {
    Click(player, btStep);
    ASSERT_EQ(player->Position(), frame);
    EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, frame)) << frame;
  }
}

TEST_F(AlbumMovieTest, AMovieThatCannotBeOpenedIsLoggedAndHidesEveryPreview) {
  const std::string good = Movie("good.avi", 64, 48, 5);
  const std::string whole = ReadFile(good);
  // The three bad files fail in different ways: missing.avi is never written, corrupt.avi has no
  // AVI header at all, and truncated.avi breaks off after 120 bytes.
  WriteFile(Pictures / "corrupt.avi", std::string(4000, '\x5A'));
  WriteFile(Pictures / "truncated.avi", whole.substr(0, 120));
  ShowAlbumPage();
  int failures = 0;
  for (const char* name : {"missing.avi", "corrupt.avi", "truncated.avi"}) {
    // A working movie is opened first in every round, so that the failure has an open player to
    // close and visible controls to hide.
    ASSERT_TRUE(Preview(good));
    EXPECT_FALSE(Preview((Pictures / name).string())) << name;
    // The log must gain exactly one line per bad file, 1, 2 and then 3, and none for the good
    // movie opened in between.
    EXPECT_EQ(LogLines("Open album avi file failed"), ++failures) << name;
    EXPECT_FALSE(FormRozaz->MediaPlayerAlbum->DeviceOpen()) << name;
    for (TControl* hidden : std::initializer_list<TControl*>{
             FormRozaz->fcPanelAVIPreview, FormRozaz->TrackBarAlbum, FormRozaz->MediaPlayerAlbum,
             FormRozaz->fcPanelStatisticsAVI, FormRozaz->fcImagerAlbumImage,
             FormRozaz->fcPanelAVIImage, FormRozaz->TrackBarImage, FormRozaz->MediaPlayerImage,
             FormRozaz->fcPanelStatisticsAVIImage, FormRozaz->fcPanelStatisticsImageImage})
      EXPECT_FALSE(hidden->Visible()) << name << " " << hidden->Name();
  }
}

// A recording cut off inside a frame still opens; a frame the reader cannot decode leaves the
// still frame shown before.
TEST_F(AlbumMovieTest, AMovieCutOffInsideAFrameStepsToItsEnd) {
  const std::string whole = ReadFile(Movie("whole.avi", 64, 48, 10));
  const std::string path = (Pictures / "cut.avi").string();
  // Keeps the first six tenths of the bytes, so a file of 10000 bytes would be cut to 6000.
  WriteFile(path, whole.substr(0, whole.size() * 6 / 10));
  ShowAlbumPage();
  ASSERT_TRUE(Preview(path));
  TMediaPlayer* player = FormRozaz->MediaPlayerAlbum;
  Click(player, btStop);
  int unreadable = 0;
  for (int i = 0; i < 20 && player->Position() < player->Length(); ++i) {
    TBitmap before;
    // A copy is needed, because Still returns the live picture, which the next step replaces.
    before.Assign(Still(FormRozaz->fcImagerAlbumStop));
    Click(player, btStep);
    // The length is one past the last frame, so at that position there is no frame to compare
    // with.
    if (player->Position() == player->Length()) break;
    try {
      // The helper opens a reader of its own, which throws for a frame it cannot decode. The catch
      // then expects the picture from before the step.
      EXPECT_TRUE(IsReaderFrame(Still(FormRozaz->fcImagerAlbumStop), path, player->Position()));
    } catch (const EAviFileError&) {
      ++unreadable;
      EXPECT_TRUE(SamePixels(Still(FormRozaz->fcImagerAlbumStop), &before));
    }
  }
  EXPECT_EQ(player->Position(), player->Length());
  EXPECT_GT(unreadable, 0) << "the cut should fall inside a frame";
}

TEST_F(AlbumMovieTest, TheExitClosesBothPlayers) {
  const std::string first = Movie("a.avi", 64, 48, 30);
  const std::string second = Movie("b.avi", 64, 48, 30);
  ShowAlbumPage();
  ASSERT_TRUE(Preview(first));
  // Only the button's state is set and its click handler is not called, so the first movie stays
  // open while the second is previewed.
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  ASSERT_TRUE(Preview(second));
  ASSERT_TRUE(FormRozaz->MediaPlayerAlbum->DeviceOpen());
  FormRozaz->ActionExitExecute(nullptr);
  EXPECT_FALSE(FormRozaz->MediaPlayerAlbum->DeviceOpen());
  EXPECT_FALSE(FormRozaz->MediaPlayerImage->DeviceOpen());
}

}  // namespace
