/*
 * Checks the shell's actions on the real data module and main window: their design state, the
 * binding of catalogue handlers to inspector rows, and what Exit and Help do when triggered. Tests
 * without a message loop build the window with CreateMainWindow and end with FreeMainWindow. The
 * exit tests run the loop in a death-test child, where ExitThroughTheLoop fires the trigger from a
 * timer and turns the outcome into an exit code. DataModule1, FormRozaz and ShellExecuteHook are
 * process-wide, so the tests work on shared objects.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/Keyboard.h"
#include "framework/Menus.h"
#include "framework/Shell.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"
#include "framework/Timer.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"
#include "shell/OptionCatalogue.h"
#include "tests/shell/MainWindowFixture.h"

namespace fs = std::filesystem;

namespace {

// Process id and Name together keep folders of test processes running side by side apart; clearing
// first drops what an earlier process with the same id left.
fs::path TestFolder(const std::string& Name) {
  fs::path folder =
      fs::temp_directory_path() / ("vadoze-actions-" + std::to_string(::getpid()) + "-" + Name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(ShellActionsTest, TheShellsActionsHaveTheirDesignStateOnTheVideoToolBar) {
  CreateMainWindow();
  const struct {
    // A member pointer, resolved against DataModule1 in the loop, lets one row check both the
    // field and the component registered under Name.
    TAction* TDataModule1::*Action;
    const char* Name;
    const char* Caption;
    const char* Hint;
    int ImageIndex;
    bool AutoCheck, Enabled, Visible;
  } table[] = {
      {&TDataModule1::ActionExit, "ActionExit", "Exit", "Exit|Exit. Alt+X", -1, false, true, true},
      {&TDataModule1::ActionHelp, "ActionHelp", "Help", "Help|Help. F1", -1, false, true, true},
      {&TDataModule1::ActionGamers, "ActionGamers", "Gamer", "", -1, true, true, true},
      {&TDataModule1::ActionButtons, "ActionButtons", "Hide buttons", "", -1, true, true, false},
      {&TDataModule1::ActionFullScreen, "ActionFullScreen", "Full Screen",
       "Full screen|Full Screen View. Ctrl+J", 234, true, true, false},
      {&TDataModule1::ActionEffects, "ActionEffects", "Image Effects",
       "Effects|Image Effects. Ctrl+E", 222, true, true, true},
      {&TDataModule1::ActionMark, "ActionMark", "Watermark", "Watermark|Watermark. Ctrl+W", 199,
       true, true, true},
      {&TDataModule1::ActionLastSaved, "ActionLastSaved", "Last Saved",
       "Last saved|Last Saved. Ctrl+L", 87, true, false, true},
  };
  // Membership is what counts here, not the order of the tool bar's entries, so a set is enough.
  std::set<TContainedAction*> onToolBar;
  TActionClientItem* entries = FormRozaz->ActionToolBar2->Items();
  for (int i = 0; i < entries->Count(); ++i) onToolBar.insert(entries->Items(i)->Action());
  for (const auto& row : table) {
    TAction* action = DataModule1->*row.Action;
    // Fatal, because the lines below dereference the action.
    ASSERT_NE(action, nullptr) << row.Name;
    EXPECT_EQ(DataModule1->FindComponent(row.Name), action);
    EXPECT_EQ(action->ActionList(), DataModule1->ActionManagerVadOze) << row.Name;
    EXPECT_EQ(action->Caption(), row.Caption);
    EXPECT_EQ(action->Hint(), row.Hint) << row.Name;
    EXPECT_EQ(action->ImageIndex(), row.ImageIndex) << row.Name;
    EXPECT_EQ(action->AutoCheck(), row.AutoCheck) << row.Name;
    EXPECT_EQ(action->Enabled(), row.Enabled) << row.Name;
    EXPECT_EQ(action->Visible(), row.Visible) << row.Name;
    EXPECT_FALSE(action->Checked()) << row.Name;
    EXPECT_TRUE(onToolBar.count(action)) << row.Name;
  }
  FreeMainWindow();
}

// Every handler the catalogue names is found, so that no row's change goes unheard; a row
// without a handler gets none.
TEST(ShellActionsTest, EveryHandlerTheCatalogueNamesIsBoundToItsRow) {
  CreateMainWindow();
  for (auto [inspector, rows] :
       {std::pair{FormRozaz->InspectorOptions, &OptionsCatalogue()},
        std::pair{FormRozaz->InspectorImageEffects, &ImageEffectsCatalogue()}}) {
    TwwInspectorTree& tree = inspector->Tree();
    // Items and catalogue rows are walked in step, so the tree has to list its items in catalogue
    // order; a tree that runs out early fails the null check.
    TwwInspectorItem* item = tree.GetFirstItem(false);
    for (const TOptionRow& row : *rows) {
      ASSERT_NE(item, nullptr);
      // Comparing presence both ways catches a named handler left unbound as well as one bound to
      // a row that names none.
      EXPECT_EQ(static_cast<bool>(item->OnItemChanged), !row.Handler.empty())
          << row.TagString << ": " << row.Handler;
      item = tree.GetNextItem(item, false, false);
    }
  }
  FreeMainWindow();
}

// Runs the program's message loop with the real data module and window, in a process of
// its own (the loop ends once), and lets Exit act once the loop runs. The process ends with
// 0 when the loop ended with the settings written into the program folder.
[[noreturn]] void ExitThroughTheLoop(const std::string& Name, const std::function<void()>& Exit) {
  const fs::path folder = TestFolder(Name);
  Application->CreateForm(DataModule1);
  Application->CreateForm(FormRozaz);
  // Settings and history are redirected before the loop starts, so that the exit writes the vz.ini
  // that is read back below.
  FormRozaz->FSettingsFolder = folder.string() + "/";
  FormRozaz->InspectorOptions->FindItemByTagString("Log File")
      ->SetEditText((folder / "vz.log").string());
  TTimer starter(nullptr);
  starter.SetInterval(50);
  starter.OnTimer = [&](TObject*) {
    // Switched off before Exit acts, so that a further tick during a slow exit cannot trigger it
    // again.
    starter.SetEnabled(false);
    Exit();
  };
  starter.SetEnabled(true);
  TTimer bound(nullptr);  // a loop that does not end fails the test instead of hanging it
  bound.SetInterval(20000);
  // Code 2 tells a loop that hung for 20 seconds from one that ended without saved settings, which
  // gives 1.
  bound.OnTimer = [](TObject*) { std::_Exit(2); };
  bound.SetEnabled(true);
  Application->Run();
  std::ifstream ini(folder / "vz.ini");
  // A missing vz.ini leaves the stream unopened and the text empty, so it counts as not saved.
  std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  const bool saved = text.find("[Options]") != std::string::npos;
  fs::remove_all(folder);
  // Leaves without running static destructors or exit handlers, so the code is decided here alone;
  // the folder has to be removed before this.
  std::_Exit(saved ? 0 : 1);
}

// Alt+X reaches the exit action's own handler: the marker shows that the action ran it.
TEST(ShellActionsDeathTest, AltXRunsTheExitActionAndEndsTheLoopWithTheSettingsSaved) {
  // In this style the child starts the test program afresh instead of going on from a fork, so it
  // has an application and window of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitThroughTheLoop("alt-x",
                                 [] {
                                   TAction* exit = DataModule1->ActionExit;
                                   // The old handler is copied into the capture before the
                                   // assignment takes place, so the wrapper calls that handler and
                                   // not itself.
                                   exit->OnExecute = [bound = exit->OnExecute](TObject* Sender) {
                                     std::fputs("exit action ran\n", stderr);
                                     bound(Sender);
                                   };
                                   // Sent to the inspector rather than the form, so the shortcut
                                   // must also work from a control inside the window.
                                   TestInput::KeyPress(FormRozaz->InspectorOptions, 'X', {ssAlt});
                                 }),
              ::testing::ExitedWithCode(0), "exit action ran");
}

TEST(ShellActionsDeathTest, TheTrayMenusExitEndsTheLoopWithTheSettingsSaved) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The empty pattern matches whatever the child prints, so exit code 0 alone decides.
  EXPECT_EXIT(ExitThroughTheLoop("tray-exit", [] { DataModule1->MenuItemExit->Click(); }),
              ::testing::ExitedWithCode(0), "");
}

TEST(ShellActionsTest, F1RunsTheHelpActionWhichOpensTheProgramFoldersHelpFile) {
  const fs::path folder = TestFolder("help");
  std::ofstream(folder / "vz.htm") << "help";
  CreateMainWindow();
  FormRozaz->FSettingsFolder = folder.string() + "/";
  std::vector<std::string> opened;
  // Records the request in place of opening a browser. It refers to a local, so it is cleared
  // before the test returns.
  ShellExecuteHook = [&](const std::string& Verb, const std::string& File) {
    opened.push_back(Verb + " " + File);
    return true;
  };
  int runs = 0;
  TAction* help = DataModule1->ActionHelp;
  // Counting around the original handler shows that F1 went through the action, while the handler
  // still does its work.
  help->OnExecute = [&runs, bound = help->OnExecute](TObject* Sender) {
    ++runs;
    bound(Sender);
  };
  FormRozaz->Show();
  TestInput::KeyPress(FormRozaz->InspectorOptions, VK_F1);
  TestInput::WaitUntil([&] { return !opened.empty(); });
  ShellExecuteHook = nullptr;
  FreeMainWindow();
  fs::remove_all(folder);
  EXPECT_EQ(runs, 1);
  // Comparing the whole list also rules out a second opening.
  EXPECT_EQ(opened, std::vector<std::string>{"open " + (folder / "vz.htm").string()});
}

}  // namespace
