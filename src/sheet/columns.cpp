// SPDX-License-Identifier: MIT
#include "columns.h"

#include <algorithm>
#include <cctype>

#include "compatibility_text.h"
#include "data/parameter_checks.h"
#include "number_format.h"
#include "plain_decimal.h"
#include "printable_text.h"
#include "quantities.h"

namespace kermacf::batch {
namespace {

// A user's text quoted in a message, shortened when long and with control bytes written as \xNN,
// so that a NUL or a CR after a number does not pass for a trailing blank.
std::string Quoted(std::string_view text)
{
    return QuotedText(text);
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Why a header may lack its columns when they seem to be there: mixed separators, or names
// written with capitals. Empty when neither shows.
std::string HeaderHint(const std::vector<std::string>& header, std::string_view missingColumn)
{
    for (const std::string& field : header) {
        // Only a field that holds a column's name beside another separator.
        if (field.find(missingColumn) == std::string::npos)
            continue;
        if (field.find('\t') != std::string::npos)
            return "; the header row mixes tabs and commas: separate its columns by commas (CSV) "
                   "or by tabs alone (tab-separated text)";
        if (field.find(';') != std::string::npos)
            return "; the separator is a comma, not a semicolon";
    }
    for (const std::string& field : header) {
        const std::string_view name = TrimBlanks(field);
        if (EqualsIgnoringCase(name, missingColumn))
            return "; names are lower case (" + Quoted(name) + " is read as a label, not as " +
                   std::string(missingColumn) + ")";
    }
    return {};
}

// The Japanese names of a column as keys (NameKey: compatibility form, no spaces, ASCII in
// lower case), besides the copy's caption: the main window's caption and the shorter forms a
// sheet's author types, each alone or followed by one of the column's units, in round or square
// brackets or none.
struct JapaneseNames
{
    SheetColumn Column;
    std::vector<std::string_view> Bases;
    std::vector<std::string_view> Units;
};

const std::vector<JapaneseNames>& JapaneseNameTable()
{
    static const std::vector<JapaneseNames> table = {
        {SheetColumn::TargetAngle,
         {"ターゲット角度", "ターゲット角", "x線管ターゲット角度", "陽極角度", "陽極角"},
         {"度", "°", "deg"}},
        {SheetColumn::InherentFilter,
         {"固有フィルタ", "固有フィルター", "固有ろ過", "固有濾過", "固有フィルタ(al当量)",
          "固有フィルター(al当量)", "固有ろ過(al当量)", "固有濾過(al当量)"},
         {"mmal", "mm", "mmal当量"}},
        {SheetColumn::AddedAl,
         {"付加フィルタal", "付加フィルターal", "付加フィルタ(al)", "付加フィルター(al)",
          "付加フィルタ(アルミ)", "付加フィルター(アルミ)", "付加フィルタアルミ",
          "付加フィルタ(アルミニウム)", "付加ろ過al", "付加al", "付加アルミ"},
         {"mm", "mmal"}},
        {SheetColumn::AddedCu,
         {"付加フィルタcu", "付加フィルターcu", "付加フィルタ(cu)", "付加フィルター(cu)",
          "付加フィルタ(銅)", "付加フィルター(銅)", "付加フィルタ銅", "付加ろ過cu", "付加cu",
          "付加銅"},
         {"mm", "mmcu"}},
        {SheetColumn::TubeVoltage, {"管電圧", "x線管電圧", "管電圧ピーク"}, {"kv", "kvp"}},
        {SheetColumn::Rectification, {"高電圧整流方式", "整流方式", "整流", "高電圧整流"}, {}},
        {SheetColumn::MeasuredHvl,
         {"実測hvl", "実測半価層", "測定hvl", "測定半価層", "hvl実測値", "実測第1半価層"},
         {"mmal", "mm"}},
        {SheetColumn::MeasuredHvl2,
         {"実測hvl2", "測定hvl2", "hvl2実測値", "実測第2半価層", "測定第2半価層"},
         {"mmal", "mm"}},
    };
    return table;
}

// Names that would fit more than one column: the added filters without their metal, and a
// filter without saying which.
struct AmbiguousName
{
    std::string_view Base;
    std::vector<SheetColumn> Meanings;
};

const std::vector<AmbiguousName>& AmbiguousNameTable()
{
    static const std::vector<AmbiguousName> table = {
        {"付加フィルタ", {SheetColumn::AddedAl, SheetColumn::AddedCu}},
        {"付加フィルター", {SheetColumn::AddedAl, SheetColumn::AddedCu}},
        {"付加ろ過", {SheetColumn::AddedAl, SheetColumn::AddedCu}},
        {"フィルタ", {SheetColumn::InherentFilter, SheetColumn::AddedAl, SheetColumn::AddedCu}},
        {"フィルター", {SheetColumn::InherentFilter, SheetColumn::AddedAl, SheetColumn::AddedCu}},
    };
    return table;
}

// The key is `base` alone or followed by one of `units`, bare or in brackets.
bool IsFormOf(std::string_view key, std::string_view base,
              const std::vector<std::string_view>& units)
{
    if (key.substr(0, base.size()) != base)
        return false;
    const std::string_view rest = key.substr(base.size());
    if (rest.empty())
        return true;
    for (const std::string_view unit : units) {
        if (rest == unit)
            return true;
        if (rest.size() == unit.size() + 2 && rest.substr(1, unit.size()) == unit &&
            ((rest.front() == '(' && rest.back() == ')') ||
             (rest.front() == '[' && rest.back() == ']')))
            return true;
    }
    return false;
}

std::string ListOfMeanings(const std::vector<SheetColumn>& meanings)
{
    std::string list;
    for (std::size_t k = 0; k < meanings.size(); ++k) {
        if (k > 0)
            list += k + 1 == meanings.size() ? " or " : ", ";
        list += std::string(SheetColumnName(meanings[k])) + " (" +
                std::string(SheetColumnCaption(meanings[k])) + ")";
    }
    return list;
}

class RowReader
{
public:
    RowReader(const std::vector<std::string>& fields, const ColumnMap& map, std::size_t fieldCount)
        : fields_(fields), map_(map), fieldCount_(std::max(fieldCount, fields.size()))
    {
    }

    RowReadResult Read()
    {
        RowReadResult result;
        if (fieldCount_ > map_.Width) {
            result.Error = "the row has " + std::to_string(fieldCount_) +
                           " fields but the header names " + std::to_string(map_.Width) +
                           " columns";
            return result;
        }
        BeamParameters& p = result.Settings.Parameters;

        const struct
        {
            const std::optional<std::size_t>& column;
            std::string_view name;
            const char* what;
            std::optional<double>& target;
        } measured[] = {
            {map_.MeasuredHvl, MeasuredHvlColumnName, "a measured HVL in mm Al",
             result.Settings.MeasuredHvlMm},
            {map_.MeasuredHvl2, MeasuredHvl2ColumnName, "a measured second HVL in mm Al",
             result.Settings.MeasuredHvl2Mm},
        };
        for (const auto& m : measured) {
            if (!m.column)
                continue;
            const std::string_view text = Field(*m.column);
            std::optional<double> hvl;
            if (!TrimBlanks(text).empty())
                hvl = Number(m.name, text);
            if (hvl) {
                if (*hvl > 0.0)
                    m.target = *hvl;
                else
                    Fault(m.name, Quoted(text) + " is not above 0; " + m.what + " is needed");
            }
        }
        // With a measured HVL to fit, the inherent filtration is what is sought: its value may
        // be left empty (a value given must still be a number, and is not used).
        const bool fitting = result.Settings.MeasuredHvlMm.has_value();

        if (const std::optional<double> angle = Setting(SettingColumn::TargetAngle)) {
            if (TargetAngleAccepted(*angle))
                p.TargetAngle = *angle;
            else
                Fault(Name(SettingColumn::TargetAngle),
                      Quoted(Text(SettingColumn::TargetAngle)) +
                          " is outside the accepted range: above 0 up to " +
                          FormatShortest(MaxTargetAngle) + " degrees");
        }
        const struct
        {
            SettingColumn column;
            double* target;
        } filters[] = {{SettingColumn::InherentFilter, &p.InherentFilter},
                       {SettingColumn::AddedAl, &p.AddedAl},
                       {SettingColumn::AddedCu, &p.AddedCu}};
        for (const auto& filter : filters) {
            if (fitting && filter.column == SettingColumn::InherentFilter &&
                TrimBlanks(Text(filter.column)).empty())
                continue;
            const std::optional<double> mm = Setting(filter.column);
            if (!mm)
                continue;
            if (FilterThicknessAccepted(*mm))
                *filter.target = FilterCmFromMm(*mm);
            else
                Fault(Name(filter.column), Quoted(Text(filter.column)) +
                                               " is negative; a thickness of 0 mm or more is "
                                               "accepted");
        }
        if (const std::optional<double> voltage = Setting(SettingColumn::TubeVoltage))
            p.TubeVoltage = *voltage;

        const std::string_view waveform = Text(SettingColumn::Rectification);
        if (TrimBlanks(waveform).empty())
            Missing(SettingColumn::Rectification, "1, 2 or 3 or the name of the waveform");
        else if (const std::optional<Rectification> r = ParseRectification(waveform))
            p.Rectification = *r;
        else
            Fault(Name(SettingColumn::Rectification),
                  Quoted(waveform) +
                      " is not one of 1, constant-potential or 定電圧・インバータ; 2, "
                      "three-phase-12-peak or 三相12ピーク; 3, single-phase-full-wave or 単相全波");

        result.Ok = errors_.empty();
        result.Error = std::move(errors_);
        return result;
    }

private:
    static std::string_view Name(SettingColumn column)
    {
        return SettingColumnNames[static_cast<std::size_t>(column)];
    }

    [[nodiscard]] std::string_view Field(std::size_t index) const
    {
        return index < fields_.size() ? std::string_view(fields_[index]) : std::string_view{};
    }

    [[nodiscard]] std::string_view Text(SettingColumn column) const
    {
        return Field(map_.Settings[static_cast<std::size_t>(column)]);
    }

    void Fault(std::string_view column, const std::string& reason)
    {
        if (!errors_.empty())
            errors_ += "; ";
        errors_ += std::string(column) + ": " + reason;
    }

    void Missing(SettingColumn column, std::string_view wanted)
    {
        const std::size_t index = map_.Settings[static_cast<std::size_t>(column)];
        Fault(Name(column), std::string(index < fields_.size() ? "is empty" : "has no value") +
                                "; " + std::string(wanted) + " is needed");
    }

    // The number of a field, or none when the field holds no plain decimal (the fault noted).
    std::optional<double> Number(std::string_view column, std::string_view text)
    {
        const DecimalFieldResult number = ReadDecimalField(text);
        if (number.Ok)
            return number.Value;
        Fault(column, number.Error);
        return std::nullopt;
    }

    std::optional<double> Setting(SettingColumn column)
    {
        const std::string_view text = Text(column);
        if (TrimBlanks(text).empty()) {
            Missing(column, "a plain decimal number");
            return std::nullopt;
        }
        return Number(Name(column), text);
    }

    const std::vector<std::string>& fields_;
    const ColumnMap& map_;
    std::size_t fieldCount_;
    std::string errors_;
};

} // namespace

std::string_view SheetColumnName(SheetColumn column)
{
    if (column == SheetColumn::MeasuredHvl)
        return MeasuredHvlColumnName;
    if (column == SheetColumn::MeasuredHvl2)
        return MeasuredHvl2ColumnName;
    return SettingColumnNames[static_cast<std::size_t>(column)];
}

std::string_view SheetColumnCaption(SheetColumn column)
{
    static constexpr Quantity Quantities[SheetColumnCount] = {
        Quantity::TargetAngle, Quantity::InherentFilter, Quantity::AddedAl,
        Quantity::AddedCu,     Quantity::TubeVoltage,    Quantity::Rectification,
        Quantity::MeasuredHvl, Quantity::MeasuredHvl2};
    return CopyHeading(RowOf(Quantities[static_cast<std::size_t>(column)]));
}

ColumnNameMatch RecognizeColumnName(std::string_view name)
{
    ColumnNameMatch match;
    const std::string_view trimmed = TrimBlanks(name);
    for (int c = 0; c < SheetColumnCount; ++c) {
        if (trimmed == SheetColumnName(static_cast<SheetColumn>(c))) {
            match.Column = static_cast<SheetColumn>(c);
            return match;
        }
    }
    const std::string key = NameKey(trimmed);
    for (int c = 0; c < SheetColumnCount; ++c) {
        if (key == NameKey(SheetColumnCaption(static_cast<SheetColumn>(c)))) {
            match.Column = static_cast<SheetColumn>(c);
            return match;
        }
    }
    for (const JapaneseNames& names : JapaneseNameTable()) {
        for (const std::string_view base : names.Bases) {
            if (IsFormOf(key, base, names.Units)) {
                match.Column = names.Column;
                return match;
            }
        }
    }
    for (const AmbiguousName& ambiguous : AmbiguousNameTable()) {
        if (IsFormOf(key, ambiguous.Base, {"mm", "mmal", "mmcu"}))
            match.Meanings = ambiguous.Meanings;
    }
    return match;
}

HeaderResult MapHeader(const std::vector<std::string>& header,
                       const std::vector<std::string_view>& reserved)
{
    HeaderResult result;
    ColumnMap& map = result.Map;
    map.Width = header.size();
    std::array<std::optional<std::size_t>, SettingColumnCount> found;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = TrimBlanks(header[k]);
        const std::string column = "column " + std::to_string(k + 1) + " ";
        if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) {
            result.Error = column + Quoted(name) +
                           " has the name of a column that the output adds; rename or remove it";
            return result;
        }
        const ColumnNameMatch match = RecognizeColumnName(name);
        if (!match.Meanings.empty()) {
            result.Error = column + Quoted(name) + " could mean " + ListOfMeanings(match.Meanings) +
                           "; name the column as one of these";
            return result;
        }
        std::optional<std::size_t>* slot = nullptr;
        if (match.Column == SheetColumn::MeasuredHvl)
            slot = &map.MeasuredHvl;
        else if (match.Column == SheetColumn::MeasuredHvl2)
            slot = &map.MeasuredHvl2;
        else if (match.Column)
            slot = &found[static_cast<std::size_t>(*match.Column)];
        if (slot == nullptr) {
            map.Labels.push_back(k);
            continue;
        }
        if (slot->has_value()) {
            const std::size_t first = **slot;
            result.Error =
                column + Quoted(name) + " repeats column " + std::to_string(first + 1) +
                (TrimBlanks(header[first]) == name ? std::string()
                                                   : " " + Quoted(TrimBlanks(header[first]))) +
                ", both " + std::string(SheetColumnName(*match.Column)) +
                "; each setting column may appear once";
            return result;
        }
        *slot = k;
    }
    std::string missing;
    std::string hint;
    for (std::size_t c = 0; c < SettingColumnCount; ++c) {
        if (found[c]) {
            map.Settings[c] = *found[c];
            continue;
        }
        const auto sheetColumn = static_cast<SheetColumn>(c);
        missing += (missing.empty() ? "" : ", ") + std::string(SettingColumnNames[c]) + " (" +
                   std::string(SheetColumnCaption(sheetColumn)) + ")";
        if (hint.empty())
            hint = HeaderHint(header, SettingColumnNames[c]);
    }
    if (!missing.empty()) {
        std::string names;
        std::string captions;
        for (std::size_t c = 0; c < SettingColumnCount; ++c) {
            const char* const separator = c == 0                        ? ""
                                          : c + 1 == SettingColumnCount ? " and "
                                                                        : ", ";
            names.append(separator).append(SettingColumnNames[c]);
            captions.append(separator).append(SheetColumnCaption(static_cast<SheetColumn>(c)));
        }
        result.Error = "the header row lacks the column(s) " + missing + hint + "; it must name " +
                       names + ", in any order, or the calculator's captions " + captions +
                       " (see --help for the shorter forms)";
        return result;
    }
    result.Ok = true;
    return result;
}

RowReadResult ReadRowSettings(const std::vector<std::string>& fields, const ColumnMap& map,
                              std::size_t fieldCount)
{
    return RowReader(fields, map, fieldCount).Read();
}

DecimalFieldResult ReadDecimalField(std::string_view text)
{
    DecimalFieldResult result;
    const PlainDecimalResult number = ParsePlainDecimal(TrimBlanks(text));
    if (number.Ok) {
        result.Ok = true;
        result.Value = number.Value;
    } else if (number.Fault == PlainDecimalFault::OutOfRange) {
        result.Error = Quoted(text) + " lies beyond the range of double-precision numbers";
    } else {
        result.Error = Quoted(text) + " is not a plain decimal number (such as 70, 2.5 or 1e-1)";
        // Full-width digits (U+FF10 to U+FF19, EF BC 90 to EF BC 99 in UTF-8), as a Japanese
        // input method types them.
        for (std::size_t k = 0; k + 2 < text.size(); ++k) {
            if (text.compare(k, 2, "\xEF\xBC") == 0 &&
                static_cast<unsigned char>(text[k + 2]) >= 0x90 &&
                static_cast<unsigned char>(text[k + 2]) <= 0x99) {
                result.Error += "; its digits are full-width: type them half-width";
                break;
            }
        }
    }
    return result;
}

std::optional<Rectification> ParseRectification(std::string_view text)
{
    // The keys (NameKey) of each waveform's words: the main window's caption and the short
    // forms a sheet's author types.
    static const struct
    {
        Rectification Waveform;
        std::vector<std::string_view> Words;
    } words[] = {
        {Rectification::ConstantPotential,
         {"定電圧・インバータ", "定電圧・インバーター", "定電圧インバータ", "定電圧", "インバータ",
          "インバーター"}},
        {Rectification::ThreePhase12Peak, {"三相12ピーク", "三相12パルス", "三相"}},
        {Rectification::SinglePhaseFullWave, {"単相全波", "単相"}},
    };
    const std::string_view s = TrimBlanks(text);
    const std::string key = NameKey(s);
    for (const Rectification r : {Rectification::ConstantPotential, Rectification::ThreePhase12Peak,
                                  Rectification::SinglePhaseFullWave}) {
        const std::string number = std::to_string(static_cast<int>(r));
        if (key == number || EqualsIgnoringCase(s, RectificationName(r)))
            return r;
    }
    for (const auto& waveform : words) {
        if (std::find(waveform.Words.begin(), waveform.Words.end(), key) != waveform.Words.end())
            return waveform.Waveform;
    }
    return std::nullopt;
}

} // namespace kermacf::batch
