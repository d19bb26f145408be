#pragma once
// Errors met while reading a data file. The JSON library's own messages ("Value is not
// convertible to UInt.") name neither the file nor the key, so whoever reports one follows it with
// a line that says where.
#include <json/json.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace Utils {

// "    while reading \"<file>\"", followed by ", at <place>" when the place is known.
std::string WhereLine(const std::string& file, const std::string& place = "");

// A JSON library error with the line that says where, for errors that travel on to the entry point.
class DataError : public std::runtime_error {
public:
    DataError(const Json::Exception& cause, const std::string& file, const std::string& place = "");
};

// The error's message as one log line after the prefix (the parser's messages carry their own line
// break); a JSON library error is followed by the line that says where, when the file is known.
void LogDataError(const std::exception& error, const std::string& file, const std::string& place = "",
                  const char* prefix = "");

// The value when it is an array, or null (a missing key), which holds no elements; any other kind
// throws the library's logic error, naming the key.
const Json::Value& ExpectArray(const Json::Value& value, const std::string& key);
// The same for an object.
const Json::Value& ExpectObject(const Json::Value& value, const std::string& key);

} // namespace Utils
