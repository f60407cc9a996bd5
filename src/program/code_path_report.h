// SPDX-License-Identifier: MIT
// What the programs say about the electron walk's code path: the one in use, for --version, and
// a KERMACF_CODE_PATH that names none or a path this CPU cannot run, for standard error, so that
// a typing error in a measurement of the baseline path, or a wide path asked of a narrow CPU, is
// not mistaken for that path.
#pragma once

#include <string>

#include "message_table.h"

namespace kermacf {

// "code path: avx2-fma", with no line end.
[[nodiscard]] std::string CodePathLine();

// "warning: KERMACF_CODE_PATH is 'garbage', ..." naming the known paths and the one taken, with
// no line end, in `words`; empty when the variable is unset or names a path that is then taken.
[[nodiscard]] std::string CodePathWarning(Language words = Language::English);

} // namespace kermacf
