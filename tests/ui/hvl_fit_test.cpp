// SPDX-License-Identifier: MIT
// The fit of the inherent filtration to a measured HVL in the calculator: the dialog's keys, the
// fit against the batch tool's for the same row, a measured HVL out of reach, and the note of the
// fit in the copy, the spectrum window's title and the report until the setting is edited.
#include <charconv>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "factors/display_format.h"
#include "matching/hvl_match.h"
#include "number_format.h"
#include "text/beam_descriptor_text.h"
#include "text/language.h"
#include "text/messages.h"
#include "ui/pdf_reading.h"
#include "ui/ui_test_support.h"
#include "windows/hvl_fit_dialog.h"
#include "windows/spectrum_window.h"

Q_DECLARE_METATYPE(kermacf::test::Setting)

using namespace kermacf;
using namespace kermacf::test;

namespace {

const Setting Default{{"12", "2.5", "1.0", "0", "75"}, 1};
const Setting At80kVCopper{{"12", "2.5", "1.0", "0.1", "80"}, 1};

const char* const WaveformNames[] = {"", "constant-potential", "three-phase-12-peak",
                                     "single-phase-full-wave"};

// One result row of kermacf-batch for a setting whose inherent filtration is fitted to
// `measuredHvl`, by column name.
QHash<QString, QString> BatchFit(const Setting& setting, const QString& measuredHvl)
{
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("settings.csv"));
    QFile input(settings);
    if (!input.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings file");
    input.write(QStringLiteral("target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                               "tube_voltage_kv,rectification,measured_hvl_mm_al\n"
                               "%1,,%2,%3,%4,%5,%6\n")
                    .arg(setting.Fields[0], setting.Fields[2], setting.Fields[3], setting.Fields[4],
                         QString::fromUtf8(WaveformNames[setting.Option]), measuredHvl)
                    .toUtf8());
    input.close();
    QProcess batch;
    batch.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kermacf-batch"),
                {settings});
    if (!batch.waitForFinished(30000) || batch.exitCode() != 0)
        qFatal("kermacf-batch failed: %s", batch.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(batch.readAllStandardOutput()).split(u'\n');
    const QStringList names = lines.value(0).split(u',');
    const QStringList values = lines.value(1).split(u',');
    QHash<QString, QString> row;
    for (int k = 0; k < names.size(); ++k)
        row.insert(names[k], values.value(k));
    return row;
}

double Read(const QString& text)
{
    const std::string s = text.toStdString();
    double value = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

QString Factor(const QString& shortest)
{
    return QString::fromStdString(FormatFactor(Read(shortest)));
}

QString Energy(const QString& shortest)
{
    return QString::fromStdString(FormatEnergy(Read(shortest)));
}

} // namespace

class HvlFitTest : public Form1Fixture
{
    Q_OBJECT

    // Ctrl+H on the main window, as a user presses it while typing in a field.
    HvlFitDialog* OpenDialog()
    {
        form1->activateWindow();
        if (!QTest::qWaitForWindowActive(form1.get()))
            qFatal("the main window cannot be made active");
        Field(3)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Field(3), Qt::Key_H, Qt::ControlModifier);
        HvlFitDialog* dialog = form1->HvlDialog();
        if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog))
            qFatal("Ctrl+H opened no dialog");
        return dialog;
    }

    // Types the measured HVL into the dialog's field and presses Enter.
    void Fit(HvlFitDialog* dialog, const QString& hvl)
    {
        auto* field = Find<QLineEdit>(dialog, "MeasuredHvl");
        Retype(field, hvl);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void Enter(const Setting& setting) { Form1Fixture::Enter(setting.Fields, setting.Option); }

    QStringList Results() const
    {
        return {LabelText(form1.get(), "Label68"), LabelText(form1.get(), "Label69"),
                LabelText(form1.get(), "Label70")};
    }

    QStringList Copied() const
    {
        form1->CopyResults();
        return QApplication::clipboard()->text().split(u'\n').value(1).split(u'\t');
    }

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void dialogKeys()
    {
        HvlFitDialog* dialog = OpenDialog();
        QVERIFY(dialog->isModal());
        QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(dialog, "MeasuredHvl"));
        // Esc cancels: nothing is fitted, nothing computed.
        QTest::keyClick(Find<QLineEdit>(dialog, "MeasuredHvl"), Qt::Key_Escape);
        QVERIFY(form1->HvlDialog() == nullptr || !form1->HvlDialog()->isVisible());
        QCOMPARE(Field(2)->text(), QStringLiteral("2.5"));
        QVERIFY(form1->LastCalculation() == nullptr);
        QVERIFY(messages.empty());
    }

    // The same row through the dialog and through the batch tool: the filtration to the digits
    // the field shows, the factors and every descriptor as the windows show them.
    void fitEqualsTheBatchTools_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("hvl");
        QTest::newRow("80 kV, 1 mm Al + 0.1 mm Cu, constant potential") << At80kVCopper << "4.2";
        // Fitted to 2.40529... mm; computed with 2.40529... the second HVL was 4.534 mm where the
        // window, computing with the 2.405 it shows, gave 4.533.
        QTest::newRow("80 kV, 1 mm Al, constant potential, HVL 3.2 mm")
            << Setting{{"12", "2.5", "1", "0", "80"}, 1} << "3.2";
        QTest::newRow("three-phase at 100 kV, 2 mm Al")
            << Setting{{"12", "9", "2", "0", "100"}, 2} << "4.65";
        QTest::newRow("single-phase at 60 kV, 16 degrees, typed in full-width digits")
            << Setting{{"16", "0", "0", "0", "60"}, 3} << "２．３";
        QTest::newRow("150 kV behind 0.3 mm Cu")
            << Setting{{"12", "0", "1", "0.3", "150"}, 1} << "9.8";
    }

    void fitEqualsTheBatchTools()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, hvl);
        Enter(setting);
        Fit(OpenDialog(), hvl);
        QVERIFY2(messages.empty(), messages.empty() ? "" : qPrintable(messages[0].Text));
        QVERIFY(form1->HvlDialog() == nullptr || !form1->HvlDialog()->isVisible());
        const CalculationRecord* record = form1->LastCalculation();
        QVERIFY(record != nullptr);

        const QString asciiHvl = QString::fromStdString(FormatShortest(
            Read(QString(hvl).replace(QStringLiteral("２．３"), QStringLiteral("2.3")))));
        const QHash<QString, QString> batch = BatchFit(setting, asciiHvl);
        QCOMPARE(batch.value(QStringLiteral("error")), QString());
        // The field holds the batch tool's fit with the digits it resolves.
        const QString shown = Field(2)->text();
        const int decimals = shown.contains(u'.') ? int(shown.size() - shown.indexOf(u'.') - 1) : 0;
        QVERIFY2(decimals <= 6, qPrintable(shown));
        QCOMPARE(shown, QString::fromStdString(FormatFixed(
                            Read(batch.value(QStringLiteral("fitted_inherent_filter_mm_al"))),
                            decimals, 1)));
        // Both computed with the filtration as printed: the batch tool's text is the field's,
        // and its numbers are the window's to the last bit.
        QCOMPARE(batch.value(QStringLiteral("fitted_inherent_filter_mm_al")), shown);
        QCOMPARE(batch.value(QStringLiteral("cf_water")),
                 QString::fromStdString(FormatShortest(record->State.SpectrumFactors.Water)));
        QVERIFY(record->Descriptors.Hvl2Mm.has_value());
        QCOMPARE(batch.value(QStringLiteral("hvl2_mm_al")),
                 QString::fromStdString(FormatShortest(*record->Descriptors.Hvl2Mm)));
        QCOMPARE(Results(), QStringList({Factor(batch.value("cf_water")),
                                         Factor(batch.value("cf_soft_tissue")),
                                         Factor(batch.value("cf_skin"))}));
        QStringList descriptors;
        for (const DescriptorText& d : DescriptorTexts(*record))
            descriptors << d.Value;
        QCOMPARE(
            descriptors,
            QStringList({Factor(batch.value("hvl_mm_al")), Factor(batch.value("hvl2_mm_al")),
                         Factor(batch.value("homogeneity_coefficient")),
                         Energy(batch.value("effective_energy_kev")),
                         Energy(batch.value("mean_energy_kev")), Factor(batch.value("hvl_mm_cu")),
                         Factor(batch.value("total_filtration_mm_al")),
                         Factor(batch.value("cu_al_equivalent_mm_al"))}));
        // The measured HVL is met within the match's tolerance.
        QVERIFY(std::fabs(record->State.Hvl * 10 - Read(asciiHvl)) <= HvlMatchToleranceMm);
        QCOMPARE(form1->focusWidget(), Find<QPushButton>(form1.get(), "Command3"));
    }

    // Out of reach or refused: a message that says why, the dialog stays for a correction, and
    // nothing changes in the fields or the results.
    void outOfReach_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("hvl");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("below what 0 mm gives")
            << Setting{{"12", "2.5", "3", "0", "80"}, 1} << "0.5"
            << QStringList{"実測HVL 0.5 mm Al", "届く範囲より小さい",
                           "固有フィルタ 0 mm Al から 30 "
                           "mm Al"};
        QTest::newRow("above what 30 mm gives")
            << Default << "25" << QStringList{"実測HVL 25 mm Al", "届く範囲より大きい"};
        QTest::newRow("a beam refused at any filtration")
            << Setting{{"12", "2.5", "1.0", "0", "151"}, 1} << "3"
            << QStringList{"Ｘ線管電圧 151 kV", "150 kV"};
        QTest::newRow("a negative added filter")
            << Setting{{"12", "2.5", "-1", "0", "75"}, 1} << "3"
            << QStringList{"「付加フィルタ (アルミ)」", "0 mm 以上"};
        QTest::newRow("no HVL typed") << Default << "" << QStringList{"0 mm Al より大きい"};
        QTest::newRow("a negative HVL") << Default << "-3" << QStringList{"「-3」"};
        // The fields' lenient rule read "3,2" as 3 mm and fitted to it.
        QTest::newRow("a decimal comma")
            << Default << "3,2" << QStringList{"「3,2」", "小数点は「.」で入力してください"};
    }

    void outOfReach()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, hvl);
        QFETCH(QStringList, named);
        Calculate(Default);
        const QStringList before = Results();
        Enter(setting);
        HvlFitDialog* dialog = OpenDialog();
        Fit(dialog, hvl);
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(messages[0].Title, HvlFitTitle());
        for (const QString& part : named)
            QVERIFY2(messages[0].Text.contains(part), qPrintable(messages[0].Text));
        QVERIFY(dialog->isVisible());
        QCOMPARE(Find<QLineEdit>(dialog, "MeasuredHvl")->text(), hvl);
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(Field(n)->text(), setting.Fields[n - 1]);
        QCOMPARE(Results(), before);
        QVERIFY(form1->LastCalculation() != nullptr);
        QCOMPARE(form1->LastCalculation()->MeasuredHvlMm, std::optional<double>());
    }

    // A measured second HVL typed beside the first: kept with the fit, set beside the model's in
    // the spectrum window's table with its difference, and noted there and in the report when it
    // is more than 5 % away; one that is not a positive number is refused before any fit.
    void measuredSecondHvl()
    {
        Enter(At80kVCopper);
        HvlFitDialog* dialog = OpenDialog();
        Retype(Find<QLineEdit>(dialog, "MeasuredHvl2"), QStringLiteral("-2"));
        Fit(dialog, QStringLiteral("4.2"));
        QCOMPARE(messages.size(), std::size_t{1});
        QVERIFY2(messages[0].Text.contains(QStringLiteral("実測HVL2「-2」")),
                 qPrintable(messages[0].Text));
        QVERIFY(messages[0].Text.contains(QStringLiteral("空欄")));
        QVERIFY(form1->LastCalculation() == nullptr);
        messages.clear();

        Fit(dialog, QStringLiteral("4.2")); // the second HVL still -2: refused again
        QCOMPARE(messages.size(), std::size_t{1});
        messages.clear();
        // A decimal comma in the second HVL is refused as in the first, the text kept.
        Retype(Find<QLineEdit>(dialog, "MeasuredHvl2"), QStringLiteral("4,5"));
        Fit(dialog, QStringLiteral("4.2"));
        QCOMPARE(messages.size(), std::size_t{1});
        QVERIFY2(messages[0].Text.contains(QStringLiteral("実測HVL2「4,5」")),
                 qPrintable(messages[0].Text));
        QVERIFY(messages[0].Text.contains(QStringLiteral("小数点は「.」で入力してください")));
        QCOMPARE(Find<QLineEdit>(dialog, "MeasuredHvl2")->text(), QStringLiteral("4,5"));
        messages.clear();
        Retype(Find<QLineEdit>(dialog, "MeasuredHvl2"), QStringLiteral("9"));
        Fit(dialog, QStringLiteral("4.2"));
        QVERIFY(messages.empty());
        const CalculationRecord* record = form1->LastCalculation();
        QVERIFY(record != nullptr && record->Descriptors.Hvl2Mm);
        QCOMPARE(record->MeasuredHvl2Mm, std::optional<double>(9.0));
        const double percent =
            (9.0 - *record->Descriptors.Hvl2Mm) / *record->Descriptors.Hvl2Mm * 100;
        QVERIFY(std::fabs(percent) > 5);

        QStringList names;
        QStringList values;
        for (const DescriptorText& d : DescriptorTexts(*record)) {
            names << d.Name;
            values << d.Value;
        }
        const qsizetype at = names.indexOf(QStringLiteral("HVL2 の差 (実測 − 計算)"));
        QVERIFY(at >= 0);
        QCOMPARE(values[at], QStringLiteral("%1%2")
                                 .arg(percent >= 0 ? "+" : "-")
                                 .arg(std::fabs(percent), 0, 'f', 1));
        QVERIFY(values.contains(QStringLiteral("9")));

        form1->ShowSpectrum();
        SpectrumWindow* window = form1->SpectrumView();
        QVERIFY(window != nullptr);
        QVERIFY(Find<QLabel>(window, "Hvl2Note")->isVisibleTo(window));
        QVERIFY(Find<QLabel>(window, "Hvl2Note")->text().contains(QStringLiteral("5 % を超えて")));
        // The note follows the windows' language.
        SetLanguage(Language::English);
        const QString english = Find<QLabel>(window, "Hvl2Note")->text();
        SetLanguage(Language::Japanese);
        QVERIFY2(english.contains(QStringLiteral("The measured HVL2 differs from the model's by "
                                                 "more than 5 %")),
                 qPrintable(english));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(form1->WriteReport(path));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString text = Squeezed(PdfText(path));
        QVERIFY(text.contains(QStringLiteral("実測HVL2")));
        QVERIFY(text.contains(QStringLiteral("5%を超えて異なります")));
    }

    // The range named is the core's, with the HVLs as the windows round them.
    void outOfReachNamesTheRange()
    {
        Enter(At80kVCopper);
        Fit(OpenDialog(), QStringLiteral("1"));
        QCOMPARE(messages.size(), std::size_t{1});
        CalculationState state = Calculated(At80kVCopper);
        const HvlMatchResult match = MatchInherentFilter(state, 1.0);
        QVERIFY(!match.Ok && match.Error.Reach);
        for (const double mm : {match.Error.Reach->LowestHvlMm, match.Error.Reach->HighestHvlMm})
            QVERIFY2(messages[0].Text.contains(QString::fromStdString(FormatFactor(mm)) +
                                               QStringLiteral(" mm Al")),
                     qPrintable(messages[0].Text));
    }

    // The fit is noted while the setting is the fitted one; a calculation from edited fields
    // drops the note.
    void noteOfTheFit()
    {
        Enter(At80kVCopper);
        Fit(OpenDialog(), QStringLiteral("4.2"));
        QVERIFY(messages.empty());
        const QString note =
            QStringLiteral("固有フィルタ %1 mm Al (実測HVL 4.2 mm Al から)").arg(Field(2)->text());
        form1->ShowSpectrum();
        SpectrumWindow* spectrum = form1->SpectrumView();
        QVERIFY(spectrum != nullptr);
        QVERIFY2(spectrum->windowTitle().contains(note), qPrintable(spectrum->windowTitle()));
        QStringList copied = Copied();
        QCOMPARE(copied.value(1), Field(2)->text());
        QCOMPARE(copied.value(18), QStringLiteral("4.2"));

        QTemporaryDir folder;
        const QString report = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(form1->WriteReport(report));
#ifndef _WIN32
        QVERIFY2(PdfText(report).contains(note), qPrintable(PdfText(report)));
#endif

        // The same setting calculated again keeps the note.
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command2"), Qt::LeftButton);
        QCOMPARE(Copied().value(18), QStringLiteral("4.2"));
        // An edited field drops it.
        Retype(Field(3), QStringLiteral("2"));
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command2"), Qt::LeftButton);
        copied = Copied();
        QCOMPARE(copied.value(18), QString());
        QVERIFY(!spectrum->windowTitle().contains(QStringLiteral("実測HVL")));
        QVERIFY(form1->LastCalculation()->MeasuredHvlMm == std::nullopt);
        // Editing back to the fitted setting does not bring it back.
        Retype(Field(3), QStringLiteral("1.0"));
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command2"), Qt::LeftButton);
        QCOMPARE(Copied().value(18), QString());
    }

    // The dialog and the main window after a fit, for review.
    void screenshot()
    {
        Enter(At80kVCopper);
        HvlFitDialog* dialog = OpenDialog();
        TypeText(Find<QLineEdit>(dialog, "MeasuredHvl"), QStringLiteral("4.2"));
        const QString folder = QStringLiteral(KERMACF_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        QVERIFY(dialog->grab().save(folder + QStringLiteral("/hvl-fit-dialog.png")));
        QTest::keyClick(Find<QLineEdit>(dialog, "MeasuredHvl"), Qt::Key_Return);
        QVERIFY(form1->grab().save(folder + QStringLiteral("/form1-after-fit.png")));
        QVERIFY(form1->WriteReport(folder + QStringLiteral("/report-after-fit.pdf")));
    }
};

QTEST_MAIN(HvlFitTest)
#include "hvl_fit_test.moc"
