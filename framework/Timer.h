#pragma once
// A component that fires OnTimer on the GUI thread every Interval milliseconds while it is
// enabled.

#include <functional>
#include <memory>

#include "framework/Component.h"

class TTimer : public TComponent {
  FW_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Writing a new interval starts the count again; 0 stops the timer.
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);

  std::function<void(TObject* Sender)> OnTimer;

 protected:
  // Fires OnTimer; runs on each tick.
  virtual void Timer();

 private:
  void UpdateTimer();

  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
  bool FEnabled = true;
  unsigned FInterval = 1000;
};
