// SPDX-License-Identifier: MIT
// A stream buffer that passes the bytes of another one on unchanged and adds each to a SHA-256
// as it passes, so that a file is read and its digest formed in one pass over its bytes.
#pragma once

#include <streambuf>

#include "sha256.h"

namespace kermacf {

class HashingBuffer : public std::streambuf
{
public:
    HashingBuffer(std::streambuf& source, Sha256& digest) : source_(source), digest_(digest) {}

    // Reads what is left, so that the digest covers the whole file.
    void Drain();

protected:
    int_type underflow() override;

private:
    std::streambuf& source_;
    Sha256& digest_;
    char chunk_[1 << 14];
};

} // namespace kermacf
