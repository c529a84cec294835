/*
 * Reads and writes the desktop background through GSettings, with one object per schema. Available
 * matches the session's desktop names against the object's list, then asks SchemaInstalled. Set
 * and Current repeat only the schema check, so they also work in a session of another desktop.
 * Both convert between file paths and URIs where the key needs it, and between styles and option
 * words.
 */
#include "platform/GSettingsWallpaper.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

struct TSchemaUnref {
  void operator()(GSettingsSchema* Schema) const { g_settings_schema_unref(Schema); }
};
struct TObjectUnref {
  void operator()(GSettings* Settings) const { g_object_unref(Settings); }
};
using TSchema = std::unique_ptr<GSettingsSchema, TSchemaUnref>;
using TSettings = std::unique_ptr<GSettings, TObjectUnref>;

constexpr char kOptionsKey[] = "picture-options";

TSchema LookupSchema(const std::string& Id) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  // GLib has no default source when no compiled schemas are found; the lookup must not be given
  // null.
  if (!source) return nullptr;
  // TRUE searches the parent sources too, so a schema installed in any of the system's data
  // directories is found.
  return TSchema(g_settings_schema_source_lookup(source, Id.c_str(), TRUE));
}

// Takes a string GLib allocated; null gives an empty text.
std::string TakeText(gchar* Text) {
  std::string text = Text ? Text : "";
  g_free(Text);
  return text;
}

const char* OptionOf(TWallpaperStyle Style) {
  switch (Style) {
    case wsStretched: return "stretched";
    case wsTiled: return "wallpaper";
    case wsCentered: break;
  }
  return "centered";
}

// The desktops' other ways of filling the screen (zoom, scaled, spanned) stretch the picture.
TWallpaperStyle StyleOf(const std::string& Option) {
  if (Option == "wallpaper") return wsTiled;
  // Not an exact inverse of OptionOf: "none" reads as wsCentered and would be written back as
  // "centered".
  if (Option == "centered" || Option == "none") return wsCentered;
  return wsStretched;
}

}  // namespace

TGSettingsWallpaper::TGSettingsWallpaper(std::string SchemaId, std::string PictureKey,
                                         bool KeyIsUri, std::vector<std::string> Desktops)
    : FSchemaId(std::move(SchemaId)),
      FPictureKey(std::move(PictureKey)),
      FKeyIsUri(KeyIsUri),
      FDesktops(std::move(Desktops)) {}

bool TGSettingsWallpaper::SchemaInstalled() const {
  TSchema schema = LookupSchema(FSchemaId);
  // GLib ends the program when a missing key is read or written, so both keys are confirmed here
  // before Set or Current touches them.
  return schema && g_settings_schema_has_key(schema.get(), FPictureKey.c_str()) &&
         g_settings_schema_has_key(schema.get(), kOptionsKey);
}

bool TGSettingsWallpaper::Available() const {
  const char* current = std::getenv("XDG_CURRENT_DESKTOP");
  std::istringstream names(current ? current : "");
  bool named = false;
  // The variable is a colon-separated list: "ubuntu:GNOME" gives "ubuntu", then "GNOME", which
  // matches exactly, case included. Unset, it gives no names and the answer is false.
  for (std::string name; std::getline(names, name, ':');)
    named = named || std::find(FDesktops.begin(), FDesktops.end(), name) != FDesktops.end();
  return named && SchemaInstalled();
}

bool TGSettingsWallpaper::Set(const std::string& Path, TWallpaperStyle Style) {
  if (!SchemaInstalled()) return false;
  std::string picture = Path;
  // An empty path skips the conversion and is stored as an empty text. A relative path has no URI,
  // so it fails here before anything is written.
  if (FKeyIsUri && !Path.empty()) {
    picture = TakeText(g_filename_to_uri(Path.c_str(), nullptr, nullptr));
    if (picture.empty()) return false;
  }
  TSchema schema = LookupSchema(FSchemaId);
  TSettings settings(g_settings_new_full(schema.get(), nullptr, nullptr));
  bool done = g_settings_set_string(settings.get(), FPictureKey.c_str(), picture.c_str()) &&
              g_settings_set_string(settings.get(), kOptionsKey, OptionOf(Style));
  // Newer desktops show a picture key of its own while their dark style is on.
  const std::string dark = FPictureKey + "-dark";
  // For "picture-uri" this is "picture-uri-dark". Older schemas lack it, and writing it unchecked
  // would end the program.
  if (done && g_settings_schema_has_key(schema.get(), dark.c_str()))
    done = g_settings_set_string(settings.get(), dark.c_str(), picture.c_str());
  // Writes are queued; this waits until they have reached the settings store, even if the program
  // exits soon after.
  g_settings_sync();
  return done;
}

bool TGSettingsWallpaper::Current(std::string& Path, TWallpaperStyle& Style) const {
  if (!SchemaInstalled()) return false;
  TSchema schema = LookupSchema(FSchemaId);
  TSettings settings(g_settings_new_full(schema.get(), nullptr, nullptr));
  std::string picture = TakeText(g_settings_get_string(settings.get(), FPictureKey.c_str()));
  if (FKeyIsUri && !picture.empty()) {
    picture = TakeText(g_filename_from_uri(picture.c_str(), nullptr, nullptr));
    // A URI that names no local file fails here, with Path and Style still untouched.
    if (picture.empty()) return false;
  }
  Path = picture;
  Style = StyleOf(TakeText(g_settings_get_string(settings.get(), kOptionsKey)));
  return true;
}

std::vector<std::shared_ptr<TWallpaperSetter>> TGSettingsWallpaper::Desktops() {
  return {
      std::make_shared<TGSettingsWallpaper>(
          "org.gnome.desktop.background", "picture-uri", true,
          std::vector<std::string>{"GNOME", "GNOME-Classic", "GNOME-Flashback", "Unity", "Budgie",
                                   "Pantheon"}),
      std::make_shared<TGSettingsWallpaper>("org.cinnamon.desktop.background", "picture-uri", true,
                                            std::vector<std::string>{"X-Cinnamon", "Cinnamon"}),
      std::make_shared<TGSettingsWallpaper>("org.mate.background", "picture-filename", false,
                                            std::vector<std::string>{"MATE"}),
  };
}
