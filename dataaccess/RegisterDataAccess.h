#pragma once
// The one place where this library hands itself to the floors below it: the inspector's
// record finder, lookup text and picture masks, and the class registry's data-aware rich
// edit and lookup combo, which the data grid and the inspector make by name. A program or
// test program that links the library calls it once before showing a grid or an inspector.
// Each dataset wrapper and lookup combo calls it when made, so that their searches and lookup
// fields find records in a program that did not. A routine is handed down only where none is
// registered: a finder (or lookup text or picture mask routine) the program registered itself,
// before or after, is kept.

void RegisterDataAccess();
