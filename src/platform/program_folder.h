// SPDX-License-Identifier: MIT
// The folder of the running program, asked of the operating system in its own path form (wide
// characters on Windows), so that a folder name in any script survives.
#pragma once

#include <filesystem>

namespace kermacf::platform {

// Empty when the system does not tell.
[[nodiscard]] std::filesystem::path ProgramFolder();

} // namespace kermacf::platform
