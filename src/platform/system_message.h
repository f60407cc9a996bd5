// SPDX-License-Identifier: MIT
// A system error's words in UTF-8: on Windows the system's own message (FormatMessageW, in the
// user's language) converted from UTF-16, where the standard library hands the ANSI code page's
// bytes; elsewhere the standard library's message.
#pragma once

#include <string>
#include <system_error>

namespace kermacf::platform {

[[nodiscard]] std::string SystemMessage(const std::error_code& error);

} // namespace kermacf::platform
