#pragma once
// The default beep that answers refused input.

// Sounds the default beep (when an application with a display exists) and counts it.
void Beep();
// How many beeps sounded in this process, so that a test can see one happen.
int BeepCount();
