#pragma once
// The one gate between the program and its JSON files. Any "x.json" may be shipped as
// "x.ldata": the same text with every byte shifted by a constant; reading prefers it.
#include <json/json.h>

#include <string>

namespace Parser {

// Throws std::runtime_error when neither form opens or the text is not JSON.
Json::Value ParseFile(std::string path, bool keep_comments = false);
// Logs and returns when the file cannot be opened or written; never throws for that. The new
// content replaces the old one only once it is wholly on disk.
void SaveToFile(const std::string& path, const Json::Value& value, bool scrambled);

std::string Scramble(const std::string& text);
std::string Unscramble(const std::string& text);

} // namespace Parser
