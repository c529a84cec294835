// The Image page's picture as the desktop wallpaper, centred, stretched or tiled, and the way
// back to the wallpaper the user had before. The desktop's values live under the current
// user's "\Control Panel\Desktop" key; a set action keeps copies of them (the "VZ" values)
// for Restore.
//
// The copies are taken only while the desktop shows a wallpaper other than the program's own
// file: after two set actions in a row they still hold the user's wallpaper, which Restore
// brings back.

#include <filesystem>

#include "album/ImagePagePicture.h"
#include "framework/ActnList.h"
#include "framework/ActnMan.h"
#include "framework/Bitmap.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "platform/Registry.h"
#include "platform/Wallpaper.h"
#include "shell/DataModule1.h"
#include "shell/FormRozaz.h"

namespace {

constexpr char kWallpaperFile[] = "vz_wallpaper.bmp";
constexpr char kProgramCaption[] = "Quellor VadOze";

std::string OwnWallpaperFile() {
  return (std::filesystem::path(WallpaperFolder()) / kWallpaperFile).string();
}

// A missing value reads as empty text.
std::string ReadValue(TRegistry& Registry, const char* Name) {
  return Registry.ValueExists(Name) ? Registry.ReadString(Name) : "";
}

void ReportStoreError(const std::string& Message) {
  MessageBox(Message, kProgramCaption, MB_OK);
  WriteErrorLog(Message);
}

// The store holds the desktop's values as the desktop's own setting shows them now, as the
// desktop of the original platform keeps them itself.
void MirrorDesktopWallpaper(TRegistry& Registry) {
  std::string path;
  TWallpaperStyle style = wsCentered;
  if (!DesktopWallpaper(path, style)) return;
  Registry.WriteString("Wallpaper", path);
  Registry.WriteString("WallpaperStyle", WallpaperStyleValue(style));
  Registry.WriteString("TileWallpaper", TileWallpaperValue(style));
}

void StoreWallpaperValues(const std::string& WallpaperStyle, const std::string& TileWallpaper) {
  try {
    TRegistry registry;
    if (!registry.OpenKey(kDesktopKey, false)) return;
    MirrorDesktopWallpaper(registry);
    const std::string path = ReadValue(registry, "Wallpaper");
    if (path.empty() || path != OwnWallpaperFile()) {
      const std::string style = ReadValue(registry, "WallpaperStyle");
      const std::string tile = ReadValue(registry, "TileWallpaper");
      registry.WriteString("WallpaperStyleVZ", style);
      registry.WriteString("TileWallpaperVZ", tile);
      registry.WriteString("WallpaperVZ", path);
    }
    registry.WriteString("WallpaperStyle", WallpaperStyle);
    registry.WriteString("TileWallpaper", TileWallpaper);
  } catch (const Exception& E) {
    ReportStoreError(E.Message);
  }
}

// Where no desktop takes a wallpaper the action would otherwise end without a trace.
void ShowWallpaper(const std::string& Path, TWallpaperStyle Style) {
  if (SetWallpaper(Path, Style)) return;
  const std::string message = "The desktop offers no wallpaper setting (" + Path + ")";
  WriteErrorLog(message);
  MessageBox(message, kProgramCaption, MB_OK);
}

}  // namespace

void TDataModule1::CreatePrintActions() {
  const auto action = [this](const char* Name, const char* Caption, const char* Hint,
                             void (TDataModule1::*Execute)(TObject*)) {
    auto* made = new TAction(this);
    made->SetName(Name);
    made->SetActionList(ActionManagerImage);
    made->SetCaption(Caption);
    made->SetHint(Hint);
    if (Execute) made->OnExecute = [this, Execute](TObject* Sender) { (this->*Execute)(Sender); };
    return made;
  };
  ActionPrint = action("ActionPrint", "Print", "Print|Print image or movie frame. Alt+P",
                       &TDataModule1::ActionPrintExecute);
  ActionWallpaper = action("ActionWallpaper", "Wallpaper", "Wallpaper|Set Wallpaper", nullptr);
  ActionWallpaperCenter = action("ActionWallpaperCenter", "Centered", "Centered Wallpaper. Alt+R",
                                 &TDataModule1::ActionWallpaperCenterExecute);
  ActionWallpaperStretch =
      action("ActionWallpaperStretch", "Stretched ", "Stretched Wallpaper. Alt+T",
             &TDataModule1::ActionWallpaperStretchExecute);
  ActionWallpaperCopying = action("ActionWallpaperCopying", "Tiled", "Tiled Wallpaper. Alt+D",
                                  &TDataModule1::ActionWallpaperCopyingExecute);
  ActionWallpaperReturn = action("ActionWallpaperReturn", "Restore", "Restore Wallpaper. Alt+O",
                                 &TDataModule1::ActionWallpaperReturnExecute);
}

void TDataModule1::ActionWallpaperCenterExecute(TObject*) { SetImageWallpaper("0", "0"); }
void TDataModule1::ActionWallpaperStretchExecute(TObject*) { SetImageWallpaper("2", "0"); }
void TDataModule1::ActionWallpaperCopyingExecute(TObject*) { SetImageWallpaper("0", "1"); }

void TDataModule1::SetImageWallpaper(const std::string& WallpaperStyle,
                                     const std::string& TileWallpaper) {
  TFormRozaz* form = FormRozaz;
  if (!ImagePageHasPicture(form)) {
    form->ShowStatusMessage("There is no picture for the wallpaper");
    return;
  }
  StoreWallpaperValues(WallpaperStyle, TileWallpaper);
  TBitmap picture;
  OwnSizeImagePicture(form, picture);
  const std::string file = OwnWallpaperFile();
  picture.SaveToFile(file);
  ShowWallpaper(file, WallpaperStyleOf(WallpaperStyle, TileWallpaper));
}

// Without saved copies (no set action yet) there is nothing to go back to, and the desktop is
// left as it is rather than losing its picture.
void TDataModule1::ActionWallpaperReturnExecute(TObject*) {
  std::string style, tile, path;
  bool saved = false, failed = false;
  try {
    TRegistry registry;
    if (registry.OpenKey(kDesktopKey, false) && registry.ValueExists("WallpaperVZ")) {
      style = ReadValue(registry, "WallpaperStyleVZ");
      tile = ReadValue(registry, "TileWallpaperVZ");
      path = registry.ReadString("WallpaperVZ");
      saved = true;
      registry.WriteString("WallpaperStyle", style);
      registry.WriteString("TileWallpaper", tile);
    }
  } catch (const Exception& E) {
    ReportStoreError(E.Message);
    failed = true;
  }
  if (saved)
    ShowWallpaper(path, WallpaperStyleOf(style, tile));
  else if (!failed)
    FormRozaz->ShowStatusMessage("There is no saved wallpaper to restore");
}
