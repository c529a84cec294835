// The lookup combo's value, text and data field in step: picking a record, a text not in the
// list, clearing, and the key fields behind a lookup field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Clipboard.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "inspector/wwDBCustomEdit.h"
#include "tests/dataaccess/wwCityLookupFixture.h"
#include "tests/db/PersistentFields.h"

namespace {

// The combo with the search's verdict in reach: a test types a text no record has and
// states what the search then finds.
class TVerdictLookupCombo : public TwwDBLookupCombo {
 public:
  using TwwDBLookupCombo::TwwDBLookupCombo;
  void SetValueInList(bool Value) { FValueInList = Value; }
};

// Adds persistent fields of the given names and types to a memory dataset.
void AddDataFields(TMemoryDataSet* DataSet,
                   std::initializer_list<std::pair<const char*, TFieldType>> Columns) {
  for (auto [name, type] : Columns) {
    DataSet->Store().AddFieldDef(name, type, type == ftString ? 20 : 0);
    AddPersistentField(DataSet, name, type);
  }
}

// A shown form with a lookup combo over fruit (ID, Name) bound to an order's FruitID (1,
// Apple), and an edit to move the focus to.
class wwDBLookupComboDataTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    FOldAnswerer = SetDialogAnswerer([](const TDialogRequest&) { return IDOK; });
    Form->SetBounds(60, 40, 360, 240);
    AddDataFields(Fruit, {{"ID", ftInteger}, {"Name", ftString}});
    for (auto [id, name] : {std::pair{1, "Apple"}, {2, "Banana"}, {3, "Cherry"}})
      Fruit->Store().AppendRow({id, name});
    Fruit->Open();
    Orders->Store().AddFieldDef("FruitID", ftInteger);
    Orders->Store().AppendRow({1});
    Orders->Open();
    OrderSource->SetDataSet(Orders);
    Other->SetParent(Form);
    Other->SetBounds(10, 150, 100, 24);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 150, Combo->Height());
    Combo->Selected()->Add("Name\t12\tName");
    Combo->SetLookupTable(Fruit);
    Combo->SetLookupField("ID");
    Combo->OnCloseUp = [this](TObject*, TDataSet*, TDataSet*, bool Modified) {
      CloseUps.push_back(Modified);
    };
  }
  void TearDown() override {
    delete Form;
    SetDialogAnswerer(FOldAnswerer);
  }
  void Bind() {
    Combo->SetDataSource(OrderSource);
    Combo->SetDataField("FruitID");
  }
  void ShowAndFocus() {
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Combo->SetFocus();
    TestInput::WaitUntil([this] { return Combo->Focused(); });
  }
  // A click on the DataRow-th row of the dropped grid (its release closes up).
  void ClickRow(int DataRow) {
    TwwPopupGrid* grid = Combo->Grid();
    const int height = grid->DefaultRowHeight();
    TestInput::MouseClick(grid, 5, DataRow * height + height / 2);
    TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); });
  }
  // The user has typed Text that no record has into the dropped or closed combo.
  void TypeUnknown(const std::string& Text) {
    Combo->EditField();
    Combo->SetText(Text);
    Combo->SetModified(true);
    Combo->SetValueInList(false);
  }
  void LeaveCombo() {
    Other->SetFocus();
    TestInput::WaitUntil([this] { return Other->Focused(); });
  }

  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Fruit = new TMemoryDataSet(Form);
  TMemoryDataSet* Orders = new TMemoryDataSet(Form);
  TDataSource* OrderSource = new TDataSource(Form);
  TwwDBEdit* Other = new TwwDBEdit(Form);
  TVerdictLookupCombo* Combo = new TVerdictLookupCombo(Form);
  std::vector<bool> CloseUps;

 private:
  TDialogAnswerer FOldAnswerer;
};

// Picking the record the field holds changes nothing; another one is written and shown.
TEST_F(wwDBLookupComboDataTest, PickingTheStoredRecordChangesNothingAndAnotherIsWritten) {
  Bind();
  ShowAndFocus();
  ASSERT_EQ(Combo->Text(), "Apple");
  Combo->DropDown();
  ClickRow(0);
  EXPECT_EQ(CloseUps, std::vector<bool>{false});
  EXPECT_FALSE(Combo->Modified());
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 1);
  EXPECT_FALSE(Orders->Modified()) << "the record was not written to";

  Combo->DropDown();
  ClickRow(2);
  EXPECT_EQ((CloseUps), (std::vector<bool>{false, true}));
  EXPECT_TRUE(Combo->Modified());
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 3);
  EXPECT_EQ(Combo->Text(), "Cherry");
  EXPECT_EQ(Combo->LookupValue(), "3");
}

// A csDropDownList text that matches nothing leaves the field alone on Enter and gives way
// to the saved text.
TEST_F(wwDBLookupComboDataTest, AnUnmatchedListTextGoesBackOnEnter) {
  Combo->SetStyle(csDropDownList);
  Bind();
  ShowAndFocus();
  TestInput::MouseClick(Combo, 10, 8);  // a press on a list-style text drops the list
  ASSERT_TRUE(Combo->IsDroppedDown());
  TestInput::TypeText(Combo, "Zu");
  EXPECT_EQ(Combo->Text(), "Zu");
  TestInput::KeyPress(Combo, VK_RETURN);
  EXPECT_FALSE(Combo->IsDroppedDown());
  EXPECT_EQ(Combo->Text(), "Apple");
  EXPECT_EQ(Combo->LookupValue(), "1");
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 1);
  EXPECT_EQ(CloseUps, std::vector<bool>{false});
}

// Leaving with a new text asks OnNotInList once; a refusal brings text and value back, an
// acceptance keeps the text (and is not asked again).
TEST_F(wwDBLookupComboDataTest, OnNotInListHearsALeftTextOnceAndARefusalRestores) {
  struct TCase {
    bool Accept;
    const char* Text;
  };
  for (const TCase& c : {TCase{false, "Apple"}, TCase{true, "Kiwi"}}) {
    SCOPED_TRACE(c.Accept ? "accepted" : "refused");
    std::vector<std::string> offered;
    Combo->OnNotInList = [&](TObject* Sender, TDataSet* Lookup, const std::string& NewValue,
                             bool& Accept) {
      EXPECT_EQ(Sender, Combo);
      EXPECT_EQ(Lookup, Fruit);
      offered.push_back(NewValue);
      Accept = c.Accept;
    };
    Bind();
    ShowAndFocus();
    ASSERT_EQ(Combo->Text(), "Apple");
    TypeUnknown("Kiwi");
    LeaveCombo();
    EXPECT_EQ(offered, std::vector<std::string>{"Kiwi"});
    EXPECT_EQ(Combo->Text(), c.Text);
    EXPECT_EQ(Combo->LookupValue(), "1");
    Combo->SetFocus();
    LeaveCombo();
    EXPECT_EQ(offered.size(), 1u) << "the kept text is not new any more";
    Combo->SetDataSource(nullptr);
    Orders->Cancel();
  }
}

// A text the field cannot take stays, selected, in the focused combo when the record update
// on leaving fails; the record keeps its value.
TEST_F(wwDBLookupComboDataTest, AFailedUpdateOnLeavingKeepsTheFocusAndSelectsTheText) {
  Combo->SetLookupField("Name");  // the text is the value
  Bind();
  ShowAndFocus();
  TypeUnknown("Kiwi");
  EXPECT_ANY_THROW(Other->SetFocus()) << "the integer field refuses it";
  EXPECT_TRUE(Combo->Focused());
  EXPECT_EQ(Combo->Text(), "Kiwi");
  EXPECT_EQ(Combo->SelLength(), 4);
  EXPECT_EQ(Orders->FieldByName("FruitID")->AsInteger(), 1);
}

// A paste waits for the list while AutoDropDown is on; into the dropped list it searches.
TEST_F(wwDBLookupComboDataTest, APasteWaitsForTheAutoDropDownListAndSearchesInIt) {
  Clipboard()->SetAsText("Ch");
  Combo->AutoDropDown = true;
  Bind();
  ShowAndFocus();
  Combo->SelectAll();
  Combo->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(Combo->Text(), "Apple") << "closed";
  Combo->DropDown();
  Combo->SelectAll();
  Combo->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(Combo->Text(), "Ch");
  EXPECT_EQ(Combo->LookupValue(), "3") << "Cherry found at once";
  EXPECT_EQ(Fruit->FieldByName("Name")->AsString(), "Cherry");
}

// Unbound, a csDropDownList closed on a text no record has ends empty with AllowClearKey,
// and back on its saved text and value without.
TEST_F(wwDBLookupComboDataTest, AllowClearKeyEmptiesAnUnboundListComboLeftOnAnUnknownText) {
  Combo->SetStyle(csDropDownList);
  for (bool allowClear : {true, false}) {
    SCOPED_TRACE(allowClear ? "AllowClearKey" : "without");
    Combo->AllowClearKey = allowClear;
    Combo->SetLookupValue("2");
    ShowAndFocus();
    ASSERT_EQ(Combo->Text(), "Banana");
    Combo->DropDown();
    TypeUnknown("Zucchini");
    Combo->CloseUp(true);
    EXPECT_EQ(Combo->Text(), allowClear ? "" : "Banana");
    EXPECT_EQ(Combo->LookupValue(), allowClear ? "" : "2");
    LeaveCombo();
  }
}

// An order's lookup field over two key fields: the combo writes both, and nothing when
// they already hold the picked record's keys.
TEST_F(wwDBLookupComboDataTest, ALookupFieldOverTwoKeysReceivesBothValues) {
  auto* kinds = new TMemoryDataSet(Form);
  AddDataFields(kinds, {{"ID", ftInteger}, {"Kind", ftString}, {"Name", ftString}});
  kinds->Store().AppendRow({1, "A", "Apple A"});
  kinds->Store().AppendRow({1, "B", "Apple B"});
  kinds->Store().AppendRow({2, "A", "Banana A"});
  kinds->Open();
  auto* orders = new TMemoryDataSet(Form);
  AddDataFields(orders, {{"FruitID", ftInteger}, {"KindID", ftString}});
  orders->Store().AppendRow({1, "B"});
  AddLookupField(orders, "FruitName", "FruitID;KindID", kinds, "ID;Kind", "Name");
  orders->Open();
  OrderSource->SetDataSet(orders);
  Combo->SetLookupTable(kinds);
  Combo->SetDataSource(OrderSource);
  Combo->SetDataField("FruitName");
  EXPECT_EQ(Combo->LookupField(), "ID;Kind") << "from the field's lookup keys";
  ShowAndFocus();
  EXPECT_EQ(Combo->Text(), "Apple B");

  Combo->DropDown();
  ClickRow(1);
  EXPECT_EQ(CloseUps, std::vector<bool>{false}) << "the stored keys";
  EXPECT_FALSE(orders->Modified());

  Combo->DropDown();
  ClickRow(2);
  EXPECT_EQ((CloseUps), (std::vector<bool>{false, true}));
  EXPECT_EQ(orders->FieldByName("FruitID")->AsInteger(), 2);
  EXPECT_EQ(orders->FieldByName("KindID")->AsString(), "A");
  EXPECT_EQ(Combo->Text(), "Banana A");

  // Dropped again on the record of both keys, not on the first one of the last key.
  kinds->First();
  Combo->DropDown();
  EXPECT_EQ(kinds->FieldByName("Name")->AsString(), "Banana A");
  Combo->CloseUp(false);
}

// A lookup table under a master takes its leading key from the master: of an order's
// country and city only the city is written.
class wwDBLookupComboMasterKeysTest : public wwCityLookupFixture {
 protected:
  void SetUp() override {
    wwCityLookupFixture::SetUp();
    AddDataFields(Orders, {{"CountryID", ftInteger}, {"CityID", ftInteger}});
    Orders->Store().AppendRow({9, 1});
    AddLookupField(Orders, "CityName", "CountryID;CityID", Cities, "CountryID;ID", "Name");
    BindAndShow("CityName");
  }
};

TEST_F(wwDBLookupComboMasterKeysTest, OnlyTheLastKeyIsWritten) {
  Combo->SetFocus();
  Combo->DropDown();
  TwwPopupGrid* grid = Combo->Grid();
  const int height = grid->DefaultRowHeight();
  TestInput::MouseClick(grid, 5, height + height / 2);  // Milan
  TestInput::WaitUntil([this] { return !Combo->IsDroppedDown(); });
  EXPECT_EQ(Orders->FieldByName("CityID")->AsInteger(), 2);
  EXPECT_EQ(Orders->FieldByName("CountryID")->AsInteger(), 9) << "the master's key is left";
}

}  // namespace
