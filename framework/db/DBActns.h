#pragma once
// Dataset actions: the standard First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel
// and Refresh commands of a tool bar or menu. One that names a DataSource works on its
// dataset; one that names none works on the dataset of the focused data-aware control (its
// data link takes it). Each is enabled only where its command makes sense (Next not at the
// end, Post only while editing or inserting), and disabled while it has no dataset at all.

#include <string>

#include "framework/ActnList.h"

class TDataSet;
class TDataSource;

class TDataSetAction : public TAction {
  FW_CLASS(TDataSetAction, TAction)
 public:
  ~TDataSetAction() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);

  // A data source with a dataset: DataSource itself when one is named, else any.
  bool HandlesTarget(TObject* Target) override;
  TObject* FixedTarget() const override;
  // Without an OnUpdate and without a target the action is disabled.
  bool Update() override;
  // Runs the action's command on the target's dataset.
  void ExecuteTarget(TObject* Target) override;
  // Enables the action where its command makes sense for the target's dataset.
  void UpdateTarget(TObject* Target) override;

 protected:
  // A command of the dataset (First, Post, ...) and the rule saying when it makes sense.
  using TCommand = void (TDataSet::*)();
  using TEnabledRule = bool (*)(const TDataSet& DataSet);
  TDataSetAction(TComponent* AOwner, const std::string& Caption, TCommand Command,
                 TEnabledRule EnabledRule);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSource* FDataSource = nullptr;
  TCommand FCommand;
  TEnabledRule FEnabledRule;
};

class TDataSetFirst : public TDataSetAction {
  FW_CLASS(TDataSetFirst, TDataSetAction)
 public:
  explicit TDataSetFirst(TComponent* AOwner);
};

class TDataSetPrior : public TDataSetAction {
  FW_CLASS(TDataSetPrior, TDataSetAction)
 public:
  explicit TDataSetPrior(TComponent* AOwner);
};

class TDataSetNext : public TDataSetAction {
  FW_CLASS(TDataSetNext, TDataSetAction)
 public:
  explicit TDataSetNext(TComponent* AOwner);
};

class TDataSetLast : public TDataSetAction {
  FW_CLASS(TDataSetLast, TDataSetAction)
 public:
  explicit TDataSetLast(TComponent* AOwner);
};

class TDataSetInsert : public TDataSetAction {
  FW_CLASS(TDataSetInsert, TDataSetAction)
 public:
  explicit TDataSetInsert(TComponent* AOwner);
};

class TDataSetDelete : public TDataSetAction {
  FW_CLASS(TDataSetDelete, TDataSetAction)
 public:
  explicit TDataSetDelete(TComponent* AOwner);
};

class TDataSetEdit : public TDataSetAction {
  FW_CLASS(TDataSetEdit, TDataSetAction)
 public:
  explicit TDataSetEdit(TComponent* AOwner);
};

class TDataSetPost : public TDataSetAction {
  FW_CLASS(TDataSetPost, TDataSetAction)
 public:
  explicit TDataSetPost(TComponent* AOwner);
};

class TDataSetCancel : public TDataSetAction {
  FW_CLASS(TDataSetCancel, TDataSetAction)
 public:
  explicit TDataSetCancel(TComponent* AOwner);
};

class TDataSetRefresh : public TDataSetAction {
  FW_CLASS(TDataSetRefresh, TDataSetAction)
 public:
  explicit TDataSetRefresh(TComponent* AOwner);
};
