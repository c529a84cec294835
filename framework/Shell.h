#pragma once
// The desktop shell as programs reach it: opening a document or a link with the program the
// desktop associates with it.

#include <functional>
#include <string>

class TWinControl;

constexpr int SW_SHOWNORMAL = 1;

// Verb "OPEN" (any letter case) opens File, a path or a URL; answers whether the desktop took
// the request. Other verbs are refused.
bool ShellExecute(TWinControl* Owner, const std::string& Verb, const std::string& File,
                  int ShowCmd);
// Opens File as ShellExecute with "OPEN" does; when the desktop took the request but then
// found no program for the file (no browser registered, say), OnFailed is told on the GUI
// thread.
bool ShellOpenWatched(const std::string& File, std::function<void()> OnFailed);
// When set, takes every request in place of the desktop (tests answer through it).
extern std::function<bool(const std::string& Verb, const std::string& File)> ShellExecuteHook;
