#pragma once
// State put back at the end of a scope, however the scope is left: a busy flag cleared, a
// lock let go, an update level lowered. The action runs while an exception may be unwinding,
// so it must not throw.

#include <utility>

template <typename F>
class TScopeExit {
 public:
  explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
  ~TScopeExit() {
    if (FArmed) FAction();
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

  // The scope ended the way that needs nothing put back.
  void Dismiss() { FArmed = false; }

 private:
  F FAction;
  bool FArmed = true;
};

template <typename F>
TScopeExit(F) -> TScopeExit<F>;

// A flag set for the length of a scope and cleared when the scope ends.
class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};
