#pragma once
// Components: persistent objects with an owner that frees them, a name, a tag, a
// loading state and notifications about components that come and go.

#include <string>
#include <vector>

#include "framework/Persistent.h"
#include "framework/Set.h"

class TContainedAction;

enum TOperation { opInsert, opRemove };

enum TComponentStateItem { csLoading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

class TComponent : public TPersistent {
  FW_CLASS(TComponent, TPersistent)
 public:
  // The new component is owned by AOwner (when given) and freed with it.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // Raises EListError for an index outside 0..ComponentCount-1.
  TComponent* Components(int Index) const;
  int ComponentIndex() const;

  // Takes AComponent over from its previous owner; this component and those it owns
  // hear opInsert.
  void InsertComponent(TComponent* AComponent);
  // Releases AComponent without freeing it; this component and those it owns hear opRemove.
  void RemoveComponent(TComponent* AComponent);
  // Finds an owned component by name, ignoring case; nil when there is none.
  TComponent* FindComponent(const std::string& AName) const;

  const std::string& Name() const { return FName; }
  // Raises EComponentError when another component of the same owner has the name.
  virtual void SetName(const std::string& NewName);
  int Tag = 0;

  TComponentState ComponentState() const { return FComponentState; }

  // Marks the component as being read; EndLoading ends it through Loaded.
  void BeginLoading();
  void EndLoading();
  // Puts the component and those it owns into design mode (a form designer's view of them),
  // or takes them out of it.
  void SetDesigning(bool Value);

  // An owner marks its components destroying before it frees them. A derived destructor
  // that must see the mark, or must outlive its owned components, calls these first.
  void Destroying() { FComponentState.Include(csDestroying); }
  void DestroyComponents();

  // AComponent will tell this component (opRemove) when it is freed, and the other way round.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // An action looking for its target is offered to components in turn: one that the action
  // takes as its target runs it (or has it update the state it shows) and answers true.
  // Data-aware controls offer it to their data link next.
  virtual bool ExecuteAction(TContainedAction* Action);
  virtual bool UpdateAction(TContainedAction* Action);

 protected:
  virtual void Loaded();
  // Forwards to every owned component; overrides call the base.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::string FName;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};
