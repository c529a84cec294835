// Every bound control of the library with a change typed into it and the focus still in its
// editor, when the program cancels the record, closes the dataset or frees it: nothing is
// raised, the change is dropped, and after a cancel the record's value shows again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataaccess/wwDBRichEdit.h"
#include "dataaccess/wwTable.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/RichEdit.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "grid/wwCheckBox.h"
#include "grid/wwDBGrid.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBComboDlg.h"
#include "inspector/wwDBCustomEdit.h"
#include "inspector/wwDBDateTimePicker.h"
#include "inspector/wwDBSpinEdit.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorEdit.h"
#include "tests/dataaccess/wwTableFixture.h"

namespace {

enum TPendingEnd { peCancel, peClose, peFree };

// Declared ahead because the case table's function types name the fixture before it is defined.
class wwBoundControlsPendingTest;

// One bound control: made bound and focused, a change typed into it, and the text it shows.
struct TBoundControlCase {
  const char* Name;
  // Gets the fixture, to reach its form, source and table, and must return the control with the
  // focus already in its editor, since Type starts sending keys at once.
  std::function<TWinControl*(wwBoundControlsPendingTest&)> Make;
  std::function<void(TWinControl*)> Type;
  // Separate for each case because the inspector and the grid show the value in an inner editor
  // and not in their own text.
  std::function<std::string(TWinControl*)> Shown;
  // The record's value of the bound field as the control shows it.
  const char* RecordText;
};

class wwBoundControlsPendingTest : public wwTableFixture {
 public:
  // Expects a live Form and Source, which it does not create: the member initialisers supply the
  // first pair, and a test that runs it again has to make new ones first. The table is opened with
  // its first record current, so the controls show Ada and 4.
  void SetUp() override {
    wwTableFixture::SetUp();
    Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Qty INTEGER)");
    Exec("INSERT INTO people VALUES (1, 'Ada', 4), (2, 'Ben', 5)");
    Table = new RovUrevu(Form);
    Table->SetDatabaseName("TESTDB");
    Table->SetTableName("people");
    Source->SetDataSet(Table);
    Table->Open();
    Form->SetBounds(40, 30, 460, 300);
    // An exception that escapes a message handler ends up here and not in the test, so its text is
    // kept for the checks.
    Application->OnException = [this](TObject*, Exception* E) { Raised.push_back(E->Message); };
  }
  // Removes the handler first, since it captures the fixture, and frees the form with what it owns
  // before the base fixture is taken down. Form, Source and Table point to freed objects
  // afterwards and must be replaced before they are used again.
  void TearDown() override {
    Application->OnException = nullptr;
    delete Form;
    wwTableFixture::TearDown();
  }

  // A control of class T on the form, bound to Field and focused.
  template <class T>
  T* Bound(const std::string& Field) {
    auto* control = new T(Form);
    control->SetParent(Form);
    control->SetBounds(10, 10, 200, 24);
    control->SetDataSource(Source);
    control->SetDataField(Field);
    // The focus comes last, when source and field are set, so the control already shows the
    // record's value as typing begins.
    Focus(control);
    return control;
  }
  void Focus(TWinControl* Control) {
    Form->Show();
    // ASSERT_TRUE needs a function returning void, and a failure here leaves only Focus; Bound and
    // its caller carry on with the test marked as failed.
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    Control->SetFocus();
    EXPECT_TRUE(TestInput::WaitUntil([Control] {
      Application->ProcessMessages();
      return Control->Focused();
    }));
  }

  // Form has to stay declared before Source, whose initialiser uses it as owner.
  TForm* Form = new TForm(nullptr);
  TDataSource* Source = new TDataSource(Form);
  RovUrevu* Table = nullptr;
  std::vector<std::string> Raised;
};

void SelectAllAndType(TWinControl* Control, const std::string& Text) {
  // Selects the whole text, so what is typed replaces it: Ada becomes Zed, not AdaZed. The focus
  // stays in the control, which leaves the change pending there.
  Control->Perform(EM_SETSEL, 0, -1);
  TestInput::TypeText(Control, Text);
  Application->ProcessMessages();
}

// Bound does not fit here, because the inspector is tied to the record as a whole and the field is
// chosen by clicking its row.
TwwDataInspector* BoundInspector(wwBoundControlsPendingTest& T) {
  auto* inspector = new TwwDataInspector(T.Form);
  inspector->SetParent(T.Form);
  inspector->SetBounds(10, 10, 300, 200);
  inspector->SetDefaultRowHeight(20);
  inspector->SetDataSource(T.Source);
  T.Form->Show();
  EXPECT_TRUE(TestInput::WaitUntilShown(T.Form));
  inspector->SetFocus();
  EXPECT_TRUE(TestInput::WaitUntil([inspector] { return inspector->HasFocus(); }));
  // Column 1 is the value side of the Name row. The click lands 30 pixels in and 5 down, inside a
  // row 20 pixels high.
  const TRect cell =
      inspector->CellRect(1, inspector->GetRowOfItem(inspector->FindItemByDataField("Name")));
  TestInput::MouseClick(inspector, cell.Left + 30, cell.Top + 5);
  // The editor turns up only as messages are handled, so the pointer is fetched anew on each try
  // and may be null at first.
  EXPECT_TRUE(TestInput::WaitUntil([inspector] {
    Application->ProcessMessages();
    TWinControl* editor = inspector->GetCurrentEditControl();
    return editor && editor->Focused();
  }));
  return inspector;
}

TwwDBGrid* BoundGrid(wwBoundControlsPendingTest& T) {
  auto* grid = new TwwDBGrid(T.Form);
  grid->SetParent(T.Form);
  grid->SetBounds(10, 10, 400, 200);
  grid->SetDataSource(T.Source);
  T.Focus(grid);
  // Steps right until Name is current; from ID that is one press. The loop has no other exit, so
  // the grid must start on or to the left of Name.
  while (grid->GetCurrentField() != T.Table->FieldByName("Name")) {
    TestInput::KeyPress(grid, VK_RIGHT);
    Application->ProcessMessages();
  }
  // F2 opens the cell's editor, and the wait makes sure it has the focus before anything is typed.
  TestInput::KeyPress(grid, VK_F2);
  EXPECT_TRUE(TestInput::WaitUntil([grid] {
    Application->ProcessMessages();
    return grid->InplaceEditor() && grid->InplaceEditor()->Focused();
  }));
  return grid;
}

std::string TextOf(TWinControl* Control) { return Control->Text(); }

// Each typed text differs from the record's, Zed against Ada and 9 against 4, so a dropped change
// can be told from a kept one. Qty gets a digit because an integer field would not take letters.
// The word template in the Bound calls is needed because the type of T is deduced.
const TBoundControlCase Cases[] = {
    {"TwwDBEdit", [](auto& T) { return T.template Bound<TwwDBEdit>("Name"); },
     [](auto* c) { SelectAllAndType(c, "Zed"); }, TextOf, "Ada"},
    {"TwwDBSpinEdit", [](auto& T) { return T.template Bound<TwwDBSpinEdit>("Qty"); },
     [](auto* c) { SelectAllAndType(c, "9"); }, TextOf, "4"},
    {"TwwDBComboBox", [](auto& T) { return T.template Bound<TwwDBComboBox>("Name"); },
     [](auto* c) { SelectAllAndType(c, "Zed"); }, TextOf, "Ada"},
    {"TwwDBComboDlg", [](auto& T) { return T.template Bound<TwwDBComboDlg>("Name"); },
     [](auto* c) { SelectAllAndType(c, "Zed"); }, TextOf, "Ada"},
    {"TwwDBRichEdit", [](auto& T) { return T.template Bound<TwwDBRichEdit>("Name"); },
     [](auto* c) { SelectAllAndType(c, "Zed"); },
     [](auto* c) { return static_cast<TCustomRichEdit*>(c)->Text(); }, "Ada"},
    {"TwwDataInspector", [](auto& T) -> TWinControl* { return BoundInspector(T); },
     [](auto* c) {
       // The keys go to the inner editor of the current row, which BoundInspector has already
       // focused.
       SelectAllAndType(static_cast<TwwDataInspector*>(c)->GetCurrentEditControl(), "Zed");
     },
     [](auto* c) { return static_cast<TwwDataInspector*>(c)->GetCurrentEditControl()->Text(); },
     "Ada"},
    {"TwwDBGrid", [](auto& T) -> TWinControl* { return BoundGrid(T); },
     [](auto* c) { SelectAllAndType(static_cast<TwwDBGrid*>(c)->InplaceEditor(), "Zed"); },
     [](auto* c) {
       auto* grid = static_cast<TwwDBGrid*>(c);
       // Once the editor is hidden, as can happen after a cancel, the cell shows the field's own
       // text, so that is read instead.
       return grid->InplaceEditor()->Visible() ? grid->InplaceEditor()->Text()
                                               : grid->GetCurrentField()->Text();
     },
     "Ada"},
};

TEST_F(wwBoundControlsPendingTest, ACancelCloseOrFreeDropsATypedChangeWithoutRaising) {
  for (const TBoundControlCase& c : Cases) {
    // Seven controls and three endings make 21 rounds, each with a form and table of its own.
    for (TPendingEnd end : {peCancel, peClose, peFree}) {
      SCOPED_TRACE(std::string(c.Name) + (end == peCancel  ? " cancelled"
                                          : end == peClose ? " closed"
                                                           : " freed"));
      // The framework has run SetUp before the body and runs TearDown after it, so each round
      // first takes down the previous one and leaves its own standing; the last is cleaned up in
      // the usual way. New form and source come before SetUp, which uses both.
      TearDown();
      Form = new TForm(nullptr);
      Source = new TDataSource(Form);
      Raised.clear();
      SetUp();
      TWinControl* control = c.Make(*this);
      c.Type(control);
      // Without this check the round could pass although no change was ever pending.
      ASSERT_NE(c.Shown(control), c.RecordText) << "the change was typed";
      switch (end) {
        case peCancel: EXPECT_NO_THROW(Table->Cancel()); break;
        case peClose: EXPECT_NO_THROW(Table->Close()); break;
        // The source and the control are still attached to the table here, so both have to let go
        // of it while it is being destroyed.
        case peFree: EXPECT_NO_THROW(delete Table); break;
      }
      // Handles what the ending has posted. An error raised there reaches Raised through the
      // handler, which is why that list is checked next.
      EXPECT_NO_THROW(Application->ProcessMessages());
      // The message after the check is built only on failure, so front() is not called on an empty
      // list.
      EXPECT_TRUE(Raised.empty()) << Raised.front();
      if (end == peCancel) {
        EXPECT_EQ(Table->State(), dsBrowse);
        EXPECT_EQ(c.Shown(control), c.RecordText) << "the record's value shows again";
      }
      if (end != peFree) {
        Table->Open();
        // Leaving browse mode behind would mean an edit is still open; this call settles it, so a
        // typed text that had survived would reach the database and show in the query.
        Table->CheckBrowseMode();
        EXPECT_EQ(Scalar("SELECT Name FROM people WHERE ID = 1"), "Ada");
      }
    }
  }
}

// A change the field refuses (no number for Qty), made in a control that is hidden as it holds
// the focus, as a grid hides its cell control: the error told is the field's, not one of
// giving the focus back to a control that cannot take it.
struct TRefusedChangeCase {
  const char* Name;
  // Must leave the table in edit state with a value its field will not accept still waiting in the
  // focused control; the test asserts the state before it hides the control.
  std::function<TWinControl*(wwBoundControlsPendingTest&)> MakeAndChange;
};

const TRefusedChangeCase RefusedCases[] = {
    {"TwwCheckBox",
     [](auto& T) -> TWinControl* {
       auto* box = T.template Bound<TwwCheckBox>("Qty");
       // Unchecked stands for 4, the value in the record, so the box starts unchecked. Space
       // checks it and asks for x, which an integer field cannot hold.
       box->SetValueChecked("x");
       box->SetValueUnchecked("4");
       TestInput::KeyPress(box, VK_SPACE);
       Application->ProcessMessages();
       return box;
     }},
    {"TwwRadioGroup",
     [](auto& T) -> TWinControl* {
       auto* group = T.template Bound<TwwRadioGroup>("Qty");
       // Items and Values pair up by position: index 0 is Four with 4, index 1 is Bad with x.
       group->Items()->Add("Four");
       group->Items()->Add("Bad");
       group->Values()->Add("4");
       group->Values()->Add("x");
       // The choice below is made from code and not by a key, so the record is put into edit
       // explicitly.
       T.Table->Edit();
       group->SetItemIndex(1);
       group->Click();
       return group;
     }},
    {"TwwDBEdit",
     [](auto& T) -> TWinControl* {
       auto* edit = T.template Bound<TwwDBEdit>("Name");
       // The field is writable while the text is typed and read-only again afterwards, so the
       // refusal comes when the control writes its text and not at the first key.
       T.Table->FieldByName("Name")->SetReadOnly(false);
       SelectAllAndType(edit, "Zed");
       T.Table->FieldByName("Name")->SetReadOnly(true);
       return edit;
     }},
};

TEST_F(wwBoundControlsPendingTest, AChangeRefusedAsTheControlIsHiddenTellsTheFieldsError) {
  for (const TRefusedChangeCase& c : RefusedCases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    Form = new TForm(nullptr);
    Source = new TDataSource(Form);
    Raised.clear();
    SetUp();
    TWinControl* control = c.MakeAndChange(*this);
    ASSERT_EQ(Table->State(), dsEdit);
    // The error can come out of Hide itself or through the application's handler while messages
    // are processed. Both ways end in Raised, so the checks need not know which one was taken.
    try {
      control->Hide();
      Application->ProcessMessages();
    } catch (const Exception& E) {
      Raised.push_back(E.Message);
    }
    ASSERT_FALSE(Raised.empty()) << "the refusal was told";
    for (const std::string& message : Raised)
      EXPECT_EQ(message.find("Cannot focus"), std::string::npos) << message;
  }
}

}  // namespace
