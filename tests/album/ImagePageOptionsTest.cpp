// The Image page's options panel: the expand-all button (F9) and the effects toggle (Alt+E).

#include <algorithm>
#include <string>

#include "controls/fcImageButton.h"
#include "framework/Keyboard.h"
#include "inspector/wwInspectorItem.h"
#include "tests/album/ImagePageFixture.h"

namespace {

class ImagePageOptionsTest : public ImagePageTest {
 protected:
  void SetUp() override {
    ImagePageTest::SetUp();
    StartOnImagePage();
    // The Image page's keys act only while the entry is an existing file.
    WriteFile(Folder / "shot.jpg", "");
    FormRozaz->FAlbumFile = (Folder / "shot.jpg").string();
  }
  void Press(uint16_t Key, TShiftState Shift = {}) {
    TestInput::KeyPress(FormRozaz->InspectorImageEffects, Key, Shift);
    Settle();
  }
  // The rows with children that are open, in tree order.
  static std::string OpenGroups() {
    std::string open;
    TwwDataInspector* tree = FormRozaz->InspectorImageEffects;
    for (TwwInspectorItem* item = tree->GetFirstItem(false); item;
         item = tree->GetNextItem(item, false, false))
      if (item->Items()->Count() > 0 && item->Expanded()) open += item->TagString() + ";";
    return open;
  }
  static int GroupCount() {
    int groups = 0;
    TwwDataInspector* tree = FormRozaz->InspectorImageEffects;
    for (TwwInspectorItem* item = tree->GetFirstItem(false); item;
         item = tree->GetNextItem(item, false, false))
      groups += item->Items()->Count() > 0 ? 1 : 0;
    return groups;
  }
};

TEST_F(ImagePageOptionsTest, F9CollapsesThenExpandsEveryAlbumOptionRow) {
  ASSERT_GT(GroupCount(), 3);
  // Some rows open, some closed: each press gives every row the same state.
  AlbumOption("Image Effects")->SetExpanded(true);
  TfcImageBtn* button = FormRozaz->fcImageBtnImageExpand;
  Press(VK_F9);
  EXPECT_EQ(OpenGroups(), "");
  EXPECT_EQ(button->Hint(), "Expand Image Options F9");
  Press(VK_F9);
  const std::string open = OpenGroups();
  EXPECT_EQ(std::count(open.begin(), open.end(), ';'), GroupCount());
  EXPECT_EQ(button->Hint(), "Collapse Image Options F9");
}

TEST_F(ImagePageOptionsTest, EffectsToggleSwitchesTheAlbumEffectsAndLeavesOnlyTheirGroupOpen) {
  ShowPicture((Folder / "shot.jpg").string(), 4, 4, clRed);
  AlbumOption("Image Effects Inverted")->SetChecked(true);
  FormRozaz->fcImageBtnImageExpand->Tag = 0;
  FormRozaz->fcImageBtnImageExpandClick(nullptr);  // every row open
  TAction* toggle = Action("ActionImageEffects");
  ASSERT_FALSE(toggle->Checked());

  Press('E', {ssAlt});
  EXPECT_TRUE(toggle->Checked());
  EXPECT_EQ(AlbumOption("Enable Image Effects")->EditText(), "True");
  EXPECT_EQ(OpenGroups(), "Image Effects;");
  EXPECT_TRUE(FormRozaz->fcImagerAlbumImage->BitmapOptions()->Inverted());
  EXPECT_EQ(ShownPixel(1, 1), clAqua);

  toggle->Execute();  // the tool bar's button
  EXPECT_FALSE(toggle->Checked());
  EXPECT_EQ(AlbumOption("Enable Image Effects")->EditText(), "False");
  EXPECT_FALSE(FormRozaz->fcImagerAlbumImage->BitmapOptions()->Inverted());
}

}  // namespace
