// SPDX-License-Identifier: MIT
// Opens a file by its path in the system's own form (wide characters on Windows, where the narrow
// fopen() reads the name in the ANSI code page).
#pragma once

#include <cstdio>
#include <filesystem>

namespace kermacf::platform {

// Opens for reading bytes; null with errno set when it cannot.
[[nodiscard]] std::FILE* OpenForReading(const std::filesystem::path& path);

} // namespace kermacf::platform
