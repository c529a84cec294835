#pragma once
// A listener through which a picture or a control tells others that it changed.

#include <functional>

#include "framework/Object.h"

class TfcChangeLink : public TObject {
  FW_CLASS(TfcChangeLink, TObject)
 public:
  // Each fires its event with Sender when the event is assigned.
  virtual void Change();
  virtual void StateChange();
  virtual void AfterLoad();

  std::function<void(TObject* Sender)> OnChange;
  std::function<void(TObject* Sender)> OnStateChange;
  std::function<void(TObject* Sender)> OnAfterLoad;
  // Set by the notifier just before it calls one of the three operations.
  TObject* Sender = nullptr;
};
