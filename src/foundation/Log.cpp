#include "foundation/Log.h"

#include "foundation/Utils.h"
#include "platform/Files.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace {

std::stringstream& Buffer() {
    // Built on first use, so lines written during static initialisation are kept too, and never
    // destroyed, so a line written by another static's destructor at exit is still safe.
    static auto& buffer = *new std::stringstream;
    return buffer;
}

std::shared_ptr<std::ofstream>& LogFile() {
    static std::shared_ptr<std::ofstream> file;
    return file;
}

} // namespace

void OpenLog() {
    auto file = std::make_shared<std::ofstream>();
    platform::OpenFile(*file, Utils::GetSaveFolder() + "Engine.log", std::ios::out | std::ios::trunc);
    LogFile() = std::move(file);
}

std::ostream& GetLogStream() {
    return Buffer();
}

void LogLine(const std::string& prefix, const std::string& message) {
    Buffer() << prefix << message;
    if (message.empty() || message.back() != '\n')
        Buffer() << std::endl;
}

void FlushLog() {
    std::stringstream& buffer = Buffer();
    const std::string text = buffer.str();
    if (!text.empty() && LogFile())
        *LogFile() << text;
    buffer.str(std::string());
    buffer.clear();
}

void CloseLog() {
    FlushLog();
    LogFile().reset();
}

void LogExceptionLine(const std::exception& error, const char* prefix) {
    const std::string message = error.what();
    std::ostream& log = Buffer();
    log << prefix << message;
    if (message.empty() || message.back() != '\n')
        log << std::endl;
}
