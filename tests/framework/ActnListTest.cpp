#include <gtest/gtest.h>

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/DataModule.h"
#include "framework/TestInput.h"
#include "framework/Timer.h"
#include "framework/internal/ControlWindow.h"

namespace {

class ActnListTest : public ::testing::Test {
 protected:
  TAction* Add(int GroupIndex = 0, bool AutoCheck = true) {
    auto* action = new TAction(&Owner);
    action->SetActionList(&List);
    action->SetGroupIndex(GroupIndex);
    action->SetAutoCheck(AutoCheck);
    action->OnExecute = [this, action](TObject* Sender) {
      Runs.emplace_back(action, action->Checked());
      EXPECT_EQ(Sender, action);
    };
    return action;
  }

  TComponent Owner{nullptr};
  TActionList List{nullptr};
  std::vector<std::pair<TAction*, bool>> Runs;
};

TEST_F(ActnListTest, AutoCheckFlipsBeforeTheHandlerAndADisabledActionDoesNotRun) {
  TAction* effects = Add();
  EXPECT_TRUE(effects->Execute());
  EXPECT_TRUE(effects->Execute());
  effects->SetEnabled(false);
  EXPECT_FALSE(effects->Execute());
  EXPECT_EQ(Runs, (std::vector<std::pair<TAction*, bool>>{{effects, true}, {effects, false}}));
  TAction plain(nullptr);
  EXPECT_FALSE(plain.Execute()) << "no handler";
}

TEST_F(ActnListTest, ActionsOfOneGroupAreCheckedOneAtATime) {
  TAction* icon = Add(1);
  TAction* list = Add(1);
  TAction* report = Add(1);
  TAction* other = Add(0);
  report->SetChecked(true);
  other->SetChecked(true);
  icon->Execute();
  EXPECT_TRUE(icon->Checked());
  EXPECT_FALSE(report->Checked());
  EXPECT_TRUE(other->Checked()) << "no group";
  icon->Execute();
  EXPECT_TRUE(icon->Checked()) << "executing the checked one of a group keeps it checked";
  list->SetChecked(true);
  EXPECT_FALSE(icon->Checked());
}

TEST_F(ActnListTest, ListenersHearChangesOnlyAndFreedActionsLeaveTheList) {
  TAction* action = Add();
  int heard = 0;
  action->AddChangeListener(this, [&] { ++heard; });
  action->SetCaption("Gamer");
  action->SetCaption("Gamer");
  action->SetVisible(false);
  action->SetImageIndex(3);
  action->SetHint("Gamer|Gamer view. Ctrl+G");
  EXPECT_EQ(heard, 4);
  action->RemoveChangeListener(this);
  action->SetChecked(true);
  EXPECT_EQ(heard, 4);
  ASSERT_EQ(List.ActionCount(), 1);
  delete action;
  EXPECT_EQ(List.ActionCount(), 0);
}

// The event loop waits for events (as the program's message loop does) until Done answers
// true; a timer makes sure it wakes up.
bool RunLoopUntil(const std::function<bool()>& Done) {
  TTimer ticker(nullptr);
  ticker.SetInterval(5);
  int ticks = 0;
  ticker.OnTimer = [&](TObject*) { ++ticks; };
  RunModalLoop([&] { return Done() || ticks > 200; });
  return Done();
}

TEST_F(ActnListTest, UpdateHandlersRunWhenTheApplicationIsIdle) {
  TAction* back = Add(0, false);
  bool allowed = false;
  back->OnUpdate = [&](TObject*) { back->SetEnabled(allowed); };
  EXPECT_TRUE(RunLoopUntil([&] { return !back->Enabled(); }));
  allowed = true;
  EXPECT_TRUE(RunLoopUntil([&] { return back->Enabled(); }));
}

TEST(DataModuleTest, CreateFormFiresOnCreateAndLeavesTheMainFormAlone) {
  struct TModule : TDataModule {
    explicit TModule(TComponent* AOwner) : TDataModule(AOwner) {
      Timer = new TComponent(this);
      OnCreate = [this](TObject*) { SawTimer = Timer != nullptr; };
    }
    TComponent* Timer = nullptr;
    bool SawTimer = false;
  };
  TModule* module = nullptr;
  TForm* before = Application->MainForm();
  Application->CreateForm(module);
  EXPECT_TRUE(module->SawTimer);
  EXPECT_EQ(Application->MainForm(), before);
  EXPECT_EQ(module->Owner(), Application);
  int destroyed = 0;
  module->OnDestroy = [&](TObject*) { ++destroyed; };
  module->DoDestroy();
  delete module;
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
