/*
 * Compares a request's credentials and maps its document to a path in the served folder. The
 * mapping has two stages: PathInside works on the text, and FileInside resolves the links of the
 * result. Both end in Under, which relies on the final slash that ServedFolder adds.
 */
#include "pipeline/core/HttpRequestChecks.h"

#include <filesystem>

#include "framework/SysUtils.h"
#include "platform/IdHTTPServer.h"

bool CredentialsPass(const TIdHTTPRequestInfo& Request, const std::string& Name,
                     const std::string& Password) {
  if (Request.AuthUsername == Name && Request.AuthPassword == Password && Request.AuthExists)
    return true;
  return Trim(Request.Params.Values("n")) == Name && Trim(Request.Params.Values("p")) == Password;
}

std::string ServedFolder(const std::string& ProgramFolder) {
  std::error_code error;
  std::string folder = std::filesystem::weakly_canonical(ProgramFolder, error).string();
  // When the links can't be resolved, the absolute path is used with its links left as they are.
  if (error) folder = std::filesystem::absolute(ProgramFolder).lexically_normal().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

namespace {

// Path when it is Folder itself or lies under it; Folder ends with "/".
std::optional<std::string> Under(const std::string& Folder, std::string Path) {
  // The folder named without its slash counts as inside and comes back with the slash.
  if (Path == Folder || Path + "/" == Folder) return Folder;
  // The slash makes the prefix end at a whole name: with "/srv/cam/" as Folder, "/srv/camera/x" is
  // refused.
  if (Path.compare(0, Folder.size(), Folder) != 0) return std::nullopt;
  return Path;
}

}  // namespace

std::optional<std::string> PathInside(const std::string& Folder, const std::string& Document) {
  if (Document.find("..") != std::string::npos) return std::nullopt;
  // Without "..", normalising only drops "." and repeated separators.
  return Under(Folder, std::filesystem::path(Folder + Document).lexically_normal().string());
}

std::optional<std::string> FileInside(const std::string& Folder, const std::string& Path) {
  std::error_code error;
  std::string file = std::filesystem::weakly_canonical(Path, error).string();
  if (error) return std::nullopt;
  return Under(Folder, std::move(file));
}
