// SPDX-License-Identifier: MIT
// The fixed places where the programs look for the coefficient file, in order: the working
// directory (by the bare file name), beside the executable (the build tree), and the installed
// data folder relative to the executable (<prefix>/share/kermacf). No path comes from outside.
#pragma once

#include <filesystem>
#include <vector>

namespace kermacf {

[[nodiscard]] std::vector<std::filesystem::path>
CoefficientFileCandidates(const std::filesystem::path& executableDirectory);

// The folder of the running executable, read from /proc/self/exe; empty when unknown.
[[nodiscard]] std::filesystem::path RunningExecutableDirectory();

} // namespace kermacf
