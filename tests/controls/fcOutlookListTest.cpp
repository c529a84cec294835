/*
 * Drives an outlook list with simulated mouse input and checks it by pixels, rectangles and logged
 * events. SetUp has a bar create the list on its first page, and Fill adds items whose
 * solid-coloured images tell a test which item lies where. The click and change handlers append to
 * the shared Log, so a test can compare the order of events as well as their presence. Layout and
 * painting are read after Settle, and positions are taken from the list's own rectangles where
 * possible.
 */
#include <string>
#include <vector>

#include "controls/fcOutlookList.h"
#include "framework/ActnList.h"
#include "framework/Exceptions.h"
#include "framework/ImageList.h"
#include "tests/controls/fcOutlookBarFixture.h"

namespace {

class OutlookListTest : public OutlookBarFixture {
 protected:
  void SetUp() override {
    OutlookBarFixture::SetUp();
    Bar = AddBar(2, {cboAutoCreateOutlookList});
    List = Page(Bar, 0)->OutlookList();
    // A failed ASSERT here ends SetUp and keeps the test body from running, so the tests may use
    // List without checking it.
    ASSERT_NE(List, nullptr);
    Images = new TImageList(Form);
    // The position in this colour list is the image index: item 0 shows red, item 1 blue, item 2
    // lime. There are five images, so Fill can give at most five items a picture of their own.
    for (TColor color : {clRed, clBlue, clLime, clFuchsia, clAqua}) {
      TBitmap image;
      image.SetSize(16, 16);
      image.Canvas()->Brush()->SetColor(color);
      image.Canvas()->FillRect(Rect(0, 0, 16, 16));
      Images->Add(&image, nullptr);
    }
  }
  // Count items "Item 0", ... each showing the image of its number.
  void Fill(int Count) {
    List->SetImages(Images);
    for (int i = 0; i < Count; ++i) {
      TfcOutlookListItem* item = List->Items()->AddItem();
      item->SetText("Item " + std::to_string(i));
      item->SetImageIndex(i);
      // The item's handler and the list's handler write different prefixes, so the log shows which
      // of the two ran first for one click.
      item->OnClick = [this](TfcCustomOutlookList*, TfcOutlookListItem* Item) {
        Log.push_back("item click " + Item->Text());
      };
    }
    List->OnItemClick = [this](TfcCustomOutlookList*, TfcOutlookListItem* Item) {
      Log.push_back("click " + Item->Text());
    };
    List->OnItemChange = [this](TfcCustomOutlookList*, TfcOutlookListItem* Item) {
      Log.push_back("change " + Item->Text());
    };
    Settle();
  }
  // CalcRects fills three rectangles and only the glyph's is kept, in the list's client
  // coordinates. An item scrolled out of view gives an empty rectangle, whose centre is no place
  // to click.
  TRect GlyphOf(int Index) {
    TRect whole, caption, glyph;
    List->Items()->Items(Index)->CalcRects(whole, caption, glyph);
    return glyph;
  }
  TPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
  TColor At(TPoint P) { return Pixel(List, P.X, P.Y); }
  // The clock moves on by 1000 after the click so that successive clicks stay apart in time.
  // Settle then lets the list finish its work before a test reads pixels or rectangles.
  void ClickAt(TPoint P) {
    TestInput::MouseClick(List, P.X, P.Y);
    TestInput::AdvanceTime(1000);
    Settle();
  }

  TfcOutlookBar* Bar = nullptr;
  TfcCustomOutlookList* List = nullptr;
  TImageList* Images = nullptr;
  std::vector<std::string> Log;
};

TEST_F(OutlookListTest, EachPageGetsAClientAlignedListNamedOnTheForm) {
  EXPECT_EQ(List->Parent(), Page(Bar, 0)->Panel());
  EXPECT_EQ(List->Align(), alClient);
  EXPECT_EQ(List->Owner(), Form);
  // Fixed points elsewhere, such as (2, 150) for a spot below the items, rely on this size of 120
  // by 160.
  EXPECT_EQ(List->BoundsRect(), Rect(0, 0, 120, 160));
  EXPECT_EQ(List->Page, Page(Bar, 0));
  EXPECT_NE(Page(Bar, 1)->OutlookList(), nullptr);
  EXPECT_NE(Page(Bar, 1)->OutlookList(), List);
  EXPECT_THROW(AddSwatch(Page(Bar, 0), clRed, alNone)->SetParent(List), EInvalidOperation);
  // The spacing is not kept as given: 5 reads back as 6.
  List->SetItemSpacing(5);
  EXPECT_EQ(List->ItemSpacing(), 6);
  // List dangles from here on, so the last check goes through the page.
  delete List;
  EXPECT_EQ(Page(Bar, 0)->OutlookList(), nullptr) << "the page forgets a freed list";
}

TEST_F(OutlookListTest, ListsNamedAfterTheBarFollowItsNewName) {
  // This test needs a bar of its own: the name and the option must be set before AddPage, because
  // the list is created and named with the page. The panel's name does not contain the bar's, so
  // renaming the bar leaves it alone.
  auto* bar = new TfcOutlookBar(Form);
  bar->SetName("Side");
  bar->SetOptions({cboAutoCreateOutlookList});
  bar->SetParent(Form);
  TfcOutlookPage* page = bar->OutlookItems()->AddPage();
  EXPECT_EQ(page->OutlookList()->Name(), "SideOutlookList1");
  bar->SetName("Left");
  EXPECT_EQ(page->OutlookList()->Name(), "LeftOutlookList1");
  EXPECT_EQ(page->Panel()->Name(), "OutlookPanel1");
}

TEST_F(OutlookListTest, IconsWithCaptionsBelowStackFromTheTop) {
  Fill(2);
  const TRect g0 = GlyphOf(0), g1 = GlyphOf(1);
  EXPECT_EQ(At(Centre(g0)), clRed);
  EXPECT_EQ(At(Centre(g1)), clBlue);
  const int extent = List->Items()->Items(0)->GetItemExtent();
  EXPECT_EQ(g1.Top - g0.Top, extent) << "the second item follows the first";
  TRect whole, caption, glyph;
  List->Items()->Items(0)->CalcRects(whole, caption, glyph);
  EXPECT_EQ(whole, Rect(0, 0, 120, extent));
  EXPECT_GE(caption.Top, glyph.Bottom - 2) << "the caption sits under its icon";
  Settle();
  auto shot = TestInput::Grab(List);
  // Counts the pixels of exactly clWhite inside the caption's rectangle. One is enough, which
  // leaves the font and its letter shapes open.
  int white = 0;
  for (int x = caption.Left; x < caption.Right; ++x)
    for (int y = caption.Top; y < caption.Bottom; ++y)
      white += shot->Canvas()->Pixels(x, y) == clWhite;
  EXPECT_GT(white, 0) << "the caption is written in white";
  EXPECT_EQ(At({3, 3}), ColorToRGB(clBtnShadow)) << "the list's own colour behind the items";
}

TEST_F(OutlookListTest, TheScrollButtonsMoveTheListOneItemAtATime) {
  Fill(5);
  // Both rectangles can be asked for while a button is not drawn, so the centres are taken once
  // and serve for the whole test.
  const TPoint up = Centre(List->ScrollButtonRect(1));
  const TPoint down = Centre(List->ScrollButtonRect(2));
  EXPECT_FALSE(List->CanScroll(1));
  EXPECT_TRUE(List->CanScroll(2));
  const TRect upRect = List->ScrollButtonRect(1);
  // Compares a pixel just inside the button's corner with one three pixels left of the button.
  // Equal colours mean that the background shows through.
  EXPECT_EQ(At({upRect.Left + 1, upRect.Top + 1}), At({upRect.Left - 3, upRect.Top + 1}))
      << "no up button at the top";
  ClickAt(up);
  EXPECT_EQ(List->TopIndex(), 0) << "an undrawn up button does not react";
  // Remembers the slot at the head of the list. After one scroll item 1 must have exactly this
  // rectangle, and its blue image must be at the centre.
  const TRect first = GlyphOf(0);
  ClickAt(down);
  EXPECT_EQ(List->TopIndex(), 1);
  EXPECT_EQ(GlyphOf(1), first) << "item 1 now heads the list";
  EXPECT_EQ(At(Centre(first)), clBlue);
  EXPECT_TRUE(IsRectEmpty(GlyphOf(0))) << "item 0 is out of sight";
  EXPECT_NE(At({upRect.Left + 1, upRect.Top + 1}), ColorToRGB(clBtnShadow))
      << "the up button appears";
  // From top index 1 six more clicks are more than five items can need, so the list is surely at
  // its end. The surplus must not be stored up: a single click on the up button later moves back
  // by exactly one.
  for (int i = 0; i < 6; ++i) ClickAt(down);
  EXPECT_FALSE(List->CanScroll(2));
  const int end = List->TopIndex();
  EXPECT_EQ(List->LastVisibleIndex(), 4);
  ClickAt(down);
  EXPECT_EQ(List->TopIndex(), end);
  ClickAt(up);
  EXPECT_EQ(List->TopIndex(), end - 1);
}

TEST_F(OutlookListTest, HoldingTheDownButtonRepeatsOnlyWhileTheCursorIsOnIt) {
  Fill(5);
  List->SetScrollInterval(20);
  const TPoint down = Centre(List->ScrollButtonRect(2));
  TestInput::MousePress(List, mbLeft, down.X, down.Y);
  EXPECT_TRUE(TestInput::WaitUntil([&] { return List->TopIndex() >= 1; }));
  // The pointer leaves the button with the left button still held, which must pause the repeat
  // without ending it.
  TestInput::MouseMove(List, 5, 5, {ssLeft});
  const int paused = List->TopIndex();
  // The condition is never true, so this is a plain wait of 120, six times the scroll interval of
  // 20, in which a running repeat would show.
  TestInput::WaitUntil([] { return false; }, 120);
  EXPECT_EQ(List->TopIndex(), paused) << "off the button nothing moves";
  // The list may have reached its end before the pause, and then going back to the button could
  // not move it.
  if (List->CanScroll(2)) {
    TestInput::MouseMove(List, down.X, down.Y, {ssLeft});
    EXPECT_TRUE(TestInput::WaitUntil([&] { return List->TopIndex() > paused; }));
  }
  TestInput::MouseRelease(List, mbLeft, 5, 5);
  EXPECT_FALSE(List->MouseCapture());
}

TEST_F(OutlookListTest, HotTrackingLightsTheIconOrTheWholeItem) {
  Fill(2);
  List->SetItemHotTrackColor(clYellow);
  const TRect g = GlyphOf(0);
  // A point inside the glyph's rectangle but beside the image itself, so it shows the list's
  // colour until the frame is lit.
  const TPoint margin{g.Left + 1, g.Top + 8};
  EXPECT_EQ(At(margin), ColorToRGB(clBtnShadow));
  TestInput::MouseMove(List, Centre(g).X, Centre(g).Y);
  EXPECT_TRUE(List->Items()->Items(0)->Hot());
  EXPECT_EQ(At(margin), clYellow) << "the icon's frame lights up";
  EXPECT_EQ(At({2, g.Bottom + 2}), ColorToRGB(clBtnShadow)) << "the rest of the item stays";
  TestInput::MouseMove(List, 2, 150);
  EXPECT_FALSE(List->Items()->Items(0)->Hot());
  EXPECT_EQ(At(margin), ColorToRGB(clBtnShadow));
  List->SetHotTrackStyle(hsItemHilite);
  Settle();
  TestInput::MouseMove(List, 4, 4);
  EXPECT_TRUE(List->Items()->Items(0)->Hot()) << "the whole item counts in item mode";
  EXPECT_EQ(At({3, g.Bottom + 2}), clYellow);
}

TEST_F(OutlookListTest, ClicksReportTheItemAndSelectingListsKeepOneSelected) {
  Fill(3);
  ClickAt(Centre(GlyphOf(1)));
  // The list's handler runs before the item's.
  EXPECT_EQ(Log, (std::vector<std::string>{"click Item 1", "item click Item 1"}));
  EXPECT_FALSE(List->Items()->Items(1)->Selected()) << "a clicking list selects nothing";
  Log.clear();
  List->SetClickStyle(csSelect);
  ClickAt(Centre(GlyphOf(1)));
  // A new selection is reported before the click. Clicking the item that is already selected, as
  // below, gives no change event.
  EXPECT_EQ(Log, (std::vector<std::string>{"change Item 1", "click Item 1", "item click Item 1"}));
  EXPECT_TRUE(List->Items()->Items(1)->Selected());
  Log.clear();
  ClickAt(Centre(GlyphOf(1)));
  EXPECT_EQ(Log, (std::vector<std::string>{"click Item 1", "item click Item 1"}));
  ClickAt(Centre(GlyphOf(0)));
  EXPECT_TRUE(List->Items()->Items(0)->Selected());
  EXPECT_FALSE(List->Items()->Items(1)->Selected());
  Log.clear();
  const TPoint p = Centre(GlyphOf(2));
  // Press and release are sent apart so that the pointer can leave item 2 in between. Neither a
  // change nor a click may be logged.
  TestInput::MousePress(List, mbLeft, p.X, p.Y);
  TestInput::MouseMove(List, 2, 150, {ssLeft});
  TestInput::MouseRelease(List, mbLeft, 2, 150);
  EXPECT_TRUE(Log.empty()) << "released off the item";
}

TEST_F(OutlookListTest, ASingleBorderFramesTheListAndMovesItsItemsIn) {
  Fill(1);
  const TRect g = GlyphOf(0);
  List->SetBorderStyle(bsSingle);
  Settle();
  // The border takes 2 pixels on each side: 120 - 4 = 116 and 160 - 4 = 156.
  EXPECT_EQ(List->ClientRect(), Rect(0, 0, 116, 156));
  EXPECT_EQ(GlyphOf(0).Left, g.Left - 2) << "centred in the narrower client area";
  auto shot = TestInput::Grab(List);
  EXPECT_EQ(shot->Canvas()->Pixels(0, 100), ColorToRGB(clBtnShadow)) << "the sunken edge";
  const TPoint c = Centre(GlyphOf(0));
  // The shot includes the border while GlyphOf counts from the client area, hence the shift by 2.
  EXPECT_EQ(shot->Canvas()->Pixels(c.X + 2, c.Y + 2), clRed);
}

TEST_F(OutlookListTest, ATransparentListShowsItsBarsColour) {
  Fill(1);
  Bar->SetColor(clTeal);
  List->SetTransparent(true);
  List->Invalidate();
  EXPECT_EQ(At({3, 150}), clTeal);
}

TEST_F(OutlookListTest, AnItemLinkedToAnActionShowsItsCaptionAndRunsIt) {
  Fill(2);
  // Item 0 is emptied before the action is linked, since only an item without text takes the
  // caption at that moment. A later caption change overwrites the text of both items.
  List->Items()->Items(0)->SetText("");
  auto* action = new TAction(Form);
  action->SetCaption("Open");
  action->OnExecute = [this](TObject* Sender) { Log.push_back("execute"); };
  for (int i = 0; i < 2; ++i) List->Items()->Items(i)->SetAction(action);
  EXPECT_EQ(List->Items()->Items(0)->Text(), "Open") << "an item without text takes the caption";
  EXPECT_EQ(List->Items()->Items(1)->Text(), "Item 1") << "one with text keeps it";
  action->SetCaption("Close");
  EXPECT_EQ(List->Items()->Items(0)->Text(), "Close");
  EXPECT_EQ(List->Items()->Items(1)->Text(), "Close") << "later changes are followed";
  Settle();
  ClickAt(Centre(GlyphOf(0)));
  EXPECT_EQ(Log, (std::vector<std::string>{"click Close", "item click Close", "execute"}));
  // Freeing the action must clear both items' links. The caption it gave stays as their text, so
  // the next click still logs "Close" but no longer "execute".
  delete action;
  EXPECT_EQ(List->Items()->Items(0)->Action(), nullptr);
  EXPECT_EQ(List->Items()->Items(1)->Action(), nullptr);
  Log.clear();
  ClickAt(Centre(GlyphOf(0)));
  EXPECT_EQ(Log, (std::vector<std::string>{"click Close", "item click Close"}));
  List->Items()->Items(1)->SetAction(new TAction(Form));
  List->Items()->Items(1)->SetAction(nullptr);
  EXPECT_EQ(List->Items()->Items(1)->Action(), nullptr);
}

TEST_F(OutlookListTest, TheGlyphsFollowTheirImageList) {
  Fill(1);
  // One point serves for the whole test because the replacement images are also 16 by 16 and leave
  // the glyph in place.
  const TPoint c = Centre(GlyphOf(0));
  EXPECT_EQ(At(c), clRed);
  auto* others = new TImageList(Form);
  TBitmap green;
  green.SetSize(16, 16);
  green.Canvas()->Brush()->SetColor(clLime);
  green.Canvas()->FillRect(Rect(0, 0, 16, 16));
  others->Add(&green, nullptr);
  List->SetImages(others);
  Settle();
  EXPECT_EQ(At(c), clLime) << "a new list";
  TBitmap blue;
  blue.SetSize(16, 16);
  blue.Canvas()->Brush()->SetColor(clBlue);
  blue.Canvas()->FillRect(Rect(0, 0, 16, 16));
  // The image list object stays the same and only its contents change, so the outlook list has to
  // notice the change without another SetImages.
  others->Clear();
  others->Add(&blue, nullptr);
  Settle();
  EXPECT_EQ(At(c), clBlue) << "the list's images changed";
  delete others;
  Settle();
  EXPECT_EQ(List->Images(), nullptr);
  EXPECT_NE(At(c), clBlue) << "the freed list's glyph is gone";
}

}  // namespace
