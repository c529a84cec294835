// Dataset actions on tables on SQLite: the inspector, the lookup combo, the rich edit and the
// bound edits, combos and picker hand the actions they do not take themselves to their data
// links; a tool bar of actions that name no data source works on the table of the grid the
// user is in, and from a lookup list bound to a field on the record the list edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwDBLookupList.h"
#include "dataaccess/wwDBRichEdit.h"
#include "framework/ActionToolBar.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/ScopeExit.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "grid/wwDBGrid.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "tests/dataaccess/wwTableFixture.h"
#include "tests/db/DataSetActionsProbe.h"

namespace {

// Two tables on SQLite, people (ID, Name, CityID, Notes, Born) and city (ID, Name), each behind
// a data source, and a form.
class wwDataSetActionsTest : public wwTableFixture, protected DataSetActionsProbe {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec(
        "CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), CityID INTEGER, "
        "Notes MEMO, Born DATE)");
    Exec(
        "INSERT INTO people VALUES (1, 'Ada', 1, 'a', '1990-01-02'), "
        "(2, 'Ben', 2, 'b', '1985-05-06'), (3, 'Cy', 1, 'c', '2001-11-12')");
    Exec("CREATE TABLE city (ID INTEGER PRIMARY KEY, Name VARCHAR(20))");
    Exec("INSERT INTO city VALUES (1, 'Rome'), (2, 'Lyon'), (3, 'Oslo')");
    Open(People, PeopleSource, "people");
    Open(Cities, CitySource, "city");
    Form->SetBounds(40, 30, 640, 420);
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }

  void Open(TTable* Table, TDataSource* Source, const std::string& Name) {
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName(Name);
    Source->SetDataSet(Table);
    Table->Open();
  }
  void ShowForm() {
    Form->Show();
    TestInput::WaitUntilShown(Form);
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
  }
  template <class TBound>
  TBound* Place(int Top, int Height) {
    auto* control = new TBound(Form);
    control->SetParent(Form);
    control->SetBounds(10, Top, 400, Height);
    return control;
  }
  // A control of the library bound to a field of people.
  template <class TBound>
  TBound* BindPeople(int Top, const std::string& Field) {
    auto* control = Place<TBound>(Top, 24);
    control->SetDataSource(PeopleSource);
    control->SetDataField(Field);
    return control;
  }

  TForm* Form = new TForm(nullptr);
  TTable* People = new TTable(Form);
  TDataSource* PeopleSource = new TDataSource(Form);
  TTable* Cities = new TTable(Form);
  TDataSource* CitySource = new TDataSource(Form);
};

TEST_F(wwDataSetActionsTest,
       TheInspectorTheLookupComboAndTheRichEditHandDataSetActionsToTheirLinks) {
  auto* inspector = Place<TwwDataInspector>(10, 150);
  inspector->SetDataSource(PeopleSource);
  auto* combo = Place<TwwDBLookupCombo>(170, 24);
  combo->Selected()->Add("Name\t12\tName");
  combo->SetLookupTable(Cities);
  combo->SetLookupField("ID");
  combo->SetDataSource(PeopleSource);
  combo->SetDataField("CityID");
  auto* rich = Place<TwwDBRichEdit>(210, 100);
  rich->SetDataSource(PeopleSource);
  rich->SetDataField("Notes");
  ShowForm();
  // The inspector's editor holds the focus: a record moving under it keeps the focus there.
  for (TControl* control : {static_cast<TControl*>(inspector), static_cast<TControl*>(combo),
                            static_cast<TControl*>(rich)}) {
    SCOPED_TRACE(control->ClassName());
    ExpectActionsFollow(control, People);
  }
}

TEST_F(wwDataSetActionsTest, TheBoundEditsCombosAndPickerHandDataSetActionsToTheirLinks) {
  const std::vector<TControl*> controls{
      BindPeople<TwwDBEdit>(10, "Name"), BindPeople<TwwDBSpinEdit>(40, "CityID"),
      BindPeople<TwwDBComboBox>(70, "Name"), BindPeople<TwwDBComboDlg>(100, "Name"),
      BindPeople<TwwDBDateTimePicker>(130, "Born")};
  ShowForm();
  for (TControl* control : controls) {
    SCOPED_TRACE(control->ClassName());
    ExpectActionsFollow(control, People);
  }
}

// What the user typed into a bound edit is what the tool bar's Post writes.
TEST_F(wwDataSetActionsTest, PostFromAnActionWritesTheNameTypedIntoABoundEdit) {
  auto* edit = BindPeople<TwwDBEdit>(10, "Name");
  ShowForm();
  edit->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([edit] { return edit->Focused(); }));
  edit->SetSelStart(3);
  TestInput::TypeText(edit, "x");
  ASSERT_EQ(People->State(), dsEdit);
  EXPECT_TRUE(Post->Update());
  EXPECT_TRUE(Post->Enabled());
  EXPECT_TRUE(Post->Execute());
  EXPECT_EQ(People->State(), dsBrowse);
  EXPECT_EQ(Scalar("SELECT Name FROM people WHERE ID = 1"), "Adax");
}

// A tool bar of the ten dataset actions, none naming a data source, above a grid of people
// and a grid of cities.
class wwDataSetToolBarTest : public wwDataSetActionsTest {
 protected:
  void SetUp() override {
    wwDataSetActionsTest::SetUp();
    Manager = new TActionManager(Form);
    Bar = new TActionToolBar(Form);
    Bar->SetParent(Form);
    Bar->SetBounds(0, 0, 640, 30);
    Bar->SetActionManager(Manager);
    for (TDataSetAction* action : std::initializer_list<TDataSetAction*>{
             new TDataSetFirst(Form), new TDataSetPrior(Form), new TDataSetNext(Form),
             new TDataSetLast(Form), new TDataSetInsert(Form), new TDataSetDelete(Form),
             new TDataSetEdit(Form), new TDataSetPost(Form), new TDataSetCancel(Form),
             new TDataSetRefresh(Form)}) {
      action->SetActionList(Manager);
      Bar->AddAction(action);
    }
    PeopleGrid->SetParent(Form);
    PeopleGrid->SetBounds(10, 40, 300, 200);
    PeopleGrid->SetDataSource(PeopleSource);
    CityGrid->SetParent(Form);
    CityGrid->SetBounds(320, 40, 300, 200);
    CityGrid->SetDataSource(CitySource);
    ShowForm();
  }

  TControl* Button(const std::string& Caption) {
    for (int i = 0; i < Bar->Items()->Count(); ++i)
      if (Bar->Items()->Items(i)->Action()->Caption() == Caption)
        return Bar->Items()->Items(i)->Control();
    ADD_FAILURE() << "no button " << Caption;
    return nullptr;
  }
  void Click(const std::string& Caption) { TestInput::MouseClick(Button(Caption), 4, 4); }
  // How the button's caption is painted: "enabled" in the button text colour, "greyed".
  std::string Look(const std::string& Caption) {
    auto shot = TestInput::Grab(Button(Caption));
    int text = 0;
    int grey = 0;
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x) {
        const TColor pixel = shot->Canvas()->Pixels(x, y);
        text += pixel == ColorToRGB(clBtnText);
        grey += pixel == ColorToRGB(clGrayText);
      }
    return text > 0 ? "enabled" : grey > 0 ? "greyed" : "blank";
  }
  // Waits, as the program idles between messages, until the button looks so.
  bool Shows(const std::string& Caption, const std::string& Wanted) {
    return TestInput::WaitInLoopUntil([&] { return Look(Caption) == Wanted; });
  }
  // The icon pixels inside the indicator cell of each data row the grid shows.
  static std::vector<int> IndicatorInk(TwwDBGrid* Grid) {
    auto shot = TestInput::Grab(Grid);
    std::vector<int> ink;
    for (int row = Grid->TitleRows(); row < Grid->RowCount(); ++row) {
      const TRect cell = Grid->CellRect(0, row);
      int count = 0;
      for (int y = cell.Top + 2; y < cell.Bottom - 2; ++y)
        for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
          count += shot->Canvas()->Pixels(x, y) == ColorToRGB(Grid->IndicatorIconColor());
      ink.push_back(count);
    }
    return ink;
  }
  // Clicks the cell of the first record in the grid's column Col.
  static void ClickFirstRecord(TwwDBGrid* Grid, int Col) {
    const TRect cell = Grid->CellRect(Col, Grid->TitleRows());
    TestInput::AdvanceTime(5000);  // no earlier click pairs with this one
    TestInput::MouseClick(Grid, cell.Left + 5, cell.Top + 5);
    ASSERT_TRUE(TestInput::WaitUntil([Grid] { return Grid->Focused(); }));
  }

  static constexpr int kArrow = 25;    // the current record's icon
  static constexpr int kEditBar = 17;  // the edited record's icon

  TActionManager* Manager = nullptr;
  TActionToolBar* Bar = nullptr;
  TwwDBGrid* PeopleGrid = new TwwDBGrid(Form);
  TwwDBGrid* CityGrid = new TwwDBGrid(Form);
};

TEST_F(wwDataSetToolBarTest, TheToolBarWorksOnTheTableOfTheGridTheUserIsIn) {
  ClickFirstRecord(PeopleGrid, 2);
  EXPECT_TRUE(Shows("Post", "greyed")) << "browsing";
  EXPECT_TRUE(Shows("Next", "enabled"));
  Click("Next");
  EXPECT_EQ(IndicatorInk(PeopleGrid), (std::vector<int>{0, kArrow, 0}));
  EXPECT_EQ(IndicatorInk(CityGrid), (std::vector<int>{kArrow, 0, 0}));
  EXPECT_EQ(People->FieldByName("Name")->AsString(), "Ben");

  ClickFirstRecord(CityGrid, 2);
  TestInput::KeyPress(CityGrid, VK_F2);
  TestInput::KeyPress(CityGrid, VK_END);
  TestInput::TypeText(CityGrid, "x");
  EXPECT_EQ(IndicatorInk(CityGrid), (std::vector<int>{kEditBar, 0, 0}));
  EXPECT_TRUE(Shows("Post", "enabled")) << "editing";
  Click("Post");
  EXPECT_EQ(Scalar("SELECT Name FROM city WHERE ID = 1"), "Romex");
  EXPECT_EQ(IndicatorInk(CityGrid), (std::vector<int>{kArrow, 0, 0}));
  EXPECT_TRUE(Shows("Post", "greyed")) << "browsing again";
  EXPECT_EQ(People->State(), dsBrowse);
  EXPECT_EQ(People->FieldByName("Name")->AsString(), "Ben") << "the first table stays";
}

// The value a combo dialog's handler writes into the combo's text is the field's at the tool
// bar's Post: the file holds it, read back through another dataset, and the combo keeps it.
TEST_F(wwDataSetToolBarTest, TheValueAComboDialogsHandlerWritesIsWhatPostWrites) {
  auto* combo = BindPeople<TwwDBComboDlg>(250, "Name");
  combo->OnCustomDlg = [](TObject* Sender) { static_cast<TwwDBComboDlg*>(Sender)->SetText("Zoe"); };
  ASSERT_TRUE(TestInput::WaitUntilIdle());
  TBtnWinControl* host = combo->ButtonHost();
  TestInput::MouseClick(combo, host->Left() + host->Width() / 2, host->Top() + host->Height() / 2);
  ASSERT_TRUE(combo->Focused());
  ASSERT_EQ(People->State(), dsEdit);
  EXPECT_EQ(combo->Text(), "Zoe");
  EXPECT_TRUE(Shows("Post", "enabled"));
  Click("Post");
  EXPECT_EQ(People->State(), dsBrowse);
  EXPECT_EQ(combo->Text(), "Zoe") << "the combo shows the posted value";
  TTable other(nullptr);
  other.SetDatabaseName("TESTDB");
  other.SetTableName("people");
  other.Open();
  EXPECT_EQ(other.FieldByName("Name")->AsString(), "Zoe");
}

// A modal window (the rich editor's, say) closed by the user: the form it came from is the
// active one again at once, so the first click on Post posts, whenever the desktop gets round
// to giving the form its activation back. Runs where a modal loop runs: on a desktop.
TEST_F(wwDataSetToolBarTest, AfterAModalWindowClosesTheFirstClickOnPostPosts) {
  ClickFirstRecord(CityGrid, 2);
  TestInput::KeyPress(CityGrid, VK_F2);
  TestInput::KeyPress(CityGrid, VK_END);
  TestInput::TypeText(CityGrid, "y");
  ASSERT_TRUE(Shows("Post", "enabled"));
  TDialogAnswerer answerer = SetDialogAnswerer(nullptr);
  TScopeExit restore([&] { SetDialogAnswerer(answerer); });
  auto* modal = new TForm(Form);
  modal->SetBounds(120, 120, 200, 120);
  auto* closer = new TTimer(modal);
  closer->SetInterval(100);
  closer->OnTimer = [modal](TObject*) { modal->SetModalResult(mrOk); };
  modal->ShowModal();
  EXPECT_EQ(Screen->ActiveForm(), Form);
  // The program idles before the user clicks: its actions follow the active form's focus.
  Manager->UpdateActions();
  Click("Post");
  EXPECT_EQ(Cities->State(), dsBrowse);
  EXPECT_EQ(Scalar("SELECT Name FROM city WHERE ID = 1"), "Romey");
}

// A lookup list bound to people.City over twelve cities, shown in fewer rows, where the city
// grid was; Ada lives in Lyon, Ben in Quito (the last city), Cy in Bern.
class wwLookupListToolBarTest : public wwDataSetToolBarTest {
 protected:
  void SetUp() override {
    wwDataSetToolBarTest::SetUp();
    People->Close();
    Exec("ALTER TABLE people ADD COLUMN City VARCHAR(20)");
    Exec("UPDATE people SET City = CASE ID WHEN 1 THEN 'Lyon' WHEN 2 THEN 'Quito' ELSE 'Bern' END");
    People->Open();
    Exec(
        "INSERT INTO city VALUES (4, 'Bern'), (5, 'Cork'), (6, 'Graz'), (7, 'Kiel'), "
        "(8, 'Lima'), (9, 'Nice'), (10, 'Metz'), (11, 'Pisa'), (12, 'Quito')");
    Cities->Refresh();
    CityGrid->SetVisible(false);
    List->SetParent(Form);
    List->SetBounds(320, 40, 200, 120);
    List->SetLookupTable(Cities);
    List->SetLookupField("Name");
    List->SetDataSource(PeopleSource);
    List->SetDataField("City");
    TestInput::WaitUntilIdle();
  }

  // The grid rows the list shows painted in the highlight colour now, repainting nothing.
  std::vector<int> PaintedHighlight() {
    TestInput::WaitUntilIdle();
    auto shot = TestInput::Shown(List);
    std::vector<int> rows;
    for (int row = 0; row < List->RowCount(); ++row) {
      const TRect cell = List->CellRect(0, row);
      if (cell.Bottom <= cell.Top) continue;
      if (shot->Canvas()->Pixels(cell.Left + 3, (cell.Top + cell.Bottom) / 2) ==
          ColorToRGB(clHighlight))
        rows.push_back(row);
    }
    return rows;
  }
  // The cities table stands on City; the one row painted highlighted is the current row.
  void ExpectOn(const std::string& City) {
    SCOPED_TRACE(City);
    EXPECT_EQ(Cities->FieldByName("Name")->AsString(), City);
    EXPECT_EQ(PaintedHighlight(), std::vector<int>{List->Row()});
  }
  // City's place in the table's order.
  int Position(const std::string& City) const {
    const auto at = std::find(CityOrder.begin(), CityOrder.end(), City);
    EXPECT_NE(at, CityOrder.end());
    return static_cast<int>(at - CityOrder.begin());
  }
  static std::string Joined(const std::vector<std::string>& Names) {
    std::string joined;
    for (const std::string& name : Names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
  }
  // A click on the list's grid row Row, which takes the focus.
  void ClickListRow(int Row) {
    const TRect cell = List->CellRect(0, Row);
    TestInput::AdvanceTime(5000);  // no earlier click pairs with this one
    TestInput::MouseClick(List, cell.Left + 5, (cell.Top + cell.Bottom) / 2);
    ASSERT_TRUE(TestInput::WaitUntil([this] { return List->Focused(); }));
  }
  // The city the file holds for the person Id, read through a table of its own.
  static std::string StoredCity(int Id) {
    TTable stored(nullptr);
    stored.SetDatabaseName("TESTDB");
    stored.SetTableName("people");
    stored.Open();
    return stored.Locate("ID", {Variant(Id)}, {}) ? stored.FieldByName("City")->AsString()
                                                  : "(gone)";
  }
  // The cities of the file in their order.
  std::string StoredCities() {
    return Scalar("SELECT group_concat(Name, ',') FROM (SELECT Name FROM city ORDER BY ID)");
  }

  const std::vector<std::string> CityOrder{"Rome", "Lyon", "Oslo", "Bern", "Cork", "Graz",
                                           "Kiel", "Lima", "Nice", "Metz", "Pisa", "Quito"};
  TwwDBLookupList* List = new TwwDBLookupList(Form);
};

TEST_F(wwLookupListToolBarTest, TheBoundListFollowsTheRecordAndAClickHighlightsThePickedCity) {
  ASSERT_LT(List->VisibleRowCount(), 12) << "Quito lies beyond the rows first shown";
  ClickFirstRecord(PeopleGrid, 2);
  ExpectOn("Lyon");
  TestInput::KeyDown(PeopleGrid, VK_DOWN);
  ExpectOn("Quito");
  TestInput::KeyDown(PeopleGrid, VK_DOWN);
  ExpectOn("Bern");

  // With Cy's record in edit and the cities on their first record, a click in the middle
  // moves the table there and highlights it.
  People->Edit();
  Cities->First();
  const int middle = List->TopRow() + List->VisibleRowCount() / 2;
  ClickListRow(middle);
  const std::string picked = List->DisplayText();
  EXPECT_EQ(List->Row(), middle);
  ExpectOn(picked);
  EXPECT_FALSE(Cities->Bof());
  EXPECT_EQ(List->LookupValue(), picked);
}

// Browsing, the tool bar works on the people the list is bound to: two Next clicks go to Cy
// and show Bern, Delete deletes Cy and no city.
TEST_F(wwLookupListToolBarTest, BrowsingTheToolBarMovesAndDeletesThePeopleNotTheCities) {
  ClickFirstRecord(PeopleGrid, 2);
  ExpectOn("Lyon");
  List->SetFocus();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return List->Focused(); }));
  ASSERT_EQ(People->State(), dsBrowse);
  EXPECT_TRUE(Shows("Post", "greyed"));
  Click("Next");
  TestInput::AdvanceTime(5000);  // a second click, not a double click
  Click("Next");
  EXPECT_EQ(People->FieldByName("Name")->AsString(), "Cy");
  EXPECT_EQ(List->LookupValue(), "Bern");
  ExpectOn("Bern");
  TestInput::AdvanceTime(5000);
  Click("Delete");
  EXPECT_EQ(StoredCity(3), "(gone)");
  EXPECT_EQ(StoredCities(), Joined(CityOrder));
  EXPECT_EQ(People->FieldByName("Name")->AsString(), "Ben");
  ExpectOn("Quito");
}

// A list with no field is a list of its own: the tool bar moves its cities, and the city a
// move lands on is its value.
TEST_F(wwLookupListToolBarTest, AListWithoutAFieldTakesTheCityTheToolBarMovesItsTableTo) {
  List->SetDataSource(nullptr);
  ClickListRow(List->TopRow() + 1);
  ASSERT_EQ(List->LookupValue(), "Lyon");
  EXPECT_TRUE(Shows("Post", "greyed")) << "the cities are browsed";
  Click("Next");
  EXPECT_EQ(List->LookupValue(), "Oslo");
  ExpectOn("Oslo");
  EXPECT_EQ(People->State(), dsBrowse);
  EXPECT_EQ(StoredCity(1), "Lyon");
}

// With Ada's record edited by a click on a city of the bound list, a tool-bar button: what
// it does to Ada, where the people stand then, Ada's city in the file and the list's city.
struct TBoundListActionCase {
  std::string Action;
  std::string Clicked;
  std::string Person;
  std::string AdasStoredCity;
  std::string Shown;
};

void PrintTo(const TBoundListActionCase& Case, std::ostream* Out) {
  *Out << Case.Action << " after a click on " << Case.Clicked;
}

class wwBoundLookupListActionTest : public wwLookupListToolBarTest,
                                    public testing::WithParamInterface<TBoundListActionCase> {};

TEST_P(wwBoundLookupListActionTest, TheToolBarActsOnThePersonTheListEdits) {
  const TBoundListActionCase& c = GetParam();
  ClickFirstRecord(PeopleGrid, 2);
  ExpectOn("Lyon");
  const int row = List->Row() + Position(c.Clicked) - Position("Lyon");
  ASSERT_LT(row, List->TopRow() + List->VisibleRowCount());
  ClickListRow(row);
  ASSERT_EQ(List->DisplayText(), c.Clicked);
  ASSERT_EQ(People->State(), dsEdit);
  EXPECT_TRUE(Shows("Post", "enabled")) << "Ada is edited";
  EXPECT_TRUE(Shows("Cancel", "enabled"));
  Click(c.Action);
  EXPECT_EQ(People->State(), dsBrowse);
  EXPECT_EQ(People->FieldByName("Name")->AsString(), c.Person);
  EXPECT_EQ(StoredCity(1), c.AdasStoredCity);
  EXPECT_EQ(List->LookupValue(), c.Shown);
  ExpectOn(c.Shown);
  EXPECT_EQ(StoredCities(), Joined(CityOrder)) << "no city changed";
}

INSTANTIATE_TEST_SUITE_P(
    ToolBar, wwBoundLookupListActionTest,
    testing::Values(TBoundListActionCase{"Delete", "Bern", "Ben", "(gone)", "Quito"},
                    TBoundListActionCase{"Post", "Bern", "Ada", "Bern", "Bern"},
                    TBoundListActionCase{"Cancel", "Bern", "Ada", "Lyon", "Lyon"},
                    TBoundListActionCase{"Next", "Lyon", "Ben", "Lyon", "Quito"}),
    [](const testing::TestParamInfo<TBoundListActionCase>& Info) { return Info.param.Action; });

}  // namespace
