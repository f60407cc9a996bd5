// SPDX-License-Identifier: MIT
// SHA-256 (FIPS 180-4) of bytes in memory or of a file, written as 64 lower-case hexadecimal
// digits as sha256sum prints them. It tells which coefficient file a number was computed from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kermacf {

// Incremental digest: Update with the bytes in order, then Hex once.
class Sha256
{
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything passed to Update; the object is spent afterwards.
    [[nodiscard]] std::string Hex();

private:
    void Compress(const unsigned char* block);

    std::array<std::uint32_t, 8> state_;
    std::array<unsigned char, 64> block_{};
    std::size_t blockUsed_ = 0;
    std::uint64_t totalBytes_ = 0;
};

[[nodiscard]] std::string Sha256Hex(std::string_view bytes);

struct FileDigest
{
    bool Ok = false;
    std::string Hex;    // when Ok
    std::string Reason; // when !Ok: the system's reason, e.g. "Input/output error"
    // When !Ok: the file held more than the bytes allowed, whatever size it reported (a /proc
    // file reports 0); it was read no further.
    bool BeyondLimit = false;
};

// The digest of the whole file, of at most maxBytes. A path that is not a regular file (a folder,
// a FIFO, a device) is refused without being opened, and a file is read no further than maxBytes,
// so that nothing blocks or reads without end.
[[nodiscard]] FileDigest Sha256OfFile(const std::filesystem::path& file,
                                      std::uintmax_t maxBytes = UINTMAX_MAX);

} // namespace kermacf
