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
  if (error) folder = std::filesystem::absolute(ProgramFolder).lexically_normal().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> PathInside(const std::string& Folder, const std::string& Document) {
  if (Document.find("..") != std::string::npos) return std::nullopt;
  std::error_code error;
  std::string path = std::filesystem::weakly_canonical(Folder + Document, error).string();
  if (error) return std::nullopt;
  if (path == Folder || path + "/" == Folder) return Folder;
  if (path.compare(0, Folder.size(), Folder) != 0) return std::nullopt;
  return path;
}
