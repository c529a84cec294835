// The memo dialog, answered through the dialog entry point: what the form shows for bound and
// free texts, its buttons and placement, its keys and close query, what it writes back, and
// the data grid opening it on a memo cell.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/Memo.h"
#include "framework/Messages.h"
#include "framework/Panel.h"
#include "framework/Strings.h"
#include "framework/db/DataSource.h"
#include "framework/db/Fields.h"
#include "framework/db/MemoryDataSet.h"
#include "grid/wwDBGrid.h"
#include "grid/wwMemoDialog.h"

namespace {

// Makes OpenMemoDialog public, so that a test can open the dialog without going through keys or
// the mouse.
class TMemoCellGrid : public TwwDBGrid {
 public:
  using TwwDBGrid::OpenMemoDialog;
  using TwwDBGrid::TwwDBGrid;
};

// Runs the memo dialog without a person. SetUp installs an answerer that receives every dialog
// request: a modal form is handed to the test's Scenario, while any other request is recorded in
// Asked and answered with BoxAnswer. A test sets Scenario, calls Execute and then checks the
// result, the lines or the field.
class wwMemoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMemoryCursor& store = Data->Store();
    store.AddFieldDef("ID", ftInteger);
    store.AddFieldDef("Name", ftString, 20);
    store.AddFieldDef("Notes", ftMemo);
    store.AppendRow({1, "Ann", "first line\r\nsecond line"});
    Source->SetDataSet(Data);
    Form->SetBounds(40, 30, 400, 300);
    Dialog->Lines()->SetText("one\r\ntwo");
    // The answerer that was in place before is returned and kept for TearDown. The new one
    // captures this fixture, so it must not stay installed after the test.
    Answered = SetDialogAnswerer([this](const TDialogRequest& Request) {
      if (Request.Kind == dkModalForm) {
        // Null if the form is of another class; Scenario is then not called and the answer is
        // mrNone.
        Shown = dynamic_cast<TwwMemoDlg*>(Request.Form);
        return Shown && Scenario ? Scenario(Shown) : mrNone;
      }
      Asked.push_back(Request);
      return BoxAnswer;
    });
  }
  void TearDown() override {
    SetDialogAnswerer(Answered);
    // Form owns the dataset, the source and the dialog, so they are freed with it.
    delete Form;
  }

  // The dataset is opened here, so a test sets a field's ReadOnly after this call. Without Bind
  // the dialog works on its own Lines.
  void Bind(const char* FieldName) {
    Data->Open();
    Dialog->SetDataSource(Source);
    Dialog->SetDataField(FieldName);
  }
  // Sends the characters straight to the memo, where "\r" acts as Enter. The cast keeps bytes
  // above 127 from turning negative when they are widened.
  static void Type(TwwMemoDlg* Dlg, const std::string& Text) {
    for (char c : Text) Dlg->Memo->Perform(WM_CHAR, static_cast<unsigned char>(c), 0);
  }
  // The shift keys travel in the message's key data, so the result does not depend on what is held
  // down on the real keyboard.
  static void KeyDown(TwwMemoDlg* Dlg, uint16_t Key, TShiftState Shift = {}) {
    Dlg->Memo->Perform(WM_KEYDOWN, Key, ShiftStateToKeyData(Shift));
  }

  // Has to stay the first of these members: they are initialised in the order of declaration, and
  // the next three take Form as their owner.
  TForm* Form = new TForm(nullptr);
  TMemoryDataSet* Data = new TMemoryDataSet(Form);
  TDataSource* Source = new TDataSource(Form);
  TwwMemoDialog* Dialog = new TwwMemoDialog(Form);
  // What the person does with the shown form; its answer is the form's modal result.
  std::function<int(TwwMemoDlg*)> Scenario;
  TwwMemoDlg* Shown = nullptr;
  std::vector<TDialogRequest> Asked;
  int BoxAnswer = IDYES;
  TDialogAnswerer Answered;
};

TEST_F(wwMemoDialogTest, FreeLinesKeepTheEditOnlyWithOK) {
  for (int answer : {mrOk, mrCancel}) {
    // The round with OK changes the lines, so each round sets them again.
    Dialog->Lines()->SetText("one\r\ntwo");
    Scenario = [](TwwMemoDlg* Dlg) {
      EXPECT_EQ(Dlg->Memo->Lines()->Count(), 2);
      // Moves the caret to the end, so that the typed text becomes a third line.
      Dlg->Memo->SetSelStart(static_cast<int>(Dlg->Memo->Text().size()));
      Type(Dlg, "\rthree");
      return IDOK;
    };
    if (answer == mrCancel)
      Scenario = [](TwwMemoDlg* Dlg) {
        Type(Dlg, "x");
        return IDCANCEL;
      };
    EXPECT_EQ(Dialog->Execute(), answer == mrOk);
    // Text ends every line with CR LF, the last one too, although the lines were set without a
    // final line end.
    const std::string expected = answer == mrOk ? "one\r\ntwo\r\nthree\r\n" : "one\r\ntwo\r\n";
    EXPECT_EQ(Dialog->Lines()->Text(), expected);
  }
}

TEST_F(wwMemoDialogTest, AnEditableTextEnablesOKAtTheFirstChange) {
  Scenario = [](TwwMemoDlg* Dlg) {
    EXPECT_TRUE(Dlg->CancelButton()->Visible());
    EXPECT_FALSE(Dlg->OKButton()->Enabled());
    Type(Dlg, "a");
    EXPECT_TRUE(Dlg->OKButton()->Enabled());
    return IDCANCEL;
  };
  Dialog->Execute();
  // The checks inside Scenario count for nothing if it never ran, so this makes sure that the form
  // was shown.
  ASSERT_NE(Shown, nullptr);
}

TEST_F(wwMemoDialogTest, CtrlEnterAndF2CloseWithOK) {
  for (bool f2 : {false, true}) {
    Scenario = [f2](TwwMemoDlg* Dlg) {
      KeyDown(Dlg, f2 ? VK_F2 : VK_RETURN, f2 ? TShiftState{} : TShiftState{ssCtrl});
      EXPECT_EQ(Dlg->ModalResult(), mrOk);
      // Gives no answer of its own, so Execute can return true only through the modal result the
      // key has set.
      return mrNone;
    };
    EXPECT_TRUE(Dialog->Execute()) << f2;
  }
}

TEST_F(wwMemoDialogTest, EscOnAChangedTextAsksBeforeDroppingIt) {
  struct TCase {
    bool Changed;
    int Answer;
    bool Closes;
  };
  // An unchanged text closes without a question, even though the answer would have been No. A
  // changed one stays open on No and closes on Yes.
  for (const TCase c : {TCase{false, IDNO, true}, TCase{true, IDNO, false}, {true, IDYES, true}}) {
    Asked.clear();
    BoxAnswer = c.Answer;
    bool closes = false;
    Scenario = [&](TwwMemoDlg* Dlg) {
      if (c.Changed) Type(Dlg, "z");
      KeyDown(Dlg, VK_ESCAPE);
      EXPECT_EQ(Dlg->ModalResult(), mrCancel);
      // What the modal loop does with a modal result: ask whether the form may close.
      closes = Dlg->CloseQuery();
      // Ends the dialog in every case, also when CloseQuery has just refused.
      return IDCANCEL;
    };
    Dialog->Execute();
    EXPECT_EQ(closes, c.Closes) << c.Changed << c.Answer;
    if (!c.Changed) {
      EXPECT_TRUE(Asked.empty());
      continue;
    }
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, "Changes have been made!  Are you sure you wish to cancel?");
    // The low four bits of the flags hold the set of buttons; icon and default button lie above
    // them and are left out of the comparison.
    EXPECT_EQ(Asked[0].Flags & 0xF, MB_YESNO);
  }
}

TEST_F(wwMemoDialogTest, AReadOnlyBlobShowsOnlyACentredOKAndWritesNothing) {
  Bind("Notes");
  Data->FieldByName("Notes")->SetReadOnly(true);
  Scenario = [](TwwMemoDlg* Dlg) {
    TMemo* memo = Dlg->Memo;
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_EQ(memo->Lines()->Strings(1), "second line");
    EXPECT_FALSE(Dlg->CancelButton()->Visible());
    EXPECT_TRUE(Dlg->OKButton()->Visible());
    EXPECT_TRUE(Dlg->OKButton()->Enabled());
    // The button's middle lies under the memo's middle: with a memo at 6 and 280 wide, a button 80
    // wide stands at 6 + 140 - 40 = 106.
    EXPECT_EQ(Dlg->OKButton()->Left(),
              memo->Left() + memo->Width() / 2 - Dlg->OKButton()->Width() / 2);
    return IDOK;
  };
  EXPECT_TRUE(Dialog->Execute());
  EXPECT_EQ(Data->State(), dsBrowse);
}

TEST_F(wwMemoDialogTest, AReadOnlyStringFieldOpensViewOnly) {
  Bind("Name");
  Data->FieldByName("Name")->SetReadOnly(true);
  Scenario = [](TwwMemoDlg* Dlg) {
    EXPECT_TRUE(Dlg->Memo->ReadOnly());
    EXPECT_FALSE(Dlg->CancelButton()->Visible());
    // The memo gets the character directly and has to ignore it, so that OK leaves the dataset in
    // browse state and the name as it was.
    Type(Dlg, "x");
    return IDOK;
  };
  EXPECT_TRUE(Dialog->Execute());
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->FieldByName("Name")->AsString(), "Ann");
}

TEST_F(wwMemoDialogTest, OKWritesTheEditIntoTheBoundField) {
  Bind("Notes");
  Scenario = [](TwwMemoDlg* Dlg) {
    Dlg->Memo->Lines()->SetStrings(1, "changed");
    return IDOK;
  };
  EXPECT_TRUE(Dialog->Execute());
  // The dialog writes into the field but does not post, so the record stays in edit state for the
  // caller to post or cancel.
  EXPECT_EQ(Data->State(), dsEdit);
  EXPECT_EQ(Data->FieldByName("Notes")->AsString(), "first line\r\nchanged");
}

// The memo types CR LF; the field keeps the line ends it had, and gets no line end added.
TEST_F(wwMemoDialogTest, OKKeepsTheFieldsOwnLineEnds) {
  struct TCase {
    std::string Stored, Written;
  } cases[] = {
      {"first\nsecond\n", "x\ny first\nsecond\n"},
      {"first\r\nsecond", "x\r\ny first\r\nsecond"},
      {"first\rsecond", "x\ry first\rsecond"},
      {"one line", "x\r\ny one line"},
  };
  Bind("Notes");
  Scenario = [](TwwMemoDlg* Dlg) {
    // Typed at the start of the text. The new line end takes the form of those already stored, so
    // "first\rsecond" gets a lone CR; a text without any, such as "one line", gets CR LF.
    Type(Dlg, "x\ry ");
    return IDOK;
  };
  for (const TCase& c : cases) {
    Data->Edit();
    Data->FieldByName("Notes")->SetAsString(c.Stored);
    Data->Post();
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Data->FieldByName("Notes")->AsString(), c.Written) << c.Stored;
    // Posts what the dialog wrote, so that the next round's Edit starts from browse state.
    Data->Post();
  }
}

TEST_F(wwMemoDialogTest, PlacementKeepsOrSizesTheFormCentred) {
  struct TCase {
    int Left, Top, Width, Height;
  };
  // The heights differ by one pixel, which tells the two placements apart. Both are centred in the
  // work area: 1920 pixels starting at 0 give (1920 - 561) / 2 = 679 for the left edge.
  for (const TCase c : {TCase{-1, 0, 561, 395}, TCase{0, 0, 561, 396}}) {
    Dialog->DlgLeft = c.Left;
    Dialog->DlgTop = c.Top;
    TRect bounds;
    Scenario = [&bounds](TwwMemoDlg* Dlg) {
      bounds = Dlg->BoundsRect();
      return IDCANCEL;
    };
    Dialog->Execute();
    const TRect area = Screen->WorkAreaRect();
    EXPECT_EQ(bounds.Width(), c.Width) << c.Left;
    EXPECT_EQ(bounds.Height(), c.Height) << c.Left;
    EXPECT_EQ(bounds.Left, area.Left + (area.Width() - c.Width) / 2) << c.Left;
    EXPECT_EQ(bounds.Top, area.Top + (area.Height() - c.Height) / 2) << c.Left;
  }
}

TEST_F(wwMemoDialogTest, APlacementAboveZeroPutsTheFormThere) {
  Dialog->DlgLeft = 30;
  Dialog->DlgTop = 20;
  Dialog->DlgWidth = 300;
  Dialog->DlgHeight = 250;
  Scenario = [](TwwMemoDlg* Dlg) {
    // Right and bottom are 30 + 300 and 20 + 250. The memo then starts at 6, 6 and is 280 wide and
    // 250 - 6 - 19 - 53 = 172 high.
    EXPECT_EQ(Dlg->BoundsRect(), Rect(30, 20, 330, 270));
    // The memo fills the form less the frame, caption and button row.
    EXPECT_EQ(Dlg->Memo->BoundsRect(), Rect(6, 6, 6 + 280, 6 + 250 - 6 - 19 - 53));
    return IDCANCEL;
  };
  Dialog->Execute();
  ASSERT_NE(Shown, nullptr);
}

TEST_F(wwMemoDialogTest, TheSecondUserButtonAloneStandsAtFifteen) {
  Dialog->UserButton2Caption = "Spell";
  int clicks = 0;
  Dialog->OnUserButton2Click = [&clicks](TwwMemoDlg* Dlg, TMemo* Memo) {
    EXPECT_EQ(Memo, Dlg->Memo);
    ++clicks;
  };
  Scenario = [](TwwMemoDlg* Dlg) {
    EXPECT_FALSE(Dlg->UserButton1->Visible());
    EXPECT_TRUE(Dlg->UserButton2->Visible());
    EXPECT_TRUE(Dlg->UserButtonPanel->Visible());
    EXPECT_EQ(Dlg->UserButton2->Left(), 15);
    EXPECT_EQ(Dlg->UserButton2->Caption(), "Spell");
    // The panel ends 10 pixels after its only button: one 75 wide gives 15 + 75 + 10 = 100.
    EXPECT_EQ(Dlg->UserButtonPanel->Width(), 15 + Dlg->UserButton2->Width() + 10);
    EXPECT_EQ(Dlg->UserButtonPanel->Top(), Dlg->Memo->Top() + Dlg->Memo->Height() + 2);
    Dlg->UserButton2->Click();
    // A user button runs its handler but leaves the form open.
    EXPECT_EQ(Dlg->ModalResult(), mrNone);
    return IDCANCEL;
  };
  Dialog->Execute();
  EXPECT_EQ(clicks, 1);
}

TEST_F(wwMemoDialogTest, AStayOnTopCallerMakesTheFormStayOnTop) {
  for (TFormStyle style : {fsNormal, fsStayOnTop}) {
    Form->SetFormStyle(style);
    TFormStyle shownStyle = fsNormal;
    Scenario = [&shownStyle](TwwMemoDlg* Dlg) {
      // Copied while the form is shown, to be compared after ShowMemoDialog has returned.
      shownStyle = Dlg->FormStyle();
      return IDCANCEL;
    };
    ShowMemoDialog(Form, Dialog, true);
    EXPECT_EQ(shownStyle, style);
  }
}

TEST_F(wwMemoDialogTest, TheGridOpensItsMemoCellWithTheFieldsLabel) {
  Data->Open();
  Data->FieldByName("Notes")->SetDisplayLabel("Long~Notes");
  auto* grid = new TMemoCellGrid(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, 380, 200);
  grid->HandleNeeded();
  grid->SetDataSource(Source);
  // The index counts from zero, so 2 is Notes. The assertion below stops the test if another field
  // is current, since the dialog would then not be the one meant.
  grid->SetCurrentFieldIndex(2);
  ASSERT_EQ(grid->GetCurrentField(), Data->FieldByName("Notes"));
  // The grid frees its dialog once it closes, so what it was opened with is read on opening.
  bool opened = false;
  std::string openedField;
  int openedLeft = 0;
  bool cancelled = false;
  grid->OnMemoOpen = [&](TwwDBGrid*, TwwMemoDialog* D) {
    opened = true;
    openedField = D->DataField();
    openedLeft = D->DlgLeft;
  };
  grid->OnMemoClose = [&cancelled](TwwDBGrid*, bool Cancel) { cancelled = Cancel; };
  Scenario = [](TwwMemoDlg* Dlg) {
    // The "~" that breaks a title into lines is shown as a space in the caption.
    EXPECT_EQ(Dlg->Caption(), "Long Notes");
    EXPECT_EQ(Dlg->Width(), 561);
    EXPECT_EQ(Dlg->Memo->Lines()->Strings(0), "first line");
    return IDCANCEL;
  };
  grid->OpenMemoDialog();
  ASSERT_TRUE(opened);
  EXPECT_EQ(openedField, "Notes");
  // The grid asks for the centred placement with -1, the case in which the form came out 561 by
  // 395 above.
  EXPECT_EQ(openedLeft, -1);
  EXPECT_TRUE(cancelled);
}

}  // namespace
