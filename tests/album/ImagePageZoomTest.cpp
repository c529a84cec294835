// Zoom of the Image page's picture and movie, and Real size.

#include <string>

#include "controls/fcLabel.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "imaging/fcImager.h"
#include "platform/MediaPlayer.h"
#include "tests/album/AlbumFixture.h"
#include "tests/album/AlbumMovieFixture.h"

namespace {

class ImagePageZoomTest : public AlbumTest {
 protected:
  // The Image page showing a 50 × 30 picture: +5 % and −5 % of both sides end in a half.
  void ShowPicture() {
    Picture = PutJpeg("shot.jpg", 50, 30);
    Start();
    FormRozaz->FAlbumFile = Picture;
    FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
    FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
    // Makes sure the page starts from the picture's own size before a test begins to step.
    ASSERT_EQ(FormRozaz->fcLabelImageSize->Caption(), "50x30");
  }
  // The key is pressed on the file list, so it takes the way of a real key press and not a direct
  // call of the action.
  static void Key(uint16_t Code) { TestInput::KeyPress(FormRozaz->ShellListView1, Code); }
  static std::string Shown() {
    TfcImager* imager = FormRozaz->fcImagerAlbumImage;
    // Gives the size of the control, which the zoom changes. The picture inside keeps its own
    // size.
    return std::to_string(imager->Width()) + "x" + std::to_string(imager->Height());
  }

  std::string Picture;
};

TEST_F(ImagePageZoomTest, StepsSkipTheOwnSizeAndRoundHalvesToEven) {
  ShowPicture();
  struct TStep {
    uint16_t Key;
    int Percent;
    const char* Size;
  };
  // Each size is worked out from 50 x 30. At 5 % that is 52.5 x 31.5, and both halves go to the
  // even number: 52 x 32. At 15 %, 57.5 x 34.5 gives 58 x 34, and at -5 %, 47.5 x 28.5 gives 48 x
  // 28. The last step goes from 5 straight to -5, never stopping at 0.
  const TStep steps[] = {
      {VK_ADD, 5, "52x32"},       {VK_ADD, 10, "55x33"},     {VK_ADD, 15, "58x34"},
      {VK_SUBTRACT, 10, "55x33"}, {VK_SUBTRACT, 5, "52x32"}, {VK_SUBTRACT, -5, "48x28"},
  };
  for (const TStep& step : steps) {
    Key(step.Key);
    EXPECT_EQ(DataModule1->FZoomPercentPicture, step.Percent);
    EXPECT_EQ(Shown(), step.Size) << step.Percent << " %";
    EXPECT_EQ(FormRozaz->fcLabelImageSize->Caption(), step.Size);
    // A zoomed picture has no file size to its name, so the label is blank until the real size
    // returns.
    EXPECT_EQ(FormRozaz->fcLabelImageKB->Caption(), "");
  }
  EXPECT_EQ(FormRozaz->fcImagerAlbumImage->Picture()->Width(), 50) << "the picture is kept";

  // The divide key brings back the real size from any step, here from -5 %.
  Key(VK_DIVIDE);
  EXPECT_EQ(DataModule1->FZoomPercentPicture, 0);
  EXPECT_EQ(Shown(), "50x30");
  EXPECT_EQ(FormRozaz->fcLabelImageKB->Caption(), "1 Kb") << "the entry was loaded again";
  EXPECT_TRUE(DataModule1->ActionIncImage->Enabled());
  EXPECT_TRUE(DataModule1->ActionDecImage->Enabled());
}

// 10 × 1: at −50 % the height would round to 0.
TEST_F(ImagePageZoomTest, ADecreaseThatLeavesASideOfNothingIsRefused) {
  Picture = PutJpeg("line.jpg", 10, 1);
  Start();
  FormRozaz->FAlbumFile = Picture;
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  // Twelve steps would reach -60 %, but the tenth is refused: at -50 % the height of 1 becomes
  // 0.5, which rounds to 0. The zoom stays at -45 %, where 5.5 x 0.55 gives 6 x 1.
  for (int i = 0; i < 12; ++i) Key(VK_SUBTRACT);
  EXPECT_EQ(DataModule1->FZoomPercentPicture, -45);
  EXPECT_EQ(Shown(), "6x1");
  EXPECT_FALSE(DataModule1->ActionDecImage->Enabled());
  // One step up makes room for a decrease again, so the action that was disabled must be enabled.
  Key(VK_ADD);
  EXPECT_EQ(DataModule1->FZoomPercentPicture, -40);
  EXPECT_TRUE(DataModule1->ActionDecImage->Enabled());
}

using ImagePageMovieZoomTest = AlbumMovieTest;

// Each step is a share of the movie's own size, not of the size shown before.
TEST_F(ImagePageMovieZoomTest, TheMovieIsStretchedByThePlayerAndRealSizeKeepsItsMode) {
  const std::string path = Movie("clip.avi", 320, 240, 20);
  ShowImagePage();
  FormRozaz->FAlbumFile = path;
  ASSERT_TRUE(Preview(path, 4));
  TMediaPlayer* player = FormRozaz->MediaPlayerImage;
  // Two steps make 10 % of 320 x 240, which is 352 x 264. Taking 5 % twice in a row would give a
  // width of 352.8 instead.
  DataModule1->ActionIncImage->Execute();
  DataModule1->ActionIncImage->Execute();
  EXPECT_EQ(DataModule1->FZoomPercentMovie, 10);
  // The movie and the picture keep separate percentages, so zooming one leaves the other at 0.
  EXPECT_EQ(DataModule1->FZoomPercentPicture, 0);
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 352, 264));
  EXPECT_EQ(FormRozaz->fcPanelAVIImage->Width(), 352);
  EXPECT_EQ(FormRozaz->fcPanelAVIImage->Height(), 264);
  // The track bar is 10 wider than the movie: 352 + 10 = 362.
  EXPECT_EQ(FormRozaz->TrackBarImage->Width(), 362);
  EXPECT_EQ(FormRozaz->fcLabelAVIImageSize->Caption(), "352x264");
  EXPECT_EQ(FormRozaz->fcLabelAVIImageKB->Caption(), "");

  DataModule1->ActionRealImage->Execute();
  EXPECT_EQ(DataModule1->FZoomPercentMovie, 0);
  EXPECT_EQ(player->DisplayRect(), Rect(0, 0, 320, 240));
  EXPECT_EQ(player->Mode(), mpPlaying);

  // The same action on a paused movie must neither start it nor switch on the timer.
  Click(player, btPause);
  ASSERT_NE(player->Mode(), mpPlaying);
  DataModule1->ActionRealImage->Execute();
  EXPECT_NE(player->Mode(), mpPlaying) << "a paused movie stays paused";
  EXPECT_FALSE(DataModule1->TimerAlbum->Enabled());
}

}  // namespace
