#pragma once
// Makes sure the process has its Qt application object, which fonts, images and the
// clipboard need. Headless processes get the off-screen platform.

#include <string>
#include <vector>

void EnsureQtApplication();
// The process's command line as it was started, program name first.
const std::vector<std::string>& ProgramArguments();
