/*
 * Checks actions apart from any button or menu: running and checking them, groups, change
 * listeners, idle updates and the search for a target when an action has no handler. Most tests
 * run an action and compare what its handler or target methods noted. The target tests need a real
 * form with the focus in a nested control, because the search starts there and climbs through the
 * parents. The last test covers the creation and destruction of a data module.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/ActnList.h"
#include "framework/Application.h"
#include "framework/DataModule.h"
#include "framework/Form.h"
#include "framework/TestInput.h"

namespace {

// Owner frees the actions. It is declared before List and so destroyed after it, which means the
// actions are still alive when the list goes.
class ActnListTest : public ::testing::Test {
 protected:
  TAction* Add(int GroupIndex = 0, bool AutoCheck = true) {
    auto* action = new TAction(&Owner);
    action->SetActionList(&List);
    action->SetGroupIndex(GroupIndex);
    action->SetAutoCheck(AutoCheck);
    action->OnExecute = [this, action](TObject* Sender) {
      // The checked state is noted as the handler sees it, which shows whether the flip came
      // before the call.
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
  // The first run sees the action checked, the second unchecked; the refused third leaves no
  // entry.
  EXPECT_EQ(Runs, (std::vector<std::pair<TAction*, bool>>{{effects, true}, {effects, false}}));
  TAction plain(nullptr);
  EXPECT_FALSE(plain.Execute()) << "no handler";
}

TEST_F(ActnListTest, ActionsOfOneGroupAreCheckedOneAtATime) {
  TAction* icon = Add(1);
  TAction* list = Add(1);
  TAction* report = Add(1);
  // Group 0 means no group, so this one keeps its check whatever the others do.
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
  // Caption, visibility, image and hint make four; setting the same caption again is not a change.
  EXPECT_EQ(heard, 4);
  action->RemoveChangeListener(this);
  action->SetChecked(true);
  EXPECT_EQ(heard, 4);
  ASSERT_EQ(List.ActionCount(), 1);
  delete action;
  EXPECT_EQ(List.ActionCount(), 0);
}

TEST_F(ActnListTest, UpdateHandlersRunWhenTheApplicationIsIdle) {
  TAction* back = Add(0, false);
  bool allowed = false;
  // The handler copies the flag into the action. Nothing in the test calls Update, so the state
  // can only follow the flag through the application's loop.
  back->OnUpdate = [&](TObject*) { back->SetEnabled(allowed); };
  EXPECT_TRUE(TestInput::WaitInLoopUntil([&] { return !back->Enabled(); }));
  allowed = true;
  EXPECT_TRUE(TestInput::WaitInLoopUntil([&] { return back->Enabled(); }));
}

// An action without a handler that takes the objects in Takes as its targets (or only Fixed,
// when set) and notes where it ran and was updated.
class TTargetAction : public TAction {
 public:
  using TAction::TAction;
  std::vector<TObject*> Takes;
  TObject* Fixed = nullptr;
  std::vector<TObject*> Ran;
  std::vector<TObject*> Updated;

  // Refuses whatever is not listed, which makes the search go on to the next candidate.
  bool HandlesTarget(TObject* Target) override {
    return std::find(Takes.begin(), Takes.end(), Target) != Takes.end();
  }
  void ExecuteTarget(TObject* Target) override { Ran.push_back(Target); }
  void UpdateTarget(TObject* Target) override { Updated.push_back(Target); }
  TObject* FixedTarget() const override { return Fixed; }
};

// Inner lies in Panel, which lies in the form; Beside lies directly in the form. With the focus in
// Inner, the parents to climb are Panel and then the form, and Beside is not on that way. The form
// owns the controls and frees them.
class ActionTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(60, 40, 300, 160);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, 200, 100);
    Inner->SetParent(Panel);
    Inner->SetBounds(10, 10, 60, 40);
    Inner->SetTabStop(true);
    Beside->SetParent(Form);
    Beside->SetBounds(210, 0, 60, 40);
    Beside->SetTabStop(true);
    Form->Show();
    TestInput::WaitUntilShown(Form);
    // The focus is set only once the form is active, since the tests start their search from it.
    ASSERT_TRUE(TestInput::WaitUntil([this] { return Form->Active(); }));
    Inner->SetFocus();
  }
  void TearDown() override { delete Form; }

  TForm* Form = new TForm(nullptr);
  TCustomControl* Panel = new TCustomControl(Form);
  TCustomControl* Inner = new TCustomControl(Form);
  TCustomControl* Beside = new TCustomControl(Form);
  TTargetAction Action{nullptr};
};

TEST_F(ActionTargetTest, TheFocusedControlThenItsParentsThenTheFormAreOfferedTheAction) {
  struct Case {
    std::vector<TObject*> takes;
    TObject* target;
  };
  // In the second row Inner refuses and Panel takes the action before the form is asked. In the
  // last row only Beside would take it, but it is never offered, so both calls answer false.
  for (const Case& c : std::vector<Case>{{{Inner, Panel, Form}, Inner},
                                         {{Beside, Panel, Form}, Panel},
                                         {{Beside, Form}, Form},
                                         {{Beside}, nullptr}}) {
    Action.Takes = c.takes;
    Action.Ran.clear();
    Action.Updated.clear();
    std::vector<TObject*> ran;
    if (c.target) ran.push_back(c.target);
    // Update notes the target once and the Execute after it once more, so a found target appears
    // twice in Updated and once in Ran.
    EXPECT_EQ(Action.Update(), c.target != nullptr);
    EXPECT_EQ(Action.Execute(), c.target != nullptr);
    EXPECT_EQ(Action.Ran, ran);
    std::vector<TObject*> updated = ran;
    if (c.target) updated.push_back(c.target);  // Execute updates first
    EXPECT_EQ(Action.Updated, updated);
  }
}

TEST_F(ActionTargetTest, AFixedTargetOrAHandlerTakesTheActionWhereverTheFocusIs) {
  Action.Takes = {Inner, Beside};
  Action.Fixed = Beside;
  EXPECT_TRUE(Action.Execute());
  EXPECT_EQ(Action.Ran, std::vector<TObject*>{Beside});
  // Inner has the focus and would accept, yet the fixed target Beside is the only one asked.
  Action.Takes = {Inner};
  EXPECT_FALSE(Action.Execute()) << "a fixed target that refuses it is not passed over";
  EXPECT_EQ(Action.Ran.size(), 1u);

  Action.Fixed = nullptr;
  Action.Updated.clear();
  int handled = 0;
  // With handlers set, no target is run or updated: Ran keeps its single entry from above. The
  // empty OnUpdate is enough to keep UpdateTarget from being called.
  Action.OnExecute = [&](TObject*) { ++handled; };
  Action.OnUpdate = [&](TObject*) {};
  EXPECT_TRUE(Action.Execute());
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Action.Ran.size(), 1u);
  EXPECT_TRUE(Action.Updated.empty());
}

TEST(DataModuleTest, CreateFormFiresOnCreateAndLeavesTheMainFormAlone) {
  struct TModule : TDataModule {
    explicit TModule(TComponent* AOwner) : TDataModule(AOwner) {
      Timer = new TComponent(this);
      // Set inside the constructor, this is heard only if OnCreate fires after that point.
      OnCreate = [this](TObject*) { SawTimer = Timer != nullptr; };
    }
    TComponent* Timer = nullptr;
    bool SawTimer = false;
  };
  TModule* module = nullptr;
  // Compared with its earlier value, as a main form may or may not exist by now.
  TForm* before = Application->MainForm();
  Application->CreateForm(module);
  EXPECT_TRUE(module->SawTimer);
  EXPECT_EQ(Application->MainForm(), before);
  EXPECT_EQ(module->Owner(), Application);
  int destroyed = 0;
  module->OnDestroy = [&](TObject*) { ++destroyed; };
  // The event fires once in all, though the module is destroyed explicitly and then deleted.
  module->DoDestroy();
  delete module;
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
