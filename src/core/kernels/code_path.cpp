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
    }
    return false;
}

namespace {

CodePath ChooseCodePath()
{
    if (const char* requested = std::getenv("KERMACF_CODE_PATH");
        requested != nullptr && NameOf(CodePath::Baseline) == requested)
        return CodePath::Baseline;
    return CanRun(CodePath::Avx2Fma) ? CodePath::Avx2Fma : CodePath::Baseline;
}

} // namespace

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
    }
    return "baseline";
}

} // namespace kermacf
