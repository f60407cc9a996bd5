// SPDX-License-Identifier: MIT
// How many processors this process may run on, for the number of threads to start.
#pragma once

namespace kermacf::platform {

// The processors of the process's affinity mask (taskset on Linux, the process affinity on
// Windows), so that a program confined to a few cores does not start a thread for every core of
// the machine; all processors the system reports when it does not say; at least 1.
[[nodiscard]] unsigned UsableProcessorCount();

} // namespace kermacf::platform
