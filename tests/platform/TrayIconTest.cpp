#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/TestInput.h"
#include "platform/TrayIcon.h"

namespace {

// The off-screen desktop has no notification area; this icon acts as if it had one, so
// that what the icon does to the main form can be watched.
class TTestTrayIcon : public TTrayIcon {
 public:
  using TTrayIcon::IconMessage;
  using TTrayIcon::TTrayIcon;

 protected:
  bool TrayAvailable() const override { return true; }
};

class TrayIconTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Application->MainForm()) {
      TForm* form = nullptr;
      Application->CreateForm(form);
      form->SetBounds(60, 40, 200, 100);
    }
  }
  void SetUp() override {
    Main = Application->MainForm();
    Main->Show();
    TestInput::WaitUntilShown(Main);
    Tray.OnMinimize = [this](TObject*) { Events += "minimize "; };
    Tray.OnRestore = [this](TObject*) { Events += "restore "; };
  }
  void TearDown() override {
    SetDialogAnswerer(nullptr);
    Main->SetWindowState(wsNormal);
  }
  static void Settle() { TestInput::WaitUntilIdle(); }

  TForm* Main = nullptr;
  TTestTrayIcon Tray{nullptr};
  std::string Events;
};

TEST_F(TrayIconTest, WithoutANotificationAreaShowingTheIconFailsAndChangesNothing) {
  TTrayIcon plain(nullptr);
  plain.SetHint("Quellor VadOze");
  EXPECT_THROW(plain.SetVisible(true), EOutOfResources);
  EXPECT_FALSE(plain.Visible());
  EXPECT_FALSE(plain.Hide());
  Main->SetWindowState(wsMinimized);
  Settle();
  EXPECT_TRUE(Main->Visible()) << "no hook without the icon";
}

TEST_F(TrayIconTest, MinimisingTheShownIconsWindowHidesItAndADoubleClickBringsItBack) {
  Tray.SetVisible(true);
  EXPECT_TRUE(Tray.Hide()) << "showing the icon sets Hide";
  Main->SetWindowState(wsMinimized);
  Settle();
  EXPECT_EQ(Events, "minimize ");
  EXPECT_FALSE(Main->Visible()) << "off the task bar";

  Tray.IconMessage(imLeftClickUp);
  EXPECT_EQ(Events, "minimize ") << "a single click restores nothing";
  Tray.IconMessage(imLeftDblClick);
  Settle();
  EXPECT_EQ(Events, "minimize restore ");
  EXPECT_TRUE(Main->Visible());
  EXPECT_EQ(Main->WindowState(), wsNormal);
}

// A busy window manager may carry out the minimise that hid the window only after the icon
// has brought it back: that late minimise must not hide the window again.
TEST_F(TrayIconTest, AMinimiseThatComesJustAfterARestoreBringsTheWindowBack) {
  Tray.SetVisible(true);
  Main->SetWindowState(wsMinimized);
  ASSERT_TRUE(TestInput::WaitUntil([this] { return Events == "minimize "; }));
  Tray.IconMessage(imLeftDblClick);
  Main->SetWindowState(wsMinimized);  // the window manager's late answer
  // The answer to the change, whichever it is, comes after the window has finished changing.
  TestInput::WaitUntil([this] { return Events != "minimize restore "; });
  EXPECT_EQ(Events, "minimize restore restore ");
  EXPECT_TRUE(Main->Visible());
  EXPECT_EQ(Main->WindowState(), wsNormal);
}

TEST_F(TrayIconTest, WithoutHideTheMinimisedWindowStaysOnTheTaskBar) {
  Tray.SetVisible(true);
  Tray.SetHide(false);
  Tray.Minimize();
  Settle();
  EXPECT_EQ(Events, "minimize ") << "the window's own change is not reported again";
  EXPECT_TRUE(Main->Visible());
  EXPECT_EQ(Main->WindowState(), wsMinimized);
  Main->SetWindowState(wsNormal);  // the window manager restores it
  Settle();
  EXPECT_EQ(Events, "minimize restore ");
}

TEST_F(TrayIconTest, WithoutTheIconTheWayBackFromAMinimizeRestores) {
  Tray.Minimize();
  Settle();
  EXPECT_TRUE(Main->Visible());
  EXPECT_EQ(Main->WindowState(), wsMinimized);
  Main->SetWindowState(wsNormal);  // the user brings it back from the task bar
  Settle();
  EXPECT_EQ(Events, "minimize restore ");
  Main->SetWindowState(wsMinimized);  // the window's own minimise is not watched
  Settle();
  EXPECT_EQ(Events, "minimize restore ");
}

TEST_F(TrayIconTest, TheRightButtonOpensTheMenuAndHidingTheIconUnhooks) {
  TPopupMenu menu(nullptr);
  auto* open = new TMenuItem(&menu);
  open->SetCaption("Open");
  open->OnClick = [this](TObject*) { Tray.Restore(); };
  menu.Items()->Add(open);
  int popups = 0;
  menu.OnPopup = [&](TObject*) { ++popups; };
  Tray.SetPopupMenu(&menu);
  SetDialogAnswerer([open](const TDialogRequest& R) {
    return R.Kind == dkPopupMenu ? static_cast<int>(open->Command()) : 0;
  });
  Tray.SetVisible(true);
  Tray.IconMessage(imRightClickUp);
  Settle();
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(Events, "restore ");

  Tray.SetVisible(false);
  EXPECT_FALSE(Tray.Hide());
  Main->SetWindowState(wsMinimized);
  Settle();
  EXPECT_EQ(Events, "restore ") << "no longer hooked";
  EXPECT_TRUE(Main->Visible());
}

}  // namespace
