// SPDX-License-Identifier: MIT
// Paths to and from UTF-8 text, the same on every system. A narrow std::string put into a
// std::filesystem::path is read in the system's narrow encoding, which on Windows is not UTF-8
// (and under some code pages reads the second byte of a Japanese character as a backslash); the
// char8_t forms are UTF-8 everywhere.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kermacf {

[[nodiscard]] std::filesystem::path PathFromUtf8(std::string_view text);

// The path as a message shows it, in UTF-8 (as it was given: a name the user typed stays
// recognisable).
[[nodiscard]] std::string PathToUtf8(const std::filesystem::path& path);

} // namespace kermacf
