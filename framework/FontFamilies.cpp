#include "framework/FontFamilies.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <map>

#include "framework/SysUtils.h"
#include "framework/internal/QtApplication.h"

namespace {

// The font configuration names a family that more than one foundry provides once for each,
// as "Family [foundry]"; the family alone picks one of them.
std::string WithoutFoundry(const std::string& Name) {
  const size_t bracket = Name.rfind(" [");
  return bracket != std::string::npos && Name.back() == ']' ? Name.substr(0, bracket) : Name;
}

// Upper-cased name to the family's own spelling; read once, as the font list is.
const std::map<std::string, std::string>& Families() {
  static const std::map<std::string, std::string> families = [] {
    EnsureQtApplication();
    std::map<std::string, std::string> result;
    for (const QString& family : QFontDatabase::families()) {
      const std::string name = WithoutFoundry(family.toStdString());
      result.emplace(UpperCase(name), name);
    }
    return result;
  }();
  return families;
}

}  // namespace

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> names;
  for (const auto& [upper, name] : Families()) names.push_back(name);
  return names;
}

std::string InstalledFontFamily(const std::string& Name) {
  const auto& families = Families();
  const auto it = families.find(UpperCase(Name));
  return it == families.end() ? std::string() : it->second;
}

std::string StandInFontFamily(const std::string& Name) {
  if (!InstalledFontFamily(Name).empty()) return std::string();
  static const std::map<std::string, std::string> standIns = {
      {"COURIER NEW", "DejaVu Sans Mono"},
      {"COURIER", "DejaVu Sans Mono"},
      {"FIXEDSYS", "DejaVu Sans Mono"},
      {"LUCIDA CONSOLE", "DejaVu Sans Mono"},
      {"TERMINAL", "DejaVu Sans Mono"},
      {"CONSOLAS", "DejaVu Sans Mono"},
      {"TIMES NEW ROMAN", "DejaVu Serif"},
      {"TIMES", "DejaVu Serif"},
      {"MS SERIF", "DejaVu Serif"},
      {"GEORGIA", "DejaVu Serif"},
      {"GARAMOND", "DejaVu Serif"},
      {"MS SANS SERIF", "DejaVu Sans"},
      {"MICROSOFT SANS SERIF", "DejaVu Sans"},
      {"MS SHELL DLG", "DejaVu Sans"},
      {"MS SHELL DLG 2", "DejaVu Sans"},
      {"ARIAL", "DejaVu Sans"},
      {"HELVETICA", "DejaVu Sans"},
      {"VERDANA", "DejaVu Sans"},
      {"SEGOE UI", "DejaVu Sans"},
      {"SYSTEM", "DejaVu Sans"}};
  const std::string upper = UpperCase(Name);
  // Tahoma is a narrow face: captions laid out for its widths would be cut in the wider sans.
  // The condensed cut keeps the sans's heights, so only the widths change.
  if (upper == "TAHOMA") {
    const std::string condensed = InstalledFontFamily("DejaVu Sans Condensed");
    return condensed.empty() ? "DejaVu Sans" : condensed;
  }
  const auto it = standIns.find(upper);
  return it == standIns.end() ? std::string() : it->second;
}

bool FontFamilyScalable(const std::string& Family) {
  const std::string installed = InstalledFontFamily(Family);
  return !installed.empty() && QFontDatabase::isSmoothlyScalable(QString::fromStdString(installed));
}
