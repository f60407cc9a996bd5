// SPDX-License-Identifier: MIT
// The whole text of the settings file, or of standard input.
#pragma once

#include <cstddef>
#include <string>

namespace kermacf::batch {

// Far above any settings file (about two million rows); a longer input, or one that never ends
// (a device), is refused rather than read until the memory runs out.
inline constexpr std::size_t MaxInputBytes = std::size_t{64} << 20;

struct InputTextResult
{
    bool Ok = false;
    std::string Text;  // the whole input, when Ok
    std::string Error; // when !Ok: one line naming the file and the reason
};

// Reads the file at `path`, or standard input when it is "-".
[[nodiscard]] InputTextResult ReadInputText(const std::string& path);

} // namespace kermacf::batch
