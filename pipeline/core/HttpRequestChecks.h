#pragma once
// The picture server's checks of a request: who may see the pictures, and which file of the
// program folder a path names.

#include <optional>
#include <string>

class TIdHTTPRequestInfo;

// Whether the request carries Name and Password (both trimmed by the caller): the Basic pair
// first, then the trimmed query parameters "n" and "p". Exact, letter case included.
bool CredentialsPass(const TIdHTTPRequestInfo& Request, const std::string& Name,
                     const std::string& Password);

// Folder with every link resolved and a final "/"; the folder served.
std::string ServedFolder(const std::string& ProgramFolder);

// The file Document names inside Folder (a ServedFolder): the part of the path that exists is
// resolved through its links and the rest normalised. nullopt when Document holds ".." or the
// path leaves Folder; the comparison is exact and ends at a path separator.
std::optional<std::string> PathInside(const std::string& Folder, const std::string& Document);
