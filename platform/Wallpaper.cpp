/*
 * Passes a wallpaper to the first available desktop setter and mirrors its path in the registry.
 * Setting and reading both look the setter up afresh, so an installed replacement takes effect at
 * the next call. The style reaches only the setter here; the two conversion functions translate it
 * to and from its registry values.
 */
#include "platform/Wallpaper.h"

#include <filesystem>
#include <vector>

#include "framework/Exceptions.h"
#include "platform/GSettingsWallpaper.h"
#include "platform/Registry.h"
#include "platform/UserConfigFolder.h"

namespace {

// Returns a reference so that InstallWallpaperSetter can assign through it; the holder is created
// empty on first use.
std::shared_ptr<TWallpaperSetter>& InstalledSetter() {
  static std::shared_ptr<TWallpaperSetter> setter;
  return setter;
}

// The setters to try: the one a test installed, else every desktop known here.
std::vector<std::shared_ptr<TWallpaperSetter>> Setters() {
  if (InstalledSetter()) return {InstalledSetter()};
  return TGSettingsWallpaper::Desktops();
}

std::shared_ptr<TWallpaperSetter> AvailableSetter() {
  // Order decides: later setters are not asked once one is available, even if that one then
  // refuses the picture.
  for (auto& setter : Setters())
    if (setter->Available()) return setter;
  return nullptr;
}

// The desktop holds the setting itself; the stored path only mirrors it, so a store that
// cannot be written does not undo a wallpaper the desktop took.
void StoreWallpaperPath(const std::string& Path) {
  try {
    TRegistry registry;
    if (registry.OpenKey(kDesktopKey, true)) registry.WriteString("Wallpaper", Path);
  } catch (const Exception&) {
  }
}

}  // namespace

TWallpaperStyle WallpaperStyleOf(const std::string& WallpaperStyle,
                                 const std::string& TileWallpaper) {
  // Tiling is tested first, so "2" together with "1" gives wsTiled, not wsStretched.
  if (TileWallpaper == "1") return wsTiled;
  return WallpaperStyle == "2" ? wsStretched : wsCentered;
}

std::string WallpaperStyleValue(TWallpaperStyle Style) { return Style == wsStretched ? "2" : "0"; }

std::string TileWallpaperValue(TWallpaperStyle Style) { return Style == wsTiled ? "1" : "0"; }

bool SetWallpaper(const std::string& Path, TWallpaperStyle Style) {
  std::shared_ptr<TWallpaperSetter> setter = AvailableSetter();
  // A refusal returns before the store, so the registry keeps the previous path.
  if (!setter || !setter->Set(Path, Style)) return false;
  StoreWallpaperPath(Path);
  return true;
}

bool DesktopWallpaper(std::string& Path, TWallpaperStyle& Style) {
  std::shared_ptr<TWallpaperSetter> setter = AvailableSetter();
  return setter && setter->Current(Path, Style);
}

void InstallWallpaperSetter(std::shared_ptr<TWallpaperSetter> Setter) {
  InstalledSetter() = std::move(Setter);
}

std::string WallpaperFolder() {
  const std::filesystem::path folder = std::filesystem::path(UserDataFolder()) / "vadoze";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Whether the folder exists now decides, not the error code from creating it.
  if (!std::filesystem::is_directory(folder, error))
    throw EFCreateError("Cannot create the folder " + folder.string());
  return folder.string();
}
