/*
 * Forwards each option query to the main form, keeping no state.
 */
#include "pipeline/OptionSwitches.h"

#include "shell/FormRozaz.h"

// FormRozaz must exist before the first call.
bool OptionOn(const char* Key) { return FormRozaz->OptionChecked(Key); }
