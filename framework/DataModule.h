#pragma once
// The data module: a container of non-visual components (timers, actions, menus, network
// components) that is no form. The application creates it with CreateForm like a form,
// but it never becomes the main form and shows nothing.

#include "framework/Component.h"
#include "framework/Control.h"

class TDataModule : public TComponent {
  FW_CLASS(TDataModule, TComponent)
 public:
  explicit TDataModule(TComponent* AOwner);
  // Fires OnDestroy unless DoDestroy already did.
  ~TDataModule() override;

  // Fires OnCreate; the creator calls it once the module is built (CreateForm does).
  void DoCreate();
  // Fires OnDestroy once; a module whose handler uses its own members calls it from its
  // destructor.
  void DoDestroy();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 private:
  bool FDestroyFired = false;
};
