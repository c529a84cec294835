#pragma once
// Starting a program file as a process of its own, the way a desktop runs a program the user
// double-clicks: the caller does not wait for it, and it outlives the caller.

#include <string>

// Whether FileName is a regular file the user may execute.
bool IsExecutableFile(const std::string& FileName);
// Starts FileName without arguments in its own folder; false when it could not be started.
bool StartProgram(const std::string& FileName);
