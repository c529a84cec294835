// The rich editor opened with F2 from a data grid's rich-text cell, typed into and closed (by
// "Save and Exit", or by closing the window and answering "Yes"): the user's click on the tool
// bar right behind that acts on the record once the editor has gone, also when it reaches the
// program together with the closing (a program busy a moment, a quick user). On a desktop, with
// the X server's own keys and clicks.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dataaccess/wwDBRichEdit.h"
#include "framework/ActionToolBar.h"
#include "framework/ActnMan.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/db/DBActns.h"
#include "framework/db/DBTables.h"
#include "framework/db/DataSource.h"
#include "framework/db/Field.h"
#include "grid/wwDBGrid.h"
#include "tests/dataaccess/wwDesktopUser.h"
#include "tests/dataaccess/wwTableFixture.h"

// Qt's last: its X11 header names a type Display, which a parameter of the data layer shadows.
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace {

using namespace wwDesktopUser;

// people (ID, Name, Notes as a memo) in a data grid whose Notes cells a rich edit edits, under
// a tool bar of Post and Cancel; the editor's question is the real message box.
enum class TClosing { AnsweringYes, SaveAndExitKey };

const char* NameOf(TClosing Closing) {
  return Closing == TClosing::AnsweringYes ? "AnsweringYes" : "SaveAndExitKey";
}
void PrintTo(TClosing Closing, std::ostream* Out) { *Out << NameOf(Closing); }

class wwRichCellToolBarTest : public wwTableFixture, public testing::WithParamInterface<TClosing> {
 protected:
  void SetUp() override {
    wwTableFixture::SetUp();
    if (QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "the X server's own input needs a desktop";
    Exec("CREATE TABLE people (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Notes MEMO)");
    Exec("INSERT INTO people VALUES (1, 'Ada', 'kept'), (2, 'Ben', 'b'), (3, 'Cy', 'c')");
    People->SetDatabaseName("TESTDB");
    People->SetTableName("people");
    Source->SetDataSet(People);
    Form->SetBounds(40, 30, 640, 420);
    auto* manager = new TActionManager(Form);
    Bar->SetParent(Form);
    Bar->SetBounds(0, 0, 640, 30);
    Bar->SetActionManager(manager);
    for (TDataSetAction* action : std::vector<TDataSetAction*>{Post, Cancel}) {
      action->SetActionList(manager);
      Bar->AddAction(action);
    }
    Notes->SetName("NotesEdit");
    Notes->SetParent(Form);
    Notes->SetVisible(false);
    Notes->SetDataSource(Source);
    Notes->SetDataField("Notes");
    Grid->SetParent(Form);
    Grid->SetBounds(10, 40, 500, 300);
    Grid->ControlType()->Add("Notes;RichEdit;NotesEdit");
    Grid->SetDataSource(Source);
    People->Open();
    SetDialogAnswerer(nullptr);
    Form->Show();
    ASSERT_TRUE(TestInput::WaitUntilShown(Form));
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
  }
  void TearDown() override {
    delete Form;
    wwTableFixture::TearDown();
  }

  TPoint MiddleOf(TContainedAction* Action) { return ButtonOnScreen(Bar, Action); }
  // The user goes to Ada's notes, opens the editor with F2, types Text, closes the editor the
  // test's way and clicks the tool bar's button of Action before the program has handled the
  // closing. The window is modal: what the user does in it is done from within its loop.
  void EditThenCloseAndClick(const std::string& Text, TContainedAction* Action) {
    const TRect name = Grid->CellRect(2, 1);
    ASSERT_TRUE(XDoTool(ClickAt(OnScreen(Grid, name.Left + 5, name.Top + 5))));
    // The key goes where the keyboard is: to the form only once the window manager gave it.
    ASSERT_TRUE(TestInput::WaitUntil([this] {
      return QApplication::activeWindow() == WindowWidgetOf(Form) && Grid->Focused();
    }));
    ASSERT_TRUE(XDoTool("key Right"));
    ASSERT_TRUE(TestInput::WaitUntil([this] {
      return Grid->GetCurrentField() && Grid->GetCurrentField()->FieldName() == "Notes";
    }));
    auto typed = [this, Text] {
      TForm* editor = Notes->EditorWindow();
      return editor && Screen->ActiveForm() == editor && Notes->EditorControl()->Focused() &&
             XDoTool("type --delay 20 '" + Text + "'");
    };
    // The closing and the click are made while the program waits here, as while it is busy.
    std::vector<std::function<bool()>> steps;
    if (GetParam() == TClosing::SaveAndExitKey) {
      steps = {[this, typed, Action] {
        return typed() && XDoTool("key ctrl+s" + ClickAt(MiddleOf(Action)));
      }};
    } else {
      // "Yes" is let go and the tool bar clicked in one breath once "Yes" is seen held down: a
      // press the window manager has yet to let through freezes the pointer, and the release
      // sent behind it is then reported where the pointer went on to, away from "Yes".
      steps = {[typed] { return typed() && XDoTool("key alt+F4"); },
               [] {
                 TPoint yes;
                 return BoxButtonShown("&Yes", yes) && XDoTool(PressAt(yes));
               },
               [this, Action] {
                 return BoxButtonDown("&Yes") && XDoTool("mouseup 1" + ClickAt(MiddleOf(Action)));
               }};
    }
    TModalSteps user(std::move(steps), [this] {
      if (QGuiApplication::mouseButtons()) XDoTool("mouseup 1");
      CloseMenuAndBox();
      if (TForm* editor = Notes->EditorWindow()) editor->SetModalResult(mrOk);
    });
    ASSERT_TRUE(XDoTool("key F2"));
    ASSERT_TRUE(TestInput::WaitUntil([&] { return !Notes->EditorWindow(); }, 40000));
    ASSERT_TRUE(user.AllTaken()) << "the user's steps in the editor: " << user.Taken();
  }

  TForm* Form = new TForm(nullptr);
  TTable* People = new TTable(Form);
  TDataSource* Source = new TDataSource(Form);
  TActionToolBar* Bar = new TActionToolBar(Form);
  TDataSetPost* Post = new TDataSetPost(Form);
  TDataSetCancel* Cancel = new TDataSetCancel(Form);
  TwwDBRichEdit* Notes = new TwwDBRichEdit(Form);
  TwwDBGrid* Grid = new TwwDBGrid(Form);
};

TEST_P(wwRichCellToolBarTest, CancelClickedRightBehindTheClosingPutsTheStoredTextBack) {
  ASSERT_NO_FATAL_FAILURE(EditThenCloseAndClick("DISCARD ME", Cancel));
  EXPECT_TRUE(TestInput::WaitInLoopUntil([this] { return People->State() == dsBrowse; }));
  EXPECT_EQ(People->FieldByName("Notes")->AsString(), "kept");
  EXPECT_EQ(Scalar("SELECT Notes FROM people WHERE ID = 1"), "kept");
}

TEST_P(wwRichCellToolBarTest, PostClickedRightBehindTheClosingStoresTheText) {
  ASSERT_NO_FATAL_FAILURE(EditThenCloseAndClick("POSTED", Post));
  EXPECT_TRUE(TestInput::WaitInLoopUntil([this] { return People->State() == dsBrowse; }));
  TTable other(nullptr);
  other.SetDatabaseName("TESTDB");
  other.SetTableName("people");
  other.Open();
  EXPECT_NE(other.FieldByName("Notes")->AsString().find("POSTED"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EitherWay, wwRichCellToolBarTest,
                         testing::Values(TClosing::AnsweringYes, TClosing::SaveAndExitKey),
                         [](const testing::TestParamInfo<TClosing>& Info) {
                           return std::string(NameOf(Info.param));
                         });

}  // namespace
