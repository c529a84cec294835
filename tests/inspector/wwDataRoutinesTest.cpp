// The routine unit's dataset routines, on a memory dataset that publishes the configuration a
// library dataset would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MessageQueue.h"
#include "framework/Messages.h"
#include "framework/Strings.h"
#include "framework/TestInput.h"
#include "framework/TypInfo.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "framework/db/MemoryDataSet.h"
#include "inspector/wwDataRoutines.h"
#include "inspector/wwPictureMaskRoutines.h"

namespace {

// Nothing is added here but data members, which the routines reach through their published names
// rather than through this C++ type. That lets a memory dataset take the place of a database one
// in these tests.
class TConfiguredDataSet : public TMemoryDataSet {
  FW_CLASS(TConfiguredDataSet, TMemoryDataSet)
 public:
  using TMemoryDataSet::TMemoryDataSet;
  TStringList ControlType;
  TStringList PictureMasks;
  // The set is kept as bits, one option at the position of its enumerator, so it starts out
  // holding just ofoEnabled.
  int64_t FilterOptions = 1 << ofoEnabled;
  TwwInvalidValueEvent OnInvalidValue;
};

// Registration runs once, during static initialisation and so before any test; the bool exists to
// give the lambda something to initialise. RovUrevu below registers nothing itself and relies on
// these entries being found through its base class.
const bool ConfiguredDataSetPublished = [] {
  PublishObjectProp<TConfiguredDataSet>("ControlType",
                                        [](TConfiguredDataSet* d) { return &d->ControlType; });
  PublishObjectProp<TConfiguredDataSet>("PictureMasks",
                                        [](TConfiguredDataSet* d) { return &d->PictureMasks; });
  // The published name is OnFilterOptions although the member is FilterOptions, and lookup goes by
  // the published one. This entry needs a setter as well as a getter because SetFilterEnabled
  // writes the set back.
  PublishOrdProp<TConfiguredDataSet>(
      "OnFilterOptions", tkSet, [](TConfiguredDataSet* d) { return d->FilterOptions; },
      [](TConfiguredDataSet* d, int64_t v) { d->FilterOptions = v; });
  PublishMethodProp<TConfiguredDataSet>("OnInvalidValue",
                                        [](TConfiguredDataSet* d) { return d->OnInvalidValue; });
  return true;
}();

class wwDataRoutinesTest : public ::testing::Test {
 protected:
  // Fields are defined before rows are appended, and rows before Open, which leaves the first
  // record current. The values sit on the edges of the rich text test: Name starts with "{\rtf"
  // but is a plain string, while the second row holds four bytes in Notes and five in Data.
  void SetUp() override {
    TMemoryCursor& store = Data.Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Notes", ftMemo);
    store.AddFieldDef("Data", ftBlob);
    store.AppendRow({1, "{\\rtf is text", "{\\rtf1 rich}", "plain"});
    store.AppendRow({2, "Smith", "{\\rt", "{\\rtf"});
    Data.Open();
  }
  TField* Field(const char* Name) { return Data.FieldByName(Name); }

  TConfiguredDataSet Data{nullptr};
};

// A ControlType entry can settle the question without looking at the data; otherwise the record's
// bytes are read, provided ReadData allows it. Being a BLOB comes first: Name fails although it
// has both a RichEdit entry and a value starting with "{\rtf".
TEST_F(wwDataRoutinesTest, RichTextIsAMarkedBlobOrOneWhoseDataSaysSo) {
  struct TCase {
    const char* Entry;
    const char* Field;
    bool ReadData;
    bool Rich;
  };
  const std::vector<TCase> cases = {
      {"Data;RichEdit", "Data", false, true},     // the entry alone decides
      {"Data;RichEditX;2", "Data", false, true},  // an entry beginning so
      {"", "Notes", true, true},                  // "{\rtf" data, read
      {"", "Notes", false, false},                // the same, not read
      {"", "Data", true, false},                  // "plain"
      {"Name;RichEdit", "Name", true, false},     // no BLOB field
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Entry) + " " + c.Field);
    Data.ControlType.Clear();
    // An empty Entry leaves the list with no lines at all, instead of adding a blank one.
    if (*c.Entry) Data.ControlType.Add(c.Entry);
    EXPECT_EQ(IsRichTextField(Field(c.Field), c.ReadData), c.Rich);
  }
  // The list still holds "Name;RichEdit" from the last case. It names neither field checked on
  // this second record, so their data alone decides.
  Data.Next();
  EXPECT_FALSE(IsRichTextField(Field("Notes"), true)) << "\"{\\rt\" padded with a blank";
  EXPECT_TRUE(IsRichTextField(Field("Data"), true)) << "exactly five bytes";
}

TEST_F(wwDataRoutinesTest,
       LocateFieldValueAnswersAtOnceOnTheCurrentRecordElseSearchesFromTheFirst) {
  std::vector<std::string> searches;
  // This finder answers true whatever it is asked, so the recorded searches, not the result, tell
  // whether it was called. It holds a reference to a local vector and has to be unregistered
  // before the test returns.
  RegisterFindMatchingRecord([&](bool FromFirst, TDataSet*, const std::string& FieldName,
                                 const std::string& Text, int MatchType, bool CaseSensitive,
                                 bool UseLocate) {
    searches.push_back((FromFirst ? "first " : "here ") + FieldName + "=" + Text + " " +
                       std::to_string(MatchType) + (CaseSensitive ? " case" : "") +
                       (UseLocate ? " locate" : ""));
    return true;
  });
  Data.Next();
  // Case is ignored, so the current "Smith" already equals "SMITH" and no search is recorded.
  EXPECT_TRUE(LocateFieldValue(&Data, "SMITH", "Name", 1, false));
  EXPECT_TRUE(searches.empty());
  // With case counting, "Smith" is not "SMITH", so the finder is called, told to start from the
  // first record and not to use locate.
  EXPECT_TRUE(LocateFieldValue(&Data, "SMITH", "Name", 2, true));
  EXPECT_EQ(searches, std::vector<std::string>{"first Name=SMITH 2 case"});
  RegisterFindMatchingRecord(nullptr);
  EXPECT_TRUE(LocateFieldValue(&Data, "SMITH", "Name", 0, false)) << "the current record";
  // "Jones" is not in the current record, so a finder is needed and none is registered; that
  // raises an error instead of returning false. ADD_FAILURE does not throw, so it is reached just
  // when the call returned normally.
  try {
    LocateFieldValue(&Data, "Jones", "Name", 0, false);
    ADD_FAILURE() << "no finder answered \"not found\"";
  } catch (const EDatabaseError& E) {
    EXPECT_NE(std::string(E.what()).find("RegisterDataAccess"), std::string::npos) << E.what();
  }
  // A missing mask reader is treated more mildly than a missing finder: the mask comes back empty
  // and nothing is raised.
  EXPECT_TRUE(GetParadoxPictureMask(&Data, "Name").empty());
}

TEST_F(wwDataRoutinesTest, TheVisibleFieldLayoutIsNameWidthAndLabel) {
  Field("ID")->SetDisplayWidth(4);
  Field("Name")->SetDisplayLabel("Customer");
  Field("Notes")->SetVisible(false);
  Field("Data")->SetDisplayWidth(7);
  TStringList layout;
  // This line must be gone afterwards, which shows that the list is cleared before it is filled.
  layout.Add("stale");
  GetVisibleFieldLayout(&Data, &layout);
  // Name keeps the width 20 of its definition, ID and Data fall back on their names as labels, and
  // the hidden Notes has no line.
  EXPECT_EQ(layout.Text(), "ID\t4\tID\r\nName\t20\tCustomer\r\nData\t7\tData\r\n");
  int index = -1;
  // The name is compared without regard to case and as a whole, up to the first tab: "data" finds
  // the third line, "Dat" finds none. A null list counts as not found.
  EXPECT_TRUE(FindSelectedEntry(&layout, "data", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(FindSelectedEntry(&layout, "Dat", index));
  EXPECT_FALSE(FindSelectedEntry(nullptr, "ID", index));
}

TEST_F(wwDataRoutinesTest, ARecordFailingAMaskFocusesTellsAndRaises) {
  // An entry is the field name, its mask and two T/F flags, separated by tabs. The first record's
  // Name, "{\rtf is text", cannot satisfy ###.
  Data.PictureMasks.Add("Name\t###\tT\tT");
  TField* told = nullptr;
  Data.OnInvalidValue = [&](TDataSet*, TField* F) { told = F; };
  // Fetched after OnInvalidValue is assigned, because the published getter hands back whatever the
  // member holds at that moment.
  TwwInvalidValueEvent handler = GetOnInvalidValueEvent(&Data);
  ASSERT_TRUE(handler);
  try {
    ValidateRecordPictureMasks(&Data, handler);
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& E) {
    EXPECT_STREQ(E.what(), "Invalid characters. Field : Name");
  }
  EXPECT_EQ(told, Field("Name"));
  // Cleared so that a null afterwards proves the second pass did not call the event.
  told = nullptr;
  Field("Name")->SetReadOnly(true);
  ValidateRecordPictureMasks(&Data, handler);
  EXPECT_EQ(told, nullptr) << "a read-only field is not checked";
  // A string list publishes no such event; the result is then an empty handler, not an error.
  EXPECT_FALSE(GetOnInvalidValueEvent(&Data.PictureMasks));
}

// Stands for the library's table class, whose own stored masks win over its list's.
class RovUrevu : public TConfiguredDataSet {
  // Since no members are added, the class itself is all that sets this apart from
  // TConfiguredDataSet. The mask test below turns on that difference.
  FW_CLASS(RovUrevu, TConfiguredDataSet)
 public:
  using TConfiguredDataSet::TConfiguredDataSet;
};

TEST(wwTableMaskTest, ATablesOwnMaskWinsAndRewritesTheListEntry) {
  // An empty answer means the table has no mask of its own for that field, which is the case for
  // City.
  RegisterGetParadoxPictureMask([](TDataSet*, const std::string& FieldName) {
    return FieldName == "Name" ? std::string("&&&") : std::string();
  });
  RovUrevu table(nullptr);
  table.PictureMasks.Add("Name\t###\tF\tT");
  table.PictureMasks.Add("City\t@@\tT\tF");
  std::string mask;
  // Both start opposite to the F and T in the Name entry, so an output left unwritten can be
  // noticed.
  bool autoFill = true, flag2 = false;
  GetFieldPictureMask(&table, "Name", false, mask, autoFill, flag2);
  EXPECT_EQ(mask, "###");
  // The third argument asks for the table's own mask. The call is not a pure read: it also puts
  // &&& in the list entry in place of ###, keeping the flags.
  GetFieldPictureMask(&table, "Name", true, mask, autoFill, flag2);
  EXPECT_EQ(mask, "&&&");
  EXPECT_FALSE(autoFill);
  EXPECT_EQ(table.PictureMasks.Strings(0), "Name\t&&&\tF\tT");
  // The new flags are stored, turning F into T, but 999 is not, since the table's own mask still
  // wins.
  SetFieldPictureMask(&table, "Name", "999", true, true, false, false, false);
  EXPECT_EQ(table.PictureMasks.Strings(0), "Name\t&&&\tT\tT") << "its own mask is kept";
  GetFieldPictureMask(&table, "City", true, mask, autoFill, flag2);
  EXPECT_EQ(mask, "@@") << "no mask of its own";
  // The same entry in a dataset of the base class: the reader is still registered, yet its &&& is
  // not used.
  TConfiguredDataSet plain(nullptr);
  plain.PictureMasks.Add("Name\t###\tF\tT");
  GetFieldPictureMask(&plain, "Name", true, mask, autoFill, flag2);
  EXPECT_EQ(mask, "###") << "only the library's tables have masks of their own";
  RegisterGetParadoxPictureMask(nullptr);
}

TEST_F(wwDataRoutinesTest, LinksAndFilterOptionsAreReadByPropertyName) {
  TTable detail(nullptr);
  TDataSource source(nullptr);
  detail.SetMasterSource(&source);
  EXPECT_EQ(GetMasterSourceProp(&detail), &source);
  // A dataset without the property gives null, and setting a missing DataSource returns false;
  // neither case raises.
  EXPECT_EQ(GetMasterSourceProp(&Data), nullptr);
  EXPECT_EQ(GetDataSourceProp(&detail), nullptr);
  EXPECT_FALSE(SetDataSourceProp(&detail, &source));

  Data.FilterOptions = (1 << ofoEnabled) | (1 << ofoCancelOnEscape);
  EXPECT_EQ(GetFilterOptions(&Data), (TwwOnFilterOptions{ofoEnabled, ofoCancelOnEscape}));
  // Just the ofoEnabled bit is cleared, so ofoCancelOnEscape survives being switched off and on
  // again.
  SetFilterEnabled(&Data, false);
  EXPECT_EQ(Data.FilterOptions, 1 << ofoCancelOnEscape);
  SetFilterEnabled(&Data, true);
  EXPECT_EQ(GetFilterOptions(&Data), (TwwOnFilterOptions{ofoEnabled, ofoCancelOnEscape}));
  EXPECT_TRUE(GetFilterOptions(&detail).Empty());
}

// A long filter pass polls for Esc: a key typed before the poll reaches its edit afterwards
// and leaves the filter on; Esc turns it off.
TEST_F(wwDataRoutinesTest, EscapePressedTurnsTheFilterOffAndKeepsOtherKeys) {
  TForm form(nullptr);
  form.SetBounds(40, 40, 200, 80);
  auto* edit = new TCustomEdit(&form);
  edit->SetParent(&form);
  form.Show();
  edit->SetFocus();
  // Posted, not sent, so the key is still waiting in the queue when EscapePressed polls.
  PostMessage(edit, WM_KEYDOWN, 'K', 0);
  EXPECT_FALSE(EscapePressed(&Data));
  EXPECT_TRUE(TestInput::WaitUntil([&] { return edit->Text() == "k"; }));
  EXPECT_TRUE(GetFilterOptions(&Data).Contains(ofoEnabled));
  PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(EscapePressed(&Data));
  EXPECT_FALSE(GetFilterOptions(&Data).Contains(ofoEnabled));
}

TEST(wwFormPositionTest, AssignCopiesThePlacement) {
  TwwFormPosition a, b;
  a.Left = 1;
  a.Top = 2;
  a.Width = 30;
  a.Height = 40;
  b.Assign(&a);
  // Width is read through its published property to cover that route too; the others are summed
  // directly, 1 + 2 + 40 = 43.
  EXPECT_EQ(GetPropInfo(&b, "Width")->GetOrd(&b), 30);
  EXPECT_EQ(b.Left + b.Top + b.Height, 43);
}

}  // namespace
