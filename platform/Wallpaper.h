#pragma once
// The desktop wallpaper: a picture file shown centred, stretched or tiled through the
// desktop's own setting. Each kind of desktop is a setter behind one interface, and the first
// one that runs here takes the picture. Like the desktop of the original platform, the service
// keeps the path it set as "Wallpaper" under the current user's "\Control Panel\Desktop" key
// of the registry (Registry.h), beside the style values "WallpaperStyle" and "TileWallpaper".

#include <memory>
#include <string>

enum TWallpaperStyle { wsCentered, wsStretched, wsTiled };

inline constexpr char kDesktopKey[] = "\\Control Panel\\Desktop";

// The style the two registry values stand for: "TileWallpaper" "1" tiles, "WallpaperStyle"
// "2" stretches, anything else centres.
TWallpaperStyle WallpaperStyleOf(const std::string& WallpaperStyle,
                                 const std::string& TileWallpaper);
std::string WallpaperStyleValue(TWallpaperStyle Style);
std::string TileWallpaperValue(TWallpaperStyle Style);

class TWallpaperSetter {
 public:
  virtual ~TWallpaperSetter() = default;
  // Whether this desktop runs here and offers a wallpaper setting.
  virtual bool Available() const = 0;
  // Shows the picture at Path (no picture for an empty path); false when the setting refused.
  virtual bool Set(const std::string& Path, TWallpaperStyle Style) = 0;
  // The wallpaper the setting holds now; false when it cannot tell.
  virtual bool Current(std::string& Path, TWallpaperStyle& Style) const = 0;
};

// Shows Path through the first desktop that is available and stores it as "Wallpaper"; false
// when no desktop here offers a wallpaper setting or the one that does refused.
bool SetWallpaper(const std::string& Path, TWallpaperStyle Style);
// The wallpaper of the first desktop that is available; false when none can tell.
bool DesktopWallpaper(std::string& Path, TWallpaperStyle& Style);
// Puts Setter in place of the desktops' own (tests install one that records); nullptr brings
// the desktops' back.
void InstallWallpaperSetter(std::shared_ptr<TWallpaperSetter> Setter);

// The folder the wallpaper file is kept in: the program's folder in the user's data folder,
// made when missing; raises EFCreateError when it cannot be made.
std::string WallpaperFolder();
