// SPDX-License-Identifier: MIT
// What stands at a path, before it is opened: only a regular file is read, so that a folder, a
// FIFO or a device never blocks the start or feeds a read without end.
#pragma once

#include <filesystem>
#include <string>

namespace kermacf {

enum class PathKind
{
    RegularFile, // a regular file, or a link that leads to one
    Missing,     // nothing at all has that name
    NotRegular,  // a folder, a FIFO, a device or a socket
    Unreachable, // something is there but cannot be looked at: a link loop, a link to nothing,
                 // a folder on the way that may not be searched
};

struct PathCheck
{
    PathKind Kind = PathKind::Missing;
    std::string Reason; // in English, the system's own words where it gave any; empty for a file
    std::filesystem::file_type Type = std::filesystem::file_type::none; // what NotRegular found
};

[[nodiscard]] PathCheck CheckPath(const std::filesystem::path& path);

} // namespace kermacf
