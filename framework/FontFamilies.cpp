#include "framework/FontFamilies.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <map>

#include "framework/SysUtils.h"
#include "framework/internal/QtApplication.h"

namespace {

// Upper-cased name to the family's own spelling; read once, as the font list is.
const std::map<std::string, std::string>& Families() {
  static const std::map<std::string, std::string> families = [] {
    EnsureQtApplication();
    std::map<std::string, std::string> result;
    for (const QString& family : QFontDatabase::families()) {
      const std::string name = family.toStdString();
      result.emplace(UpperCase(name), name);
    }
    return result;
  }();
  return families;
}

}  // namespace

std::string InstalledFontFamily(const std::string& Name) {
  const auto& families = Families();
  const auto it = families.find(UpperCase(Name));
  return it == families.end() ? std::string() : it->second;
}

bool FontFamilyScalable(const std::string& Family) {
  const std::string installed = InstalledFontFamily(Family);
  return !installed.empty() && QFontDatabase::isSmoothlyScalable(QString::fromStdString(installed));
}
