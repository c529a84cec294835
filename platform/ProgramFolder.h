#pragma once
// The folder of the running program's own file, where its settings file and error
// history live.

#include <string>

// The folder with its trailing separator; the current folder ("./") when the program's
// file cannot be determined.
std::string ProgramFolder();
