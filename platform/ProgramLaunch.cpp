#include "platform/ProgramLaunch.h"

#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <filesystem>

bool IsExecutableFile(const std::string& FileName) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(FileName, ignored) &&
         ::access(FileName.c_str(), X_OK) == 0;
}

// Detached: the process is reaped by the system, not by us, so none is left behind as a
// zombie when it ends before the program does.
bool StartProgram(const std::string& FileName) {
  const QFileInfo file(QString::fromStdString(FileName));
  return QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath());
}
