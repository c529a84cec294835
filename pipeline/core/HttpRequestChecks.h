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

// Folder with every link resolved and a final "/"; the folder served. Resolved once, when the
// server starts.
std::string ServedFolder(const std::string& ProgramFolder);

// The path Document names inside Folder (a ServedFolder), worked out from the text alone: the
// disk is not asked. nullopt when Document holds ".." or the path leaves Folder.
std::optional<std::string> PathInside(const std::string& Folder, const std::string& Document);

// The file at Path (a PathInside of Folder) with the part of it that exists resolved through
// its links and the rest normalised; nullopt when that leaves Folder. The comparison is exact
// and ends at a path separator.
std::optional<std::string> FileInside(const std::string& Folder, const std::string& Path);
