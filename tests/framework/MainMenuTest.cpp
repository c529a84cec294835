// A form's main menu: its bar, the drop-down of a pressed entry, and shortcut keys; and the
// status bar's panels.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Canvas.h"
#include "framework/Dialogs.h"
#include "framework/Form.h"
#include "framework/Keyboard.h"
#include "framework/MainMenuBar.h"
#include "framework/Menus.h"
#include "framework/Panel.h"
#include "framework/StatusBar.h"
#include "framework/TestInput.h"
#include "framework/TestKeyInput.h"

namespace {

// The form gets two top entries, File over Save and Edit over Undo, and an alTop panel whose
// position shows where the bar ends. Edit and Undo both carry Ctrl+Z, which the shortcut test
// needs to see which of two matches is clicked.
class MainMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(50, 50, 300, 200);
    Menu = new TMainMenu(Form.get());
    File = Add(Menu->Items(), "&File", 0);
    Save = Add(File, "&Save", scCtrl | 'S');
    Edit = Add(Menu->Items(), "&Edit", scCtrl | 'Z');
    Undo = Add(Edit, "&Undo", scCtrl | 'Z');
    Form->SetMenu(Menu);
    Panel = new TPanel(Form.get());
    Panel->SetAlign(alTop);
    Panel->SetParent(Form.get());
  }
  void TearDown() override { SetDialogAnswerer(Previous); }

  TMenuItem* Add(TMenuItem* Parent, const std::string& Caption, TShortCut Key) {
    auto* item = new TMenuItem(Form.get());
    item->SetCaption(Caption);
    item->SetShortCut(Key);
    // A click appends the caption and a semicolon, so Clicked records the order and number of
    // clicks as well as the items.
    item->OnClick = [this](TObject* Sender) {
      Clicked += static_cast<TMenuItem*>(Sender)->Caption() + ";";
    };
    Parent->Add(item);
    return item;
  }

  // Owns the menu, the items and the panel, which are created with the form as owner, so TearDown
  // must not delete the raw pointers below.
  std::unique_ptr<TForm> Form;
  TMainMenu* Menu = nullptr;
  TMenuItem *File = nullptr, *Save = nullptr, *Edit = nullptr, *Undo = nullptr;
  TPanel* Panel = nullptr;
  std::string Clicked;
  TDialogAnswerer Previous;
};

TEST_F(MainMenuTest, TheBarStandsAboveTheFormsControlsAndDropsThePressedEntrysItems) {
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntilShown(Form.get()));
  ASSERT_NE(Form->MenuBar(), nullptr);
  EXPECT_EQ(Panel->Top(), TMainMenuBar::BarHeight);
  std::string shown;
  // Plays the user: for a popup it notes the items offered and returns Undo's command as the
  // choice, and for other requests it returns 0. It captures a local by reference, so it must not
  // stay installed after this test.
  Previous = SetDialogAnswerer([&shown, this](const TDialogRequest& Request) {
    if (Request.Kind != dkPopupMenu) return 0;
    TMenuItem* items = Request.Menu->ShownItems();
    for (int i = 0; i < items->Count(); ++i) shown += items->Items(i)->Caption() + ";";
    return static_cast<int>(Undo->Command());
  });
  const TRect entry = Form->MenuBar()->EntryRect(Edit);
  TestInput::MouseClick(Form->MenuBar(), entry.Left + 3, entry.Top + 3);
  // Edit's click comes first and Undo's follows from the choice in the drop-down, which can arrive
  // later, hence the wait.
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Clicked == "&Edit;&Undo;"; })) << Clicked;
  EXPECT_EQ(shown, "&Undo;");
}

TEST_F(MainMenuTest, AShortcutClicksTheFirstShownEnabledItemAndIsUsedUp) {
  Form->Show();
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
  TestInput::KeyPress(Form.get(), 'S', {ssCtrl});
  EXPECT_EQ(Clicked, "&Save;");
  Clicked.clear();
  TestInput::KeyPress(Form.get(), 'Z', {ssCtrl});
  // Clicked holds a single entry although Undo has the same key: the search stops at the first
  // match.
  EXPECT_EQ(Clicked, "&Edit;") << "the parent comes first";
  Clicked.clear();
  Save->SetEnabled(false);
  TestInput::KeyPress(Form.get(), 'S', {ssCtrl});
  EXPECT_EQ(Clicked, "");
  EXPECT_EQ(ShortCutToText(scCtrl | 'S'), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(VK_F3), "F3");
}

TEST_F(MainMenuTest, AFreedMenuTakesItsBarAlong) {
  delete Menu;
  EXPECT_EQ(Form->Menu(), nullptr);
  EXPECT_EQ(Form->MenuBar(), nullptr);
}

TEST(StatusBarTest, PanelsStandSideBySideAndTheLastTakesTheRest) {
  Application->Initialize();
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 100);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  for (int width : {100, 40, 40}) bar->Panels()->Add()->SetWidth(width);
  bar->Panels()->Items(0)->SetBevel(pbNone);
  EXPECT_EQ(bar->Top() + bar->Height(), form.ClientHeight());
  EXPECT_EQ(bar->PanelRect(1).Left, 100);
  // The widths add up to 180, yet the last panel reaches to 2 pixels short of the client edge; its
  // own width of 40 does not limit it.
  EXPECT_EQ(bar->PanelRect(2).Right, form.ClientWidth() - 2);
  form.Show();
  // A lowered panel's top edge is shadow; a panel without a bevel has none.
  auto shot = TestInput::Grab(bar);
  // Panel 1 starts at x 100, so x 110 lies in it, while x 10 lies in panel 0, whose bevel is
  // pbNone.
  EXPECT_EQ(shot->Canvas()->Pixels(110, 2), ColorToRGB(clBtnShadow));
  EXPECT_EQ(shot->Canvas()->Pixels(10, 2), ColorToRGB(clBtnFace));
  EXPECT_THROW(bar->Panels()->Items(3), EListError);
}

}  // namespace
