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
constexpr std::string_view TableHelpJapanese =
    "係数を FILE から読みます。付けなければ、Att_coeff2023.dat を作業フォルダ、kermacf-batch.exe "
    "のフォルダの順に、計算プログラムと同じく探します。ファイルのない場所だけが次に進むので、"
    "そこにある壊れたファイルや読めないファイルは飛ばさずに止まります";
constexpr std::string_view OutputHelpJapanese =
    "結果を FILE に書きます。同じフォルダの一時ファイルに書き、最後まで済んだときだけ FILE を"
    "置き換えるので、失敗しても中途のファイルは残らず、前の FILE はそのままです。- は標準出力です。"
    "PowerShell 5.1 は > で受けた出力をコンソールのコード ページで変換し直します。--output は"
    "ほかのシステムと同じバイトを書きます";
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
constexpr std::string_view TableHelpJapanese =
    "係数を FILE から読みます。付けなければ、Att_coeff2023.dat を作業ディレクトリ、プログラムの"
    "隣、プログラムから見た ../share/kermacf の順に、計算プログラムと同じく探します。ファイルの"
    "ない場所だけが次に進むので、そこにある壊れたファイルや読めないファイルは飛ばさずに止まります";
constexpr std::string_view OutputHelpJapanese =
    "結果を FILE に書きます。同じフォルダの一時ファイルに書き、最後まで済んだときだけ FILE を"
    "置き換えるので、失敗しても中途のファイルは残らず、前の FILE はそのままです。- は標準出力です";
#endif

constexpr OptionRow Rows[] = {
    {"--output", "-o", "FILE", OutputHelp, OutputHelpJapanese,
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         if (value.empty())
             return Say(options.Words, Message::OptionNeedsResultsPath, {name});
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
     "FILE を E として読みます: utf-8 か cp932 (Shift-JIS)。付けなければ、正しい UTF-8 なら UTF-8 "
     "として、そうでなく Shift-JIS (CP932) として正しければ Shift-JIS "
     "として読み、そのことを標準エラー出力に書きます。UTF-16 の BOM で始まるファイルは UTF-16 "
     "として読みます。出力はいつも UTF-8 です",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         const std::optional<InputEncoding> encoding = ParseEncoding(value);
         if (!encoding)
             return Say(options.Words, Message::EncodingUnknown, {name, QuotedText(value)});
         options.Encoding = *encoding;
         return {};
     }},
    {"--spectrum", "", "", "write the per-bin spectra of every row instead of the factor table",
     "変換係数の表の代わりに、各行のスペクトルをエネルギーの区間ごとに書きます",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Spectrum = true;
         return {};
     }},
    {"--bom", "", "",
     "write a UTF-8 byte order mark first, so that a spreadsheet set up for Japanese (Excel) "
     "opens the output as UTF-8 rather than as Shift-JIS and does not garble Japanese label "
     "columns",
     "先頭に UTF-8 の BOM を書きます。日本語の Excel は BOM のない CSV を Shift-JIS "
     "として読むため、日本語のラベルの列が文字化けします。BOM があれば UTF-8 として開きます",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Bom = true;
         return {};
     }},
    {"--japanese-header", "", "",
     "write the factor table's header in the captions of the calculator's copy (ターゲット角度 "
     "(度), ..., 水吸収線量 CF, ..., エラー) instead of the column names; labels keep their "
     "names, and an input column with the caption of a result (as the copy holds them) is "
     "replaced by that result. The per-bin columns of --spectrum keep their names",
     "変換係数の表の見出しを、列名の代わりに計算プログラムのコピーの見出し (ターゲット角度 "
     "(度)、…、水吸収線量 CF、…、エラー) "
     "で書きます。ラベルの列の名前はそのままです。結果の見出しを持つ入力の列 "
     "(コピーを読み込んだときの結果) は、その結果を新しく計算して置き換えます。--spectrum "
     "の区間ごとの列は名前のままです",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.JapaneseHeader = true;
         return {};
     }},
    {"--excel", "", "",
     "write what Japanese Excel opens without garbling, ready to double-click: --bom, "
     "--japanese-header and CR LF line ends",
     "日本語の Excel が文字化けせずに開くファイルを書きます: --bom、--japanese-header、改行 CR LF",
     [](Options& options, std::string_view, std::string_view) -> std::string {
         options.Bom = true;
         options.JapaneseHeader = true;
         options.CrLf = true;
         return {};
     }},
    {"--language", "", "L",
     "write the help, the messages and the error column in L: ja (Japanese) or en (English). "
     "Without it, they are Japanese when the locale (LC_ALL, LC_MESSAGES or LANG, the first "
     "that is set) is ja..., or on Windows when the user interface language is Japanese, and "
     "English otherwise",
     "ヘルプ、メッセージ、error 列を L の言語で書きます: ja (日本語) か en "
     "(英語)。付けなければ、ロケール (LC_ALL、LC_MESSAGES、LANG のうち最初に設定されているもの) が "
     "ja… のとき、Windows ではユーザー "
     "インターフェイスの言語が日本語のときに日本語、ほかは英語です",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         const std::optional<Language> language = ParseLanguage(value);
         if (!language)
             return Say(options.Words, Message::LanguageUnknown, {name, QuotedText(value)});
         options.MessageLanguage = *language;
         return {};
     }},
    {"--digits", "", "N",
     "round every number to N decimals (0 to 17); without it, numbers are written in the "
     "shortest form that reads back as the same double",
     "すべての数値を小数 N 桁 (0〜17) "
     "に丸めます。付けなければ、読み戻して同じ倍精度の数になる最短の形で書きます。fitted_inherent_"
     "filter_mm_al は丸めません",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         long long digits = 0;
         if (!ParseWhole(value, 0, MaxDigits, digits))
             return Say(options.Words, Message::NotWholeNumber,
                        {name, QuotedText(value), "0", std::to_string(MaxDigits)});
         options.Digits = static_cast<int>(digits);
         return {};
     }},
    {"--table", "", "FILE", TableHelp, TableHelpJapanese,
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         if (value.empty())
             return Say(options.Words, Message::OptionNeedsTablePath, {name});
         options.Table = PathFromUtf8(value);
         return {};
     }},
    {"--jobs", "", "N", "compute on N threads (default: one per core it may run on)",
     "N 個のスレッドで計算します (既定: 使えるコアごとに一つ)",
     [](Options& options, std::string_view name, std::string_view value) -> std::string {
         long long jobs = 0;
         if (!ParseWhole(value, 1, MaxJobs, jobs))
             return Say(options.Words, Message::NotWholeNumber,
                        {name, QuotedText(value), "1", std::to_string(MaxJobs)});
         options.Jobs = static_cast<unsigned>(jobs);
         return {};
     }},
    {"--help", "-h", "", "show this help and exit", "このヘルプを表示して終わります",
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
     "版、計算の経路、使う係数ファイル (--table があればそのファイル) とその SHA-256 "
     "を表示して終わります。ファイルがないか使えないときの終了コードは 2 "
     "です。数値が同梱の表と異なるファイルには警告の行が付き、そのファイルでの計算は同じ警告を標準"
     "エラー出力に書いて計算します",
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

// Where a line may not break before a character: the Japanese closing punctuation and the
// prolonged sound mark (、。）」』・ー), which stay at the end of the line they close.
bool NoBreakBefore(std::string_view character)
{
    for (const std::string_view closing : {"、", "。", "）", "」", "』", "・", "ー", ")", ","})
        if (character == closing)
            return true;
    return false;
}

// Whether `text` ends with an opening bracket, after which a line may not break.
bool OpensBracket(std::string_view text)
{
    for (const std::string_view opening : {"(", "（", "「", "『"})
        if (text.size() >= opening.size() && text.substr(text.size() - opening.size()) == opening)
            return true;
    return false;
}

// The length in bytes of the UTF-8 character that starts `text`.
std::size_t CharacterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size());
}

// Appends `text` after the start of `line`, wrapped to HelpWidth with later lines indented by
// HelpIndent: at spaces, at line feeds, and between two Japanese characters (which have no
// spaces between words), never before closing punctuation.
void AppendWrapped(std::string& out, std::string line, std::string_view text)
{
    bool lineEmpty = true;
    const auto newLine = [&] {
        out += line + '\n';
        line.assign(HelpIndent, ' ');
        lineEmpty = true;
    };
    while (!text.empty()) {
        bool spaced = false;
        while (!text.empty() && text.front() == ' ') {
            spaced = true;
            text.remove_prefix(1);
        }
        if (text.empty())
            break;
        if (text.front() == '\n') {
            newLine();
            text.remove_prefix(1);
            continue;
        }
        // The next unit: an ASCII word up to a space or line feed, or one wide character, with
        // the characters that may not begin a line after it.
        // An opening bracket keeps the unit after it.
        std::size_t end = 0;
        do {
            const std::string_view rest = text.substr(end);
            if (static_cast<unsigned char>(rest.front()) >= 0xE0) {
                end += CharacterLength(rest);
            } else {
                while (end < text.size() && text[end] != ' ' && text[end] != '\n' &&
                       static_cast<unsigned char>(text[end]) < 0xE0)
                    end += CharacterLength(text.substr(end));
            }
            while (end < text.size() &&
                   NoBreakBefore(text.substr(end, CharacterLength(text.substr(end)))))
                end += CharacterLength(text.substr(end));
        } while (end < text.size() && text[end] != ' ' && text[end] != '\n' &&
                 OpensBracket(text.substr(0, end)));
        const std::string_view unit = text.substr(0, end);
        const bool separate = spaced && !lineEmpty;
        if (!lineEmpty && Columns(line) + (separate ? 1 : 0) + Columns(unit) > HelpWidth)
            newLine();
        else if (separate)
            line += ' ';
        line += unit;
        lineEmpty = false;
        text.remove_prefix(end);
    }
    out += line + '\n';
}

// The text of one option in `language`.
void AppendOptionHelp(std::string& out, const OptionRow& row, Language language)
{
    std::string line = "  ";
    if (!row.Short.empty())
        line.append(row.Short).append(", ");
    line += row.Name;
    if (!row.Value.empty())
        line.append(1, ' ').append(row.Value);
    line.append(line.size() + 2 <= HelpIndent ? HelpIndent - line.size() : 2, ' ');
    AppendWrapped(out, line, language == Language::Japanese ? row.HelpJapanese : row.Help);
}

} // namespace

OptionsResult ParseOptions(const std::vector<std::string_view>& arguments, Language userLanguage)
{
    OptionsResult result;
    Options& options = result.Value;
    // The language of the messages, also of those about arguments before --language.
    options.Words = userLanguage;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        if (arguments[k] == "--")
            break;
        std::optional<Language> chosen;
        if (arguments[k] == "--language" && k + 1 < arguments.size())
            chosen = ParseLanguage(arguments[k + 1]);
        else if (arguments[k].substr(0, 11) == "--language=")
            chosen = ParseLanguage(arguments[k].substr(11));
        if (chosen)
            options.Words = *chosen;
    }
    bool inputGiven = false;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string_view argument = arguments[k];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption) {
            if (inputGiven) {
                result.Error = Say(options.Words, Message::MoreThanOneFile,
                                   {QuotedText(options.Input), QuotedText(argument)});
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
            result.Error = Say(options.Words, Message::UnknownOption, {QuotedText(argument)});
            return result;
        }
        const bool takesValue = !row->Value.empty();
        if (!takesValue && value) {
            result.Error = Say(options.Words, Message::OptionTakesNoValue, {name});
            return result;
        }
        if (takesValue && !value) {
            if (k + 1 >= arguments.size()) {
                result.Error = Say(options.Words, Message::OptionNeedsValue, {name});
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
    const Language language = UserLanguage(japanese);
#ifdef _WIN32
    constexpr std::string_view Program = "kermacf-batch.exe";
    const std::string where = Say(language, Message::FromCommandPrompt);
#else
    constexpr std::string_view Program = "kermacf-batch";
    const std::string where = Say(language, Message::FromTerminal);
#endif
    return Say(language, Message::ShortUsage, {Program, where});
}

std::string KeepOpenPrompt(bool japanese)
{
    return Say(UserLanguage(japanese), Message::KeepOpenPrompt);
}

std::string HelpText(Language language)
{
    std::string help = Say(language, Message::HelpIntro);
    for (const OptionRow& row : Rows)
        AppendOptionHelp(help, row, language);
    // The limits as the core holds them.
    const auto N = [](double value) { return FormatShortest(value); };
    return help +
           Say(language, Message::HelpInput,
               {N(MaxTargetAngle), N(MinTubeVoltage), N(MaxTubeVoltage),
                N(MaxFittedInherentFilterMm), FormatFixed(HvlMatchToleranceMm, 4, 1),
                N(MillimetresToCentimetres)}) +
           Say(language, Message::HelpOutput,
               {N(TransmissionCurveCm * CentimetresToMillimetres), std::to_string(BinCount),
                N(BinWidth), N(GridEndEnergy)});
}

} // namespace kermacf::batch
