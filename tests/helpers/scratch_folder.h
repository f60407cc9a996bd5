// SPDX-License-Identifier: MIT
// A folder of a test's own under the system's temporary folder, named for the test program's
// process and a count, so that test programs running side by side and the tests of one program
// never share one; removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kermacf::test {

class ScratchFolder
{
public:
    // `purpose` starts the folder's name, so that a folder left by a killed test tells whose it is.
    explicit ScratchFolder(std::string_view purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Writes `bytes` as the file `name` in the folder, unchanged (binary), and returns its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace kermacf::test
