// SPDX-License-Identifier: MIT
#include "program_folder.h"

#include <system_error>

#ifdef _WIN32
#include <string>

#include <windows.h>
#endif

namespace kermacf::platform {

#ifdef _WIN32

std::filesystem::path ProgramFolder()
{
    // The wide form: the narrow one is in the ANSI code page, which cannot hold every name and,
    // in the Japanese one, ends many double-byte characters with the byte of a backslash.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        if (name.size() >= 32768)
            return {};
        name.resize(name.size() * 2);
    }
}

#else

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

#endif

} // namespace kermacf::platform
