// SPDX-License-Identifier: MIT
// The batch window (一括計算): rows pasted from a sheet and computed with the batch tool's numbers,
// refused rows with their reason and the cell at fault, an edited cell computed again, files read
// in the encodings Excel saves and written for Japanese Excel, a long table computed on worker
// threads and cancelled, and the report of every row on as many pages as they need.
#include "windows/batch_window.h"

#include <charconv>
#include <map>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>

#include "factors/display_format.h"
#include "quantities.h"
#include "report/batch_report.h"
#include "text/language.h"
#include "ui/pdf_reading.h"
#include "ui/ui_test_support.h"
#include "windows/batch_rows.h"

using namespace kermacf;
using namespace kermacf::test;

namespace {

double Read(const QString& text)
{
    const std::string s = text.toStdString();
    double value = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// The result rows of kermacf-batch for a settings file, each by column name.
std::vector<QHash<QString, QString>> BatchRows(const QByteArray& settings)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("settings.csv"));
    QFile input(path);
    if (!input.open(QIODevice::WriteOnly) || input.write(settings) != settings.size())
        qFatal("cannot write the settings file");
    input.close();
    QProcess batch;
    batch.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kermacf-batch"), {path});
    if (!batch.waitForFinished(60000))
        qFatal("kermacf-batch did not finish");
    const QStringList lines =
        QString::fromUtf8(batch.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList names = lines.value(0).split(u',');
    std::vector<QHash<QString, QString>> rows;
    for (qsizetype r = 1; r < lines.size(); ++r) {
        const QStringList values = lines[r].split(u',');
        QHash<QString, QString> row;
        for (qsizetype k = 0; k < names.size(); ++k)
            row.insert(names[k], values.value(k));
        rows.push_back(row);
    }
    return rows;
}

QString Factor(const QString& shortest)
{
    return QString::fromStdString(FormatFactor(Read(shortest)));
}

QString Energy(const QString& shortest)
{
    return QString::fromStdString(FormatEnergy(Read(shortest)));
}

// The copy's header with 室名 before it, tab-separated, as Excel copies the sheet it was pasted in.
QString SheetHeader()
{
    return QStringLiteral("室名\t") + BatchCopyHeader(false).join(u'\t') + u'\n';
}

// Where the copy holds a quantity.
int CopyPlace(Quantity quantity)
{
    return static_cast<int>(
        BatchCopyHeader(false).indexOf(QString::fromUtf8(CopyHeading(RowOf(quantity)).data())));
}

// A row of that sheet: the label, the six settings, results of an earlier copy (left as they were
// pasted) and the measured HVL.
QString SheetRow(const QString& label, const QStringList& setting, const QString& measuredHvl)
{
    QStringList cells;
    for (qsizetype k = 0; k < BatchCopyHeader(false).size(); ++k)
        cells << (k < setting.size() ? setting[k] : QStringLiteral("9.999"));
    cells[CopyPlace(Quantity::MeasuredHvl)] = measuredHvl;
    cells[CopyPlace(Quantity::MeasuredHvl2)] = QString();
    return (QStringList{label} + cells).join(u'\t') + u'\n';
}

int Input(BatchInput input)
{
    return BatchColumnOf(input);
}

} // namespace

class BatchWindowTest : public Form1Fixture
{
    Q_OBJECT

    // Ctrl+B on the main window, as a user presses it in a field.
    BatchWindow* OpenBatch()
    {
        form1->activateWindow();
        if (!QTest::qWaitForWindowActive(form1.get()))
            qFatal("the main window cannot be made active");
        Field(1)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Field(1), Qt::Key_B, Qt::ControlModifier);
        BatchWindow* batch = form1->BatchView();
        if (batch == nullptr || !QTest::qWaitForWindowActive(batch))
            qFatal("Ctrl+B opened no active batch window");
        return batch;
    }

    static bool Finished(BatchWindow* batch)
    {
        return QTest::qWaitFor([batch] { return !batch->Busy(); }, 120000);
    }

    static QString Cell(BatchWindow* batch, int row, int column)
    {
        return batch->Table().index(row, column).data().toString();
    }

    static bool Marked(BatchWindow* batch, int row, int column)
    {
        return batch->Table().index(row, column).data(Qt::BackgroundRole).value<QBrush>().color() ==
               QColor(255, 200, 200);
    }

    // The table as Ctrl+Shift+C puts it on the clipboard, record by record.
    static std::vector<QStringList> Copied(BatchWindow* batch)
    {
        QApplication::clipboard()->clear();
        QTest::keyClick(batch->View(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        std::vector<QStringList> records;
        for (const QString& line :
             QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts))
            records.push_back(line.split(u'\t'));
        return records;
    }

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup()
    {
        CloseForm1();
        SetLanguage(Language::Japanese);
    }

    // The routine of a yearly check: Ctrl+B, Ctrl+V of three rows of a sheet (the copy's header,
    // a label and three settings, one fitted to a measured HVL), Ctrl+Shift+C: the three rows
    // come back in the copy's columns with the batch tool's numbers.
    void pastedSheetGivesTheBatchToolsNumbers()
    {
        BatchWindow* batch = OpenBatch();
        QApplication::clipboard()->setText(
            SheetHeader() +
            SheetRow(QStringLiteral("第1撮影室"),
                     {"12", "2.5", "1.0", "0", "75", QStringLiteral("定電圧・インバータ")}, "") +
            SheetRow(QStringLiteral("第2撮影室"),
                     {"16", "3", "1.5", "0.1", "100", QStringLiteral("三相12ピーク")}, "") +
            SheetRow(QStringLiteral("透視室"),
                     {"12", "2.5", "1", "0", "80", QStringLiteral("単相全波")}, "3.2"));
        QTest::keyClick(batch->View(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(Finished(batch));
        QCOMPARE(batch->Table().rowCount(), 3);
        QVERIFY(messages.empty());

        const std::vector<QHash<QString, QString>> expected = BatchRows(
            "target_angle_deg,inherent_filter_mm_al,added_al_mm,added_cu_mm,tube_voltage_kv,"
            "rectification,measured_hvl_mm_al,room\n"
            "12,2.5,1.0,0,75,1,,a\n16,3,1.5,0.1,100,2,,b\n12,2.5,1,0,80,3,3.2,c\n");
        QCOMPARE(expected.size(), std::size_t{3});
        const std::vector<QStringList> copied = Copied(batch);
        QCOMPARE(copied.size(), std::size_t{4});
        QCOMPARE(copied[0], SheetHeader().trimmed().split(u'\t') << QStringLiteral("エラー"));
        const QStringList labels{QStringLiteral("第1撮影室"), QStringLiteral("第2撮影室"),
                                 QStringLiteral("透視室")};
        for (std::size_t r = 0; r < 3; ++r) {
            const QStringList& row = copied[r + 1];
            const QHash<QString, QString>& want = expected[r];
            const QString at = QStringLiteral("row %1").arg(r + 1);
            QVERIFY2(row.value(row.size() - 1).isEmpty(), qPrintable(at + ": " + row.last()));
            QCOMPARE(row.value(0), labels[static_cast<int>(r)]);
            // Every number of the copy that the batch tool writes, as the windows round it (the
            // label shifts every column by one).
            int compared = 0;
            for (const QuantityRow* quantity : RowsShownIn(CopyColumn)) {
                if (quantity->Csv.empty() ||
                    !want.contains(QString::fromUtf8(quantity->Csv.data())))
                    continue;
                const QString batchValue = want[QString::fromUtf8(quantity->Csv.data())];
                const QString shown = row.value(1 + CopyPlace(quantity->Id));
                if (quantity->Pattern == kermacf::Display::Factor)
                    QCOMPARE(shown, Factor(batchValue));
                else if (quantity->Pattern == kermacf::Display::Energy)
                    QCOMPARE(shown, Energy(batchValue));
                else
                    continue;
                ++compared;
            }
            QVERIFY(compared >= 11);
            // The factors side by side, as the copy has them.
            QCOMPARE(CopyPlace(Quantity::SoftTissueFactor), CopyPlace(Quantity::WaterFactor) + 1);
            QCOMPARE(CopyPlace(Quantity::SkinFactor), CopyPlace(Quantity::WaterFactor) + 2);
        }
        // The fitted row carries its fitted filtration where the copy has it, with the HVL.
        const QString fitted = expected[2]["fitted_inherent_filter_mm_al"];
        QCOMPARE(copied[3].value(1 + CopyPlace(Quantity::InherentFilter)), fitted);
        QCOMPARE(copied[3].value(1 + CopyPlace(Quantity::MeasuredHvl)), QStringLiteral("3.2"));
        QVERIFY(Cell(batch, 2, BatchFitNoteColumn()).contains(QStringLiteral("実測HVL 3.2")));
        QCOMPARE(Cell(batch, 2, BatchFittedColumn()), fitted);
    }

    // The window opens beside the main window where there is room for it, over it where there is
    // none, and inside the screen either way.
    void opensBesideTheMainWindow_data()
    {
        QTest::addColumn<int>("mainLeft"); // -1: centred, as the program starts
        QTest::addColumn<int>("side");     // 1 right of the main window, -1 left, 0 over it
        QTest::newRow("main window at the left edge") << 0 << 1;
        QTest::newRow("main window at the right edge") << 1920 - 1068 << -1;
        QTest::newRow("main window centred") << -1 << 0;
    }
    void opensBesideTheMainWindow()
    {
        QFETCH(int, mainLeft);
        QFETCH(int, side);
        if (mainLeft >= 0)
            form1->move(mainLeft, 100);
        const QRect main = form1->frameGeometry();
        const QRect batch = OpenBatch()->frameGeometry();
        QVERIFY(form1->screen()->availableGeometry().contains(batch));
        if (side > 0)
            QVERIFY(batch.left() > main.right());
        else if (side < 0)
            QVERIFY(batch.right() < main.left());
        else
            QVERIFY(batch.intersects(main));
        QCOMPARE(form1->frameGeometry(), main);
    }

    // A refused row stays in the table with its reason in Japanese and the cell at fault marked;
    // the rows around it are computed.
    void refusedRowSaysWhyAndMarksTheCell_data()
    {
        QTest::addColumn<QStringList>("setting"); // six settings and the measured HVL
        QTest::addColumn<int>("faultColumn");
        QTest::addColumn<QString>("reasonHas");
        QTest::newRow("target angle above 90 degrees")
            << QStringList{"95", "2.5", "1", "0", "75", "1", ""} << Input(BatchInput::TargetAngle)
            << QStringLiteral("ターゲット角度 (度): '95'");
        QTest::newRow("negative added aluminium")
            << QStringList{"12", "2.5", "-1", "0", "75", "1", ""} << Input(BatchInput::AddedAl)
            << QStringLiteral("0 mm 以上");
        QTest::newRow("letters for the tube voltage")
            << QStringList{"12", "2.5", "1", "0", "8O", "1", ""} << Input(BatchInput::TubeVoltage)
            << QStringLiteral("管電圧 (kV): '8O'");
        QTest::newRow("tube voltage beyond the grid")
            << QStringList{"12", "2.5", "1", "0", "200", "1", ""} << Input(BatchInput::TubeVoltage)
            << QStringLiteral("150 kV を超えています");
        QTest::newRow("unknown waveform")
            << QStringList{"12", "2.5", "1", "0", "75", QStringLiteral("直流"), ""}
            << Input(BatchInput::Rectification) << QStringLiteral("三相12ピーク");
        QTest::newRow("empty waveform")
            << QStringList{"12", "2.5", "1", "0", "75", "", ""} << Input(BatchInput::Rectification)
            << QStringLiteral("高電圧整流方式: 空です");
        QTest::newRow("measured HVL out of reach")
            << QStringList{"12", "", "1", "0", "75", "1", "40"} << Input(BatchInput::MeasuredHvl)
            << QStringLiteral("届く半価層");
    }
    void refusedRowSaysWhyAndMarksTheCell()
    {
        QFETCH(QStringList, setting);
        QFETCH(int, faultColumn);
        QFETCH(QString, reasonHas);
        BatchWindow* batch = OpenBatch();
        const QString good = QStringLiteral("12\t2.5\t1\t0\t75\t1\t\n");
        QVERIFY(batch->PasteText(good + setting.join(u'\t') + u'\n' + good));
        QVERIFY(Finished(batch));
        QCOMPARE(batch->Table().rowCount(), 3);
        const QString reason = Cell(batch, 1, BatchErrorColumn());
        QVERIFY2(reason.contains(reasonHas), qPrintable(reason));
        QVERIFY(Marked(batch, 1, faultColumn));
        for (int c = Input(BatchInput::TargetAngle); c <= Input(BatchInput::MeasuredHvl2); ++c)
            if (c != faultColumn)
                QVERIFY2(!Marked(batch, 1, c), qPrintable(QString::number(c)));
        const int water = BatchColumnOf(Quantity::WaterFactor);
        QVERIFY(Cell(batch, 1, water).isEmpty());
        for (int row : {0, 2}) {
            QVERIFY(Cell(batch, row, BatchErrorColumn()).isEmpty());
            QVERIFY(!Cell(batch, row, water).isEmpty());
        }
        // The copy keeps the row, as typed, with its reason last.
        const std::vector<QStringList> copied = Copied(batch);
        QCOMPARE(copied.size(), std::size_t{4});
        QCOMPARE(copied[2].mid(0, 6), setting.mid(0, 6));
        QCOMPARE(copied[2].value(CopyPlace(Quantity::MeasuredHvl)), setting[6]);
        QCOMPARE(copied[2].last(), reason);
    }

    // A change of language words the reasons of refused rows anew, as a window opened in that
    // language gives them, and computes no row again; rows still being computed when it comes
    // give their reasons in the new language too. In Japanese a reason's tooltip adds the batch
    // tool's English.
    void reasonsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("rowsAhead"); // rows to compute before the refused ones
        QTest::newRow("after the rows are computed") << 0;
        QTest::newRow("while they are computed") << 3000;
    }
    void reasonsFollowTheLanguage()
    {
        QFETCH(int, rowsAhead);
        // A field out of range, two faults of one row, a limit of the calculation and a measured
        // HVL that no filtration reaches.
        const QString rows = QStringLiteral("12\t2.5\t1\t0\t75\t1\t\n").repeated(rowsAhead) +
                             QStringLiteral("95\t2.5\t1\t0\t75\t1\t\n"
                                            "12\t2.5\t-1\t0\t75\t直流\t\n"
                                            "12\t2.5\t1\t0\t200\t1\t\n"
                                            "12\t\t1\t0\t75\t1\t40\n");
        // The status line and each row's reason with its tooltip.
        const auto reasons = [this](BatchWindow* batch) {
            QStringList texts{Find<QLabel>(batch, "Status")->text()};
            for (int row = 0; row < batch->Table().rowCount(); ++row)
                texts << Cell(batch, row, BatchErrorColumn())
                      << batch->Table()
                             .index(row, BatchErrorColumn())
                             .data(Qt::ToolTipRole)
                             .toString();
            return texts;
        };
        std::map<Language, QStringList> fresh;
        for (const Language language : {Language::English, Language::Japanese}) {
            SetLanguage(language);
            CloseForm1();
            QVERIFY(OpenForm1());
            BatchWindow* batch = OpenBatch();
            QVERIFY(batch->PasteText(rows));
            QVERIFY(Finished(batch));
            fresh[language] = reasons(batch);
        }
        const QStringList& japanese = fresh[Language::Japanese];
        for (qsizetype k = 1 + 2 * rowsAhead; k < japanese.size(); k += 2)
            QCOMPARE(japanese[k + 1], japanese[k] + u'\n' + fresh[Language::English][k]);

        CloseForm1();
        QVERIFY(OpenForm1());
        BatchWindow* batch = OpenBatch();
        QVERIFY(batch->PasteText(rows));
        if (rowsAhead == 0)
            QVERIFY(Finished(batch));
        SetLanguage(Language::English);
        if (rowsAhead == 0)
            QVERIFY(!batch->Busy());
        QVERIFY(Finished(batch));
        QCOMPARE(reasons(batch), fresh[Language::English]);
        QVERIFY(Marked(batch, rowsAhead + 1, Input(BatchInput::AddedAl)));
        QVERIFY(Marked(batch, rowsAhead + 1, Input(BatchInput::Rectification)));
        QVERIFY(Marked(batch, rowsAhead + 3, Input(BatchInput::MeasuredHvl)));
        SetLanguage(Language::Japanese);
        QVERIFY(!batch->Busy());
        QCOMPARE(reasons(batch), fresh[Language::Japanese]);
    }

    // A cell typed over computes its row again, and only that row changes.
    void editedCellComputesItsRowAgain()
    {
        BatchWindow* batch = OpenBatch();
        QVERIFY(batch->PasteText(QStringLiteral("12\t2.5\t1\t0\t75\t1\n12\t2.5\t1\t0\t200\t1\n")));
        QVERIFY(Finished(batch));
        const int water = BatchColumnOf(Quantity::WaterFactor);
        const QString first = Cell(batch, 0, water);
        QVERIFY(!Cell(batch, 1, BatchErrorColumn()).isEmpty());

        QTableView* view = batch->View();
        view->setCurrentIndex(batch->Table().index(1, Input(BatchInput::TubeVoltage)));
        view->setFocus();
        // F2 opens the cell's editor, which takes the keys.
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        Retype(editor, QStringLiteral("100"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text to the table once the key has been handled.
        QTRY_COMPARE(Cell(batch, 1, Input(BatchInput::TubeVoltage)), QStringLiteral("100"));
        QVERIFY(Finished(batch));
        QCOMPARE(Cell(batch, 1, BatchErrorColumn()), QString());
        QCOMPARE(Cell(batch, 1, water),
                 FactorTexts(Calculated({{"12", "2.5", "1", "0", "100"}, 1}).SpectrumFactors)[0]);
        QCOMPARE(Cell(batch, 0, water), first);
    }

    // 開く... reads a sheet as Japanese Excel saves it, in each of its encodings and separators,
    // with the same numbers as the rows pasted; 保存... writes what Japanese Excel opens, and that
    // file read again gives the same table.
    void filesInExcelsEncodingsAndBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString sheet = QStringLiteral("室名,target_angle_deg,inherent_filter_mm_al,"
                                             "added_al_mm,added_cu_mm,tube_voltage_kv,"
                                             "rectification\r\n第1撮影室,12,2.5,1.0,0,75,1\r\n"
                                             "第2撮影室,16,3,1.5,0.1,100,2\r\n");
        QTest::newRow("UTF-8 CSV") << sheet.toUtf8();
        // The same sheet as `iconv -t CP932` writes it.
        QTest::newRow("Shift-JIS CSV")
            << QByteArray("\x8e\xba\x96\xbc,target_angle_deg,inherent_filter_mm_al,added_al_mm,"
                          "added_cu_mm,tube_voltage_kv,rectification\r\n"
                          "\x91\xe6\x31\x8e\x42\x89\x65\x8e\xba,12,2.5,1.0,0,75,1\r\n"
                          "\x91\xe6\x32\x8e\x42\x89\x65\x8e\xba,16,3,1.5,0.1,100,2\r\n");
        QString tabs = sheet;
        tabs.replace(u',', u'\t');
        QByteArray utf16("\xFF\xFE");
        for (const QChar c : tabs)
            utf16 += QByteArray(1, static_cast<char>(c.unicode() & 0xFF)) +
                     QByteArray(1, static_cast<char>(c.unicode() >> 8));
        QTest::newRow("UTF-16 tab-separated text") << utf16;
    }
    void filesInExcelsEncodingsAndBack()
    {
        QFETCH(QByteArray, bytes);
        BatchWindow* batch = OpenBatch();
        QVERIFY(
            batch->PasteText(QStringLiteral("12\t2.5\t1.0\t0\t75\t1\n16\t3\t1.5\t0.1\t100\t2\n")));
        QVERIFY(Finished(batch));
        const std::vector<QStringList> pasted = Copied(batch);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("部屋.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        batch->SetOpenPathChooser([path](QWidget*, const QString&, const QString&, const QString&) {
            return QString(path);
        });
        QTest::mouseClick(Find<QPushButton>(batch, "OpenButton"), Qt::LeftButton);
        QVERIFY(Finished(batch));
        QVERIFY2(messages.empty(), qPrintable(MessageTexts().join(u'\n')));
        const std::vector<QStringList> opened = Copied(batch);
        QCOMPARE(opened.size(), std::size_t{3});
        QCOMPARE(opened[0].value(0), QStringLiteral("室名"));
        QCOMPARE(opened[2].value(0), QStringLiteral("第2撮影室"));
        for (std::size_t r = 1; r < 3; ++r)
            QCOMPARE(opened[r].mid(1), pasted[r]);

        const QString saved = folder.filePath(QStringLiteral("結果.csv"));
        QVERIFY(batch->WriteTable(saved));
        QFile written(saved);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(text.count("\r\n"), 3);
        QCOMPARE(text.count('\n'), 3);
        QVERIFY(batch->OpenPath(saved));
        QVERIFY(Finished(batch));
        QCOMPARE(Copied(batch), opened);
    }

    // Text that holds no rows to compute is refused with what is needed; the table is kept.
    void unreadablePasteIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("messageHas");
        QTest::newRow("nothing") << QString() << QStringLiteral("貼り付ける行がありません");
        QTest::newRow("a header without rows")
            << BatchCopyHeader(false).join(u'\t') << QStringLiteral("条件の行がありません");
        QTest::newRow("words that are no header")
            << QStringLiteral("部屋\t電圧\n1\t2\n") << QStringLiteral("見出しの行として読めず");
        QTest::newRow("a quoted cell never closed")
            << QStringLiteral("12\t\"2.5\t1\t0\t75\t1\n")
            << QStringLiteral("引用符の欄が閉じていません。欄の終わりに引用符を書いて下さい");
    }
    void unreadablePasteIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, messageHas);
        BatchWindow* batch = OpenBatch();
        QVERIFY(batch->PasteText(QStringLiteral("12\t2.5\t1\t0\t75\t1\n")));
        QVERIFY(Finished(batch));
        QVERIFY(!batch->PasteText(text));
        QCOMPARE(messages.size(), std::size_t{1});
        QVERIFY2(messages[0].Text.contains(messageHas), qPrintable(messages[0].Text));
        QCOMPARE(batch->Table().rowCount(), 1);
    }

    // Ten thousand rows compute on worker threads while the window shows its progress; a cancel
    // leaves every row either computed or marked as stopped, none missing.
    void longTableShowsProgressAndCancels()
    {
        BatchWindow* batch = OpenBatch();
        QString text;
        for (int r = 0; r < 10000; ++r)
            text += QStringLiteral("12\t2.5\t1\t0\t%1\t%2\n").arg(40 + r % 100).arg(1 + r % 3);
        QVERIFY(batch->PasteText(text));
        auto* progress = Find<QProgressBar>(batch, "Progress");
        QVERIFY(batch->Busy());
        QVERIFY(progress->isVisible());
        // The window takes rows as they come: the bar moves before the last row is done.
        QVERIFY(QTest::qWaitFor([&] { return progress->value() > 0 || !batch->Busy(); }, 60000));
        QTest::mouseClick(Find<QPushButton>(batch, "CancelButton"), Qt::LeftButton);
        QVERIFY(Finished(batch));
        QVERIFY(!progress->isVisible());
        std::size_t computed = 0;
        std::size_t stopped = 0;
        for (const BatchRow& row : batch->Table().Rows()) {
            computed += row.Outcome && row.Outcome->Ok ? 1 : 0;
            stopped += row.Cancelled ? 1 : 0;
        }
        QCOMPARE(computed + stopped, std::size_t{10000});
    }

    // Rows deleted while the table is computed take their results with them; every row left
    // gets its own, none is left waiting.
    void deletedRowsLeaveTheOthersTheirResults()
    {
        BatchWindow* batch = OpenBatch();
        constexpr int Rows = 40000;
        QString text;
        for (int r = 0; r < Rows; ++r)
            // Each fitted to a measured HVL, so that the rows take long enough to be cut into.
            text += QStringLiteral("12\t\t1\t0\t%1\t1\t2\n").arg(40 + r % 97);
        QVERIFY(batch->PasteText(text));
        // Some rows back, others under way or done and not yet taken: those name their old places.
        auto* progress = Find<QProgressBar>(batch, "Progress");
        QVERIFY(QTest::qWaitFor([&] { return progress->value() > 0 || !batch->Busy(); }, 60000));
        QTableView* view = batch->View();
        view->setFocus();
        view->selectionModel()->select(
            QItemSelection(batch->Table().index(0, 0), batch->Table().index(Rows / 2 - 1, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(Finished(batch));
        QCOMPARE(batch->Table().rowCount(), Rows / 2);
        const int water = BatchColumnOf(Quantity::WaterFactor);
        for (int r = 0; r < Rows / 2; ++r) {
            const BatchRow& row = batch->Table().Rows()[static_cast<std::size_t>(r)];
            QVERIFY2(row.Outcome, qPrintable(QString::number(r)));
            // Row r was row Rows / 2 + r: its voltage 40 + (Rows / 2 + r) % 97 kV (97, so that
            // a row's old place holds another voltage).
            QCOMPARE(row.Inputs[Input(BatchInput::TubeVoltage)],
                     std::to_string(40 + (Rows / 2 + r) % 97));
        }
        // Every row of one voltage shows that voltage's factor, whichever thread computed it.
        std::map<std::string, QString> factorOf;
        for (int r = 0; r < Rows / 2; ++r) {
            const std::string kV = batch->Table()
                                       .Rows()[static_cast<std::size_t>(r)]
                                       .Inputs[Input(BatchInput::TubeVoltage)];
            const auto [known, added] = factorOf.emplace(kV, Cell(batch, r, water));
            QVERIFY2(added || known->second == Cell(batch, r, water), kV.c_str());
        }
    }

    // The window closed, or the program ended, while rows are computed: the threads are
    // stopped and waited for before the rows they write into go.
    void closedWhileComputing_data()
    {
        QTest::addColumn<bool>("mainWindow"); // the main window closed, else the batch window
        QTest::newRow("batch window closed") << false;
        QTest::newRow("main window closed") << true;
    }
    void closedWhileComputing()
    {
        QFETCH(bool, mainWindow);
        BatchWindow* batch = OpenBatch();
        QString text;
        for (int r = 0; r < 40000; ++r)
            text += QStringLiteral("12\t\t1\t0\t%1\t1\t2\n").arg(40 + r % 97);
        QVERIFY(batch->PasteText(text));
        QVERIFY(batch->Busy());
        const QPointer<BatchWindow> watched = batch;
        if (mainWindow) {
            CloseForm1();
        } else {
            batch->close();
            DeleteDiscardedWindows();
        }
        QVERIFY(watched.isNull());
        if (!mainWindow)
            QVERIFY(form1->BatchView() == nullptr);
    }

    // The report names the notes and holds every row, on as many pages as they need. The first
    // and the last room's names hold ～ and 〜, which the page face draws with one glyph, in
    // either order: each page gives back both as typed.
    void reportHoldsEveryRowOnItsPages()
    {
        BatchWindow* batch = OpenBatch();
        QString text =
            QStringLiteral("室名\t") + BatchCopyHeader(false).mid(0, 6).join(u'\t') + u'\n';
        for (int r = 1; r <= 120; ++r) {
            const QString room = r == 1     ? QStringLiteral("室1〜～")
                                 : r == 120 ? QStringLiteral("室120～〜")
                                            : QStringLiteral("室%1").arg(r);
            text += room + QStringLiteral("\t12\t2.5\t1\t0\t%1\t1\n").arg(r == 77 ? 200 : 80);
        }
        QVERIFY(batch->PasteText(text));
        QVERIFY(Finished(batch));
        notesAnswer = ReportNotes{QStringLiteral("中央病院"), QStringLiteral("放射線科"),
                                  QStringLiteral("山田"), QString()};
        QTemporaryDir folder;
        answerPath = folder.filePath(QStringLiteral("一括.pdf"));
        QTest::mouseClick(Find<QPushButton>(batch, "ReportButton"), Qt::LeftButton);
        QVERIFY2(messages.empty(), qPrintable(MessageTexts().join(u'\n')));
        QVERIFY(QFileInfo::exists(answerPath));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const BatchReport report{batch->Table().CopyRecords(), true, form1->CoefficientFile(),
                                 *notesAnswer, QDateTime()};
        const int pages = BatchReportPageCount(report);
        QVERIFY(pages >= 3);
        QCOMPARE(PdfPageCount(answerPath), pages);
        const QString pdf = Squeezed(PdfText(answerPath));
        for (const QString& has :
             {QStringLiteral("中央病院"), QStringLiteral("室1〜～"), QStringLiteral("室120～〜"),
              QStringLiteral("150kVを超えています")})
            QVERIFY2(pdf.contains(has), qPrintable(has));
    }

    // Printed on other paper the pages keep A4 landscape's columns, drawn smaller on narrower
    // paper: no cell is cut short and every word stays inside its page. Paper too narrow for
    // them is refused, saying what would do, before anything is printed.
    void reportPrintsOnOtherPaperOrIsRefused_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("size");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<bool>("accepted");
        QTest::addRow("A4 portrait") << QPageSize::A4 << QPageLayout::Portrait << true;
        QTest::addRow("A5 landscape") << QPageSize::A5 << QPageLayout::Landscape << true;
        QTest::addRow("Letter portrait") << QPageSize::Letter << QPageLayout::Portrait << true;
        QTest::addRow("A5 portrait refused") << QPageSize::A5 << QPageLayout::Portrait << false;
    }
    void reportPrintsOnOtherPaperOrIsRefused()
    {
        QFETCH(QPageSize::PageSizeId, size);
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(bool, accepted);
        BatchWindow* batch = OpenBatch();
        QString text =
            QStringLiteral("室名\t") + BatchCopyHeader(false).mid(0, 6).join(u'\t') + u'\n';
        for (int r = 1; r <= 60; ++r)
            text += QStringLiteral("第%1撮影室\t12\t2.5\t1\t0\t%2\t定電圧・インバータ\n")
                        .arg(r)
                        .arg(r == 7 ? 200 : 40 + r);
        QVERIFY(batch->PasteText(text));
        QVERIFY(Finished(batch));
        const BatchReport report{
            batch->Table().CopyRecords(), true, form1->CoefficientFile(),
            ReportNotes{QStringLiteral("中央病院"), QString(), QString(), QString()},
            QDateTime::currentDateTime()};
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("paper.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        PrepareBatchReportPrinter(printer);
        PrintIntoPdf(printer, path, size, orientation);
        const FileWriteResult printed = PrintBatchReport(printer, report);
        if (!accepted) {
            QVERIFY(!printed.Ok);
            QVERIFY2(printed.Reason.contains(QStringLiteral("幅が 128 mm")),
                     qPrintable(printed.Reason));
            QVERIFY2(printed.Reason.contains(QStringLiteral("166 mm 以上の用紙 (A4 横")),
                     qPrintable(printed.Reason));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QVERIFY2(printed.Ok, qPrintable(printed.Reason));
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString outside = WordsOutsideTheirPage(path);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        const QString pdf = Squeezed(PdfText(path));
        for (const QString& has :
             {QStringLiteral("中央病院"), QStringLiteral("第60撮影室"),
              QStringLiteral("定電圧・インバータ"), QStringLiteral("150kVを超えています")})
            QVERIFY2(pdf.contains(has), qPrintable(has));
        QVERIFY2(!pdf.contains(u'…'), qPrintable(pdf));
    }

    // The window with a sheet computed, for review.
    void screenshot()
    {
        BatchWindow* batch = OpenBatch();
        QVERIFY(batch->PasteText(
            SheetHeader() +
            SheetRow(QStringLiteral("第1撮影室"),
                     {"12", "2.5", "1.0", "0", "75", QStringLiteral("定電圧・インバータ")}, "") +
            SheetRow(QStringLiteral("第2撮影室"), {"16", "3", "1.5", "0.1", "100", "2"}, "") +
            SheetRow(QStringLiteral("透視室"), {"12", "", "1", "0", "80", "3"}, "3.2") +
            SheetRow(QStringLiteral("CT室"), {"12", "2.5", "1", "0", "200", "1"}, "")));
        QVERIFY(Finished(batch));
        const QString folder = QStringLiteral(KERMACF_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        QVERIFY(batch->grab().save(folder + QStringLiteral("/batch-window.png")));
        QVERIFY(batch->WriteReport(folder + QStringLiteral("/batch-report.pdf")));
    }
};

QTEST_MAIN(BatchWindowTest)
#include "batch_window_test.moc"
