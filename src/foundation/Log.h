#pragma once
// The log: one in-memory buffer that every part of the program writes lines into, handed to
// "Engine.log" in the save folder every 300 frames and at exit.
#include <exception>
#include <ostream>

// Opens (truncates) the log file; a failed open is silent and later flushes write nothing.
void OpenLog();
// The buffer lines are written to, ended with std::endl.
std::ostream& GetLogStream();
// Moves the buffered text to the log file, if one is open, and empties the buffer.
void FlushLog();
// Last flush, then closes the file.
void CloseLog();
// Logs an exception's message as one line after the prefix; the parser's messages already end
// with a line break.
void LogExceptionLine(const std::exception& error, const char* prefix = "");
