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
std::string HeaderHint(const std::vector<std::string>& header, std::string_view missingColumn,
                       Language language)
{
    for (const std::string& field : header) {
        // Only a field that holds a column's name beside another separator.
        if (field.find(missingColumn) == std::string::npos)
            continue;
        if (field.find('\t') != std::string::npos)
            return Say(language, Message::HeaderHintMixed);
        if (field.find(';') != std::string::npos)
            return Say(language, Message::HeaderHintSemicolon);
    }
    for (const std::string& field : header) {
        const std::string_view name = TrimBlanks(field);
        if (EqualsIgnoringCase(name, missingColumn))
            return Say(language, Message::HeaderHintLowerCase, {Quoted(name), missingColumn});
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

std::string ListOfMeanings(const std::vector<SheetColumn>& meanings, Language language)
{
    std::string list;
    for (std::size_t k = 0; k < meanings.size(); ++k) {
        if (k > 0)
            list += k + 1 == meanings.size()
                        ? Say(language, Message::MeaningsOr)
                        : std::string(language == Language::Japanese ? "、" : ", ");
        list += std::string(SheetColumnName(meanings[k])) + " (" +
                std::string(SheetColumnCaption(meanings[k])) + ")";
    }
    return list;
}

class RowReader
{
public:
    RowReader(const std::vector<std::string>& fields, const ColumnMap& map, std::size_t fieldCount,
              Language language)
        : fields_(fields), map_(map), fieldCount_(std::max(fieldCount, fields.size())),
          language_(language)
    {
    }

    RowReadResult Read()
    {
        RowReadResult result;
        if (fieldCount_ > map_.Width) {
            result.Error = Say(language_, Message::RowTooManyFields,
                               {std::to_string(fieldCount_), std::to_string(map_.Width)});
            result.Faults.push_back({std::nullopt, result.Error});
            return result;
        }
        BeamParameters& p = result.Settings.Parameters;

        ReadMeasuredHvls(result.Settings);
        // With a measured HVL to fit, the inherent filtration is what is sought: its value may
        // be left empty (a value given must still be a number, and is not used).
        const bool fitting = result.Settings.MeasuredHvlMm.has_value();

        if (const std::optional<double> angle = Setting(SettingColumn::TargetAngle)) {
            if (TargetAngleAccepted(*angle))
                p.TargetAngle = *angle;
            else
                Fault(SheetColumn::TargetAngle, Say(language_, Message::TargetAngleOutside,
                                                    {Quoted(Text(SettingColumn::TargetAngle)),
                                                     FormatShortest(MaxTargetAngle)}));
        }
        ReadFilters(p, fitting);
        if (const std::optional<double> voltage = Setting(SettingColumn::TubeVoltage))
            p.TubeVoltage = *voltage;

        ReadRectification(p);

        result.Ok = faults_.empty();
        for (const RowFault& fault : faults_) {
            if (!result.Error.empty())
                result.Error += Say(language_, Message::FaultJoin);
            result.Error += fault.Column ? Say(language_, Message::FaultOfColumn,
                                               {ColumnWords(*fault.Column), fault.Reason})
                                         : fault.Reason;
        }
        result.Faults = std::move(faults_);
        return result;
    }

private:
    // The measured first and second HVL of the row, where their columns are there and filled.
    void ReadMeasuredHvls(RowSettings& settings)
    {
        const struct
        {
            const std::optional<std::size_t>& column;
            SheetColumn sheet;
            Message notAboveZero;
            std::optional<double>& target;
        } measured[] = {
            {map_.MeasuredHvl, SheetColumn::MeasuredHvl, Message::MeasuredHvlNotAbove0,
             settings.MeasuredHvlMm},
            {map_.MeasuredHvl2, SheetColumn::MeasuredHvl2, Message::MeasuredHvl2NotAbove0,
             settings.MeasuredHvl2Mm},
        };
        for (const auto& m : measured) {
            if (!m.column)
                continue;
            const std::string_view text = Field(*m.column);
            std::optional<double> hvl;
            if (!TrimBlanks(text).empty())
                hvl = Number(m.sheet, text);
            if (hvl) {
                if (*hvl > 0.0)
                    m.target = *hvl;
                else
                    Fault(m.sheet, Say(language_, m.notAboveZero, {Quoted(text)}));
            }
        }
    }

    // The three filters in mm, into the parameters in cm; with `fitting`, an empty inherent
    // filtration is the one to be found.
    void ReadFilters(BeamParameters& p, bool fitting)
    {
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
                Fault(Sheet(filter.column),
                      Say(language_, Message::FilterNegative, {Quoted(Text(filter.column))}));
        }
    }

    // The waveform, by number or by name.
    void ReadRectification(BeamParameters& p)
    {
        const std::string_view waveform = Text(SettingColumn::Rectification);
        if (TrimBlanks(waveform).empty())
            Missing(SettingColumn::Rectification, Say(language_, Message::NeedWaveform));
        else if (const std::optional<Rectification> r = ParseRectification(waveform))
            p.Rectification = *r;
        else
            Fault(SheetColumn::Rectification,
                  Say(language_, Message::WaveformUnknown, {Quoted(waveform)}));
    }

    static SheetColumn Sheet(SettingColumn column) { return static_cast<SheetColumn>(column); }

    // The column as a message names it: by its name, in Japanese by the copy's caption.
    [[nodiscard]] std::string_view ColumnWords(SheetColumn column) const
    {
        return language_ == Language::Japanese ? SheetColumnCaption(column)
                                               : SheetColumnName(column);
    }

    [[nodiscard]] std::string_view Field(std::size_t index) const
    {
        return index < fields_.size() ? std::string_view(fields_[index]) : std::string_view{};
    }

    [[nodiscard]] std::string_view Text(SettingColumn column) const
    {
        return Field(map_.Settings[static_cast<std::size_t>(column)]);
    }

    void Fault(SheetColumn column, std::string reason)
    {
        faults_.push_back({column, std::move(reason)});
    }

    void Missing(SettingColumn column, const std::string& wanted)
    {
        const std::size_t index = map_.Settings[static_cast<std::size_t>(column)];
        Fault(Sheet(column),
              Say(language_,
                  index < fields_.size() ? Message::FieldEmpty : Message::FieldWithoutValue,
                  {wanted}));
    }

    // The number of a field, or none when the field holds no plain decimal (the fault noted).
    std::optional<double> Number(SheetColumn column, std::string_view text)
    {
        const DecimalFieldResult number = ReadDecimalField(text, language_);
        if (number.Ok)
            return number.Value;
        Fault(column, number.Error);
        return std::nullopt;
    }

    std::optional<double> Setting(SettingColumn column)
    {
        const std::string_view text = Text(column);
        if (TrimBlanks(text).empty()) {
            Missing(column, Say(language_, Message::NeedDecimal));
            return std::nullopt;
        }
        return Number(Sheet(column), text);
    }

    const std::vector<std::string>& fields_;
    const ColumnMap& map_;
    std::size_t fieldCount_;
    Language language_;
    std::vector<RowFault> faults_;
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
                       const std::vector<std::string_view>& reserved, Language language)
{
    HeaderResult result;
    ColumnMap& map = result.Map;
    map.Width = header.size();
    std::array<std::optional<std::size_t>, SettingColumnCount> found;
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = TrimBlanks(header[k]);
        const std::string column = std::to_string(k + 1);
        if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) {
            result.Error = Say(language, Message::HeaderReservedName, {column, Quoted(name)});
            return result;
        }
        const ColumnNameMatch match = RecognizeColumnName(name);
        if (!match.Meanings.empty()) {
            result.Error = Say(language, Message::HeaderAmbiguous,
                               {column, Quoted(name), ListOfMeanings(match.Meanings, language)});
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
            // The earlier name, where it was another.
            std::string earlier;
            if (TrimBlanks(header[first]) != name)
                earlier.append(" ").append(Quoted(TrimBlanks(header[first])));
            result.Error = Say(language, Message::HeaderRepeats,
                               {column, Quoted(name), std::to_string(first + 1), earlier,
                                SheetColumnName(*match.Column)});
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
        if (!missing.empty())
            missing += language == Language::Japanese ? "、" : ", ";
        missing += std::string(SettingColumnNames[c]) + " (" +
                   std::string(SheetColumnCaption(static_cast<SheetColumn>(c))) + ")";
        if (hint.empty())
            hint = HeaderHint(header, SettingColumnNames[c], language);
    }
    if (!missing.empty()) {
        std::string names;
        std::string captions;
        for (std::size_t c = 0; c < SettingColumnCount; ++c) {
            const bool japanese = language == Language::Japanese;
            const char* const separator = c == 0                        ? ""
                                          : japanese                    ? "、"
                                          : c + 1 == SettingColumnCount ? " and "
                                                                        : ", ";
            names.append(separator).append(SettingColumnNames[c]);
            captions.append(separator).append(SheetColumnCaption(static_cast<SheetColumn>(c)));
        }
        result.Error = Say(language, Message::HeaderLacks, {missing, hint, names, captions});
        return result;
    }
    result.Ok = true;
    return result;
}

RowReadResult ReadRowSettings(const std::vector<std::string>& fields, const ColumnMap& map,
                              std::size_t fieldCount, Language language)
{
    return RowReader(fields, map, fieldCount, language).Read();
}

DecimalFieldResult ReadDecimalField(std::string_view text, Language language)
{
    DecimalFieldResult result;
    const PlainDecimalResult number = ParsePlainDecimal(TrimBlanks(text));
    if (number.Ok) {
        result.Ok = true;
        result.Value = number.Value;
    } else if (number.Fault == PlainDecimalFault::OutOfRange) {
        result.Error = Say(language, Message::DecimalOutOfRange, {Quoted(text)});
    } else {
        result.Error = Say(language, Message::DecimalNotPlain, {Quoted(text)});
        // Full-width digits (U+FF10 to U+FF19, EF BC 90 to EF BC 99 in UTF-8), as a Japanese
        // input method types them.
        for (std::size_t k = 0; k + 2 < text.size(); ++k) {
            if (text.compare(k, 2, "\xEF\xBC") == 0 &&
                static_cast<unsigned char>(text[k + 2]) >= 0x90 &&
                static_cast<unsigned char>(text[k + 2]) <= 0x99) {
                result.Error += Say(language, Message::DecimalFullWidth);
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
