// Copying the Image page's entry to the clipboard (Alt+C).

#include "framework/Clipboard.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "tests/album/AlbumMovieFixture.h"
#include "tests/album/ImagePageFixture.h"

namespace {

class ImagePageCopyTest : public ImagePageTest {
 protected:
  void SetUp() override {
    ImagePageTest::SetUp();
    StartOnImagePage();
    // The file can stay empty, because ShowPicture hands the imager its pixels directly; it only
    // gives the entry an existing file on the disk.
    WriteFile(Folder / "shot.jpg", "");
    // A known text on the clipboard lets a test tell an untouched clipboard from a changed one.
    Clipboard()->SetAsText("before");
  }
};

TEST_F(ImagePageCopyTest, APictureGoesOnTheClipboardWithItsEffectsAtTheShownSize) {
  ShowPicture((Folder / "shot.jpg").string(), 40, 30, clRed);
  AlbumOption("Image Effects Inverted")->SetChecked(true);
  AlbumOption("Enable Image Effects")->SetChecked(true);
  // The handler is called after both rows are set, so it finds the inversion and the main switch
  // already on.
  FormRozaz->InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
  FormRozaz->fcImagerAlbumImage->SetBounds(0, 0, 60, 45);  // zoomed in

  TestInput::KeyPress(FormRozaz->InspectorImageEffects, 'C', {ssAlt});
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap copied;
  copied.Assign(Clipboard());
  EXPECT_EQ(copied.Width(), 60);
  EXPECT_EQ(copied.Height(), 45);
  // Red (255, 0, 0) inverted is aqua (0, 255, 255). Together with the size of 60x45 instead of
  // 40x30, this shows that the processed, zoomed picture was copied and not the source.
  EXPECT_EQ(copied.Canvas()->Pixels(30, 20), clAqua);
}

TEST_F(ImagePageCopyTest, AnEntryThatIsNoPictureLeavesTheClipboardAlone) {
  ShowPicture((Folder / "notes.txt").string(), 40, 30, clRed);
  // The text file exists and the imager still holds a red picture, so the refusal must come from
  // the kind of entry.
  WriteFile(Folder / "notes.txt", "");
  Action("ActionCopyImage")->Execute();
  EXPECT_EQ(Clipboard()->AsText(), "before");
}

using ImagePageMovieCopyTest = AlbumMovieTest;

// The frame where the movie played goes on the clipboard, and the movie plays on from there.
TEST_F(ImagePageMovieCopyTest, APlayingMoviesFrameIsCopiedAndPlaybackGoesOn) {
  ASSERT_TRUE(PlayOnImagePage("clip.avi", 30));
  const std::string path = FormRozaz->FAlbumFile;
  TMediaPlayer* player = FormRozaz->MediaPlayerImage;
  // The position is read on both sides of the key press, because the movie may move on while the
  // copy is made.
  const int before = player->Position();
  TestInput::KeyPress(FormRozaz->ShellListView1, 'C', {ssAlt});
  const int after = player->Position();
  EXPECT_EQ(player->Mode(), mpPlaying);
  EXPECT_TRUE(DataModule1->TimerAlbum->Enabled());
  EXPECT_GE(after, before) << "not from the start";
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap copied;
  copied.Assign(Clipboard());
  EXPECT_EQ(copied.Width(), 64);
  EXPECT_EQ(copied.Height(), 48);
  TBitmap* still = Still(FormRozaz->fcImagerImageStop);
  EXPECT_EQ(copied.Canvas()->Pixels(20, 20), still->Canvas()->Pixels(20, 20));
  bool played = false;
  // Any frame in the span will do: with positions 12 and 14, the still may be frame 12, 13 or 14.
  for (int frame = before; frame <= after; ++frame) played |= IsReaderFrame(still, path, frame);
  EXPECT_TRUE(played) << "the still is the frame where the movie was";
}

}  // namespace
