#pragma once
// The help page shipped beside the program ("vz.htm"): a short section for each page of the
// main window, with every option row the user can see, its caption and its hint, in tree
// order. It is made from the option catalogue and the hints at build time, so it never
// drifts from them.

#include <string>

// The whole page, as HTML in UTF-8.
std::string HelpPageHtml();
