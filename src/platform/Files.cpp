#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string NativePath(std::string_view path) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

namespace {

// A folder opens as a stream here and fails only once it is read, with the stream library's own
// error: anything that exists and is not a regular file counts as not opened.
template <class Stream> void Open(Stream& stream, const std::string& path, std::ios::openmode mode) {
    const std::string native = NativePath(path);
    struct stat info {};
    if (::stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        stream.setstate(std::ios::failbit);
        return;
    }
    stream.open(native, mode);
}

} // namespace

void OpenFile(std::ifstream& stream, const std::string& path, std::ios::openmode mode) {
    Open(stream, path, mode);
}

void OpenFile(std::ofstream& stream, const std::string& path, std::ios::openmode mode) {
    Open(stream, path, mode);
}

bool ReplaceFile(const std::string& path, const std::string& bytes, bool& opened, std::string& error) {
    const std::string native = NativePath(path);
    opened = false;
    struct stat info {};
    if (::stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    // Ends in neither ".json" nor ".ldata", so the parser never takes it for the file itself.
    const std::string temporary = native + ".partial";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    opened = true;
    const auto fail = [&](const char* step) {
        error = std::string(step) + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return fail("write");
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(fd) != 0)
        return fail("fsync");
    if (::close(fd) != 0) {
        error = std::string("close: ") + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), native.c_str()) != 0) {
        error = std::string("rename: ") + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(NativePath(path).c_str(), &info) == 0;
}

bool DeleteFile(const std::string& path) {
    // unlink, not remove: a folder of that name is not deleted.
    return ::unlink(NativePath(path).c_str()) == 0;
}

bool MakeDirectory(const std::string& path) {
    return ::mkdir(NativePath(path).c_str(), 0755) == 0;
}

std::string UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        return std::string(dataHome) + "/Quellon/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.local/share/Quellon/";
    return "Quellon/";
}

} // namespace platform
