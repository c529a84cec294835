// The Image page's options panel: the expand-all button (F9) and the effects toggle (Alt+E).

#include <algorithm>
#include <string>

#include "controls/fcImageButton.h"
#include "controls/fcPanel.h"
#include "framework/ActionToolBar.h"
#include "framework/Keyboard.h"
#include "framework/Splitter.h"
#include "inspector/wwInspectorItem.h"
#include "tests/album/ImagePageFixture.h"

namespace {

// Starts every test on the Image page with an existing file as the entry. Keys are sent to the
// options inspector, and the two tree walks below report the state of its groups.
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
    // Settle runs after each key, before the test reads any state the key has changed.
    Settle();
  }
  // The rows with children that are open, in tree order.
  static std::string OpenGroups() {
    std::string open;
    TwwDataInspector* tree = FormRozaz->InspectorImageEffects;
    // This walk and the one in GroupCount pass the same flags, so they visit the same rows and
    // their results can be compared.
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
  // Guards against a tree with hardly any groups, for which the checks below would prove little.
  ASSERT_GT(GroupCount(), 3);
  // Some rows open, some closed: each press gives every row the same state.
  AlbumOption("Image Effects")->SetExpanded(true);
  TfcImageBtn* button = FormRozaz->fcImageBtnImageExpand;
  Press(VK_F9);
  EXPECT_EQ(OpenGroups(), "");
  EXPECT_EQ(button->Hint(), "Expand Image Options F9");
  Press(VK_F9);
  const std::string open = OpenGroups();
  // OpenGroups ends each open row's tag with a semicolon, so counting them gives the number of
  // open groups, which must be all of them.
  EXPECT_EQ(std::count(open.begin(), open.end(), ';'), GroupCount());
  EXPECT_EQ(button->Hint(), "Collapse Image Options F9");
}

TEST_F(ImagePageOptionsTest, F8HidesAndRestoresTheOptionsPanelWithItsButtonCentred) {
  TfcPanel* panel = FormRozaz->fcPanelImage;
  TfcImageBtn* button = FormRozaz->fcImageBtnImageHide;
  // The panel may be parked after the start, so it is brought back before it gets a width of its
  // own.
  FormRozaz->RestoreImageOptionsPanel();
  panel->SetWidth(200);
  // Called as if the splitter had been dragged, so that 200 becomes the width F8 restores later.
  FormRozaz->Splitter3Moved(nullptr);
  // The button sits over the middle of the splitter, in whole pixels: with the splitter at 200, 6
  // wide, and a button 10 wide, its left edge is 200 + 3 - 5 = 198. It has to be moved again each
  // time the panel changes its width.
  auto centred = [&] {
    TSplitter* splitter = FormRozaz->Splitter3;
    EXPECT_EQ(button->Left(), splitter->Left() + splitter->Width() / 2 - button->Width() / 2);
    EXPECT_EQ(button->Top(),
              (panel->Height() + FormRozaz->ActionToolBarImage->Height() - button->Height()) / 2);
  };
  Press(VK_F8);
  EXPECT_EQ(panel->Width(), 1);
  // Tag is 1 while the panel is hidden and 0 while it is shown; the down state and the hint must
  // change with it.
  EXPECT_EQ(button->Tag, 1);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(button->Hint(), "Restore Image Options F8");
  centred();
  Press(VK_F8);
  EXPECT_EQ(panel->Width(), 200);
  EXPECT_EQ(button->Tag, 0);
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(button->Hint(), "Hide Image Options F8");
  centred();
  // Dragging the splitter out of the hidden state shows the panel at its new width.
  Press(VK_F8);
  panel->SetWidth(150);
  FormRozaz->Splitter3Moved(nullptr);
  EXPECT_EQ(button->Tag, 0);
  EXPECT_EQ(button->Hint(), "Hide Image Options F8");
  // The dragged width replaces the remembered 200, so the next hide and restore works with 150.
  EXPECT_EQ(FormRozaz->FImagePanelWidth, 150);
}

TEST_F(ImagePageOptionsTest, EffectsToggleSwitchesTheAlbumEffectsAndLeavesOnlyTheirGroupOpen) {
  ShowPicture((Folder / "shot.jpg").string(), 4, 4, clRed);
  // The inversion is chosen while the main switch is still off, so the picture must stay red until
  // the toggle is used.
  AlbumOption("Image Effects Inverted")->SetChecked(true);
  // With Tag at 0 the click expands the rows, so the toggle has open groups to close.
  FormRozaz->fcImageBtnImageExpand->Tag = 0;
  FormRozaz->fcImageBtnImageExpandClick(nullptr);  // every row open
  TAction* toggle = Action("ActionImageEffects");
  ASSERT_FALSE(toggle->Checked());

  Press('E', {ssAlt});
  EXPECT_TRUE(toggle->Checked());
  EXPECT_EQ(AlbumOption("Enable Image Effects")->EditText(), "True");
  EXPECT_EQ(OpenGroups(), "Image Effects;");
  EXPECT_TRUE(FormRozaz->fcImagerAlbumImage->BitmapOptions()->Inverted());
  // Inverted red is aqua, which shows that the effect reached the pixels and not only the options.
  EXPECT_EQ(ShownPixel(1, 1), clAqua);

  toggle->Execute();  // the tool bar's button
  EXPECT_FALSE(toggle->Checked());
  // The action and the inspector row must agree in both directions, whether the change came from
  // the key or from Execute.
  EXPECT_EQ(AlbumOption("Enable Image Effects")->EditText(), "False");
  EXPECT_FALSE(FormRozaz->fcImagerAlbumImage->BitmapOptions()->Inverted());
}

}  // namespace
