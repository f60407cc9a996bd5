// SPDX-License-Identifier: MIT
// The fixed places where the programs look for the coefficient file, in order: the working
// directory (by the bare file name), beside the executable (the build tree, the Windows edition's
// folder), and, on Linux, the installed data folder relative to the executable
// (<prefix>/share/kermacf). Each place is listed once. No path comes from outside.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kermacf {

[[nodiscard]] std::vector<std::filesystem::path>
CoefficientFileCandidates(const std::filesystem::path& executableDirectory);

// True when the program was started from inside a zip file: Windows' Explorer then copies the
// program alone to a temporary folder named Temp<N>_<zip name>.zip and starts it there, where no
// coefficient file is. The user has to extract the zip first.
[[nodiscard]] bool RunsFromInsideZip(const std::filesystem::path& programFolder);

// The folder of the running executable, as the system names it; empty when unknown.
[[nodiscard]] std::filesystem::path RunningExecutableDirectory();

// Which place's coefficient file is used. Only a place where nothing at all has that name moves
// the search on: a file that exists but is damaged, unreadable or not a regular file is the one
// chosen, and then refused with its own fault, so that an updated table is never passed over for
// an older copy without a word.
struct CoefficientFileChoice
{
    // The place chosen, as listed; empty when nothing stands at any place.
    std::filesystem::path File;
    // The places looked at, in order; the chosen one last.
    std::vector<std::filesystem::path> Searched;

    [[nodiscard]] bool Found() const { return !File.empty(); }
};

[[nodiscard]] CoefficientFileChoice
ChooseCoefficientFile(std::span<const std::filesystem::path> places);

// The places a choice looked at, in order, each made absolute with the system's separator, as
// messages show paths (UTF-8), separated by ", ".
[[nodiscard]] std::string SearchedPlacesText(const CoefficientFileChoice& choice);

// The choice among CoefficientFileCandidates(executableDirectory), from the current folder.
[[nodiscard]] CoefficientFileChoice
ChooseCoefficientFile(const std::filesystem::path& executableDirectory);

} // namespace kermacf
