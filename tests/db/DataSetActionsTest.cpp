/*
 * Drives the ten dataset actions through a data link on a small in-memory table. One test updates
 * every action in each state a dataset can be brought to and compares the enabled ones, one runs
 * the actions and follows the record and state they leave, and one checks which data source an
 * action works on. The first builds a new table for each case, while the others share the
 * fixture's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/db/DBActns.h"
#include "tests/db/DataSetFixture.h"

namespace {

class DataSetActionsTest : public ::testing::Test, public DataSetFixture {
 protected:
  DataSetActionsTest() : DataSetFixture(3) {}

  // "1" or "0" for each action, First to Refresh, as updating it for Link leaves it.
  std::string EnabledFor(TDataLink& Link) {
    std::string enabled;
    for (TDataSetAction* action : Actions) {
      // Starting from disabled means that a 1 can come only from this update and not from the case
      // before.
      action->SetEnabled(false);
      EXPECT_TRUE(Link.UpdateAction(action)) << action->Caption();
      enabled += action->Enabled() ? '1' : '0';
    }
    return enabled;
  }

  TComponent Owner{nullptr};
  TDataSetFirst* First = new TDataSetFirst(&Owner);
  TDataSetPrior* Prior = new TDataSetPrior(&Owner);
  TDataSetNext* Next = new TDataSetNext(&Owner);
  TDataSetLast* Last = new TDataSetLast(&Owner);
  TDataSetInsert* Insert = new TDataSetInsert(&Owner);
  TDataSetDelete* Delete = new TDataSetDelete(&Owner);
  TDataSetEdit* Edit = new TDataSetEdit(&Owner);
  TDataSetPost* Post = new TDataSetPost(&Owner);
  TDataSetCancel* Cancel = new TDataSetCancel(&Owner);
  TDataSetRefresh* Refresh = new TDataSetRefresh(&Owner);
  // Members are initialized in the order they are declared, so this list must stay below the
  // pointers it copies. Its order also fixes which digit stands for which action.
  std::vector<TDataSetAction*> Actions{First,  Prior, Next, Last,   Insert,
                                       Delete, Edit,  Post, Cancel, Refresh};
};

TEST_F(DataSetActionsTest, EachActionIsEnabledWhereItsCommandMakesSense) {
  struct Case {
    const char* state;
    std::function<void(TMemoryDataSet&)> reach;
    const char* enabled;  // First Prior Next Last Insert Delete Edit Post Cancel Refresh
  };
  // Read the digits in the order of Actions. At the first record 0011111001 means that First and
  // Prior are off, Next to Edit are on, Post and Cancel are off and Refresh is on.
  const std::vector<Case> cases = {
      {"closed", [](TMemoryDataSet&) {}, "0000000000"},
      {"at the first record", [](TMemoryDataSet& t) { t.Open(); }, "0011111001"},
      {"between", [](TMemoryDataSet& t) { t.Open(), t.Next(); }, "1111111001"},
      {"at the last record", [](TMemoryDataSet& t) { t.Open(), t.Last(); }, "1100111001"},
      {"editing", [](TMemoryDataSet& t) { t.Open(), t.Next(), t.Edit(); }, "1111110110"},
      {"inserting", [](TMemoryDataSet& t) { t.Open(), t.Next(), t.Insert(); }, "1111010110"},
      {"empty",
       [](TMemoryDataSet& t) {
         t.Open();
         while (!t.IsEmpty()) t.Delete();
       },
       "0000101001"},
      {"read-only",
       [](TMemoryDataSet& t) {
         t.Store().SetReadOnly(true);
         t.Open(), t.Next();
       },
       "1111000001"},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh closed table of three records, since some of them delete
    // records or make the store read-only.
    auto table = std::make_unique<TMemoryDataSet>(nullptr);
    FillNames(table->Store(), 3);
    TDataSource source(nullptr);
    source.SetDataSet(table.get());
    TRecordingLink link(&source);
    c.reach(*table);
    EXPECT_EQ(EnabledFor(link), c.enabled) << c.state;
  }
}

TEST_F(DataSetActionsTest, ALinkRunsEachActionOnItsDataSet) {
  TRecordingLink link(&Source);
  Table.Open();
  // Starting on record 1, each move depends on the one before: Next to 2, Last to 3, Prior back to
  // 2, First to 1.
  const std::vector<std::pair<TDataSetAction*, int>> moves = {
      {Next, 2}, {Last, 3}, {Prior, 2}, {First, 1}};
  for (auto [action, id] : moves) {
    EXPECT_TRUE(link.ExecuteAction(action));
    EXPECT_EQ(CurrentId(), id) << action->Caption();
  }
  link.ExecuteAction(Edit);
  EXPECT_EQ(Table.State(), dsEdit);
  Table.FieldByName("Name")->SetAsString("Zed");
  link.ExecuteAction(Post);
  EXPECT_EQ(Table.State(), dsBrowse);
  link.ExecuteAction(Refresh);
  EXPECT_EQ(CurrentName(), "Zed");
  link.ExecuteAction(Insert);
  EXPECT_EQ(Table.State(), dsInsert);
  link.ExecuteAction(Cancel);
  EXPECT_EQ(Table.State(), dsBrowse);
  // Cancelling the insert returned to record 1, so that one is deleted and record 2 becomes
  // current.
  link.ExecuteAction(Delete);
  EXPECT_EQ(Table.RecordCount(), 2);
  EXPECT_EQ(CurrentId(), 2);
}

TEST_F(DataSetActionsTest, AnActionNamingADataSourceWorksOnItAloneAndWithoutATargetIsDisabled) {
  TRecordingLink link(&Source);
  Table.Open();
  // This source has no dataset, so Next has nothing to move when it is run by itself, and the link
  // of another source must refuse it.
  TDataSource other(nullptr);
  Next->SetDataSource(&other);
  EXPECT_FALSE(link.ExecuteAction(Next)) << "another source's action";
  EXPECT_FALSE(Next->Execute()) << "a source without a dataset";
  EXPECT_FALSE(Next->Enabled());

  Next->SetDataSource(&Source);
  EXPECT_TRUE(Next->Execute()) << "nothing focused, the named source is the target";
  EXPECT_EQ(CurrentId(), 2);
  Table.Last();
  EXPECT_FALSE(Next->Execute()) << "disabled at the end";
  EXPECT_EQ(CurrentId(), 3);

  auto* gone = new TDataSource(nullptr);
  gone->SetDataSet(&Table);
  Next->SetDataSource(gone);
  // Deleting the source must clear the action's reference to it, or the next Execute would use a
  // freed object.
  delete gone;
  EXPECT_EQ(Next->DataSource(), nullptr);
  Table.First();
  EXPECT_FALSE(Next->Execute()) << "no source named and no control focused";
  EXPECT_FALSE(Next->Enabled());
  EXPECT_EQ(CurrentId(), 1);
}

}  // namespace
