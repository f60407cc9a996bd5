// SPDX-License-Identifier: MIT
#include "open_file.h"

namespace kermacf::platform {

std::FILE* OpenForReading(const std::filesystem::path& path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

} // namespace kermacf::platform
