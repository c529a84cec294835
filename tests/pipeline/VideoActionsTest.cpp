// The video source and video size actions, and the drop-down menus of the live page's tool
// bar.
#include <gtest/gtest.h>

#include "framework/ActionToolBar.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Clipboard.h"
#include "framework/Dialogs.h"
#include "framework/Menus.h"
#include "framework/TestInput.h"
#include "tests/pipeline/PipelineFixture.h"

namespace {

using VideoActionsTest = PipelineTest;

// One expected tool bar action with its texts. Action is a pointer to a member of the data module,
// so the tables below can be constants; Module->*Action then picks the live action inside the
// test.
struct TActionDesign {
  TAction* TDataModule1::*Action;
  const char* Caption;
  const char* Hint;
};

// The rows stand in the order in which the menu must list them, since the test compares row i with
// menu item i. Moving a row here without moving the menu entry fails the test.
const TActionDesign kVideoSourceMenu[] = {
    {&TDataModule1::ActionSourceVadoze, "Vadoze or frame grabber",
     "Vadoze or frame grabber video source. Ctrl+F5"},
    {&TDataModule1::ActionSourcePipe, "Vadoze Relay", "Vadoze relay video source. Ctrl+F6"},
    {&TDataModule1::ActionSourceDesktop, "Desktop", "Desktop video source. Ctrl+F7"},
    {&TDataModule1::ActionSourceFolder, "Hard disk directory",
     "The contents of a file directory as a video source. Ctrl+F8"},
};

// All five sizes share one hint, so only the action pointer and the caption tell a misplaced entry
// from a right one.
const TActionDesign kVideoSizeMenu[] = {
    {&TDataModule1::Action160x120, "160 x 120", "Video Window Size."},
    {&TDataModule1::Action176x144, "176 x 144", "Video Window Size."},
    {&TDataModule1::Action320x240, "320 x 240", "Video Window Size."},
    {&TDataModule1::Action352x288, "352 x 288", "Video Window Size."},
    {&TDataModule1::Action640x480, "640 x 480", "Video Window Size."},
};

const TActionDesign kVideoOptionsMenu[] = {
    {&TDataModule1::ActionFormatSetup, "Video Format", "Video Format Ctrl+T"},
    {&TDataModule1::ActionSourceSetup, "Video Source", "Video Source Ctrl+V"},
    {&TDataModule1::ActionVideoOutput, "Video Output", "Video Output Ctrl+O"},
    {&TDataModule1::ActionVideoCompression, "Video Compression", "Video Compression Ctrl+R"},
};

const TActionDesign kHttpServerMenu[] = {
    {&TDataModule1::ActionRunBrowser, "Run Browser", "Run Local Browser Ctrl+B"},
    {&TDataModule1::ActionHTTPCopyClipboard, "Copy to Clipboard",
     "Copy IP Address to Clipboard Ctrl+C"},
    {&TDataModule1::ActionSendEmail, "Send Email", "Send Email with IP address. Ctrl+A"},
};

// Finds the button of each owner action on the tool bar, then compares its child items one by one
// with the expected table: same action, same texts, and ActionManagerVadOze as the list that holds
// the action.
TEST_F(VideoActionsTest, TheToolBarOffersItsDropDownMenus) {
  struct TMenu {
    TActionDesign Owner;
    const TActionDesign* Entries;
    // Entries is a bare pointer and carries no length, so Count is written by hand. It must equal
    // the number of rows in the table: the loop below reads Entries[0] to Entries[Count - 1].
    int Count;
  };
  const TMenu menus[] = {
      {{&TDataModule1::ActionVideoOptions, "Video Options", "Options|Video Options"},
       kVideoOptionsMenu,
       4},
      {{&TDataModule1::ActionHTTPServer, "HTTP Server", ""}, kHttpServerMenu, 3},
      {{&TDataModule1::ActionVideoSource, "Video Source", "Source|Video source selection."},
       kVideoSourceMenu,
       4},
      {{&TDataModule1::ActionVideoWindowSize, "Video Window Size",
        "Video Size|Video Window Size.  Ctrl+S"},
       kVideoSizeMenu,
       5},
  };
  TActionClientItem* bar = Form->ActionToolBar2->Items();
  for (const TMenu& menu : menus) {
    // Names the menu in each failure message, as the same checks run for all four.
    SCOPED_TRACE(menu.Owner.Caption);
    TActionClientItem* owner = nullptr;
    // The buttons are matched by action and not by position, so the menus may stand anywhere on
    // the bar. With no match owner stays null.
    for (int i = 0; i < bar->Count(); ++i)
      if (bar->Items(i)->Action() == Module->*menu.Owner.Action) owner = bar->Items(i);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ((Module->*menu.Owner.Action)->Caption(), menu.Owner.Caption);
    EXPECT_EQ((Module->*menu.Owner.Action)->Hint(), menu.Owner.Hint);
    // A fatal check, so that the loop below does not ask for items the menu lacks.
    ASSERT_EQ(owner->Count(), menu.Count);
    for (int i = 0; i < menu.Count; ++i) {
      TAction* action = Module->*menu.Entries[i].Action;
      EXPECT_EQ(owner->Items(i)->Action(), action) << i;
      EXPECT_EQ(action->Caption(), menu.Entries[i].Caption);
      EXPECT_EQ(action->Hint(), menu.Entries[i].Hint);
      EXPECT_EQ(action->ActionList(), Module->ActionManagerVadOze);
    }
  }
}

// Clicks Owner's button on the live page's tool bar and picks Entry from the menu it opens;
// answers the captions the menu offered.
std::vector<std::string> ChooseFromToolBarMenu(TFormRozaz* Form, TAction* Owner,
                                               const std::string& Entry) {
  TActionClientItem* bar = Form->ActionToolBar2->Items();
  // Stays null when no item of the bar carries Owner; the helper then answers an empty list, which
  // fails the caller's comparison of captions.
  TControl* button = nullptr;
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Items(i)->Action() == Owner) button = bar->Items(i)->Control();
  if (!button) return {};
  std::vector<std::string> offered;
  // The answerer takes the place of the user and must be set before the click, because the menu is
  // asked for while Click runs. It holds references to offered and Entry, so the previous one goes
  // back before this function returns.
  TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& Request) {
    // A request that is not a pop-up menu is answered with 0 and adds no captions.
    if (Request.Kind != dkPopupMenu) return 0;
    // The answer is the command number of the item whose caption equals Entry. It stays 0 when no
    // caption fits, so a misspelt Entry chooses nothing, while the full list of captions is still
    // returned.
    uint64_t chosen = 0;
    for (int i = 0; i < Request.Menu->Items()->Count(); ++i) {
      TMenuItem* item = Request.Menu->Items()->Items(i);
      offered.push_back(item->Caption());
      if (item->Caption() == Entry) chosen = item->Command();
    }
    return static_cast<int>(chosen);
  });
  dynamic_cast<TActionToolButton*>(button)->Click();
  // From here on offered is complete, and later dialogs go to the answerer that was set before.
  SetDialogAnswerer(previous);
  return offered;
}

// Follows a choice from the menu to its effects: the option takes the new source and the form's
// caption names it after the base caption.
TEST_F(VideoActionsTest, ChoosingASourceFromTheToolBarMenuSwitchesToIt) {
  EXPECT_EQ(ChooseFromToolBarMenu(Form, Module->ActionVideoSource, "Desktop"),
            (std::vector<std::string>{"Vadoze or frame grabber", "Vadoze Relay", "Desktop",
                                      "Hard disk directory"}));
  // The test polls for the option and does not rely on the switch being done when Click returns.
  EXPECT_TRUE(
      TestInput::WaitUntil([&] { return Form->Options().Text("Video Source") == "Desktop"; }));
  EXPECT_EQ(Form->Caption(), Form->FCaptionBase + " - Desktop");
}

// With the server on, its button's menu copies the viewers' address.
TEST_F(VideoActionsTest, CopyToClipboardFromTheHttpServerMenuCopiesTheAddress) {
  // The address is set before the click, as it is the text the menu entry has to copy.
  SetOption("HTTP Temp Address", "http://cam.example:8080/");
  Module->ActionHTTPServer->SetEnabled(true);
  EXPECT_EQ(ChooseFromToolBarMenu(Form, Module->ActionHTTPServer, "Copy to Clipboard"),
            (std::vector<std::string>{"Run Browser", "Copy to Clipboard", "Send Email"}));
  EXPECT_TRUE(
      TestInput::WaitUntil([] { return Clipboard()->AsText() == "http://cam.example:8080/"; }));
  // Copying leaves 1 in the owner action's Tag.
  EXPECT_EQ(Module->ActionHTTPServer->Tag, 1);
}

}  // namespace
