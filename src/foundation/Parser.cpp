#include "foundation/Parser.h"

#include "foundation/Log.h"
#include "platform/Files.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace Parser {
namespace {

// Stored byte = text byte - kShift. Text bytes map to 0x1A (the end-of-file mark of some
// text-mode readers) only from 0x7F, which never occurs in JSON text.
constexpr unsigned char kShift = 0x65;

// Replaces the first occurrence of `from` and everything after it by `to`.
std::string ReplaceTail(const std::string& name, const char* from, const char* to) {
    const std::size_t at = name.find(from);
    return at == std::string::npos ? name : name.substr(0, at) + to;
}

[[noreturn]] void Fail(const std::string& message) {
    std::ostringstream text;
    text << message << std::endl;
    throw std::runtime_error(text.str());
}

} // namespace

Json::Value ParseFile(std::string path, bool keep_comments) {
    Json::Value result;
    std::string name = ReplaceTail(path, ".json", ".ldata");
    std::ifstream stream;
    platform::OpenFile(stream, name);
    const bool scrambled = stream.is_open();
    if (!scrambled) {
        name = ReplaceTail(name, ".ldata", ".json");
        stream.clear();
        platform::OpenFile(stream, name);
        if (!stream.is_open())
            Fail("ERROR Parser::ParseFile: Unable to open the file \"" + name + "\"");
    }

    Json::Reader reader;
    bool parsed = false;
    try {
        if (scrambled) {
            const std::string content{std::istreambuf_iterator<char>(stream),
                                      std::istreambuf_iterator<char>()};
            parsed = reader.parse(Unscramble(content), result, keep_comments);
        } else {
            parsed = reader.parse(stream, result, keep_comments);
        }
    } catch (const std::exception&) {
        // The reader throws, instead of answering false, for a document nested too deeply.
        parsed = false;
    }
    if (!parsed)
        Fail("ERROR Parser::ParseFile: Unable to parse the file \"" + name + "\" correctly");
    return result;
}

void SaveToFile(const std::string& path, const Json::Value& value, bool scrambled) {
    std::string text;
    if (scrambled) {
        Json::FastWriter writer;
        text = Scramble(writer.write(value));
    } else {
        Json::StyledWriter writer;
        text = writer.write(value);
    }
    // A save never truncates the old file first: a failed write keeps the previous one whole.
    bool opened = false;
    std::string error;
    if (platform::ReplaceFile(path, text, opened, error))
        return;
    if (!opened)
        GetLogStream() << "namespace Parser - SaveToFile: "
                       << "Could not open the file for writing \"" << path << "\"" << std::endl;
    else
        GetLogStream() << "namespace Parser - SaveToFile: Could not write the file \"" << path << "\" ("
                       << error << "); the previous content stays." << std::endl;
}

std::string Scramble(const std::string& text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) - kShift);
    return out;
}

std::string Unscramble(const std::string& text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + kShift);
    return out;
}

} // namespace Parser
