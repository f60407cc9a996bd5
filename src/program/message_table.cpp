// SPDX-License-Identifier: MIT
#include "message_table.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "data/energy_grid.h"
#include "data/parameter_checks.h"
#include "number_format.h"
#include "path_text.h"

namespace kermacf {
namespace {

struct MessageRow
{
    Message Id;
    std::string_view English;
    std::string_view Japanese;
};

// Where English is empty the English words are the core's own (Describe, the match's Reason).
constexpr MessageRow Rows[] = {
    {Message::FaultJoin, "; ", "。"},
    {Message::FaultOfColumn, "{1}: {2}", "{1}: {2}"},
    {Message::RowTooManyFields, "the row has {1} fields but the header names {2} columns",
     "この行には {1} 個の欄がありますが、見出しの行の列は {2} 個です"},
    {Message::MeasuredHvlNotAbove0, "{1} is not above 0; a measured HVL in mm Al is needed",
     "{1} は 0 より大きい数ではありません。測定した第1半価層を mm Al で書いて下さい"},
    {Message::MeasuredHvl2NotAbove0, "{1} is not above 0; a measured second HVL in mm Al is needed",
     "{1} は 0 より大きい数ではありません。測定した第2半価層を mm Al で書いて下さい"},
    {Message::TargetAngleOutside, "{1} is outside the accepted range: above 0 up to {2} degrees",
     "{1} は受け付ける範囲 (0 度を超え {2} 度以下) の外にあります"},
    {Message::FilterNegative, "{1} is negative; a thickness of 0 mm or more is accepted",
     "{1} は負の値です。0 mm 以上の厚さを書いて下さい"},
    {Message::FieldEmpty, "is empty; {1} is needed", "空です。{1}が必要です"},
    {Message::FieldWithoutValue, "has no value; {1} is needed", "値がありません。{1}が必要です"},
    {Message::NeedWaveform, "1, 2 or 3 or the name of the waveform", "1、2、3 か整流方式の名前"},
    {Message::NeedDecimal, "a plain decimal number", "普通の小数"},
    {Message::WaveformUnknown,
     "{1} is not one of 1, constant-potential or 定電圧・インバータ; 2, three-phase-12-peak or "
     "三相12ピーク; 3, single-phase-full-wave or 単相全波",
     "{1} は整流方式として読めません。1、定電圧・インバータ (constant-potential)、2、"
     "三相12ピーク (three-phase-12-peak)、3、単相全波 (single-phase-full-wave) のどれかを書いて"
     "下さい"},
    {Message::DecimalOutOfRange, "{1} lies beyond the range of double-precision numbers",
     "{1} は倍精度の数の範囲を超えています"},
    {Message::DecimalNotPlain, "{1} is not a plain decimal number (such as 70, 2.5 or 1e-1)",
     "{1} は普通の小数 (70、2.5、1e-1 など) ではありません"},
    {Message::DecimalFullWidth, "; its digits are full-width: type them half-width",
     "。数字が全角です。半角で書いて下さい"},
    {Message::CalculationRefused, "calculation refused", "計算できません"},
    {Message::InternalError, "internal error: {1}", "内部エラー: {1}"},
    {Message::HvlOutOfReach, "",
     "実測HVL {1} mm は、この行のほかの条件で届く半価層 ({2} mm Al から {3} mm Al、固有フィルタ "
     "{4} mm Al から {5} mm Al のとき) の範囲の外にあります。実測HVLと条件を確かめて下さい"},
    {Message::HvlNothingMatches, "",
     "実測HVL {1} mm に一致する固有フィルタが 0 mm Al から {2} mm Al の間に見つかりません"},
    {Message::HeaderReservedName,
     "column {1} {2} has the name of a column that the output adds; rename or remove it",
     "{1} 列目の {2} は、出力が加える列と同じ名前です。名前を変えるか、列を除いて下さい"},
    {Message::HeaderAmbiguous, "column {1} {2} could mean {3}; name the column as one of these",
     "{1} 列目の {2} は {3} のどれとも読めます。どれか一つの名前にして下さい"},
    {Message::HeaderRepeats,
     "column {1} {2} repeats column {3}{4}, both {5}; each setting column may appear once",
     "{1} 列目の {2} は {3} 列目{4}と同じ {5} の列です。条件の列は一つずつにして下さい"},
    {Message::HeaderLacks,
     "the header row lacks the column(s) {1}{2}; it must name {3}, in any order, or the "
     "calculator's captions {4} (see --help for the shorter forms)",
     "見出しの行に {1} の列がありません{2}。見出しの行には、順序は自由で、{3} か、計算プログラムの"
     "コピーの見出し {4} が要ります (短い形は --help を見て下さい)"},
    {Message::HeaderHintMixed,
     "; the header row mixes tabs and commas: separate its columns by commas (CSV) or by tabs "
     "alone (tab-separated text)",
     " (見出しの行にタブとコンマが混ざっています。列はコンマ (CSV) か、タブだけ (タブ区切り) で"
     "区切って下さい)"},
    {Message::HeaderHintSemicolon, "; the separator is a comma, not a semicolon",
     " (区切りはセミコロンではなくコンマです)"},
    {Message::HeaderHintLowerCase, "; names are lower case ({1} is read as a label, not as {2})",
     " (名前は小文字です。{1} は {2} ではなく、ラベルの列として読みました)"},
    {Message::HeaderTooWide, "the header row names {1} columns; at most {2} are read",
     "見出しの行に {1} 個の列があります。読めるのは {2} 個までです"},
    {Message::MeaningsOr, " or ", "、"},
    {Message::ReadAsShiftJis, "{1} read as Shift-JIS (CP932)",
     "{1} を Shift-JIS (CP932) として読みました"},
    {Message::PositionInLine, "line {1}, byte {2}", "{1} 行目 {2} バイト目"},
    {Message::PositionAtEnd, " (the end of the file)", " (ファイルの終わり)"},
    {Message::NoConverter, "cannot read {1} as {2}: the system has no converter for it",
     "{1} を {2} として読めません: システムにその変換がありません"},
    {Message::NotValidIn, "{1} is not valid {2} at {3}",
     "{1} は {3} が {2} として正しくありません"},
    {Message::IsUtf32,
     "{1} is UTF-32 (its byte order mark {2}), which is not read; save it as CSV UTF-8, as "
     "UTF-16 with its byte order mark or as CSV (comma delimited) in Shift-JIS (CP932)",
     "{1} は UTF-32 (BOM {2}) で、読めません。CSV UTF-8、BOM 付きの UTF-16、または Shift-JIS "
     "(CP932) の CSV (コンマ区切り) で保存して下さい"},
    {Message::Utf16MarkAgainstEncoding,
     "{1} starts with the byte order mark of UTF-16 {2}, but --encoding names {3}; leave "
     "--encoding out to read it as UTF-16, or save it in the encoding named",
     "{1} は UTF-16 {2} の BOM で始まりますが、--encoding は {3} です。UTF-16 として読むには "
     "--encoding を外すか、指定した文字コードで保存して下さい"},
    {Message::Utf16WithoutMark,
     "{1} looks like UTF-16 without a byte order mark (NUL bytes between the characters); save "
     "it as CSV UTF-8, or as UTF-16 with its byte order mark",
     "{1} は BOM のない UTF-16 のようです (文字の間に NUL バイトがあります)。CSV UTF-8 か、BOM "
     "付きの UTF-16 で保存して下さい"},
    {Message::Utf8ThoughShiftJisNote,
     "read as UTF-8, though its bytes are valid Shift-JIS (CP932) too{1}: name the encoding "
     "with --encoding cp932 for Shift-JIS, or with --encoding utf-8 for UTF-8 without this note",
     "は UTF-8 として読みました。ただし Shift-JIS (CP932) としても正しいバイトです{1}。Shift-JIS "
     "なら --encoding cp932 を、UTF-8 なら --encoding utf-8 を付けるとこの注意は出ません"},
    {Message::ShiftJisReading, " ('{1}' would be '{2}')", " (「{1}」は Shift-JIS なら「{2}」)"},
    {Message::NotUtf8AsNamed,
     "{1} is not valid UTF-8 at {2}; without --encoding utf-8, Shift-JIS (CP932) is tried too",
     "{1} は {2} が UTF-8 として正しくありません。--encoding utf-8 を付けなければ Shift-JIS "
     "(CP932) としても試します"},
    {Message::LooksLikeEucJp,
     "{1} looks like EUC-JP (at {2}), which is not read; save it as CSV UTF-8 or as CSV (comma "
     "delimited) in Shift-JIS (CP932), or name its encoding with --encoding cp932 if it is "
     "Shift-JIS",
     "{1} は EUC-JP のようで ({2})、読めません。CSV UTF-8 か Shift-JIS (CP932) の CSV (コンマ"
     "区切り) で保存するか、Shift-JIS なら --encoding cp932 を付けて下さい"},
    {Message::NeitherUtf8NorShiftJis,
     "{1} is neither UTF-8 nor Shift-JIS (CP932): UTF-8 fails at {2}, CP932 at {3}; save it as "
     "CSV UTF-8 or as CSV (comma delimited), or name its encoding with --encoding utf-8 or "
     "--encoding cp932",
     "{1} は UTF-8 でも Shift-JIS (CP932) でもありません: UTF-8 は {2}、CP932 は {3} で読めま"
     "せん。CSV UTF-8 か CSV (コンマ区切り) で保存するか、--encoding utf-8 か --encoding cp932 "
     "で文字コードを指定して下さい"},
    {Message::InputTooLong, "{1} is longer than {2} MiB; split the settings into smaller files",
     "{1} は {2} MiB を超えています。設定をいくつかのファイルに分けて下さい"},
    {Message::CannotReadInput, "cannot read {1}: {2}", "{1} を読めません: {2}"},
    {Message::InputIsDirectory, "cannot read {1}: it is a directory",
     "{1} を読めません: フォルダです"},
    {Message::CannotOpenInput, "cannot open {1}: {2}", "{1} を開けません: {2}"},
    {Message::CsvQuoteInsideField,
     "a quote inside a field that does not start with a quote; enclose the whole field in quotes "
     "and double the quote",
     "引用符で始まらない欄の中に引用符があります。欄全体を引用符で囲み、中の引用符は二つ重ねて"
     "下さい"},
    {Message::CsvQuoteNeverClosed,
     "the quoted field opened here is never closed; end the field with a quote (a quote inside "
     "it is written as two quotes)",
     "ここで始まる引用符の欄が閉じていません。欄の終わりに引用符を書いて下さい (欄の中の引用符は"
     "二つ重ねて書きます)"},
    {Message::CsvTextAfterClosingQuote,
     "text after the closing quote of a field; a quote inside a quoted field is written as two "
     "quotes",
     "欄を閉じる引用符の後に文字があります。引用符の欄の中の引用符は二つ重ねて書きます"},
    {Message::AtLine, "{1}, line {2}: ", "{1} の {2} 行目: "},
    {Message::AtLineAndColumn, "{1}, line {2}, column {3}: {4}",
     "{1} の {2} 行目 {3} バイト目: {4}"},
    {Message::InputEmpty,
     "{1} is empty; it needs a header row naming target_angle_deg, inherent_filter_mm_al, "
     "added_al_mm, added_cu_mm, tube_voltage_kv and rectification",
     "{1} は空です。target_angle_deg、inherent_filter_mm_al、added_al_mm、added_cu_mm、"
     "tube_voltage_kv、rectification (か計算プログラムのコピーの見出し) を並べた見出しの行が"
     "要ります"},
    {Message::StandardInput, "standard input", "標準入力"},
    {Message::SettingsFileNamed, "the settings file {1}", "設定ファイル {1}"},
    {Message::ReadAgainFailed, "{1} could not be read again", "{1} をもう一度読めませんでした"},
    {Message::SettingsChangedWhileRead,
     "the settings file changed while it was read; run again on a copy that is not being written "
     "to",
     "設定ファイルが読んでいる間に変わりました。書き込み中でないコピーでもう一度実行して下さい"},
    {Message::CannotWriteStdout, "cannot write to standard output: {1}",
     "標準出力に書けません: {1}"},
    {Message::CannotWriteResults, "cannot write the results to {1}: {2}",
     "結果を {1} に書けません: {2}"},
    {Message::StandardOutput, "standard output", "標準出力"},
    {Message::ResultsFileNamed, "the results file {1}", "結果のファイル {1}"},
    {Message::ResultsIsFolder, "cannot write the results to {1}: it is a folder; name a file",
     "結果を {1} に書けません: フォルダです。ファイルを指定して下さい"},
    {Message::CannotOpenForResults, "cannot open {1} for the results: {2}",
     "結果を書くために {1} を開けません: {2}"},
    {Message::ResultsReadOnly,
     "cannot write the results to {1}: the file is read-only; make it writable or name another "
     "file",
     "結果を {1} に書けません: 読み取り専用のファイルです。書き込めるようにするか、別のファイル"
     "を指定して下さい"},
    {Message::CannotCreateResults,
     "cannot create the results file {1} (a temporary file in its "
     "folder): {2}",
     "結果のファイル {1} を作れません (同じフォルダの一時ファイル): {2}"},
    {Message::CannotWriteResultsFile, "cannot write the results file {1}: {2}",
     "結果のファイル {1} を書けません: {2}"},
    {Message::CannotPutResultsInPlace,
     "cannot put the results in place of {1}: {2}; an earlier file of that name is left as it "
     "was",
     "結果を {1} の場所に置けません (その名前の前のファイルはそのまま残っています): {2}"},
    {Message::OutputIsInput,
     "{1} is {2} itself, which the results would replace; name another file for --output",
     "{1} は {2} そのもので、結果で置き換わってしまいます。--output には別のファイルを指定して"
     "下さい"},
    {Message::WhatStandardInputReads, "what standard input reads", "標準入力が読んでいるファイル"},
    {Message::TryHelp, "Try 'kermacf-batch --help' for the options and columns.\n",
     "オプションと列の説明は 'kermacf-batch --help' で表示されます。\n"},
    {Message::ShortUsage,
     "kermacf-batch: no settings file named.\n"
     "kermacf-batch reads X-ray tube settings from a CSV file, one per row, and writes the "
     "conversion factors of every row as CSV.\nFrom {2}, for example:\n  {1} settings.csv -o "
     "results.csv\nThe columns and options: {1} --help\n",
     "kermacf-batch: 設定ファイル (CSV) が指定されていません。\n"
     "kermacf-batch は、Ｘ線管の条件を 1 行に 1 つずつ書いた CSV ファイルを読み、"
     "行ごとの変換係数を CSV に書き出すコマンドです。\n{2}、例えば次のように使います。\n  {1} "
     "設定.csv -o 結果.csv\n列名とオプションの説明: {1} --help\n"},
    {Message::FromTerminal, "a terminal", "端末で"},
    {Message::FromCommandPrompt, "a command prompt or PowerShell",
     "コマンドプロンプトか PowerShell で"},
    {Message::KeepOpenPrompt, "Press any key to close this window.\n",
     "何かキーを押すと閉じます。\n"},
    {Message::ForeignTable,
     "warning: the numbers of the coefficient file differ from the table shipped with the "
     "program (SHA-256 {1})",
     "警告: 係数ファイルの数値が、プログラムに同梱の表と異なります (SHA-256 {1})。結果の表の最後の"
     "列 coefficient_table にもそう書かれます"},
    {Message::TableAtPosition, "{1}: line {2}, column {3} (record {4}, item {5}): {6}",
     "{1}: {2} 行 {3} 文字目 (レコード {4} の {5} 番目の数値): {6}"},
    {Message::TableRuleBroken,
     "the value {4} of {3} in record {1} ({2} keV) is physically implausible. Rule \"{5}\": {6} "
     "(source: {7})",
     "レコード {1} ({2} keV) の {3} の値 {4} は物理的にありえません。規則「{5}」: {6} (出典: {7})"},
    {Message::TableBeyondLimit,
     "the file is too large (its size is given as {1} bytes, but it holds more than the {2} MiB a "
     "coefficient file may have, and was read no further; a sound table takes about 24 KB)",
     "ファイルが大きすぎます (大きさは {1} バイトとされていますが、係数ファイルの上限の {2} MiB を"
     "超える内容があり、その先は読みませんでした。正しい表は約 24 KB です)"},
    {Message::TableFileMissing, "there is no such file", "ファイルがありません"},
    {Message::TableIsFolder, "it is a folder, not a file", "ファイルではなくフォルダです"},
    {Message::TableIsFifo, "it is a named pipe (FIFO), not a file",
     "ファイルではなく名前付きパイプ (FIFO) です"},
    {Message::TableIsDevice, "it is a device, not a file", "ファイルではなくデバイスです"},
    {Message::TableIsSocket, "it is a socket, not a file", "ファイルではなくソケットです"},
    {Message::TableNotRegular, "it is not a regular file", "通常のファイルではありません"},
    {Message::TableCannotOpen, "the file cannot be opened for reading",
     "ファイルを読み取り用に開けません"},
    {Message::TableCannotRead, "the file cannot be read", "ファイルを読み取れません"},
    {Message::TableEndsEarly, "the file ends early (only {2} of {1} numbers)",
     "ファイルが途中で終わっています (数値 {1} 個のうち {2} 個しかありません)"},
    {Message::TableEmptyItem, "no number between two separators", "区切りの間に数値がありません"},
    {Message::TableEmptyItemAtLineEnd, "no number (an empty line or a comma at the end of a line)",
     "数値がありません (空行か、行末のコンマ)"},
    {Message::TableNotANumber, "not a number", "数値ではありません"},
    {Message::TableOutOfRange, "the number lies beyond the range of double precision",
     "数値が倍精度の範囲を超えています"},
    {Message::TableItemTooLong, "the item is too long (not a number)",
     "項目が長すぎます (数値ではありません)"},
    {Message::TableEnergyOffGrid,
     "the energy of record {1} is {2} keV (it should be {3} keV): a record may be missing, "
     "repeated or out of order, or a number before it split or joined",
     "レコード {1} のエネルギーが {2} keV になっています (正しくは {3} keV)。レコードの抜け・重複・"
     "順序の入れ替わり、または手前の数値の分割・結合が考えられます"},
    {Message::TableNotPositive, "{2} of record {1} is {3}; every coefficient must be above 0",
     "レコード {1} の {2} が {3} です。係数はすべて 0 より大きい値でなければなりません"},
    {Message::TableTooLarge,
     "the file is too large ({1} bytes; a coefficient file may have up to {2} MiB, the right "
     "table has about 24 KB)",
     "ファイルが大きすぎます ({1} バイト。係数ファイルは {2} MiB まで、正しい表は約 24 KB です)"},
    {Message::TableItemFound, " \"{1}\"", "「{1}」"},
    {Message::TableFileReason, "{1}: {2}", "{1}: {2}"},
    {Message::HelpIntro, R"(Usage: kermacf-batch [OPTION]... [FILE]
Air kerma to absorbed dose conversion factors (water, soft tissue, skin) for many X-ray tube
settings. Reads the settings as CSV from FILE (standard input when FILE is -, or when it is
absent and standard input is not a terminal) and writes CSV to standard output or to the file
of --output, one result row per input row, in input order.

Options:
)",
     R"(使い方: kermacf-batch [オプション]... [FILE]
多数のＸ線管の条件について、空気カーマから吸収線量 (水、軟部組織、皮膚) への変換係数を求めます。
条件を CSV として FILE から読み (FILE が - のとき、または FILE がなく標準入力が端末でないとき
は標準入力から)、入力の 1 行ごとに結果を 1 行、入力の順に、CSV で標準出力か --output のファイル
に書きます。

オプション:
)"},
    {Message::HelpInput, R"(
Input: a header row naming these columns, in any order, by the name or by the caption of
the calculator's copy (Ctrl+Shift+C) given after it:
  target_angle_deg        ターゲット角度 (度): target angle, degrees (above 0, at most {1})
  inherent_filter_mm_al   固有フィルタ (mm Al): inherent filtration, mm Al equivalent (0 or
                          more)
  added_al_mm             付加フィルタ Al (mm): added aluminium filter, mm (0 or more)
  added_cu_mm             付加フィルタ Cu (mm): added copper filter, mm (0 or more)
  tube_voltage_kv         管電圧 (kV): tube voltage, kV peak ({2} to {3})
  rectification           高電圧整流方式: 1, constant-potential or 定電圧・インバータ
                          (定電圧, インバータ); 2, three-phase-12-peak or 三相12ピーク (三相);
                          3, single-phase-full-wave or 単相全波 (単相)
  measured_hvl_mm_al      実測HVL (mm Al): optional, a measured first HVL, mm Al. Where it is
                          given, the inherent filtration (0 to {4} mm Al) is fitted so that the
                          computed HVL is within {5} mm of it, and the row is computed with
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
entered in mm and multiplied by {6} as the calculator's fields do, so a row gives bit for bit
the calculator's results. Quoting follows RFC 4180; CRLF, LF and CR line ends are read; a
header row with tabs and no commas makes the file tab-separated text (as a spreadsheet saves
text (tab-delimited) or copies its cells), read by the same rules; a UTF-8 byte order mark at
the start is ignored; empty lines and rows whose fields are all empty (as a
spreadsheet writes an empty line: ,,,,,,) are skipped.

)",
     R"(
入力: 1 行目は次の列を名付ける見出しの行です。順序は自由で、列名か、その後ろに書いた計算プログ
ラムのコピー (Ctrl+Shift+C) の見出しで名付けます:
  target_angle_deg        ターゲット角度 (度): ターゲット角度、度 (0 を超え {1} 以下)
  inherent_filter_mm_al   固有フィルタ (mm Al): 固有フィルタ、mm Al 当量 (0 以上)
  added_al_mm             付加フィルタ Al (mm): 付加フィルタ (アルミニウム)、mm (0 以上)
  added_cu_mm             付加フィルタ Cu (mm): 付加フィルタ (銅)、mm (0 以上)
  tube_voltage_kv         管電圧 (kV): 管電圧、kV (ピーク) ({2}〜{3})
  rectification           高電圧整流方式: 1、constant-potential か 定電圧・インバータ (定電圧、
                          インバータ)。2、three-phase-12-peak か 三相12ピーク (三相)。3、
                          single-phase-full-wave か 単相全波 (単相)
  measured_hvl_mm_al      実測HVL (mm Al): 省略できます。測定した第1半価層、mm Al。書いた行で
                          は、計算した半価層が {5} mm 以内で一致する固有フィルタ (0〜{4} mm
                          Al) を求め、その値で計算します。そのとき inherent_filter_mm_al は空
                          でも構いません。空の行は、書いてある条件のまま計算します。
  measured_hvl2_mm_al     実測HVL2 (mm Al): 省略できます。測定した第2半価層、mm Al。モデルの
                          第2半価層と並べて hvl2_difference_percent と hvl2_note に書きます
列名は、前後の空白とタブを除いて、大文字小文字も含めてそのまま比べます。見出しは、Unicode の互換
正規化 (NFKC: 全角と半角の英字、数字、括弧、カタカナを同じとみなします) の後、空白をすべて除き、
単位は丸括弧でも角括弧でも省いても構わずに比べます。主画面の言葉や短い形も読みます:
  X線管ターゲット角度、ターゲット角度、陽極角度   固有フィルタ (Al当量)、固有ろ過
  付加フィルタ (アルミ)、付加Al   付加フィルタ (銅)、付加Cu   Ｘ線管電圧、管電圧
  整流方式、整流   実測半価層、測定HVL
二つの列に読める名前 (付加フィルタ (mm)、フィルタ) や、同じ列を二度名付けた見出しは受け付けま
せん。
ほかの列 (部屋の名前や線質などのラベル) は、そのまま出力に写します。
数値は普通の小数です (70、2.5、1e-1。前後の空白は無視します)。フィルタは mm で書き、計算プロ
グラムの欄と同じく {6} を掛けるので、1 行の結果は計算プログラムの結果とビット単位で同じです。
引用符は RFC 4180 に従い、改行は CRLF、LF、CR のどれでも読みます。見出しの行にタブがあってコン
マがなければ、タブ区切りのテキスト (表計算ソフトの「テキスト (タブ区切り)」やセルのコピー) と
して同じ規則で読みます。先頭の UTF-8 の BOM は無視し、空の行と、すべての欄が空の行 (表計算
ソフトが空の行として書く ,,,,,,) は読み飛ばします。

)"},
    {Message::HelpOutput, R"(Output columns, after the input columns:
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
                                25 % point lies beyond {1} mm Al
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

With --spectrum, the output has {2} lines per row, one for each bin of {3} to {4} keV, or one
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
)",
     R"(出力の列 (入力の列の後ろ):
  fitted_inherent_filter_mm_al  求めた固有フィルタ、mm Al。その行の計算に使った値で、--digits に
                                よらず全桁で書きます (measured_hvl_mm_al があるときだけ)
  hvl_mm_al                     第1半価層、mm Al
  effective_energy_kev          実効エネルギー、keV
  cf_water, cf_soft_tissue, cf_skin
                                スペクトルを基にした変換係数
  ref_cf_water, ref_cf_soft_tissue, ref_cf_skin
                                実効エネルギーでの変換係数 (従来法。理論的な誤差が大きい値)
  hvl2_mm_al                    第2半価層 (50 % から 25 %)、mm Al。25 % の点が {1} mm Al を超える
                                ときは空です
  homogeneity_coefficient       均等度 (第1半価層 / 第2半価層)。hvl2_mm_al が空なら空です
  mean_energy_kev               フィルタを通ったＸ線の、光子フルエンスで重み付けした平均エネル
                                ギー、keV
  hvl_mm_cu                     銅の第1半価層、mm Cu (表の銅を通る空気カーマから。hvl_mm_al がア
                                ルミニウムを通るのと同じく)
  total_filtration_mm_al        総ろ過、mm Al: 固有フィルタ、付加アルミニウム、
                                cu_al_equivalent_mm_al の和
  cu_al_equivalent_mm_al        付加した銅のこのＸ線に対するアルミニウム当量: 銅に当たるＸ線にとっ
                                て、銅と同じ空気カーマの透過になるアルミニウムの厚さ、mm Al (銅が
                                なければ 0)
  hvl2_difference_percent       (実測 - モデル) / モデルの第2半価層、% (measured_hvl2_mm_al がある
                                ときだけ。どちらかがなければ空)
  hvl2_note                     その差が 5 % を超えるときの注記: この条件ではＸ線がモデルと異なりま
                                す (measured_hvl2_mm_al があるときだけ)
  error                         計算できた行では空です。できなかった行では、その列か制限と、受け
                                付ける値を書きます (結果の列は空になります)

--spectrum では、1 行につき {3}〜{4} keV の区間ごとに {2} 行、または error を書いた 1 行を、次の
列で書きます:
  row                           データの行の番号 (1 から)
  入力の列                      その行の欄を、どの行にもそのまま
  fitted_inherent_filter_mm_al  上と同じ (measured_hvl_mm_al があるときだけ)
  energy_kev                    区間の光子エネルギー、keV
  tube_spectrum                 ターゲットから出たエネルギーフルエンス。電圧波形で合計し、フィ
                                ルタを通る前の値 (相対値)
  kerma_weight                  フィルタを通ったＸ線の空気カーマのうち、その区間の割合 (無次元。
                                1 行の区間の合計は 1)
  photon_fluence                フィルタを通ったＸ線の光子のうち、その区間の割合 (無次元。合計
                                は 1)
  error                         空か、計算できなかった行の理由

終了コード: すべての行を計算できたとき 0。計算できない行があったとき 1 (その行の error 列を見
て下さい)。使い方の誤り、読めない設定ファイル、必要な列のない見出し、係数ファイルがないか壊れ
ているときは 2 で、何も書きません。出力が書けないとき (ディスクが一杯など) も 2 で、その後の行
は計算しません。
)"},

    {Message::MoreThanOneFile,
     "more than one settings file given ({1} and {2}); name one, or - for standard input",
     "設定ファイルが二つ以上あります ({1} と {2})。一つにするか、標準入力なら - を書いて下さい"},
    {Message::UnknownOption, "unknown option {1}", "{1} というオプションはありません"},
    {Message::OptionTakesNoValue, "option {1} takes no value", "オプション {1} は値を取りません"},
    {Message::OptionNeedsValue, "option {1} needs a value", "オプション {1} には値が要ります"},
    {Message::OptionNeedsResultsPath, "{1} needs the path of the results file",
     "{1} には結果のファイルのパスが要ります"},
    {Message::OptionNeedsTablePath, "{1} needs the path of a coefficient file",
     "{1} には係数ファイルのパスが要ります"},
    {Message::EncodingUnknown, "{1} {2} is not utf-8 or cp932",
     "{1} {2} は utf-8 でも cp932 でもありません"},
    {Message::NotWholeNumber, "{1} {2} is not a whole number from {3} to {4}",
     "{1} {2} は {3} から {4} までの整数ではありません"},
    {Message::LanguageUnknown, "{1} {2} is not ja or en", "{1} {2} は ja でも en でもありません"},
    {Message::CoefficientFileNotFound,
     "the coefficient file {1} was not found (looked for {2}); name one with --table FILE",
     "係数ファイル {1} が見つかりません (探した場所: {2})。--table FILE で係数ファイルを指定して"
     "下さい"},
    {Message::StartedInsideZip,
     "; the program was started from inside a zip file: extract the whole zip to a folder first "
     "and start it there",
     "。プログラムが zip ファイルの中から起動されています。zip 全体をフォルダに展開してから、"
     "そこで起動して下さい"},
    {Message::CodePathCannotRun,
     "warning: KERMACF_CODE_PATH is {1}, which this CPU cannot run; the path {2} is taken",
     "警告: KERMACF_CODE_PATH の {1} は、この CPU では実行できないコードパスです。{2} を使います"},
    {Message::CodePathUnknown,
     "warning: KERMACF_CODE_PATH is {1}, which names no code path ({2}); the default path {3} is "
     "taken",
     "警告: KERMACF_CODE_PATH の {1} は、どのコードパスの名前でもありません ({2})。既定の {3} を"
     "使います"},
};

// One row per message: a message added without its row (or its row without MessageCount
// following) does not build.
constexpr bool EveryMessageHasItsRow()
{
    if (std::size(Rows) != static_cast<std::size_t>(MessageCount))
        return false;
    for (int m = 0; m < MessageCount; ++m)
        if (std::count_if(std::begin(Rows), std::end(Rows), [m](const MessageRow& row) {
                return row.Id == static_cast<Message>(m);
            }) != 1)
            return false;
    return true;
}
static_assert(EveryMessageHasItsRow());

std::string_view Words(Language language, Message message)
{
    const auto row = std::find_if(std::begin(Rows), std::end(Rows),
                                  [message](const MessageRow& r) { return r.Id == message; });
    if (row == std::end(Rows))
        return {};
    return language == Language::Japanese ? row->Japanese : row->English;
}

// `words` with each {n} replaced by the n-th argument (one digit: no message has more than
// nine); an {n} without its argument is left out.
std::string Fill(std::string_view words, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    text.reserve(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (words[k] == '{' && k + 2 < words.size() && words[k + 2] == '}' && words[k + 1] >= '1' &&
            words[k + 1] <= '9') {
            const auto n = static_cast<std::size_t>(words[k + 1] - '1');
            if (n < arguments.size())
                text += *(arguments.begin() + n);
            k += 2;
            continue;
        }
        text.push_back(words[k]);
    }
    return text;
}

std::string Number(double value)
{
    return FormatShortest(value);
}

std::string_view SubjectWords(Subject subject)
{
    switch (subject) {
    case Subject::TargetAngle:
        return "ターゲット角度";
    case Subject::InherentFilter:
        return "固有フィルタ";
    case Subject::AddedAl:
        return "付加フィルタ Al";
    case Subject::AddedCu:
        return "付加フィルタ Cu";
    case Subject::TubeVoltage:
        return "管電圧";
    default:
        return SubjectName(subject);
    }
}

// The refusals in Japanese; the English ones are the core's Describe.
std::string JapaneseRefusal(const Status& status)
{
    const std::string value = Number(status.Value);
    const std::string bin = std::to_string(status.Bin);
    const std::string subject(SubjectWords(status.Subject));
    switch (status.Code) {
    case Limit::None:
        return "計算できました";
    case Limit::ParameterNotFinite:
        return subject + " が有限の数ではありません (" + value + ")";
    case Limit::TubeVoltageAboveGrid:
        return "管電圧 " + value + " kV は、エネルギーの格子の終わり " + Number(MaxTubeVoltage) +
               " kV を超えています";
    case Limit::TubeVoltageBelowFactorRange:
        return "管電圧 " + value + " kV は " + Number(MinTubeVoltage) + " kV より低い値です。変換" +
               "係数が求められるのは " + Number(MinTubeVoltage) + " kV から " +
               Number(MaxTubeVoltage) + " kV までです";
    case Limit::TargetAngleTangentZero:
        return "ターゲット角度 " + value + " 度では正接が 0 になります。12 度のような角度を書いて" +
               "下さい";
    case Limit::TargetAngleOutOfRange:
        return "ターゲット角度 " + value + " 度は、受け付ける範囲 (0 度を超え " +
               Number(MaxTargetAngle) + " 度以下) の外にあります";
    case Limit::TargetAbsorbsBeam:
        return "ターゲット角度 " + value +
               " 度は小さすぎて、ターゲットがＸ線をすべて吸収します "
               "(陽極から出る経路は角度の余接に比例して長くなります)。管の陽極角度 (ふつうは 6〜20 "
               "度、例えば 12 度) を書いて下さい";
    case Limit::NegativeFilter:
        return subject + " が負の値です (" + value + " cm)。0 mm 以上の厚さを書いて下さい";
    case Limit::NoAirKerma:
        return "フィルタを通ったＸ線に空気カーマが残りません (管電圧が低すぎるか、フィルタが"
               "厚すぎます)";
    case Limit::AirKermaNotFinite:
        return "Ｘ線の空気カーマが有限の数になりません (フィルタかターゲット角度が極端です)";
    case Limit::LowEnergyKermaShare:
        if (status.Subject == Subject::TubeVoltage)
            return "2 keV 以下の区間に空気カーマの " + FormatFixed(status.Value * 100.0, 2, 1) +
                   " % があり (受け付けるのは 0.1 % まで)、どのフィルタでも下がりません。この管"
                   "電圧は変換係数には低すぎます (アルミニウムは K 吸収端 1.56 keV のすぐ下で、"
                   "数 keV より透けやすくなります)";
        return "2 keV 以下の区間に空気カーマの " + FormatFixed(status.Value * 100.0, 2, 1) +
               " % があります (受け付けるのは 0.1 % まで)。固有フィルタを厚くして下さい";
    case Limit::HvlBeyondCurve:
        return "半価層がアルミニウム 3 cm 以上で、透過曲線の外にあります";
    case Limit::HvlNotPositive:
        return "半価層が " + value + " cm になり、正の数になりません";
    case Limit::NoEnergyBracket:
        return Number(GridEndEnergy) + " keV までに、アルミニウムの減弱係数が " + value +
               " 1/cm より小さいエネルギーがありません";
    case Limit::EffectiveEnergyOutOfRange:
        return "実効エネルギー " + value + " keV が " + Number(BinWidth) + " keV から " +
               Number(GridEndEnergy) + " keV 未満の範囲の外にあります";
    case Limit::NonPositiveCoefficient:
        return subject + " の区間 " + bin + " の値 " + value + " が正ではなく、対数が取れません";
    case Limit::ZeroAirCoefficient:
        return "MuenAir の区間 " + bin + " の値が 0 で、変換係数の割り算ができません";
    case Limit::FactorOutsideBand:
        return subject + " の変換係数が " + value + " になり、" + Number(MinTubeVoltage) +
               " kV から " + Number(MaxTubeVoltage) + " kV のどのＸ線でも入る範囲 " +
               Number(FactorBand(status.Subject).Low) + " から " +
               Number(FactorBand(status.Subject).High) + " の外にあります。係数ファイルが壊れて" +
               "います";
    }
    return "不明な制限";
}

// The words of each physical rule of the table: its Japanese name (the English one is the
// core's TableRuleName, which the reader's own messages and the documents use), and what it
// measured and accepts with {1} the value measured, {2} and {3} the ends of the accepted range,
// {4} the column that a ratio compares with air.
struct RuleWords
{
    TableRule Rule;
    std::string_view JapaneseName;
    std::string_view EnglishDetail;
    std::string_view JapaneseDetail;
};

constexpr RuleWords RuleRows[] = {
    {TableRule::PhysicalRange, "係数のとりうる範囲",
     "it lies far outside the range this column's coefficients can take ({2} to {3})",
     "この列の係数がとりうる範囲 ({2}〜{3}) を大きく外れています"},
    {TableRule::RisesWithoutEdge, "吸収端の間では減少",
     "it is not below the value of the bin before ({3}; no absorption edge of this element lies "
     "between them)",
     "前のビンの値より小さくなっていません (前のビンは {3}、その間にこの元素の吸収端はありません)"},
    {TableRule::EdgeJump, "K 吸収端での跳躍",
     "its ratio to the bin before, across the K edge, is {1}, outside {2} to {3}",
     "K 吸収端をはさむ前のビンとの比が {1} 倍で、{2}〜{3} 倍の範囲の外にあります"},
    {TableRule::RatioToAir, "空気との比",
     "its ratio to the mass energy-absorption coefficient of air at {4} is {1}, outside {2} to {3}",
     "{4} の空気の質量エネルギー吸収係数との比が {1} で、{2}〜{3} の範囲の外にあります"},
    {TableRule::SlopeChange, "両対数での傾きのなめらかさ",
     "its slope on a log-log scale changes by more than {3} from the neighbouring bin",
     "両対数グラフでの傾きが隣のビンとの間で {3} を超えて変わっています"},
    {TableRule::NearNist, "NIST の評価値との近さ",
     "it is {1} times the NIST evaluation, outside {2} to {3} times",
     "NIST の評価値の {1} 倍で、{2}〜{3} 倍の範囲の外にあります"},
};

const RuleWords* RuleRow(TableRule rule)
{
    const auto row = std::find_if(std::begin(RuleRows), std::end(RuleRows),
                                  [rule](const RuleWords& r) { return r.Rule == rule; });
    return row == std::end(RuleRows) ? nullptr : row;
}

} // namespace

std::string TableReasonIn(const TableLoadError& error, Language language)
{
    const auto withSystem = [&](Message message) {
        const std::string words = Say(language, message);
        return error.SystemReason.empty() ? words : words + " (" + error.SystemReason + ")";
    };
    switch (error.Fault) {
    case TableFault::None:
        break;
    case TableFault::FileMissing:
        return Say(language, Message::TableFileMissing);
    case TableFault::NotAFile:
        switch (error.FileType) {
        case std::filesystem::file_type::directory:
            return Say(language, Message::TableIsFolder);
        case std::filesystem::file_type::fifo:
            return Say(language, Message::TableIsFifo);
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return Say(language, Message::TableIsDevice);
        case std::filesystem::file_type::socket:
            return Say(language, Message::TableIsSocket);
        default:
            return Say(language, Message::TableNotRegular);
        }
    case TableFault::CannotOpen:
        return withSystem(Message::TableCannotOpen);
    case TableFault::CannotRead:
        return withSystem(Message::TableCannotRead);
    case TableFault::EndsEarly:
        return Say(language, Message::TableEndsEarly,
                   {std::to_string(ItemsPerRecord * BinCount), std::to_string(error.NumbersRead)});
    case TableFault::EmptyItem:
        return Say(language, Message::TableEmptyItem);
    case TableFault::EmptyItemAtLineEnd:
        return Say(language, Message::TableEmptyItemAtLineEnd);
    case TableFault::NotANumber:
        return Say(language, Message::TableNotANumber);
    case TableFault::OutOfRange:
        return Say(language, Message::TableOutOfRange);
    case TableFault::ItemTooLong:
        return Say(language, Message::TableItemTooLong);
    case TableFault::EnergyOffGrid:
        return Say(language, Message::TableEnergyOffGrid,
                   {std::to_string(error.Record), error.Found, Number(BinWidth * error.Record)});
    case TableFault::NotPositive:
        return Say(language, Message::TableNotPositive,
                   {std::to_string(error.Record), TableItemName(error.Item), error.Found});
    case TableFault::TooLarge:
        if (error.ReadPastReportedSize)
            return Say(language, Message::TableBeyondLimit,
                       {std::to_string(error.FileSize), std::to_string(MaxCoefficientFileMiB)});
        return Say(language, Message::TableTooLarge,
                   {std::to_string(error.FileSize), std::to_string(MaxCoefficientFileMiB)});
    case TableFault::BreaksPhysicalRule: {
        const TableRuleBreach& breach = error.Breach;
        return Say(language, Message::TableRuleBroken,
                   {std::to_string(error.Record), Number(BinWidth * error.Record),
                    TableItemName(error.Item), error.Found, TableRuleNameIn(breach.Rule, language),
                    TableRuleDetailIn(breach, language), TableRuleSourceIn(breach.Rule, language)});
    }
    }
    return error.Reason;
}

std::string TableReasonWithValueIn(const TableLoadError& error, Language language)
{
    std::string reason = TableReasonIn(error, language);
    // These faults name what was found in a sentence of their own.
    if (!error.Found.empty() && error.Fault != TableFault::EnergyOffGrid &&
        error.Fault != TableFault::NotPositive && error.Fault != TableFault::BreaksPhysicalRule)
        reason += Say(language, Message::TableItemFound, {error.Found});
    return reason;
}

std::string DescribeTableRefusal(const TableLoadError& error, const std::filesystem::path& file,
                                 Language language)
{
    if (language == Language::English && error.Fault != TableFault::BreaksPhysicalRule)
        return Describe(error, file);
    const std::string path = PathToUtf8(file);
    const std::string reason = TableReasonWithValueIn(error, language);
    if (error.Line <= 0)
        return Say(language, Message::TableFileReason, {path, reason});
    return Say(language, Message::TableAtPosition,
               {path, std::to_string(error.Line), std::to_string(error.Column),
                std::to_string(error.Record), std::to_string(error.Item), reason});
}

std::string TableRuleNameIn(TableRule rule, Language language)
{
    const RuleWords* row = RuleRow(rule);
    if (row == nullptr)
        return {};
    return std::string(language == Language::Japanese ? row->JapaneseName : TableRuleName(rule));
}

std::string TableRuleDetailIn(const TableRuleBreach& breach, Language language)
{
    const RuleWords* row = RuleRow(breach.Rule);
    if (row == nullptr)
        return {};
    return Fill(language == Language::Japanese ? row->JapaneseDetail : row->EnglishDetail,
                {FormatFixed(breach.Value, 3, 1), Number(breach.Accepted.Low),
                 Number(breach.Accepted.High), TableItemName(breach.RatioItem)});
}

std::string TableRuleSourceIn(TableRule rule, Language language)
{
    if (language != Language::Japanese)
        return TableRuleSource(rule);
    switch (rule) {
    case TableRule::None:
        break;
    case TableRule::PhysicalRange:
        return "NIST SRD 126 (Hubbell and Seltzer 2004)。その列の物質の 1〜150 keV の値に 10 倍の"
               "余裕を持たせた範囲";
    case TableRule::RisesWithoutEdge:
        return "NIST SRD 126 (Hubbell and Seltzer 2004) の表 3: 各元素の吸収端";
    case TableRule::EdgeJump:
        return "NIST SRD 126 (Hubbell and Seltzer 2004) の表 3: タングステンの K 吸収端 69.525 "
               "keV、跳躍 4.40。銅の K 吸収端 8.979 keV、跳躍 7.27";
    case TableRule::RatioToAir:
        return "NIST SRD 126 (Hubbell and Seltzer 2004) の表 4: 水、ICRU-44 の軟部組織、皮膚の"
               "乾燥空気との比 (1〜150 keV) を 8 % 広げた範囲";
    case TableRule::SlopeChange:
        return "NIST SRD 126 (Hubbell and Seltzer 2004): エネルギー吸収係数の列の両対数での傾きの"
               "変化は最大 0.62 (空気のアルゴンの K 吸収端)";
    case TableRule::NearNist:
        return "NIST SRD 126 (Hubbell and Seltzer 2004) を同梱の表のために補間した値。ほかの補間"
               "との差は 8 % 未満です";
    }
    return {};
}

std::optional<Language> ParseLanguage(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower == "ja" || lower == "japanese")
        return Language::Japanese;
    if (lower == "en" || lower == "english")
        return Language::English;
    return std::nullopt;
}

std::string Say(Language language, Message message,
                std::initializer_list<std::string_view> arguments)
{
    return Fill(Words(language, message), arguments);
}

std::string DescribeRefusal(const Status& status, Language language)
{
    return language == Language::Japanese ? JapaneseRefusal(status) : Describe(status);
}

} // namespace kermacf
