#pragma once
// Actions: named commands with a caption, hint, image, checked, enabled and visible state
// that tool bars and menus show and run. An action list groups actions and names the image
// list their ImageIndex points into. Controls that show an action hear of every change of
// it through a change listener. An action without a handler works on a target: the one it
// names itself, or else the first of the active form's focused control, that control's
// parents and the form that takes it (TComponent::ExecuteAction and UpdateAction).

#include <functional>
#include <vector>

#include "framework/Component.h"
#include "framework/Control.h"

class TCustomImageList;
class TCustomActionList;
class TActionLink;

class TContainedAction : public TComponent {
  FW_CLASS(TContainedAction, TComponent)
 public:
  explicit TContainedAction(TComponent* AOwner);
  // Leaves its action list.
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* Value);
  // The place in the action list; -1 outside one.
  int Index() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // The part before "|" is the tooltip, the part after it the status-line text.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  bool Checked() const { return FChecked; }
  // Checking an action of a GroupIndex other than 0 unchecks the others of its group in
  // the same action list.
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // Execute flips Checked (in a group: only to checked) before OnExecute runs.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);

  // Runs the action when it is enabled: Update first, then the auto-check, then OnExecute,
  // or without one the action on its target. Answers whether either ran.
  virtual bool Execute();
  // Fires OnUpdate (the handler sets the state the action shows), or without one updates the
  // action for its target. Answers whether either ran.
  virtual bool Update();

  // Whether Target is something the action works on; ExecuteTarget runs it there and
  // UpdateTarget sets the state it shows for it.
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void ExecuteTarget(TObject* Target) {}
  virtual void UpdateTarget(TObject* Target) {}
  // The target the action names itself; nil for one that follows the focus.
  virtual TObject* FixedTarget() const { return nullptr; }
  // Runs the action on Target (Run), or updates it for Target, when it takes Target; answers
  // whether it did.
  bool OfferTarget(TObject* Target, bool Run);

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  // Listener is called after every change of what the action shows; Key removes it again.
  void AddChangeListener(const void* Key, std::function<void()> Listener);
  void RemoveChangeListener(const void* Key);

 protected:
  void Changed();

 private:
  friend class TCustomActionList;
  friend class TActionLink;
  TCustomActionList* FActionList = nullptr;
  std::string FCaption;
  std::string FHint;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  int FImageIndex = -1;
  bool FAutoCheck = false;
  int FGroupIndex = 0;
  std::vector<std::pair<const void*, std::function<void()>>> FListeners;
  std::vector<TActionLink*> FLinks;
};

// A client's tie to an action: Change runs after every change of the action. A freed
// action lets its links go (their Action becomes nil); a freed link leaves its action.
class TActionLink : public TObject {
  FW_CLASS(TActionLink, TObject)
 public:
  explicit TActionLink(TObject* AClient) : FClient(AClient) {}
  ~TActionLink() override { SetAction(nullptr); }

  TContainedAction* Action() const { return FAction; }
  void SetAction(TContainedAction* Value);
  TNotifyEvent OnChange;

 protected:
  // Fires OnChange with the action.
  virtual void Change();
  TObject* FClient;

 private:
  friend class TContainedAction;
  TContainedAction* FAction = nullptr;
};

class TCustomAction : public TContainedAction {
  FW_CLASS(TCustomAction, TContainedAction)
 public:
  using TContainedAction::TContainedAction;
};

class TAction : public TCustomAction {
  FW_CLASS(TAction, TCustomAction)
 public:
  using TCustomAction::TCustomAction;
};

class TCustomActionList : public TComponent {
  FW_CLASS(TCustomActionList, TComponent)
 public:
  explicit TCustomActionList(TComponent* AOwner);
  // The actions stay (their owner frees them); they only leave the list.
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  // Raises EListError for an index outside 0..ActionCount-1.
  TContainedAction* Actions(int Index) const;
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);

  // Runs OnUpdate of every action. The application does this whenever it has nothing
  // else to do, for every action list there is.
  void UpdateActions();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> FActions;
  TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
  FW_CLASS(TActionList, TCustomActionList)
 public:
  using TCustomActionList::TCustomActionList;
};
