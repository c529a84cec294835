#pragma once
// The desktop's autostart list: a desktop entry per program in the "autostart" folder of
// the user's configuration folder, started when the user logs in. The registry's Run key
// (Software\Microsoft\Windows\CurrentVersion\Run of the local machine) is mirrored there:
// each of its values is a program's command line, a quoted path and perhaps arguments.

#include <string>

#include "platform/Registry.h"

// Whether Root and Path (backslashes around it ignored) name the Run key.
bool IsAutostartKey(HKEY Root, const std::string& Path);
std::string AutostartFolder();
// The entry file of the value Name: its letters, digits, '.', '_' and '-', every other
// character a '-', and ".desktop".
std::string AutostartEntryFileName(const std::string& Name);
// The folder exists or can be made, and files can be written in it.
bool AutostartFolderWritable();
// Writes the entry of Name running CommandLine. Raises EFCreateError when the file
// cannot be written or the command line cannot be held by an entry (a line break).
void WriteAutostartEntry(const std::string& Name, const std::string& CommandLine);
// Removes the entry of Name; nothing when there is none.
void RemoveAutostartEntry(const std::string& Name);
// The Exec line of an entry for CommandLine: the program and each argument quoted and
// escaped as desktop entries want it, so that blanks, quotes, '$', '`', '\' and '%'
// reach the program as they are.
std::string AutostartExecLine(const std::string& CommandLine);
