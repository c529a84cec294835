#include "framework/internal/QtApplication.h"

#include <QApplication>
#include <cstdlib>

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "vadoze";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}
