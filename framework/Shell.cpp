#include "framework/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include "framework/Application.h"
#include "framework/SysUtils.h"

std::function<bool(const std::string& Verb, const std::string& File)> ShellExecuteHook;

bool ShellExecute(TWinControl* Owner, const std::string& Verb, const std::string& File,
                  int ShowCmd) {
  if (ShellExecuteHook) return ShellExecuteHook(Verb, File);
  if (!SameText(Verb, "OPEN") || File.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(File)));
}

// The desktop's opener is run as a child whose end is watched: handed off detached, as the
// desktop services do, its failure to find a program would go unseen. It may run as long as
// the program it opened (a browser run in its foreground); it is let go at the exit.
bool ShellOpenWatched(const std::string& File, std::function<void()> OnFailed) {
  if (ShellExecuteHook) return ShellExecuteHook("open", File);
  if (File.empty()) return false;
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty()) return ShellExecute(nullptr, "OPEN", File, SW_SHOWNORMAL);
  // The child's end is seen through the event loop's notifier, which a process started before
  // the application exists would never get.
  Application->Initialize();
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, OnFailed](int Code, QProcess::ExitStatus Status) {
                     if (Status != QProcess::NormalExit || Code != 0) OnFailed();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, OnFailed](QProcess::ProcessError Error) {
                     if (Error != QProcess::FailedToStart) return;
                     OnFailed();
                     process->deleteLater();
                   });
  process->start(opener, {QUrl::fromUserInput(QString::fromStdString(File)).toString()});
  return true;
}
