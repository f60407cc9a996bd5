// SPDX-License-Identifier: MIT
// The input columns of a settings file: which header entry holds which tube parameter, and the
// strict reading of one row into BeamParameters (filters entered in mm, stored in cm exactly as
// the calculator's fields store them).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/beam_parameters.h"
#include "message_table.h"
#include "setting_columns.h"

namespace kermacf::batch {

// The setting columns themselves (SettingColumn, SettingColumnNames, RectificationName) are
// defined in the layer both programs share, setting_columns.h, for the windows' exports too.

// Optional: a measured first half-value layer to which the inherent filtration is fitted.
inline constexpr std::string_view MeasuredHvlColumnName = "measured_hvl_mm_al";
// Optional: a measured second half-value layer, set beside the model's in the results.
inline constexpr std::string_view MeasuredHvl2ColumnName = "measured_hvl2_mm_al";

// A column that a sheet's header can name: the six settings, in the order of SettingColumn,
// then the measured HVL and the measured second HVL.
enum class SheetColumn
{
    TargetAngle,
    InherentFilter,
    AddedAl,
    AddedCu,
    TubeVoltage,
    Rectification,
    MeasuredHvl,
    MeasuredHvl2,
};
inline constexpr int SheetColumnCount = 8;

// The column's name in a settings file ("target_angle_deg", ..., "measured_hvl_mm_al").
[[nodiscard]] std::string_view SheetColumnName(SheetColumn column);

// The column's caption in the calculator's copy of its results ("ターゲット角度 (度)", ...,
// "実測HVL (mm Al)").
[[nodiscard]] std::string_view SheetColumnCaption(SheetColumn column);

// What a header entry names. The column's own name is compared exactly (capitals included)
// after removing blanks around it; a Japanese name (the copy's caption, the main window's
// caption, or a shorter form such as 管電圧 or 整流方式, with or without its unit in brackets)
// is compared by its NameKey: after compatibility normalisation (full- and half-width letters,
// digits, brackets and kana alike), spaces removed and ASCII letters in either case.
struct ColumnNameMatch
{
    std::optional<SheetColumn> Column; // the one column named
    // A name that could mean several columns (付加フィルタ (mm): Al or Cu?): all of them, and
    // no Column. Empty for a label.
    std::vector<SheetColumn> Meanings;
};
[[nodiscard]] ColumnNameMatch RecognizeColumnName(std::string_view name);

// Where each known column stands in the header (0-based); every other column is a label that is
// copied to the output unchanged.
struct ColumnMap
{
    std::array<std::size_t, SettingColumnCount> Settings{};
    std::optional<std::size_t> MeasuredHvl;
    std::optional<std::size_t> MeasuredHvl2;
    std::vector<std::size_t> Labels; // the columns the tool does not know, in header order
    std::size_t Width = 0;           // number of header columns
};

struct HeaderResult
{
    bool Ok = false;
    ColumnMap Map;
    std::string Error;
};

// Finds the known columns in a header row by RecognizeColumnName. Refuses a header that lacks a
// required column, names a known column twice (by one name or by two), holds a name that could
// mean two columns, or names a column that the output adds itself (`reserved`), since the
// output would then hold two columns of that name.
// `language`: of the refusal.
[[nodiscard]] HeaderResult MapHeader(const std::vector<std::string>& header,
                                     const std::vector<std::string_view>& reserved,
                                     Language language = Language::English);

// One row's setting as the calculation takes it.
struct RowSettings
{
    BeamParameters Parameters;
    std::optional<double> MeasuredHvlMm;  // mm Al; when set, the inherent filtration is fitted
    std::optional<double> MeasuredHvl2Mm; // mm Al; set beside the model's second HVL
};

// One fault of a row: the column at fault (none for the row as a whole) and the reason.
struct RowFault
{
    std::optional<SheetColumn> Column;
    std::string Reason; // what is wrong and what is accepted, without the column's name
};

struct RowReadResult
{
    bool Ok = false;
    RowSettings Settings;
    std::vector<RowFault> Faults; // when !Ok, in the order of the columns read
    // Every fault of the row, "column: reason", joined by "; " ("。" in Japanese, the column
    // named by the copy's caption).
    std::string Error;
};

// Reads the known columns of one data row. Each number must be a plain decimal; the filters
// must be 0 or more, the target angle above 0 and at most 90 degrees, a measured HVL (first or
// second) above 0.
// The tube voltage is left to the calculation's own limits. A row with fewer fields than the
// header lacks the values of the missing columns; a row with more fields is refused.
// `fieldCount` is the number of fields of the row when more were read than `fields` holds.
// `language`: of the reasons.
[[nodiscard]] RowReadResult ReadRowSettings(const std::vector<std::string>& fields,
                                            const ColumnMap& map, std::size_t fieldCount = 0,
                                            Language language = Language::English);

struct DecimalFieldResult
{
    bool Ok = false;
    double Value = 0.0;
    std::string Error; // the field quoted and what is wrong with it, when !Ok
};

// A field holding a plain decimal number (ParsePlainDecimal), blanks around it ignored.
[[nodiscard]] DecimalFieldResult ReadDecimalField(std::string_view text,
                                                  Language language = Language::English);

// 1, 2 or 3 (half- or full-width), the names constant-potential, three-phase-12-peak,
// single-phase-full-wave (any case), the main window's captions 定電圧・インバータ, 三相12ピーク,
// 単相全波 and their short forms (定電圧, インバータ, 三相, 単相, ...), compared by NameKey. None
// for any other text.
[[nodiscard]] std::optional<Rectification> ParseRectification(std::string_view text);

} // namespace kermacf::batch
