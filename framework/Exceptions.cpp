/*
 * Throws EAbort, which unwinds to the nearest handler that takes it.
 */
#include "framework/Exceptions.h"

void Abort() { throw EAbort("Operation aborted"); }
