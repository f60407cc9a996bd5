// SPDX-License-Identifier: MIT
// What --version of both programs prints: the program and its version, the electron walk's code
// path, the coefficient file that would be used from the current folder, and the SHA-256 of that
// file, so that a result can be traced to the table and the code it was computed with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kermacf {

struct VersionReport
{
    std::string Text;         // lines ending in LF
    bool TableUsable = false; // the file was found and reads as a sound table
};

// `program` is the name printed before the version ("kermacf", "kermacf-batch"). The file is
// `explicitFile` when given, else ChooseCoefficientFile among the places beside
// `executableDirectory`.
[[nodiscard]] VersionReport
MakeVersionReport(std::string_view program,
                  const std::optional<std::filesystem::path>& explicitFile,
                  const std::filesystem::path& executableDirectory);

} // namespace kermacf
