/*
 * Checks how the item tree becomes grid rows and how options, sizes and events act on them. The
 * fixture's tree has Video, expanded, with Frame rate, Enabled and Size; Output, collapsed, with
 * Folder; and Name. That gives rows 0 to 5, and the row numbers in these tests follow from it.
 * Most tests ask the inspector directly without showing it, since rows are up to date before any
 * paint.
 */
#include <vector>

#include "framework/Edit.h"
#include "tests/inspector/wwDataInspectorFixture.h"

namespace {

using RowsTest = InspectorFixture;

TEST_F(RowsTest, RowsAreTheShownItemsInTreeOrder) {
  const std::vector<TwwInspectorItem*> rows{Video, FrameRate, Enabled, Size, Output, Name};
  ASSERT_EQ(Inspector->RowCount(), 6);
  for (int row = 0; row < 6; ++row) {
    // The two lookups must be inverses of each other for each shown item.
    EXPECT_EQ(Inspector->GetItemByRow(row), rows[row]) << row;
    EXPECT_EQ(Inspector->GetRowOfItem(rows[row]), row) << row;
  }
  EXPECT_EQ(Inspector->GetRowOfItem(Folder), -1);  // under a collapsed group
  EXPECT_EQ(Inspector->GetItemByRow(6), nullptr);
  EXPECT_EQ(Inspector->GetItemByRow(-1), nullptr);

  // The indicator row takes row 0 as a fixed row with no item, so each item moves down by one:
  // Name goes from 5 to 6.
  Inspector->IndicatorRow()->SetEnabled(true);
  EXPECT_EQ(Inspector->RowCount(), 7);
  EXPECT_EQ(Inspector->FixedRows(), 1);
  EXPECT_EQ(Inspector->GetItemByRow(0), nullptr);
  EXPECT_EQ(Inspector->GetItemByRow(1), Video);
  EXPECT_EQ(Inspector->GetRowOfItem(Name), 6);
  EXPECT_EQ(Inspector->FirstDataRow(0), 1);
}

TEST_F(RowsTest, HiddenItemsAndTheirChildrenHaveNoRows) {
  // Video takes its three children along, although they were not hidden themselves: 6 - 4 leaves 2
  // rows.
  Video->SetVisible(false);
  EXPECT_EQ(Inspector->RowCount(), 2);
  EXPECT_EQ(Inspector->GetItemByRow(0), Output);
  EXPECT_EQ(Inspector->GetRowOfItem(FrameRate), -1);
}

TEST_F(RowsTest, SetActiveItemExpandsTheAncestorsAndMakesTheRowCurrent) {
  Show();
  // Folder has no row until Output opens; it then comes right after Output at 5 and pushes Name to
  // 6.
  Inspector->SetActiveItem(Folder);
  EXPECT_TRUE(Output->Expanded());
  EXPECT_EQ(Inspector->GetRowOfItem(Folder), 5);
  EXPECT_EQ(Inspector->Row(), 5);
  EXPECT_EQ(Inspector->ActiveItem(), Folder);
  EXPECT_EQ(Inspector->Col(), 1);
}

// A page not shown yet has not painted its inspector since its rows were made.
TEST_F(RowsTest, SetActiveItemReachesARowAddedBeforeTheInspectorPaintedAgain) {
  // The six existing rows are 0 to 5, so the new top-level item lands at 6.
  TwwInspectorItem* late = AddItem(nullptr, "Late", "1");
  Inspector->SetActiveItem(late);
  EXPECT_EQ(Inspector->Row(), 6);
  EXPECT_EQ(Inspector->ActiveItem(), late);
}

TEST_F(RowsTest, CaptionWidthStaysBetweenTenAndTheClientWidthLessTwenty) {
  const int client = Inspector->ClientWidth();
  // Out-of-range widths are clamped, not refused: 5 becomes 10, and 5000 becomes the client width
  // less 20. The value column takes what remains, so both columns together fill the client width.
  for (auto [value, expected] :
       std::vector<std::pair<int, int>>{{5, 10}, {5000, client - 20}, {150, 150}}) {
    Inspector->SetCaptionWidth(value);
    EXPECT_EQ(Inspector->CaptionWidth(), expected) << value;
    EXPECT_EQ(Inspector->ColWidths(0), expected) << value;
    EXPECT_EQ(Inspector->ColWidths(1), client - expected) << value;
  }
}

TEST_F(RowsTest, OptionsDecideTheGridsSizingAndTabbing) {
  // The cast reaches the grid's own option set, which the inspector's Options hides behind a set
  // of another type.
  const TGridOptions before = static_cast<TCustomGrid*>(Inspector)->Options();
  EXPECT_TRUE(before.Contains(goTabs));
  EXPECT_TRUE(before.Contains(goColSizing));
  EXPECT_TRUE(before.Contains(goRowSizing));
  // Turning ovTabExits on removes goTabs, and taking ovColumnResize away removes goColSizing; the
  // editing options stay.
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovTabExits} -
                        TwwDataInspectorOptions{ovColumnResize});
  const TGridOptions after = static_cast<TCustomGrid*>(Inspector)->Options();
  EXPECT_FALSE(after.Contains(goTabs));
  EXPECT_FALSE(after.Contains(goColSizing));
  EXPECT_FALSE(after.Contains(goColMoving));
  EXPECT_TRUE(after.Contains(goEditing));
  EXPECT_TRUE(after.Contains(goAlwaysShowEditor));
}

TEST_F(RowsTest, HiddenCaptionColumnKeepsItsWidthForLater) {
  Inspector->SetOptions(Inspector->Options() + TwwDataInspectorOptions{ovHideCaptionColumn});
  EXPECT_EQ(Inspector->ColWidths(0), 0);
  // Hiding sets the column's width to 0 but leaves CaptionWidth at 120, from which the column is
  // restored.
  EXPECT_EQ(Inspector->CaptionWidth(), 120);
  Inspector->SetOptions(Inspector->Options() - TwwDataInspectorOptions{ovHideCaptionColumn});
  EXPECT_EQ(Inspector->ColWidths(0), 120);
}

TEST_F(RowsTest, CollapseAndExpandAskFirstAndReportAfter) {
  std::vector<std::string> log;
  bool allow = false;
  Inspector->OnCanCollapse = [&](TwwDataInspector*, TwwInspectorItem* Item, bool& Allowed) {
    log.push_back("can collapse " + Item->Caption());
    Allowed = allow;
  };
  Inspector->OnCollapsed = [&](TwwDataInspector*, TwwInspectorItem* Item) {
    log.push_back("collapsed " + Item->Caption());
  };
  Inspector->OnExpanded = [&](TwwDataInspector*, TwwInspectorItem* Item) {
    log.push_back("expanded " + Item->Caption());
  };
  // The handler refuses, so Video stays open and only the question is logged.
  Inspector->CollapseItem(Video);
  EXPECT_TRUE(Video->Expanded());
  allow = true;
  Inspector->CollapseItem(Video);
  EXPECT_FALSE(Video->Expanded());
  // Video, Output and Name remain.
  EXPECT_EQ(Inspector->RowCount(), 3);
  // Between BeginLoading and Loaded an item still expands but OnExpanded is not called, which is
  // why the log has no entry for Output.
  Inspector->BeginLoading();
  Inspector->ExpandItem(Output);
  Inspector->Loaded();
  EXPECT_TRUE(Output->Expanded());
  EXPECT_EQ(log, (std::vector<std::string>{"can collapse Video", "can collapse Video",
                                           "collapsed Video"}));
}

TEST_F(RowsTest, RowHeightsFollowCellHeight) {
  EXPECT_EQ(Inspector->RowHeights(1), 20);
  FrameRate->SetCellHeight(35);
  EXPECT_EQ(Inspector->RowHeights(1), 35);
  // A cell height of 0 means no height of its own, so the row returns to the default of 20.
  FrameRate->SetCellHeight(0);
  EXPECT_EQ(Inspector->RowHeights(1), 20);
  Inspector->SetDefaultRowHeight(0);  // from the font
  // The height depends on the font, so only a range is checked.
  EXPECT_GT(Inspector->RowHeights(1), 10);
  EXPECT_LT(Inspector->RowHeights(1), 20);
}

TEST_F(RowsTest, FreeingAnEditorControlClearsItsItem) {
  auto* edit = new TCustomEdit(Form);
  edit->SetParent(Form);
  FrameRate->SetCustomControl(edit);
  // One control may serve several items, and freeing it must clear each of them, even Folder,
  // which has no row now.
  Folder->SetCustomControl(edit);
  EXPECT_FALSE(edit->Visible());  // hidden until its row is current
  delete edit;
  EXPECT_EQ(FrameRate->CustomControl(), nullptr);
  EXPECT_EQ(Folder->CustomControl(), nullptr);
}

TEST_F(RowsTest, TheInspectorItselfIsNoEditor) {
  FrameRate->SetCustomControl(Inspector);
  EXPECT_EQ(FrameRate->CustomControl(), nullptr);
}

TEST_F(RowsTest, ItemsAtPositionsAndTheStoreOperations) {
  Show();
  const TRect sizeRow = Inspector->CellRect(1, 3);
  // x 5 is in the caption column and the next point in the value column; both find the row's item.
  EXPECT_EQ(Inspector->GetItemAtPos(5, sizeRow.Top + 2), Size);
  EXPECT_EQ(Inspector->GetItemAtPos(sizeRow.Left + 5, sizeRow.Top + 2), Size);
  EXPECT_EQ(Inspector->GetItemAtPos(5, 190), nullptr);
  EXPECT_EQ(Inspector->FindItemByTagString("folder"), Folder);
  EXPECT_EQ(Inspector->CountVisibleRows(), 6);
}

TEST_F(RowsTest, MaskValidationErrorRaisesUnlessTheHandlerTakesIt) {
  auto* exposed = Inspector;
  try {
    // The default is to throw, so FAIL is reached only if the call returns.
    exposed->DoMaskValidationError(FrameRate);
    FAIL();
  } catch (const EInvalidOperation& E) {
    EXPECT_STREQ(E.what(), "Invalid input value.  Use escape key to abandon changes");
  }
  // Clearing DoDefault suppresses the exception.
  Inspector->OnValidationErrorUsingMask = [](TwwDataInspector*, TwwInspectorItem*, std::string&,
                                             bool& DoDefault) { DoDefault = false; };
  EXPECT_NO_THROW(exposed->DoMaskValidationError(FrameRate));
}

}  // namespace
