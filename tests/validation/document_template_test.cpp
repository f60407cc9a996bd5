// SPDX-License-Identifier: MIT
// The templates of the validation document: names and switched passages filled, a mistyped name
// or an unclosed passage refused rather than written, and the blocks laid out as Markdown.
#include "document_template.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace kermacf::validation {
namespace {

TemplateValues Values()
{
    TemplateValues v;
    v.Set("kv", "120");
    v.Set("table", "| a |\n| --- |\n");
    v.SetFlag("on", true);
    v.SetFlag("off", false);
    return v;
}

TEST(DocumentTemplate, FillsNamesAndKeepsOnlyTheSwitchedOnPassages)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* filled;
    } cases[] = {
        {"a name", "at {{kv}} kV", "at 120 kV"},
        {"a passage switched on", "a{{?on}} b{{/on}}.", "a b."},
        {"a passage switched off", "a{{?off}} b{{/off}}.", "a."},
        {"the other branch", "{{?off}}x{{/off}}{{!off}}y{{/off}}", "y"},
        {"passages inside passages", "{{?on}}<{{?off}}no{{/off}}{{!off}}{{kv}}{{/off}}>{{/on}}",
         "<120>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillTemplate(c.text, Values()), c.filled) << c.name;
}

TEST(DocumentTemplate, RefusesWhatItCannotFill)
{
    for (const char* text :
         {"{{nokv}}", "{{?on}} never closed", "{{?nothing}}x{{/nothing}}", "{{/on}}", "{{kv"})
        EXPECT_THROW((void)FillTemplate(text, Values()), std::invalid_argument) << text;
}

TEST(DocumentTemplate, LaysOutHeadingsTablesListsQuotationsAndParagraphs)
{
    const std::string laidOut =
        LayOutDocument("# Title\n\n{{table}}\n\nA paragraph\nover two lines at {{kv}}.\n\n"
                       "{{?off}}left out{{/off}}\n\n- one\n  item\n- two\n\n> quoted\n> text\n",
                       Values());
    EXPECT_EQ(laidOut, "# Title\n\n| a |\n| --- |\n\nA paragraph over two lines at 120.\n\n"
                       "- one item\n- two\n\n> quoted text\n");
}

} // namespace
} // namespace kermacf::validation
