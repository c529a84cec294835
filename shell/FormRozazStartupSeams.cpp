// Routines that start-up and the option handlers run whose work belongs to parts of the program
// not built yet. Each body moves to its own folder when that part is built, and this file goes
// when it is empty.

#include "shell/FormRozaz.h"

// Filled by the full-screen view and screen-saver mode.
void TFormRozaz::InspectorOptionsItems13Items2ItemChanged(TwwDataInspector*, TwwInspectorItem*,
                                                          std::string) {}
void TFormRozaz::ActionFullScreenExecute(TObject* /*Sender*/) {}
