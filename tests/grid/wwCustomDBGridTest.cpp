// The data grid's options, data link, field map and record rows.

#include "framework/Exceptions.h"
#include "framework/Filer.h"
#include "framework/Stream.h"
#include "framework/TypInfo.h"
#include "inspector/wwGridPaintOptions.h"
#include "tests/grid/wwDBGridFixture.h"

namespace {

using wwCustomDBGridTest = wwDBGridFixture;

// Every index below the mapped count must have a field behind it, since the result is used without
// a null check.
std::vector<std::string> MappedNames(TProbeDBGrid* Grid) {
  std::vector<std::string> names;
  for (int i = 0; i < Grid->GetMappedFieldCount(); ++i)
    names.push_back(Grid->GetMappedField(i)->FieldName());
  return names;
}

std::vector<std::string> Lines(TStrings* List) {
  std::vector<std::string> lines;
  for (int i = 0; i < List->Count(); ++i) lines.push_back(List->Strings(i));
  return lines;
}

// The data grid has an Options of its own that hides the base grid's, so the cast is what reaches
// the base set.
TGridOptions BaseOptions(TProbeDBGrid* Grid) { return static_cast<TCustomGrid*>(Grid)->Options(); }

TEST_F(wwCustomDBGridTest, DefaultOptionsStreamAs7421) {
  const TPropInfo* options = GetPropInfo(Grid, "Options");
  ASSERT_NE(options, nullptr);
  // A set streams as a bit mask in which the element with ordinal n adds 1 << n. Changing the
  // order of the enumeration would therefore change what stored forms mean.
  EXPECT_EQ(options->GetOrd(Grid), 7421);
  EXPECT_EQ(Grid->KeyOptions, (TwwDBGridKeyOptions{dgAllowDelete, dgAllowInsert}));
  // Two elements are in the set, with the bits 2 and 4.
  EXPECT_EQ(GetPropInfo(Grid, "KeyOptions")->GetOrd(Grid), 6);
  EXPECT_EQ(Grid->EditControlOptions, TwwEditControlOptions{ecoSearchOwnerForm});

  // 7421 has the bit of value 4 set, so the subtraction clears exactly that one and leaves the
  // other options as they were.
  options->SetOrd(Grid, 7421 - 4);  // written as streamed: without dgTitles
  EXPECT_FALSE(Grid->Options().Contains(dgTitles));
}

TEST_F(wwCustomDBGridTest, AGridReadFromAStreamIsLaidOutOnceWithWhatItRead) {
  Open();
  Grid->SetTitleLines(2);
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgIndicator});
  TMemoryStream stream;
  TWriter(&stream).WriteComponent(Grid);
  // Writing leaves the position at the end; without the rewind the reader would find nothing.
  stream.SetPosition(0);

  auto* copy = new TProbeDBGrid(Form);
  copy->SetParent(Form);
  copy->HandleNeeded();
  // The copy has its window and its data source before it is read, so each property could cause a
  // layout of its own.
  copy->SetDataSource(Source);
  // Cleared after the setup, so that the layouts counted are those of the reading.
  copy->Layouts = 0;
  TReader(&stream).ReadComponent(copy);
  EXPECT_EQ(copy->Options(), Grid->Options());
  EXPECT_EQ(copy->TitleLines(), 2);
  EXPECT_EQ(copy->Layouts, 1);
  // The four fields and no indicator column, which was switched off before writing.
  EXPECT_EQ(copy->ColCount(), 4);
  EXPECT_EQ(copy->RowHeights(0), Grid->RowHeights(0));
}

TEST_F(wwCustomDBGridTest, OptionsMapOntoTheBaseGridsOptions) {
  const TwwDBGridOptions defaults = Grid->Options();
  struct TCase {
    TwwDBGridOptions Add;
    TwwDBGridOptions Remove;
    TGridOptions Expected;
  } cases[] = {
      {{},
       {},
       {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving,
        goEditing, goTabs}},
      // Editing whole rows is no editing.
      {{dgRowSelect},
       {},
       {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving, goTabs,
        goRowSelect}},
      {{dgRowLinesDisableFixed, dgRowResize, dgAlwaysShowEditor},
       {dgColLines, dgRowLines, dgColumnResize, dgTabs},
       {goRowSizing, goEditing, goAlwaysShowEditor}},
  };
  for (const TCase& c : cases) {
    // Each case starts from the defaults, not from the case before; options are added first and
    // then removed.
    Grid->SetOptions(defaults + c.Add - c.Remove);
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case.
    EXPECT_EQ(BaseOptions(Grid), c.Expected) << "case " << (&c - cases);
  }
}

TEST_F(wwCustomDBGridTest, OnlyOptionsThatShapeTheGridRelayItOut) {
  Open();
  Grid->Layouts = 0;
  // Assigning the same set is no change and must not cost a layout.
  Grid->SetOptions(Grid->Options());
  EXPECT_EQ(Grid->Layouts, 0);
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgWordWrap});
  EXPECT_EQ(Grid->Layouts, 0);
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgTitles});
  EXPECT_EQ(Grid->Layouts, 1);
}

TEST_F(wwCustomDBGridTest, WithoutTitlesRowZeroIsADataRow) {
  Open();
  ASSERT_EQ(Grid->FixedRows(), 1);
  // Three records below one title row.
  ASSERT_EQ(Grid->RowCount(), 4);
  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgTitles});
  EXPECT_EQ(Grid->TitleRows(), 0);
  EXPECT_EQ(Grid->FixedRows(), 0);
  EXPECT_EQ(Grid->RowCount(), 3);
  // Without a title row the grid row and the data row are the same number.
  EXPECT_EQ(Grid->DataRow(0), 0);
  EXPECT_TRUE(Grid->IsDataCell(1, 0));
  EXPECT_EQ(Grid->RowHeights(0), Grid->DefaultRowHeight());
  EXPECT_EQ(Grid->Row(), 0);  // the first record is current

  Grid->SetOptions(Grid->Options() + TwwDBGridOptions{dgTitles});
  EXPECT_EQ(Grid->FixedRows(), 1);
  EXPECT_EQ(Grid->RowCount(), 4);
}

TEST_F(wwCustomDBGridTest, UseTFieldsShowsTheVisibleFieldsInOrder) {
  Open();
  EXPECT_EQ(MappedNames(Grid), (std::vector<std::string>{"ID", "Name", "Price", "Born"}));
  EXPECT_EQ(Grid->ColCount(), 5);
  EXPECT_EQ(Grid->ColWidths(0), 11);
  // ColumnByIndex counts the data columns from 0 and leaves out the indicator, whereas
  // GetColumnFieldName below takes grid columns. Column 0 names a field there just because the
  // indicator is gone by then.
  EXPECT_EQ(Grid->ColumnByIndex(1)->FieldName(), "Name");

  Data->FieldByName("ID")->SetIndex(3);
  EXPECT_EQ(MappedNames(Grid), (std::vector<std::string>{"Name", "Price", "Born", "ID"}));

  Grid->SetOptions(Grid->Options() - TwwDBGridOptions{dgIndicator});
  EXPECT_EQ(Grid->ColCount(), 4);
  EXPECT_EQ(Grid->TCustomGrid::FixedCols(), 0);
  EXPECT_EQ(Grid->GetColumnFieldName(0), "Name");
}

TEST_F(wwCustomDBGridTest, SelectedEntriesNamingNoFieldGoOnlyWhileTheDataSetIsOpen) {
  SetLines(Grid->Selected(), {"Name\t10\tWho", "Gone\t5\tLost", "ID\t4\tNo."});
  Grid->SetUseTFields(false);
  Grid->SetDataSource(Source);  // the table is still closed
  EXPECT_EQ(Grid->Selected()->Count(), 3);
  // The indicator plus all three entries: with the dataset closed there are no fields to compare
  // the names with, so the unknown one stays.
  EXPECT_EQ(Grid->ColCount(), 4);
  EXPECT_EQ(Grid->GetColumnFieldName(2), "Gone");

  Data->Open();
  // Opening drops the entry from the list itself, not merely from the field map, so it does not
  // come back on closing.
  EXPECT_EQ(Lines(Grid->Selected()), (std::vector<std::string>{"Name\t10\tWho", "ID\t4\tNo."}));
  EXPECT_EQ(MappedNames(Grid), (std::vector<std::string>{"Name", "ID"}));
  EXPECT_EQ(Grid->ColCount(), 3);
}

TEST_F(wwCustomDBGridTest, AnEmptySelectedListGivesOneEmptyColumn) {
  Grid->SetUseTFields(false);
  Open();
  EXPECT_EQ(Grid->GetMappedFieldCount(), 0);
  // The indicator and one empty column, which belongs to no field and so holds no data cells.
  EXPECT_EQ(Grid->ColCount(), 2);
  EXPECT_EQ(Grid->GetColumnFieldName(1), "");
  EXPECT_FALSE(Grid->IsDataCell(1, 1));
}

TEST_F(wwCustomDBGridTest, OneLayoutChangeOfTheDataSetRelaysOutOnce) {
  Open();
  Grid->Layouts = 0;
  Data->FieldByName("Name")->SetDisplayWidth(30);
  // A change of one field property must reach the grid as a single layout, not as one for each
  // notification on the way.
  EXPECT_EQ(Grid->Layouts, 1);
  EXPECT_EQ(Grid->ColWidths(2), 30 * Zero() + 4);
}

TEST_F(wwCustomDBGridTest, AFailedLayoutPassLeavesTheGridReadyForTheNext) {
  Open();
  Grid->FailColumnLayout = true;
  EXPECT_THROW(Data->FieldByName("Name")->SetDisplayWidth(30), Exception);
  // The depth must be back at 0 although the layout threw; otherwise the grid would still count
  // itself inside an update.
  EXPECT_EQ(Grid->WidthUpdateDepth(), 0);
  Grid->FailColumnLayout = false;
  Grid->Layouts = 0;
  // Differs from the failed 30, so that the field has a change to report whether or not the 30 was
  // kept.
  Data->FieldByName("Name")->SetDisplayWidth(31);
  EXPECT_EQ(Grid->Layouts, 1);
  EXPECT_EQ(Grid->ColWidths(2), 31 * Zero() + 4);
}

TEST_F(wwCustomDBGridTest, TheFieldMapGrowsByDoublingAndRefusesTheField16381) {
  Open();
  TwwGridDataLink* link = Grid->DataLink();
  link->ClearMapping();
  // An unknown name is refused by the return value, and the map stays empty.
  EXPECT_FALSE(link->AddFieldMapping("Nowhere"));
  EXPECT_EQ(link->MappedCount(), 0);
  std::vector<int> capacities;
  // The same field may be mapped many times, so a single one is enough to fill the map to its
  // limit.
  for (int i = 0; i < TwwGridDataLink::MaxMappedFields; ++i) {
    ASSERT_TRUE(link->AddFieldMapping("Price"));
    // Notes a capacity just when it differs from the last one seen, which leaves the list of
    // growth steps.
    if (capacities.empty() || capacities.back() != link->MapCapacity())
      capacities.push_back(link->MapCapacity());
  }
  // From 8 the capacity doubles up to 8192. The next doubling would be 16384, so the last step is
  // cut to the limit of 16380.
  EXPECT_EQ(capacities,
            (std::vector<int>{8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16380}));
  // Caught by hand because the message text is checked as well as the type.
  try {
    link->AddFieldMapping("Price");
    FAIL() << "no exception";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Grid requested to display more than 256 columns");
  }
  // The refused call leaves the map as it was: the last valid index is 16379, and the one after it
  // gives null rather than an exception.
  EXPECT_EQ(link->MappedCount(), 16380);
  EXPECT_EQ(link->MappedField(16379)->FieldName(), "Price");
  EXPECT_EQ(link->MappedField(16380), nullptr);
}

TEST_F(wwCustomDBGridTest, RowsFollowTheRecordsAndTheCurrentRecord) {
  Grid->SetDataSource(Source);
  EXPECT_EQ(Grid->RowCount(), 2);  // no open dataset: one empty data row
  Open();
  EXPECT_EQ(Grid->RowCount(), 4);
  // One buffer for each data row that fits, whether or not a record fills it.
  const int fit = (Grid->ClientHeight() - Grid->RowHeights(0) - 1) / (Grid->DefaultRowHeight() + 1);
  // The title row and its line come off the client height, and the rest is divided by a row with
  // its line, rounding down. For a client height of 150, a title of 17 and rows of 16 that is (150
  // - 17 - 1) / 17 = 7 buffers, though there are three records.
  EXPECT_EQ(Grid->DataLink()->BufferCount(), fit);
  Data->Last();
  EXPECT_EQ(Grid->Row(), 3);
  Data->First();
  EXPECT_EQ(Grid->Row(), 1);

  while (!Data->IsEmpty()) Data->Delete();
  // The title row and the one empty data row, the same as without an open dataset.
  EXPECT_EQ(Grid->RowCount(), 2);
}

TEST_F(wwCustomDBGridTest, PropertyWritersStoreWhatTheyAreGiven) {
  // Values out of range are replaced, not rejected: a negative percent becomes 100, zero title
  // lines become 1 and a negative footer height becomes 0.
  Grid->SetRowHeightPercent(-5);
  EXPECT_EQ(Grid->RowHeightPercent(), 100);
  Grid->SetTitleLines(0);
  EXPECT_EQ(Grid->TitleLines(), 1);
  Grid->SetFooterHeight(-3);
  EXPECT_EQ(Grid->FooterHeight(), 0);
  Grid->SetIndicatorColor(icYellow);
  // A TColor holds blue, green and red from the high byte down, so yellow, which is green plus
  // red, is 0x00FFFF.
  EXPECT_EQ(Grid->IndicatorIconColor(), 0x00FFFF);
  Grid->SetIndicatorColor(icBlack);
  EXPECT_EQ(Grid->IndicatorIconColor(), clBlack);
}

TEST_F(wwCustomDBGridTest, AFreedDataSourceLeavesTheGrid) {
  Open();
  delete Source;
  // Cleared so that nothing later in the test run uses the deleted object.
  Source = nullptr;
  EXPECT_EQ(Grid->DataSource(), nullptr);
  // The link lets go of its fields together with the source, and the grid falls back to the
  // indicator and one empty column.
  EXPECT_EQ(Grid->GetMappedFieldCount(), 0);
  EXPECT_EQ(Grid->ColCount(), 2);
}

TEST_F(wwCustomDBGridTest, AFocusRequestForAFieldMovesToItsColumn) {
  Open();
  // A control can take the focus just on a form that shows, so this comes before the request.
  Form->Show();
  Data->FieldByName("Price")->FocusControl();
  EXPECT_EQ(Grid->GetCurrentField(), Data->FieldByName("Price"));
  EXPECT_EQ(Grid->Col(), 3);
}

TEST_F(wwCustomDBGridTest, HighlightFollowsSelectionFocusActiveRecordAndMultiSelection) {
  Open();  // the first record is current; the grid has no focus
  // Marks data row 1 as multi-selected, while the current record is on data row 0.
  Grid->SelectedRows = {1};
  const TGridDrawState selected{gdSelected};
  struct TCase {
    TwwDBGridOptions Add;
    TColor ActiveRecordColor;
    int Col;
    int DataRow;
    TGridDrawState State;
    bool Expected;
  } cases[] = {
      {{}, clNone, 2, 0, selected, false},  // without the focus
      {{dgAlwaysShowSelection}, clNone, 2, 0, selected, true},
      {{dgAlwaysShowSelection}, clNone, 2, 0, {}, false},
      {{dgAlwaysShowSelection}, clYellow, 2, 0, {}, true},
      {{dgAlwaysShowSelection}, clYellow, 2, 1, {}, false},
      {{dgAlwaysShowSelection, dgMultiSelect}, clNone, 2, 0, selected, false},
      {{dgAlwaysShowSelection, dgMultiSelect}, clNone, 2, 1, {}, true},
      {{dgAlwaysShowSelection, dgMultiSelect}, clNone, 0, 0, selected, true},  // indicator
  };
  const TwwDBGridOptions defaults = Grid->Options();
  // The draw state is passed in, so nothing needs to be painted. With an active record colour, row
  // 0 is highlighted even without gdSelected, and row 1 is not. With dgMultiSelect the marked row
  // 1 decides instead, and gdSelected counts in the indicator column but not in column 2.
  for (const TCase& c : cases) {
    Grid->SetOptions(defaults + c.Add);
    Grid->PaintOptions()->SetActiveRecordColor(c.ActiveRecordColor);
    EXPECT_EQ(Grid->IsHighlightCell(c.Col, c.DataRow, c.State, ""), c.Expected)
        << "case " << (&c - cases);
  }
}

}  // namespace
