// SPDX-License-Identifier: MIT
// kermacf-validation: writes the validation document (docs/validation.md) and its summary
// paragraph (docs/validation-summary.md) from the program's own output.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "validation.h"

namespace {

constexpr const char* Usage =
    "usage: kermacf-validation <coefficient-file> <nist-dir> <document.md> [<summary.md>]\n";

bool WriteFile(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace kermacf::validation;
    if (argc != 4 && argc != 5) {
        std::cerr << Usage;
        return 2;
    }
    try {
        const ValidationResults results = ComputeValidation(argv[1], argv[2]);
        if (!WriteFile(argv[3], ValidationDocument(results))) {
            std::cerr << "kermacf-validation: cannot write " << argv[3] << '\n';
            return 1;
        }
        if (argc == 5 && !WriteFile(argv[4], ValidationSummary(results) + "\n")) {
            std::cerr << "kermacf-validation: cannot write " << argv[4] << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "kermacf-validation: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
