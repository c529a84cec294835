#pragma once
// The windowing system's widget behind a windowed control, for the platform services that
// watch a window themselves (the tray icon follows the main form being minimised).

class QWidget;
class TWinControl;

// Nil while the control has no window.
QWidget* WindowWidgetOf(const TWinControl* Control);
