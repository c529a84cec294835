#pragma once
// A desktop for tests: it records every wallpaper it is given and answers it back as its
// current one; Refuse makes it turn pictures down, Missing makes it absent.

#include <string>
#include <vector>

#include "platform/Wallpaper.h"

struct TWallpaperRecord {
  std::string Path;
  TWallpaperStyle Style;
};

class TRecordingWallpaper : public TWallpaperSetter {
 public:
  bool Available() const override { return !Missing; }
  bool Set(const std::string& Path, TWallpaperStyle Style) override {
    if (Refuse) return false;
    Records.push_back({Path, Style});
    return true;
  }
  bool Current(std::string& Path, TWallpaperStyle& Style) const override {
    if (Records.empty()) return false;
    Path = Records.back().Path;
    Style = Records.back().Style;
    return true;
  }

  std::vector<TWallpaperRecord> Records;
  bool Refuse = false;
  bool Missing = false;
};
