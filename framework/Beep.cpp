/*
 * Counts every call atomically, even one that stays silent without a QApplication.
 */
#include "framework/Beep.h"

#include <QApplication>
#include <atomic>

namespace {
std::atomic<int> Beeps{0};
}

void Beep() {
  ++Beeps;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

int BeepCount() { return Beeps.load(); }
