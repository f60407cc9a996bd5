// SPDX-License-Identifier: MIT
#include "code_path_report.h"

#include "kernels/code_path.h"
#include "printable_text.h"

namespace kermacf {

std::string CodePathLine()
{
    return "code path: " + std::string(NameOf(SelectedCodePath()));
}

std::string CodePathWarning(Language words)
{
    const CodePathRequest request = RequestedCodePath();
    if (!request.Set)
        return {};
    const std::string taken(NameOf(SelectedCodePath()));
    if (request.Known) {
        // A narrower path than this CPU offers is taken as asked; a wider one it cannot run is
        // not, and a measurement meant for that path must not be taken for it.
        if (request.Value == taken)
            return {};
        return Say(words, Message::CodePathCannotRun, {QuotedText(request.Value), taken});
    }
    std::string known;
    for (const CodePath path : AllCodePaths)
        known += (known.empty() ? "" : ", ") + std::string(NameOf(path));
    return Say(words, Message::CodePathUnknown, {QuotedText(request.Value), known, taken});
}

} // namespace kermacf
