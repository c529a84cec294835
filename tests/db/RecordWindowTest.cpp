/*
 * Checks how a dataset keeps a window of record buffers for the links on its source, and what each
 * link hears when the current record moves. A recording link is attached with a number of buffers,
 * the table is moved, edited or resized, and the window's ids, the active row and the recorded
 * events are compared. The fixture's ten records have ids equal to their positions, so ids double
 * as record numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/db/DataSetFixture.h"

namespace {

class RecordWindowTest : public ::testing::Test, public DataSetFixture {};

// One move and the state it must leave. The steps share one table and link, so each starts where
// the previous one ended, and inserting or reordering steps changes what the later ones expect.
struct TWindowStep {
  const char* Name;
  std::function<void(TDataSet&, TRecordingLink&)> Action;
  // A row index within the window, counted from 0, unlike RecNo, which counts records from 1.
  int DataSetActive;
  int LinkActive;
  int LinkRecords;
  bool Bof;
  bool Eof;
  int RecNo;
  const char* Event;  // what the link heard; empty for nothing
};

TEST_F(RecordWindowTest, ALinkOfFourBuffersFollowsTenRecords) {
  TRecordingLink link(&Source, 4);
  Table.Open();
  // While the target lies inside the window only the active row moves; beyond it the window
  // slides. After three Nexts row 3 shows record 4, so the next one scrolls by 1 to records 2 to
  // 5, and MoveBy(5) goes on to 7 to 10. Reaching record 10 that way does not set Eof, while Last
  // does. SetActiveRecord(1) then makes record 8 current without an event.
  const std::vector<TWindowStep> steps = {
      {"First", [](TDataSet& d, TRecordingLink&) { d.First(); }, 0, 0, 4, true, false, 1,
       "DataSetChanged"},
      {"Next 1", [](TDataSet& d, TRecordingLink&) { d.Next(); }, 1, 1, 4, false, false, 2,
       "DataSetScrolled(0)"},
      {"Next 2", [](TDataSet& d, TRecordingLink&) { d.Next(); }, 2, 2, 4, false, false, 3,
       "DataSetScrolled(0)"},
      {"Next 3", [](TDataSet& d, TRecordingLink&) { d.Next(); }, 3, 3, 4, false, false, 4,
       "DataSetScrolled(0)"},
      {"Next past the window", [](TDataSet& d, TRecordingLink&) { d.Next(); }, 3, 3, 4, false,
       false, 5, "DataSetScrolled(1)"},
      {"MoveBy(5)", [](TDataSet& d, TRecordingLink&) { EXPECT_EQ(d.MoveBy(5), 5); }, 3, 3, 4, false,
       false, 10, "DataSetScrolled(5)"},
      {"Prior 1", [](TDataSet& d, TRecordingLink&) { d.Prior(); }, 2, 2, 4, false, false, 9,
       "DataSetScrolled(0)"},
      {"Prior 2", [](TDataSet& d, TRecordingLink&) { d.Prior(); }, 1, 1, 4, false, false, 8,
       "DataSetScrolled(0)"},
      {"Prior 3", [](TDataSet& d, TRecordingLink&) { d.Prior(); }, 0, 0, 4, false, false, 7,
       "DataSetScrolled(0)"},
      {"Prior at the window top", [](TDataSet& d, TRecordingLink&) { d.Prior(); }, 0, 0, 4, false,
       false, 6, "DataSetScrolled(-1)"},
      {"Last", [](TDataSet& d, TRecordingLink&) { d.Last(); }, 3, 3, 4, false, true, 10,
       "DataSetChanged"},
      {"ActiveRecord := 1", [](TDataSet&, TRecordingLink& l) { l.SetActiveRecord(1); }, 1, 1, 4,
       false, true, 8, ""},
      {"Next from there", [](TDataSet& d, TRecordingLink&) { d.Next(); }, 2, 2, 4, false, false, 9,
       "DataSetScrolled(0)"},
  };
  for (const TWindowStep& step : steps) {
    SCOPED_TRACE(step.Name);
    // Emptied before each action, so the comparison below sees this step's events alone.
    link.Events.clear();
    step.Action(Table, link);
    EXPECT_EQ(Table.ActiveRecord(), step.DataSetActive);
    EXPECT_EQ(link.ActiveRecord(), step.LinkActive);
    EXPECT_EQ(link.RecordCount(), step.LinkRecords);
    EXPECT_EQ(Table.Bof(), step.Bof);
    EXPECT_EQ(Table.Eof(), step.Eof);
    EXPECT_EQ(Table.RecNo(), step.RecNo);
    EXPECT_EQ(CurrentId(), step.RecNo);
    std::vector<std::string> expected;
    if (*step.Event) expected.push_back(step.Event);
    EXPECT_EQ(link.Events, expected);
  }
}

TEST_F(RecordWindowTest, TwoLinksOnOneSourceShowTheSameCurrentRecord) {
  TRecordingLink four(&Source, 4);
  TRecordingLink one(&Source, 1);
  Table.Open();
  EXPECT_EQ(Table.BufferCount(), 4);
  // The size is checked with ASSERT, which leaves the lambda before the window is indexed.
  // Neighbouring ids must differ by 1, so a window with gaps or repeats fails.
  auto expectInStep = [&](int Id) {
    EXPECT_EQ(CurrentId(), Id);
    EXPECT_EQ(one.WindowIds(), std::vector<int>{Id});
    std::vector<int> window = four.WindowIds();
    ASSERT_EQ(window.size(), 4u);
    EXPECT_EQ(window[four.ActiveRecord()], Id);
    for (size_t i = 1; i < window.size(); ++i) EXPECT_EQ(window[i], window[i - 1] + 1);
  };
  expectInStep(1);

  Table.Next();
  EXPECT_EQ(four.Events.back(), "DataSetScrolled(0)");
  // With a single row there is no room to move within the window, so this link scrolls where the
  // larger one merely moves its active row.
  EXPECT_EQ(one.Events.back(), "DataSetScrolled(1)");
  expectInStep(2);

  // MoveBy answers the distance really covered: 8 from record 2 to record 10, and later -9 back to
  // record 1.
  EXPECT_EQ(Table.MoveBy(100), 8);
  EXPECT_TRUE(Table.Eof());
  expectInStep(10);
  EXPECT_EQ(Table.MoveBy(3), 0);
  expectInStep(10);

  EXPECT_EQ(Table.MoveBy(-100), -9);
  EXPECT_TRUE(Table.Bof());
  expectInStep(1);
  EXPECT_EQ(Table.MoveBy(-1), 0);
  expectInStep(1);

  // A link that goes away gives its buffers back.
  four.SetDataSource(nullptr);
  // The dataset holds as many buffers as its largest link asks for: 4 before, 1 now.
  EXPECT_EQ(Table.BufferCount(), 1);
  EXPECT_EQ(one.WindowIds(), std::vector<int>{1});
}

TEST_F(RecordWindowTest, GrowingTheBufferCountKeepsTheCurrentRecordWhereItIs) {
  TRecordingLink link(&Source, 3);
  Table.Open();
  Table.SetRecNo(9);
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{7, 8, 9}));
  link.Events.clear();
  // Of the three added rows, record 10 fills one and records 5 and 6 the other two.
  link.SetBufferCount(6);
  EXPECT_TRUE(link.Events.empty());
  // The window grows upwards, as no records follow to fill it.
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(CurrentId(), 9);
  link.SetBufferCount(2);
  EXPECT_EQ(CurrentId(), 9);
  EXPECT_EQ(link.RecordCount(), 2);
}

TEST_F(RecordWindowTest, ResizingWhileEditingKeepsTheRecordBeingEdited) {
  TRecordingLink link(&Source, 2);
  Table.Open();
  Table.SetRecNo(5);
  Table.Insert();
  Table.FieldByName("ID")->SetAsInteger(50);
  // The value 50 is not posted yet and exists only in the edit buffer, so resizing must carry that
  // buffer over and stay in insert state.
  link.SetBufferCount(5);
  EXPECT_EQ(Table.State(), dsInsert);
  EXPECT_EQ(CurrentId(), 50);
  EXPECT_EQ(link.RecordCount(), 5);
  Table.Post();
  // The record was inserted in front of record 5 and takes its position.
  EXPECT_EQ(Table.RecNo(), 5);

  Table.Edit();
  Table.FieldByName("Name")->SetAsString("Edited");
  link.SetBufferCount(3);
  EXPECT_EQ(CurrentName(), "Edited");
  Table.Post();
  // Refresh reads the records anew, which shows that the edit reached the store and not just the
  // window.
  Table.Refresh();
  EXPECT_EQ(CurrentName(), "Edited");
}

TEST_F(RecordWindowTest, JumpsShowTheRecordMovingTheWindowAsLittleAsNeeded) {
  TRecordingLink link(&Source, 4);
  Table.Open();
  Table.SetRecNo(3);  // inside the first window
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(link.ActiveRecord(), 2);
  Table.SetRecNo(8);  // below it: the record comes in at the bottom
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{5, 6, 7, 8}));
  // The comma operator moves first and then takes the bookmark. Record 2 lies above the window, so
  // it comes in at the top.
  TBookmark second = (Table.SetRecNo(2), Table.GetBookmark());
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{2, 3, 4, 5}));
  Table.Last();
  link.Events.clear();
  Table.GotoBookmark(second);
  EXPECT_EQ(CurrentId(), 2);
  EXPECT_EQ(link.Events, std::vector<std::string>{"DataSetChanged"});
}

TEST_F(RecordWindowTest, AnEmptyDataSetIsAtBothEnds) {
  TMemoryDataSet empty(nullptr);
  empty.Store().AddFieldDef("ID", ftInteger);
  empty.Open();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(empty.Bof());
  EXPECT_TRUE(empty.Eof());
  EXPECT_EQ(empty.MoveBy(1), 0);
  // No current record is reported as -1, not as 0.
  EXPECT_EQ(empty.RecNo(), -1);
  EXPECT_TRUE(empty.GetBookmark().empty());
  EXPECT_TRUE(empty.FieldByName("ID")->IsNull());
}

TEST_F(RecordWindowTest, AnUnsequencedCursorHasNoRecordNumbers) {
  Table.Store().SetSequenced(false);
  Table.Open();
  Table.Next();
  EXPECT_FALSE(Table.IsSequenced());
  EXPECT_EQ(Table.RecNo(), -1);
  EXPECT_EQ(CurrentId(), 2);
}

TEST_F(RecordWindowTest, EnableControlsTellsOnceWhatChangedWhileDisabled) {
  TRecordingLink link(&Source, 4);
  Table.Open();
  link.Events.clear();
  Table.DisableControls();
  // The calls nest: it takes as many EnableControls as DisableControls before the links are told
  // anything.
  Table.DisableControls();
  for (const char* name : {"One", "Two", "Three"}) {
    Table.Edit();
    Table.FieldByName("Name")->SetAsString(name);
    Table.Post();
    Table.Next();
  }
  Table.EnableControls();
  EXPECT_TRUE(Table.ControlsDisabled());
  EXPECT_EQ(link.Count("DataSetChanged"), 0);
  Table.EnableControls();
  EXPECT_FALSE(Table.ControlsDisabled());
  EXPECT_EQ(link.Count("DataSetChanged"), 1);
  EXPECT_EQ(link.Count("RecordChanged(Name)"), 0);
  EXPECT_EQ(link.Count("DataSetScrolled(0)"), 0);
  // The window followed the moves unseen.
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{1, 2, 3, 4}));
  // Three Nexts from record 1 led to record 4, the last row of the unmoved window.
  EXPECT_EQ(link.ActiveRecord(), 3);
}

}  // namespace
