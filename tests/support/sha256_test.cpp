// SPDX-License-Identifier: MIT
// SHA-256 against the published test vectors, across block boundaries, and of files: the
// committed table against CMake's own digest of it, and paths that are no ordinary file.
#include "sha256.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "hashing_buffer.h"
#include "scratch_folder.h"
#include "synthetic_table.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kermacf {
namespace {

struct Vector
{
    const char* Name;
    std::string Message;
    const char* Digest;
};

using test::PrintTo;

// The first four are the NIST examples of FIPS 180-2 (appendix B) and their published digests;
// the 55, 56 and 64-byte messages, digests from sha256sum, straddle the point where the length
// no longer fits into the last block.
const Vector Vectors[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two_blocks_448_bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"896_bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
     "opqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"one_million_a", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"55_bytes", std::string(55, 'a'),
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"56_bytes", std::string(56, 'a'),
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"64_bytes", std::string(64, 'a'),
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
};

class Sha256Vector : public testing::TestWithParam<Vector>
{
};

TEST_P(Sha256Vector, MatchesThePublishedDigest)
{
    EXPECT_EQ(Sha256Hex(GetParam().Message), GetParam().Digest);
}

TEST_P(Sha256Vector, IsTheSameFedInPiecesOfEverySize)
{
    const std::string& message = GetParam().Message;
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{63},
                                    std::size_t{64}, std::size_t{65}, std::size_t{4099}}) {
        Sha256 digest;
        for (std::size_t at = 0; at < message.size(); at += piece)
            digest.Update(std::string_view(message).substr(at, piece));
        EXPECT_EQ(digest.Hex(), GetParam().Digest) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(Sha256, Sha256Vector, testing::ValuesIn(Vectors), test::CaseName());

TEST(Sha256OfFile, OfTheCommittedTableIsCMakesDigestOfIt)
{
    const FileDigest digest = Sha256OfFile(KERMACF_COMMITTED_TABLE);
    ASSERT_TRUE(digest.Ok) << digest.Reason;
    // file(SHA256) at configure time: an independent implementation.
    EXPECT_EQ(digest.Hex, KERMACF_COMMITTED_TABLE_SHA256);
}

TEST(Sha256OfFile, RefusesWhatIsNoOrdinaryFileWithTheSystemsReason)
{
    const test::ScratchFolder scratch("sha");
    const std::filesystem::path& dir = scratch.Path();
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop", dir / "loop");
#endif

    struct Case
    {
        std::filesystem::path Path;
        const char* Reason;
    };
    const Case cases[] = {
        {dir / "missing", "No such file or directory"},
        {dir, "it is a folder, not a file"},
#ifndef _WIN32 // FIFOs, devices, link loops and /proc are Linux's
        {dir / "fifo", "it is a FIFO (named pipe), not a file"}, // would block an open
        {"/dev/zero", "it is a device, not a file"},             // would never end
        {dir / "loop", "Too many levels of symbolic links"},
        // A regular file whose read fails, as on a failing disk.
        {"/proc/self/mem", "Input/output error"},
#endif
    };
    for (const Case& c : cases) {
        const FileDigest digest = Sha256OfFile(c.Path);
        EXPECT_FALSE(digest.Ok) << c.Path;
        EXPECT_EQ(digest.Reason, c.Reason) << c.Path;
    }
}

// A source that never ends, as a file that grows while it is read.
class EndlessSource : public std::streambuf
{
protected:
    int_type underflow() override
    {
        setg(bytes_, bytes_, bytes_ + sizeof bytes_);
        return traits_type::to_int_type(bytes_[0]);
    }

private:
    char bytes_[4096] = {'7'};
};

TEST(HashingBuffer, StopsAtItsLimitOnASourceWithoutEnd)
{
    EndlessSource source;
    Sha256 digest;
    constexpr std::uintmax_t Limit = 1 << 20;
    HashingBuffer hashing(source, digest, Limit);
    hashing.Drain();
    EXPECT_TRUE(hashing.Exceeded());
    // What passed on ends at the limit.
    std::istream in(&hashing);
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(Sha256OfFile, ReadsAFileThatReportsNoSizeOnlyUpToTheLimit)
{
#ifdef _WIN32
    GTEST_SKIP() << "/proc is Linux's";
#else
    // /proc/self/pagemap reports 0 bytes and holds 8 bytes for every page of the address space:
    // read whole, it took hours.
    const FileDigest digest = Sha256OfFile("/proc/self/pagemap", 1 << 20);
    EXPECT_FALSE(digest.Ok);
    EXPECT_TRUE(digest.BeyondLimit);
    EXPECT_EQ(digest.Reason, "more than 1048576 bytes");
#endif
}

} // namespace
} // namespace kermacf
