/*
 * Forks a child that runs the case on a table of its own and sends the rows and the answer as text
 * through a pipe. The parent reads that text to its end, rebuilds the rows in the caller's table
 * and turns a bad exit into an exception. Text is all the two processes share, so Serialise and
 * Parse must keep the same field order and the same answer mark.
 */
#include "Apart.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

// Starts the line of the run's answer, after the rows.
constexpr const char* kAnswer = "\x01answer\t";

// One row a line, its fields apart by tabs: no field holds a tab or a line break.
std::string Serialise(const Table& table) {
    std::string text;
    for (const Row& row : table.getRows())
        text += row.group + '\t' + row.name + '\t' + row.result + '\t' + row.reference + '\t' + row.ratio +
                '\t' + row.steal + '\n';
    return text;
}

// The rows, and the answer after them.
std::string Parse(const std::string& text, Table& table) {
    std::istringstream lines(text);
    std::string line;
    std::string answer;
    while (std::getline(lines, line)) {
        if (line.rfind(kAnswer, 0) == 0) {
            answer = line.substr(std::string(kAnswer).size());
            continue;
        }
        std::istringstream fields(line);
        Row row;
        std::getline(fields, row.group, '\t');
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.result, '\t');
        std::getline(fields, row.reference, '\t');
        std::getline(fields, row.ratio, '\t');
        std::getline(fields, row.steal, '\t');
        table.Add(row);
    }
    return answer;
}

} // namespace

std::string RunApart(const std::function<std::string(Table&)>& run, Table& table) {
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("no pipe for the case's process");
    // Output still buffered here would be copied into the child, and could then be printed by both
    // processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("the case's process could not start");
    if (child == 0) {
        close(ends[0]);
        int status = 0;
        Table own;
        std::string answer;
        try {
            // The table lives outside the try, so rows added before a throw are still sent.
            answer = run(own);
        } catch (const std::exception& error) {
            answer = error.what();
            status = 1;
        }
        const std::string text = Serialise(own) + kAnswer + answer + '\n';
        std::size_t written = 0;
        // One write may take only part of the text: if 4096 of 10000 bytes go, the next starts at
        // 4096 with 5904 left.
        while (written < text.size()) {
            const ssize_t now = write(ends[1], text.data() + written, text.size() - written);
            if (now <= 0)
                break;
            written += static_cast<std::size_t>(now);
        }
        close(ends[1]);
        // Nothing of the parent's (its atexit handlers, its buffers) runs twice.
        _exit(status);
    }
    // While the parent held this end open, its own read would never see the end of the pipe.
    close(ends[1]);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    // Only after the pipe is drained: a child blocked on a full pipe could not exit, and both
    // would wait forever.
    waitpid(child, &status, 0);
    const std::string answer = Parse(text, table);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(WIFEXITED(status) && !answer.empty()
                                     ? answer
                                     : "its process ended with status " + std::to_string(status));
    return answer;
}

} // namespace bench
