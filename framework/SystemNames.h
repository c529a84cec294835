#pragma once
// The names of the logged-on user and of the computer.

#include <string>

// False when the name cannot be read.
bool GetUserName(std::string& Name);
bool GetComputerName(std::string& Name);
