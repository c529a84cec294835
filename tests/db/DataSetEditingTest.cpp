/*
 * Checks how a dataset moves between browsing, editing and inserting, and what each way out leaves
 * behind: a post writes, a cancel restores, and a failure keeps either the edit or the old
 * records. Most tests drive the fixture's ten-row memory table and then read state, position and
 * values back. A TRecordingLink on the fixture's source shows what the controls are told and which
 * rows their window holds. Two small classes further down supply a cursor whose Post raises, so
 * that the failure comes from the storage and not from an event handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/db/Fields.h"
#include "tests/db/DataSetFixture.h"
#include "tests/db/PersistentFields.h"

namespace {

class DataSetEditingTest : public ::testing::Test, public DataSetFixture {};

TEST_F(DataSetEditingTest, PostWritesTheRecordAndReopeningReadsItBack) {
  Table.Open();
  Table.SetRecNo(3);
  Table.Edit();
  EXPECT_EQ(Table.State(), dsEdit);
  Table.FieldByName("Name")->SetAsString("Changed");
  EXPECT_TRUE(Table.Modified());
  Table.Post();
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_FALSE(Table.Modified());
  // The close and reopen make the check read the row from the store again and not from the buffer
  // just edited. Opening starts at the first record, hence the second SetRecNo.
  Table.Close();
  Table.Open();
  Table.SetRecNo(3);
  EXPECT_EQ(CurrentName(), "Changed");
}

TEST_F(DataSetEditingTest, ABeforeEditHandlerThatRaisesKeepsTheDataSetBrowsing) {
  Table.Open();
  // The handler raises before the state changes, so Edit leaves by the exception with the dataset
  // still browsing and no link told of an edit.
  Table.BeforeEdit = [](TDataSet*) { DatabaseError("Record locked by another user"); };
  TRecordingLink link(&Source);
  EXPECT_THROW(Table.Edit(), EDatabaseError);
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_EQ(link.Count("EditingChanged"), 0);
}

// A record that cannot be made (its calculated fields raise) or whose OnNewRecord raises is
// dropped: the dataset browses the record it was on, its window whole.
TEST_F(DataSetEditingTest, ANewRecordThatFailsToBeMadeLeavesTheRecordsAsTheyWere) {
  AddPersistentField(&Table, "ID", ftInteger);
  AddPersistentField(&Table, "Name", ftString);
  AddPersistentField(&Table, "Price", ftFloat);
  auto* total = new TFloatField(&Table);
  total->SetFieldName("Total");
  total->SetFieldKind(fkCalculated);
  total->SetDataSet(&Table);
  // Only the new record, with no ID yet, cannot be calculated.
  Table.OnCalcFields = [](TDataSet* DataSet) {
    if (DataSet->FieldByName("ID")->IsNull()) DatabaseError("Cannot calculate");
  };
  // With a window of three rows several records are buffered when the insert fails. A row lost or
  // left over would show in the step from 4 to 5 below.
  TRecordingLink link(&Source, 3);
  Table.Open();
  Table.SetRecNo(4);
  EXPECT_THROW(Table.Insert(), EDatabaseError);
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_EQ(CurrentId(), 4);
  Table.Next();
  EXPECT_EQ(CurrentId(), 5);
  // With the calculation out of the way, the second failure can only come from OnNewRecord.
  Table.OnCalcFields = nullptr;
  Table.OnNewRecord = [](TDataSet*) { DatabaseError("No defaults"); };
  EXPECT_THROW(Table.Append(), EDatabaseError);
  EXPECT_EQ(Table.State(), dsBrowse);
  // The failed append leaves the last record current, not 5, where the dataset stood before the
  // call.
  EXPECT_EQ(CurrentId(), 10);
  EXPECT_EQ(Table.RecordCount(), 10);
}

TEST_F(DataSetEditingTest, CancelBringsBackTheRecordAsItWas) {
  Table.Open();
  Table.Edit();
  Table.FieldByName("Name")->SetAsString("Typed");
  Table.Cancel();
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_EQ(CurrentName(), "Name 1");
}

TEST_F(DataSetEditingTest, CheckBrowseModePostsAModifiedEditAndCancelsAnUnmodifiedInsert) {
  Table.Open();
  Table.Edit();
  Table.FieldByName("Name")->SetAsString("Kept");
  // The edit has a changed field, so leaving it posts. Refresh then reads the rows again, which
  // shows that the value reached the store.
  Table.CheckBrowseMode();
  EXPECT_EQ(Table.State(), dsBrowse);
  Table.Refresh();
  EXPECT_EQ(CurrentName(), "Kept");

  Table.SetRecNo(5);
  Table.Insert();
  EXPECT_EQ(Table.State(), dsInsert);
  // A record being inserted has no place in the store yet, so its bookmark is empty and its number
  // is -1.
  EXPECT_TRUE(Table.GetBookmark().empty());
  EXPECT_EQ(Table.RecNo(), -1);
  // No field of the new record was written, so it is dropped: the count stays at ten and record 5,
  // before which it was inserted, is current again.
  Table.CheckBrowseMode();
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_EQ(Table.RecordCount(), 10);
  EXPECT_EQ(CurrentId(), 5);
}

TEST_F(DataSetEditingTest, InsertPutsTheRecordBeforeTheCurrentOneAndAppendAfterTheLast) {
  TRecordingLink link(&Source, 4);
  Table.Open();
  Table.SetRecNo(3);
  Table.Insert();
  EXPECT_FALSE(Table.Bof());
  EXPECT_FALSE(Table.Eof());
  // Window rows count from 0: records 1 and 2 stand above the new one, which gets index 2.
  EXPECT_EQ(link.ActiveRecord(), 2);
  Table.FieldByName("ID")->SetAsInteger(100);
  Table.Post();
  EXPECT_EQ(Table.RecNo(), 3);
  // The new record takes number 3 and pushes the old 3 down, so that 4 falls out of the four-row
  // window.
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{1, 2, 100, 3}));

  Table.Append();
  EXPECT_TRUE(Table.Eof());
  EXPECT_EQ(link.ActiveRecord(), 3);
  Table.FieldByName("ID")->SetAsInteger(200);
  Table.Post();
  // Ten rows and the one inserted before make 11, so the appended record is number 12.
  EXPECT_EQ(Table.RecNo(), 12);
  EXPECT_EQ(link.WindowIds(), (std::vector<int>{8, 9, 10, 200}));
  Table.Last();
  EXPECT_EQ(CurrentId(), 200);
}

TEST_F(DataSetEditingTest, InsertingIntoAnEmptyDataSetIsAtBothEnds) {
  TMemoryDataSet empty(nullptr);
  empty.Store().AddFieldDef("ID", ftInteger);
  empty.Open();
  empty.Insert();
  // The new record is the only one, with nothing before or after it, so both flags hold at once.
  EXPECT_TRUE(empty.Bof());
  EXPECT_TRUE(empty.Eof());
  empty.FieldByName("ID")->SetAsInteger(1);
  empty.Post();
  EXPECT_EQ(empty.RecordCount(), 1);
  EXPECT_EQ(empty.FieldByName("ID")->AsInteger(), 1);
}

TEST_F(DataSetEditingTest, EditOfAnEmptyDataSetInserts) {
  TMemoryDataSet empty(nullptr);
  empty.Store().AddFieldDef("ID", ftInteger);
  empty.Open();
  // There is no record to edit, so Edit goes on as an insert instead of raising.
  empty.Edit();
  EXPECT_EQ(empty.State(), dsInsert);
}

TEST_F(DataSetEditingTest, ADeletedRecordsBookmarkIsInvalid) {
  Table.Open();
  Table.SetRecNo(4);
  TBookmark fourth = Table.GetBookmark();
  // The comma expression steps to record 5 and takes its bookmark there. Prior then returns to 4,
  // the record to be deleted.
  TBookmark fifth = (Table.Next(), Table.GetBookmark());
  Table.Prior();
  EXPECT_TRUE(Table.BookmarkValid(fourth));
  Table.Delete();
  EXPECT_FALSE(Table.BookmarkValid(fourth));
  EXPECT_THROW(Table.GotoBookmark(fourth), EDatabaseError);
  // The next record took the deleted one's place.
  EXPECT_EQ(CurrentId(), 5);
  // A result of 0 means the same record: the bookmark of 5 outlives the deletion, although its
  // record has moved up from fifth to fourth place.
  EXPECT_EQ(Table.CompareBookmarks(Table.GetBookmark(), fifth), 0);
  EXPECT_EQ(Table.RecordCount(), 9);
}

TEST_F(DataSetEditingTest, DeletingTheLastRecordMakesThePreviousOneCurrent) {
  Table.Open();
  Table.Last();
  // No record follows 10 to take its place, so the one before it becomes current.
  Table.Delete();
  EXPECT_EQ(CurrentId(), 9);
  EXPECT_EQ(Table.RecordCount(), 9);
}

TEST_F(DataSetEditingTest, AReadOnlyCursorRefusesEdits) {
  // The flag sits on the store, yet the dataset and its field both answer from it. Each refused
  // call must raise without leaving dsBrowse.
  Table.Store().SetReadOnly(true);
  Table.Open();
  EXPECT_FALSE(Table.CanModify());
  EXPECT_FALSE(Table.FieldByName("Name")->CanModify());
  EXPECT_THROW(Table.Edit(), EDatabaseError);
  EXPECT_THROW(Table.Insert(), EDatabaseError);
  EXPECT_THROW(Table.Delete(), EDatabaseError);
  EXPECT_EQ(Table.State(), dsBrowse);
  EXPECT_THROW(Table.FieldByName("Name")->SetAsString("x"), EDatabaseError);
}

// A cursor that refuses every write, as a storage with a violated constraint does.
class TRefusingCursor : public TMemoryCursor {
 public:
  // Only Post is replaced. Opening, reading and editing work as in TMemoryCursor, so a test gets
  // as far as the write before anything fails.
  TBookmark Post(const TBookmark&, const TRecordValues&, const TRecordValues&, int) override {
    DatabaseError("Key violation");
  }
};

class TRefusingDataSet : public TDataSet {
 public:
  // FStore does not exist yet while the base class is constructed, so it is filled and handed over
  // in the body.
  TRefusingDataSet() : TDataSet(nullptr) {
    FillNames(FStore, 3);
    SetCursor(&FStore);
  }
  // Members are destroyed before the base class. Closing here lets go of the cursor while FStore
  // still exists; left to the base destructor, it would come too late.
  ~TRefusingDataSet() override { Close(); }

 private:
  TRefusingCursor FStore;
};

TEST_F(DataSetEditingTest, AFailingPostKeepsTheEditAndTheTypedValues) {
  TRefusingDataSet table;
  table.Open();
  table.Edit();
  table.FieldByName("Name")->SetAsString("Typed");
  // The try block is there for the message, since EXPECT_THROW would check the type alone.
  try {
    table.Post();
    FAIL() << "Post went through";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Key violation");
  }
  // The dataset stays in dsEdit with the typed value, so the user can correct and post again or,
  // as here, cancel back to the stored name.
  EXPECT_EQ(table.State(), dsEdit);
  EXPECT_TRUE(table.Modified());
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Typed");
  table.Cancel();
  EXPECT_EQ(table.FieldByName("Name")->AsString(), "Name 1");
}

TEST_F(DataSetEditingTest, BeforePostCanStopThePost) {
  Table.BeforePost = [](TDataSet* DataSet) {
    if (DataSet->FieldByName("Name")->IsNull()) DatabaseError("Name must have a value");
  };
  Table.Open();
  Table.Append();
  // The appended record has a null Name, so the handler raises and the insert stays open. Once
  // Name is filled, the same Post goes through.
  EXPECT_THROW(Table.Post(), EDatabaseError);
  EXPECT_EQ(Table.State(), dsInsert);
  Table.FieldByName("Name")->SetAsString("Eleven");
  Table.Post();
  EXPECT_EQ(Table.RecordCount(), 11);
}

TEST_F(DataSetEditingTest, AFieldWriteIsHeardBeforeTheWriterReturns) {
  TRecordingLink link(&Source, 4);
  Table.Open();
  TField* name = Table.FieldByName("Name");
  bool writerReturned = false;
  std::string seen;
  Table.Edit();
  link.Events.clear();
  // ASSERT_EQ returns from the lambda only. If it fails, seen stays empty and the last check fails
  // too.
  link.OnRecordChanged = [&](TField* Field) {
    EXPECT_FALSE(writerReturned);
    ASSERT_EQ(Field, name);
    seen = Field->AsString();
  };
  name->SetAsString("New");
  // The flag turns true only after SetAsString has returned, so a notification put off until later
  // would be noticed.
  writerReturned = true;
  EXPECT_EQ(link.Events, std::vector<std::string>{"RecordChanged(Name)"});
  EXPECT_EQ(seen, "New");
}

TEST_F(DataSetEditingTest, StateChangesAreHeardAsEditingChanged) {
  TRecordingLink link(&Source, 1);
  Table.Open();
  link.Events.clear();
  Table.Edit();
  // The change of state is told first. RecordChanged without a field then stands for the record as
  // a whole.
  EXPECT_EQ(link.Events, (std::vector<std::string>{"EditingChanged", "RecordChanged(nil)"}));
  link.Events.clear();
  Table.Cancel();
  EXPECT_EQ(link.Events, (std::vector<std::string>{"EditingChanged", "DataSetChanged"}));
  // A read-only link is not told of the edit and does not count itself as editing.
  link.SetReadOnly(true);
  link.Events.clear();
  Table.Edit();
  EXPECT_EQ(link.Count("EditingChanged"), 0);
  EXPECT_FALSE(link.Editing());
}

TEST_F(DataSetEditingTest, UpdateRecordAsksEveryLinkForItsPendingEdit) {
  class TEditorLink : public TDataLink {
   public:
    std::string Pending;
    int Updates = 0;

   protected:
    // Writes only when Pending holds text, but counts each call, so that a Post can be seen to ask
    // exactly once.
    void UpdateData() override {
      ++Updates;
      if (!Pending.empty()) DataSet()->FieldByName("Name")->SetAsString(Pending);
    }
  } editor;
  editor.SetDataSource(&Source);
  Table.Open();
  Table.Edit();
  // No field is written before the Post, so the new name can only arrive through UpdateData while
  // Post runs.
  editor.Pending = "From the editor";
  Table.Post();
  EXPECT_EQ(editor.Updates, 1);
  EXPECT_EQ(CurrentName(), "From the editor");
  // After the Post the dataset browses, and UpdateRecord raises outside an edit.
  EXPECT_THROW(Table.UpdateRecord(), EDatabaseError);
}

}  // namespace
