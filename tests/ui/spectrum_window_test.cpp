// SPDX-License-Identifier: MIT
// The spectrum window: opened from the menu, it follows every calculation, is cleared by a
// refused one, shows the K lines and the two energies, switches the second curve, closes with Esc
// and saves the plot as PNG and PDF and the numbers as the batch tool's --spectrum CSV.
#include "windows/spectrum_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "data/energy_grid.h"
#include "factors/display_format.h"
#include "look/fonts.h"
#include "look/look.h"
#include "model/beam_descriptors.h"
#include "model/spectrum_table.h"
#include "number_format.h"
#include "plot/pinned_curves.h"
#include "plot/plot.h"
#include "plot/plot_output.h"
#include "plot/spectrum_plot.h"
#include "ui/failing_file_systems.h"
#include "ui/pdf_reading.h"
#include "ui/ui_test_support.h"

Q_DECLARE_METATYPE(kermacf::test::Setting)
Q_DECLARE_METATYPE(kermacf::test::FileSystemFault)

using namespace kermacf;
using namespace kermacf::test;

namespace {

const Setting Default{{"12", "2.5", "1.0", "0", "75"}, 1};
const Setting At100kV{{"12", "2.5", "1.0", "0", "100"}, 1};
const Setting At60kV{{"12", "2.5", "1.0", "0", "60"}, 3};
const Setting Refused{{"12", "2.5", "1.0", "0", "200"}, 1};

double ValueAt(const PlotCurve& curve, double energyKeV)
{
    for (const QPointF& p : curve.Points)
        if (std::abs(p.x() - energyKeV) < 1e-9)
            return p.y();
    qFatal("no point at %g keV", energyKeV);
}

} // namespace

class SpectrumWindowTest : public Form1Fixture
{
    Q_OBJECT

    SpectrumWindow* OpenSpectrum()
    {
        // The keys belong to the active window, as the user's click on it makes it.
        form1->activateWindow();
        if (!QTest::qWaitForWindowActive(form1.get()))
            qFatal("the main window cannot be made active");
        QTest::keyClick(form1.get(), Qt::Key_G, Qt::ControlModifier);
        SpectrumWindow* window = form1->SpectrumView();
        if (window == nullptr || !QTest::qWaitForWindowExposed(window))
            qFatal("Ctrl+G opened no spectrum window");
        return window;
    }

    const PlotData& Plot(const SpectrumWindow& window) const { return window.Plot().Data(); }

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void nothingBeforeACalculation()
    {
        QTest::keyClick(form1.get(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(form1->SpectrumView() == nullptr);
    }

    void followsEveryCalculation()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        QVERIFY(window->windowTitle().contains(QStringLiteral("75 kV")));
        QVERIFY(window->windowTitle().contains(QStringLiteral("定電圧・インバータ")));
        QCOMPARE(Plot(*window).Curves.size(), std::size_t{2});
        QCOMPARE(Plot(*window).Curves[PhotonFluenceCurve].Points.size(), std::size_t{150});
        // The window is modeless: the main window calculates again while it is shown.
        Calculate(At100kV);
        QVERIFY(window->isVisible());
        QVERIFY(window->windowTitle().contains(QStringLiteral("100 kV")));
        QCOMPARE(Plot(*window).XHigh, 100.0);
        QCOMPARE(Plot(*window).Curves[KermaWeightCurve].Points.size(), std::size_t{200});
        // The curves are the core's own numbers for the setting.
        const SpectrumTable& table = *form1->LastCalculation()->Spectrum;
        QCOMPARE(ValueAt(Plot(*window).Curves[KermaWeightCurve], 50.0),
                 table[99][static_cast<int>(SpectrumColumn::KermaWeight)]);
    }

    void clearedByARefusedCalculation()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        Calculate(Refused);
        QVERIFY(window->isVisible());
        QVERIFY(!window->HasRecord());
        QVERIFY(Plot(*window).Curves.empty());
        QVERIFY(Plot(*window).Markers.empty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Ｘ線スペクトル"));
        for (const char* name : {"SavePng", "SavePdf", "SaveCsv"})
            QVERIFY(!Find<QPushButton>(window, name)->isEnabled());
        QVERIFY(!window->SaveCsv(QDir::temp().filePath(QStringLiteral("never.csv"))));
        Calculate(Default);
        QVERIFY(window->HasRecord());
        QCOMPARE(Plot(*window).Curves.size(), std::size_t{2});
    }

    void kLinesAndMarkers_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<bool>("lines");
        QTest::newRow("100 kV shows the tungsten K lines") << At100kV << true;
        QTest::newRow("60 kV lies below the K edge") << At60kV << false;
    }

    void kLinesAndMarkers()
    {
        QFETCH(Setting, setting);
        QFETCH(bool, lines);
        Calculate(setting);
        const PlotData& plot = Plot(*OpenSpectrum());
        QStringList peaks;
        for (const PlotPeakLabel& peak : plot.PeakLabels)
            peaks << peak.Text + QStringLiteral(" at ") + QString::number(peak.X);
        QCOMPARE(peaks, lines ? QStringList({"W Kα at 59.5", "W Kβ at 67"}) : QStringList());
        if (lines) {
            // K alpha 1 stands one bin wide above the continuum on both sides.
            const PlotCurve& fluence = plot.Curves[PhotonFluenceCurve];
            QVERIFY(ValueAt(fluence, 59.5) > 1.5 * ValueAt(fluence, 59.0));
            QVERIFY(ValueAt(fluence, 59.5) > 1.5 * ValueAt(fluence, 60.0));
        }
        const CalculationRecord& record = *form1->LastCalculation();
        QCOMPARE(plot.Markers.size(), std::size_t{2});
        QCOMPARE(plot.Markers[0].X, record.State.EffectiveEnergy);
        QVERIFY(plot.Markers[0].Text.contains(QStringLiteral("実効エネルギー")));
        QCOMPARE(plot.Markers[1].X, *record.MeanEnergyKeV);
        QVERIFY(plot.Markers[1].Text.contains(QStringLiteral("平均エネルギー")));
        // The mean photon energy of a filtered beam lies between a few keV and the peak voltage.
        QVERIFY(plot.Markers[1].X > 10.0 &&
                plot.Markers[1].X < record.State.Parameters.TubeVoltage);
    }

    // The Japanese titles, legend and labels are drawn in the main window's face, with glyphs.
    void plotTextInTheWindowsFont()
    {
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        const QFont font = window->Plot().font();
        QCOMPARE(QFontInfo(font).family(), QFontInfo(form1->font()).family());
        QCOMPARE(font.pixelSize(), form1->font().pixelSize());
        const PlotData& plot = Plot(*window);
        QStringList texts{plot.XTitle, plot.YTitle, plot.EmptyText};
        for (const PlotCurve& curve : plot.Curves)
            texts << curve.Name;
        for (const PlotMarker& marker : plot.Markers)
            texts << marker.Text;
        for (const PlotPeakLabel& peak : plot.PeakLabels)
            texts << peak.Text;
        const QFontMetrics metrics(font);
        for (const QString& text : texts)
            for (const QChar c : text)
                if (!c.isSpace())
                    QVERIFY2(metrics.inFont(c), qPrintable(text + ": " + c));
    }

    void secondCurveIsSelectable()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        auto* kerma = Find<QCheckBox>(window, "ShowKermaWeights");
        auto* fluence = Find<QCheckBox>(window, "ShowPhotonFluence");
        QVERIFY(fluence->isChecked() && !kerma->isChecked());
        QVERIFY(Plot(*window).Curves[PhotonFluenceCurve].Visible);
        QVERIFY(!Plot(*window).Curves[KermaWeightCurve].Visible);
        QTest::mouseClick(kerma, Qt::LeftButton, {}, QPoint(4, kerma->height() / 2));
        QVERIFY(Plot(*window).Curves[KermaWeightCurve].Visible);
        // The choice stays for the next calculation.
        Calculate(At100kV);
        QVERIFY(Plot(*window).Curves[KermaWeightCurve].Visible);
    }

    void closesWithEscAndReopensOnTheLatest()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        Calculate(At100kV);
        QCOMPARE(OpenSpectrum(), window);
        QVERIFY(window->windowTitle().contains(QStringLiteral("100 kV")));
        window->close(); // the close box
        QVERIFY(!window->isVisible());
    }

    void closedWithTheProgram()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        QVERIFY(form1->close());
        QVERIFY(!window->isVisible());
    }

    void savesPngAndPdf()
    {
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("spectrum.png"));
        QTest::mouseClick(Find<QPushButton>(window, "SavePng"), Qt::LeftButton);
        QCOMPARE(proposedNames.back(),
                 QStringLiteral("kermacf_spectrum_100kV_CP_2.5Al_1Al_0Cu.png"));
        const QImage image(answerPath);
        QCOMPARE(image.size(), QSize(1600, 1000));

        answerPath = folder.filePath(QStringLiteral("spectrum.pdf"));
        QTest::mouseClick(Find<QPushButton>(window, "SavePdf"), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QCOMPARE(PdfPageCount(answerPath), 1);
        // The PDF holds its texts as text: the axis titles with their units, every tick label
        // of the energy axis and the markers' energies.
        const QString text = PdfText(answerPath);
        for (const QString& piece : {QStringLiteral("(keV)"), QStringLiteral("100 kV"),
                                     QStringLiteral("0.5 keV"), QStringLiteral("W K")})
            QVERIFY2(text.contains(piece), qPrintable(piece));
        for (int tick = 0; tick <= 100; tick += 20)
            QVERIFY2(text.contains(QString::number(tick)), qPrintable(QString::number(tick)));
        const QString effective =
            QString::fromStdString(FormatEnergy(form1->LastCalculation()->State.EffectiveEnergy));
        QVERIFY2(text.contains(effective), qPrintable(effective));
        // The Japanese text comes back as written: the title with the setting, the axis titles,
        // the curves' and the markers' names.
        QCOMPARE(MisreadCharacters(text), QString());
        const PlotData& plot = Plot(*window);
        for (const QString& line : {window->windowTitle(), plot.XTitle, plot.YTitle,
                                    PhotonFluenceName(), plot.Markers.front().Text})
            QVERIFY2(Squeezed(text).contains(Squeezed(line)), qPrintable(line));
        QVERIFY(messages.empty());
    }

    void savesThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("PNG") << "SavePng";
        QTest::newRow("PDF") << "SavePdf";
        QTest::newRow("CSV") << "SaveCsv";
    }

    // A folder that does not exist: one message naming the path, and no file left behind.
    void savesThatCannotBeWritten()
    {
        QFETCH(QString, button);
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("no such folder/spectrum"));
        QTest::mouseClick(Find<QPushButton>(window, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(messages.size(), std::size_t{1});
        // The path with the system's folder separator (backslashes on Windows).
        QVERIFY2(messages[0].Text.contains(QDir::toNativeSeparators(answerPath)),
                 qPrintable(messages[0].Text));
        QVERIFY(!QFileInfo::exists(answerPath));
    }

    void savesOnFailingFileSystems_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<FileSystemFault>("fault");
        for (const char* button : {"SavePng", "SavePdf", "SaveCsv"})
            for (const FileSystemFault fault :
                 {FileSystemFault::FileSizeLimit, FileSystemFault::FullDisk})
                QTest::addRow("%s, %s", button, FaultName(fault)) << button << fault;
    }

    // A file system that takes only the first kilobytes: one message with the path and the file
    // system's reason, and the earlier file of the name as it was, with nothing beside it.
    void savesOnFailingFileSystems()
    {
        QFETCH(QString, button);
        QFETCH(FileSystemFault, fault);
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        QPushButton* save = Find<QPushButton>(window, qPrintable(button));
        QTemporaryDir plain;
        answerPath = plain.filePath(QStringLiteral("whole"));
        QTest::mouseClick(save, Qt::LeftButton);
        const qint64 whole = QFileInfo(answerPath).size();
        QVERIFY(whole > FailingFolder::BlockBytes);
        bool skipped = false;
        const QString failure = SavesCutShort(
            fault, whole,
            [&](const QString& path) {
                messages.clear();
                answerPath = path;
                QTest::mouseClick(save, Qt::LeftButton);
                return MessageTexts();
            },
            skipped);
        if (skipped)
            QSKIP(qPrintable(failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The table under the plot: a row for the beam, labelled by its setting, with every
    // descriptor from the core's own steps for the same setting and the unit in its column's
    // header; a refused calculation empties it.
    void showsTheBeamsDescriptors()
    {
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        CalculationState state = Calculated(At100kV);
        const BeamDescriptors d = DescribeBeam(state);
        QVERIFY(d.Hvl2Mm && d.HomogeneityCoefficient && d.MeanEnergyKeV && d.HvlCuMm);
        const QStringList expected{FromStd(FormatFactor(state.Hvl * 10)),
                                   FromStd(FormatFactor(*d.Hvl2Mm)),
                                   FromStd(FormatFactor(*d.HomogeneityCoefficient)),
                                   FromStd(FormatEnergy(state.EffectiveEnergy)),
                                   FromStd(FormatEnergy(*d.MeanEnergyKeV)),
                                   FromStd(FormatFactor(*d.HvlCuMm)),
                                   FromStd(FormatFactor(*d.Filtration.TotalMm())),
                                   FromStd(FormatFactor(*d.Filtration.CopperEquivalentMm)),
                                   FromStd(FormatFactor(state.SpectrumFactors.Water)),
                                   FromStd(FormatFactor(state.SpectrumFactors.SoftTissue)),
                                   FromStd(FormatFactor(state.SpectrumFactors.Skin))};
        const auto* table = Find<QTableWidget>(window, "BeamDescriptors");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), int(expected.size()));
        QStringList shown;
        for (int k = 0; k < table->columnCount(); ++k)
            shown << table->item(0, k)->text();
        QCOMPARE(shown, expected);
        QVERIFY(table->verticalHeaderItem(0)->text().contains(QStringLiteral("100 kV")));
        QCOMPARE(table->horizontalHeaderItem(0)->text(),
                 QStringLiteral("第1半価層 (HVL1)\n(mm Al)"));
        QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("第1半価層 (銅)\n(mm Cu)"));
        QCOMPARE(table->horizontalHeaderItem(6)->text(), QStringLiteral("総ろ過\n(mm Al)"));

        Calculate(Refused);
        QCOMPARE(table->rowCount(), 0);
    }

    // Every shown beam has its row: the current one and each pinned one, labelled by its
    // setting, each with its own first HVLs and total filtration; Ctrl+K pins, as its tooltip
    // says.
    void pinnedBeamsHaveTheirRows()
    {
        const Setting withCopper{{"12", "2.5", "1.0", "0.1", "80"}, 1};
        const Setting without{{"12", "2.5", "1.0", "0", "80"}, 1};
        Calculate(without);
        SpectrumWindow* window = OpenSpectrum();
        QVERIFY(
            Find<QPushButton>(window, "PinCurve")->toolTip().contains(QStringLiteral("Ctrl+K")));
        {
            // The first beam's row has room in the table under the header's lines: the table's
            // height was once taken from the header before the window was first shown, when
            // that is still 0, and no row could be seen.
            const auto* first = Find<QTableWidget>(window, "BeamDescriptors");
            QVERIFY2(
                first->viewport()->height() >= first->rowHeight(0),
                qPrintable(
                    QString("%1 < %2").arg(first->viewport()->height()).arg(first->rowHeight(0))));
        }
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        // A button's shortcut clicks it as the mouse would, after a short press shown.
        QTRY_COMPARE(window->Pins().size(), std::size_t{1});
        Calculate(withCopper);
        const auto* table = Find<QTableWidget>(window, "BeamDescriptors");
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(table->verticalHeaderItem(0)->text().startsWith(QStringLiteral("現在: 80 kV")));
        QVERIFY(table->verticalHeaderItem(0)->text().contains(QStringLiteral("Cu 0.1 mm")));
        QVERIFY(table->verticalHeaderItem(1)->text().startsWith(QStringLiteral("比較1: 80 kV")));
        QVERIFY(table->verticalHeaderItem(1)->text().contains(QStringLiteral("Cu 0 mm")));
        const Setting rows[] = {withCopper, without};
        for (int row = 0; row < 2; ++row) {
            CalculationState state = Calculated(rows[row]);
            const BeamDescriptors d = DescribeBeam(state);
            QCOMPARE(table->item(row, 0)->text(), FromStd(FormatFactor(state.Hvl * 10)));
            QCOMPARE(table->item(row, 5)->text(), FromStd(FormatFactor(*d.HvlCuMm)));
            QCOMPARE(table->item(row, 6)->text(), FromStd(FormatFactor(*d.Filtration.TotalMm())));
        }
        // The copper adds its aluminium equivalent to the total filtration.
        QVERIFY(table->item(0, 6)->text().toDouble() > table->item(1, 6)->text().toDouble() + 2);
    }

    // The legend and the peak labels stand clear of the curves and of each other, on screen, in
    // the saved image and in the report, over the settings of diagnostic beams: the W Kα label
    // and the top of its peak outside the legend, every label inside the frame and apart from
    // the others, and no visible curve under the legend.
    void legendAndLabelsStandClear_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addRow("80 kV, 3 mm Al inherent, 1 mm Al, 0.1 mm Cu, constant potential")
            << Setting{{"12", "3", "1", "0.1", "80"}, 1};
        const char* const waveforms[] = {"constant potential", "three-phase", "single-phase"};
        for (int option = 1; option <= 3; ++option)
            for (const char* kV : {"60", "80", "100", "120", "150"})
                for (const char* cu : {"0", "0.1", "0.2", "0.3"})
                    QTest::addRow("%s kV, %s mm Cu, %s", kV, cu, waveforms[option - 1])
                        << Setting{{"12", "2.5", "1.0", cu, kV}, option};
    }

    void legendAndLabelsStandClear()
    {
        QFETCH(Setting, setting);
        const CalculationRecord record = RecordCalculation(Calculated(setting));
        const struct
        {
            const char* name;
            QRectF area;
            double points;
        } outputs[] = {{"window", QRectF(0, 0, 760, 440), 9.75},
                       {"saved image", QRectF(0, 28, 800, 472), 9.75},
                       {"saved PDF", QRectF(0, 28, 800, 511), 9.75},
                       {"report", QRectF(0, 0, 680, 330), 9},
                       {"report with a longer page above", QRectF(0, 0, 680, 250), 9}};
        for (const bool kerma : {false, true})
            for (const auto& output : outputs) {
                PlotData data = SpectrumPlot(&record);
                data.Curves[KermaWeightCurve].Visible = kerma;
                const PlotGeometry g =
                    LayOutPlot(output.area, MakeFont(GothicFace, output.points), data);
                const QString where =
                    QStringLiteral("%1%2").arg(output.name, kerma ? " with kerma" : "");
                QVERIFY2(!g.Legend.isEmpty(), qPrintable(where));
                QVERIFY2(output.area.contains(g.Legend), qPrintable(where));
                QCOMPARE(g.Peaks.size(), data.PeakLabels.size());
                // Below the K edge (69.5 keV) the beam has no K lines; above it the first label
                // is the Kα one.
                QCOMPARE(g.Peaks.empty(), record.State.Parameters.TubeVoltage < 70);
                if (!g.Peaks.empty()) {
                    QVERIFY2(!g.Legend.intersects(g.Peaks[0].Label), qPrintable(where));
                    QVERIFY2(!g.Legend.contains(g.Peaks[0].Top), qPrintable(where));
                }
                for (std::size_t k = 0; k < g.Peaks.size(); ++k) {
                    QVERIFY2(g.Frame.contains(g.Peaks[k].Label), qPrintable(where));
                    QVERIFY2(!g.Legend.intersects(g.Peaks[k].Label), qPrintable(where));
                    for (std::size_t j = 0; j < k; ++j)
                        QVERIFY2(!g.Peaks[j].Label.intersects(g.Peaks[k].Label), qPrintable(where));
                }
                const auto x = [&g](double v) {
                    return g.Frame.left() + (v - g.XFirst) / (g.XLast - g.XFirst) * g.Frame.width();
                };
                const auto y = [&g](double v) {
                    return g.Frame.bottom() - v / g.YTop * g.Frame.height();
                };
                for (const PlotCurve& curve : data.Curves)
                    if (curve.Visible)
                        for (const QPointF& p : curve.Points)
                            if (x(p.x() + curve.BinWidth / 2) >= g.Legend.left() &&
                                x(p.x() - curve.BinWidth / 2) <= g.Legend.right())
                                QVERIFY2(y(p.y()) > g.Legend.bottom(),
                                         qPrintable(QStringLiteral("%1: %2 at %3 keV")
                                                        .arg(where, curve.Name)
                                                        .arg(p.x())));
            }
    }

    // Four pinned beams of the longest setting after a fit name themselves in lines wider than
    // any room beside the frame: the legend then stands above the frame, inside the area, and
    // the frame keeps the most of the width, on screen, in the saved figures and in the report.
    void aWideLegendStandsAboveTheFrame()
    {
        const Setting longest{{"12.345678", "2.405123", "1.234567", "0.123456", "149.5"}, 3};
        CalculationRecord record = RecordCalculation(Calculated(longest));
        record.MeasuredHvlMm = 8.4321;
        PlotData data = SpectrumPlot(&record);
        for (std::size_t k = 0; k < MaxPinnedCurves; ++k)
            data.Curves.push_back(PinnedPlotCurve(PinCurve(record), k));
        const struct
        {
            const char* name;
            QRectF area;
            double points;
            double leastHeight; // of the frame, over the area's; the report grows its area
        } outputs[] = {{"window", QRectF(0, 0, 760, 440), 9.75, 0.4},
                       {"saved image", QRectF(0, 28, 800, 472), 9.75, 0.4},
                       {"comparison in the report", QRectF(0, 80, 680, 360), 9, 0.3}};
        for (const auto& output : outputs) {
            const QFont font = MakeFont(GothicFace, output.points);
            const PlotGeometry g = LayOutPlot(output.area, font, data);
            QVERIFY2(output.area.contains(g.Legend), output.name);
            QVERIFY2(!g.Legend.intersects(g.Frame), output.name);
            QVERIFY2(g.Frame.width() > output.area.width() * 0.75, output.name);
            QVERIFY2(g.Frame.height() > output.area.height() * output.leastHeight, output.name);
        }
    }

    // Reference curves: kept across calculations and a closed window, four at most, each in a
    // colour and line style of its own and named by its setting, removable one by one.
    void pinAndRemove()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        QPushButton* pin = Find<QPushButton>(window, "PinCurve");
        QTest::mouseClick(pin, Qt::LeftButton);
        QCOMPARE(window->Pins().size(), std::size_t{1});
        const Setting settings[] = {At100kV, At60kV, {{"12", "2.5", "1.0", "0.2", "120"}, 2}};
        for (const Setting& setting : settings) {
            Calculate(setting);
            QTest::mouseClick(pin, Qt::LeftButton);
        }
        QCOMPARE(window->Pins().size(), MaxPinnedCurves);
        QVERIFY(!pin->isEnabled());
        QVERIFY(window->grab().save(QStringLiteral(KERMACF_SCREENSHOT_DIR "/spectrum-pinned.png")));
        const std::vector<PlotCurve>& curves = Plot(*window).Curves;
        QCOMPARE(curves.size(), 2 + MaxPinnedCurves);
        // The axis reaches the highest voltage shown, 120 kV.
        QCOMPARE(Plot(*window).XHigh, 120.0);
        for (std::size_t a = 0; a < curves.size(); ++a)
            for (std::size_t b = 0; b < a; ++b)
                QVERIFY2(curves[a].Colour != curves[b].Colour, qPrintable(curves[a].Name));
        for (std::size_t a = 2; a < curves.size(); ++a) {
            QVERIFY(curves[a].Style != Qt::SolidLine);
            for (std::size_t b = 2; b < a; ++b)
                QVERIFY(curves[a].Style != curves[b].Style);
        }
        QVERIFY2(curves[2].Name.startsWith(
                     QStringLiteral("比較1: 75 kV 定電圧・インバータ, 固有 2.5 mm Al "
                                    "+ Al 1 mm, Cu 0 mm, 12°")),
                 qPrintable(curves[2].Name));
        QVERIFY(curves[5].Name.startsWith(QStringLiteral("比較4: 120 kV 三相12ピーク")));

        // Removing the first leaves the others in their order.
        auto* unpin = Find<QPushButton>(window, "Unpin1");
        QVERIFY(unpin->isVisible() && unpin->toolTip().contains(QStringLiteral("75 kV")));
        QTest::mouseClick(unpin, Qt::LeftButton);
        QCOMPARE(window->Pins().size(), std::size_t{3});
        QVERIFY(window->Pins()[0].Label.startsWith(QStringLiteral("100 kV")));
        QVERIFY(pin->isEnabled());
        QVERIFY(!Find<QPushButton>(window, "Unpin4")->isVisible());

        // A refused calculation and a closed window keep them.
        Calculate(Refused);
        QCOMPARE(Plot(*window).Curves.size(), std::size_t{3});
        QVERIFY(!pin->isEnabled());
        window->close();
        Calculate(Default);
        QCOMPARE(OpenSpectrum(), window);
        QCOMPARE(window->Pins().size(), std::size_t{3});
        QCOMPARE(Plot(*window).Curves.size(), std::size_t{5});
    }

    // Beside reference curves the CSV has one column per curve shown, its setting in the
    // header; the saved image draws them too.
    // Every command of the window has its keys, named in its tooltip: the saves ask for a path,
    // the curves switch, a pinned curve is removed, the window closes.
    void everyCommandHasItsKeys()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        QVERIFY(QTest::qWaitForWindowActive(window));
        answerPath.clear(); // the save dialogs cancelled
        const struct
        {
            const char* button;
            QKeySequence keys;
            const char* extension;
        } saves[] = {{"SavePng", QKeySequence(Qt::CTRL | Qt::Key_I), ".png"},
                     {"SavePdf", QKeySequence(Qt::CTRL | Qt::Key_D), ".pdf"},
                     {"SaveCsv", QKeySequence(Qt::CTRL | Qt::Key_E), ".csv"}};
        for (const auto& save : saves) {
            auto* button = Find<QPushButton>(window, save.button);
            QCOMPARE(button->shortcut(), save.keys);
            QVERIFY(button->toolTip().contains(save.keys.toString(QKeySequence::NativeText)));
            const std::size_t asked = proposedNames.size();
            QTest::keySequence(window, save.keys);
            QTRY_COMPARE(proposedNames.size(), asked + 1);
            QVERIFY2(proposedNames.back().endsWith(QString::fromUtf8(save.extension)),
                     qPrintable(proposedNames.back()));
        }
        auto* kerma = Find<QCheckBox>(window, "ShowKermaWeights");
        QVERIFY(!kerma->isChecked());
        QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_2));
        QTRY_VERIFY(kerma->isChecked());
        QVERIFY(kerma->toolTip().contains(QStringLiteral("Ctrl+2")));
        auto* fluence = Find<QCheckBox>(window, "ShowPhotonFluence");
        QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_1));
        QTRY_VERIFY(!fluence->isChecked());
        QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_K));
        QTRY_COMPARE(window->Pins().size(), std::size_t{1});
        QVERIFY(Find<QPushButton>(window, "Unpin1")
                    ->toolTip()
                    .contains(QStringLiteral("Ctrl+Shift+1")));
        QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
        QTRY_COMPARE(window->Pins().size(), std::size_t{0});
        QVERIFY(Find<QPushButton>(window, "Close")->toolTip().contains(QStringLiteral("Ctrl+W")));
        QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_W));
        QTRY_VERIFY(!window->isVisible());
    }

    // The window opens beside the main window, inside the screen, over none of its fields where
    // the screen has room for both; Ctrl+G brings a minimised window back.
    void opensBesideAndComesBack()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        const QRect available = form1->screen()->availableGeometry();
        const QRect main = form1->frameGeometry();
        const QRect beside = window->frameGeometry();
        // Inside the screen from its top-left corner on; a screen smaller than the window's
        // smallest size cuts off the far side only.
        const QSize least = window->minimumSizeHint();
        QVERIFY(available.contains(beside.topLeft()));
        if (least.width() <= available.width() && least.height() <= available.height())
            QVERIFY(available.contains(beside));
        if (main.left() - available.left() >= least.width() ||
            available.right() - main.right() >= least.width())
            QVERIFY(!main.intersects(beside));

        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        QTest::keyClick(form1.get(), Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
    }

    // Four pinned beams, each with a measured second HVL that differs from the computed one
    // (a note line per beam), leave the plot its height: the table shows a few rows and scrolls
    // to the others, and the window stays inside the screen.
    void plotKeepsItsHeightWithFourPins()
    {
        const Setting longest{{"12.345678", "2.405123", "1.234567", "0.123456", "149.5"}, 3};
        Calculate(longest);
        QVERIFY(form1->FitMeasuredHvl(QStringLiteral("8.4321"), QStringLiteral("11.5")));
        SpectrumWindow* window = OpenSpectrum();
        for (int k = 0; k < 4; ++k)
            QVERIFY(window->PinCurrent());
        QVERIFY(Find<QLabel>(window, "Hvl2Note")->isVisible());
        const auto* table = Find<QTableWidget>(window, "BeamDescriptors");
        QCOMPARE(table->rowCount(), 5);
        QTRY_VERIFY2(window->Plot().height() >= SpectrumPlotMinimumHeight,
                     qPrintable(QString::number(window->Plot().height())));
        // The rows below the shown ones are reached by scrolling, and the first shows whole.
        QTRY_VERIFY(table->verticalScrollBar()->maximum() > 0);
        QVERIFY(table->viewport()->height() >= table->rowHeight(0));
        const QRect screen = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        QVERIFY2(frame.top() >= screen.top() && frame.bottom() <= screen.bottom(),
                 qPrintable(QStringLiteral("%1 to %2 on %3 to %4")
                                .arg(frame.top())
                                .arg(frame.bottom())
                                .arg(screen.top())
                                .arg(screen.bottom())));
    }

    // The longest titles, a fit note after the setting with four pinned beams shown, wrap
    // within the width of the exported figure: every line fits, nothing of a title that fits in
    // three lines is lost, and the saved PDF holds every word inside its page.
    void titlesWrapWithinTheFigure()
    {
        const Setting longest{{"12.345678", "2.405123", "1.234567", "0.123456", "149.5"}, 3};
        Calculate(longest);
        QVERIFY(form1->FitMeasuredHvl(QStringLiteral("8.4321")));
        SpectrumWindow* window = OpenSpectrum();
        for (int k = 0; k < 4; ++k)
            QVERIFY(window->PinCurrent());
        QVERIFY(window->windowTitle().contains(QStringLiteral("実測HVL")));
        const QString title = window->windowTitle();
        const QString tooLong = QStringList(5, title).join(u' ');
        for (const double points : {9.75, 14.0, 24.0}) {
            const QFont font = MakeFont(GothicFace, points);
            for (const QString& text : {title, tooLong}) {
                const QStringList lines = TitleLines(text, font, 780);
                QVERIFY(!lines.isEmpty() && lines.size() <= MaxTitleLines);
                for (const QString& line : lines)
                    QVERIFY2(QFontMetricsF(font).horizontalAdvance(line) <= 780, qPrintable(line));
                const QString joined = Squeezed(lines.join(QString()));
                if (joined.endsWith(u'…'))
                    QVERIFY(Squeezed(text).startsWith(joined.chopped(1)));
                else
                    QCOMPARE(joined, Squeezed(text));
            }
        }
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("longest.pdf"));
        QTest::mouseClick(Find<QPushButton>(window, "SavePdf"), Qt::LeftButton);
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        QVERIFY(Squeezed(PdfText(answerPath)).contains(Squeezed(title)));
        const QString outside = WordsOutsideTheirPage(answerPath);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    void savesThePinnedCurves()
    {
        Calculate(Default);
        SpectrumWindow* window = OpenSpectrum();
        QTest::mouseClick(Find<QPushButton>(window, "PinCurve"), Qt::LeftButton);
        Calculate(At60kV);
        QTest::mouseClick(Find<QPushButton>(window, "PinCurve"), Qt::LeftButton);
        Calculate(At100kV);
        Find<QCheckBox>(window, "ShowKermaWeights")->setChecked(true);
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("comparison.csv"));
        QTest::mouseClick(Find<QPushButton>(window, "SaveCsv"), Qt::LeftButton);
        QVERIFY(proposedNames.back().startsWith(QStringLiteral("kermacf_comparison_100kV")));
        QFile saved(answerPath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QByteArray bytes = saved.readAll();
        // UTF-8 with a byte order mark and CR LF, as a spreadsheet set up for Japanese reads it.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), BinCount + 2); // the header, the bins, the empty end
        const QStringList header = lines[0].split(QStringLiteral("\",\""));
        QCOMPARE(header.size(), 4);
        QVERIFY2(header[0].startsWith(QStringLiteral("energy_kev,\"相対光子フルエンス: 100 kV")),
                 qPrintable(lines[0]));
        QVERIFY(header[1].startsWith(QStringLiteral("空気カーマ重み: 100 kV")));
        QVERIFY(header[2].startsWith(QStringLiteral("相対光子フルエンス (比較用): 75 kV")));
        QVERIFY(
            header[3].startsWith(QStringLiteral("相対光子フルエンス (比較用): 60 kV, 単相全波")));
        // The numbers are the spectrum tables of the three beams.
        const struct
        {
            Setting setting;
            SpectrumColumn column;
            int field;
        } checks[] = {{At100kV, SpectrumColumn::PhotonFluence, 1},
                      {At100kV, SpectrumColumn::KermaWeight, 2},
                      {Default, SpectrumColumn::PhotonFluence, 3},
                      {At60kV, SpectrumColumn::PhotonFluence, 4}};
        for (const auto& check : checks) {
            SpectrumTable table;
            QVERIFY(TabulateSpectrum(Calculated(check.setting), table).Ok());
            for (const int bin : {2, 80, 119, 150, 200, 300}) {
                const QStringList fields = lines[bin].split(u',');
                QCOMPARE(fields.first(), FromStd(FormatShortest(0.5 * bin)));
                QCOMPARE(fields.value(check.field),
                         FromStd(FormatShortest(table[bin - 1][static_cast<int>(check.column)])));
            }
        }

        // The image draws the second reference curve in its own colour.
        answerPath = folder.filePath(QStringLiteral("comparison.png"));
        QTest::mouseClick(Find<QPushButton>(window, "SavePng"), Qt::LeftButton);
        const QImage image(answerPath);
        QVERIFY(!image.isNull());
        const QColor second = Plot(*window).Curves[3].Colour;
        int seen = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                seen += image.pixelColor(x, y) == second ? 1 : 0;
        QVERIFY2(seen > 20, qPrintable(QString::number(seen)));

        // The PDF names them in its legend (from 較 on: the PDF's text of 比 depends on the face).
        answerPath = folder.filePath(QStringLiteral("comparison.pdf"));
        QTest::mouseClick(Find<QPushButton>(window, "SavePdf"), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString text = PdfText(answerPath);
        for (const char* name : {"較1: 75 kV", "較2: 60 kV 単相全波"})
            QVERIFY2(text.contains(QString::fromUtf8(name)), qPrintable(text));
    }

    // The CSV is what kermacf-batch --spectrum writes for the same setting.
    void savesTheBatchToolsSpectrumCsv()
    {
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("spectrum.csv"));
        QTest::mouseClick(Find<QPushButton>(window, "SaveCsv"), Qt::LeftButton);
        QFile saved(answerPath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray csv = saved.readAll();

        const QString settings = folder.filePath(QStringLiteral("settings.csv"));
        QFile input(settings);
        QVERIFY(input.open(QIODevice::WriteOnly));
        // The settings as the window writes them, since the tool copies a row's texts as they
        // stand.
        input.write("target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,"
                    "tube_voltage_kv,rectification\n12,2.5,1,0,100,constant-potential\n");
        input.close();
        QProcess batch;
        batch.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kermacf-batch"),
                    {QStringLiteral("--spectrum"), settings});
        QVERIFY(batch.waitForFinished(30000));
        QCOMPARE(batch.exitCode(), 0);
        // For a spreadsheet set up for Japanese: a byte order mark and CR LF line ends around the
        // tool's own lines.
        QByteArray expected = batch.readAllStandardOutput();
        expected.replace("\n", "\r\n").prepend("\xEF\xBB\xBF");
        QCOMPARE(csv.left(csv.indexOf('\n')), expected.left(expected.indexOf('\n')));
        QCOMPARE(csv.count('\n'), BinCount + 1);
        QCOMPARE(csv.count("\r\n"), BinCount + 1);
        QCOMPARE(csv, expected);
    }

    // The window after a calculation, for review; with KERMACF_UPDATE_DOC_IMAGES set, for the
    // README too.
    void screenshot()
    {
        Calculate(At100kV);
        SpectrumWindow* window = OpenSpectrum();
        Find<QCheckBox>(window, "ShowKermaWeights")->setChecked(true);
        QStringList folders{QStringLiteral(KERMACF_SCREENSHOT_DIR)};
        if (qEnvironmentVariableIsSet("KERMACF_UPDATE_DOC_IMAGES"))
            folders << QStringLiteral(KERMACF_DOC_IMAGES_DIR);
        for (const QString& folder : folders) {
            QDir().mkpath(folder);
            QVERIFY(window->grab().save(folder + QStringLiteral("/spectrum.png")));
        }
        // The beam whose Kα peak the legend once hid, for review.
        Calculate(Setting{{"12", "3", "1", "0.1", "80"}, 1});
        QVERIFY(window->grab().save(QStringLiteral(KERMACF_SCREENSHOT_DIR "/spectrum-80kV.png")));
        Calculate(At100kV);
        // The saved files too, as a reader opens them.
        QVERIFY(window->SavePdf(QStringLiteral(KERMACF_SCREENSHOT_DIR "/spectrum-saved.pdf")));
        QVERIFY(window->SavePng(QStringLiteral(KERMACF_SCREENSHOT_DIR "/spectrum-saved.png")));
    }
};

QTEST_MAIN(SpectrumWindowTest)
#include "spectrum_window_test.moc"
