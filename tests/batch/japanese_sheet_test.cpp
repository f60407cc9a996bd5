// SPDX-License-Identifier: MIT
// A Japanese sheet end to end: the settings as Japanese Excel saves them (Shift-JIS, CR LF, the
// calculator's captions as column names, its rectification captions, a room label), and the
// calculator's copy of its results saved as tab-separated text, each giving the numbers of the
// same rows written with the English column names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch_runs.h"

namespace kermacf::batch::test {
namespace {

// The rows below with the English names and the waveforms by number.
const std::string EnglishSettings =
    "room,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,tube_voltage_kv,"
    "rectification\n"
    "A,12,2.5,1,0,75,1\n"
    "B,16,3,0,0.1,120,2\n"
    "C,12,1.5,2,0,60,3\n";

// 室名,ターゲット角度 (度),固有フィルタ (mm Al),付加フィルタ Al (mm),付加フィルタ Cu (mm),管電圧
// (kV), 高電圧整流方式, then the rows 第1撮影室 (定電圧・インバータ), 透視室 (三相12ピーク) and
// ポータブル (単相全波), in Shift-JIS with CR LF as Japanese Excel saves "CSV (comma delimited)";
// the bytes are Python's "...".encode("cp932").
const std::string ShiftJisSheet =
    "\x8E\xBA\x96\xBC,\x83^\x81[\x83Q\x83"
    "b\x83g\x8Ap\x93x (\x93x),\x8C\xC5\x97L\x83t\x83"
    "B\x83\x8B\x83^ (mm Al),\x95t\x89\xC1\x83t\x83"
    "B\x83\x8B\x83^ Al (mm),\x95t\x89\xC1\x83t\x83"
    "B\x83\x8B\x83^ Cu (mm),\x8A\xC7\x93"
    "d\x88\xB3 (kV),\x8D\x82\x93"
    "d\x88\xB3\x90\xAE\x97\xAC\x95\xFB\x8E\xAE\r\n"
    "\x91\xE6"
    "1\x8E"
    "B\x89"
    "e\x8E\xBA,12,2.5,1,0,75,\x92\xE8\x93"
    "d\x88\xB3\x81"
    "E\x83"
    "C\x83\x93\x83o\x81[\x83^\r\n"
    "\x93\xA7\x8E\x8B\x8E\xBA,16,3,0,0.1,120,\x8EO\x91\x8A"
    "12\x83s\x81[\x83N\r\n"
    "\x83|\x81[\x83^\x83u\x83\x8B,12,1.5,2,0,60,\x92P\x91\x8A\x91S\x94g\r\n";

void ExpectSameNumbers(const ProgramRun& run, const std::string& what)
{
    ASSERT_EQ(run.ExitStatus, 0) << what << ": " << run.Err;
    const ProgramRun english = RunBatch({}, EnglishSettings);
    ASSERT_EQ(english.ExitStatus, 0) << english.Err;
    const std::vector<Row> rows = ReadRows(run.Out);
    const std::vector<Row> expected = ReadRows(english.Out);
    ASSERT_EQ(rows.size(), expected.size()) << what;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].at("error"), "") << what << ", row " << r + 1;
        for (const char* column : ResultColumns)
            EXPECT_EQ(rows[r].at(column), expected[r].at(column))
                << what << ", row " << r + 1 << ", " << column;
    }
}

TEST(JapaneseSheetTest, ShiftJisSheetWithTheCalculatorsCaptionsComputes)
{
    const ProgramRun run = RunBatch({}, ShiftJisSheet);
    ExpectSameNumbers(run, "the Shift-JIS sheet");
    // The sheet's own columns come back as it named them, in UTF-8.
    EXPECT_EQ(run.Out.rfind("室名,ターゲット角度 (度),固有フィルタ (mm Al),", 0), 0u) << run.Out;
    EXPECT_EQ(ReadRows(run.Out).at(1).at("高電圧整流方式"), "三相12ピーク");
}

TEST(JapaneseSheetTest, TheCalculatorsCopySavedAsTabSeparatedTextComputes)
{
    // The copy's header and three rows of it, as a spreadsheet saves them as tab-separated
    // text: the results of the copy are labels to the tool and come back as they were.
    const std::string copy =
        "ターゲット角度 (度)\t固有フィルタ (mm Al)\t付加フィルタ Al (mm)\t付加フィルタ Cu (mm)\t"
        "管電圧 (kV)\t高電圧整流方式\t水吸収線量 CF\t軟部組織吸収線量 CF\t皮膚組織吸収線量 CF\t"
        "半価層 (mm Al)\t実効エネルギー (keV)\t水吸収線量 CF (従来法)\t"
        "軟部組織吸収線量 CF (従来法)\t皮膚組織吸収線量 CF (従来法)\tプログラム\t"
        "第2半価層 (mm Al)\t均等度\t平均エネルギー (keV)\t実測HVL (mm Al)\r\n"
        "12\t2.5\t1\t0\t75\t定電圧・インバータ\t1.030\t1.061\t0.985\t2.684\t31.20\t1.013\t1.052\t"
        "0.957\tkermacf\t3.9\t0.69\t41.0\t\r\n"
        "16\t3\t0\t0.1\t120\t三相12ピーク\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n"
        "12\t1.5\t2\t0\t60\t単相全波\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n";
    const ProgramRun run = RunBatch({}, copy);
    ExpectSameNumbers(run, "the copy as tab-separated text");
    EXPECT_EQ(ReadRows(run.Out).at(0).at("水吸収線量 CF"), "1.030");
}

// The forms of the names people type for the same columns, and the waveforms' short forms.
TEST(JapaneseSheetTest, TypedFormsOfTheNamesAndWaveformsCompute)
{
    const std::string typed = "部屋,ターゲット角度,固有フィルタ（ｍｍＡｌ）,付加フィルタ(アルミ),"
                              "付加フィルタ（銅）,管電圧(kV),整流方式\n"
                              "A,12,2.5,1,0,75,定電圧\n"
                              "B,16,3,0,0.1,120,三相\n"
                              "C,12,1.5,2,0,60,３\n";
    ExpectSameNumbers(RunBatch({}, typed), "the typed forms");
}

// The copy's captions as the header, and the switch for Japanese Excel: a byte order mark,
// CR LF after every record, the captions; the values are those of the default table.
TEST(JapaneseSheetTest, JapaneseHeaderAndExcelWriteTheCopysCaptions)
{
    const std::string settings =
        "室名,target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,tube_voltage_kv,"
        "rectification,measured_hvl_mm_al\n"
        "A,12,,1,0,80,1,3.2\n"
        "B,12,2.5,1,0,200,1,\n";
    const ProgramRun plain = RunBatch({}, settings);
    ASSERT_EQ(plain.ExitStatus, 1) << plain.Err;
    const std::string captions =
        "室名,ターゲット角度 (度),固有フィルタ (mm Al),付加フィルタ Al (mm),付加フィルタ Cu (mm),"
        "管電圧 (kV),高電圧整流方式,実測HVL (mm Al),固有フィルタ (実測HVLに合わせた値) (mm Al),"
        "半価層 (mm Al),実効エネルギー (keV),水吸収線量 CF,軟部組織吸収線量 CF,皮膚組織吸収線量 CF,"
        "水吸収線量 CF (従来法),軟部組織吸収線量 CF (従来法),皮膚組織吸収線量 CF (従来法),"
        "第2半価層 (mm Al),均等度,平均エネルギー (keV),第1半価層 (mm Cu),総ろ過 (mm Al),"
        "付加フィルタ (銅) のAl当量 (mm Al),エラー";
    const std::string rows = plain.Out.substr(plain.Out.find('\n') + 1);
    const ProgramRun japanese = RunBatch({"--japanese-header"}, settings);
    EXPECT_EQ(japanese.ExitStatus, 1);
    EXPECT_EQ(japanese.Out, captions + "\n" + rows);

    std::string crlfRows;
    for (const char c : rows)
        crlfRows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ProgramRun excel = RunBatch({"--excel"}, settings);
    EXPECT_EQ(excel.ExitStatus, 1);
    EXPECT_EQ(excel.Out, "\xEF\xBB\xBF" + captions + "\r\n" + crlfRows);
}

// The copy taken back in and written with its captions: its results are computed afresh in
// their own columns, not written twice.
// A measured second HVL under its caption: read as the column, written back under it with the
// Japanese header, and its note in Japanese there.
TEST(JapaneseSheetTest, AMeasuredSecondHvlByItsCaptionGetsTheJapaneseNote)
{
    const std::string settings =
        "室名,ターゲット角度 (度),固有フィルタ (mm Al),付加フィルタ Al (mm),"
        "付加フィルタ Cu (mm),管電圧 (kV),高電圧整流方式,実測HVL2 (mm Al)\n"
        "A,12,2.5,1,0,80,1,9\n";
    const ProgramRun english = RunBatch({}, settings);
    ASSERT_EQ(english.ExitStatus, 0) << english.Err;
    const Row plain = ReadRows(english.Out).at(0);
    EXPECT_NE(plain.at("hvl2_note").find("differs from the model's beam"), std::string::npos);
    const ProgramRun japanese = RunBatch({"--japanese-header"}, settings);
    ASSERT_EQ(japanese.ExitStatus, 0) << japanese.Err;
    const Row row = ReadRows(japanese.Out).at(0);
    EXPECT_EQ(row.at("実測HVL2 (mm Al)"), "9");
    EXPECT_EQ(row.at("HVL2 の差 (%)"), plain.at("hvl2_difference_percent"));
    EXPECT_NE(row.at("HVL2 の注").find("5 % を超えて異なります"), std::string::npos);
}

TEST(JapaneseSheetTest, TheCopyWithItsCaptionsComesBackWithFreshResults)
{
    const std::string copy =
        "室名\tターゲット角度 (度)\t固有フィルタ (mm Al)\t付加フィルタ Al (mm)\t"
        "付加フィルタ Cu (mm)\t管電圧 (kV)\t高電圧整流方式\t水吸収線量 CF\t"
        "均等度\r\n"
        "A\t12\t2.5\t1\t0\t75\t定電圧・インバータ\t9.999\t9\r\n";
    const ProgramRun run = RunBatch({"--japanese-header"}, copy);
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::vector<Row> rows = ReadRows(run.Out);
    ASSERT_EQ(rows.size(), 1u);
    const ProgramRun english = RunBatch({}, EnglishSettings);
    EXPECT_EQ(rows[0].at("水吸収線量 CF"), ReadRows(english.Out).at(0).at("cf_water"));
    EXPECT_EQ(rows[0].at("均等度"), ReadRows(english.Out).at(0).at("homogeneity_coefficient"));
    EXPECT_EQ(run.Out.find("9.999"), std::string::npos) << run.Out;
    EXPECT_EQ(rows[0].at("高電圧整流方式"), "定電圧・インバータ");
}

} // namespace
} // namespace kermacf::batch::test
