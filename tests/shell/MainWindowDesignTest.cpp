// The main window's controls as the program sets them: both option inspectors, the shape
// buttons and the labels, read back from the built window and seen on the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcCaptionText.h"
#include "controls/fcImageButton.h"
#include "controls/fcLabel.h"
#include "controls/fcOutlookBar.h"
#include "controls/fcPanel.h"
#include "controls/fcShapeButton.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwDataInspectorHintWindow.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

constexpr TColor RowColor = 16776176;
// Compared as a whole set with both inspectors' options, so one option too many fails just as a
// missing one does.
const TwwDataInspectorOptions ProgramOptions{
    ovColumnResize,     ovRowResize,     ovEnterToTab,    ovHideVertDataLines, ovCenterCaptionVert,
    ovTabToVisibleOnly, ovShowTreeLines, ovShowCellHints, ovFillNonCellArea,   ovAllowInsert};

// Shows the window for every test, because the pixel, hint, cursor and key checks need real layout
// and painting.
class MainWindowDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    ShowMainWindow();
    Inspector = FormRozaz->InspectorOptions;
  }
  void TearDown() override { FreeMainWindow(); }
  static void Settle() { TestInput::WaitUntilIdle(); }
  // Opens every group above Item, so that its row is shown without becoming current.
  void Reveal(TwwInspectorItem* Item) {
    // Climbs from the direct parent to the top level, where ParentItem() is null. Item itself is
    // not expanded.
    for (TwwInspectorItem* parent = Item->ParentItem(); parent; parent = parent->ParentItem())
      parent->SetExpanded(true);
    // Row numbers and cell rectangles are asked for right after this, so the layout must have
    // caught up with the opened groups.
    Settle();
  }
  // Looks through the components the inspector owns. The result is null while there is no hint
  // window, so callers test it before use and ask again each time instead of keeping the pointer.
  TwwInspectorHintWindow* HintWindow() {
    for (int i = 0; i < Inspector->ComponentCount(); ++i)
      if (auto* hint = dynamic_cast<TwwInspectorHintWindow*>(Inspector->Components(i))) return hint;
    return nullptr;
  }
  TwwDataInspector* Inspector = nullptr;
};

// The settings' enums are promoted to int and so compare by number, while a bool matches the
// second overload exactly and reads as a word.
std::string Text(int Value) { return std::to_string(Value); }
std::string Text(bool Value) { return Value ? "true" : "false"; }

// Holds both values as text, so that numbers, flags, fonts and names fit one table and a failure
// can print the setting's name.
struct Setting {
  std::string Name;
  std::string Actual;
  std::string Expected;
};

// Both inspectors must agree in everything but the caption column's width, which is therefore the
// one expected value passed in.
std::vector<Setting> InspectorSettings(TwwDataInspector* I, int CaptionWidth) {
  const std::string n = I->Name() + ".";
  TwwGridPaintOptions* paint = I->PaintOptions();
  TwwInspectorIndicatorRow* indicator = I->IndicatorRow();
  // Values without a text form of their own, such as the option sets, are compared here, and the
  // outcome is stored against "true". A failure then tells that they differ, but not in which
  // element.
  return {
      {n + "Options", Text(I->Options() == ProgramOptions), "true"},
      {n + "DefaultRowHeight", Text(I->DefaultRowHeight()), "20"},
      {n + "CaptionWidth", Text(I->CaptionWidth()), Text(CaptionWidth)},
      {n + "CaptionIndent", Text(I->CaptionIndent()), "19"},
      {n + "LineStyleCaption", Text(I->LineStyleCaption() == ovDottedLine), "true"},
      {n + "LineStyleData", Text(I->LineStyleData() == ovDottedLine), "true"},
      {n + "DottedLineColor", Text(I->DottedLineColor()), Text(clWhite)},
      {n + "SetFocusTabStyle", Text(I->SetFocusTabStyle == itsResetActiveItem), "true"},
      {n + "CaptionFont.Name", I->CaptionFont()->Name(), "Tahoma"},
      {n + "CaptionFont.Height", Text(I->CaptionFont()->Height()), "-11"},
      {n + "Color", Text(I->Color()), Text(RowColor)},
      {n + "CaptionColor", Text(I->CaptionColor()), Text(RowColor)},
      {n + "IndicatorRow.Enabled", Text(indicator->Enabled()), "false"},
      {n + "IndicatorRow.Caption", indicator->Caption(), "Options"},
      {n + "IndicatorRow.Height", Text(indicator->Height()), "20"},
      {n + "IndicatorRow.Color", Text(indicator->Color()), Text(clWhite)},
      {n + "PaintOptions.AlternatingRowColor", Text(paint->AlternatingRowColor()), Text(RowColor)},
      {n + "PaintOptions.ActiveRecordColor", Text(paint->ActiveRecordColor()), Text(RowColor)},
      {n + "PaintOptions.AlternatingRowRegions",
       Text(paint->AlternatingRowRegions() == TwwAlternatingRowRegions{arrActiveDataColumn}),
       "true"},
  };
}

std::vector<Setting> ShapeSettings(TfcShapeBtn* B, TfcButtonShape Shape,
                                   TfcShapeOrientation Orientation) {
  return {{B->Name() + ".Shape", Text(B->Shape()), Text(Shape)},
          {B->Name() + ".Orientation", Text(B->Orientation()), Text(Orientation)}};
}

// Extends the shape settings with what the service buttons share. Their shape is bsCustom, so the
// outline is given by the point list.
std::vector<Setting> ToggleSettings(TfcShapeBtn* B) {
  std::vector<Setting> settings = ShapeSettings(B, bsCustom, soDown);
  // Three points, one to a line, with a line break after the last as well: top left, top right and
  // bottom left. They bound a triangle that fills the half of the button above its diagonal.
  settings.push_back(
      {B->Name() + ".PointList", B->PointList()->Text(), "0, 0\r\nWidth, 0\r\n0, Height\r\n"});
  settings.push_back({B->Name() + ".ShadeStyle", Text(B->ShadeStyle()), Text(fbsFlat)});
  settings.push_back({B->Name() + ".AllowAllUp", Text(B->AllowAllUp()), "true"});
  return settings;
}

// The angle is a parameter because the motion label stands at 40 while the other three stand at
// 45.
std::vector<Setting> ServiceLabelSettings(TfcLabel* L, int Rotation) {
  const std::string n = L->Name() + ".";
  return {{n + "Rotation", Text(L->TextOptions()->Rotation()), Text(Rotation)},
          {n + "Italic", Text(L->Font()->Style().Contains(fsItalic)), "true"},
          {n + "DoubleBuffered", Text(L->TextOptions()->DoubleBuffered()), "true"}};
}

TEST_F(MainWindowDesignTest, EveryControlHasTheProgramsSettings) {
  TFormRozaz* f = FormRozaz;
  // Everything is gathered first and compared in one loop at the end, so a new control needs only
  // another group here.
  std::vector<std::vector<Setting>> groups = {
      InspectorSettings(f->InspectorOptions, 142),
      InspectorSettings(f->InspectorImageEffects, 140),
      ShapeSettings(f->fcButtonGroupTitlefcShapeBtnVadOze, bsTrapezoid, soUp),
      ShapeSettings(f->fcButtonGroupTitlefcShapeBtnAlbum, bsTrapezoid, soUp),
      ShapeSettings(f->fcButtonGroupTitlefcShapeBtnImage, bsTrapezoid, soUp),
      {{"fcButtonGroupTitle.ControlSpacing", Text(f->fcButtonGroupTitle->ControlSpacing()), "25"},
       {"fcButtonGroupTitle.MaxControlSize", Text(f->fcButtonGroupTitle->MaxControlSize()), "80"},
       {"fcButtonGroupTitle.ClickStyle", Text(f->fcButtonGroupTitle->ClickStyle()),
        Text(bcsRadioGroup)},
       {"fcButtonGroupTitlefcShapeBtnAlbum.Width",
        Text(f->fcButtonGroupTitlefcShapeBtnAlbum->Width()), "80"}},
      ToggleSettings(f->fcShapeBtnFtp),
      ToggleSettings(f->fcShapeBtnHttp),
      ToggleSettings(f->fcShapeBtnLocally),
      ToggleSettings(f->fcShapeBtnMotion),
      ShapeSettings(f->fcShapeBtnExit, bsTriangle, soDown),
      ShapeSettings(f->fcOutlookBar1fcShapeBtnVadoze, bsRect, soUp),
      ShapeSettings(f->fcOutlookBar1fcShapeBtnAbout, bsRect, soUp),
      ShapeSettings(f->fcShapeBtnImageEffects, bsRoundRect, soUp),
      ServiceLabelSettings(f->fcLabelFtp, 45),
      ServiceLabelSettings(f->fcLabelHttp, 45),
      ServiceLabelSettings(f->fcLabelFile, 45),
      ServiceLabelSettings(f->fcLabelMotion, 40),
      {{"fcLabelQuellorVadOze.Style", Text(f->fcLabelQuellorVadOze->TextOptions()->Style()),
        Text(fclsRaised)},
       {"fcLabelQuellorVadOze.Bold",
        Text(f->fcLabelQuellorVadOze->Font()->Style().Contains(fsBold)), "true"},
       {"fcLabelQuellorVadOze.ExtrudeEffects.Enabled",
        Text(f->fcLabelQuellorVadOze->TextOptions()->ExtrudeEffects()->Enabled()), "true"},
       {"fcLabelQuellorVadOze.ExtrudeEffects.Depth",
        Text(f->fcLabelQuellorVadOze->TextOptions()->ExtrudeEffects()->Depth()), "4"},
       {"fcLabelQuellorVadOze.ExtrudeEffects.FarColor",
        Text(f->fcLabelQuellorVadOze->TextOptions()->ExtrudeEffects()->FarColor()),
        Text(f->fcPanelQuellorVadOze->Color())},
       {"fcLabelQuellorVadOze.DoubleBuffered",
        Text(f->fcLabelQuellorVadOze->TextOptions()->DoubleBuffered()), "true"},
       {"fcLabelWebSite.Underline", Text(f->fcLabelWebSite->Font()->Style().Contains(fsUnderline)),
        "true"},
       {"fcLabelWebSite.Cursor", Text(f->fcLabelWebSite->Cursor()), Text(crHandPoint)}},
  };
  // Fetched by its component name. The cast gives null for a missing component as well as for one
  // of another type, so it is asserted before it is used.
  auto* jpeg = dynamic_cast<TwwDBSpinEdit*>(f->FindComponent("wwDBSpinEditJPEGQuality"));
  ASSERT_NE(jpeg, nullptr);
  groups.push_back({{"wwDBSpinEditJPEGQuality.ButtonEffects.Flat",
                     Text(jpeg->ButtonEffects()->Flat()), "true"}});
  // The loop expects and does not assert, so one run names every setting that differs.
  for (const std::vector<Setting>& group : groups)
    for (const Setting& s : group) EXPECT_EQ(s.Actual, s.Expected) << s.Name;
}

TEST_F(MainWindowDesignTest, RowsAreLightAndPartedByDottedWhiteLines) {
  // The line between two option rows of one group, away from the group lines the window
  // draws itself.
  TwwInspectorItem* first = Inspector->FindItemByTagString("Always on top");
  ASSERT_NE(first, nullptr);
  Reveal(first);
  // Asked for after Reveal, because opening the groups above moves the rows. A negative number is
  // ruled out before it is used as a row.
  const int row = Inspector->GetRowOfItem(first);
  ASSERT_GE(row, 0);
  // The next row must have the same parent; otherwise the line between the two would be a group's
  // line, which the window draws differently.
  ASSERT_EQ(Inspector->GetItemByRow(row + 1)->ParentItem(), first->ParentItem());
  std::unique_ptr<TBitmap> shot = TestInput::Grab(Inspector);
  // The pixel line just above the next row's top is where the separator between the two rows lies.
  const int y = Inspector->CellRect(0, row + 1).Top - 1;
  int white = 0, light = 0;
  // Samples 100 pixels, x from 20 to 119. A dotted line shares them between white and the row
  // color, so more than 30 of each are required; a solid white line would give 100 and 0.
  for (int x = 20; x < 120; ++x) {
    const TColor pixel = shot->Canvas()->Pixels(x, y);
    white += pixel == clWhite;
    light += pixel == RowColor;
  }
  EXPECT_GT(white, 30);
  EXPECT_GT(light, 30);
  const TRect value = Inspector->CellRect(1, row);
  // A point 4 pixels inside the value cell's right edge and at half its height, expected to show
  // the plain background.
  EXPECT_EQ(shot->Canvas()->Pixels(value.Right - 4, (value.Top + value.Bottom) / 2), RowColor);
}

TEST_F(MainWindowDesignTest, TabWithEveryGroupCollapsedVisitsOnlyTheGroupRows) {
  FormRozaz->fcImageBtnExpand->Tag = 1;  // the next press collapses
  // The handler is called directly, with Tag choosing the direction, so the groups are closed
  // whatever state they were in.
  FormRozaz->fcImageBtnExpandClick(nullptr);
  Inspector->SetFocus();
  Settle();
  ASSERT_EQ(Inspector->Row(), 0);
  // Taken after collapsing, when only the group rows are left. It bounds the loop and is compared
  // again at the end.
  const int rows = Inspector->RowCount();
  for (int i = 1; i < rows; ++i) {
    TestInput::KeyPress(FormRozaz, VK_TAB);
    // The outcome of the wait is not used here: on a timeout the checks below fail and name the
    // row.
    TestInput::WaitUntil([&] { return Inspector->Row() == i; });
    TwwInspectorItem* item = Inspector->ActiveItem();
    ASSERT_NE(item, nullptr) << i;
    // A row without a parent is a top-level one, so this fails as soon as Tab steps into a group.
    EXPECT_EQ(item->ParentItem(), nullptr) << item->Caption();
    EXPECT_EQ(Inspector->Row(), i) << item->Caption();
  }
  // An unchanged count shows that tabbing opened none of the groups on its way.
  EXPECT_EQ(Inspector->RowCount(), rows);
}

TEST_F(MainWindowDesignTest, AValueWiderThanItsCellShowsItsHint) {
  TwwInspectorItem* item = Inspector->FindItemByTagString("Text/Text");
  ASSERT_NE(item, nullptr);
  // Sixty of the widest common letter, to be sure that the text is wider than the value cell.
  const std::string text(60, 'W');
  item->SetEditText(text);
  Reveal(item);
  // The row above gives the mouse a place to come from, so that the second move enters the long
  // value's cell from another one.
  TwwInspectorItem* neighbour = Inspector->GetItemByRow(Inspector->GetRowOfItem(item) - 1);
  const TRect other = Inspector->CellRect(1, Inspector->GetRowOfItem(neighbour));
  TestInput::MouseMove(Inspector, other.Left + 10, other.Top + 5);
  const TRect cell = Inspector->CellRect(1, Inspector->GetRowOfItem(item));
  TestInput::MouseMove(Inspector, cell.Left + 10, cell.Top + 5);
  // The hint comes with a delay, so the test polls. The window is looked up on every try because
  // it may not exist at first.
  ASSERT_TRUE(TestInput::WaitUntil([&] { return HintWindow() && HintWindow()->Active(); }));
  EXPECT_EQ(HintWindow()->Caption(), text);
}

// The caption column's width was chosen for its font: the groups' captions and the video rows'
// show whole (longer captions, such as "Enable Text/Time Captions", are cut as designed).
TEST_F(MainWindowDesignTest, TheGroupAndVideoCaptionsShowWhole) {
  // This bitmap is never shown. Its canvas only measures text, in the same font as the inspector's
  // captions.
  TBitmap page;
  page.SetSize(10, 10);
  page.Canvas()->Font()->Assign(Inspector->CaptionFont());
  std::vector<TwwInspectorItem*> items = {Inspector->FindItemByTagString("Video Window Size"),
                                          Inspector->FindItemByTagString("Preview Rate")};
  // Adds the top-level groups to the two video rows. Level 0 marks a group, and the rows below it
  // are passed over.
  for (TwwInspectorItem* item = Inspector->Tree().GetFirstItem(true); item;
       item = Inspector->Tree().GetNextItem(item, true, false))
    if (item->Level() == 0) items.push_back(item);
  for (TwwInspectorItem* item : items) {
    // Stops on a tag that was not found, since the list is filled from the lookups without a
    // check.
    ASSERT_NE(item, nullptr);
    // Each level, the first included, takes one indent from the column. With a column of 142 and
    // an indent of 19, a group has 142 - 19 = 123 pixels for its caption and a row one level down
    // has 142 - 38 = 104.
    const int room = Inspector->ColWidths(0) - (item->Level() + 1) * Inspector->CaptionIndent();
    EXPECT_LE(page.Canvas()->TextWidth(item->Caption()), room) << item->Caption();
  }
}

// Every effect's caption, and the motion delay's that ran into its value, keep a gap to it.
TEST_F(MainWindowDesignTest, TheEffectAndMotionCaptionsShowWholeBesideTheirValues) {
  TBitmap page;
  page.SetSize(10, 10);
  // Sets the font on each call, because the two inspectors measured here each have a caption font
  // of their own.
  const auto fits = [&](TwwDataInspector* I, TwwInspectorItem* Item) {
    page.Canvas()->Font()->Assign(I->CaptionFont());
    const int room = I->ColWidths(0) - (Item->Level() + 1) * I->CaptionIndent();
    // The 2 pixels are the gap before the value. In a column of 140 with an indent of 19, a row at
    // level 1 has 140 - 38 = 102 pixels, so its caption may be 100 wide at most.
    return page.Canvas()->TextWidth(Item->Caption()) + 2 <= room;
  };
  TwwInspectorItem* delay = Inspector->FindItemByTagString("Starting Delay");
  ASSERT_NE(delay, nullptr);
  EXPECT_TRUE(fits(Inspector, delay)) << delay->Caption();
  TwwDataInspector* effects = FormRozaz->InspectorImageEffects;
  // This walk also returns rows that are set invisible, hence the test of Visible() before
  // measuring.
  for (TwwInspectorItem* item = effects->Tree().GetFirstItem(false); item;
       item = effects->Tree().GetNextItem(item, false, false))
    if (item->Visible()) {
      EXPECT_TRUE(fits(effects, item)) << item->Caption();
    }
}

TEST_F(MainWindowDesignTest, TheCaptionColumnsEdgeShowsTheSizingCursor) {
  const int y = Inspector->CellRect(0, 0).Top + 5;
  // The first column starts at x 0, so its width is also the x of its right edge. Half of it, used
  // next, is far enough inside for the normal cursor to return.
  TestInput::MouseMove(Inspector, Inspector->ColWidths(0), y);
  EXPECT_EQ(CursorShownOver(Inspector), crHSplit);
  TestInput::MouseMove(Inspector, Inspector->ColWidths(0) / 2, y);
  EXPECT_EQ(CursorShownOver(Inspector), crDefault);
}

}  // namespace
