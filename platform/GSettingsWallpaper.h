#pragma once
// The wallpaper setting of the desktops whose background is a gsettings schema: a picture key
// (a file URI or a plain path) and "picture-options" ("centered", "stretched", "wallpaper" for
// tiles). The setting is available where the schema is installed and the session's
// XDG_CURRENT_DESKTOP names one of the desktops that read it.

#include <string>
#include <vector>

#include "platform/Wallpaper.h"

class TGSettingsWallpaper : public TWallpaperSetter {
 public:
  TGSettingsWallpaper(std::string SchemaId, std::string PictureKey, bool KeyIsUri,
                      std::vector<std::string> Desktops);

  bool Available() const override;
  bool Set(const std::string& Path, TWallpaperStyle Style) override;
  bool Current(std::string& Path, TWallpaperStyle& Style) const override;

  // Whether the machine has the schema installed.
  bool SchemaInstalled() const;

  // The backgrounds of the desktops known here, in the order they are tried.
  static std::vector<std::shared_ptr<TWallpaperSetter>> Desktops();

 private:
  std::string FSchemaId;
  std::string FPictureKey;
  bool FKeyIsUri;
  std::vector<std::string> FDesktops;
};
