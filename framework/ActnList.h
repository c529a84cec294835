#pragma once
// Actions: named commands with a caption, hint, image, checked, enabled and visible state
// that tool bars and menus show and run. An action list groups actions and names the image
// list their ImageIndex points into. Controls that show an action hear of every change of
// it through a change listener.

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

  // Runs the action when it is enabled: OnUpdate first, then the auto-check, then
  // OnExecute. Answers whether OnExecute ran.
  virtual bool Execute();
  // Fires OnUpdate (the handler sets the state the action shows); answers whether it ran.
  virtual bool Update();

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
