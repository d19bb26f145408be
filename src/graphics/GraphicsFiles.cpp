/*
 * Writes a loader's failure to the log as one finished line, and reads whole files into a string.
 */
#include "graphics/GraphicsFiles.h"

#include "foundation/Log.h"
#include "platform/Files.h"

#include <iterator>

void LogTableFailure(const char* prefix, const std::exception& error) {
    const std::string text = error.what();
    std::ostream& log = GetLogStream() << prefix << text;
    // Text that ends its own line is only flushed, since std::endl would add an empty line.
    if (text.empty() || text.back() != '\n')
        log << std::endl;
    else
        log.flush();
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::ifstream stream;
    // Binary mode keeps line endings untranslated; a failed open leaves contents untouched.
    platform::OpenFile(stream, path, std::ios::in | std::ios::binary);
    if (!stream.is_open())
        return false;
    contents.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return true;
}
