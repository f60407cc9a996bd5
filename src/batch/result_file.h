// SPDX-License-Identifier: MIT
// The results file of --output: written under a temporary name in the same folder and put in the
// place of the named file by one rename at the end, so that a run that fails leaves no partial
// file and keeps an earlier file of that name. A link is followed, so that the file it leads to is
// replaced and the link kept; a device or a FIFO (/dev/null, a pipe) is written directly, as the
// shell's > writes it, since it cannot be replaced. The file replaced keeps its permissions, a
// read-only one is refused, and a run interrupted by a signal removes its temporary file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "message_table.h"

namespace kermacf::batch {

// `name` followed by `suffix`, the name cut short (between characters) where the whole would pass
// `limit` units, the longest name the folder takes.
[[nodiscard]] std::filesystem::path TemporaryNameFor(const std::filesystem::path& name,
                                                     const std::filesystem::path& suffix,
                                                     std::size_t limit);

class ResultFile
{
public:
    // `language`: of the reasons Open and Commit give.
    explicit ResultFile(std::filesystem::path target, Language language = Language::English);
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;
    // Removes the temporary file unless Commit() put it in place.
    ~ResultFile();

    // Creates the temporary file; the reason when it cannot.
    [[nodiscard]] std::optional<std::string> Open();
    [[nodiscard]] std::FILE* Stream() const { return stream_; }
    // Closes the temporary file and renames it to the target; the reason when either fails.
    [[nodiscard]] std::optional<std::string> Commit();

private:
    void Discard();

    std::filesystem::path target_;    // as named
    std::filesystem::path place_;     // the file replaced: the target, or where its link leads
    std::filesystem::path temporary_; // empty when writing directly

    std::FILE* stream_ = nullptr;
    Language language_;
};

} // namespace kermacf::batch
