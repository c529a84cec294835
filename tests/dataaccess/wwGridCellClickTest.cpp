// A customers form as a program's developer makes one: a data grid whose columns are edited
// by every kind of cell control (a lookup combo, a combo, the grid's date picker, check box,
// plain memo and rich-text cells, a spin edit and a radio group), under a tool bar of the ten
// dataset actions. The user reaches a cell by one click on the cell itself, with the X server's own
// mouse: whatever the cell, the next click goes where it is aimed, in the form or in a window the
// cell opened, and Cancel on the tool bar after a change made in the cell puts the record back
// with no error.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dataaccess/wwDBLookupCombo.h"
#include "dataaccess/wwDBLookupList.h"
#include "dataaccess/wwDBRichEdit.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnMan.h"
#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Color.h"
#include "framework/Dialogs.h"
#include "framework/Edit.h"
#include "framework/Form.h"
#include "framework/InplaceEdit.h"
#include "framework/MainMenuBar.h"
#include "framework/Memo.h"
#include "framework/Menus.h"
#include "framework/ScopeExit.h"
#include "framework/TestInput.h"
#include "framework/db/DBActns.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "grid/wwGridHintWindow.h"
#include "grid/wwMemoDialog.h"
#include "grid/wwRadioGroup.h"
#include "inspector/wwDBComboBox.h"
#include "inspector/wwDBSpinEdit.h"
#include "tests/dataaccess/wwDesktopUser.h"
#include "tests/dataaccess/wwTableFixture.h"

// Qt's last: its X11 header names a type Display, which a parameter of the data layer shadows.
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

using namespace wwDesktopUser;

// More than a cell shows: the pointer resting on such a cell shows its whole text in a hint.
const std::string LongText = " is longer than its cell, so the grid shows it whole in a hint";

class wwGridCellClickTest : public wwTableFixture {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    if (QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "the X server's own input needs a desktop";
    Exec("CREATE TABLE city (ID INTEGER PRIMARY KEY, Name VARCHAR(12))");
    Exec("INSERT INTO city VALUES (1, 'Rome'), (2, 'Lyon')");
    Exec(
        "CREATE TABLE customers (ID INTEGER PRIMARY KEY, Name VARCHAR(8), CityID INTEGER, "
        "Size VARCHAR(2), Paid VARCHAR(1), Born DATE, Remarks MEMO, Notes MEMO, Qty INTEGER, "
        "Kind VARCHAR(1))");
    for (int id = 1; id <= 5; ++id) {
      const std::string n = std::to_string(id);
      Exec("INSERT INTO customers VALUES (" + n + ", 'C" + n + "', 1, 'M', 'N', '1990-01-0" + n +
           "', 'remark " + n + LongText + "', 'note " + n + LongText + "', " + n + ", 'A')");
    }
    Cities->SetDatabaseName("TESTDB");
    Cities->SetTableName("city");
    Cities->Open();
    Customers->SetDatabaseName("TESTDB");
    Customers->SetTableName("customers");
    Source->SetDataSet(Customers);
    Form->SetBounds(20, 20, 1000, 420);
    Form->SetCaption("Customers");
    BuildToolBar();
    BuildCellControls();
    Grid->SetParent(Form);
    Grid->SetBounds(5, 40, 980, 300);
    for (const char* entry :
         {"CityID;CustomEdit;CityCombo", "Size;CustomEdit;SizeCombo", "Paid;CheckBox;Y;N",
          "Notes;RichEdit;NotesEdit", "Qty;CustomEdit;QtySpin", "Kind;CustomEdit;KindGroup"})
      Grid->ControlType()->Add(entry);
    Grid->SetDataSource(Source);
    auto options = Grid->Options();
    options.Include(dgShowCellHint);
    Grid->SetOptions(options);
    TwwMemoAttributes memo = Grid->MemoAttributes();
    memo.Include(mGridShow);
    Grid->SetMemoAttributes(memo);
    Grid->OnMemoOpen = [this](TwwDBGrid*, TwwMemoDialog* Dialog) {
      Dialog->OnInitDialog = [this](TwwMemoDlg* Shown) { MemoDlg = Shown; };
      Dialog->OnCloseDialog = [this](TwwMemoDlg*) { MemoDlg = nullptr; };
    };
    Customers->Open();
    // A hint stays up while the pointer rests on its cell, however slowly a busy machine goes.
    Application->HintHidePause = 600000;
    SetDialogAnswerer(nullptr);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form, 10000));
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }, 10000));
  }
  void TearDown() override {
    Application->HintHidePause = HintHidePause;
    delete Form;
    wwTableFixture::TearDown();
  }

  void BuildToolBar() {
    auto* manager = new TActionManager(Form);
    Bar->SetParent(Form);
    Bar->SetBounds(0, 0, 1000, 30);
    Bar->SetActionManager(manager);
    const std::vector<TDataSetAction*> actions{new TDataSetFirst(Form),
                                               new TDataSetPrior(Form),
                                               Next,
                                               new TDataSetLast(Form),
                                               new TDataSetInsert(Form),
                                               new TDataSetDelete(Form),
                                               Edit,
                                               Post,
                                               Cancel,
                                               new TDataSetRefresh(Form)};
    for (TDataSetAction* action : actions) {
      action->SetActionList(manager);
      Bar->AddAction(action);
    }
  }
  void BuildCellControls() {
    CityCombo->SetName("CityCombo");
    CityCombo->SetParent(Form);
    CityCombo->Selected()->Add("Name\t12\tName");
    CityCombo->SetLookupTable(Cities);
    CityCombo->SetLookupField("ID");
    SizeCombo->SetName("SizeCombo");
    SizeCombo->SetParent(Form);
    SizeCombo->MapList = true;
    for (const char* entry : {"Small\tS", "Medium\tM", "Large\tL"}) SizeCombo->Items()->Add(entry);
    Notes->SetName("NotesEdit");
    Notes->SetParent(Form);
    Notes->SetVisible(false);
    Notes->SetDataSource(Source);
    Notes->SetDataField("Notes");
    QtySpin->SetName("QtySpin");
    QtySpin->SetParent(Form);
    KindGroup->SetName("KindGroup");
    KindGroup->SetParent(Form);
    KindGroup->SetColumns(3);
    for (const char* item : {"Alpha", "Beta", "Gamma"}) KindGroup->Items()->Add(item);
    for (const char* value : {"A", "B", "G"}) KindGroup->Values()->Add(value);
  }

  int CurrentId() { return static_cast<int>(Customers->FieldByName("ID")->AsInteger()); }
  TPoint ButtonOf(TContainedAction* Action) { return ButtonOnScreen(Bar, Action); }
  // The grid's cell of Column on the row of record Id, a little in from its left edge (away
  // from a combo's button), or Across (0 to 1) of the way from there to its right edge.
  TPoint CellOf(const std::string& Column, int Id, double Across = 0) {
    for (int c = 0; c < Grid->ColCount(); ++c) {
      const TField* field = Grid->GetMappedField(c - 1);
      if (field && field->FieldName() == Column) {
        const TRect cell = Grid->CellRect(c, Id);
        const int inside = static_cast<int>((cell.Width() - 12) * Across);
        return OnScreen(Grid, cell.Left + 6 + inside, (cell.Top + cell.Bottom) / 2);
      }
    }
    ADD_FAILURE() << "no column " << Column;
    return {};
  }
  // The pointer rests on the cell of Column in record Id while the program runs, so that a
  // memo's hint is up.
  void RestOnCell(const std::string& Column, int Id) {
    const TPoint cell = CellOf(Column, Id);
    ASSERT_TRUE(
        XDoTool(" mousemove --sync " + std::to_string(cell.X) + " " + std::to_string(cell.Y)));
    ASSERT_TRUE(TestInput::WaitInLoopUntil(
        [&] { return GetCursorPos().X == cell.X && GetCursorPos().Y == cell.Y; }, 10000));
    ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
    if (Column == "Remarks" || Column == "Notes") {
      ASSERT_TRUE(Grid->CellHint()) << "no hint over " << Column << " of record " << Id;
    }
  }
  // The button goes down and up where the pointer rests, on the cell of Column in record Id.
  void PressAndRelease(const std::string& Column, int Id) {
    ASSERT_TRUE(XDoTool(" mousedown 1 sleep 0.1 mouseup 1"));
    ASSERT_TRUE(TestInput::WaitUntil(
        [&] {
          TField* field = Grid->GetCurrentField();
          return field && field->FieldName() == Column && CurrentId() == Id;
        },
        10000))
        << "the click on " << Column << " of record " << Id;
    ASSERT_TRUE(TestInput::WaitUntilIdle(10000));
  }
  // One click on the cell of Column in record Id, as the user reaches it: a memo's hint is up
  // when the button goes down.
  void ClickCell(const std::string& Column, int Id) {
    ASSERT_NO_FATAL_FAILURE(RestOnCell(Column, Id));
    ASSERT_NO_FATAL_FAILURE(PressAndRelease(Column, Id));
  }
  std::string StoredNotes(const std::string& Column, int Id) {
    return Scalar("SELECT " + Column + " FROM customers WHERE ID = " + std::to_string(Id));
  }
  std::string IdsWhoseNotesHold(const std::string& Column, const std::string& Text) {
    return Scalar("SELECT group_concat(ID) FROM customers WHERE " + Column + " LIKE '%" + Text +
                  "%'");
  }

  // The window F2 opens on a memo cell (the memo dialog) or a rich-text cell (the editor).
  TForm* OpenWindow(bool RichText) const {
    return RichText ? Notes->EditorWindow() : static_cast<TForm*>(MemoDlg);
  }
  // The window is in front, active, with its text focused, when the user types Text.
  bool Type(bool RichText, const std::string& Text) {
    TForm* window = OpenWindow(RichText);
    if (!window || Screen->ActiveForm() != window) return false;
    TWinControl* text =
        RichText ? static_cast<TWinControl*>(Notes->EditorControl()) : MemoDlg->Memo;
    return text->Focused() && XDoTool("type --delay 20 '" + Text + "'");
  }
  // The user opens the cell's window with F2 and takes Steps in it, until it has gone. Past
  // the steps' bound the windows are put away unasked: a menu, a question whether to give the
  // typed text up (answered yes: closed unanswered, it is asked again), then the window.
  void InTheWindow(bool RichText, std::vector<std::function<bool()>> Steps) {
    TModalSteps user(std::move(Steps), [this, RichText] {
      AnswerBox("&Yes");
      CloseMenuAndBox();
      if (TForm* window = OpenWindow(RichText)) window->SetModalResult(mrCancel);
    });
    ASSERT_TRUE(XDoTool("key F2"));
    // The window's own loop runs the steps; this wait goes on once the window has gone.
    TestInput::WaitUntil([&] { return user.Taken() > 0 && !OpenWindow(RichText); }, 40000);
    ASSERT_TRUE(user.AllTaken()) << "the user's steps taken: " << user.Taken();
  }

  const int HintHidePause = Application->HintHidePause;
  TwwMemoDlg* MemoDlg = nullptr;
  TForm* Form = new TForm(nullptr);
  TTable* Cities = new TTable(Form);
  TTable* Customers = new TTable(Form);
  TDataSource* Source = new TDataSource(Form);
  TActionToolBar* Bar = new TActionToolBar(Form);
  TDataSetNext* Next = new TDataSetNext(Form);
  TDataSetEdit* Edit = new TDataSetEdit(Form);
  TDataSetPost* Post = new TDataSetPost(Form);
  TDataSetCancel* Cancel = new TDataSetCancel(Form);
  TwwDBLookupCombo* CityCombo = new TwwDBLookupCombo(Form);
  TwwDBComboBox* SizeCombo = new TwwDBComboBox(Form);
  TwwDBRichEdit* Notes = new TwwDBRichEdit(Form);
  TwwDBSpinEdit* QtySpin = new TwwDBSpinEdit(Form);
  TwwRadioGroup* KindGroup = new TwwRadioGroup(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
};

// ----- After one click on any kind of cell, the tool bar's first click acts -----

class wwGridCellClickEveryKindTest : public wwGridCellClickTest,
                                     public testing::WithParamInterface<const char*> {};

TEST_P(wwGridCellClickEveryKindTest, NextOnTheToolBarActsOnItsFirstClick) {
  ASSERT_NO_FATAL_FAILURE(ClickCell(GetParam(), 2));
  ASSERT_TRUE(XDoTool(RestAndClickAt(ButtonOf(Next))));
  EXPECT_TRUE(TestInput::WaitInLoopUntil([this] { return CurrentId() == 3; }, 10000))
      << "still on record " << CurrentId();
}

// Text, lookup combo, combo, check box, date picker, plain memo, rich text, spin edit and
// radio group.
INSTANTIATE_TEST_SUITE_P(EveryKindOfCell, wwGridCellClickEveryKindTest,
                         testing::Values("Name", "CityID", "Size", "Paid", "Born", "Remarks",
                                         "Notes", "Qty", "Kind"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                           return std::string(Info.param);
                         });

// ----- The hint over a cell, as the X server shows it and passes the mouse on -----

// The widget of this program the X server gave the first press to from now on.
class TPressedWidget : public QObject {
 public:
  TPressedWidget() { qApp->installEventFilter(this); }
  ~TPressedWidget() override { qApp->removeEventFilter(this); }
  const QWidget* Widget() const { return FWidget; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::MouseButtonPress && Event->spontaneous() && !FWidget &&
        Watched->isWidgetType())
      FWidget = static_cast<QWidget*>(Watched);
    return false;
  }

 private:
  const QWidget* FWidget = nullptr;
};

// What the screen shows inside the border of a hint at Area: how many pixels have the info
// colour, how many the text's. The X server's own picture of the root window with what lies
// on it (a screenshot tool that reads each window by itself may show another).
struct THintPixels {
  int Background = 0;
  int Text = 0;
  int All = 0;
};
THintPixels HintPixelsOnScreen(const TRect& Area) {
  const QImage shown =
      QGuiApplication::primaryScreen()
          ->grabWindow(0, Area.Left + 1, Area.Top + 1, Area.Width() - 2, Area.Height() - 2)
          .toImage();
  const TColor background = ColorToRGB(clInfoBk);
  const TColor text = ColorToRGB(clInfoText);
  THintPixels pixels;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb p = shown.pixel(x, y);
      const TColor c = RGB(qRed(p), qGreen(p), qBlue(p));
      pixels.Background += c == background;
      pixels.Text += c == text;
      ++pixels.All;
    }
  return pixels;
}

TEST_F(wwGridCellClickTest, AMemoHintShowsItsTextOnTheInfoColourAndLetsTheClickThrough) {
  ASSERT_NO_FATAL_FAILURE(RestOnCell("Remarks", 2));
  const TRect hint = Grid->CellHint()->BoundsRect();
  THintPixels shown;
  EXPECT_TRUE(TestInput::WaitInLoopUntil(
      [&] {
        shown = HintPixelsOnScreen(hint);
        return shown.Background > shown.All / 2 && shown.Text > 20;
      },
      10000))
      << "of " << shown.All << " pixels, " << shown.Background << " of the info colour, "
      << shown.Text << " of the text";
  const QWidget* hintWindow = WindowWidgetOf(Grid->CellHint());
  TPressedWidget pressed;
  ASSERT_NO_FATAL_FAILURE(PressAndRelease("Remarks", 2));
  EXPECT_EQ(pressed.Widget(), WindowWidgetOf(Grid))
      << (pressed.Widget() == hintWindow ? "the press landed on the hint" : "");
}

// ----- A radio button clicked in a cell not yet current is what the tool bar posts -----

TEST_F(wwGridCellClickTest, TheRadioButtonClickedInTheCellIsPostedByTheToolBar) {
  // The group is laid over the cell by the press; its third button is near the cell's right.
  ASSERT_TRUE(XDoTool(RestAndClickAt(CellOf("Kind", 2, 0.9))));
  ASSERT_TRUE(TestInput::WaitInLoopUntil([this] { return KindGroup->ItemIndex() == 2; }, 10000))
      << "picked " << KindGroup->ItemIndex();
  ASSERT_TRUE(XDoTool(RestAndClickAt(ButtonOf(Post))));
  ASSERT_TRUE(TestInput::WaitInLoopUntil([this] { return Customers->State() == dsBrowse; }, 10000));
  EXPECT_EQ(StoredNotes("Kind", 2), "G");
}

// ----- A change made in any kind of cell, then Cancel on the tool bar -----

// How the user changes the cell of a column of record 2 once it is in edit: the click that
// reaches the cell and what the user does there after it, until the change shows.
struct TCellChange {
  const char* Column;
  std::function<void(class wwGridCellCancelTest*)> Make;
};
void PrintTo(const TCellChange& Change, std::ostream* Out) { *Out << Change.Column; }

class wwGridCellCancelTest : public wwGridCellClickTest,
                             public testing::WithParamInterface<TCellChange> {
 public:
  // One click on the cell, then Keys typed into the control it shows, until its text changes.
  void ClickAndType(const std::string& Column, const std::string& Keys) {
    ASSERT_NO_FATAL_FAILURE(ClickCell(Column, 2));
    auto* control = dynamic_cast<TCustomEdit*>(Grid->ActiveCellControl());
    ASSERT_TRUE(control) << "no edit over " << Column;
    const std::string before = control->Text();
    ASSERT_TRUE(XDoTool("type --delay 50 '" + Keys + "'"));
    ASSERT_TRUE(TestInput::WaitInLoopUntil([&] { return control->Text() != before; }, 10000))
        << "no change typed into " << Column;
  }
  // Typed into a plain text cell, the grid's own editor holds the text.
  void TypeIntoTextCell() {
    ASSERT_NO_FATAL_FAILURE(ClickCell("Name", 2));
    ASSERT_TRUE(XDoTool("type --delay 50 'XYZ'"));
    ASSERT_TRUE(TestInput::WaitInLoopUntil(
        [this] { return Grid->InplaceEditor() && Grid->InplaceEditor()->Text() == "XYZ"; }, 10000));
  }
  // A click on a radio button of the group laid over the cell checks another one.
  void ClickOtherRadioButton() {
    ASSERT_TRUE(XDoTool(RestAndClickAt(CellOf("Kind", 2, 0.9))));
    ASSERT_TRUE(TestInput::WaitInLoopUntil([this] { return KindGroup->ItemIndex() == 2; }, 10000))
        << "picked " << KindGroup->ItemIndex();
  }
  // From the combo's button, a click on the other city in the list dropped down.
  void PickOtherCity() {
    ASSERT_NO_FATAL_FAILURE(ClickCell("CityID", 2));
    ASSERT_TRUE(XDoTool(RestAndClickAt(MiddleOnScreen(CityCombo->Button()))));
    TwwPopupGrid* list = CityCombo->Grid();
    ASSERT_TRUE(TestInput::WaitInLoopUntil(
        [&] { return CityCombo->IsDroppedDown() && OnTheScreen(WindowWidgetOf(list)); }, 10000));
    const TRect lyon = list->CellRect(list->ColCount() - 1, list->FixedRows() + 1);
    ASSERT_TRUE(
        XDoTool(RestAndClickAt(OnScreen(list, lyon.Left + 5, (lyon.Top + lyon.Bottom) / 2))));
    ASSERT_TRUE(
        TestInput::WaitInLoopUntil([this] { return CityCombo->LookupValue() == "2"; }, 10000))
        << "picked " << CityCombo->LookupValue();
  }
  // A double click on the grid's check box turns it over.
  void DoubleClickCheckBox() {
    ASSERT_NO_FATAL_FAILURE(RestOnCell("Paid", 2));
    ASSERT_TRUE(XDoTool("click --repeat 2 --delay 60 1"));
    ASSERT_TRUE(TestInput::WaitInLoopUntil(
        [this] { return Customers->FieldByName("Paid")->AsString() == "Y"; }, 10000));
  }
  // In the memo dialog or the rich editor the cell opens, text typed and kept: by a click on
  // the dialog's OK, by the editor's Save and Exit keys.
  void TypeInTheWindow(bool RichText) {
    ASSERT_NO_FATAL_FAILURE(ClickCell(RichText ? "Notes" : "Remarks", 2));
    std::vector<std::function<bool()>> steps;
    if (RichText) {
      steps = {[this] { return Type(true, "DROPPED") && XDoTool("key ctrl+s"); }};
    } else {
      steps = {[this] { return Type(false, "DROPPED"); },
               [this] { return XDoTool(RestAndClickAt(MiddleOnScreen(MemoDlg->OKButton()))); }};
    }
    ASSERT_NO_FATAL_FAILURE(InTheWindow(RichText, std::move(steps)));
  }
};

TEST_P(wwGridCellCancelTest, CancelOnTheToolBarPutsTheRecordBackWithNoError) {
  const std::string column = GetParam().Column;
  const std::string stored = StoredNotes(column, 2);
  std::vector<std::string> reported;
  Application->OnException = [&reported](TObject*, Exception* E) {
    reported.push_back(E->Message);
  };
  TScopeExit restore([] { Application->OnException = nullptr; });
  ASSERT_NO_FATAL_FAILURE(ClickCell("ID", 2));
  const std::string shown = Customers->FieldByName(column)->AsString();
  ASSERT_TRUE(XDoTool(RestAndClickAt(ButtonOf(Edit))));
  ASSERT_TRUE(TestInput::WaitInLoopUntil([this] { return Customers->State() == dsEdit; }, 10000));
  ASSERT_NO_FATAL_FAILURE(GetParam().Make(this));
  ASSERT_TRUE(XDoTool(RestAndClickAt(ButtonOf(Cancel))));
  EXPECT_TRUE(TestInput::WaitInLoopUntil([this] { return Customers->State() == dsBrowse; }, 10000));
  EXPECT_TRUE(TestInput::WaitUntilIdle(10000));
  EXPECT_EQ(reported, std::vector<std::string>{});
  EXPECT_EQ(Customers->FieldByName(column)->AsString(), shown);
  EXPECT_EQ(StoredNotes(column, 2), stored);
  // The form goes on taking the user's clicks.
  ASSERT_NO_FATAL_FAILURE(ClickCell("Name", 4));
  EXPECT_EQ(StoredNotes(column, 2), stored);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfCell, wwGridCellCancelTest,
    testing::Values(
        TCellChange{"Name", [](wwGridCellCancelTest* T) { T->TypeIntoTextCell(); }},
        TCellChange{"CityID", [](wwGridCellCancelTest* T) { T->PickOtherCity(); }},
        TCellChange{"Size", [](wwGridCellCancelTest* T) { T->ClickAndType("Size", "L"); }},
        TCellChange{"Paid", [](wwGridCellCancelTest* T) { T->DoubleClickCheckBox(); }},
        TCellChange{"Born", [](wwGridCellCancelTest* T) { T->ClickAndType("Born", "+"); }},
        TCellChange{"Qty", [](wwGridCellCancelTest* T) { T->ClickAndType("Qty", "7"); }},
        TCellChange{"Kind", [](wwGridCellCancelTest* T) { T->ClickOtherRadioButton(); }},
        TCellChange{"Remarks", [](wwGridCellCancelTest* T) { T->TypeInTheWindow(false); }},
        TCellChange{"Notes", [](wwGridCellCancelTest* T) { T->TypeInTheWindow(true); }}),
    [](const testing::TestParamInfo<TCellChange>& Info) { return std::string(Info.param.Column); });

// ----- The window a clicked memo or rich-text cell opens takes the user's clicks -----

enum class TCell { Memo, RichText };

const char* NameOf(TCell Cell) { return Cell == TCell::Memo ? "Memo" : "RichText"; }
void PrintTo(TCell Cell, std::ostream* Out) { *Out << NameOf(Cell); }

class wwGridCellWindowTest : public wwGridCellClickTest, public testing::WithParamInterface<TCell> {
 protected:
  bool RichText() const { return GetParam() == TCell::RichText; }
  const char* Column() const { return RichText() ? "Notes" : "Remarks"; }
  // A click on the middle of the memo dialog's OK or, in the rich editor, on File and then on
  // its "Save and Exit".
  std::vector<std::function<bool()>> TypeAndKeepByMouse(const std::string& Text) {
    std::vector<std::function<bool()>> steps{[this, Text] { return Type(RichText(), Text); }};
    if (!RichText()) {
      steps.push_back([this] {
        TButton* ok = MemoDlg->OKButton();
        return ok->Visible() && ok->Enabled() && XDoTool(RestAndClickAt(MiddleOnScreen(ok)));
      });
      return steps;
    }
    steps.push_back([this] {
      TMainMenuBar* bar = Notes->EditorWindow()->MenuBar();
      const TRect file = bar->EntryRect(bar->Menu()->Items()->Items(0));
      return XDoTool(RestAndClickAt(
          OnScreen(bar, (file.Left + file.Right) / 2, (file.Top + file.Bottom) / 2)));
    });
    steps.push_back([] {
      TPoint at;
      return MenuItemShown("&Save and Exit", at) && XDoTool(RestAndClickAt(at));
    });
    return steps;
  }
};

TEST_P(wwGridCellWindowTest, TheTextKeptByAClickGoesIntoTheClickedRecordAlone) {
  ASSERT_NO_FATAL_FAILURE(ClickCell(Column(), 3));
  ASSERT_NO_FATAL_FAILURE(InTheWindow(RichText(), TypeAndKeepByMouse("KEPT")));
  EXPECT_EQ(CurrentId(), 3);
  ASSERT_TRUE(XDoTool(RestAndClickAt(ButtonOf(Post))));
  ASSERT_TRUE(TestInput::WaitInLoopUntil([this] { return Customers->State() == dsBrowse; }, 10000));
  EXPECT_EQ(IdsWhoseNotesHold(Column(), "KEPT"), "3");
}

INSTANTIATE_TEST_SUITE_P(MemoAndRichText, wwGridCellWindowTest,
                         testing::Values(TCell::Memo, TCell::RichText),
                         [](const testing::TestParamInfo<TCell>& Info) {
                           return std::string(NameOf(Info.param));
                         });

// ----- The rich editor closed any way, then Cancel at a user's pace -----

enum class TClosing { SaveAndExitKey, CloseButtonYes, EscapeYes };

const char* NameOf(TClosing Closing) {
  switch (Closing) {
    case TClosing::SaveAndExitKey: return "SaveAndExitKey";
    case TClosing::CloseButtonYes: return "CloseButtonYes";
    case TClosing::EscapeYes: return "EscapeYes";
  }
  return "";
}
void PrintTo(TClosing Closing, std::ostream* Out) { *Out << NameOf(Closing); }

class wwGridRichCellClosingTest : public wwGridCellClickTest,
                                  public testing::WithParamInterface<TClosing> {
 protected:
  std::vector<std::function<bool()>> TypeAndClose(const std::string& Text) {
    auto typed = [this, Text] { return Type(true, Text); };
    auto yes = [] {
      TPoint at;
      return BoxButtonShown("&Yes", at) && XDoTool(RestAndClickAt(at));
    };
    switch (GetParam()) {
      case TClosing::SaveAndExitKey: return {[typed] { return typed() && XDoTool("key ctrl+s"); }};
      case TClosing::CloseButtonYes:
        return {[typed] { return typed() && XDoTool("key alt+F4"); }, yes};
      case TClosing::EscapeYes: return {[typed] { return typed() && XDoTool("key Escape"); }, yes};
    }
    return {};
  }
};

TEST_P(wwGridRichCellClosingTest, CancelAMomentLaterPutsTheStoredTextBack) {
  ASSERT_NO_FATAL_FAILURE(ClickCell("Notes", 2));
  ASSERT_NO_FATAL_FAILURE(InTheWindow(true, TypeAndClose("DISCARD")));
  // The user looks at the grid a moment before deciding.
  TestInput::WaitInLoopUntil([] { return false; }, 1500);
  ASSERT_TRUE(XDoTool(RestAndClickAt(ButtonOf(Cancel))));
  EXPECT_TRUE(TestInput::WaitInLoopUntil([this] { return Customers->State() == dsBrowse; }, 10000));
  EXPECT_EQ(Customers->FieldByName("Notes")->AsString(), "note 2" + LongText);
  // Another row: nothing is posted on the way.
  ASSERT_NO_FATAL_FAILURE(ClickCell("Name", 4));
  EXPECT_EQ(StoredNotes("Notes", 2), "note 2" + LongText);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, wwGridRichCellClosingTest,
                         testing::Values(TClosing::SaveAndExitKey, TClosing::CloseButtonYes,
                                         TClosing::EscapeYes),
                         [](const testing::TestParamInfo<TClosing>& Info) {
                           return std::string(NameOf(Info.param));
                         });

}  // namespace
