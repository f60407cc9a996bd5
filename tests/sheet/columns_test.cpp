// SPDX-License-Identifier: MIT
// The strict reading of a settings row: plain decimal numbers only, the filters stored as the
// calculator's fields store them, and every fault named by its column.
#include "columns.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "data/calculation_state.h"

namespace kermacf::batch {
namespace {

struct DecimalCase
{
    const char* Name;
    const char* text;
    bool accepted;
    double value; // when accepted: the double nearest the decimal
};

// Printed by its name, so that the test's full name is the same in every build (GoogleTest would
// print the struct's bytes, pointers included).
void PrintTo(const DecimalCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PlainDecimalTest : public testing::TestWithParam<DecimalCase>
{
};

TEST_P(PlainDecimalTest, AcceptsOnlyPlainDecimals)
{
    const DecimalFieldResult field = ReadDecimalField(GetParam().text);
    if (GetParam().accepted) {
        EXPECT_TRUE(field.Ok) << field.Error;
        EXPECT_EQ(field.Error, "");
        EXPECT_EQ(field.Value, GetParam().value);
    } else {
        EXPECT_FALSE(field.Ok) << field.Value;
        EXPECT_NE(field.Error.find(std::string("'") + GetParam().text + "'"), std::string::npos)
            << "the reason quotes the text: " << field.Error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PlainDecimalTest,
    testing::Values(
        DecimalCase{"Whole", "70", true, 70.0}, DecimalCase{"Fraction", "2.5", true, 2.5},
        DecimalCase{"LeadingPoint", ".5", true, 0.5}, DecimalCase{"TrailingPoint", "3.", true, 3.0},
        DecimalCase{"PlusSign", "+3", true, 3.0}, DecimalCase{"MinusSign", "-1.25", true, -1.25},
        DecimalCase{"Exponent", "1.5e1", true, 15.0},
        DecimalCase{"UpperExponentWithSign", "25E-1", true, 2.5},
        DecimalCase{"BlanksAround", " \t70 ", true, 70.0},
        DecimalCase{"ManyDigitsRoundCorrectly", "0.1000000000000000055511151231257827", true, 0.1},
        DecimalCase{"UnitAfterNumber", "12kV", false, 0},
        DecimalCase{"CommaDecimal", "2,5", false, 0}, DecimalCase{"TwoPoints", "1.2.3", false, 0},
        DecimalCase{"BlankInside", "1 2", false, 0},
        DecimalCase{"ExponentWithoutDigits", "1e", false, 0},
        DecimalCase{"PointAlone", ".", false, 0}, DecimalCase{"Infinity", "inf", false, 0},
        DecimalCase{"NotANumber", "nan", false, 0}, DecimalCase{"Hexadecimal", "0x10", false, 0},
        DecimalCase{"CalculatorHexForm", "&H10", false, 0},
        DecimalCase{"FullWidthDigits", "\xEF\xBC\x97\xEF\xBC\x90", false, 0},
        DecimalCase{"BeyondDoubleRange", "1e400", false, 0}),
    kermacf::test::CaseName());

TEST(RectificationTest, NumbersAndNamesGiveTheWaveform)
{
    const struct
    {
        const char* text;
        Rectification expected;
    } cases[] = {{"1", Rectification::ConstantPotential},
                 {"2", Rectification::ThreePhase12Peak},
                 {" 3 ", Rectification::SinglePhaseFullWave},
                 {"constant-potential", Rectification::ConstantPotential},
                 {"Three-Phase-12-Peak", Rectification::ThreePhase12Peak},
                 {"single-phase-full-wave", Rectification::SinglePhaseFullWave}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseRectification(c.text), c.expected) << c.text;
    for (const char* text : {"0", "4", "1.0", "", "single-phase", "inverter"})
        EXPECT_FALSE(ParseRectification(text).has_value()) << text;
}

TEST(RectificationTest, TheWindowsCaptionsAndTheirShortFormsGiveTheWaveform)
{
    const struct
    {
        const char* text;
        Rectification expected;
    } cases[] = {{"定電圧・インバータ", Rectification::ConstantPotential},
                 {"定電圧", Rectification::ConstantPotential},
                 {"インバータ", Rectification::ConstantPotential},
                 {"ｲﾝﾊﾞｰﾀ", Rectification::ConstantPotential},
                 {"三相12ピーク", Rectification::ThreePhase12Peak},
                 {"三相１２ピーク", Rectification::ThreePhase12Peak},
                 {"三相", Rectification::ThreePhase12Peak},
                 {"単相全波", Rectification::SinglePhaseFullWave},
                 {" 単相 ", Rectification::SinglePhaseFullWave},
                 {"１", Rectification::ConstantPotential},
                 {"３", Rectification::SinglePhaseFullWave}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseRectification(c.text), c.expected) << c.text;
    // Neither a waveform's part nor another system's word.
    for (const char* text : {"全波", "三相6ピーク", "１．０", "４", "直流"})
        EXPECT_FALSE(ParseRectification(text).has_value()) << text;
}

struct ColumnNameCase
{
    const char* Name;
    const char* text;
    std::optional<SheetColumn> column; // none: a label (or, with `ambiguous`, a refusal)
    bool ambiguous = false;
};

void PrintTo(const ColumnNameCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ColumnNameTest : public testing::TestWithParam<ColumnNameCase>
{
};

TEST_P(ColumnNameTest, NamesItsColumn)
{
    const ColumnNameMatch match = RecognizeColumnName(GetParam().text);
    EXPECT_EQ(match.Column, GetParam().column);
    EXPECT_EQ(!match.Meanings.empty(), GetParam().ambiguous);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ColumnNameTest,
    testing::Values(
        ColumnNameCase{"EnglishName", "tube_voltage_kv", SheetColumn::TubeVoltage},
        ColumnNameCase{"EnglishNameWithCapitalsIsALabel", "Tube_Voltage_kV", std::nullopt},
        ColumnNameCase{"CopyCaptionAngle", "ターゲット角度 (度)", SheetColumn::TargetAngle},
        ColumnNameCase{"CopyCaptionInherent", "固有フィルタ (mm Al)", SheetColumn::InherentFilter},
        ColumnNameCase{"CopyCaptionAddedAl", "付加フィルタ Al (mm)", SheetColumn::AddedAl},
        ColumnNameCase{"CopyCaptionAddedCu", "付加フィルタ Cu (mm)", SheetColumn::AddedCu},
        ColumnNameCase{"CopyCaptionVoltage", "管電圧 (kV)", SheetColumn::TubeVoltage},
        ColumnNameCase{"CopyCaptionWaveform", "高電圧整流方式", SheetColumn::Rectification},
        ColumnNameCase{"CopyCaptionMeasuredHvl", "実測HVL (mm Al)", SheetColumn::MeasuredHvl},
        ColumnNameCase{"WindowCaptionWithIdeographicSpace", "　Ｘ線管電圧",
                       SheetColumn::TubeVoltage},
        ColumnNameCase{"WindowCaptionInherent", " 固有フィルタ (Al当量)",
                       SheetColumn::InherentFilter},
        ColumnNameCase{"WindowCaptionCopper", " 付加フィルタ（ 銅 ）", SheetColumn::AddedCu},
        ColumnNameCase{"WithoutTheUnit", "ターゲット角度", SheetColumn::TargetAngle},
        ColumnNameCase{"UnitWithoutSpace", "管電圧(kV)", SheetColumn::TubeVoltage},
        ColumnNameCase{"UnitInSquareBrackets", "管電圧[kV]", SheetColumn::TubeVoltage},
        ColumnNameCase{"FullWidthUnitInOtherCase", "管電圧（ＫＶ）", SheetColumn::TubeVoltage},
        ColumnNameCase{"HalfWidthKana", "ﾀｰｹﾞｯﾄ角度(度)", SheetColumn::TargetAngle},
        ColumnNameCase{"ShortWaveform", "整流方式", SheetColumn::Rectification},
        ColumnNameCase{"MeasuredHalfValueLayer", "実測半価層 (mm)", SheetColumn::MeasuredHvl},
        // The copy's computed HVL is a result, not a measurement: a label.
        ColumnNameCase{"ComputedHvlIsALabel", "半価層 (mm Al)", std::nullopt},
        ColumnNameCase{"RoomIsALabel", "室名", std::nullopt},
        ColumnNameCase{"AnotherUnitIsALabel", "管電圧 (V)", std::nullopt},
        ColumnNameCase{"AddedFilterWithoutItsMetal", "付加フィルタ (mm)", std::nullopt, true},
        ColumnNameCase{"FilterWithoutSayingWhich", "フィルタ", std::nullopt, true}),
    kermacf::test::CaseName());

const std::vector<std::string> Header = {
    "room",        "rectification",        "tube_voltage_kv", "added_cu_mm", "target_angle_deg",
    "added_al_mm", "inherent_filter_mm_al"};

TEST(HeaderTest, FindsTheColumnsInAnyOrderAndKeepsTheRestAsLabels)
{
    const HeaderResult result = MapHeader(Header, {"error"});
    ASSERT_TRUE(result.Ok) << result.Error;
    const ColumnMap& map = result.Map;
    EXPECT_EQ(map.Settings[static_cast<int>(SettingColumn::TargetAngle)], 4u);
    EXPECT_EQ(map.Settings[static_cast<int>(SettingColumn::InherentFilter)], 6u);
    EXPECT_EQ(map.Settings[static_cast<int>(SettingColumn::Rectification)], 1u);
    EXPECT_EQ(map.Labels, std::vector<std::size_t>{0});
    EXPECT_FALSE(map.MeasuredHvl.has_value());
    EXPECT_EQ(map.Width, Header.size());
}

TEST(HeaderTest, RefusesWhatWouldBeMisread)
{
    const struct
    {
        const char* name;
        std::vector<std::string> header;
        const char* reasonPart;
    } cases[] = {
        {"a required column missing",
         {"target_angle_deg", "inherent_filter_mm_al", "added_al_mm", "added_cu_mm",
          "rectification"},
         "lacks the column(s) tube_voltage_kv"},
        {"a setting column twice",
         {"tube_voltage_kv", "target_angle_deg", "inherent_filter_mm_al", "added_al_mm",
          "added_cu_mm", "rectification", "tube_voltage_kv"},
         "column 7 'tube_voltage_kv' repeats column 1"},
        {"one column by two names",
         {"tube_voltage_kv", "target_angle_deg", "inherent_filter_mm_al", "added_al_mm",
          "added_cu_mm", "rectification", "管電圧 (kV)"},
         "column 7 '管電圧 (kV)' repeats column 1 'tube_voltage_kv', both tube_voltage_kv"},
        {"a name that could mean two columns",
         {"tube_voltage_kv", "target_angle_deg", "inherent_filter_mm_al", "付加フィルタ (mm)",
          "rectification"},
         "column 4 '付加フィルタ (mm)' could mean added_al_mm (付加フィルタ Al (mm)) or "
         "added_cu_mm (付加フィルタ Cu (mm))"},
        {"a Japanese column missing",
         {"ターゲット角度 (度)", "固有フィルタ (mm Al)", "付加フィルタ Al (mm)",
          "付加フィルタ Cu (mm)", "高電圧整流方式"},
         "lacks the column(s) tube_voltage_kv (管電圧 (kV))"},
        {"a column the output adds",
         {"error", "tube_voltage_kv", "target_angle_deg", "inherent_filter_mm_al", "added_al_mm",
          "added_cu_mm", "rectification"},
         "column 1 'error' has the name of a column that the output adds"},
    };
    for (const auto& c : cases) {
        const HeaderResult result = MapHeader(c.header, {"error"});
        EXPECT_FALSE(result.Ok) << c.name;
        EXPECT_NE(result.Error.find(c.reasonPart), std::string::npos)
            << c.name << ": " << result.Error;
    }
}

ColumnMap MapOf(const std::vector<std::string>& header)
{
    const HeaderResult result = MapHeader(header, {});
    EXPECT_TRUE(result.Ok) << result.Error;
    return result.Map;
}

TEST(RowSettingsTest, StoresTheFiltersAsTheCalculatorsFieldsDo)
{
    // "3" in a filter field is 3 * 0.1 in double precision, a hair above the double nearest
    // 0.3: the batch tool must store the same double as the window.
    const ColumnMap map = MapOf(Header);
    const RowReadResult row = ReadRowSettings({"R1", "2", "80.5", "0.1", "12", "3", "2.5"}, map);
    ASSERT_TRUE(row.Ok) << row.Error;

    CalculationState window;
    const char* texts[] = {"12", "2.5", "3", "0.1", "80.5"};
    for (int field = 1; field <= 5; ++field)
        ASSERT_TRUE(StoreField(window, field, texts[field - 1]));
    const BeamParameters& p = row.Settings.Parameters;
    EXPECT_EQ(p.TargetAngle, window.Parameters.TargetAngle);
    EXPECT_EQ(p.InherentFilter, window.Parameters.InherentFilter);
    EXPECT_EQ(p.AddedAl, window.Parameters.AddedAl);
    EXPECT_EQ(p.AddedCu, window.Parameters.AddedCu);
    EXPECT_EQ(p.TubeVoltage, window.Parameters.TubeVoltage);
    EXPECT_EQ(p.AddedAl, 3 * 0.1);
    EXPECT_NE(p.AddedAl, 0.3);
    EXPECT_EQ(p.Rectification, Rectification::ThreePhase12Peak);
    EXPECT_FALSE(row.Settings.MeasuredHvlMm.has_value());
}

TEST(RowSettingsTest, NamesEveryFaultOfTheRowByItsColumn)
{
    const ColumnMap map = MapOf(Header);
    const struct
    {
        const char* name;
        std::vector<std::string> fields;
        std::vector<const char*> reasonParts;
    } cases[] = {
        {"unit typed after a number",
         {"R1", "1", "70kV", "0", "12", "1", "2.5"},
         {"tube_voltage_kv: '70kV' is not a plain decimal number"}},
        {"empty value", {"R1", "1", "70", "0", "12", "", "2.5"}, {"added_al_mm: is empty"}},
        {"row shorter than the header",
         {"R1", "1", "70", "0", "12", "1"},
         {"inherent_filter_mm_al: has no value"}},
        {"row longer than the header",
         {"R1", "1", "70", "0", "12", "1", "2.5", "extra"},
         {"the row has 8 fields but the header names 7 columns"}},
        {"negative filter",
         {"R1", "1", "70", "-0.1", "12", "1", "2.5"},
         {"added_cu_mm: '-0.1' is negative"}},
        {"target angle of zero",
         {"R1", "1", "70", "0", "0", "1", "2.5"},
         {"target_angle_deg: '0' is outside the accepted range"}},
        {"target angle beyond 90 degrees",
         {"R1", "1", "70", "0", "95", "1", "2.5"},
         {"target_angle_deg: '95' is outside"}},
        {"unknown waveform",
         {"R1", "4", "70", "0", "12", "1", "2.5"},
         {"rectification: '4' is not one of"}},
        {"two faults at once",
         {"R1", "x", "70", "0", "12", "1", "2,5"},
         {"rectification: 'x'", "; ", "inherent_filter_mm_al: '2,5'"}},
    };
    for (const auto& c : cases) {
        const RowReadResult row = ReadRowSettings(c.fields, map);
        EXPECT_FALSE(row.Ok) << c.name;
        for (const char* part : c.reasonParts)
            EXPECT_NE(row.Error.find(part), std::string::npos) << c.name << ": " << row.Error;
    }
}

TEST(RowSettingsTest, MeasuredHvlMakesTheInherentFiltrationOptional)
{
    std::vector<std::string> header = Header;
    header.push_back("measured_hvl_mm_al");
    const ColumnMap map = MapOf(header);

    const RowReadResult fitted = ReadRowSettings({"R", "1", "70", "0", "12", "0", "", "2.58"}, map);
    ASSERT_TRUE(fitted.Ok) << fitted.Error;
    EXPECT_EQ(fitted.Settings.MeasuredHvlMm, 2.58);

    const RowReadResult asItStands =
        ReadRowSettings({"R", "1", "70", "0", "12", "0", "2.5", ""}, map);
    ASSERT_TRUE(asItStands.Ok) << asItStands.Error;
    EXPECT_FALSE(asItStands.Settings.MeasuredHvlMm.has_value());

    const RowReadResult neither = ReadRowSettings({"R", "1", "70", "0", "12", "0", "", ""}, map);
    EXPECT_NE(neither.Error.find("inherent_filter_mm_al: is empty"), std::string::npos)
        << neither.Error;

    const RowReadResult zeroHvl = ReadRowSettings({"R", "1", "70", "0", "12", "0", "", "0"}, map);
    EXPECT_NE(zeroHvl.Error.find("measured_hvl_mm_al: '0' is not above 0"), std::string::npos)
        << zeroHvl.Error;
}

// A refused row as a value: each fault with the column at fault, so that a table can mark the
// cell; the reasons in the language asked for, the columns then named by the copy's captions.
TEST(RowSettingsTest, FaultsNameTheirColumnInEitherLanguage)
{
    const ColumnMap map = MapOf(Header);
    const std::vector<std::string> fields = {"R", "x", "75", "0", "12", "1", "-2"};
    const RowReadResult english = ReadRowSettings(fields, map);
    const RowReadResult japanese = ReadRowSettings(fields, map, 0, Language::Japanese);
    for (const RowReadResult* read : {&english, &japanese}) {
        ASSERT_FALSE(read->Ok);
        ASSERT_EQ(read->Faults.size(), 2u);
        EXPECT_EQ(read->Faults[0].Column, SheetColumn::InherentFilter);
        EXPECT_EQ(read->Faults[1].Column, SheetColumn::Rectification);
    }
    EXPECT_EQ(english.Error, "inherent_filter_mm_al: '-2' is negative; a thickness of 0 mm or more "
                             "is accepted; rectification: 'x' is not one of 1, constant-potential "
                             "or 定電圧・インバータ; 2, three-phase-12-peak or 三相12ピーク; 3, "
                             "single-phase-full-wave or 単相全波");
    EXPECT_EQ(japanese.Faults[0].Reason, "'-2' は負の値です。0 mm 以上の厚さを書いて下さい");
    EXPECT_EQ(japanese.Error.rfind("固有フィルタ (mm Al): '-2' は負の値です。", 0), 0u)
        << japanese.Error;
}

} // namespace
} // namespace kermacf::batch
