// SPDX-License-Identifier: MIT
// A system error's words as messages show them: from the source the program set (the platform
// layer's UTF-8 words on Windows), one line, without the line break the system's text ends in.
#include "error_text.h"

#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "system_message.h"

namespace kermacf::test {
namespace {

std::string WithLineBreak(const std::error_code& /*error*/)
{
    return "Access is denied.\r\n";
}

TEST(ErrorTextTest, TakesTheSetSourceAndEndsWithoutALineBreak)
{
    const std::error_code denied(5, std::system_category()); // ERROR_ACCESS_DENIED, EIO on POSIX
    UseErrorTextSource(WithLineBreak);
    EXPECT_EQ(ErrorText(denied), "Access is denied.");
    UseErrorTextSource(platform::SystemMessage);
    const std::string words = ErrorText(denied);
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
    UseErrorTextSource(nullptr);
    EXPECT_EQ(ErrorText(std::make_error_code(std::errc::no_such_file_or_directory)),
              std::make_error_code(std::errc::no_such_file_or_directory).message());
}

} // namespace
} // namespace kermacf::test
