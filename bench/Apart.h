#pragma once
// Runs a case in a child process forked from this one and brings its rows (and the string it
// returns) back through a pipe. Software GL in a process that had already run other cases'
// contexts stalled for minutes (llvmpipe, in a level's first frames, after the drawing cases and
// after the level frames alike), while each group in a fresh process never did; so the process
// that forks makes no GL context of its own, and every case that draws runs apart.
#include "Table.h"

#include <functional>
#include <string>

namespace bench {

// A case that throws, or a child that ends badly, throws here after the rows it sent.
std::string RunApart(const std::function<std::string(Table&)>& run, Table& table);

} // namespace bench
