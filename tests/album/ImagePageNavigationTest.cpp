// First, prior, next and last file of the album list, and the slide show.

#include <filesystem>
#include <string>
#include <vector>

#include "controls/fcShapeButton.h"
#include "framework/ActnList.h"
#include "framework/Keyboard.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "tests/album/AlbumFixture.h"

namespace {

class ImagePageNavigationTest : public AlbumTest {
 protected:
  // Calls the handler itself and not Execute, so the step runs whatever the action's enabled
  // state.
  static void Run(TAction* Action) { Action->OnExecute(Action); }
  static std::string SelectedName() {
    const TShellFolder* row = List()->Selected();
    return row ? row->DisplayName : "";
  }
  // Enabled state of First, Prior, Next and Last as "FPNL", a letter in lower case when off.
  static std::string Enabled() {
    TDataModule1* m = DataModule1;
    std::string state;
    const std::pair<TAction*, char> actions[] = {{m->ActionFirstImage, 'F'},
                                                 {m->ActionPrevImage, 'P'},
                                                 {m->ActionNextImage, 'N'},
                                                 {m->ActionLastImage, 'L'}};
    // In ASCII the distance from 'A' to 'a' is 32, so a disabled 'F' (70) becomes 'f' (102).
    for (auto [action, letter] : actions)
      state += action->Enabled() ? letter : static_cast<char>(letter + ('a' - 'A'));
    return state;
  }
  static void OpenImagePage() {
    FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
    FormRozaz->fcButtonGroupTitlefcShapeBtnImageClick(nullptr);
  }
  // Runs the timer's handler at once, so the slide show is stepped without waiting for real time
  // to pass.
  static void Tick() { DataModule1->TimerImageSlide->OnTimer(DataModule1->TimerImageSlide); }
};

// On the Album page the list holds folders as well; no step lands on one.
TEST_F(ImagePageNavigationTest, StepsGoFromFileToFileOverFoldersAndEnableTheWaysLeft) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) PutJpeg(name, 8, 8);
  std::filesystem::create_directories(Pictures / "sub");
  Start();
  OpenAlbum();
  ASSERT_EQ(Rows(), (std::vector<std::string>{"sub", "a.jpg", "b.jpg", "c.jpg"}));
  TDataModule1* m = DataModule1;
  struct TStep {
    TAction* Action;
    const char* Selected;
    const char* Enabled;
  };
  // Stepping onto the last file does not yet switch Next and Last off; only a further Next that
  // finds no file does. From b.jpg, Next gives c.jpg with "FPNL", and Next again stays on c.jpg
  // with "FPnl". Prior works the same way at the top, while First and Last switch their side off
  // at once.
  const TStep steps[] = {
      {m->ActionNextImage, "b.jpg", "FPNL"},  // no row selected: from the first file on
      {m->ActionNextImage, "c.jpg", "FPNL"},  {m->ActionNextImage, "c.jpg", "FPnl"},
      {m->ActionPrevImage, "b.jpg", "FPNL"},  {m->ActionPrevImage, "a.jpg", "FPNL"},
      {m->ActionPrevImage, "a.jpg", "fpNL"},  {m->ActionLastImage, "c.jpg", "FPnl"},
      {m->ActionFirstImage, "a.jpg", "fpNL"},
  };
  // With no selection, Next counts from the first file, a.jpg, and so lands on b.jpg. The folder
  // in row 0 is not taken as the starting point.
  List()->SetItemIndex(-1);
  for (const TStep& step : steps) {
    Run(step.Action);
    EXPECT_EQ(SelectedName(), step.Selected) << step.Action->Name();
    EXPECT_EQ(Enabled(), step.Enabled) << step.Action->Name() << " to " << step.Selected;
    EXPECT_EQ(FormRozaz->FAlbumFile, (Pictures / step.Selected).string()) << "loaded";
  }
}

TEST_F(ImagePageNavigationTest, WithoutAFileToGoToTheSelectionStaysInsideTheList) {
  std::filesystem::create_directories(Pictures / "one");
  std::filesystem::create_directories(Pictures / "two");
  Start();
  OpenAlbum();
  // The last row is chosen, so a Next that only adds one to the index would run past the end of
  // the list.
  ClickRow("two");
  TDataModule1* m = DataModule1;
  for (TAction* action :
       {m->ActionFirstImage, m->ActionNextImage, m->ActionPrevImage, m->ActionLastImage}) {
    Run(action);
    EXPECT_EQ(SelectedName(), "two") << action->Name();
  }
  OpenImagePage();  // lists files only: none
  ASSERT_EQ(List()->Count(), 0);
  for (TAction* action :
       {m->ActionFirstImage, m->ActionNextImage, m->ActionPrevImage, m->ActionLastImage}) {
    Run(action);
    // On an empty list the index must stay at -1; a step to row 0 would point at a row that does
    // not exist.
    EXPECT_EQ(List()->ItemIndex(), -1) << action->Name();
  }
}

TEST_F(ImagePageNavigationTest, TheSlideShowStepsWrapsToTheTopAndStopsOnceThePageIsLeft) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) PutJpeg(name, 8, 8);
  Start();
  // The show starts on the last file, so the very first tick has to wrap to the top.
  FormRozaz->FAlbumFile = (Pictures / "c.jpg").string();
  OpenImagePage();
  ASSERT_EQ(SelectedName(), "c.jpg");
  TDataModule1* m = DataModule1;
  TestInput::KeyPress(FormRozaz->ShellListView1, 'L', {ssAlt});
  EXPECT_TRUE(m->ActionSlideImage->Checked());
  EXPECT_TRUE(m->TimerImageSlide->Enabled());
  EXPECT_EQ(m->TimerImageSlide->Interval(), 1500u);
  // Four ticks go through the wrap twice, with the plain steps to b.jpg and c.jpg in between.
  for (const char* expected : {"a.jpg", "b.jpg", "c.jpg", "a.jpg"}) {
    Tick();
    EXPECT_EQ(SelectedName(), expected);
    EXPECT_EQ(FormRozaz->FAlbumFile, (Pictures / expected).string());
  }
  OpenAlbum();
  // Read after the page change, so that only the tick below could alter it.
  const std::string shown = FormRozaz->FAlbumFile;
  // Leaving the page does not have to stop the timer itself; the next tick notices it and switches
  // off both the timer and the action.
  Tick();
  EXPECT_FALSE(m->TimerImageSlide->Enabled());
  EXPECT_FALSE(m->ActionSlideImage->Checked());
  EXPECT_EQ(FormRozaz->FAlbumFile, shown) << "the stopping tick does not step";
}

}  // namespace
