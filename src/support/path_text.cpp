// SPDX-License-Identifier: MIT
#include "path_text.h"

namespace kermacf {

std::filesystem::path PathFromUtf8(std::string_view text)
{
    return {std::u8string(text.begin(), text.end())};
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace kermacf
