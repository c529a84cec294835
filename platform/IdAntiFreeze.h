#pragma once
// The anti-freeze component. While an active one exists, a blocking call of a network
// component made on the GUI thread keeps that thread processing messages (timers, input,
// painting) until the call returns, so the window stays alive during a transfer. The one
// created last is the one in force; freeing it ends the pumping.

#include <atomic>

#include "framework/Component.h"

class TIdAntiFreeze : public TComponent {
  FW_CLASS(TIdAntiFreeze, TComponent)
 public:
  explicit TIdAntiFreeze(TComponent* AOwner);
  ~TIdAntiFreeze() override;

  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }

  // Whether a blocking call on the GUI thread processes messages while it waits.
  static bool Pumping();

 private:
  std::atomic<bool> FActive{true};
};
