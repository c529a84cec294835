/*
 * Tracks the most recently constructed instance in an atomic pointer, from which Pumping answers.
 */
#include "platform/IdAntiFreeze.h"

namespace {

std::atomic<TIdAntiFreeze*> InForce{nullptr};

}  // namespace

TIdAntiFreeze::TIdAntiFreeze(TComponent* AOwner) : TComponent(AOwner) { InForce = this; }

TIdAntiFreeze::~TIdAntiFreeze() {
  TIdAntiFreeze* self = this;
  // Clears the pointer only if it still names this object; a newer instance stays in force.
  InForce.compare_exchange_strong(self, nullptr);
}

bool TIdAntiFreeze::Pumping() {
  TIdAntiFreeze* antiFreeze = InForce;
  return antiFreeze && antiFreeze->Active();
}
