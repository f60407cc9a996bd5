// SPDX-License-Identifier: MIT
// Opens, creates and replaces files by their paths in the system's own form (wide characters on
// Windows, where the narrow fopen() reads the name in the ANSI code page).
#pragma once

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kermacf::platform {

// Opens for reading bytes; null with errno set when it cannot.
[[nodiscard]] std::FILE* OpenForReading(const std::filesystem::path& path);

// Opens for writing bytes (a device such as /dev/null, or a FIFO); null with errno set when it
// cannot.
[[nodiscard]] std::FILE* OpenForWriting(const std::filesystem::path& path);

// Creates a file for writing bytes where nothing has that name yet; null with errno set when it
// cannot (EEXIST when something is there).
[[nodiscard]] std::FILE* CreateForWriting(const std::filesystem::path& path);

// Puts the file `from` in the place of `to` in one step, replacing a file there; the system's
// reason when it cannot (on Windows, for one, when a spreadsheet holds `to` open).
[[nodiscard]] std::error_code MoveOver(const std::filesystem::path& from,
                                       const std::filesystem::path& to);

} // namespace kermacf::platform
