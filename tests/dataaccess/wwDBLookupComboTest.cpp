/*
 * Drives a lookup combo through its public calls and simulated mouse input, and checks its
 * defaults, links, drop-down size and place, closing, button glyph and painting. Each test starts
 * from a fixture whose form owns the tables, the data source and the combo. Fruit rows reach the
 * drop-down grid through the lookup table, and a picked row comes back as the combo's text and,
 * when the combo is bound, as FruitID in Orders. A test therefore links and fills the tables
 * first, then shows the form, and only then drops the list. Dialogs are answered without a user,
 * and their texts are kept for comparison.
 */
#include "dataaccess/wwDBLookupCombo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Dialogs.h"
#include "framework/DropDown.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/ImageList.h"
#include "framework/Strings.h"
#include "framework/SystemMetrics.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "inspector/wwCommon.h"
#include "inspector/wwDataRoutines.h"

namespace {

// The combo with its search timer in reach.
class TProbeLookupCombo : public TwwDBLookupCombo {
 public:
  using TwwDBLookupCombo::TwwDBLookupCombo;
  // The combo keeps ownership through its smart pointer; the caller only borrows the timer and
  // must not delete it.
  TTimer* SearchTimer() const { return FSearchTimer.get(); }
};

// A shown form with a lookup combo over a table of fruit (ID, Name) and a table of orders
// (ID, FruitID) the combo can be bound to. The dialogs are answered and recorded.
class wwDBLookupComboTest : public testing::Test {
 protected:
  // Runs after the member initialisers have built the form and its components. Orders stays closed
  // and the combo unbound, so a test of field updates has to bind the combo and open Orders
  // itself.
  void SetUp() override {
    Application->Initialize();
    // The lambda captures this fixture, so it must not stay installed after the test; TearDown
    // puts the previous answerer back.
    FOldAnswerer = SetDialogAnswerer([this](const TDialogRequest& Request) {
      Dialogs.push_back(Request.Text);
      return IDOK;
    });
    Form->SetBounds(60, 40, 360, 240);
    Orders->Store().AddFieldDef("ID", ftInteger);
    Orders->Store().AddFieldDef("FruitID", ftInteger);
    Orders->Store().AppendRow({1, 1});
    OrderSource->SetDataSet(Orders);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, Combo->Height());
    Combo->Selected()->Add("Name\t12\tName");
  }
  // Deleting the form also frees the components made with it as owner, so none of them is deleted
  // here. A test that deletes one early relies on the form no longer listing it by now.
  void TearDown() override {
    delete Form;
    SetDialogAnswerer(FOldAnswerer);
  }

  // Fills a fruit table (Apple, Banana, Cherry, then "Fruit N") and opens it.
  static void FillFruit(TMemoryDataSet* Table, int Count) {
    // Adds the field definitions as well as the rows, so it is meant to be called once for a given
    // table.
    Table->Store().AddFieldDef("ID", ftInteger);
    Table->Store().AddFieldDef("Name", ftString, 12);
    const std::vector<std::string> names{"Apple", "Banana", "Cherry"};
    // IDs start at 1 while names starts at 0: ID 3 takes names[2], Cherry, and ID 4 becomes "Fruit
    // 4". Even "Fruit 100" has 9 characters and fits the field's 12.
    for (int i = 1; i <= Count; ++i)
      Table->Store().AppendRow({i, i <= 3 ? names[i - 1] : "Fruit " + std::to_string(i)});
    Table->Open();
  }
  // The fruit table with Count records becomes the combo's lookup table.
  void LinkFruit(int Count) {
    FillFruit(Fruit, Count);
    Combo->SetLookupTable(Fruit);
    Combo->SetLookupField("ID");
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // the failure recorded.
  void ShowAndFocus() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Combo->SetFocus();
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Combo->Focused(); }));
  }
  TwwPopupGrid* Grid() const { return Combo->Grid(); }
  // The height of a row without its separating line; size calculations add one pixel for each row
  // when loRowLines is on.
  int RowHeight() const { return Grid()->DefaultRowHeight(); }

  // Initialisers run in declaration order, so Form has to stay first: the components below take it
  // as their owner.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Fruit = new TMemoryDataSet(Form);
  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* OrderSource = new TDataSource(Form);
  TProbeLookupCombo* Combo = new TProbeLookupCombo(Form);
  std::vector<std::string> Dialogs;

 private:
  TDialogAnswerer FOldAnswerer;
};

// Uses a fresh combo because SetUp has already changed the fixture's parent, bounds and Selected.
TEST_F(wwDBLookupComboTest, ANewComboHasTheDocumentedDefaults) {
  auto* combo = new TProbeLookupCombo(Form);
  // The scroll bar's width with a floor of 15: a metric of 17 gives 17, one of 12 gives 15.
  const int buttonWidth = std::max(GetSystemMetrics(SM_CXVSCROLL), 15);
  struct TCase {
    const char* What;
    // One integer type holds numbers, enum values and truth values alike, so a condition such as a
    // parent check compares as 1 against true.
    int64_t Actual;
    int64_t Expected;
  };
  const TCase cases[] = {
      {"Height", combo->Height(), 25},
      {"button width", combo->Button()->Width(), buttonWidth},
      {"button host width", combo->ButtonHost()->Width(), buttonWidth},
      {"button parent is the host", combo->Button()->Parent() == combo->ButtonHost(), true},
      {"host parent is the combo", combo->ButtonHost()->Parent() == combo, true},
      {"DropDownCount", combo->DropDownCount, 8},
      {"DropDownWidth", combo->DropDownWidth, 0},
      {"DropDownAlignment", combo->DropDownAlignment, taLeftJustify},
      {"Style", combo->Style(), csDropDown},
      {"ButtonStyle", combo->ButtonStyle(), cbsDownArrow},
      {"ButtonWidth", combo->ButtonWidth(), 0},
      {"ShowButton", combo->ShowButton(), true},
      {"search timer interval", combo->SearchTimer()->Interval(), 200},
      {"search timer enabled", combo->SearchTimer()->Enabled(), false},
      {"SearchDelay", combo->SearchDelay, 0},
      {"SeqSearchOptions is [ssoEnabled]",
       combo->SeqSearchOptions == TwwSeqSearchOptions{ssoEnabled}, true},
      {"OrderByDisplay", combo->OrderByDisplay, true},
      {"UseTFields", combo->UseTFields(), true},
      {"grid UseTFields", combo->Grid()->UseTFields(), true},
      {"ControlInfoInDataset", combo->ControlInfoInDataset, true},
      {"AutoDropDown", combo->AutoDropDown, false},
      {"ShowMatchText", combo->ShowMatchText, false},
      {"AllowClearKey", combo->AllowClearKey, false},
      {"ReadOnly", combo->ReadOnly(), false},
      {"Options empty", combo->Options() == TwwDBLookupListOptions{}, true},
      {"grid owned by the combo", combo->Grid()->Owner() == combo, true},
      {"grid parent is the combo", combo->Grid()->Parent() == combo, true},
      {"grid back reference", combo->Grid()->OwnerCombo() == combo, true},
      {"grid hidden", combo->Grid()->Visible(), false},
      {"grid PadColumnStyle", combo->Grid()->PadColumnStyle, pcsPlain},
      {"grid TabStop", combo->Grid()->TabStop(), false},
      {"drop grid title lines", combo->DropGridOptions()->TitleLines, 1},
      {"drop grid colour", combo->DropGridOptions()->Color, clWindow},
      {"Frame made", combo->Frame() != nullptr, true},
      {"ButtonEffects made", combo->ButtonEffects() != nullptr, true},
      {"not dropped", combo->IsDroppedDown(), false},
  };
  // EXPECT rather than ASSERT, so one wrong default does not hide the others.
  for (const TCase& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.What;
}

TEST_F(wwDBLookupComboTest, TheButtonHostSitsAtTheRightEdgeAndButtonWidthZeroIsAutomatic) {
  LinkFruit(3);
  Form->Show();
  const int automatic = std::max(GetSystemMetrics(SM_CXVSCROLL), 15);
  // For the 150 pixel wide combo, a 17 pixel button puts the host at 150 - 17 - 4 = 129; the 30
  // pixel button below puts it at 116.
  EXPECT_EQ(Combo->ButtonHost()->Left(), Combo->Width() - automatic - 4);
  EXPECT_EQ(Combo->ButtonHost()->Height(), Combo->ClientHeight());
  Combo->SetButtonWidth(30);
  EXPECT_EQ(Combo->Button()->Width(), 30);
  EXPECT_EQ(Combo->ButtonHost()->Left(), Combo->Width() - 30 - 4);
  // Going back to 0 must work the width out again rather than keep the 30 set before.
  Combo->SetButtonWidth(0);
  EXPECT_EQ(Combo->Button()->Width(), automatic) << "a vertical scroll bar's width, at least 15";
}

TEST_F(wwDBLookupComboTest, ADataSourceOverTheLookupTableIsRefused) {
  LinkFruit(3);
  Combo->SetDataSource(OrderSource);
  // Has no owner and lives on the stack, so it is gone before TearDown deletes the form and, with
  // it, Fruit.
  TDataSource fruitSource(nullptr);
  fruitSource.SetDataSet(Fruit);
  // Caught by hand because the message is checked too; FAIL ends the test if nothing was thrown.
  try {
    Combo->SetDataSource(&fruitSource);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Unable to use duplicate DataSource and LookupSource");
  }
  EXPECT_EQ(Combo->DataSource(), OrderSource) << "the source is unchanged";
  // Setting the source through the generic property routine must reach the same check as the
  // direct setter and let its exception through.
  EXPECT_THROW(SetDataSourceProp(Combo, &fruitSource), EInvalidOperation) << "also by name";
  // The earlier binding to OrderSource still works after both refusals, and the field name is
  // accepted while Orders is closed.
  EXPECT_TRUE(SetDataFieldProp(Combo, "FruitID"));
  EXPECT_EQ(Combo->DataField(), "FruitID");
}

TEST_F(wwDBLookupComboTest, AFreedDataSourceOrImageListIsForgotten) {
  auto* images = new TImageList(Form);
  Combo->SetDataSource(OrderSource);
  Combo->SetImageList(images);
  // Both objects go before the combo does, so it has to drop its pointers to them; otherwise the
  // getters below would return dangling ones.
  delete OrderSource;
  delete images;
  EXPECT_EQ(Combo->DataSource(), nullptr);
  EXPECT_EQ(Combo->ImageList(), nullptr);
}

// Neither a combo without a lookup table nor one 20 pixels wide or narrower drops down; the
// missing table is reported either way.
TEST_F(wwDBLookupComboTest, NoLookupTableWarnsAndANarrowComboNeverDrops) {
  struct TCase {
    bool Linked;
    int Width;
    bool Drops;
    bool Warns;
  };
  // The unlinked cases come first, since linking fills Fruit for the rest of the loop. Widths 20
  // and 21 stand on either side of the limit, and the unlinked case at 20 shows that a narrow
  // combo does not suppress the warning.
  const TCase cases[] = {
      {false, 150, false, true}, {false, 20, false, true}, {true, 20, false, false},
      {true, 21, true, false},   {true, 150, true, false},
  };
  Form->Show();
  for (const TCase& c : cases) {
    SCOPED_TRACE("linked " + std::to_string(c.Linked) + ", width " + std::to_string(c.Width));
    // Each case counts only its own warnings.
    Dialogs.clear();
    Combo->SetLookupTable(c.Linked ? Fruit : nullptr);
    // Only the first linked case fills the table. Later ones find it active and skip this, as a
    // second fill would define the fields and append the rows again.
    if (c.Linked && !Fruit->Active()) LinkFruit(3);
    Combo->SetWidth(c.Width);
    Combo->DropDown();
    EXPECT_EQ(Combo->IsDroppedDown(), c.Drops);
    EXPECT_EQ(Dialogs, c.Warns ? std::vector<std::string>{"No lookup table specified!"}
                               : std::vector<std::string>{});
    // Also called where nothing dropped, so it has to be harmless on a closed combo.
    Combo->CloseUp(false);
  }
}

// The drop-down is as high as its rows, titles and border: DropDownCount rows (0 counts as
// 1), fewer for a short table (and then no vertical bar) unless loFixedDropDownHeight.
TEST_F(wwDBLookupComboTest, TheDropDownIsAsHighAsTheRowsItShows) {
  struct TCase {
    int Records;
    int Count;
    TwwDBLookupListOptions Options;
    int Rows;
    bool VertBar;
  };
  // Rows is the count the grid should show: 3 records with a count of 8 give 3 rows, but 8 with
  // loFixedDropDownHeight, and the bar then stays although the records fit.
  const TCase cases[] = {
      {10, 0, {}, 1, true},
      {10, 8, {}, 8, true},
      {3, 8, {}, 3, false},
      {3, 8, {loFixedDropDownHeight}, 8, true},
      {10, 4, {loTitles, loRowLines}, 4, true},
  };
  ShowAndFocus();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Records) + " records, count " + std::to_string(c.Count));
    // A new table for each case, since the number of records differs; the form frees them all.
    auto* table = new TMemoryDataSet(Form);
    FillFruit(table, c.Records);
    Combo->SetLookupTable(table);
    Combo->SetLookupField("ID");
    Combo->SetOptions(c.Options);
    Combo->DropDownCount = c.Count;
    Combo->DropDown();
    ASSERT_TRUE(Combo->IsDroppedDown());
    const int e = c.Options.Contains(loRowLines) ? 1 : 0;
    const int t = c.Options.Contains(loTitles) ? 1 : 0;
    // Two pixels of border, plus three more when there are titles. With 17 pixel rows, the 3
    // record case gives 3 * 17 + 2 = 53, and the last case (1 + 4) * 18 + 2 + 3 = 95.
    EXPECT_EQ(Grid()->Height(), (t + c.Rows) * (RowHeight() + e) + 2 + 3 * t);
    EXPECT_EQ(Grid()->ShowVertScrollBar(), c.VertBar);
    EXPECT_EQ(Grid()->ClientWidth() < Grid()->Width(), c.VertBar) << "the bar takes room";
    Combo->CloseUp(false);
  }
}

TEST_F(wwDBLookupComboTest, TheDropDownLiesBelowAboveNearTheBottomAndAlignsRight) {
  LinkFruit(100);
  TRect work;
  GetWorkArea(work);
  ShowAndFocus();
  Combo->DropDown();
  // Bottom is the first pixel past the combo, so the grid overlaps the combo's last pixel row: a
  // bottom of 100 puts the grid's top at 99.
  EXPECT_EQ(Grid()->Top(), ScreenBounds(Combo).Bottom - 1) << "below";
  EXPECT_EQ(Grid()->Left(), ScreenBounds(Combo).Left);
  Combo->CloseUp(false);

  // Pushes the form's bottom 10 pixels past the height of the work area: with a height of 1000 and
  // a form of 240, the top becomes 770 and the bottom 1010. With the combo at the form's lower
  // edge, the list has no room below.
  Form->SetTop(work.Height() - Form->Height() + 10);
  Combo->SetTop(Form->ClientHeight() - Combo->Height() - 2);
  Combo->DropDown();
  EXPECT_EQ(Grid()->BoundsRect().Bottom, ScreenBounds(Combo).Top + 1) << "above";
  Combo->CloseUp(false);

  // Asks for more rows than the screen can hold: 1000 / 17 + 2 = 60 rows need 1020 pixels. The 100
  // records keep a short table from cutting that count down.
  Combo->DropDownCount = work.Height() / RowHeight() + 2;
  Combo->DropDown();
  EXPECT_EQ(Grid()->Top(), ScreenBounds(Combo).Bottom - 1) << "no room above either: below";
  Combo->CloseUp(false);

  Combo->DropDownCount = 8;
  Combo->DropDownAlignment = taRightJustify;
  // Wider than the 150 pixel combo, so a right-aligned list sticks out on the left: for a combo
  // from 250 to 400 it runs from 199 to 399.
  Combo->DropDownWidth = 200;
  Combo->DropDown();
  EXPECT_EQ(Grid()->Width(), 200);
  EXPECT_EQ(Grid()->BoundsRect().Right, ScreenBounds(Combo).Right - 1);
  Combo->CloseUp(false);
}

// A grid dropped as the form is shown, before a window manager has placed the form, and a grid
// left dropped while the form moves, stay against the combo: at its bottom-left, or wider and
// right-aligned at its bottom-right.
TEST_F(wwDBLookupComboTest, TheDroppedGridFollowsTheComboWhenItsFormIsPlacedOrMoved) {
  LinkFruit(20);
  Combo->DropDownWidth = 200;
  // Reads both positions afresh on each call, so WaitUntil can poll it while the window manager is
  // still moving windows.
  const auto againstCombo = [this] {
    const TRect combo = ScreenBounds(Combo), grid = Grid()->BoundsRect();
    const bool right = Combo->DropDownAlignment == taRightJustify;
    return grid.Top == combo.Bottom - 1 &&
           (right ? grid.Right == combo.Right - 1 : grid.Left == combo.Left);
  };
  const auto moveForm = [this] {
    Form->SetBounds(Form->Left() + 70, Form->Top() + 50, Form->Width(), Form->Height());
  };
  // ShowAndFocus would wait for the form to be shown first; here the list must drop before that
  // wait.
  Form->Show();
  Combo->SetFocus();
  Combo->DropDown();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  EXPECT_TRUE(TestInput::WaitUntil(againstCombo)) << "placed by the window manager";
  moveForm();
  EXPECT_TRUE(TestInput::WaitUntil(againstCombo)) << "moved";
  Combo->CloseUp(false);

  Combo->DropDownAlignment = taRightJustify;
  Combo->DropDown();
  // The grid goes along as the combo repaints, too: the paints the drop-down asked for are
  // over before the form moves.
  ASSERT_TRUE(TestInput::WaitUntilIdle());
  moveForm();
  EXPECT_TRUE(TestInput::WaitUntil(againstCombo)) << "moved, right-aligned";
  Combo->CloseUp(false);
}

TEST_F(wwDBLookupComboTest, TheButtonDropsTheGridWithoutTakingTheFocusFromTheCombo) {
  LinkFruit(3);
  // Holds the focus at first, so the press on the button has to move it to the combo.
  auto* other = new TwwDBLookupCombo(Form);
  other->SetParent(Form);
  other->SetBounds(10, 150, 150, other->Height());
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form));
  other->SetFocus();
  TwwComboButton* button = Combo->Button();
  TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
  ASSERT_TRUE(Combo->IsDroppedDown());
  EXPECT_TRUE(Grid()->Showing());
  EXPECT_TRUE(Combo->Focused()) << "the press focused the combo, the grid kept off it";
  EXPECT_EQ(GetFocus(), Combo);
  EXPECT_TRUE(Combo->MouseHookInstalled());
  // The same button closes an open list; the press must not end with the list dropped again.
  TestInput::MouseClick(button, button->Width() / 2, button->Height() / 2);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_FALSE(Combo->MouseHookInstalled());
}

// A press outside grid and combo closes the drop-down through the mouse hook and takes the
// highlighted record: here Banana, pressed in the grid but not released.
TEST_F(wwDBLookupComboTest, AClickOutsideClosesAndCommitsTheHighlightedRecord) {
  LinkFruit(3);
  Combo->SetDataSource(OrderSource);
  Combo->SetDataField("FruitID");
  Orders->Open();
  std::vector<bool> closeUps;
  // The handler writes to a local vector, so the list has to be closed before the test returns.
  Combo->OnCloseUp = [&](TObject*, TDataSet* Lookup, TDataSet* Fill, bool Modified) {
    EXPECT_EQ(Lookup, Fruit);
    EXPECT_EQ(Fill, Orders);
    closeUps.push_back(Modified);
  };
  ShowAndFocus();
  Combo->DropDown();
  TestInput::Grab(Grid());  // the paint decides which row is highlighted
  // HighlightRow counts records from 0, and FruitID 1 is the first of them.
  ASSERT_EQ(Grid()->HighlightRow(), 0) << "the field's Apple";
  TestInput::MouseClick(Combo, 5, 5);
  // Waiting until idle gives a close that was merely posted the chance to happen, so the check
  // below is not passed too early.
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_TRUE(Combo->IsDroppedDown()) << "a press in the combo keeps the drop-down";
  // A press on Banana, not yet released, highlights it.
  TestInput::MousePress(Grid(), mbLeft, 5, RowHeight() + RowHeight() / 2);
  ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_TRUE(Combo->IsDroppedDown()) << "so does a press in the grid";
  TestInput::Grab(Grid());
  // No titles are on, so the press at one and a half rows down fell in the second record: with 17
  // pixel rows, 17 + 8 = 25, which is index 1.
  ASSERT_EQ(Grid()->HighlightRow(), 1);
  EXPECT_TRUE(Dialogs.empty());

  // Well clear of the combo, which covers 10 to 160 across the form.
  TestInput::MouseClick(Form, 300, 200);
  TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); });
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Banana");
  EXPECT_EQ(Grid()->LookupValue(), "2");
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 2);
  // Comparing the whole list also proves that the handler ran once, not once for the press and
  // again for the release.
  EXPECT_EQ(closeUps, std::vector<bool>{true});
  EXPECT_TRUE(Combo->Modified());
  EXPECT_FALSE(Combo->MouseHookInstalled());
}

// The hook goes however the close-up ends, so a later press is nobody's business.
TEST_F(wwDBLookupComboTest, AFailingCloseUpStillHidesTheGridAndRemovesTheHook) {
  LinkFruit(3);
  Combo->OnCloseUp = [](TObject*, TDataSet*, TDataSet*, bool) {
    throw Exception("close-up handler failed");
  };
  ShowAndFocus();
  Combo->DropDown();
  ASSERT_TRUE(Combo->MouseHookInstalled());
  // The exception has to reach the caller, and yet the grid and the hook must be gone afterwards.
  EXPECT_THROW(Combo->CloseUp(true), Exception);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_FALSE(Combo->MouseHookInstalled());
  // Removed so that closing the list again, as when the combo is deleted below, cannot throw from
  // the handler.
  Combo->OnCloseUp = nullptr;
  Combo->DropDown();
  EXPECT_TRUE(Combo->IsDroppedDown()) << "the combo drops down again";
  // Deleted while still dropped. The hook is then asked for through the class, since the object no
  // longer exists.
  delete Combo;
  EXPECT_FALSE(TwwDBCustomLookupCombo::MouseHookInstalled()) << "nor outlives the combo";
}

// The arrow glyph is drawn in code for a flat or transparent drop-down button; a glyph of the
// application's (cbsCustom) is left alone.
TEST_F(wwDBLookupComboTest, AFlatDropDownButtonGetsTheArrowGlyph) {
  EXPECT_TRUE(Combo->ButtonGlyph()->Empty());
  Combo->ButtonEffects()->SetFlat(true);
  EXPECT_TRUE(Combo->Button()->Flat());
  ASSERT_FALSE(Combo->ButtonGlyph()->Empty());
  // The expected arrow is loaded separately and only its width is compared, not its pixels.
  TBitmap arrow;
  LoadDropDownGlyph(&arrow);
  EXPECT_EQ(Combo->ButtonGlyph()->Width(), arrow.Width());

  TBitmap own;
  own.SetSize(5, 5);
  // The style has to be custom before the effects change, because it is what keeps the arrow from
  // replacing the application's glyph.
  Combo->SetButtonStyle(cbsCustom);
  Combo->SetButtonGlyph(&own);
  Combo->ButtonEffects()->SetTransparent(true);
  EXPECT_EQ(Combo->ButtonGlyph()->Width(), 5) << "a custom glyph stays";
  EXPECT_TRUE(Combo->ButtonGlyphStored());
}

// The grid lists the records in its own window by the combo, with the row of the value in
// the highlight colour. With VADOZE_SHOTS naming a folder, form and drop-down are saved
// there as one picture.
TEST_F(wwDBLookupComboTest, TheDroppedGridShowsTheRecordsWithTheValueHighlighted) {
  LinkFruit(12);
  Combo->SetOptions({loTitles, loColLines, loRowLines});
  // SetUp has already added a Name column, which would otherwise be listed twice.
  Combo->Selected()->Clear();
  Combo->Selected()->Add("Name\t10\tFruit");
  Combo->Selected()->Add("ID\t4\tNo.");
  // The combo is not bound to a field here, so the grid gets the value, Cherry's ID, directly and
  // the text is set to match.
  Grid()->AssignValue("3");
  Combo->SetText("Cherry");
  ShowAndFocus();
  Combo->DropDown();
  // Painting settles the highlighted row, so the picture is taken before HighlightRow is read.
  auto grid = TestInput::Grab(Grid());
  ASSERT_GE(Grid()->HighlightRow(), 0);
  EXPECT_EQ(Fruit->FieldByName("Name")->AsString(), "Cherry") << "the table is on the value";
  // HighlightRow leaves out the title row while CellRect counts it: with one title row, a
  // highlight at index 2 is grid row 3.
  const int row = Grid()->FirstDataRow() + Grid()->HighlightRow();
  const TRect highlighted = Grid()->CellRect(0, row);
  const TRect next = Grid()->CellRect(0, row + 1);
  EXPECT_EQ(grid->Canvas()->Pixels(3, highlighted.Top + 3), ColorToRGB(clHighlight));
  EXPECT_NE(grid->Canvas()->Pixels(3, next.Top + 3), ColorToRGB(clHighlight));
  if (const char* folder = std::getenv("VADOZE_SHOTS")) {
    auto form = TestInput::Grab(Form);
    const TPoint origin = Form->ClientOrigin();
    TBitmap shot;
    // The list may hang below the form, so the picture grows to hold it: with the client origin at
    // 100, a client height of 240 and a grid bottom of 380, it is 280 high.
    shot.SetSize(Form->ClientWidth(),
                 std::max(Form->ClientHeight(), Grid()->BoundsRect().Bottom - origin.Y));
    shot.Canvas()->Draw(0, 0, form.get());
    // The grid's position is in screen coordinates, so the form's client origin is subtracted. It
    // is drawn after the form so that it lies on top.
    shot.Canvas()->Draw(Grid()->Left() - origin.X, Grid()->Top() - origin.Y, grid.get());
    shot.SaveToFile(std::string(folder) + "/lookup-combo-dropped.bmp");
  }
}

}  // namespace
