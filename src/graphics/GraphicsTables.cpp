/*
 * Logs a loader's failure, ending the line only when the error text has not done so.
 */
#include "graphics/GraphicsTables.h"

#include "foundation/Log.h"

void LogTableFailure(const char* prefix, const std::exception& error) {
    const std::string text = error.what();
    std::ostream& log = GetLogStream() << prefix << text;
    if (text.empty() || text.back() != '\n')
        log << std::endl;
    else
        log.flush();
}
