// SPDX-License-Identifier: MIT
// The main window as it opens: the load step with its defaults, frame, fonts and captions,
// a coefficient file that cannot be read, in the first place that holds one, and the author
// notice that names the program, its version and the table in use.
#include <QTest>
#include <QTextDocument>

#include "damaged_tables.h"
#include "program_version.h"
#include "sha256.h"
#include "text/program_identity.h"
#include "ui/ui_test_support.h"
#include "windows/form1.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace kermacf;
using namespace kermacf::test;

class Form1StartupTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void firstDisplay()
    {
        QStringList fields;
        for (int n = 1; n <= 5; ++n)
            fields << Field(n)->text();
        QCOMPARE(fields, DefaultFields);
        QVERIFY(Find<QRadioButton>(form1.get(), "Option1")->isChecked());
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QVERIFY(!Button("Command3")->isEnabled());
        QCOMPARE(FocusName(), QStringLiteral("Text1"));
        QVERIFY(form1->ReferenceWindow() == nullptr);
        QVERIFY(messages.empty());

        // The state holds the setting the fields show.
        CalculationState shown;
        SetDefaults(shown);
        for (int n = 1; n <= 5; ++n)
            StoreField(shown, n, DefaultFields.at(n - 1).toStdString());
        const BeamParameters& p = form1->State().Parameters;
        QCOMPARE(p.TargetAngle, shown.Parameters.TargetAngle);
        QCOMPARE(p.InherentFilter, shown.Parameters.InherentFilter);
        QCOMPARE(p.AddedAl, shown.Parameters.AddedAl);
        QCOMPARE(p.AddedCu, shown.Parameters.AddedCu);
        QCOMPARE(p.TubeVoltage, shown.Parameters.TubeVoltage);
        QCOMPARE(p.Rectification, Rectification::ConstantPotential);
    }

    void windowFrame()
    {
        QCOMPARE(form1->windowTitle(),
                 QStringLiteral(" Air kerma to absorbed dose of materials Conversion factor"));
        QCOMPARE(form1->size(), QSize(1068, 488));
        QCOMPARE(form1->minimumSize(), form1->maximumSize());
        const Qt::WindowFlags flags = form1->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form1->geometry().center(),
                 QGuiApplication::primaryScreen()->availableGeometry().center());
    }

    // Where a named face is missing its stand-in draws, whatever else is installed.
    void fontStandIns_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("standIn");
        QTest::newRow("メイリオ becomes Noto Sans CJK JP") << "メイリオ"
                                                           << "Noto Sans CJK JP";
        // Its Latin text; the kana and kanji come from the rounded MotoyaLMaru (look_test).
        QTest::newRow("HG丸ｺﾞｼｯｸM-PRO sets Latin text in the proportional Liberation Sans")
            << "HG丸ｺﾞｼｯｸM-PRO"
            << "Liberation Sans";
        QTest::newRow("Times New Roman becomes Liberation Serif") << "Times New Roman"
                                                                  << "Liberation Serif";
    }

    void fontStandIns()
    {
        QFETCH(QString, face);
        QFETCH(QString, standIn);
        if (QFontDatabase::hasFamily(face))
            QSKIP("the face itself is installed");
        QCOMPARE(QFontInfo(MakeFont(face.toUtf8().constData(), 12)).family(), standIn);
    }

    // Every caption is drawn with glyphs of its own font, never with empty boxes.
    void captionsHaveGlyphs()
    {
        const QString missing = CaptionWithoutGlyph(form1.get());
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void unreadableTable_data()
    {
        QTest::addColumn<QByteArray>("content"); // of the file in the first place
        QTest::addColumn<QStringList>("named");
        QTest::newRow("no file in any place")
            << QByteArray()
            << QStringList{"ファイルがありません", QDir::toNativeSeparators("/place1/"),
                           QDir::toNativeSeparators("/place2/")};
        QTest::newRow("a letter where a number belongs")
            << Records(300, 3)
            << QStringList{"3 行 9 文字目", "レコード 3 の 4 番目", "数値ではありません", "「x1」",
                           QDir::toNativeSeparators("/place1/")};
        QTest::newRow("a file that ends after ten records")
            << Records(10, 0) << QStringList{"途中で終わっています", "2400 個のうち 80 個"};
    }

    void unreadableTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, named);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QDir(folder.path()).mkpath(QStringLiteral("place1"));
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        const std::vector<std::filesystem::path> places{base / "place1" / CoefficientFileName,
                                                        base / "place2" / CoefficientFileName};
        if (!content.isEmpty())
            std::ofstream(places[0], std::ios::binary) << content.toStdString();

        std::vector<Message> seen;
        Form1 window(Collector(seen));
        QVERIFY(!window.Load(places));
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(seen[0].Title, TableFailureTitle());
        QVERIFY(seen[0].Text.contains(QStringLiteral("Att_coeff2023.dat")));
        for (const QString& part : named)
            QVERIFY2(seen[0].Text.contains(part), qPrintable(seen[0].Text));
    }

    // Only a place where nothing has the file's name moves the search on: a damaged file in the
    // working directory stops the start, so that an updated table is never passed over unnoticed.
    void tableFromTheFirstPlaceThatHoldsOne_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<double>("muAl1");
        QTest::newRow("a damaged file in the first place stops the start")
            << QStringLiteral("damaged") << false << 0.0;
        QTest::newRow("a sound file in the first place is taken")
            << QStringLiteral("sound") << true << 2.0284e+04;
        QTest::newRow("nothing in the first place moves on to the next")
            << QStringLiteral("none") << true << -1.0;
    }

    void tableFromTheFirstPlaceThatHoldsOne()
    {
        QFETCH(QString, first);
        QFETCH(bool, loads);
        QFETCH(double, muAl1);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        const std::vector<std::filesystem::path> places{base / "first.dat", TablePath()};
        // The committed table with MuAl of record 1 written with fewer digits, so that the table
        // read shows where it came from.
        QFile committed(QString::fromStdString(TablePath().string()));
        QVERIFY(committed.open(QIODevice::ReadOnly));
        QByteArray text = committed.readAll();
        QVERIFY(text.startsWith("0.5,2.825221e+05,2.028403e+04,"));
        text.replace(0, 30, "0.5,2.825221e+05,2.0284e+04,");
        if (first == QStringLiteral("damaged"))
            text.truncate(100);
        if (first != QStringLiteral("none"))
            std::ofstream(places[0], std::ios::binary) << text.toStdString();

        std::vector<Message> seen;
        Form1 window(Collector(seen));
        QCOMPARE(window.Load(places), loads);
        CoefficientTable beside;
        QVERIFY(LoadCoefficientTable(beside, TablePath()).Ok);
        if (!loads) {
            QCOMPARE(seen.size(), std::size_t{1});
            QVERIFY2(seen[0].Text.contains(QStringLiteral("first.dat")), qPrintable(seen[0].Text));
            QVERIFY2(seen[0].Text.contains(QStringLiteral("途中で終わっています")),
                     qPrintable(seen[0].Text));
            QVERIFY(window.CoefficientFile().Sha256.empty());
            return;
        }
        // The first place's table has one number changed: it is used and said at the start.
        QCOMPARE(seen.size(), first == QStringLiteral("sound") ? std::size_t{1} : std::size_t{0});
        if (!seen.empty())
            QCOMPARE(seen[0].Title, ForeignTableTitle());
        QCOMPARE(window.State().Table.MuAl[1], muAl1 < 0 ? beside.MuAl[1] : muAl1);
        QCOMPARE(window.CoefficientFile().File.filename().string(),
                 first == QStringLiteral("none") ? std::string(CoefficientFileName)
                                                 : std::string("first.dat"));
    }

    // The author notice names the program and its version; its tooltip the table every number
    // on the window comes from, with the SHA-256 of the file.
    void authorNoticeNamesTheVersionAndTheTable()
    {
        const auto* label63 = Find<QLabel>(form1.get(), "Label63");
        QCOMPARE(label63->text(), QStringLiteral("kermacf ") + QString::fromUtf8(ProgramVersion));
        const FileDigest digest = Sha256OfFile(TablePath());
        QVERIFY(digest.Ok);
        QCOMPARE(form1->CoefficientFile().Sha256, digest.Hex);
        QTextDocument tip;
        tip.setHtml(label63->toolTip());
        const QString shown = tip.toPlainText();
        QVERIFY2(shown.contains(QString::fromStdString(digest.Hex)), qPrintable(shown));
        QVERIFY2(shown.contains(QString::fromStdString(form1->CoefficientFile().File.string())),
                 qPrintable(shown));
        QVERIFY(form1->CoefficientFile().File.is_absolute());
    }

    // A table that keeps every physical rule but is not the shipped one is used, said at the
    // start in a box the user acknowledges, and said to be another wherever the table is named:
    // Label63's tooltip and the About box, each with the file's SHA-256. The shipped table
    // carries no such note.
    void foreignTableIsNamedAsSuch()
    {
        const QString note = QStringLiteral("係数ファイルは同梱のものと異なります");
        const auto shownTip = [this](const Form1& window) {
            QTextDocument tip;
            tip.setHtml(Find<QLabel>(&window, "Label63")->toolTip());
            return tip.toPlainText();
        };
        QVERIFY(!shownTip(*form1).contains(note));
        QVERIFY(!AboutText(form1->CoefficientFile()).contains(note));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        for (const test::ForeignTable& foreign : test::ForeignTables()) {
            const std::filesystem::path file = base / (foreign.Name + ".dat");
            std::ofstream(file, std::ios::binary) << foreign.Text;
            std::vector<Message> seen;
            Form1 window(Collector(seen));
            QVERIFY2(window.Load(std::span(&file, 1)), foreign.Name.c_str());
            const QString digest = QString::fromStdString(Sha256Hex(foreign.Text));
            QCOMPARE(seen.size(), std::size_t{1});
            QCOMPARE(seen[0].Title, ForeignTableTitle());
            for (const QString& part :
                 {digest, QDir::toNativeSeparators(QString::fromStdString(file.string())),
                  QStringLiteral("同梱の表と異なります"), QStringLiteral("に戻して下さい")})
                QVERIFY2(seen[0].Text.contains(part), qPrintable(seen[0].Text));
            for (const QString& text : {shownTip(window), AboutText(window.CoefficientFile())}) {
                QVERIFY2(text.contains(note), qPrintable(text));
                QVERIFY2(text.contains(digest), qPrintable(text));
            }
        }
    }

    // Each damaged file of the reader's tests stops the start with the calculator's own words,
    // naming the file; none gives a window with numbers.
    void damagedTablesStopTheStart()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        for (const test::DamagedTable& c : test::DamagedTables()) {
            const std::filesystem::path file = base / (c.Name + ".dat");
            std::ofstream(file, std::ios::binary) << c.Text;
            const std::vector<std::filesystem::path> places{file, TablePath()};
            std::vector<Message> seen;
            Form1 window(Collector(seen));
            QVERIFY2(!window.Load(places), c.Name.c_str());
            QCOMPARE(seen.size(), std::size_t{1});
            QVERIFY2(seen[0].Text.contains(QString::fromStdString(c.Japanese)),
                     qPrintable(QString::fromStdString(c.Name) + ": " + seen[0].Text));
            QVERIFY2(seen[0].Text.contains(
                         QDir::toNativeSeparators(QString::fromStdString(file.string()))),
                     qPrintable(seen[0].Text));
        }
        for (const test::SoundLayout& layout : test::SoundLayouts()) {
            const std::filesystem::path file = base / (layout.Name + ".dat");
            std::ofstream(file, std::ios::binary) << layout.Text;
            const std::vector<std::filesystem::path> places{file};
            std::vector<Message> seen;
            Form1 window(Collector(seen));
            QVERIFY2(window.Load(places), layout.Name.c_str());
            QVERIFY(seen.empty());
            QCOMPARE(window.State().Table.MuenWater, form1->State().Table.MuenWater);
        }
    }

    // A read error, a FIFO (which would block the start before any window) and a loop of links
    // stop the start with the system's reason.
    void unreadablePathsStopTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("a file whose read fails") << "read error"
                                                 << "Input/output error";
        QTest::newRow("a FIFO") << "fifo"
                                << "名前付きパイプ";
        QTest::newRow("a loop of symbolic links") << "loop"
                                                  << "Too many levels of symbolic links";
    }

    void unreadablePathsStopTheStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, named);
#ifdef _WIN32
        QSKIP("/proc, FIFOs and links are Linux's; the Linux build checks these places");
#else
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path base = QFile::encodeName(folder.path()).toStdString();
        std::filesystem::path place = base / CoefficientFileName;
        if (kind == QStringLiteral("read error"))
            place = "/proc/self/mem";
        else if (kind == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(place.c_str(), 0600), 0);
        else
            std::filesystem::create_symlink(place, place);
        const std::vector<std::filesystem::path> places{place, TablePath()};
        std::vector<Message> seen;
        Form1 window(Collector(seen));
        QVERIFY(!window.Load(places));
        QCOMPARE(seen.size(), std::size_t{1});
        QVERIFY2(seen[0].Text.contains(named), qPrintable(seen[0].Text));
#endif
    }
};

QTEST_MAIN(Form1StartupTest)
#include "form1_startup_test.moc"
