/*
 * Keeps actions, the lists that hold them and the controls or links that show them in step.
 * Setters that alter what an action shows end in Changed, which tells the listeners and then the
 * links. Before the GUI thread blocks for events, the live lists update their actions, so that
 * OnUpdate can refresh their state. Execute updates once more, then runs the handler; without one,
 * the action goes to its fixed target or along the focused control's parents up to the active
 * form.
 */
#include "framework/ActnList.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <algorithm>

#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/ImageList.h"

namespace {

std::vector<TCustomActionList*>& LiveLists() {
  // A local static is built at first use, so a list made during static initialisation finds it
  // ready.
  static std::vector<TCustomActionList*> lists;
  return lists;
}

// Every action list is updated when the GUI thread is about to wait for events, as the
// state an action shows is computed by its OnUpdate.
void UpdateAllLists() {
  static bool running = false;
  // An OnUpdate handler may run an event loop of its own, which would bring the idle hook back
  // here.
  if (running) return;
  running = true;
  std::vector<TCustomActionList*> lists = LiveLists();
  for (TCustomActionList* list : lists) {
    auto& live = LiveLists();
    // The walk is over a copy, as an update may create or destroy lists; the copied pointer is
    // merely compared until it is found alive.
    if (std::find(live.begin(), live.end(), list) == live.end()) continue;
    GuardedCall(list, [list] { list->UpdateActions(); });
  }
  running = false;
}

void HookIdle() {
  static QAbstractEventDispatcher* hooked = nullptr;
  Application->Initialize();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // A second list finds the same dispatcher and stops here; connecting again would update the
  // lists twice per wait.
  if (!dispatcher || dispatcher == hooked) return;
  hooked = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { UpdateAllLists(); });
}

// Offers Action to its fixed target, or else to the active form's focused control, that
// control's parents and the form in turn. Run executes it there, otherwise it is updated.
bool DispatchToTarget(TContainedAction* Action, bool Run) {
  // A fixed target decides alone: when it refuses, the focused control is not tried.
  if (TObject* target = Action->FixedTarget()) return Action->OfferTarget(target, Run);
  TCustomForm* form = Screen->ActiveForm();
  if (!form) return false;
  auto offer = [Action, Run](TComponent* Component) {
    return Run ? Component->ExecuteAction(Action) : Component->UpdateAction(Action);
  };
  // The loop stops short of the form, which is offered the action once, at the end, also when no
  // control is active.
  for (TControl* control = form->ActiveControl(); control && control != form;
       control = control->Parent())
    if (offer(control)) return true;
  return offer(form);
}

}  // namespace

TContainedAction::TContainedAction(TComponent* AOwner) : TComponent(AOwner) {}

TContainedAction::~TContainedAction() {
  // Cleared directly, since SetAction would erase from FLinks during the loop. With the links
  // gone, the Changed inside SetActionList no longer reaches them.
  for (TActionLink* link : FLinks) link->FAction = nullptr;
  FLinks.clear();
  SetActionList(nullptr);
}

void TActionLink::SetAction(TContainedAction* Value) {
  if (Value == FAction) return;
  if (FAction) std::erase(FAction->FLinks, this);
  FAction = Value;
  if (FAction) FAction->FLinks.push_back(this);
}

void TActionLink::Change() {
  if (OnChange) OnChange(FAction);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList) {
    auto& actions = FActionList->FActions;
    // Relies on FActionList being set exactly while this action stands in that list's FActions.
    actions.erase(std::find(actions.begin(), actions.end(), this));
    FActionList->RemoveFreeNotification(this);
  }
  FActionList = Value;
  if (FActionList) {
    FActionList->FActions.push_back(this);
    FActionList->FreeNotification(this);
  }
  Changed();
}

int TContainedAction::Index() const {
  if (!FActionList) return -1;
  const auto& actions = FActionList->FActions;
  return static_cast<int>(std::find(actions.begin(), actions.end(), this) - actions.begin());
}

void TContainedAction::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TContainedAction::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  Changed();
}

void TContainedAction::SetChecked(bool Value) {
  if (Value == FChecked) return;
  // Set before the others are cleared. Those calls pass false, so they go no further through the
  // group. Checking A while B of the same group is checked tells B's change first, then A's.
  FChecked = Value;
  if (Value && FGroupIndex != 0 && FActionList) {
    for (TContainedAction* other : FActionList->FActions)
      if (other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
  }
  Changed();
}

void TContainedAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed();
}

void TContainedAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TContainedAction::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed();
}

void TContainedAction::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // Joining a group with a checked action already in it leaves only that one checked.
  if (FChecked) {
    // Cleared first, or SetChecked(true) would return at once as unchanged.
    FChecked = false;
    SetChecked(true);
  }
}

bool TContainedAction::Update() {
  if (!OnUpdate) return DispatchToTarget(this, false);
  auto handler = OnUpdate;
  handler(this);
  return true;
}

bool TContainedAction::Execute() {
  // Brings FEnabled up to date before it is tested.
  Update();
  if (!FEnabled) return false;
  // An ungrouped action toggles, while a checked one in a group stays checked, as a radio button
  // does.
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  if (!OnExecute) return DispatchToTarget(this, true);
  // The handler runs from a copy, so that it may free the action.
  auto handler = OnExecute;
  handler(this);
  return true;
}

bool TContainedAction::OfferTarget(TObject* Target, bool Run) {
  if (!HandlesTarget(Target)) return false;
  if (Run)
    ExecuteTarget(Target);
  else
    UpdateTarget(Target);
  return true;
}

void TContainedAction::AddChangeListener(const void* Key, std::function<void()> Listener) {
  RemoveChangeListener(Key);
  FListeners.emplace_back(Key, std::move(Listener));
}

void TContainedAction::RemoveChangeListener(const void* Key) {
  std::erase_if(FListeners, [Key](const auto& entry) { return entry.first == Key; });
}

// A listener or link may remove itself or others while the change is told.
void TContainedAction::Changed() {
  auto listeners = FListeners;
  for (auto& [key, listener] : listeners) {
    bool stillThere = std::any_of(FListeners.begin(), FListeners.end(),
                                  [key = key](const auto& entry) { return entry.first == key; });
    if (stillThere) listener();
  }
  std::vector<TActionLink*> links = FLinks;
  for (TActionLink* link : links)
    if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->Change();
}

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
  HookIdle();
  LiveLists().push_back(this);
}

TCustomActionList::~TCustomActionList() {
  // Taken out first, so that idle updates no longer find this list. Each SetActionList(nullptr)
  // then removes the last action, which ends the loop.
  std::erase(LiveLists(), this);
  while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  if (Index < 0 || Index >= ActionCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FActions[static_cast<size_t>(Index)];
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  // The pictures come from this list, so whatever shows the actions has to measure and draw again.
  for (TContainedAction* action : std::vector<TContainedAction*>(FActions)) action->Changed();
}

void TCustomActionList::UpdateActions() {
  for (TContainedAction* action : std::vector<TContainedAction*>(FActions)) {
    if (std::find(FActions.begin(), FActions.end(), action) != FActions.end()) action->Update();
  }
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (auto* action = dynamic_cast<TContainedAction*>(AComponent)) {
    // Both ends of the tie are cut directly, without SetActionList and the Changed it would send.
    std::erase(FActions, action);
    if (action->FActionList == this) action->FActionList = nullptr;
  }
}
