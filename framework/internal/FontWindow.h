#pragma once
// Internal to the framework: the font dialog's own window, which Execute shows when no
// answerer stands in for it.

class TFont;

// The platform's font chooser with a colour button below it (WithColor), as one modal
// window starting from Font; true when the user confirmed, Font then holding the choice.
bool RunFontWindow(TFont* Font, bool WithColor);
