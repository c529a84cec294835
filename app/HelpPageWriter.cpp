// Writes the help page to the file named by its one argument; the build runs it to put
// "vz.htm" beside the program.
#include <fstream>
#include <iostream>

#include "shell/HelpPage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <help page file>\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << HelpPageHtml();
  return out.good() ? 0 : 1;
}
