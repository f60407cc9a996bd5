// SPDX-License-Identifier: MIT
#include "text/messages.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextDocument>

#include "data/beam_parameters.h"
#include "data/calculation_state.h"
#include "data/energy_grid.h"
#include "data/parameter_checks.h"
#include "number_format.h"
#include "path_text.h"
#include "text/language.h"
#include "text/program_identity.h"
#include "text/quantity_text.h"

namespace kermacf {
namespace {

QString Number(double value)
{
    return QString::fromStdString(FormatShortest(value));
}

QString FileName()
{
    return QString::fromUtf8(CoefficientFileName);
}

// The field or table column a refusal is about, as the report names it.
QString SubjectText(Subject subject)
{
    switch (subject) {
    case Subject::TargetAngle:
        return CaptionText(RowOf(Quantity::TargetAngle));
    case Subject::InherentFilter:
        return CaptionText(RowOf(Quantity::InherentFilter));
    case Subject::AddedAl:
        return CaptionText(RowOf(Quantity::AddedAl));
    case Subject::AddedCu:
        return CaptionText(RowOf(Quantity::AddedCu));
    case Subject::TubeVoltage:
        return CaptionText(RowOf(Quantity::TubeVoltage));
    case Subject::Transmission:
        return Tr("Messages", "アルミニウムの透過率");
    case Subject::MuAl:
    case Subject::MuenAir:
    case Subject::MuenWater:
    case Subject::MuenSoftTissue:
    case Subject::MuenSkin:
    case Subject::None:
        break;
    }
    return QString::fromUtf8(SubjectName(subject));
}

// "MuenAir の 12.5 keV (ビン 25)": a column of the coefficient file at one bin.
QString ColumnAtBin(Subject subject, int bin)
{
    return Tr("Messages", "%1 の %2 keV (ビン %3)")
        .arg(QString::fromUtf8(SubjectName(subject)), Number(bin * BinWidth), QString::number(bin));
}

QString VoltageRange()
{
    return Tr("Messages", "%1 kV 以上 %2 kV 以下の管電圧を入力して下さい。")
        .arg(Number(MinTubeVoltage), Number(MaxTubeVoltage));
}
// The material of an energy-absorption column, as the result labels name it.
QString MaterialText(Subject subject)
{
    switch (subject) {
    case Subject::MuenSoftTissue:
        return Tr("Messages", "軟部組織");
    case Subject::MuenSkin:
        return Tr("Messages", "皮膚組織");
    default:
        return Tr("Messages", "水");
    }
}
QString CheckTable()
{
    return Tr("Messages", "係数ファイル %1 を確認して下さい。");
}

// A refused setting: a field outside what the model accepts.
QString SettingRefusal(const Status& status)
{
    const QString value = Number(status.Value);
    switch (status.Code) {
    case Limit::ParameterNotFinite:
        return Tr("Messages",
                  "「%1」に入力された数が大きすぎて、計算に使えません (有限の数になりません)。\n"
                  "通常の範囲の数値を入力して下さい。")
            .arg(SubjectText(status.Subject));
    case Limit::TubeVoltageAboveGrid:
        return Tr("Messages", "Ｘ線管電圧 %1 kV は、計算できる上限の %2 kV を超えています。\n")
                   .arg(value, Number(MaxTubeVoltage)) +
               VoltageRange();
    case Limit::TubeVoltageBelowFactorRange:
        return Tr("Messages", "Ｘ線管電圧 %1 kV は、計算できる下限の %2 kV より低い値です。\n")
                   .arg(value, Number(MinTubeVoltage)) +
               VoltageRange();
    case Limit::TargetAngleTangentZero:
        return Tr("Messages",
                  "Ｘ線管ターゲット角度 %1 度では、ターゲット内の光子の経路が求められません "
                  "(正接が 0 になります)。\n"
                  "0 度以外の角度 (例えば 12 度) を入力して下さい。")
            .arg(value);
    case Limit::TargetAngleOutOfRange:
        return Tr("Messages", "Ｘ線管ターゲット角度 %1 度は、受け付ける範囲 "
                              "(0 度を超え %2 度以下) の外にあります。\n"
                              "0 度を超え %2 度以下の角度 (例えば 12 度) を入力して下さい。")
            .arg(value, Number(MaxTargetAngle));
    case Limit::TargetAbsorbsBeam:
        return Tr("Messages",
                  "Ｘ線管ターゲット角度 %1 "
                  "度は小さすぎて、Ｘ線がすべてターゲット自身に吸収されます "
                  "(ターゲットから出る経路は角度の余接に比例して長くなります)。\n"
                  "Ｘ線管のターゲット角度 (通常 6〜20 度、例えば 12 度) を入力して下さい。")
            .arg(value);
    case Limit::NegativeFilter:
        // The thickness back in mm, as it was typed (the field stores mm times 0.1).
        return Tr("Messages", "「%1」の厚さ %2 mm は負の値です。\n"
                              "0 mm 以上の厚さを入力して下さい。")
            .arg(SubjectText(status.Subject),
                 QString::number(status.Value * CentimetresToMillimetres, 'g', 15));
    default:
        return {};
    }
}

// A beam the model cannot weight or characterise: no air kerma, too soft, its HVL or
// effective energy beyond what the grid and the aluminium curve reach.
QString BeamRefusal(const Status& status)
{
    const QString value = Number(status.Value);
    switch (status.Code) {
    case Limit::NoAirKerma:
        return Tr("Messages", "この条件では、フィルタを通ったＸ線に空気カーマが残りません "
                              "(管電圧が低すぎるか、フィルタが厚すぎます)。\n"
                              "管電圧を上げるか、フィルタを薄くして下さい。");
    case Limit::AirKermaNotFinite:
        return Tr("Messages",
                  "この条件では、空気カーマが有限の値になりません "
                  "(フィルタの厚さかターゲット角度が極端な値です)。\n"
                  "フィルタの厚さ (0 mm 以上) とターゲット角度を通常の範囲の値にして下さい。");
    case Limit::LowEnergyKermaShare:
        if (status.Subject == Subject::TubeVoltage)
            return Tr("Messages",
                      "%3 keV 以下の光子が空気カーマの %1 % を占めています "
                      "(変換係数は %2 keV 以上で求めるため、%4 % までしか認められません)。\n"
                      "フィルタを厚くしてもこの割合は下がりません (アルミニウムは K 吸収端 "
                      "1.56 keV の直下で数 keV より透過しやすいため)。"
                      "管電圧が低すぎて変換係数を求められません。管電圧を上げて下さい。")
                .arg(QString::fromStdString(FormatFixed(status.Value * 100.0, 2, 1)),
                     Number(FirstFactorEnergy), Number(LowEnergyEnd),
                     Number(MaxLowEnergyKermaPercent));
        return Tr("Messages",
                  "%3 keV 以下の光子が空気カーマの %1 % を占めています "
                  "(変換係数は %2 keV 以上で求めるため、%4 % までしか認められません)。\n"
                  "固有フィルタ (Al当量) を厚くして下さい。")
            .arg(QString::fromStdString(FormatFixed(status.Value * 100.0, 2, 1)),
                 Number(FirstFactorEnergy), Number(LowEnergyEnd), Number(MaxLowEnergyKermaPercent));
    case Limit::HvlBeyondCurve:
        return Tr("Messages",
                  "半価層がアルミニウム %1 cm (%2 mm) 以上になり、計算できる範囲を超えています。\n"
                  "フィルタを薄くするか、管電圧を下げて下さい。")
            .arg(Number(TransmissionCurveCm),
                 Number(TransmissionCurveCm * CentimetresToMillimetres));
    case Limit::HvlNotPositive:
        return Tr("Messages", "半価層が正の値になりません (%1 cm Al)。\n"
                              "フィルタの厚さ (0 mm 以上) と管電圧を確かめて下さい。")
            .arg(value);
    case Limit::NoEnergyBracket:
        return Tr("Messages", "このＸ線の実効減弱係数 %1 /cm より小さいアルミニウムの減弱係数が "
                              "%2 keV までになく、実効エネルギーを求められません。\n"
                              "フィルタを薄くするか、管電圧を下げて下さい。")
            .arg(value, Number(GridEndEnergy));
    case Limit::EffectiveEnergyOutOfRange:
        return Tr("Messages", "実効エネルギー %1 keV が、変換係数を求められる範囲 "
                              "(%2 keV 以上 %3 keV 未満) の外にあります。\n"
                              "フィルタか管電圧を変えて下さい。")
            .arg(value, Number(BinWidth), Number(GridEndEnergy));
    default:
        return {};
    }
}

// A coefficient table whose values cannot give factors: a coefficient not above zero, air
// at zero, a factor outside its band.
QString TableRefusal(const Status& status)
{
    const QString value = Number(status.Value);
    switch (status.Code) {
    case Limit::NonPositiveCoefficient:
        if (status.Subject == Subject::Transmission)
            return Tr("Messages", "アルミニウム %1 cm での透過率が正の値になりません (%2 %)。\n"
                                  "フィルタの厚さ (0 mm 以上) と管電圧を確かめて下さい。")
                .arg(Number(status.Bin * AluminiumStep), value);
        return Tr("Messages", "係数ファイル %1 の %2 の値 %3 が正の数ではないため、"
                              "対数を取れません。\n")
                   .arg(FileName(), ColumnAtBin(status.Subject, status.Bin), value) +
               CheckTable().arg(FileName());
    case Limit::ZeroAirCoefficient:
        return Tr("Messages", "係数ファイル %1 の %2 の値が 0 のため、変換係数を計算できません。\n")
                   .arg(FileName(), ColumnAtBin(Subject::MuenAir, status.Bin)) +
               CheckTable().arg(FileName());
    case Limit::FactorOutsideBand:
        // The value is not shown as a result: it is what a damaged table gives.
        return Tr("Messages", "%1の変換係数が %2 になり、ありうる範囲 (%3〜%4) の外にあります。"
                              "係数ファイル %5 が壊れています。\n")
                   .arg(MaterialText(status.Subject), value, Number(FactorBand(status.Subject).Low),
                        Number(FactorBand(status.Subject).High), FileName()) +
               CheckTable().arg(FileName());
    default:
        return {};
    }
}

} // namespace

QString RefusalTitle()
{
    return Tr("Messages", "計算できません");
}

QString RefusalMessage(const Status& status)
{
    switch (status.Code) {
    case Limit::None:
        return {};
    case Limit::ParameterNotFinite:
    case Limit::TubeVoltageAboveGrid:
    case Limit::TubeVoltageBelowFactorRange:
    case Limit::TargetAngleTangentZero:
    case Limit::TargetAngleOutOfRange:
    case Limit::TargetAbsorbsBeam:
    case Limit::NegativeFilter:
        return SettingRefusal(status);
    case Limit::NoAirKerma:
    case Limit::AirKermaNotFinite:
    case Limit::LowEnergyKermaShare:
    case Limit::HvlBeyondCurve:
    case Limit::HvlNotPositive:
    case Limit::NoEnergyBracket:
    case Limit::EffectiveEnergyOutOfRange:
        return BeamRefusal(status);
    case Limit::NonPositiveCoefficient:
    case Limit::ZeroAirCoefficient:
    case Limit::FactorOutsideBand:
        return TableRefusal(status);
    }
    return QString::fromStdString(Describe(status));
}

QString HvlFitTitle()
{
    return Tr("Messages", "実測HVLから固有フィルタを求められません");
}

QString MeasuredHvlNotPositiveMessage(const QString& typed)
{
    return Tr("Messages", "実測HVL「%1」は 0 mm Al より大きい数ではありません。\n"
                          "測定した第1半価層を mm Al で入力して下さい (例えば 3.2)。")
        .arg(typed);
}

QString MeasuredHvl2NotPositiveMessage(const QString& typed)
{
    return Tr("Messages", "実測HVL2「%1」は 0 mm Al より大きい数ではありません。\n"
                          "測定した第2半価層を mm Al で入力するか、空欄にして下さい (例えば 4.5)。")
        .arg(typed);
}

QString MeasuredHvlDecimalCommaMessage(const QString& typed, bool second)
{
    return Tr("Messages", "%1「%2」にコンマがあります。小数点は「.」で入力してください "
                          "(例えば %3)。")
        .arg(second ? Tr("Messages", "実測HVL2") : Tr("Messages", "実測HVL"), typed,
             second ? QStringLiteral("4.5") : QStringLiteral("3.2"));
}

QString HvlOutOfReachMessage(double measuredMm, const HvlMatchError& error)
{
    const QString measured = Number(measuredMm);
    if (!error.Reach)
        return Tr("Messages", "実測HVL %1 mm Al に %2 mm 以内で一致する固有フィルタが、"
                              "%3 mm Al から %4 mm Al の間に見つかりません。\n"
                              "実測HVLと主画面の条件を確かめて下さい。")
            .arg(measured, QString::fromStdString(FormatFixed(HvlMatchToleranceMm, 4, 1)),
                 Number(0.0), Number(MaxFittedInherentFilterMm));
    const HvlReach& r = *error.Reach;
    const auto hvl = [](double mm) { return QString::fromStdString(FormatFixed(mm, 3, 1)); };
    const bool below = measuredMm < r.LowestHvlMm;
    return Tr("Messages", "実測HVL %1 mm Al には、主画面の条件 (管電圧、整流方式、ターゲット角度、"
                          "付加フィルタ) では届きません (%2)。\n"
                          "この条件で届く半価層は %3 mm Al から %4 mm Al までです "
                          "(固有フィルタ %5 mm Al から %6 mm Al)。\n"
                          "実測HVLと主画面の条件を確かめて下さい。")
        .arg(measured,
             below ? Tr("Messages", "届く範囲より小さい値です")
                   : Tr("Messages", "届く範囲より大きい値です"),
             hvl(r.LowestHvlMm), hvl(r.HighestHvlMm), Number(r.LowestAtFilterMm),
             Number(r.HighestAtFilterMm));
}

QString CoefficientFileToolTip(const TableSource& source)
{
    // Plain text made safe for the tooltip's rich-text guess (a path may hold "<"); the tooltip
    // wraps at blanks, so a no-break space keeps the digest beside its name.
    QString text = Tr("Messages", "係数ファイル: %1\nSHA-256:\u00A0%2")
                       .arg(QString::fromStdU16String(source.File.u16string()),
                            QString::fromStdString(source.Sha256));
    if (const QString note = ForeignTableNote(source); !note.isEmpty())
        text += QLatin1Char('\n') + note;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

QString ForeignTableTitle()
{
    return Tr("Messages", "同梱のものと異なる係数ファイル");
}

QString ForeignTableMessage(const TableSource& source)
{
    return Tr("Messages",
              "係数ファイル %1 の数値は、プログラムに同梱の表と異なります (SHA-256 %2)。\n"
              "この表で計算した結果には、そのことが記されます (結果のコピー、CSV、スペクトルの"
              "ウィンドウ、レポート)。\n"
              "同梱の表で計算するには、プログラムに付属の %3 に戻して下さい。")
        .arg(QDir::toNativeSeparators(QString::fromStdU16String(source.File.u16string())),
             QString::fromStdString(source.Sha256), FileName());
}

QString TableFailureTitle()
{
    return Tr("Messages", "係数ファイルを読み込めません");
}

QString TableReasonText(const TableLoadError& error)
{
    // In the batch tool's words, which the message table holds in both languages.
    return QString::fromStdString(TableReasonIn(error, CurrentLanguage()));
}

QString TableFailureMessage(std::span<const TableAttempt> attempts, bool insideZip)
{
    QStringList lines;
    lines << Tr("Messages", "係数ファイル %1 を読み込めなかったため、プログラムを終了します。")
                 .arg(FileName())
          << QString() << Tr("Messages", "探した場所と読み込めなかった理由:");
    for (const TableAttempt& attempt : attempts) {
        std::error_code ec;
        // The places are the program's own: shown whole, with the system's folder separator.
        std::filesystem::path shown = std::filesystem::absolute(attempt.File, ec);
        if (ec)
            shown = attempt.File;
        shown.make_preferred();
        lines << Tr("Messages", "・%1").arg(QString::fromStdString(PathToUtf8(shown)));
        const TableLoadError& e = attempt.Error;
        QString why = QString::fromStdString(TableReasonWithValueIn(e, CurrentLanguage()));
        if (e.Line > 0)
            why = Tr("Messages", "%1 行 %2 文字目 (レコード %3 の %4 番目の数値): ")
                      .arg(e.Line)
                      .arg(e.Column)
                      .arg(e.Record)
                      .arg(e.Item) +
                  why;
        lines << Tr("Messages", "　%1").arg(why);
    }
    if (insideZip)
        lines << QString()
              << Tr("Messages",
                    "プログラムが zip ファイルの中から起動されています。zip ファイルを"
                    "右クリックして「すべて展開」でフォルダに展開し、展開したフォルダの "
                    "kermacf.exe を起動して下さい。");
    return lines.join(QLatin1Char('\n'));
}

} // namespace kermacf
