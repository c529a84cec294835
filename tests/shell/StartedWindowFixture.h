#pragma once
// The main window made and started as the program starts it, on a program folder of the
// test's own with a settings file of the test's lines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/TestInput.h"
#include "inspector/wwDataInspector.h"
#include "inspector/wwInspectorItem.h"
#include "shell/FormRozaz.h"
#include "tests/TestFiles.h"
#include "tests/shell/MainWindowFixture.h"

class StartedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("vadoze-started-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override {
    FreeMainWindow();
    std::filesystem::remove_all(Folder);
  }
  // Lines are settings of [Options]; the window is shown, as no notification area is there.
  void Start(const std::string& Lines = "") {
    WriteFile(Folder / "vz.ini", "[Options]\r\nShow VadOze icon in system tray=False\r\n" + Lines);
    CreateMainWindow();
    FormRozaz->FSettingsFolder = Folder.string() + "/";
    Option("Log File")->SetEditText((Folder / "vz.log").string());
    FormRozaz->DoCreate();
    SettleShown();
  }
  // A window that start-up shows is met once it is on the screen, where a window manager
  // puts it; one that start-up keeps hidden, once what start-up posted has run.
  static void SettleShown() {
    if (FormRozaz->Visible())
      EXPECT_TRUE(TestInput::WaitUntilShown(FormRozaz));
    else
      Settle();
  }
  static TwwInspectorItem* Option(const char* Key) {
    return FormRozaz->InspectorOptions->FindItemByTagString(Key);
  }
  static std::string Text(const char* Key) { return Option(Key)->EditText(); }
  static void Settle() { TestInput::WaitUntilIdle(); }

  std::filesystem::path Folder;
};
