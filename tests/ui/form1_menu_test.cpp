// SPDX-License-Identifier: MIT
// The right-click menu of both windows: which commands apply when, their keys, the copied
// results, the selectable result labels, the PDF report and the About box.
#include <algorithm>
#include <charconv>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "damaged_tables.h"
#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "look/look.h"
#include "plot/spectrum_plot.h"
#include "program_version.h"
#include "report/report_notes.h"
#include "report/report_print.h"
#include "sha256.h"
#include "text/language.h"
#include "text/setting_text.h"
#include "ui/failing_file_systems.h"
#include "ui/pdf_reading.h"
#include "ui/ui_test_support.h"
#include "windows/form4.h"
#include "windows/spectrum_window.h"
#include "windows/window_layouts.h"

Q_DECLARE_METATYPE(kermacf::test::Setting)
Q_DECLARE_METATYPE(kermacf::test::FileSystemFault)

using namespace kermacf;
using namespace kermacf::test;

namespace {

const Setting Default{{"12", "2.5", "1.0", "0", "75"}, 1};
const Setting Refused{{"12", "2.5", "1.0", "0", "200"}, 1};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Caption(std::span<const ControlRow> controls, const char* name)
{
    return QString::fromUtf8(FindControl(controls, name)->Text);
}

// Notes as a hospital would give them: kanji that faces share with radicals (水, 日, 大, 方), a
// middle dot, Latin text and digits.
const ReportNotes HospitalNotes{
    QStringLiteral("大方市立 日の出病院"), QStringLiteral("一般撮影室 2 (X線装置 RAD-100)"),
    QStringLiteral("水野 比呂"), QStringLiteral("定期点検・半価層の確認")};

// Every Japanese line the page shows (the notes apart), as the windows and the plot name them.
QStringList ReportJapaneseLines()
{
    QString note;
    for (const char* label : {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14"})
        note += Caption(Form4Controls(), label);
    const PlotData plot = SpectrumPlot(nullptr);
    return {Caption(Form1Controls(), "Label21"),
            QStringLiteral("計算レポート") + Caption(Form1Controls(), "Label6"),
            QStringLiteral("施設"),
            QStringLiteral("装置/室"),
            QStringLiteral("測定者"),
            QStringLiteral("コメント"),
            QStringLiteral("計算日時:"),
            QStringLiteral("レポート作成:"),
            QStringLiteral("プログラム:"),
            QStringLiteral("係数ファイル:"),
            QStringLiteral("条件"),
            QStringLiteral("Ｘ線管ターゲット角度"),
            QStringLiteral("12 度"),
            QStringLiteral("固有フィルタ (Al当量)"),
            QStringLiteral("付加フィルタ (アルミ)"),
            QStringLiteral("付加フィルタ (銅)"),
            QStringLiteral("Ｘ線管電圧"),
            QStringLiteral("高電圧整流方式"),
            QStringLiteral("定電圧・インバータ"),
            QStringLiteral("空気カーマ → 物質吸収線量 変換係数 (Ｘ線スペクトルを基にした計算法)"),
            QStringLiteral("水吸収線量 CF"),
            QStringLiteral("軟部組織吸収線量 CF"),
            QStringLiteral("皮膚組織吸収線量 CF"),
            QStringLiteral("参考 (従来法) データ"),
            QStringLiteral("半価層 (アルミニウム)"),
            QStringLiteral("実効エネルギー"),
            QStringLiteral("水吸収線量 CF (従来法)"),
            QStringLiteral("注: ") + note,
            QStringLiteral("Ｘ線スペクトル (固有フィルタと付加フィルタを透過した後)"),
            plot.XTitle,
            plot.YTitle,
            PhotonFluenceName(),
            KermaWeightName(),
            QStringLiteral("平均エネルギー"),
            QStringLiteral("計算方法の文献:")};
}

// The words pdftotext -bbox finds on the page, with their left and top edges in points.
struct PdfWord
{
    QString Text;
    double Left;
    double Top;
};

std::vector<PdfWord> PdfWords(const QString& pdf)
{
    const QString boxes = RunPdfTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(boxes))
        words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    return words;
}

// Waits for the modal dialog that the code under test opens, then lets `answer` work on it.
void WhenModalDialogOpens(QObject* context, std::function<void(QWidget*)> answer)
{
    QTimer::singleShot(20, context, [context, answer] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            answer(dialog);
        else
            WhenModalDialogOpens(context, answer);
    });
}

} // namespace

class Form1MenuTest : public Form1Fixture
{
    Q_OBJECT

    QAction* Action(const char* name) const { return Find<QAction>(form1.get(), name); }

    // Whether the three commands that describe a calculation are enabled, in menu order.
    QList<bool> CalculationCommands() const
    {
        return {Action("CopyResults")->isEnabled(), Action("ShowSpectrum")->isEnabled(),
                Action("SaveReport")->isEnabled(), Action("PrintReport")->isEnabled()};
    }

    QStringList Rows(const QString& tsv) const
    {
        QStringList rows = tsv.split(u'\n');
        if (!rows.isEmpty() && rows.back().isEmpty())
            rows.removeLast();
        return rows;
    }

    // The most the comparison holds: the longest setting, fitted to a measured HVL with a
    // measured second HVL, pinned four times in the spectrum window, which stays open.
    void PinFourOfTheLongestSetting()
    {
        const Setting longest{{"12.345678", "2.405123", "1.234567", "0.123456", "149.5"}, 3};
        Calculate(longest);
        QVERIFY(form1->FitMeasuredHvl(QStringLiteral("8.4321"), QStringLiteral("11.5")));
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        QTest::keyClick(form1.get(), Qt::Key_G, Qt::ControlModifier);
        SpectrumWindow* spectrum = form1->SpectrumView();
        QVERIFY(spectrum != nullptr);
        for (int k = 0; k < 4; ++k)
            QVERIFY(spectrum->PinCurrent());
    }

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void commandsApplyOnlyToACompletedCalculation()
    {
        const QList<bool> none{false, false, false, false};
        const QList<bool> all{true, true, true, true};
        QCOMPARE(CalculationCommands(), none);
        QVERIFY(Action("ShowAbout")->isEnabled());

        Calculate(Default);
        QCOMPARE(CalculationCommands(), all);
        Calculate(Refused);
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(CalculationCommands(), none);
        QVERIFY(form1->LastCalculation() == nullptr);

        // Nothing happens through a disabled command's keys either.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(form1.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        Calculate(Default);
        QCOMPARE(CalculationCommands(), all);
    }

    void bothWindowsHoldTheMenu()
    {
        Calculate(Default);
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command3"), Qt::LeftButton);
        Form4* form4 = form1->ReferenceWindow();
        QVERIFY(form4 != nullptr && form4->isVisible());
        QStringList names;
        for (QWidget* window : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form4)}) {
            QCOMPARE(window->contextMenuPolicy(), Qt::ActionsContextMenu);
            QStringList texts;
            for (const QAction* action : window->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            names << texts.join(u'|');
        }
        const QString menu = QStringLiteral(
            "結果をコピー|スペクトルを表示|レポートを保存 (PDF)...|印刷...|-|"
            "実測HVLから固有フィルタを求める...|一括計算...|-|表示言語|バージョン情報");
        QCOMPARE(names, QStringList({menu, menu}));

        // The reference window made anew after its close box still gets the menu.
        form4->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Calculate(Default);
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command3"), Qt::LeftButton);
        QCOMPARE(form1->ReferenceWindow()->actions().size(), 10);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("copy is Ctrl+Shift+C") << "CopyResults" << QKeySequence("Ctrl+Shift+C");
        QTest::newRow("spectrum is Ctrl+G") << "ShowSpectrum" << QKeySequence("Ctrl+G");
        QTest::newRow("report is Ctrl+S") << "SaveReport" << QKeySequence("Ctrl+S");
        QTest::newRow("printing is Ctrl+P") << "PrintReport" << QKeySequence("Ctrl+P");
        QTest::newRow("measured HVL is Ctrl+H") << "ShowHvlFit" << QKeySequence("Ctrl+H");
        QTest::newRow("batch window is Ctrl+B") << "ShowBatch" << QKeySequence("Ctrl+B");
    }

    void keys()
    {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        QCOMPARE(Action(action.toUtf8().constData())->shortcut(), keys);
    }

    // The copy describes the setting as calculated, whatever the fields hold since.
    void copiedResults_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QStringList>("settingTexts");
        QTest::newRow("the default setting")
            << Default << QStringList{"12", "2.5", "1", "0", "75", "定電圧・インバータ"};
        QTest::newRow("full-width text and copper, three-phase")
            << Setting{{"１６", "3", "2.5mm", "0.2", "120"}, 2}
            << QStringList{"16", "3", "2.5", "0.2", "120", "三相12ピーク"};
        QTest::newRow("single-phase at 50 kV")
            << Setting{{"10", "1.5", "0", "0", "50"}, 3}
            << QStringList{"10", "1.5", "0", "0", "50", "単相全波"};
    }

    void copiedResults()
    {
        QFETCH(Setting, setting);
        QFETCH(QStringList, settingTexts);
        Calculate(setting);
        // Edited after the calculation, not calculated again.
        Retype(Field(5), QStringLiteral("90"));
        Retype(Field(1), QStringLiteral("20"));
        QTest::keyClick(form1.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

        const QStringList rows = Rows(QApplication::clipboard()->text());
        QCOMPARE(rows.size(), 2);
        const QStringList header = rows[0].split(u'\t');
        const QStringList values = rows[1].split(u'\t');
        // The columns of the first edition, then the beam's descriptors and the measured HVL,
        // then the HVL in copper, the total filtration, the copper's aluminium equivalent and
        // the measured second HVL with its difference from the model's.
        QCOMPARE(header.size(), 24);
        QCOMPARE(values.size(), header.size());
        QCOMPARE(header.first(), QStringLiteral("ターゲット角度 (度)"));
        QVERIFY(header.contains(QStringLiteral("管電圧 (kV)")));
        QCOMPARE(values.mid(0, 6), settingTexts);
        // The factors exactly as the main window shows them.
        QCOMPARE(values.mid(6, 3),
                 QStringList({LabelText(form1.get(), "Label68"), LabelText(form1.get(), "Label69"),
                              LabelText(form1.get(), "Label70")}));
        // The conventional values as the reference window shows them for the same calculation.
        QTest::mouseClick(Find<QPushButton>(form1.get(), "Command3"), Qt::LeftButton);
        QStringList reference;
        for (const char* name : {"Label6", "Label2", "Label68", "Label69", "Label70"})
            reference << LabelText(form1->ReferenceWindow(), name);
        QCOMPARE(values.mid(9, 5), reference);
        QVERIFY(values[14].startsWith(QStringLiteral("kermacf ")));
        QCOMPARE(header.mid(15),
                 QStringList({"第2半価層 (mm Al)", "均等度", "平均エネルギー (keV)",
                              "実測HVL (mm Al)", "第1半価層 (mm Cu)", "総ろ過 (mm Al)",
                              "付加フィルタ (銅) のAl当量 (mm Al)", "実測HVL2 (mm Al)",
                              "HVL2 の差 (%)"}));
        QCOMPARE(values[18], QString()); // not fitted
    }

    // The copy pasted into a sheet and saved as tab-separated text (CR LF) goes back into the
    // batch tool, which gives the window's numbers for it.
    void copiedResultsGoBackIntoTheBatchTool_data() { copiedResults_data(); }

    void copiedResultsGoBackIntoTheBatchTool()
    {
        QFETCH(Setting, setting);
        Calculate(setting);
        QTest::keyClick(form1.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QString copy = QApplication::clipboard()->text();
        copy.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QTemporaryDir folder;
        const QString sheet = folder.filePath(QStringLiteral("コピー.txt"));
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(copy.toUtf8());
        file.close();
        QProcess batch;
        batch.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kermacf-batch"),
                    {QStringLiteral("--language"), QStringLiteral("en"), sheet});
        QVERIFY(batch.waitForFinished(30000));
        QVERIFY2(batch.exitCode() == 0, batch.readAllStandardError().constData());
        const QStringList lines = QString::fromUtf8(batch.readAllStandardOutput()).split(u'\n');
        const QStringList names = lines.value(0).split(u',');
        const QStringList values = lines.value(1).split(u',');
        const auto column = [&](const char* name) {
            const QString shortest = values.value(names.indexOf(QString::fromUtf8(name)));
            const std::string text = shortest.toStdString();
            double value = 0.0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            return QString::fromStdString(FormatFactor(value));
        };
        QVERIFY(names.contains(QStringLiteral("error")));
        QCOMPARE(values.value(names.indexOf(QStringLiteral("error"))), QString());
        QCOMPARE(QStringList({column("cf_water"), column("cf_soft_tissue"), column("cf_skin")}),
                 QStringList({LabelText(form1.get(), "Label68"), LabelText(form1.get(), "Label69"),
                              LabelText(form1.get(), "Label70")}));
    }

    void plainCtrlCCopiesTheFieldsSelection()
    {
        Calculate(Default);
        QLineEdit* field = Field(2);
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2.5"));
    }

    void resultLabelsAreSelectable_data()
    {
        QTest::addColumn<bool>("reference");
        QTest::addColumn<QString>("label");
        for (const char* name : {"Label68", "Label69", "Label70"})
            QTest::newRow((QByteArray("main window ") + name).constData()) << false << name;
        for (const char* name : {"Label6", "Label2", "Label68", "Label69", "Label70"})
            QTest::newRow((QByteArray("reference window ") + name).constData()) << true << name;
    }

    void resultLabelsAreSelectable()
    {
        QFETCH(bool, reference);
        QFETCH(QString, label);
        Calculate(Default);
        QWidget* window = form1.get();
        if (reference) {
            QTest::mouseClick(Find<QPushButton>(form1.get(), "Command3"), Qt::LeftButton);
            window = form1->ReferenceWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        auto* value = Find<QLabel>(window, label.toUtf8().constData());
        QVERIFY(value->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QCOMPARE(value->focusPolicy(), Qt::NoFocus);
        QCOMPARE(value->contextMenuPolicy(), Qt::NoContextMenu);

        // Drag across the text, then Ctrl+C in that window copies the value alone.
        const QRect text = value->contentsRect();
        QTest::mousePress(value, Qt::LeftButton, {}, QPoint(text.left() + 1, text.center().y()));
        QTest::mouseMove(value, QPoint(text.right() - 1, text.center().y()));
        QTest::mouseRelease(value, Qt::LeftButton, {}, QPoint(text.right() - 1, text.center().y()));
        QCOMPARE(value->selectedText(), value->text());
        QApplication::clipboard()->clear();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), value->text());
    }

    void ctrlCCopiesTheLabelSelectedLast()
    {
        Calculate(Default);
        for (const char* name : {"Label68", "Label70"}) {
            auto* value = Find<QLabel>(form1.get(), name);
            const QRect text = value->contentsRect();
            const int y = text.center().y();
            QTest::mousePress(value, Qt::LeftButton, {}, QPoint(text.left() + 1, y));
            QTest::mouseMove(value, QPoint(text.right() - 1, y));
            QTest::mouseRelease(value, Qt::LeftButton, {}, QPoint(text.right() - 1, y));
        }
        QVERIFY(!Find<QLabel>(form1.get(), "Label68")->hasSelectedText());
        QTest::keyClick(form1.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), LabelText(form1.get(), "Label70"));
    }

    void reportIsOnePageWithTheNumbers()
    {
        Calculate(Default);
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("report.pdf"));
        QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(proposedNames, std::vector<QString>{"kermacf_75kV_CP_2.5Al_1Al_0Cu.pdf"});
        QVERIFY(QFileInfo::exists(answerPath));
        QVERIFY(messages.empty());

        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QCOMPARE(PdfPageCount(answerPath), 1);
        QVERIFY(RunPdfTool("pdfinfo", {answerPath}).contains(QStringLiteral("(A4)")));
        // The numbers and Latin text here; the Japanese lines in the test of the record below.
        const QString text = PdfText(answerPath);
        CalculationState state = Calculated(Default);
        QVERIFY(CalculateReferenceFactors(state).Ok());
        const QStringList expected{
            Text(FormatFactor(state.SpectrumFactors.Water)),
            Text(FormatFactor(state.SpectrumFactors.SoftTissue)),
            Text(FormatFactor(state.SpectrumFactors.Skin)),
            Text(FormatFactor(10 * state.Hvl)),
            Text(FormatEnergy(state.EffectiveEnergy)),
            Text(FormatFactor(state.ReferenceFactors.Water)),
            Text(FormatFactor(state.ReferenceFactors.SoftTissue)),
            Text(FormatFactor(state.ReferenceFactors.Skin)),
            form1->LastCalculation()->CalculatedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            QStringLiteral("kermacf"),
            QStringLiteral("SHA-256"),
            QString::fromStdString(form1->CoefficientFile().Sha256),
            QStringLiteral("Att_coeff2023.dat"),
            QStringLiteral("keV"),
            QStringLiteral("Med. Phys. 18"),
        };
        for (const QString& piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece + " is not in the report"));
        // The factor rows hold the window's values, each on the line of its name.
        for (const char* label : {"Label68", "Label69", "Label70"})
            QVERIFY(text.contains(LabelText(form1.get(), label)));
    }

    // A coefficient file deep in folders: its whole path stays on the page, broken over lines.
    // A table that is not the shipped one is named as such on the report, with its SHA-256.
    void reportOfAForeignTable()
    {
        const test::ForeignTable foreign = test::ForeignTables().at(0);
        QTemporaryDir folder;
        const std::filesystem::path place =
            QFile::encodeName(folder.filePath(QStringLiteral("Att_coeff2023.dat"))).toStdString();
        std::ofstream(place, std::ios::binary) << foreign.Text;
        CloseForm1();
        form1 = std::make_unique<Form1>(Collector(messages), Collector(informed));
        QVERIFY(form1->Load(std::span(&place, 1)));
        form1->ShowCentred();
        Calculate(Default);
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(form1->WriteReport(pdf));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QString text = RunPdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.remove(u'\n');
        QVERIFY2(text.contains(QStringLiteral("係数ファイルは同梱のものと異なります")),
                 qPrintable(text.left(800)));
        QVERIFY2(text.contains(QString::fromStdString(Sha256Hex(foreign.Text))),
                 qPrintable(text.left(800)));
    }

    // Every output of a calculation with a table other than the shipped one says so: the copy
    // and the spectrum window's CSV in a last column that only then exists (sheets built on the
    // shipped table's columns keep them), and the spectrum window's title; the shipped table's
    // outputs have no such column.
    void outputsOfAForeignTableSaySo()
    {
        Calculate(Default);
        form1->CopyResults();
        const QStringList shippedHeader =
            Rows(QApplication::clipboard()->text()).value(0).split(u'\t');

        const test::ForeignTable foreign = test::ForeignTables().at(0);
        const QString digest = QString::fromStdString(Sha256Hex(foreign.Text));
        QTemporaryDir folder;
        const std::filesystem::path place =
            QFile::encodeName(folder.filePath(QStringLiteral("Att_coeff2023.dat"))).toStdString();
        std::ofstream(place, std::ios::binary) << foreign.Text;
        CloseForm1();
        form1 = std::make_unique<Form1>(Collector(messages), Collector(informed));
        QVERIFY(form1->Load(std::span(&place, 1)));
        messages.clear(); // the start's note, tested with the start
        form1->ShowCentred();
        Calculate(Default);

        form1->CopyResults();
        const QStringList rows = Rows(QApplication::clipboard()->text());
        const QStringList header = rows.value(0).split(u'\t');
        const QStringList values = rows.value(1).split(u'\t');
        QCOMPARE(header.mid(0, shippedHeader.size()), shippedHeader);
        QCOMPARE(header.size(), shippedHeader.size() + 1);
        QCOMPARE(header.last(), QStringLiteral("係数ファイル"));
        QCOMPARE(values.size(), header.size());
        QCOMPARE(values.last(),
                 QStringLiteral("同梱の係数ファイルと異なります (SHA-256 %1)").arg(digest));

        form1->ShowSpectrum();
        SpectrumWindow* spectrum = form1->SpectrumView();
        QVERIFY(spectrum != nullptr);
        QVERIFY2(spectrum->windowTitle().endsWith(
                     QStringLiteral(" - 係数ファイルは同梱のものと異なります")),
                 qPrintable(spectrum->windowTitle()));
        const QString csv = folder.filePath(QStringLiteral("spectrum.csv"));
        QVERIFY(spectrum->SaveCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY2(lines.value(0).endsWith(QStringLiteral(",error,coefficient_table")),
                 qPrintable(lines.value(0)));
        const QString note =
            QStringLiteral("not the shipped coefficient table (SHA-256 %1)").arg(digest);
        for (int k = 1; k <= 300; ++k)
            QVERIFY2(lines.value(k).endsWith(u',' + note), qPrintable(lines.value(k)));
        QVERIFY(messages.empty());
    }

    void reportWithALongTablePath()
    {
        QTemporaryDir folder;
        QString deep = folder.path();
        for (int level = 0; level < 6; ++level)
            deep += QStringLiteral("/folder_of_the_department_%1").arg(level);
        QVERIFY(QDir().mkpath(deep));
        const QString table = deep + QStringLiteral("/Att_coeff2023.dat");
        QVERIFY(QFile::copy(QString::fromStdString(TablePath().string()), table));
        CloseForm1();
        form1 = std::make_unique<Form1>(Collector(messages), Collector(informed));
        const std::filesystem::path place = table.toStdString();
        QVERIFY(form1->Load(std::span(&place, 1)));
        form1->ShowCentred();
        Calculate(Default);
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(form1->WriteReport(pdf));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QCOMPARE(PdfPageCount(pdf), 1);
        QString text = RunPdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        text.remove(u'\n');
        QVERIFY2(text.contains(table), qPrintable(text.left(600)));
        // Every word ends inside the right margin of 15 mm (A4 is 595.3 pt wide).
        const QString boxes = RunPdfTool(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression right(QStringLiteral("xMax=\"([0-9.]+)\""));
        double widest = 0.0;
        for (const QRegularExpressionMatch& m : right.globalMatch(boxes))
            widest = std::max(widest, m.captured(1).toDouble());
        QVERIFY2(widest > 400.0 && widest <= 595.3 - 42.5 + 1.0,
                 qPrintable(QString::number(widest)));
    }

    // The page names the facility, the unit, the person and the comment under the heading, and
    // every Japanese line comes back from the PDF as written, for a search or a copy.
    void reportIsARecordWhoseJapaneseTextCanBeSearched()
    {
        Calculate(Default);
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("report.pdf"));
        notesAnswer = HospitalNotes;
        QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(notesOffered.size(), std::size_t{1});
        QCOMPARE(proposedNames.size(), std::size_t{1});
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString text = PdfText(answerPath);
        QCOMPARE(MisreadCharacters(text), QString());
        const QString squeezed = Squeezed(text);
        QStringList lines = ReportJapaneseLines();
        lines << HospitalNotes.Facility << HospitalNotes.Unit << HospitalNotes.Operator
              << HospitalNotes.Comment;
        for (const QString& line : lines)
            QVERIFY2(squeezed.contains(Squeezed(line)), qPrintable(line + " is not in the report"));
        // The notes stand under the heading, before the calculation's own lines.
        QVERIFY(squeezed.indexOf(Squeezed(HospitalNotes.Comment)) <
                squeezed.indexOf(QStringLiteral("計算日時")));
        // The heading on one line, no word of it left alone on a second one.
        QCOMPARE(text.section(u'\n', 0, 0).trimmed(), Caption(Form1Controls(), "Label21"));
    }

    // What a Japanese input method types comes back from the PDF as typed, in the notes and in the
    // coefficient file's path: ～ (U+FF5E) not as the wave dash 〜, ￢ and ￠ not as ¬ and ¢, a
    // character beyond U+FFFF (𠮷) not lost, 髙 﨑 ① as they are. The page face draws some pairs
    // with one glyph (～ and 〜, ￢ and ¬, ― and —, ￥ and ¥, ...): a page holding both of a pair,
    // in either order, gives back each as typed too.
    void reportGivesBackEveryCharacterTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("notHandedOut");
        QTest::newRow("characters of their own glyphs")
            << QStringLiteral("～￢￠𠮷髙﨑①")
            << QStringList{QStringLiteral("撮影室①"), QStringLiteral("𠮷田 ～ 太郎"),
                           QStringLiteral("点検 ￢￠ ～")}
            << QStringLiteral("report-typed")
            << QStringList{QStringLiteral("〜"), QStringLiteral("¬"), QStringLiteral("¢")};
        // Each pair once in the order of the facility line and the path, once reversed.
        QTest::newRow("pairs that share a glyph")
            << QStringLiteral("～〜￢¬￠¢￡£￣‾―—￥¥")
            << QStringList{QStringLiteral("撮影室① 〜～"),
                           QStringLiteral("𠮷田 ～ 太郎 〜 ¬￢ ¢￠"),
                           QStringLiteral("点検 £￡ ‾￣ —― ¥100 ￥100")}
            << QStringLiteral("report-paired") << QStringList();
    }

    void reportGivesBackEveryCharacterTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, notes);
        QFETCH(QString, kept);
        QFETCH(QStringList, notHandedOut);
        QTemporaryDir folder;
        const QString deep = folder.filePath(QStringLiteral("係数") + typed);
        QVERIFY(QDir().mkpath(deep));
        const QString table = deep + QStringLiteral("/Att_coeff2023.dat");
        QVERIFY(QFile::copy(QString::fromStdString(TablePath().string()), table));
        CloseForm1();
        form1 = std::make_unique<Form1>(Collector(messages), Collector(informed));
        const std::filesystem::path place(table.toStdU16String());
        QVERIFY(form1->Load(std::span(&place, 1)));
        form1->ShowCentred();
        Calculate(Default);
        answerPath = folder.filePath(QStringLiteral("report.pdf"));
        form1->SetSavePathChooser([this](QWidget*, const QString&, const QString&, const QString&) {
            return answerPath;
        });
        form1->SetReportNotesAsker([this](QWidget*, ReportNotes& asked) {
            asked = *notesAnswer;
            return true;
        });
        const ReportNotes given{QStringLiteral("髙﨑病院") + typed, notes.value(0), notes.value(1),
                                notes.value(2)};
        notesAnswer = given;
        QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(answerPath));
        // Kept for the check of the Windows edition's PDF, which reads it back on Linux.
        const QString keptPath = QStringLiteral(KERMACF_SCREENSHOT_DIR "/") + kept +
                                 qEnvironmentVariable("KERMACF_KEPT_REPORT_SUFFIX") +
                                 QStringLiteral(".pdf");
        QDir().mkpath(QStringLiteral(KERMACF_SCREENSHOT_DIR));
        QFile::remove(keptPath);
        QVERIFY(QFile::copy(answerPath, keptPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString squeezed = Squeezed(PdfText(answerPath));
        for (const QString& line : {given.Facility, given.Unit, given.Operator, given.Comment,
                                    QDir::toNativeSeparators(table)})
            QVERIFY2(squeezed.contains(Squeezed(line)),
                     qPrintable(line + " is not in the report: " + squeezed.left(400)));
        // The characters that share their glyphs are not handed out in their place.
        for (const QString& other : notHandedOut)
            QVERIFY2(!squeezed.contains(other), qPrintable(other));
        // The document is sound for a stricter reader than pdftotext.
        const QString check = RunPdfTool(QStringLiteral("qpdf"), {"--check", answerPath});
        QVERIFY2(check.contains(QStringLiteral("No syntax or stream encoding errors")),
                 qPrintable(check));
    }

    // The values of the setting and the factors start in one column.
    void reportValuesStandInOneColumn()
    {
        Calculate(Default);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(form1->WriteReport(pdf));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const std::vector<PdfWord> words = PdfWords(pdf);
        CalculationState state = Calculated(Default);
        QStringList values{QStringLiteral("12"),
                           QStringLiteral("2.5"),
                           QStringLiteral("75"),
                           QStringLiteral("定電圧・インバータ"),
                           Text(FormatFactor(state.SpectrumFactors.Water)),
                           Text(FormatFactor(state.SpectrumFactors.Skin)),
                           Text(FormatFactor(10 * state.Hvl)),
                           Text(FormatEnergy(state.EffectiveEnergy))};
        std::vector<double> lefts;
        for (const QString& value : values) {
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&](const PdfWord& w) { return w.Text == value; });
            QVERIFY2(found != words.end(), qPrintable(value + " is not a word of the page"));
            lefts.push_back(found->Left);
        }
        const auto [least, most] = std::minmax_element(lefts.begin(), lefts.end());
        QVERIFY2(*most - *least < 0.5, qPrintable(QString::number(*most - *least)));
    }

    // The notes given last are offered again for the next report, in this run only; a
    // cancelled notes dialog saves nothing and asks for no file.
    void notesAreKeptForTheNextReport()
    {
        Calculate(Default);
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("report.pdf"));
        notesAnswer = HospitalNotes;
        form1->SaveReport();
        notesAnswer.reset();
        form1->SaveReport();
        QCOMPARE(notesOffered.size(), std::size_t{2});
        QCOMPARE(notesOffered[1].Facility, HospitalNotes.Facility);
        QCOMPARE(notesOffered[1].Comment, HospitalNotes.Comment);
        QCOMPARE(proposedNames.size(), std::size_t{1}); // the cancelled one asked for no file
        form1->PrintReport();
        QCOMPARE(notesOffered.size(), std::size_t{3});
        QCOMPARE(notesOffered[2].Unit, HospitalNotes.Unit);
        // A new run starts with none.
        CloseForm1();
        QVERIFY(OpenForm1());
        Calculate(Default);
        form1->SaveReport();
        QCOMPARE(notesOffered.back().Facility, QString());
    }

    // The longest notes the fields take still leave the report on one page, the comment whole.
    void longestNotesKeepTheReportOnOnePage()
    {
        Calculate(Setting{{"12", "2.5", "1.0", "0.1", "150"}, 3});
        ReportNotes notes;
        for (const ReportNoteField& field : ReportNoteFields())
            notes.*field.Member = QString(field.MaxLength, QChar(u'測'));
        notesAnswer = notes;
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("report.pdf"));
        form1->SaveReport();
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QCOMPARE(PdfPageCount(answerPath), 1);
        const QString squeezed = Squeezed(PdfText(answerPath));
        QVERIFY(squeezed.contains(notes.Comment));
        QVERIFY(squeezed.contains(QStringLiteral("計算方法の文献")));
    }

    // A comparison in the report: 80 kV calculated, Ctrl+G, Ctrl+K, then 0.1 mm Cu calculated,
    // then Ctrl+S. The second page holds both beams' first HVLs and total filtration, the longest
    // notes and a fit note on the first, and no word of either page lies outside it.
    void reportComparesThePinnedBeams()
    {
        const Setting without{{"12", "2.5", "1.0", "0", "80"}, 1};
        const Setting withCopper{{"12", "2.5", "1.0", "0.1", "80"}, 1};
        Calculate(without);
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        QTest::keyClick(form1.get(), Qt::Key_G, Qt::ControlModifier);
        SpectrumWindow* spectrum = form1->SpectrumView();
        QVERIFY(spectrum != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(spectrum));
        QTest::keyClick(spectrum, Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(spectrum->Pins().size(), std::size_t{1});
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        Calculate(withCopper);
        ReportNotes notes;
        for (const ReportNoteField& field : ReportNoteFields())
            notes.*field.Member = QString(field.MaxLength, QChar(u'測'));
        notesAnswer = notes;
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("comparison.pdf"));
        QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QFile::copy(answerPath, QStringLiteral(KERMACF_SCREENSHOT_DIR "/report-comparison.pdf"));
        QCOMPARE(PdfPageCount(answerPath), 2);
        const QString second = Squeezed(RunPdfTool(
            QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", "-layout", answerPath, "-"}));
        QVERIFY(second.contains(QStringLiteral("総ろ過(mmAl)")));
        const CalculationRecord* record = form1->LastCalculation();
        const CalculationRecord* pinned = spectrum->Pins()[0].Record.get();
        for (const CalculationRecord* beam : {record, pinned}) {
            for (const double value :
                 {beam->State.Hvl * 10, *beam->Descriptors.Filtration.TotalMm(),
                  *beam->Descriptors.HvlCuMm})
                QVERIFY2(second.contains(QString::fromStdString(FormatFactor(value))),
                         qPrintable(QString::fromStdString(FormatFactor(value))));
        }
        // Every word inside its page, by the boxes pdftotext gives them.
        int words = 0;
        const QString outside = WordsOutsideTheirPage(answerPath, 1, &words);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QVERIFY(words > 100);
    }

    // The most the comparison holds: four pinned beams of the longest settings, each fitted to a
    // measured HVL with a measured second HVL, so that the table has every row and wraps its
    // cells. Every row reaches the page, the last one included, inside it; in English too,
    // whose captions are longer.
    void reportComparisonKeepsEveryRowOfFourPins_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("rows");
        QTest::addRow("Japanese") << false
                                  << QStringList{"比較4", "実測HVL2(mmAl)", "HVL2の差",
                                                 "総ろ過(mmAl)", "皮膚組織吸収線量CF"};
        QTest::addRow("English") << true
                                 << QStringList{"Pin4", "SkinabsorbeddoseCF", "Totalfiltration"};
    }
    void reportComparisonKeepsEveryRowOfFourPins()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, rows);
        PinFourOfTheLongestSetting();
        if (QTest::currentTestFailed())
            return;
        if (english)
            SetLanguage(Language::English);
        notesAnswer = HospitalNotes;
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("four.pdf"));
        form1->SaveReport();
        SetLanguage(Language::Japanese);
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString second = Squeezed(RunPdfTool(
            QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", "-layout", answerPath, "-"}));
        for (const QString& row : rows)
            QVERIFY2(second.contains(row, Qt::CaseInsensitive), qPrintable(row + u'\n' + second));
    }

    // The report of the fullest first page (a fit with a measured second HVL, the notes filled
    // in) printed on other paper: narrower paper gets A4's layout drawn smaller, shorter paper
    // what does not fit on further pages, the plot whole on the page of its heading and the
    // reference under it; every word stays inside its page and clear of the next. Paper too
    // narrow is refused, saying what would do, before anything is printed.
    void reportFitsThePaperOrIsRefused_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("size");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("pages"); // 0: refused
        QTest::addRow("A4 portrait") << QPageSize::A4 << QPageLayout::Portrait << false << 1;
        QTest::addRow("A4 portrait in English")
            << QPageSize::A4 << QPageLayout::Portrait << true << 1;
        QTest::addRow("Letter portrait")
            << QPageSize::Letter << QPageLayout::Portrait << false << 1;
        QTest::addRow("A5 portrait") << QPageSize::A5 << QPageLayout::Portrait << false << 1;
        QTest::addRow("A5 landscape") << QPageSize::A5 << QPageLayout::Landscape << false << 3;
        QTest::addRow("A5 landscape in English")
            << QPageSize::A5 << QPageLayout::Landscape << true << 3;
        QTest::addRow("A4 landscape") << QPageSize::A4 << QPageLayout::Landscape << false << 2;
        QTest::addRow("A6 portrait refused")
            << QPageSize::A6 << QPageLayout::Portrait << false << 0;
    }
    void reportFitsThePaperOrIsRefused()
    {
        QFETCH(QPageSize::PageSizeId, size);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(bool, english);
        QFETCH(int, pages);
        const Setting longest{{"12.345678", "2.405123", "1.234567", "0.123456", "149.5"}, 3};
        Calculate(longest);
        QVERIFY(form1->FitMeasuredHvl(QStringLiteral("8.4321"), QStringLiteral("11.5")));
        if (english)
            SetLanguage(Language::English);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("paper.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        PrepareReportPrinter(printer, *form1->LastCalculation());
        PrintIntoPdf(printer, path, size, orientation);
        const FileWriteResult printed = PrintReportPage(printer, *form1->LastCalculation(),
                                                        form1->CoefficientFile(), HospitalNotes);
        SetLanguage(Language::Japanese);
        if (pages == 0) {
            QVERIFY(!printed.Ok);
            QVERIFY2(printed.Reason.contains(QStringLiteral("幅が 75 mm")),
                     qPrintable(printed.Reason));
            QVERIFY2(printed.Reason.contains(QStringLiteral("108 mm 以上の用紙 (A5 縦")),
                     qPrintable(printed.Reason));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QVERIFY2(printed.Ok, qPrintable(printed.Reason));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QCOMPARE(PdfPageCount(path), pages);
        int words = 0;
        const QString outside = WordsOutsideTheirPage(path, 1, &words);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QVERIFY(words > 200);
        // Every name ends before its value, in English too.
        const QString overlapping = OverlappingWords(path);
        QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping));
        const QString plotHeading = english ? QStringLiteral("X-rayspectrum")
                                            : QStringLiteral("Ｘ線スペクトル(固有フィルタ");
        const QString reference =
            english ? QStringLiteral("Themethodofcalculation") : QStringLiteral("計算方法の文献");
        const QString last =
            Squeezed(RunPdfTool(QStringLiteral("pdftotext"), {"-f", QString::number(pages), "-l",
                                                              QString::number(pages), path, "-"}));
        QVERIFY2(last.contains(plotHeading) && last.contains(reference), qPrintable(last));
        // In English the heading, the conventional values' note and the second HVL's note are
        // the windows' English.
        if (english) {
            const QString first = Squeezed(PdfText(path));
            for (const QString& has : {QStringLiteral("ConversionfactorsfromprimaryX-rayairkerma"),
                                       QStringLiteral("Thesefactorsrepresent"),
                                       QStringLiteral("spectrumspansawiderange"),
                                       QStringLiteral("ThemeasuredHVL2differsfromthemodel's")})
                QVERIFY2(first.contains(has), qPrintable(has + u'\n' + first));
        }
    }

    // Printed on paper shorter than A4 at A4's width or wider (A5 portrait draws A4's page
    // smaller), the comparison table of four pinned beams goes on over further pages under its
    // header again: its last rows are there, and every word stays inside its page.
    void comparisonTableGoesOnOverFurtherPages_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("size");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<bool>("english");
        QTest::addRow("A4 landscape") << QPageSize::A4 << QPageLayout::Landscape << false;
        QTest::addRow("A5 landscape") << QPageSize::A5 << QPageLayout::Landscape << false;
        QTest::addRow("A4 landscape, English") << QPageSize::A4 << QPageLayout::Landscape << true;
    }
    void comparisonTableGoesOnOverFurtherPages()
    {
        QFETCH(QPageSize::PageSizeId, size);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(bool, english);
        PinFourOfTheLongestSetting();
        if (QTest::currentTestFailed())
            return;
        if (english)
            SetLanguage(Language::English);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("small.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        PrepareReportPrinter(printer, *form1->LastCalculation());
        PrintIntoPdf(printer, path, size, orientation);
        const bool printed =
            PrintReportPage(printer, *form1->LastCalculation(), form1->CoefficientFile(),
                            HospitalNotes, form1->SpectrumView()->Pins())
                .Ok;
        SetLanguage(Language::Japanese);
        QVERIFY(printed);
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const int pages = PdfPageCount(path);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString rest =
            Squeezed(RunPdfTool(QStringLiteral("pdftotext"), {"-f", "2", path, "-"}));
        const QStringList rows =
            english
                ? QStringList{"MeasuredHVL2(mmAl)", "Totalfiltration(mmAl)", "Targetangle(degrees)",
                              "Skinabsorbeddose"}
                : QStringList{"実測HVL2(mmAl)", "HVL2の差", "総ろ過(mmAl)", "皮膚組織吸収線量CF"};
        for (const QString& row : rows)
            QVERIFY2(rest.contains(row, Qt::CaseInsensitive), qPrintable(row + u'\n' + rest));
        // In English the table holds no Japanese word: its rows, units and beams are English.
        if (english) {
            static const QRegularExpression japanese(
                QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]+"));
            const QRegularExpressionMatch found = japanese.match(rest);
            QVERIFY2(!found.hasMatch(), qPrintable(found.captured() + u'\n' + rest));
        }
        // Each page of the table names the beams above its rows.
        const QString last =
            Squeezed(RunPdfTool(QStringLiteral("pdftotext"), {"-f", QString::number(pages), "-l",
                                                              QString::number(pages), path, "-"}));
        QVERIFY2(last.contains(english ? QStringLiteral("Pin4") : QStringLiteral("比較4")),
                 qPrintable(last));
        const QString outside = WordsOutsideTheirPage(path, 2);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // 印刷... prints the same page through the print dialog (here, to a PDF file).
    void printsTheSamePage()
    {
        Calculate(Default);
        QTemporaryDir folder;
        notesAnswer = HospitalNotes;
        printPath.clear(); // the print dialog cancelled: nothing printed, no message
        QTest::keyClick(form1.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(notesOffered.size(), std::size_t{1});
        QVERIFY(messages.empty());

        printPath = folder.filePath(QStringLiteral("printed.pdf"));
        QTest::keyClick(form1.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(printPath));
        QVERIFY(messages.empty());
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QCOMPARE(PdfPageCount(printPath), 1);
        QVERIFY(RunPdfTool("pdfinfo", {printPath}).contains(QStringLiteral("(A4)")));
        const QString text = PdfText(printPath);
        QCOMPARE(MisreadCharacters(text), QString());
        const QString squeezed = Squeezed(text);
        for (const QString& line :
             {HospitalNotes.Facility, HospitalNotes.Operator, Caption(Form1Controls(), "Label21"),
              LabelText(form1.get(), "Label68"), LabelText(form1.get(), "Label70")})
            QVERIFY2(squeezed.contains(Squeezed(line)), qPrintable(line));
    }

    // With no printer installed (a Windows that has none), 印刷... says so first, before asking
    // for the notes, which would be typed for nothing.
    void noPrinterIsSaidBeforeTheNotes()
    {
        Calculate(Default);
        form1->SetPrinterPresence([] { return false; });
        notesAnswer = HospitalNotes;
        printPath = QStringLiteral("never.pdf");
        QTest::keyClick(form1.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(notesOffered.empty());
        QCOMPARE(messages.size(), std::size_t{1});
        QVERIFY2(messages.front().Text.contains(QStringLiteral("プリンターが登録されていません")),
                 qPrintable(messages.front().Text));
        QVERIFY(!QFileInfo::exists(printPath));
    }

    // The notes dialog itself: the first field has the focus, Tab goes through the fields,
    // Enter accepts and goes on to the file dialog, Esc cancels and changes nothing.
    void notesDialogGoesOnWithEnter()
    {
        Calculate(Default);
        form1->SetReportNotesAsker(AskReportNotes);
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("report.pdf"));
        QStringList focused;
        WhenModalDialogOpens(this, [&focused](QWidget* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            for (int field = 0; field < 4; ++field) {
                QWidget* edit = dialog->focusWidget();
                focused << edit->objectName();
                QTest::keyClicks(edit, QStringLiteral("Room %1 ").arg(field));
                if (field < 3)
                    QTest::keyClick(edit, Qt::Key_Tab);
            }
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(form1.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(focused, QStringList({"施設", "装置/室", "測定者", "コメント"}));
        QCOMPARE(proposedNames.size(), std::size_t{1});
        QVERIFY(QFileInfo::exists(answerPath));
        QCOMPARE(form1->Notes().Facility, QStringLiteral("Room 0")); // without the blank at its end
        QCOMPARE(form1->Notes().Comment, QStringLiteral("Room 3"));

        // Offered again, and Esc leaves them as they were and asks for no file.
        QString offered;
        WhenModalDialogOpens(this, [&offered](QWidget* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* edit = qobject_cast<QLineEdit*>(dialog->focusWidget());
            offered = edit->text();
            edit->setText(QStringLiteral("changed"));
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        form1->SaveReport();
        QCOMPARE(offered, QStringLiteral("Room 0"));
        QCOMPARE(form1->Notes().Facility, QStringLiteral("Room 0"));
        QCOMPARE(proposedNames.size(), std::size_t{1});
    }

    void notesStandOnOneLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("onPage");
        QTest::newRow("a pasted line break") << "第1撮影室\n東棟"
                                             << "第1撮影室 東棟";
        QTest::newRow("a tab and blanks at the ends") << "  X線\t室 "
                                                      << "X線 室";
        QTest::newRow("a Unicode line separator") << "A\u2028B"
                                                  << "A B";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void notesStandOnOneLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, onPage);
        QCOMPARE(NoteOnOneLine(typed), onPage);
    }

    void reportThatCannotBeWritten()
    {
        Calculate(Default);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("no such folder/report.pdf"));
        QVERIFY(!form1->WriteReport(path));
        QCOMPARE(messages.size(), std::size_t{1});
        // The path with the system's folder separator (backslashes on Windows).
        QVERIFY2(messages[0].Text.contains(QDir::toNativeSeparators(path)),
                 qPrintable(messages[0].Text));
        QVERIFY(!QFileInfo::exists(path));
    }

    void reportOnFailingFileSystems_data()
    {
        QTest::addColumn<FileSystemFault>("fault");
        for (const FileSystemFault fault :
             {FileSystemFault::FileSizeLimit, FileSystemFault::FullDisk})
            QTest::newRow(FaultName(fault)) << fault;
    }

    // A file system that takes only the first kilobytes of the report: one message with the
    // path and the file system's reason, and the earlier report of the name as it was.
    void reportOnFailingFileSystems()
    {
        QFETCH(FileSystemFault, fault);
        Calculate(Default);
        QTemporaryDir plain;
        const QString whole = plain.filePath(QStringLiteral("whole.pdf"));
        QVERIFY(form1->WriteReport(whole));
        bool skipped = false;
        const QString failure = SavesCutShort(
            fault, QFileInfo(whole).size(),
            [&](const QString& path) {
                messages.clear();
                if (form1->WriteReport(path))
                    return QStringList{QStringLiteral("(written)")};
                return MessageTexts();
            },
            skipped);
        if (skipped)
            QSKIP(qPrintable(failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void printToFileOnFailingFileSystems_data() { reportOnFailingFileSystems_data(); }

    // Printing to a PDF file from the print dialog is a save as well: whole or not at all, the
    // earlier file of the name kept, the file system's reason in the message.
    void printToFileOnFailingFileSystems()
    {
        QFETCH(FileSystemFault, fault);
        Calculate(Default);
        QTemporaryDir plain;
        printPath = plain.filePath(QStringLiteral("whole.pdf"));
        form1->PrintReport();
        QVERIFY(QFileInfo::exists(printPath));
        bool skipped = false;
        const QString failure = SavesCutShort(
            fault, QFileInfo(printPath).size(),
            [&](const QString& path) {
                messages.clear();
                printPath = path;
                form1->PrintReport();
                return MessageTexts();
            },
            skipped);
        if (skipped)
            QSKIP(qPrintable(failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cancelledReportWritesNothing()
    {
        Calculate(Default);
        answerPath.clear();
        form1->SaveReport();
        QCOMPARE(proposedNames.size(), std::size_t{1});
        QVERIFY(messages.empty());
    }

    // The save dialogs start in the documents folder, not in the working folder (for a program
    // started from a menu, its install folder); then in the folder chosen last, in both windows.
    void saveDialogsProposeTheDocumentsFolderThenTheLastOne()
    {
        QTemporaryDir home;
        QTemporaryDir working;
        const QString documents = home.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents));
#ifndef _WIN32
        const QByteArray homeBefore = qgetenv("HOME");
        const QByteArray configBefore = qgetenv("XDG_CONFIG_HOME");
        // Where the desktop looks for the documents folder: $HOME/Documents unless the user
        // directories file in the configuration folder names another.
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        const QString expected = documents;
#else
        const QString expected =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        CloseForm1();
        QVERIFY(OpenForm1()); // a new run remembers no folder
        Calculate(Default);

        answerPath.clear(); // a cancelled dialog leaves the proposal as it was
        form1->SaveReport();
        QCOMPARE(QFileInfo(proposedPaths.back()).absolutePath(), QDir(expected).absolutePath());
        form1->SaveReport();
        QCOMPARE(QFileInfo(proposedPaths.back()).absolutePath(), QDir(expected).absolutePath());

        QTemporaryDir chosen;
        answerPath = chosen.filePath(QStringLiteral("report.pdf"));
        form1->SaveReport();
        QVERIFY(QFileInfo::exists(answerPath));
        form1->SaveReport();
        QCOMPARE(proposedPaths.back(),
                 chosen.filePath(QStringLiteral("kermacf_75kV_CP_2.5Al_1Al_0Cu.pdf")));
        // The spectrum window proposes the same folder.
        answerPath.clear();
        form1->ShowSpectrum();
        QTest::mouseClick(Find<QPushButton>(form1->SpectrumView(), "SaveCsv"), Qt::LeftButton);
        QCOMPARE(QFileInfo(proposedPaths.back()).absolutePath(),
                 QDir(chosen.path()).absolutePath());
        for (const QString& path : proposedPaths)
            QVERIFY2(!path.startsWith(working.path()), qPrintable(path));
        QVERIFY(QDir::setCurrent(before));
#ifndef _WIN32
        qputenv("HOME", homeBefore);
        if (configBefore.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configBefore);
#endif
    }

    void reportFileNames_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("name");
        QTest::newRow("default") << Default << "kermacf_75kV_CP_2.5Al_1Al_0Cu.pdf";
        QTest::newRow("three-phase with copper") << Setting{{"12", "3", "0", "0.25", "100.5"}, 2}
                                                 << "kermacf_100.5kV_3P12_3Al_0Al_0.25Cu.pdf";
        QTest::newRow("single-phase")
            << Setting{{"12", "2", "1", "0", "60"}, 3} << "kermacf_60kV_1PFW_2Al_1Al_0Cu.pdf";
    }

    void reportFileNames()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, name);
        QCOMPARE(ReportFileName(Calculated(setting).Parameters), name);
    }

    // The report of a 100 kV calculation, and its page as an image, for review; with
    // KERMACF_UPDATE_DOC_IMAGES set, the image for the README too.
    void reportForReview()
    {
        Calculate(Setting{{"12", "2.5", "1.0", "0", "100"}, 1});
        QStringList folders{QStringLiteral(KERMACF_SCREENSHOT_DIR)};
        if (qEnvironmentVariableIsSet("KERMACF_UPDATE_DOC_IMAGES"))
            folders << QStringLiteral(KERMACF_DOC_IMAGES_DIR);
        for (const QString& folder : folders) {
            QDir().mkpath(folder);
            const QString pdf = QStringLiteral(KERMACF_SCREENSHOT_DIR "/report.pdf");
            QVERIFY(form1->WriteReport(pdf));
            KERMACF_SKIP_READING_PDF_ON_WINDOWS();
            RunPdfTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                        QStringLiteral("-singlefile"), pdf, folder + QStringLiteral("/report")});
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/report.png")));
        }
    }

    // The menu as a right click on the main window opens it, for review; with
    // KERMACF_UPDATE_DOC_IMAGES set, for the README too.
    void menuForReview()
    {
        Calculate(Default);
        QImage shot;
        QTimer::singleShot(100, this, [&shot] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<QMenu*>(top); menu != nullptr && menu->isVisible()) {
                    shot = menu->grab().toImage();
                    menu->close();
                }
        });
        const QPoint at(300, 420);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, form1->mapToGlobal(at));
        QApplication::sendEvent(form1.get(), &click);
        QVERIFY(!shot.isNull());
        QStringList folders{QStringLiteral(KERMACF_SCREENSHOT_DIR)};
        if (qEnvironmentVariableIsSet("KERMACF_UPDATE_DOC_IMAGES"))
            folders << QStringLiteral(KERMACF_DOC_IMAGES_DIR);
        for (const QString& folder : folders) {
            QDir().mkpath(folder);
            QVERIFY(shot.save(folder + QStringLiteral("/menu.png")));
        }
    }

    void aboutBox()
    {
        Action("ShowAbout")->trigger();
        QCOMPARE(informed.size(), std::size_t{1});
        QCOMPARE(informed[0].Title, QStringLiteral("バージョン情報"));
        const QString text = informed[0].Text;
        for (const QString& piece :
             {QStringLiteral("kermacf "), QStringLiteral("Att_coeff2023.dat"),
              QStringLiteral("SHA-256"), QString::fromStdString(form1->CoefficientFile().Sha256),
              QStringLiteral("MIT"), QStringLiteral("Tucker"), QStringLiteral("Med. Phys. 18"),
              QString::fromUtf8(ProgramVersion.data(), ProgramVersion.size()),
              QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())),
              QStringLiteral("LGPL-3.0-only")})
            QVERIFY2(text.contains(piece), qPrintable(piece));
        // kermacf's licence comes before the toolkit's.
        QVERIFY(text.indexOf(QStringLiteral("SPDX: MIT")) < text.indexOf(QStringLiteral("LGPL")));
        QVERIFY(messages.empty());
    }
};

QTEST_MAIN(Form1MenuTest)
#include "form1_menu_test.moc"
