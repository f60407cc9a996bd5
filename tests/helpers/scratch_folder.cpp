// SPDX-License-Identifier: MIT
#include "scratch_folder.h"

#include <atomic>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace kermacf::test {
namespace {

int ProcessId()
{
#ifdef _WIN32
    return ::_getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

std::string UniqueName(std::string_view purpose)
{
    static std::atomic<int> count{0};
    return "kermacf_" + std::string(purpose) + "_" + std::to_string(ProcessId()) + "_" +
           std::to_string(++count);
}

} // namespace

ScratchFolder::ScratchFolder(std::string_view purpose)
    : path_(std::filesystem::temp_directory_path() / UniqueName(purpose))
{
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Write(const std::filesystem::path& name,
                                           std::string_view bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace kermacf::test
