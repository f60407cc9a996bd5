// SPDX-License-Identifier: MIT
// A stream buffer that passes the bytes of another one on unchanged and adds each to a SHA-256
// as it passes, so that a file is read and its digest formed in one pass over its bytes. It
// passes at most a given number of bytes and then ends, so that a file whose size the system
// does not report (a /proc file reports 0) or that grows while it is read is never read without
// end.
#pragma once

#include <cstdint>
#include <streambuf>

#include "sha256.h"

namespace kermacf {

class HashingBuffer : public std::streambuf
{
public:
    HashingBuffer(std::streambuf& source, Sha256& digest, std::uintmax_t limit)
        : source_(source), digest_(digest), limit_(limit)
    {
    }

    // Reads what is left, so that the digest covers the whole file.
    void Drain();

    // Whether the source held more than the limit: the read stopped there, and the digest is
    // of part of it.
    [[nodiscard]] bool Exceeded() const { return passed_ > limit_; }
    // The bytes taken from the source so far.
    [[nodiscard]] std::uintmax_t Passed() const { return passed_; }

protected:
    int_type underflow() override;

private:
    std::streambuf& source_;
    Sha256& digest_;
    std::uintmax_t limit_;
    std::uintmax_t passed_ = 0;
    char chunk_[1 << 14];
};

} // namespace kermacf
