#include "framework/internal/QtApplication.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iterator>

const std::vector<std::string>& ProgramArguments() {
  static const std::vector<std::string> arguments = [] {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> list;
    for (size_t start = 0; start < all.size();) {
      const size_t end = all.find('\0', start);
      list.push_back(all.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    if (list.empty()) list.push_back("vadoze");
    return list;
  }();
  return arguments;
}

// Qt reads its own options from the command line (-reverse among them), as every Qt program
// does; the copies live as long as the application object.
void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static std::vector<std::string> copies = ProgramArguments();
  static std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  static int argc = static_cast<int>(copies.size());
  new QApplication(argc, argv.data());
}
