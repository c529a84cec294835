#pragma once
// Dataset actions that name no data source, as a tool bar holds them, and the checks that a
// data-aware control hands them to its data link: Next moves the control's dataset, Post is
// enabled only while its record is edited and then posts it, and an action the control takes
// itself stays with the control.

#include <gtest/gtest.h>

#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/TestInput.h"
#include "framework/WinControl.h"
#include "framework/db/DBActns.h"
#include "framework/db/DataSet.h"

// An action that takes any target and notes the ones it ran on.
class TAnyTargetAction : public TAction {
 public:
  using TAction::TAction;
  std::vector<TObject*> Ran;
  bool HandlesTarget(TObject*) override { return true; }
  void ExecuteTarget(TObject* Target) override { Ran.push_back(Target); }
};

class DataSetActionsProbe {
 protected:
  // Control shows DataSet, which is open and has a record after the first. A windowed
  // control is focused and the actions find it as a tool bar's would; a graphic control is
  // handed them directly.
  void ExpectActionsFollow(TControl* Control, TDataSet* DataSet) {
    TAnyTargetAction own(nullptr);
    EXPECT_TRUE(Control->ExecuteAction(&own));
    EXPECT_EQ(own.Ran, std::vector<TObject*>{Control}) << "the control's own handling first";

    auto* windowed = dynamic_cast<TWinControl*>(Control);
    if (windowed) {
      windowed->SetFocus();
      // An editor the control opens in itself may take the focus.
      ASSERT_TRUE(TestInput::WaitUntil([windowed] {
        TWinControl* focused = Screen->ActiveControl();
        return focused && (focused == windowed || windowed->ContainsControl(focused));
      }));
    }
    auto run = [&](TDataSetAction* Action) {
      if (windowed) return Action->Execute();
      return Control->UpdateAction(Action) && Action->Enabled() && Control->ExecuteAction(Action);
    };
    auto enabled = [&](TDataSetAction* Action) {
      Action->SetEnabled(!Action->Enabled());
      if (windowed)
        Action->Update();
      else
        EXPECT_TRUE(Control->UpdateAction(Action));
      return Action->Enabled();
    };
    DataSet->First();
    EXPECT_TRUE(run(Next));
    EXPECT_EQ(DataSet->RecNo(), 2);
    EXPECT_FALSE(enabled(Post)) << "browsing";
    EXPECT_TRUE(run(Edit));
    EXPECT_EQ(DataSet->State(), dsEdit);
    EXPECT_TRUE(enabled(Post)) << "editing";
    EXPECT_TRUE(run(Post));
    EXPECT_EQ(DataSet->State(), dsBrowse);
  }

  TComponent ActionOwner{nullptr};
  TDataSetNext* Next = new TDataSetNext(&ActionOwner);
  TDataSetEdit* Edit = new TDataSetEdit(&ActionOwner);
  TDataSetPost* Post = new TDataSetPost(&ActionOwner);
};
