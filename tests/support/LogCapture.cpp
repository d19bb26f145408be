/*
 * Reads and empties the in-memory log; dynamic_cast throws if the stream is not a
 * std::stringstream.
 */
#include "support/LogCapture.h"

#include "foundation/Log.h"

#include <sstream>

std::string LogText() {
    return dynamic_cast<std::stringstream&>(GetLogStream()).str();
}

void ClearLog() {
    auto& buffer = dynamic_cast<std::stringstream&>(GetLogStream());
    buffer.str(std::string());
    // Resets the error flags; str() above has already removed the text.
    buffer.clear();
}
