/*
 * Adds the file and place to JSON errors and checks the kind of a value before it is walked.
 * WhereLine builds the location text for both the exception and the log.
 */
#include "foundation/DataError.h"

#include "foundation/Log.h"

namespace Utils {

std::string WhereLine(const std::string& file, const std::string& place) {
    std::string line = "    while reading \"" + file + "\"";
    if (!place.empty())
        line += ", at " + place;
    return line;
}

DataError::DataError(const Json::Exception& cause, const std::string& file, const std::string& place)
    : std::runtime_error(std::string(cause.what()) + "\n" + WhereLine(file, place)) {}

void LogDataError(const std::exception& error, const std::string& file, const std::string& place,
                  const char* prefix) {
    const std::string message = error.what();
    std::ostream& log = GetLogStream();
    log << prefix << message;
    if (message.empty() || message.back() != '\n')
        log << std::endl;
    // A DataError is not a Json::Exception and already carries its location, so this test keeps
    // the line from being logged twice.
    if (!file.empty() && dynamic_cast<const Json::Exception*>(&error))
        log << WhereLine(file, place) << std::endl;
}

const Json::Value& ExpectArray(const Json::Value& value, const std::string& key) {
    // Null passes, so a caller can loop over a missing key's value as an empty array.
    if (!value.isNull() && !value.isArray())
        Json::throwLogicError("Value of \"" + key + "\" is not an array.");
    return value;
}

const Json::Value& ExpectObject(const Json::Value& value, const std::string& key) {
    if (!value.isNull() && !value.isObject())
        Json::throwLogicError("Value of \"" + key + "\" is not an object.");
    return value;
}

} // namespace Utils
