#include <gtest/gtest.h>

#include "controls/fcCommon.h"
#include "framework/Form.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TypInfo.h"

namespace {

// Stand-ins for hosts that the fc controls recognise by class name only.
class TCustomGrid : public TCustomControl {
  FW_CLASS(TCustomGrid, TCustomControl)
 public:
  using TCustomControl::TCustomControl;
};
// An inspector counts as a grid too: a control inside it has to satisfy both fcIsInGrid and
// fcIsInInspector, while one inside TwwDBGrid satisfies the first only.
class TwwDataInspector : public TCustomGrid {
  FW_CLASS(TwwDataInspector, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
};
class TwwDBGrid : public TCustomGrid {
  FW_CLASS(TwwDBGrid, TCustomGrid)
 public:
  using TCustomGrid::TCustomGrid;
  // Read through the published property of the same name, since the class itself is local to this
  // test.
  int Options = 0;
};

class TSwitches : public TGraphicControl {
  FW_CLASS(TSwitches, TGraphicControl)
 public:
  using TGraphicControl::TGraphicControl;
  bool Transparent = false;
  bool Flat = true;
  int Count = 3;
};

// The lambda runs while statics are initialised, before any test, and the bool exists only to
// trigger it. Count is published between the two boolean properties, so the boolean list has
// something to skip, and the expected "Transparent,Flat" follows the order of these calls.
const bool Registered = [] {
  PublishOrdProp<TwwDBGrid>(
      "Options", tkInteger, [](TwwDBGrid* g) { return g->Options; },
      [](TwwDBGrid* g, int64_t v) { g->Options = static_cast<int>(v); });
  PublishBoolProp<TSwitches>(
      "Transparent", [](TSwitches* s) { return s->Transparent; },
      [](TSwitches* s, bool v) { s->Transparent = v; });
  PublishOrdProp<TSwitches>(
      "Count", tkInteger, [](TSwitches* s) { return s->Count; },
      [](TSwitches* s, int64_t v) { s->Count = static_cast<int>(v); });
  PublishBoolProp<TSwitches>(
      "Flat", [](TSwitches* s) { return s->Flat; }, [](TSwitches* s, bool v) { s->Flat = v; });
  return true;
}();

TEST(fcCommonControlsTest, HostsAreRecognisedByTheirClassNames) {
  TForm form(nullptr);
  auto* inspector = new TwwDataInspector(&form);
  inspector->SetParent(&form);
  auto* grid = new TwwDBGrid(&form);
  grid->SetParent(&form);
  grid->Options = 0x1A5;
  auto* inInspector = new TSwitches(&form);
  inInspector->SetParent(inspector);
  auto* inGrid = new TSwitches(&form);
  inGrid->SetParent(grid);
  auto* loose = new TSwitches(&form);

  EXPECT_TRUE(fcIsInGrid(inInspector));
  EXPECT_TRUE(fcIsInInspector(inInspector));
  EXPECT_FALSE(fcIsInInspector(inGrid));
  EXPECT_TRUE(fcIsInGrid(inGrid));
  EXPECT_FALSE(fcIsInGrid(loose));
  EXPECT_FALSE(fcIsGridPaintCopy(inGrid));
  // The grid child is an ordinary child until this flag is set; being in a grid alone does not
  // make it a paint copy.
  inGrid->ControlState.Include(csPaintCopy);
  EXPECT_TRUE(fcIsGridPaintCopy(inGrid));
  EXPECT_FALSE(fcIsInspectorPaintCopy(inGrid));
  // Just the low byte of the options comes back: 0x1A5 is read as 0xA5.
  EXPECT_EQ(fcGetGridOptions(inGrid), 0xA5);
  // The inspector publishes no Options, and that reads as 0 instead of failing.
  EXPECT_EQ(fcGetGridOptions(inInspector), 0);
  EXPECT_FALSE(fcIsFocusedDBGridChild(inGrid));
  EXPECT_FALSE(fcIsDesigning(inGrid));
}

// Property names are matched without regard to case, so "count" finds Count. An unknown name reads
// as 0, and writing to it has to return quietly, as an exception would fail the test.
TEST(fcCommonControlsTest, OrdinalPropertiesByNameAndTheBooleanList) {
  TSwitches switches(nullptr);
  EXPECT_EQ(fcGetOrdProp(&switches, "count"), 3);
  fcSetOrdProp(&switches, "Count", 7);
  EXPECT_EQ(switches.Count, 7);
  EXPECT_EQ(fcGetOrdProp(&switches, "Missing"), 0);
  fcSetOrdProp(&switches, "Missing", 1);
  TStringList names;
  fcListBooleanProps(&switches, &names);
  EXPECT_EQ(names.CommaText(), "Transparent,Flat");
}

// The offset of 5 is added after clipping. The opaque child spans x 90 to 120, is cut at the
// form's width of 100 and lands on 95 to 105, so 104 is inside and 105 is not. The see-through
// child would have covered (5, 5).
TEST(fcCommonControlsTest, ChildRegionsLeaveOutTransparentChildrenAndClipGraphicOnes) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 60);
  auto* opaque = new TSwitches(&form);
  opaque->SetBounds(90, 10, 30, 10);
  opaque->SetParent(&form);
  auto* seeThrough = new TSwitches(&form);
  seeThrough->Transparent = true;
  seeThrough->SetBounds(0, 0, 10, 10);
  seeThrough->SetParent(&form);
  auto* panel = new TCustomControl(&form);
  panel->SetBounds(20, 30, 10, 10);
  panel->SetParent(&form);
  TRegion region;
  fcCombineChildRegions(&form, region, RGN_OR, {5, 0});
  EXPECT_TRUE(region.Contains(95, 10));
  EXPECT_TRUE(region.Contains(104, 19));
  EXPECT_FALSE(region.Contains(105, 10));
  EXPECT_FALSE(region.Contains(5, 5));
  EXPECT_TRUE(region.Contains(25, 30));
}

TEST(fcCommonControlsTest, AnimationMovesEveryControlToItsEndAndRecordsThePreviousBounds) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 200);
  auto* header = new TCustomControl(&form);
  header->SetParent(&form);
  header->SetBounds(0, 0, 50, 20);
  auto* page = new TCustomControl(&form);
  page->SetParent(&form);
  page->SetBounds(0, 20, 50, 100);
  // The third member is left empty here; the animation fills in PrevRect as it goes.
  TfcAnimateListItem headerItem{header, Rect(0, 0, 50, 20), {}, Rect(0, 101, 50, 121)};
  TfcAnimateListItem pageItem{page, Rect(0, 20, 50, 120), {}, Rect(0, 121, 50, 121)};
  TfcGroupAnimateItem group{&headerItem, &pageItem};
  std::vector<TRect> tops;
  fcAnimateControls({&group}, 0, 3, [&tops](TControl* Control, const TRect& R) {
    // Picks out the header by its size before the move. The page is 100, 67 and 33 pixels high
    // when its turns come, never 20, so its steps stay out of the list.
    if (Control->Width() == 50 && Control->Height() == 20) tops.push_back(R);
    Control->SetBoundsRect(R);
  });
  // Each edge moves by Trunc((End - Start) * k / Steps).
  EXPECT_EQ(tops,
            (std::vector<TRect>{Rect(0, 33, 50, 53), Rect(0, 67, 50, 87), Rect(0, 101, 50, 121)}));
  // PrevRect holds the bounds from before the last step, so it ends at step 2 of 3, where the top
  // is Trunc(101 * 2 / 3) = 67.
  EXPECT_EQ(headerItem.PrevRect, Rect(0, 67, 50, 87));
  EXPECT_EQ(page->BoundsRect(), Rect(0, 121, 50, 121));

  // A new run starts from StartRect, not from where the control happens to be, so it is set again.
  // With one step and no callback the control goes straight to EndRect.
  headerItem.StartRect = header->BoundsRect();
  headerItem.EndRect = Rect(10, 10, 60, 30);
  fcAnimateControls({&group}, 0, 1, nullptr);
  EXPECT_EQ(header->BoundsRect(), Rect(10, 10, 60, 30));
  // An empty list and a step count of zero both leave the controls alone; the header is not sent
  // back to its StartRect.
  fcAnimateControls({}, 0, 5, nullptr);
  fcAnimateControls({&group}, 0, 0, nullptr);
  EXPECT_EQ(header->BoundsRect(), Rect(10, 10, 60, 30));
}

TEST(fcCommonControlsTest, InvalidatingOnTheParentAndOverlappingWindows) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* a = new TCustomControl(&form);
  a->SetParent(&form);
  a->SetBounds(10, 10, 50, 50);
  auto* b = new TCustomControl(&form);
  b->SetParent(&form);
  b->SetBounds(40, 40, 50, 50);
  auto* c = new TCustomControl(&form);
  c->SetParent(&form);
  c->SetBounds(150, 10, 20, 20);
  form.Show();
  TestInput::WaitUntilShown(&form);
  // Showing the form leaves paints pending. They are cleared first, so that whatever is pending
  // afterwards comes from the call under test: a shares the square from 40 to 60 with b, while c
  // lies apart.
  a->ValidateRect(nullptr);
  c->ValidateRect(nullptr);
  form.ValidateRect(nullptr);
  fcInvalidateOverlapping(&form, b);
  EXPECT_TRUE(a->UpdatePending());
  EXPECT_FALSE(c->UpdatePending());
  // Cleared again so that the update rectangle holds nothing but the bounds of c, in the form's
  // coordinates.
  form.ValidateRect(nullptr);
  fcInvalidateOnParent(c, false);
  EXPECT_EQ(form.UpdateRect(), Rect(150, 10, 170, 30));
  fcRemoveClipChildren(&form);
  EXPECT_EQ(form.WindowStyle() & WS_CLIPCHILDREN, 0u);
}

}  // namespace
