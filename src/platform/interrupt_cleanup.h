// SPDX-License-Identifier: MIT
// One file that an interrupted run removes: a results file still under its temporary name. On
// POSIX the handlers of SIGINT, SIGTERM and SIGHUP remove it and end the process as the signal
// would have (a signal that was ignored, as under nohup, stays ignored); on Windows the console's
// handler does it on Ctrl+C, Ctrl+Break and the closing of the console window.
#pragma once

#include <filesystem>

namespace kermacf::platform {

// Names the file to remove should the run be interrupted, replacing any named before.
void RemoveOnInterrupt(const std::filesystem::path& file);

// The file is put in place or removed: an interruption from now on leaves it alone.
void KeepOnInterrupt();

} // namespace kermacf::platform
