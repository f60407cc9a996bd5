// SPDX-License-Identifier: MIT
#include "kernels/code_path.h"

#include <cstdlib>

namespace kermacf {

bool CanRun(CodePath path)
{
    switch (path) {
    case CodePath::Baseline:
        return true;
    case CodePath::Avx2Fma:
#ifdef KERMACF_HAS_AVX2_FMA_PATH
        // The compiler's CPU check reads CPUID once per process and also asks the operating
        // system (XGETBV) whether it saves the 256-bit registers. It needs no indirect function
        // support from the loader, so it works on Windows as on Linux.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        return false;
#endif
    case CodePath::Avx512:
#ifdef KERMACF_HAS_AVX512_PATH
        // The same check for the five extensions of x86-64-v4, with the operating system's
        // saving of the 512-bit and mask registers.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512cd") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512vl") && CanRun(CodePath::Avx2Fma);
#else
        return false;
#endif
    }
    return false;
}

namespace {

// From the widest down.
constexpr CodePath PathsByWidth[] = {CodePath::Avx512, CodePath::Avx2Fma, CodePath::Baseline};

CodePath ChooseCodePath()
{
    if (const CodePathRequest request = RequestedCodePath(); request.Known)
        for (const CodePath path : PathsByWidth)
            if (NameOf(path) == request.Value && CanRun(path))
                return path;
    for (const CodePath path : PathsByWidth)
        if (CanRun(path))
            return path;
    return CodePath::Baseline;
}

} // namespace

CodePathRequest RequestedCodePath()
{
    const char* requested = std::getenv("KERMACF_CODE_PATH");
    if (requested == nullptr)
        return {};
    CodePathRequest request{true, false, requested};
    for (const CodePath path : AllCodePaths)
        request.Known = request.Known || NameOf(path) == request.Value;
    return request;
}

CodePath SelectedCodePath()
{
    // Chosen once, on first use, and never changed: the initialisation of a local static is
    // thread-safe, so calculations on several threads all see the same choice.
    static const CodePath selected = ChooseCodePath();
    return selected;
}

std::string_view NameOf(CodePath path)
{
    switch (path) {
    case CodePath::Baseline:
        break;
    case CodePath::Avx2Fma:
        return "avx2-fma";
    case CodePath::Avx512:
        return "avx512";
    }
    return "baseline";
}

} // namespace kermacf
