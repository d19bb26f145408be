#pragma once
// The benchmark's cases, each adding its rows to the table. All of them run in the run folder,
// the working directory by then, on the offscreen video driver.
#include "Options.h"
#include "RunFolder.h"
#include "Table.h"

#include <string>

namespace bench {

// Frame, Sprites and Particles: the engine's frame step against raw GL, interleaved.
// Returns the GL renderer and version strings.
std::string RunDrawingCases(const RunFolder& folder, const Options& options, Table& table);
// The whole frame of each bundled level, standing at its start.
void RunLevelFrameCases(const RunFolder& folder, const Options& options, Table& table);
// The real game as a child process: time to its first frame and peak memory.
void RunStartupCase(const RunFolder& folder, const Options& options, Table& table);
// The load and init sections of generated and bundled states.
void RunLoadCases(const RunFolder& folder, const Options& options, Table& table);
// Resident memory over many state changes.
void RunMemoryCase(const RunFolder& folder, const Options& options, Table& table);

} // namespace bench
