/*
 * Builds a page control with three coloured sheets and checks which page shows, where it lies and
 * which events fire. Each sheet has its own colour, so a single pixel grabbed from the control
 * tells which page is really painted, beside what ActivePage reports. Tabs are clicked at the
 * centre of their TabRect, which keeps the tests free of fixed tab widths.
 */
#include <gtest/gtest.h>

#include "framework/Form.h"
#include "framework/PageControl.h"
#include "framework/Panel.h"
#include "framework/TestInput.h"

namespace {

class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form = new TForm(nullptr);
    Form->SetBounds(60, 40, 320, 240);
    Pages = new TPageControl(Form);
    Pages->SetBounds(10, 10, 300, 200);
    Pages->SetParent(Form);
    for (const char* caption : {"Video", "Album", "Image"}) Sheets.push_back(AddSheet(caption));
    Sheets[0]->SetColor(clRed);
    Sheets[1]->SetColor(clLime);
    Sheets[2]->SetColor(clBlue);
    // Set after the sheets are added, so that Changes counts what a test does and not the set-up.
    Pages->OnChange = [this](TObject*) { ++Changes; };
    Form->Show();
    TestInput::WaitUntilShown(Form);
  }
  void TearDown() override { delete Form; }
  TTabSheet* AddSheet(const char* Caption) {
    auto* sheet = new TTabSheet(Form);
    sheet->SetCaption(Caption);
    sheet->SetPageControl(Pages);
    return sheet;
  }
  static void Settle() { TestInput::WaitUntilIdle(); }
  // Waits for pending painting first, as the grabbed picture could otherwise still show the
  // earlier page. The point is in the page control's coordinates.
  TColor Pixel(int X, int Y) {
    Settle();
    return TestInput::Grab(Pages)->Canvas()->Pixels(X, Y);
  }
  // Needs a visible tab: the rectangle of a hidden one is empty and gives no point to click.
  TPoint TabCentre(int Index) {
    TRect r = Pages->TabRect(Index);
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  TForm* Form = nullptr;
  TPageControl* Pages = nullptr;
  std::vector<TTabSheet*> Sheets;
  int Changes = 0;
};

TEST_F(PageControlTest, TheFirstPageShowsAndAClickOnATabShowsItsPage) {
  ASSERT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  TRect display = Pages->DisplayRect();
  EXPECT_EQ(Sheets[0]->BoundsRect(), display);
  EXPECT_EQ(Pixel(display.Left + 20, display.Top + 20), ColorToRGB(clRed));

  TPoint tab = TabCentre(1);
  TestInput::MouseClick(Pages, tab.X, tab.Y);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(Sheets[0]->Visible());
  EXPECT_EQ(Pixel(display.Left + 20, display.Top + 20), ColorToRGB(clLime));

  TestInput::MouseClick(Pages, tab.X, tab.Y);
  EXPECT_EQ(Changes, 1) << "the shown page's tab changes nothing";
}

// The handler refuses every change, yet SetActivePage succeeds, so a change made by code does not
// depend on OnChanging. It does not fire OnChange either, and Changes stays 0.
TEST_F(PageControlTest, OnChangingCanRefuseAndCodeChangesFireNothing) {
  Pages->OnChanging = [](TObject*, bool& Allow) { Allow = false; };
  TPoint tab = TabCentre(2);
  TestInput::MouseClick(Pages, tab.X, tab.Y);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  Pages->SetActivePage(Sheets[2]);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Changes, 0);
}

TEST_F(PageControlTest, HiddenTabsKeepTheirPagesReachableByCode) {
  TRect withTabs = Pages->DisplayRect();
  Sheets[0]->SetTabVisible(false);
  EXPECT_TRUE(IsRectEmpty(Pages->TabRect(0)));
  EXPECT_EQ(Pages->TabRect(1).Left, 2) << "the next tab moves into the gap";

  for (TTabSheet* sheet : Sheets) sheet->SetTabVisible(false);
  TRect bare = Pages->DisplayRect();
  // The display area grows by exactly the tab height once the last tab is hidden, and the pages
  // are resized to it at once.
  EXPECT_EQ(bare.Height(), withTabs.Height() + Pages->TabHeight()) << "no strip without tabs";
  EXPECT_EQ(Sheets[0]->BoundsRect(), bare);
  Pages->SetActivePage(Sheets[2]);
  EXPECT_EQ(Pixel(bare.Left + 1, bare.Top + 1), ColorToRGB(clBlue));
  EXPECT_EQ(Sheets[2]->BoundsRect(), bare);
}

// The third sheet is not the active one, but its bounds and the panel aligned in it already follow
// the display area, so nothing has to move when the page is shown.
TEST_F(PageControlTest, AHiddenPageLaysOutItsControlsAtThePagesSizeBeforeItShows) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Sheets[2]);
  panel->SetAlign(alLeft);
  EXPECT_EQ(Sheets[2]->BoundsRect(), Pages->DisplayRect());
  EXPECT_EQ(panel->Height(), Pages->DisplayRect().Height());
  Pages->SetHeight(Pages->Height() - 40);
  EXPECT_EQ(panel->Height(), Pages->DisplayRect().Height()) << "and follows a resize";
  Pages->SetActivePage(Sheets[2]);
  EXPECT_EQ(panel->Height(), Pages->DisplayRect().Height());
}

TEST_F(PageControlTest, TabsAtTheBottomLeaveThePageAtTheTop) {
  Pages->SetTabPosition(tpBottom);
  TRect display = Pages->DisplayRect();
  EXPECT_EQ(display.Top, 1);
  // One pixel of frame remains at the edge, and the tab strip comes off the bottom instead of the
  // top.
  EXPECT_EQ(display.Bottom, Pages->Height() - 1 - Pages->TabHeight());
  TPoint tab = TabCentre(2);
  EXPECT_GT(tab.Y, display.Bottom);
  TestInput::MouseClick(Pages, tab.X, tab.Y);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
}

TEST_F(PageControlTest, FreeingASheetOrMovingItUpdatesThePages) {
  // The order becomes Image, Video, Album. Deleting Video, the shown page, leaves Image and Album,
  // so index 1 is then Sheets[1]; no neighbour is activated in place of the freed page.
  Sheets[2]->SetPageIndex(0);
  EXPECT_EQ(Pages->Pages(0), Sheets[2]);
  EXPECT_EQ(Sheets[0]->PageIndex(), 1);
  delete Sheets[0];
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->ActivePage(), nullptr) << "the freed page was the shown one";
  Pages->SetActivePageIndex(1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
}

}  // namespace
