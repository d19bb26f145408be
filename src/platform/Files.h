#pragma once
// The one gate through which the program opens files: data paths are written with
// backslashes ("data\load\Application.json") and become native paths here.
#include <fstream>
#include <string>
#include <string_view>

namespace platform {

std::string NativePath(std::string_view path);

// A path that names a folder, or anything else that is not a regular file, leaves the stream
// unopened.
void OpenFile(std::ifstream& stream, const std::string& path, std::ios::openmode mode = std::ios::in);
void OpenFile(std::ofstream& stream, const std::string& path,
              std::ios::openmode mode = std::ios::out | std::ios::trunc);

// Replaces the file's content all at once: the bytes go to a temporary file beside it, reach the
// disk and are renamed over it, so a failed or interrupted write leaves the old file as it was.
// Returns false when the temporary cannot be created (`opened` false) or any later step fails
// (`opened` true, `error` says why); the temporary is then removed.
bool ReplaceFile(const std::string& path, const std::string& bytes, bool& opened, std::string& error);

// True for files and folders alike.
bool PathExists(const std::string& path);
// Deletes a file, never a folder; false when there was nothing to delete or it could not be deleted.
bool DeleteFile(const std::string& path);
// Creates one folder level; false when it could not be made (an existing folder included).
bool MakeDirectory(const std::string& path);

// The folder that holds the user's save files, with a trailing separator, not created.
// $XDG_DATA_HOME/Quellon/, else $HOME/.local/share/Quellon/, else Quellon/ in the working directory.
std::string UserDataFolder();

} // namespace platform
