#pragma once
// The log: one in-memory buffer that every part of the program writes lines into, handed to
// "Engine.log" in the save folder every 300 frames and at exit.
#include <exception>
#include <ostream>
#include <string>

// Opens (truncates) the log file; a failed open is silent and later flushes write nothing.
void OpenLog();
// The buffer lines are written to, ended with std::endl.
std::ostream& GetLogStream();
// The prefix and the message as one line: the line end is added unless the message brings one
// (the parser's messages do).
void LogLine(const std::string& prefix, const std::string& message);
// Moves the buffered text to the log file, if one is open, and empties the buffer.
void FlushLog();
// Last flush, then closes the file.
void CloseLog();
// Logs an exception's message as one line after the prefix; the parser's messages already end
// with a line break.
void LogExceptionLine(const std::exception& error, const char* prefix = "");
