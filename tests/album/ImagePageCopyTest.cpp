// Copying the Image page's entry to the clipboard (Alt+C).

#include "framework/Clipboard.h"
#include "framework/Keyboard.h"
#include "tests/album/ImagePageFixture.h"

namespace {

class ImagePageCopyTest : public ImagePageTest {
 protected:
  void SetUp() override {
    ImagePageTest::SetUp();
    StartOnImagePage();
    WriteFile(Folder / "shot.jpg", "");
    Clipboard()->SetAsText("before");
  }
};

TEST_F(ImagePageCopyTest, APictureGoesOnTheClipboardWithItsEffectsAtTheShownSize) {
  ShowPicture((Folder / "shot.jpg").string(), 40, 30, clRed);
  AlbumOption("Image Effects Inverted")->SetChecked(true);
  AlbumOption("Enable Image Effects")->SetChecked(true);
  FormRozaz->InspectorImageEffectsItems0Items16ItemChanged(nullptr, nullptr, "0");
  FormRozaz->fcImagerAlbumImage->SetBounds(0, 0, 60, 45);  // zoomed in

  TestInput::KeyPress(FormRozaz->InspectorImageEffects, 'C', {ssAlt});
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TBitmap copied;
  copied.Assign(Clipboard());
  EXPECT_EQ(copied.Width(), 60);
  EXPECT_EQ(copied.Height(), 45);
  EXPECT_EQ(copied.Canvas()->Pixels(30, 20), clAqua);
}

TEST_F(ImagePageCopyTest, AnEntryThatIsNoPictureLeavesTheClipboardAlone) {
  ShowPicture((Folder / "notes.txt").string(), 40, 30, clRed);
  WriteFile(Folder / "notes.txt", "");
  Action("ActionCopyImage")->Execute();
  EXPECT_EQ(Clipboard()->AsText(), "before");
}

}  // namespace
