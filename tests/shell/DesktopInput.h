#pragma once
// A user's input through the X server's own input, for the tests that run once more on a
// desktop with a window manager (scripts/on-desktop.sh): it reaches a window where the window
// manager shows it.

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "framework/Application.h"
#include "framework/WindowWidget.h"
#include "shell/FormRozaz.h"

// Whether the windows are on an X server with a window manager, not on the off-screen platform.
inline bool OnDesktop() {
  Application->Initialize();
  return QGuiApplication::platformName() != "offscreen";
}

inline bool XDoTool(const std::string& Arguments) {
  return std::system(("xdotool " + Arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Where the X server shows the point (X, Y) of the main window's inside; Y may be above it, on
// the title bar.
inline std::string OnMainWindow(int X, int Y) {
  const QPoint p = WindowWidgetOf(FormRozaz)->mapToGlobal(QPoint(X, Y));
  return std::to_string(p.x()) + " " + std::to_string(p.y());
}

// A double click on the main window's title bar, as a user maximises the window.
inline bool DoubleClickTitleBar() {
  return XDoTool("mousemove --sync " + OnMainWindow(200, -8) + " click --repeat 2 --delay 80 1");
}
