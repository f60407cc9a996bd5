// SPDX-License-Identifier: MIT
#include "options.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "data/calculation_state.h"
#include "data/energy_grid.h"
#include "data/parameter_checks.h"
#include "matching/hvl_match.h"
#include "number_format.h"
#include "path_text.h"
#include "printable_text.h"

namespace kermacf::batch {
namespace {

constexpr unsigned MaxJobs = 1024;

bool ParseWhole(std::string_view text, long long low, long long high, long long& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
               return lower(x) == lower(y);
           });
}

std::optional<InputEncoding> ParseEncoding(std::string_view text)
{
    if (EqualsIgnoringAsciiCase(text, "utf-8") || EqualsIgnoringAsciiCase(text, "utf8"))
        return InputEncoding::Utf8;
    if (EqualsIgnoringAsciiCase(text, "cp932") || EqualsIgnoringAsciiCase(text, "shift-jis") ||
        EqualsIgnoringAsciiCase(text, "shift_jis"))
        return InputEncoding::Cp932;
    return std::nullopt;
}

// Where the coefficient file is looked for, and what the console does to redirected output.
#ifdef _WIN32
// The Windows edition is one folder: the program, the coefficient file and the examples.
constexpr std::string_view TableHelp =
    "read the coefficients from FILE; without it, Att_coeff2023.dat is looked for in the working "
    "folder, then in the folder of kermacf-batch.exe, as the calculator does: only a place where "
    "no such file exists moves the search on, so a damaged or unreadable file there is refused "
    "rather than passed over";
constexpr std::string_view OutputHelp =
    "write the results to FILE: through a temporary file in its folder that replaces FILE only "
    "when the run succeeds, so a failed run leaves no partial file and an earlier FILE as it "
    "was; - is standard output. PowerShell 5.1 re-encodes what > catches through the console's "
    "code page; --output writes the same bytes as on any other system";
#else
constexpr std::string_view TableHelp =
    "read the coefficients from FILE; without it, Att_coeff2023.dat is looked for in the working "
    "directory, beside the program, then in ../share/kermacf relative to the program, as the "
    "calculator does: only a place where no such file exists moves the search on, so a damaged "
    "or unreadable file there is refused rather than passed over";
constexpr std::string_view OutputHelp =
    "write the results to FILE: through a temporary file in its folder that replaces FILE only "
    "when the run succeeds, so a failed run leaves no partial file and an earlier FILE as it "
    "was; - is standard output";
#endif

constexpr OptionRow Rows[] = {
    {"--output", "-o", "FILE", OutputHelp,
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         if (value.empty())
             return std::string(name) + " needs the path of the results file";
         // "-" is standard output, as it is standard input for the settings.
         if (value == "-")
             options.Output.reset();
         else
             options.Output = PathFromUtf8(value);
         return {};
     }},
    {"--encoding", "", "E",
     "read FILE as E: utf-8 or cp932 (Shift-JIS). Without it, FILE is read as UTF-8 when it is "
     "valid UTF-8, else as Shift-JIS (CP932) when it is valid there, which is said on standard "
     "error, as is a file valid in both; a file with a UTF-16 byte order mark is read as UTF-16 "
     "(and refused when E names another), EUC-JP and UTF-32 are refused by name. The output is "
     "UTF-8 in every case",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         const std::optional<InputEncoding> encoding = ParseEncoding(value);
         if (!encoding)
             return std::string(name) + ' ' + QuotedText(value) + " is not utf-8 or cp932";
         options.Encoding = *encoding;
         return {};
     }},
    {"--spectrum", "", "", "write the per-bin spectra of every row instead of the factor table",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Spectrum = true;
         return {};
     }},
    {"--bom", "", "",
     "write a UTF-8 byte order mark first, so that a spreadsheet set up for Japanese (Excel) "
     "opens the output as UTF-8 rather than as Shift-JIS and does not garble Japanese label "
     "columns",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Bom = true;
         return {};
     }},
    {"--japanese-header", "", "",
     "write the factor table's header in the captions of the calculator's copy (ターゲット角度 "
     "(度), ..., 水吸収線量 CF, ..., エラー) instead of the column names; labels keep their "
     "names, and an input column with the caption of a result (as the copy holds them) is "
     "replaced by that result. The per-bin columns of --spectrum keep their names",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.JapaneseHeader = true;
         return {};
     }},
    {"--excel", "", "",
     "write what Japanese Excel opens without garbling, ready to double-click: --bom, "
     "--japanese-header and CR LF line ends",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Bom = true;
         options.JapaneseHeader = true;
         options.CrLf = true;
         return {};
     }},
    {"--digits", "", "N",
     "round every number to N decimals (0 to 17); without it, numbers are written in the "
     "shortest form that reads back as the same double",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         long long digits = 0;
         if (!ParseWhole(value, 0, MaxDigits, digits))
             return std::string(name) + ' ' + QuotedText(value) +
                    " is not a whole number from 0 to " + std::to_string(MaxDigits);
         options.Digits = static_cast<int>(digits);
         return {};
     }},
    {"--table", "", "FILE", TableHelp,
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         if (value.empty())
             return std::string(name) + " needs the path of a coefficient file";
         options.Table = PathFromUtf8(value);
         return {};
     }},
    {"--jobs", "", "N", "compute on N threads (default: one per core it may run on)",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         long long jobs = 0;
         if (!ParseWhole(value, 1, MaxJobs, jobs))
             return std::string(name) + ' ' + QuotedText(value) +
                    " is not a whole number from 1 to " + std::to_string(MaxJobs);
         options.Jobs = static_cast<unsigned>(jobs);
         return {};
     }},
    {"--help", "-h", "", "show this help and exit",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Help = true;
         return {};
     }},
    {"--version", "", "",
     "show the version, the code path of the calculation, the coefficient file that would be "
     "used (or the one named by --table) and its SHA-256, and exit; the exit status is 2 when "
     "that file is missing or would be refused. A file whose numbers differ from the table "
     "shipped with the program adds a warning line here; a run with it computes and writes the "
     "same warning to standard error",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Version = true;
         return {};
     }},
};

const OptionRow* FindOption(std::string_view name)
{
    for (const OptionRow& row : Rows)
        if (name == row.Name || (!row.Short.empty() && name == row.Short))
            return &row;
    return nullptr;
}

// The columns a text takes in a terminal: characters of three or four bytes in UTF-8 (Japanese,
// full-width forms) take two.
std::size_t Columns(std::string_view text)
{
    std::size_t columns = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || byte >= 0xC0)
            columns += byte >= 0xE0 ? 2 : 1;
    }
    return columns;
}

// The help's lines are at most this wide; an option's text starts in column HelpIndent, or after
// its name and value and two spaces where those are longer.
constexpr std::size_t HelpWidth = 96;
constexpr std::size_t HelpIndent = 18;

// The text of one option, wrapped at its spaces and its line feeds.
void AppendOptionHelp(std::string& out, const OptionRow& row)
{
    std::string line = "  ";
    if (!row.Short.empty())
        line.append(row.Short).append(", ");
    line += row.Name;
    if (!row.Value.empty())
        line.append(1, ' ').append(row.Value);
    line.append(line.size() + 2 <= HelpIndent ? HelpIndent - line.size() : 2, ' ');
    bool lineEmpty = true;
    std::string_view rest = row.Help;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(" \n");
        const std::string_view word = rest.substr(0, end);
        if (!lineEmpty && Columns(line) + 1 + Columns(word) > HelpWidth) {
            out += line + '\n';
            line.assign(HelpIndent, ' ');
            lineEmpty = true;
        }
        if (!lineEmpty)
            line += ' ';
        line += word;
        lineEmpty = false;
        if (end == std::string_view::npos)
            break;
        if (rest[end] == '\n') {
            out += line + '\n';
            line.assign(HelpIndent, ' ');
            lineEmpty = true;
        }
        rest.remove_prefix(end + 1);
    }
    out += line + '\n';
}

} // namespace

OptionsResult ParseOptions(const std::vector<std::string_view>& arguments)
{
    OptionsResult result;
    Options& options = result.Value;
    bool inputGiven = false;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string_view argument = arguments[k];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption) {
            if (inputGiven) {
                result.Error = "more than one settings file given (" + QuotedText(options.Input) +
                               " and " + QuotedText(argument) +
                               "); name one, or - for standard input";
                return result;
            }
            options.Input = std::string(argument);
            options.InputNamed = true;
            inputGiven = true;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value.
        std::string_view name = argument;
        std::optional<std::string_view> value;
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const OptionRow* row = FindOption(name);
        if (row == nullptr) {
            result.Error = "unknown option " + QuotedText(argument);
            return result;
        }
        const bool takesValue = !row->Value.empty();
        if (!takesValue && value) {
            result.Error = "option " + std::string(name) + " takes no value";
            return result;
        }
        if (takesValue && !value) {
            if (k + 1 >= arguments.size()) {
                result.Error = "option " + std::string(name) + " needs a value";
                return result;
            }
            value = arguments[++k];
        }
        result.Error = row->Apply(options, name, value.value_or(std::string_view{}));
        if (!result.Error.empty())
            return result;
    }
    result.Ok = true;
    return result;
}

std::span<const OptionRow> OptionRows()
{
    return Rows;
}

std::string ShortUsage(bool japanese)
{
#ifdef _WIN32
    constexpr std::string_view Program = "kermacf-batch.exe";
    constexpr std::string_view JapaneseWhere = "コマンドプロンプトか PowerShell で";
    constexpr std::string_view EnglishWhere = "a command prompt or PowerShell";
#else
    constexpr std::string_view Program = "kermacf-batch";
    constexpr std::string_view JapaneseWhere = "端末で";
    constexpr std::string_view EnglishWhere = "a terminal";
#endif
    const std::string program(Program);
    if (japanese)
        return "kermacf-batch: 設定ファイル (CSV) が指定されていません。\n"
               "kermacf-batch は、Ｘ線管の条件を 1 行に 1 つずつ書いた CSV ファイルを読み、"
               "行ごとの変換係数を CSV に書き出すコマンドです。\n" +
               std::string(JapaneseWhere) + "、例えば次のように使います。\n  " + program +
               " 設定.csv -o 結果.csv\n"
               "列名とオプションの説明: " +
               program + " --help\n";
    return "kermacf-batch: no settings file named.\n"
           "kermacf-batch reads X-ray tube settings from a CSV file, one per row, and writes the "
           "conversion factors of every row as CSV.\nFrom " +
           std::string(EnglishWhere) + ", for example:\n  " + program +
           " settings.csv -o results.csv\nThe columns and options: " + program + " --help\n";
}

std::string KeepOpenPrompt(bool japanese)
{
    return japanese ? "何かキーを押すと閉じます。\n" : "Press any key to close this window.\n";
}

std::string HelpText()
{
    std::string help = R"(Usage: kermacf-batch [OPTION]... [FILE]
Air kerma to absorbed dose conversion factors (water, soft tissue, skin) for many X-ray tube
settings. Reads the settings as CSV from FILE (standard input when FILE is -, or when it is
absent and standard input is not a terminal) and writes CSV to standard output or to the file
of --output, one result row per input row, in input order.

Options:
)";
    for (const OptionRow& row : Rows)
        AppendOptionHelp(help, row);
    // The limits as the core holds them.
    const auto N = [](double value) { return FormatShortest(value); };
    return help + R"(
Input: a header row naming these columns, in any order, by the name or by the caption of
the calculator's copy (Ctrl+Shift+C) given after it:
  target_angle_deg        ターゲット角度 (度): target angle, degrees (above 0, at most )" +
           N(MaxTargetAngle) + R"()
  inherent_filter_mm_al   固有フィルタ (mm Al): inherent filtration, mm Al equivalent (0 or
                          more)
  added_al_mm             付加フィルタ Al (mm): added aluminium filter, mm (0 or more)
  added_cu_mm             付加フィルタ Cu (mm): added copper filter, mm (0 or more)
  tube_voltage_kv         管電圧 (kV): tube voltage, kV peak ()" +
           N(MinTubeVoltage) + " to " + N(MaxTubeVoltage) + R"()
  rectification           高電圧整流方式: 1, constant-potential or 定電圧・インバータ
                          (定電圧, インバータ); 2, three-phase-12-peak or 三相12ピーク (三相);
                          3, single-phase-full-wave or 単相全波 (単相)
  measured_hvl_mm_al      実測HVL (mm Al): optional, a measured first HVL, mm Al. Where it is
                          given, the inherent filtration (0 to )" +
           N(MaxFittedInherentFilterMm) + R"( mm Al) is fitted so that the
                          computed HVL is within )" +
           FormatFixed(HvlMatchToleranceMm, 4, 1) + R"( mm of it, and the row is computed with
                          the fitted value; inherent_filter_mm_al may then be empty. Where it is
                          empty, the row is computed as it stands.
  measured_hvl2_mm_al     実測HVL2 (mm Al): optional, a measured second HVL, mm Al, set
                          beside the model's in hvl2_difference_percent and hvl2_note
A name is compared exactly, case included, after removing spaces and tabs around it. A
caption is compared after Unicode compatibility normalisation (NFKC: full- and half-width
letters, digits, brackets and katakana alike) with every space removed, the unit in round or
square brackets or left out; the main window's wording and shorter forms are read too:
  X線管ターゲット角度, ターゲット角度, 陽極角度   固有フィルタ (Al当量), 固有ろ過
  付加フィルタ (アルミ), 付加Al   付加フィルタ (銅), 付加Cu   Ｘ線管電圧, 管電圧
  整流方式, 整流   実測半価層, 測定HVL
A name that could mean two columns (付加フィルタ (mm), フィルタ), or a column named twice, is
refused.
Any other column (a label such as room or quality) is copied to the output unchanged.
Numbers are plain decimals (70, 2.5, 1e-1; blanks around them are ignored). The filters are
entered in mm and multiplied by )" +
           N(MillimetresToCentimetres) +
           R"( as the calculator's fields do, so a row gives bit for bit
the calculator's results. Quoting follows RFC 4180; CRLF, LF and CR line ends are read; a
header row with tabs and no commas makes the file tab-separated text (as a spreadsheet saves
text (tab-delimited) or copies its cells), read by the same rules; a UTF-8 byte order mark at
the start is ignored; empty lines and rows whose fields are all empty (as a
spreadsheet writes an empty line: ,,,,,,) are skipped.

Output columns, after the input columns:
  fitted_inherent_filter_mm_al  the fitted inherent filtration, mm Al, with which the row
                                was computed, in full whatever --digits says (only with
                                measured_hvl_mm_al)
  hvl_mm_al                     first half-value layer, mm Al
  effective_energy_kev          effective energy, keV
  cf_water, cf_soft_tissue, cf_skin
                                spectrum-weighted conversion factors
  ref_cf_water, ref_cf_soft_tissue, ref_cf_skin
                                conversion factors at the effective energy (conventional
                                method, larger theoretical error)
  hvl2_mm_al                    second half-value layer (50 % to 25 %), mm Al; empty when the
                                25 % point lies beyond )" +
           N(TransmissionCurveCm * CentimetresToMillimetres) + R"( mm Al
  homogeneity_coefficient       first HVL over second HVL; empty with hvl2_mm_al
  mean_energy_kev               photon-fluence-weighted mean energy of the filtered beam, keV
  hvl_mm_cu                     first half-value layer in copper, mm Cu (the air kerma
                                through the table's copper, as hvl_mm_al through aluminium)
  total_filtration_mm_al        total filtration, mm Al: inherent and added aluminium and
                                cu_al_equivalent_mm_al
  cu_al_equivalent_mm_al        the added copper's aluminium equivalent for this beam: the
                                aluminium with the copper's air-kerma transmission for the
                                beam that meets the copper, mm Al (0 without copper)
  hvl2_difference_percent       (measured - model) / model second HVL, percent (only with
                                measured_hvl2_mm_al; empty without either)
  hvl2_note                     a note when that difference exceeds 5 %: the beam differs
                                from the model's for this setting (only with
                                measured_hvl2_mm_al)
  error                         empty when the row computed; otherwise the column or the limit
                                concerned and what is accepted (the results are then empty)

With --spectrum, the output has )" +
           std::to_string(BinCount) + R"( lines per row, one for each bin of )" + N(BinWidth) +
           " to " + N(GridEndEnergy) + R"( keV, or one
line with the error, in the columns:
  row                           the data row, counted from 1
  the input columns             the row's fields as given, on every line
  fitted_inherent_filter_mm_al  as above (only with measured_hvl_mm_al)
  energy_kev                    photon energy of the bin, keV
  tube_spectrum                 energy fluence emitted by the target, summed over the
                                voltage waveform, before any filter (relative units)
  kerma_weight                  share of the filtered beam's air kerma in the bin
                                (dimensionless; the bins of a row sum to 1)
  photon_fluence                relative photon fluence of the filtered beam: share of its
                                photons in the bin (dimensionless; the bins sum to 1)
  error                         empty, or the reason on the line of a refused row

Exit status: 0 when every row computed; 1 when some rows were refused (see their error
column); 2 for a usage error, an unreadable settings file, a header without a required column
or a missing or damaged coefficient file, in which case nothing is written, and for output
that cannot be written (a full disk), after which no further row is computed.
)";
}

} // namespace kermacf::batch
