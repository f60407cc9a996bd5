// SPDX-License-Identifier: MIT
#include "document_template.h"

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "markdown.h"

namespace kermacf::validation {
namespace {

constexpr std::string_view Open = "{{";
constexpr std::string_view Close = "}}";

// The end of the passage opened just before `from`: the position of its {{/name}}, passages of
// the same name inside it counted.
std::size_t PassageEnd(std::string_view text, std::size_t from, std::string_view name)
{
    const std::string end = "{{/" + std::string(name) + "}}";
    const std::string nestedOn = "{{?" + std::string(name) + "}}";
    const std::string nestedOff = "{{!" + std::string(name) + "}}";
    int depth = 1;
    std::size_t pos = from;
    while (pos < text.size()) {
        const std::size_t next = text.find(Open, pos);
        if (next == std::string_view::npos)
            break;
        const std::string_view rest = text.substr(next);
        if (rest.starts_with(end)) {
            if (--depth == 0)
                return next;
        } else if (rest.starts_with(nestedOn) || rest.starts_with(nestedOff)) {
            ++depth;
        }
        pos = next + Open.size();
    }
    throw std::invalid_argument("template: the passage {{?" + std::string(name) +
                                "}} (or {{!...}}) is never closed by " + end);
}

std::vector<std::string> Blocks(std::string_view text)
{
    std::vector<std::string> blocks;
    std::string block;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (!block.empty())
                blocks.push_back(std::move(block));
            block.clear();
        } else {
            block.append(line).append("\n");
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!block.empty())
        blocks.push_back(std::move(block));
    return blocks;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\n") == std::string_view::npos;
}

// The "- " items of a list, each wrapped with its marker and an indent of two.
std::string ListItems(const std::string& text)
{
    std::string out;
    std::string item;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.starts_with("- ")) {
            if (!item.empty())
                out += Wrapped(item, "- ", "  ");
            item = std::string(line.substr(2));
        } else {
            item.append("\n").append(line);
        }
        start = end + 1;
    }
    if (!item.empty())
        out += Wrapped(item, "- ", "  ");
    return out;
}

// A quotation: the "> " of each line taken off, the text wrapped with it again.
std::string Quotation(const std::string& text)
{
    std::string joined;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.starts_with(">"))
            line.remove_prefix(1);
        joined.append(line).append("\n");
        start = end + 1;
    }
    return Wrapped(joined, "> ", "> ");
}

} // namespace

void TemplateValues::Set(const std::string& name, std::string text)
{
    texts_[name] = std::move(text);
}

void TemplateValues::SetFlag(const std::string& name, bool on)
{
    flags_[name] = on;
}

const std::string& TemplateValues::Text(std::string_view name) const
{
    const auto found = texts_.find(name);
    if (found == texts_.end())
        throw std::invalid_argument("template: no text named {{" + std::string(name) + "}}");
    return found->second;
}

bool TemplateValues::Flag(std::string_view name) const
{
    const auto found = flags_.find(name);
    if (found == flags_.end())
        throw std::invalid_argument("template: no switch named " + std::string(name));
    return found->second;
}

std::string FillTemplate(std::string_view text, const TemplateValues& values)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(Open, pos);
        if (open == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        const std::size_t close = text.find(Close, open);
        if (close == std::string_view::npos)
            throw std::invalid_argument("template: a tag is never finished with }}");
        const std::string_view tag = text.substr(open + 2, close - open - 2);
        const std::size_t after = close + Close.size();
        if (tag.starts_with('?') || tag.starts_with('!')) {
            const std::string_view name = tag.substr(1);
            const std::size_t end = PassageEnd(text, after, name);
            if (values.Flag(name) == tag.starts_with('?'))
                out += FillTemplate(text.substr(after, end - after), values);
            pos = end + name.size() + 5; // past {{/name}}
        } else if (tag.starts_with('/')) {
            throw std::invalid_argument("template: " + std::string(tag) + " closes no passage");
        } else {
            out += values.Text(tag);
            pos = after;
        }
    }
    return out;
}

std::string LayOutDocument(std::string_view templateText, const TemplateValues& values)
{
    std::string out;
    for (const std::string& block : Blocks(templateText)) {
        std::string laidOut;
        const std::string filled = FillTemplate(block, values);
        const bool onlyOneName =
            block.starts_with(Open) && block.find(Close) + Close.size() + 1 == block.size();
        if (IsBlank(filled))
            continue;
        if (onlyOneName && filled.ends_with("\n\n"))
            laidOut = filled.substr(0, filled.size() - 1); // a table, as it was made
        else if (block.starts_with("#") || block.starts_with("```"))
            laidOut = filled;
        else if (block.starts_with("- "))
            laidOut = ListItems(filled);
        else if (block.starts_with("> "))
            laidOut = Quotation(filled);
        else
            laidOut = Wrapped(filled);
        if (!out.empty())
            out += "\n";
        out += laidOut;
    }
    return out;
}

std::string FillOneLine(std::string_view templateText, const TemplateValues& values)
{
    const std::string filled = FillTemplate(templateText, values);
    std::string out;
    bool blank = false;
    for (const char c : filled) {
        if (c == ' ' || c == '\n' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace kermacf::validation
