// The application's right-to-left layout: what the desktop and the command line ask for, and
// how a change reaches the forms and Qt.
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/internal/QtApplication.h"

namespace {

bool PlatformIsRightToLeft() {
  const auto& arguments = ProgramArguments();
  if (std::find(arguments.begin() + 1, arguments.end(), "-reverse") != arguments.end()) return true;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
      QGuiApplication::layoutDirection() == Qt::RightToLeft)
    return true;
  return QLocale::system().textDirection() == Qt::RightToLeft;
}

}  // namespace

TBiDiMode TApplication::BiDiMode() const {
  if (FBiDiMode < 0) FBiDiMode = PlatformIsRightToLeft() ? bdRightToLeft : bdLeftToRight;
  return static_cast<TBiDiMode>(FBiDiMode);
}

void TApplication::SetBiDiMode(TBiDiMode Value) {
  if (Value == BiDiMode()) return;
  FBiDiMode = Value;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setLayoutDirection(Value == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  for (int i = 0; i < Screen->FormCount(); ++i)
    Screen->Forms(i)->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}
