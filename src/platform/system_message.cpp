// SPDX-License-Identifier: MIT
#include "system_message.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kermacf::platform {

std::string SystemMessage(const std::error_code& error)
{
#ifdef _WIN32
    if (error.category() == std::system_category()) {
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(error.value()), 0,
            reinterpret_cast<wchar_t*>(&text), // NOLINT: the call writes the buffer's address
            0, nullptr);
        std::string utf8;
        if (length > 0 && text != nullptr) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length),
                                                  nullptr, 0, nullptr, nullptr);
            utf8.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
            if (bytes > 0)
                WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), bytes,
                                    nullptr, nullptr);
        }
        LocalFree(text);
        // The system's text ends in a line break; it stands inside a message line here.
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' '))
            utf8.pop_back();
        if (!utf8.empty())
            return utf8;
        return "system error " + std::to_string(error.value());
    }
#endif
    return error.message();
}

} // namespace kermacf::platform
