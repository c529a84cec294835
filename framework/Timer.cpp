/*
 * Drives a component's OnTimer from a QTimer: each timeout runs the virtual Timer inside
 * GuardedCall, and both setters restart or stop the QTimer through UpdateTimer.
 */
#include "framework/Timer.h"

#include <QTimer>

#include "framework/Application.h"

struct TTimer::TImpl {
  QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  Application->Initialize();
  FImpl = std::make_unique<TImpl>();
  QObject::connect(&FImpl->Timer, &QTimer::timeout,
                   [this] { GuardedCall(this, [this] { Timer(); }); });
  // FEnabled and FInterval hold their defaults here, true and 1000, so a new timer starts counting
  // without any setter call.
  UpdateTimer();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  FImpl->Timer.stop();
  if (FEnabled && FInterval != 0) FImpl->Timer.start(static_cast<int>(FInterval));
}

// The handler runs from a copy, so that it may free the timer.
void TTimer::Timer() {
  if (!OnTimer) return;
  auto handler = OnTimer;
  handler(this);
}
