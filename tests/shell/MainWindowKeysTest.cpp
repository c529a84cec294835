/*
 * Sends key presses to the shown main window and checks what they set off: actions, buttons, page
 * changes, hiding, and the keys that still reach the focused control. SetUp gives the listed
 * actions and three buttons handlers that add their names to Log instead of doing the real work,
 * so one string tells what ran and in which order. A plus after a name means that the action was
 * checked, or the button down, at that moment. Presses are followed by a wait until the program is
 * idle, so Log is complete when it is compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controls/fcButtonGroup.h"
#include "controls/fcImageButton.h"
#include "controls/fcShapeButton.h"
#include "controls/fcStatusBar.h"
#include "controls/fcStatusPanel.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Keyboard.h"
#include "framework/PageControl.h"
#include "framework/Shell.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorEdit.h"
#include "platform/ProgramFolder.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

class MainWindowKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateMainWindow();
    for (const char* name :
         {"ActionSourceFolder", "ActionGamers", "ActionMovie", "ActionCycleFile", "ActionFirstFile",
          "ActionMark", "ActionExit", "ActionSendEmail", "ActionSendEmailInstant",
          "ActionHTTPServer", "ActionHTTPCopyClipboard", "ActionBack", "ActionFirstImage"})
      AddAction(name);
    // These states are part of the key table below: a key whose action is disabled must leave Log
    // empty.
    FindAction("ActionGamers")->SetEnabled(false);
    FindAction("ActionMovie")->SetEnabled(true);      // as a connected driver leaves it
    FindAction("ActionCycleFile")->SetVisible(true);  // as the folder source shows it
    FindAction("ActionHTTPServer")->SetEnabled(false);
    // The three are of different button classes, so each is cast to the common base to fit one
    // list.
    for (TfcCustomBitBtn* button : {static_cast<TfcCustomBitBtn*>(FormRozaz->fcShapeBtnFtp),
                                    static_cast<TfcCustomBitBtn*>(FormRozaz->fcShapeBtnMotion),
                                    static_cast<TfcCustomBitBtn*>(FormRozaz->fcImageBtnHide)})
      button->OnClick = [this, button](TObject*) {
        // Down() is read while the click runs, so Log holds the state the button has in its
        // handler.
        Log += button->Name() + (button->Down() ? "+ " : " ");
      };
    FormRozaz->fcShapeBtnMotion->SetEnabled(false);
    ShellExecuteHook = [this](const std::string& Verb, const std::string& File) {
      Opened.push_back(Verb + " " + File);
      return true;
    };
    ShowMainWindow();
  }
  void TearDown() override {
    ShellExecuteHook = nullptr;
    FreeMainWindow();
  }
  // The data module's own action where it has one; a stand-in for an action not built yet.
  void AddAction(const char* Name) {
    TAction* action = FindAction(Name);
    if (!action) {
      // Owned by the data module, the action is found by FindAction like the built-in ones and is
      // freed together with the module.
      action = new TAction(DataModule1);
      action->SetName(Name);
    }
    // Also replaces the handler of an action the data module already has, so that a key press
    // cannot send mail or close the program during the test.
    action->OnExecute = [this, action](TObject*) {
      Log += action->Name() + (action->Checked() ? "+ " : " ");
    };
  }
  // Gives null when there is no component of that name or when it is not an action; AddAction
  // relies on this.
  static TAction* FindAction(const char* Name) {
    return dynamic_cast<TAction*>(DataModule1->FindComponent(Name));
  }
  // Aims at the options inspector rather than the form, so the window has to pick its shortcuts
  // out of keys meant for a child control.
  void Press(uint16_t Key, TShiftState Shift = {}) {
    TestInput::KeyPress(FormRozaz->InspectorOptions, Key, Shift);
    TestInput::WaitUntilIdle();
  }

  std::string Log;
  std::vector<std::string> Opened;
};

TEST_F(MainWindowKeysTest, EachPageDecodesItsKeysIntoItsActionsAndButtons) {
  // The values index the titles array below, so both must keep the same order.
  enum TPage { VadOze, Album, Image };
  const struct {
    TPage Page;
    uint16_t Key;
    TShiftState Shift;
    const char* Log;
    bool Expanded;  // the options' expand button flipped
  } table[] = {
      {VadOze, VK_F9, {}, "", true},
      {VadOze, VK_F9, {ssCtrl, ssShift}, "", true},
      {VadOze, VK_F8, {}, "fcImageBtnHide ", false},
      {VadOze, VK_F8, {ssCtrl}, "ActionSourceFolder ", false},
      {VadOze, 'F', {ssCtrl}, "fcShapeBtnFtp+ ", false},
      {VadOze, 'F', {}, "", false},
      {VadOze, 'D', {ssCtrl}, "", false},  // motion button disabled
      {VadOze, 'G', {ssCtrl}, "", false},  // gamer view disabled
      {VadOze, 'M', {ssCtrl}, "ActionMovie+ ", false},
      {VadOze, 'C', {ssCtrl}, "", false},  // web server off
      {VadOze, 'N', {ssCtrl}, "ActionSendEmailInstant ", false},
      {VadOze, 'A', {ssCtrl}, "ActionSendEmail ", false},
      {VadOze, 'W', {ssCtrl}, "ActionMark+ ", false},
      {VadOze, 'W', {ssCtrl, ssAlt}, "", false},
      {VadOze, 'X', {ssAlt}, "ActionExit ", false},
      {VadOze, 'Y', {ssShift}, "ActionCycleFile+ ", false},
      {VadOze, VK_HOME, {ssCtrl}, "ActionFirstFile ", false},
      {Album, 'B', {ssCtrl, ssAlt}, "ActionBack ", false},
      {Album, 'B', {ssCtrl}, "", false},
      {Album, VK_F9, {}, "", false},
      {Image, VK_HOME, {}, "ActionFirstImage ", false},
      {Image, VK_F9, {}, "", false},
  };
  // The image page takes keys only while the selected file exists, so a real file is made for the
  // whole table.
  const std::string file = ProgramFolder() + "keys-test-image.jpg";
  std::ofstream(file) << "x";
  TfcShapeBtn* titles[] = {FormRozaz->fcButtonGroupTitlefcShapeBtnVadOze,
                           FormRozaz->fcButtonGroupTitlefcShapeBtnAlbum,
                           FormRozaz->fcButtonGroupTitlefcShapeBtnImage};
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(1, static_cast<char>(row.Key)) + " " + row.Log);
    // Pressing the title button selects the page whose keys are to be decoded.
    titles[row.Page]->SetDown(true);
    FormRozaz->FAlbumFile = file;
    // Button and checkable actions start each row off. The plus expected for Ctrl+F or Ctrl+M
    // therefore comes from that row's own press and not from an earlier one.
    FormRozaz->fcShapeBtnFtp->SetDown(false);
    for (const char* name : {"ActionMovie", "ActionMark", "ActionCycleFile"})
      FindAction(name)->SetChecked(false);
    Log.clear();
    // The expand handler flips Tag, so a changed value shows that F9 reached it, although it
    // writes nothing to Log.
    const int tag = FormRozaz->fcImageBtnExpand->Tag;
    Press(row.Key, row.Shift);
    EXPECT_EQ(Log, row.Log);
    EXPECT_EQ(FormRozaz->fcImageBtnExpand->Tag != tag, row.Expanded);
  }
  // Without an existing selected file the image page takes no key.
  FormRozaz->FAlbumFile = file + ".gone";
  Log.clear();
  Press(VK_HOME);
  EXPECT_EQ(Log, "");
  std::remove(file.c_str());
}

// Home and Y both depend on ActionCycleFile being visible. ActionFirstFile is left alone, yet Home
// must not run it here.
TEST_F(MainWindowKeysTest, CycleKeysNeedTheDirectorySourceNavigationShown) {
  FindAction("ActionCycleFile")->SetVisible(false);
  Press(VK_HOME);
  Press('Y');
  EXPECT_EQ(Log, "");
}

TEST_F(MainWindowKeysTest, AltLettersSwitchThePageAndAltMHidesTheWindow) {
  FormRozaz->PageControl1->SetActivePage(FormRozaz->TabSheetImage);
  FormRozaz->fcButtonGroupTitlefcShapeBtnImage->SetDown(true);
  // Ctrl+W alone runs ActionMark, as the table above shows. With Alt held as well, the press has
  // to switch the page and nothing else.
  Press('W', {ssAlt, ssCtrl});
  EXPECT_TRUE(FormRozaz->fcButtonGroupTitlefcShapeBtnVadOze->Down());
  EXPECT_EQ(FormRozaz->PageControl1->ActivePage(), FormRozaz->TabSheetVadOze);
  EXPECT_EQ(Log, "");  // the watermark stays as it was
  Press('A', {ssAlt});
  EXPECT_TRUE(FormRozaz->fcButtonGroupTitlefcShapeBtnAlbum->Down());
  // The title buttons act as a radio group, so the page button that was down must have come up.
  EXPECT_FALSE(FormRozaz->fcButtonGroupTitlefcShapeBtnVadOze->Down());
  Press('M', {ssAlt});
  EXPECT_TRUE(FormRozaz->FMinimized);   // gone to the tray
  EXPECT_FALSE(FormRozaz->FComposing);  // and still running
}

TEST_F(MainWindowKeysTest, TakenKeysNeverReachTheFocusedInspector) {
  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  inspector->SetFocus();
  TestInput::WaitUntil([&] { return inspector->Focused(); });
  ASSERT_TRUE(inspector->Focused());
  std::vector<uint16_t> seen;
  // Records what gets through to the inspector. A key that the window takes for itself must be
  // absent from this list.
  inspector->OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { seen.push_back(Key); };
  Press(VK_DOWN);
  Press(VK_DOWN);
  // A heading row: no editor, the inspector itself holds the focus.
  inspector->SetActiveItem(inspector->FindItemByTagString("Preferences"));
  // Kept to show that Home does not move the current row, as it could if the inspector received
  // it.
  TwwInspectorItem* active = inspector->ActiveItem();
  ASSERT_NE(active, nullptr);
  Press(VK_HOME);  // the directory source's navigation is shown: steps the source
  EXPECT_EQ(inspector->ActiveItem(), active);
  Press(VK_F9);
  // Only the two Down presses arrived; Home and F9 were both taken before they got here.
  EXPECT_EQ(seen, (std::vector<uint16_t>{VK_DOWN, VK_DOWN}));
  EXPECT_EQ(Log, "ActionFirstFile ");
  Press(VK_F1);  // help, and the inspector still sees F1
  EXPECT_EQ(seen.back(), VK_F1);
}

TEST_F(MainWindowKeysTest, AnOpenTextEditorKeepsItsEditingKeysAndTheOtherShortcutsStillWork) {
  TwwDataInspector* inspector = FormRozaz->InspectorOptions;
  inspector->SetFocus();
  inspector->SetActiveItem(inspector->FindItemByTagString("HTTP Server Send Email To"));
  TwwDataInspectorEdit* editor = inspector->InplaceEditor();
  ASSERT_TRUE(TestInput::WaitUntil([&] { return editor && editor->Focused(); }));
  const std::string text = editor->Text();
  // Position 2 must be neither the start nor the end of the text, so that Home and End both have
  // to move the caret. With 10 characters the caret goes to 0, then 10, then 9.
  ASSERT_GT(text.size(), 3u);
  editor->SetSelStart(2);
  editor->SetSelLength(0);
  // Sends to the editor itself, unlike Press, which sends to the inspector around it.
  auto pressInEditor = [&](uint16_t Key, TShiftState Shift = {}) {
    TestInput::KeyPress(editor, Key, Shift);
    TestInput::WaitUntilIdle();
  };
  pressInEditor(VK_HOME);
  EXPECT_EQ(editor->SelStart(), 0);
  pressInEditor(VK_END);
  EXPECT_EQ(editor->SelStart(), static_cast<int>(text.size()));
  pressInEditor(VK_LEFT);
  EXPECT_EQ(editor->SelStart(), static_cast<int>(text.size()) - 1);
  // Outside an editor Ctrl+A runs ActionSendEmail. Here it must select the text, which also
  // prepares the next step.
  pressInEditor('A', {ssCtrl});
  EXPECT_EQ(editor->SelLength(), static_cast<int>(text.size()));
  // With everything selected, the letter replaces the whole text; it is lower case because Shift
  // is not held.
  pressInEditor('Y');
  EXPECT_EQ(editor->Text(), "y");
  EXPECT_EQ(Log, "");  // no mail, no step of the folder source, no cycling
  // Neither key edits text, so both still work as the window's shortcuts while the editor has the
  // focus.
  pressInEditor('F', {ssCtrl});
  pressInEditor(VK_F8);
  EXPECT_EQ(Log, "fcShapeBtnFtp+ fcImageBtnHide ");
}

TEST_F(MainWindowKeysTest, HelpOpensTheProgramFoldersHelpFileOrSaysItIsMissing) {
  const std::string help = ProgramFolder() + "vz.htm";
  // A help file left in the program folder would make the first half of the test open it.
  std::remove(help.c_str());
  Press(VK_F1);
  EXPECT_TRUE(Opened.empty());
  TfcStatusPanel* panel = FormRozaz->fcStatusBar1->Panels()->PanelByName("Panel0");
  EXPECT_EQ(panel->Style(), psTextOnly);
  EXPECT_EQ(panel->Text(), "  Help file not found: " + help);
  std::ofstream(help) << "help";
  // Calls the handler directly this time; the key's way to it was covered by the first press.
  FormRozaz->ActionHelpExecute(nullptr);
  std::remove(help.c_str());
  // One entry in all: the press without a file opened nothing, and the second call opened the file
  // once.
  EXPECT_EQ(Opened, std::vector<std::string>{"open " + help});
}

}  // namespace
