// SPDX-License-Identifier: MIT
#include "regular_file.h"

#include <system_error>

#include "error_text.h"
#include "path_text.h"

namespace kermacf {
namespace {

bool NothingThere(const std::error_code& ec)
{
    return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

std::string KindName(std::filesystem::file_type type)
{
    using std::filesystem::file_type;
    switch (type) {
    case file_type::directory:
        return "it is a folder, not a file";
    case file_type::fifo:
        return "it is a FIFO (named pipe), not a file";
    case file_type::block:
    case file_type::character:
        return "it is a device, not a file";
    case file_type::socket:
        return "it is a socket, not a file";
    default:
        return "it is not a regular file";
    }
}

} // namespace

PathCheck CheckPath(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::file_status own = std::filesystem::symlink_status(path, ec);
    if (ec || own.type() == std::filesystem::file_type::not_found) {
        if (!ec || NothingThere(ec))
            return {PathKind::Missing,
                    std::make_error_code(std::errc::no_such_file_or_directory).message()};
        return {PathKind::Unreachable, ErrorText(ec)};
    }
    const std::filesystem::file_status target = std::filesystem::status(path, ec);
    if (ec || target.type() == std::filesystem::file_type::not_found) {
        // The name is there but leads nowhere: a link to a missing file, or a loop of links.
        if (own.type() == std::filesystem::file_type::symlink && (!ec || NothingThere(ec))) {
            std::error_code linkEc;
            const std::filesystem::path to = std::filesystem::read_symlink(path, linkEc);
            return {PathKind::Unreachable, "it is a symbolic link to '" +
                                               (linkEc ? std::string("?") : PathToUtf8(to)) +
                                               "', which does not exist"};
        }
        return {PathKind::Unreachable, ErrorText(ec)};
    }
    if (target.type() != std::filesystem::file_type::regular)
        return {PathKind::NotRegular, KindName(target.type()), target.type()};
    return {PathKind::RegularFile, {}};
}

} // namespace kermacf
