// SPDX-License-Identifier: MIT
// The validation document's prose lives in templates (validation.md.in, validation-summary.md.in)
// beside this code: running text with {{name}} for a computed text and {{?flag}}...{{/flag}} (or
// {{!flag}}...{{/flag}}) for a passage kept only when a computed switch is on (off). The code
// computes the values; the templates say everything in words.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kermacf::validation {

// The texts and switches a template refers to, by name.
class TemplateValues
{
public:
    void Set(const std::string& name, std::string text);
    void SetFlag(const std::string& name, bool on);

    // Throw std::invalid_argument naming a name that was never set.
    [[nodiscard]] const std::string& Text(std::string_view name) const;
    [[nodiscard]] bool Flag(std::string_view name) const;

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> flags_;
};

// The template with every {{name}} replaced and every switched passage kept or left out. Throws
// std::invalid_argument for an unknown name, a passage never closed or a tag never finished.
[[nodiscard]] std::string FillTemplate(std::string_view text, const TemplateValues& values);

// A Markdown document from its template: blocks are separated by blank lines. A heading (#) and a
// fenced code block are kept as written; a block that is only {{name}} whose text ends in a line
// end (a table) is put in as it is; a list of "- " items, a "> " quotation and any other block (a
// paragraph) are filled and wrapped at 100 columns. A block that fills to nothing is left out.
[[nodiscard]] std::string LayOutDocument(std::string_view templateText,
                                         const TemplateValues& values);

// The filled text on one line: every run of blanks and line ends one blank, none at the ends.
[[nodiscard]] std::string FillOneLine(std::string_view templateText, const TemplateValues& values);

} // namespace kermacf::validation
