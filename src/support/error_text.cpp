// SPDX-License-Identifier: MIT
#include "error_text.h"

#include <atomic>

namespace kermacf {
namespace {

std::atomic<ErrorTextSource> source{
    nullptr}; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

void UseErrorTextSource(ErrorTextSource newSource)
{
    source.store(newSource);
}

std::string ErrorText(const std::error_code& error)
{
    const ErrorTextSource from = source.load();
    std::string text = from != nullptr ? from(error) : error.message();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace kermacf
