/*
 * Passes Sender as it stands at the call; an unassigned event is skipped.
 */
#include "imaging/fcChangeLink.h"

void TfcChangeLink::Change() {
  if (OnChange) OnChange(Sender);
}

void TfcChangeLink::StateChange() {
  if (OnStateChange) OnStateChange(Sender);
}

void TfcChangeLink::AfterLoad() {
  if (OnAfterLoad) OnAfterLoad(Sender);
}
