// SPDX-License-Identifier: MIT
#include "code_path_report.h"

#include "kernels/code_path.h"
#include "printable_text.h"

namespace kermacf {

std::string CodePathLine()
{
    return "code path: " + std::string(NameOf(SelectedCodePath()));
}

std::string CodePathWarning()
{
    const CodePathRequest request = RequestedCodePath();
    if (!request.Set || request.Known)
        return {};
    std::string known;
    for (const CodePath path : AllCodePaths)
        known += (known.empty() ? "" : ", ") + std::string(NameOf(path));
    return "warning: KERMACF_CODE_PATH is " + QuotedText(request.Value) +
           ", which names no code path (" + known + "); the default path " +
           std::string(NameOf(SelectedCodePath())) + " is taken";
}

} // namespace kermacf
