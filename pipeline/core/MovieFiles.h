#pragma once
// The motion videos on disk: "video01.avi" (the newest) to "video99.avi" (the oldest) in the
// movie folder, which the album reads, and the file a recording goes to until it has become
// a movie.

#include <string>

// The movie folder for the "Motion detection Target folder" text: the trimmed text, or
// "My Pictures" in ProgramFolder when it is empty; with its trailing delimiter, and made when
// missing.
std::string MovieFolder(const std::string& TargetFolder, const std::string& ProgramFolder);
// Folder + "video" + Number in two digits + ".avi".
std::string MovieFileName(const std::string& Folder, int Number);
// Where a recording goes in Folder: a name the album does not list.
std::string RecordingFileName(const std::string& Folder);
// Makes the finished recording in Folder the newest movie: every movie moves up one number
// (video99 goes), then the recording becomes video01. Raises EWriteError when a movie
// cannot be moved.
void KeepRecording(const std::string& Folder);
