// SPDX-License-Identifier: MIT
#include "hashing_buffer.h"

#include <cstddef>

namespace kermacf {

void HashingBuffer::Drain()
{
    while (underflow() != traits_type::eof())
        setg(chunk_, egptr(), egptr());
}

HashingBuffer::int_type HashingBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (Exceeded())
        return traits_type::eof();
    const std::streamsize got = source_.sgetn(chunk_, sizeof chunk_);
    if (got <= 0)
        return traits_type::eof();
    passed_ += static_cast<std::uintmax_t>(got);
    if (Exceeded())
        return traits_type::eof();
    digest_.Update(chunk_, static_cast<std::size_t>(got));
    setg(chunk_, chunk_, chunk_ + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace kermacf
