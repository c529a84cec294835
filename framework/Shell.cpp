#include "framework/Shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "framework/SysUtils.h"

std::function<bool(const std::string& Verb, const std::string& File)> ShellExecuteHook;

bool ShellExecute(TWinControl* Owner, const std::string& Verb, const std::string& File,
                  int ShowCmd) {
  if (ShellExecuteHook) return ShellExecuteHook(Verb, File);
  if (!SameText(Verb, "OPEN") || File.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(File)));
}
