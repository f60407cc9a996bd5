// SPDX-License-Identifier: MIT
// The Japanese message texts: every limit of the core names its parameter or column and what
// would be accepted, and every reason the table reader gives comes out in Japanese.
#include "text/messages.h"

#include <QTest>

#include "data/beam_parameters.h"
#include "text/language.h"

using namespace kermacf;

Q_DECLARE_METATYPE(kermacf::Status)

class MessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void refusal_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<QStringList>("named");
        auto row = [](const char* name, Status status, QStringList named) {
            QTest::newRow(name) << status << named;
        };
        row("a filter that is not a finite number",
            {Limit::ParameterNotFinite, HUGE_VAL, Subject::AddedCu, 0}, {"「付加フィルタ (銅)」"});
        row("tube voltage above 150 kV",
            {Limit::TubeVoltageAboveGrid, 151, Subject::TubeVoltage, 0},
            {"Ｘ線管電圧 151 kV", "2.5 kV 以上 150 kV 以下"});
        row("tube voltage below 2.5 kV",
            {Limit::TubeVoltageBelowFactorRange, 2.25, Subject::TubeVoltage, 0},
            {"Ｘ線管電圧 2.25 kV", "2.5 kV 以上 150 kV 以下"});
        row("target angle of 0", {Limit::TargetAngleTangentZero, 0, Subject::TargetAngle, 0},
            {"Ｘ線管ターゲット角度 0 度", "0 度以外"});
        row("target angle that absorbs the whole beam",
            {Limit::TargetAbsorbsBeam, 1e-300, Subject::TargetAngle, 0},
            {"ターゲット角度 1e-300 度は小さすぎて", "通常 6〜20 度"});
        row("target angle below 0", {Limit::TargetAngleOutOfRange, -12, Subject::TargetAngle, 0},
            {"Ｘ線管ターゲット角度 -12 度", "0 度を超え 90 度以下"});
        row("negative added aluminium", {Limit::NegativeFilter, -0.1, Subject::AddedAl, 0},
            {"「付加フィルタ (アルミ)」", "-1 mm", "0 mm 以上"});
        row("negative inherent filtration",
            {Limit::NegativeFilter, FilterCmFromMm(-0.3), Subject::InherentFilter, 0},
            {"「固有フィルタ (Al当量)」", "-0.3 mm", "0 mm 以上"});
        row("no air kerma", {Limit::NoAirKerma, 0, Subject::None, 0},
            {"空気カーマが残りません", "管電圧を上げるか、フィルタを薄く"});
        row("air kerma not finite", {Limit::AirKermaNotFinite, HUGE_VAL, Subject::None, 0},
            {"空気カーマが有限の値になりません"});
        row("air kerma below 2 keV", {Limit::LowEnergyKermaShare, 0.0123, Subject::None, 0},
            {"2 keV 以下", "1.23 %", "2.5 keV 以上", "0.1 %", "固有フィルタ (Al当量) を厚く"});
        row("half-value layer of 3 cm or more", {Limit::HvlBeyondCurve, 0, Subject::None, 0},
            {"半価層", "3 cm (30 mm)"});
        row("half-value layer not positive", {Limit::HvlNotPositive, -0.5, Subject::None, 0},
            {"半価層", "-0.5 cm"});
        row("no energy bracket", {Limit::NoEnergyBracket, 0.25, Subject::None, 0},
            {"0.25 /cm", "実効エネルギー"});
        row("effective energy out of range",
            {Limit::EffectiveEnergyOutOfRange, 150, Subject::None, 0},
            {"実効エネルギー 150 keV", "0.5 keV 以上 150 keV 未満"});
        row("non-positive table coefficient",
            {Limit::NonPositiveCoefficient, -1, Subject::MuenWater, 25},
            {"Att_coeff2023.dat", "MuenWater の 12.5 keV (ビン 25)", "-1"});
        row("non-positive transmission",
            {Limit::NonPositiveCoefficient, 0, Subject::Transmission, 7},
            {"アルミニウム 0.07 cm", "透過率"});
        row("zero air coefficient", {Limit::ZeroAirCoefficient, 0, Subject::MuenAir, 40},
            {"MuenAir の 20 keV (ビン 40)", "0"});
        row("factor outside the plausible band",
            {Limit::FactorOutsideBand, 17.5, Subject::MuenSkin, 0},
            {"皮膚組織の変換係数が 17.5", "0.87〜1.19", "Att_coeff2023.dat が壊れています"});
    }

    void refusal()
    {
        QFETCH(Status, status);
        QFETCH(QStringList, named);
        const QString text = RefusalMessage(status);
        for (const QString& part : named)
            QVERIFY2(text.contains(part), qPrintable(text));
    }

    void tableReason_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("numbersRead");
        QTest::addColumn<QString>("japanese");
        const auto row = [](const char* name, TableFault fault, int read, const char* japanese) {
            QTest::newRow(name) << static_cast<int>(fault) << read << QString::fromUtf8(japanese);
        };
        row("missing file", TableFault::FileMissing, 0, "ファイルがありません");
        row("unreadable file", TableFault::CannotOpen, 0, "ファイルを読み取り用に開けません");
        row("directory", TableFault::NotAFile, 0, "ファイルではなくフォルダです");
        row("not a number", TableFault::NotANumber, 17, "数値ではありません");
        row("empty item", TableFault::EmptyItem, 1, "区切りの間に数値がありません");
        row("file ends early", TableFault::EndsEarly, 812,
            "ファイルが途中で終わっています (数値 2400 個のうち 812 個しかありません)");
    }

    void tableReason()
    {
        QFETCH(int, fault);
        QFETCH(int, numbersRead);
        QFETCH(QString, japanese);
        TableLoadError error;
        error.Fault = static_cast<TableFault>(fault);
        error.NumbersRead = numbersRead;
        error.Reason = "English text that must not be shown";
        error.FileType = std::filesystem::file_type::directory; // read by NotAFile only
        QCOMPARE(TableReasonText(error), japanese);
    }

    // Every fault of the reader has a Japanese wording of its own.
    void everyTableFaultIsWorded()
    {
        for (int f = static_cast<int>(TableFault::FileMissing);
             f <= static_cast<int>(TableFault::TooLarge); ++f) {
            TableLoadError error;
            error.Fault = static_cast<TableFault>(f);
            error.Reason = "untranslated";
            QVERIFY2(TableReasonText(error) != QLatin1String("untranslated"),
                     qPrintable(QString::number(f)));
        }
    }

    // A table that breaks a rule names the rule, what it measured and its source in the
    // message's language, in the words the batch tool uses too.
    void tableRuleSourceFollowsTheLanguage()
    {
        TableLoadError error;
        error.Fault = TableFault::BreaksPhysicalRule;
        error.Breach = {TableRule::NearNist, 40, 2, "", 1.5, {0.92, 1.08}, 0};
        for (const Language language : {Language::Japanese, Language::English}) {
            SetLanguage(language);
            const QString text = TableReasonText(error);
            const QString name =
                QString::fromStdString(TableRuleNameIn(TableRule::NearNist, language));
            const QString detail =
                QString::fromStdString(TableRuleDetailIn(error.Breach, language));
            QVERIFY2(text.contains(name + QStringLiteral("\": ") + detail) ||
                         text.contains(name + QStringLiteral("」: ") + detail),
                     qPrintable(text));
        }
        SetLanguage(Language::Japanese);
        const QString english = QString::fromUtf8(TableRuleSource(TableRule::NearNist));
        const QString japanese = TableReasonText(error);
        QVERIFY2(
            japanese.contains(QStringLiteral(
                "(出典: NIST SRD 126 (Hubbell and Seltzer 2004) を同梱の表のために補間した値")),
            qPrintable(japanese));
        QVERIFY2(!japanese.contains(english), qPrintable(japanese));
        SetLanguage(Language::English);
        const QString inEnglish = TableReasonText(error);
        SetLanguage(Language::Japanese);
        QVERIFY2(inEnglish.contains(QStringLiteral("(source: ") + english + QLatin1Char(')')),
                 qPrintable(inEnglish));
    }

    // A file that held more than it reported is said to be too large with the size it gave, and
    // that it was read no further.
    void tableBeyondItsReportedSizeIsTooLarge()
    {
        const QString text = TableReasonText(BeyondLimitError(0));
        QVERIFY2(text.contains(QStringLiteral("大きさは 0 バイトとされていますが")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1 MiB を超える内容があり")), qPrintable(text));
    }

    // Started from inside a zip, the message says to extract it first, after the places.
    void tableFailureFromInsideAZipSaysToExtractIt()
    {
        TableLoadError missing;
        missing.Fault = TableFault::FileMissing;
        const TableAttempt attempts[] = {{CoefficientFileName, missing}};
        const QString plain = TableFailureMessage(attempts);
        const QString zipped = TableFailureMessage(attempts, true);
        QVERIFY(!plain.contains(QStringLiteral("zip")));
        QVERIFY(zipped.startsWith(plain));
        QVERIFY2(zipped.contains(QStringLiteral("「すべて展開」")), qPrintable(zipped));
    }
};

QTEST_GUILESS_MAIN(MessagesTest)
#include "messages_test.moc"
