/*
 * Checks how an outlook bar lays out its pages, switches between them and keeps page, header
 * button and panel together. Most geometry follows from one sum: headers are 20 pixels thick and
 * the open page gets what they leave of a 120 by 200 bar, so three pages leave 140. Tests open a
 * page by clicking its header or setting the active page, then compare rectangles, visibility and
 * the fixture's event log. The last tests cover page order and a bar whose children are read in
 * while loading.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "controls/fcOutlookList.h"
#include "imaging/fcImager.h"
#include "tests/controls/fcOutlookBarFixture.h"

namespace {

using OutlookBarTest = OutlookBarFixture;

TEST_F(OutlookBarTest, PagesGetHeaderButtonsAndTheFirstPageOpensBetweenThem) {
  TfcOutlookBar* bar = AddBar(3);
  ASSERT_EQ(bar->OutlookItems()->Count(), 3);
  EXPECT_EQ(bar->ActivePage(), Page(bar, 0)->Button());
  // S is 140: the open panel runs from 20 to 160, with header B at 160 and header C at 180.
  const int S = 200 - 3 * 20;
  EXPECT_EQ(ButtonAt(bar, 0), Rect(0, 0, 120, 20));
  EXPECT_EQ(PanelAt(bar, 0), Rect(0, 20, 120, 20 + S));
  EXPECT_EQ(ButtonAt(bar, 1), Rect(0, 20 + S, 120, 40 + S));
  EXPECT_EQ(ButtonAt(bar, 2), Rect(0, 40 + S, 120, 200));
  EXPECT_TRUE(Page(bar, 0)->Panel()->Visible());
  for (int i : {1, 2}) {
    TfcOutlookPanel* closed = Page(bar, i)->Panel();
    EXPECT_FALSE(closed->Visible()) << i;
    EXPECT_LT(closed->BoundsRect().Bottom, 1) << "a closed panel is parked above the bar";
    EXPECT_EQ(closed->Page, Page(bar, i));
    EXPECT_EQ(closed->Owner(), bar);
  }
  // Panel names count from 1, while page indexes count from 0.
  EXPECT_EQ(Page(bar, 0)->Panel()->Name(), "OutlookPanel1");
  EXPECT_EQ(Page(bar, 2)->Panel()->Name(), "OutlookPanel3");
  EXPECT_EQ(Page(bar, 0)->OutlookList(), nullptr) << "no list without the option";
}

TEST_F(OutlookBarTest, ClickingAButtonOpensItsPageWithEventsInOrder) {
  TfcOutlookBar* bar = AddBar(3);
  // Press and release are sent apart to show which event belongs to which: OnChanging comes with
  // the press, OnChange only after the release.
  TestInput::MousePress(Page(bar, 2)->Button(), mbLeft, 30, 8);
  EXPECT_EQ(Events, std::vector<std::string>{"changing A>C"});
  TestInput::MouseRelease(Page(bar, 2)->Button(), mbLeft, 30, 8);
  Settle();
  EXPECT_EQ(Events, (std::vector<std::string>{"changing A>C", "change A>C"}));
  EXPECT_EQ(bar->ActivePage(), Page(bar, 2)->Button());
  EXPECT_FALSE(Page(bar, 0)->Button()->Down());
  EXPECT_EQ(ButtonAt(bar, 0), Rect(0, 0, 120, 20));
  EXPECT_EQ(ButtonAt(bar, 1), Rect(0, 20, 120, 40));
  // With the last page open the three headers stack at the top, and the panel takes 60 to 200.
  EXPECT_EQ(ButtonAt(bar, 2), Rect(0, 40, 120, 60));
  EXPECT_EQ(PanelAt(bar, 2), Rect(0, 60, 120, 200));
  EXPECT_TRUE(Page(bar, 2)->Panel()->Visible());
  EXPECT_FALSE(Page(bar, 0)->Panel()->Visible());
  EXPECT_EQ(Page(bar, 0)->Panel()->Top(), -200) << "the closed panel is parked a bar's height up";
  EXPECT_FALSE(bar->IsChangingPage());
}

// The point (60, 100) lies in the open page whichever page that is, and (60, 10) on the first
// header.
TEST_F(OutlookBarTest, APlacedControlShowsOnlyWhileItsPageIsOpenAndFollowsItsSize) {
  TfcOutlookBar* bar = AddBar(3);
  TSwatch* swatch = AddSwatch(Page(bar, 1), clRed, alClient);
  Settle();
  EXPECT_FALSE(swatch->IsShowing());
  EXPECT_NE(Pixel(bar, 60, 100), clRed);
  Click(bar, 1);
  EXPECT_TRUE(swatch->IsShowing());
  EXPECT_EQ(swatch->BoundsRect(), Rect(0, 0, 120, 140)) << "sized with the open page";
  EXPECT_EQ(Pixel(bar, 60, 100), clRed);
  EXPECT_NE(Pixel(bar, 60, 10), clRed) << "the buttons stay above the page";
  bar->SetHeight(180);
  Settle();
  // 180 less three headers of 20 leaves 120.
  EXPECT_EQ(swatch->Height(), 120) << "a shorter bar leaves the page less room";
  Click(bar, 2);
  EXPECT_FALSE(swatch->IsShowing());
  EXPECT_NE(Pixel(bar, 60, 100), clRed);
}

// The height of the opening panel is logged at each resize. An aligned control on the closing page
// is enough to replace the slide by a single jump.
TEST_F(OutlookBarTest, ASwitchSlidesInStepsUnlessAPageHoldsAnAlignedControl) {
  for (const bool aligned : {false, true}) {
    TfcOutlookBar* bar = AddBar(3);
    if (aligned) AddSwatch(Page(bar, 0), clRed, alClient);
    std::vector<int> heights;
    // The handler holds a reference to this pass's local vector, so the bar has to be deleted
    // before the pass ends.
    Page(bar, 2)->Panel()->OnResize = [&heights](TObject* Sender) {
      heights.push_back(static_cast<TControl*>(Sender)->Height());
    };
    Click(bar, 2);
    // Counts the sizes strictly between closed and fully open. The last step lands on 140 and is
    // not counted: a slide of 4 steps would give 3, hence Steps - 1.
    const auto between =
        std::count_if(heights.begin(), heights.end(), [](int h) { return h > 0 && h < 140; });
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.back(), 140);
    if (aligned)
      EXPECT_EQ(between, 0) << "one step";
    else
      EXPECT_EQ(between, bar->Animation()->Steps - 1) << "a step at a time";
    delete bar;
  }
}

TEST_F(OutlookBarTest, PressesOnHeaderButtonsDuringASlideAreIgnored) {
  TfcOutlookBar* bar = AddBar(3);
  bool pressed = false;
  // Runs in the middle of the slide, when the opening panel is resized, and clicks another header
  // from there. The flag limits this to one click, as the slide resizes the panel repeatedly.
  Page(bar, 1)->Panel()->OnResize = [&](TObject*) {
    if (pressed) return;
    pressed = true;
    TestInput::MouseClick(Page(bar, 2)->Button(), 30, 8);
  };
  Click(bar, 1);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(bar->ActivePage(), Page(bar, 1)->Button());
  // The click on C must leave no trace, not even an OnChanging event.
  EXPECT_EQ(Events, (std::vector<std::string>{"changing A>B", "change A>B"}));
  EXPECT_TRUE(Page(bar, 1)->Panel()->Visible());
  EXPECT_FALSE(Page(bar, 2)->Panel()->Visible());
}

TEST_F(OutlookBarTest, ThePanelAlignmentPlacesTheOpenPageAndTheButtons) {
  struct Case {
    TfcPanelAlignment Alignment;
    TfcLayout Layout;
    std::vector<TRect> Buttons;
    TRect Panel;
  };
  // The middle of three pages is open; S is what the buttons leave.
  const int SV = 200 - 60, SH = 120 - 60;
  // With B open, paDynamic keeps the headers up to B before the panel and the rest after it. paTop
  // puts the panel before all headers, paBottom after them. In the horizontal layout the same rule
  // runs along x: the headers are 20 wide, SH is 60, the panel takes 40 to 100 and the last header
  // 100 to 120.
  const std::vector<Case> cases = {
      {paDynamic,
       loVertical,
       {Rect(0, 0, 120, 20), Rect(0, 20, 120, 40), Rect(0, 40 + SV, 120, 60 + SV)},
       Rect(0, 40, 120, 40 + SV)},
      {paTop,
       loVertical,
       {Rect(0, SV, 120, SV + 20), Rect(0, SV + 20, 120, SV + 40), Rect(0, SV + 40, 120, 200)},
       Rect(0, 0, 120, SV)},
      {paBottom,
       loVertical,
       {Rect(0, 0, 120, 20), Rect(0, 20, 120, 40), Rect(0, 40, 120, 60)},
       Rect(0, 60, 120, 200)},
      {paDynamic,
       loHorizontal,
       {Rect(0, 0, 20, 200), Rect(20, 0, 40, 200), Rect(40 + SH, 0, 60 + SH, 200)},
       Rect(40, 0, 40 + SH, 200)},
  };
  // A new bar for each case, so that no layout carries over from the one before.
  for (const Case& c : cases) {
    TfcOutlookBar* bar = AddBar(3);
    bar->SetLayout(c.Layout);
    bar->SetPanelAlignment(c.Alignment);
    Click(bar, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ButtonAt(bar, i), c.Buttons[i]) << c.Alignment << i;
    EXPECT_EQ(PanelAt(bar, 1), c.Panel) << c.Alignment;
    delete bar;
  }
}

TEST_F(OutlookBarTest, WithoutButtonsTheOpenPageFillsTheBar) {
  TfcOutlookBar* bar = AddBar(3);
  bar->SetShowButtons(false);
  Settle();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Page(bar, i)->Button()->Visible());
  EXPECT_EQ(PanelAt(bar, 0), Rect(0, 0, 120, 200));
  // There is no visible header to click, so the page is opened through the property.
  bar->SetActivePage(Page(bar, 2)->Button());
  Settle();
  EXPECT_EQ(PanelAt(bar, 2), Rect(0, 0, 120, 200));
  EXPECT_TRUE(Page(bar, 2)->Panel()->Visible());
  EXPECT_FALSE(Page(bar, 0)->Panel()->Visible());
  bar->SetShowButtons(true);
  Settle();
  EXPECT_EQ(ButtonAt(bar, 2), Rect(0, 40, 120, 60));
}

// The layout moves in the slide's steps, so with none header B stays at 160 and the new panel
// becomes visible with a height of 0. The old panel is hidden all the same.
TEST_F(OutlookBarTest, ASlideOfNoStepsShowsTheNewPageWhereItStarts) {
  TfcOutlookBar* bar = AddBar(3);
  bar->Animation()->Steps = 0;
  const TRect before = ButtonAt(bar, 1);
  Click(bar, 1);
  EXPECT_EQ(ButtonAt(bar, 1), before) << "nothing moved";
  EXPECT_TRUE(Page(bar, 1)->Panel()->Visible());
  EXPECT_EQ(PanelAt(bar, 1).Height(), 0);
  EXPECT_FALSE(Page(bar, 0)->Panel()->Visible());
}

// The count falls by two and not three, because the swatch is a child of the panel and not of the
// bar. After the delete, the local panel pointer is dangling and must not be dereferenced.
TEST_F(OutlookBarTest, DeletingAPageFreesItsPanelAndButton) {
  TfcOutlookBar* bar = AddBar(3);
  TfcOutlookPanel* panel = Page(bar, 1)->Panel();
  TSwatch* swatch = AddSwatch(Page(bar, 1), clRed, alNone);
  const int before = bar->ControlCount();
  delete Page(bar, 1);
  EXPECT_EQ(bar->ControlCount(), before - 2) << "panel and header button are gone";
  EXPECT_EQ(bar->FindComponent("OutlookPanel2"), nullptr);
  (void)panel;
  (void)swatch;
  Settle();
}

TEST_F(OutlookBarTest, AnImagersPictureShowsBehindTransparentPanelsAndShapedButtons) {
  TfcOutlookBar* bar = AddBar(2);
  auto* imager = new TfcImager(Form);
  auto picture = std::make_unique<TfcBitmap>();
  picture->SetSize(8, 8);
  picture->Canvas()->Brush()->SetColor(clGreen);
  picture->Canvas()->FillRect(Rect(0, 0, 8, 8));
  imager->Picture()->Assign(picture.get());
  bar->SetImager(imager);
  // The bar takes the imager in as a hidden child and draws its picture itself. The picture is
  // only 8 by 8, yet it must also cover points far outside that square.
  EXPECT_EQ(imager->Parent(), bar);
  EXPECT_FALSE(imager->Visible());
  EXPECT_EQ(Pixel(bar, 60, 100), clGreen) << "through the open transparent panel";
  auto* shaped = static_cast<TfcShapeBtn*>(Page(bar, 1)->Button());
  // The ellipse leaves out the corners of the header's rectangle, so the pixel one in from the
  // corner shows what lies behind the button.
  shaped->SetShape(bsEllipse);
  bar->Invalidate();
  const TRect b = ButtonAt(bar, 1);
  EXPECT_EQ(Pixel(bar, b.Left + 1, b.Top + 1), clGreen) << "round the shaped button's corner";
  // Setting the imager it already has must not cost the bar its change notifications; the blue
  // picture assigned next proves that they still arrive.
  bar->SetImager(imager);
  picture->Canvas()->Brush()->SetColor(clBlue);
  picture->Canvas()->FillRect(Rect(0, 0, 8, 8));
  imager->Picture()->Assign(picture.get());
  EXPECT_EQ(Pixel(bar, 60, 100), clBlue) << "setting the same imager again keeps listening";
  Page(bar, 0)->Panel()->SetTransparent(false);
  Page(bar, 0)->Panel()->Invalidate();
  EXPECT_NE(Pixel(bar, 60, 100), clGreen);
  delete imager;
  EXPECT_EQ(bar->Imager(), nullptr);
  Settle();
}

TEST_F(OutlookBarTest, ASingleBorderSinksTheBarAndItsPagesSitInside) {
  TfcOutlookBar* bar = AddBar(2);
  TSwatch* swatch = AddSwatch(Page(bar, 0), clRed, alClient);
  bar->SetBorderStyle(bsSingle);
  Settle();
  // The border takes 2 pixels on each side: 120 becomes 116 and 200 becomes 196. Two headers then
  // leave 156 for the page.
  EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 116, 196));
  EXPECT_EQ(ButtonAt(bar, 0), Rect(0, 0, 116, 20));
  EXPECT_EQ(ButtonAt(bar, 1), Rect(0, 176, 116, 196));
  EXPECT_EQ(swatch->BoundsRect(), Rect(0, 0, 116, 156));
  // The grabbed picture includes the border, so client x = 0 is at 2 in it and the last client
  // column, 115, is at 117.
  auto shot = TestInput::Grab(bar);
  EXPECT_EQ(shot->Canvas()->Pixels(0, 100), ColorToRGB(clBtnShadow)) << "the sunken edge";
  EXPECT_EQ(shot->Canvas()->Pixels(2, 100), clRed) << "the page starts inside it";
  EXPECT_EQ(shot->Canvas()->Pixels(117, 100), clRed);
  EXPECT_NE(shot->Canvas()->Pixels(118, 100), clRed);
}

// Moving C to the front gives the order C, A, B while A stays open, so A's header is at 20, its
// panel runs from 40 to 180 and B follows.
TEST_F(OutlookBarTest, MovingAPageMovesItsButtonAndPanelAlong) {
  TfcOutlookBar* bar = AddBar(3);
  TfcOutlookPage* c = Page(bar, 2);
  c->SetIndex(0);
  Settle();
  EXPECT_EQ(Page(bar, 0), c);
  EXPECT_EQ(c->Button()->Top(), 0);
  EXPECT_EQ(Page(bar, 1)->Button()->Caption(), "A");
  EXPECT_EQ(ButtonAt(bar, 1), Rect(0, 20, 120, 40)) << "the open page A follows C";
  EXPECT_EQ(PanelAt(bar, 1), Rect(0, 40, 120, 180));
  // Collects the panels in the bar's child order, which has to follow the page order because
  // reading pairs panels with pages by position.
  std::vector<TControl*> panels;
  for (int i = 0; i < bar->ControlCount(); ++i)
    if (dynamic_cast<TfcOutlookPanel*>(bar->Controls(i))) panels.push_back(bar->Controls(i));
  ASSERT_EQ(panels.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(panels[i], Page(bar, i)->Panel()) << "panels are read back in page order";
}

// As a form resource is read: header buttons and panels arrive as children of the bar, the
// panels owned by the form, and the bar pairs them up when loading ends.
TEST_F(OutlookBarTest, ReadPanelsJoinTheirPagesWhenLoadingEnds) {
  auto* bar = new TfcOutlookBar(Form);
  bar->SetBorderStyle(bsNone);
  bar->SetBounds(10, 10, 120, 200);
  bar->SetParent(Form);
  // Loading starts before the children arrive, so the bar holds back the pairing until
  // EndLoading().
  bar->BeginLoading();
  std::vector<TfcOutlookPanel*> panels;
  for (int i = 0; i < 2; ++i) {
    auto* button = new TfcShapeBtn(Form);
    button->BeginLoading();
    button->SetParent(bar);
    button->SetGroupIndex(1);
    // The second button is read as down, which decides the page that is open after loading.
    button->SetDown(i == 1);
    button->EndLoading();
  }
  for (int i = 0; i < 2; ++i) {
    auto* panel = new TfcOutlookPanel(Form);
    panel->SetParent(bar);
    panels.push_back(panel);
  }
  auto* list = new TfcOutlookList(Form);
  list->SetParent(panels[1]);
  // The buttons alone have already made the pages; the panels are matched to them later, first to
  // first and second to second.
  ASSERT_EQ(bar->OutlookItems()->Count(), 2);
  bar->EndLoading();
  Settle();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Page(bar, i)->Panel(), panels[i]);
    EXPECT_EQ(panels[i]->Owner(), bar) << "the bar takes its panels over";
    EXPECT_EQ(panels[i]->Page, Page(bar, i));
  }
  // The list was placed on the panel and not on the page, so the page must find it there and the
  // list must get its page set.
  EXPECT_EQ(Page(bar, 1)->OutlookList(), list);
  EXPECT_EQ(list->Page, Page(bar, 1));
  EXPECT_FALSE(panels[0]->Visible());
  EXPECT_TRUE(panels[1]->Visible()) << "the page whose button was read down is open";
  // Two headers at the top end at 40, which leaves 160 for the panel.
  EXPECT_EQ(panels[1]->BoundsRect(), Rect(0, 40, 120, 200));
}

}  // namespace
