#pragma once
// Internal to the framework: the items chosen in a menu are clicked once the menu has closed
// and the code that opened it has returned, on the event loop's next round.

// Clicks at once the items chosen and not yet clicked, in the order chosen: for a modal loop
// about to end, whose form (and menus with it) its caller may free before that next round.
void ClickChosenMenuItems();
