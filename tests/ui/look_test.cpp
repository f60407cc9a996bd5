// SPDX-License-Identifier: MIT
// The windows' look where a style or a font stand-in could spoil the layout: the heading keeps
// its width and margins, buttons are flat in their face colour, the option frame shows the
// window's own background.
#include "look/look.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include "look/fonts.h"
#include "plot/plot_output.h"
#include "report/pdf_text_map.h"
#include "ui/pdf_reading.h"
#include "ui/ui_test_support.h"
#include "windows/twips.h"

using namespace kermacf;
using namespace kermacf::test;

class LookTest : public Form1Fixture
{
    Q_OBJECT

    QImage Grab(const char* name) const { return Find(form1.get(), name)->grab().toImage(); }

private slots:
    void initTestCase() { PrepareApplicationLook(); }

    // Under a Japanese Windows, GDI gives the page face's family as IPAPゴシック and Qt names the
    // face in the PDF IPAP????Regular; the PDF names it by its own ASCII name instead.
    void pdfNamesThePageFaceInAscii()
    {
        const QByteArray own =
            PostScriptNameOf(QRawFont::fromFont(MakeFont(PageFace, 12)).fontTable("name"));
        QCOMPARE(own, QByteArray("IPAPGothic"));
        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QPdfWriter writer(&buffer);
            QPainter painter(&writer);
            painter.setFont(MakeFont(PageFace, 12));
            painter.drawText(100, 100, QStringLiteral("水吸収線量"));
        }
        QVERIFY(pdf.contains("/IPAPGothic"));
        // The names as Qt writes them from a localized family, of the same length.
        pdf.replace("IPAPGothic", "IPAP??????");
        const QByteArray mended = WithAsciiFaceName(pdf, own);
        QVERIFY(mended.size() > pdf.size());
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("named.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(mended) == mended.size());
        file.close();
        KERMACF_SKIP_READING_PDF_ON_WINDOWS();
        const QString fonts = RunPdfTool(QStringLiteral("pdffonts"), {file.fileName()});
        QVERIFY2(fonts.contains(QStringLiteral("IPAPGothic")) && !fonts.contains(u'?'),
                 qPrintable(fonts));
        QVERIFY(Squeezed(PdfText(file.fileName())).contains(QStringLiteral("水吸収線量")));
    }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    // The heading is 14385 twips wide at 840 twips from the left edge; the fixed-pitch rounded
    // face alone made it 999 px instead of 959 and left 13 px of margin instead of 53.
    void headingKeepsItsWidthAndMargins()
    {
        if (QFontDatabase::hasFamily(QString::fromUtf8(RoundedGothicFace)))
            QSKIP("the face itself is installed");
        const QLabel* heading = Find<QLabel>(form1.get(), "Label21");
        const int specified = Px(14385);
        QVERIFY2(std::abs(heading->width() - specified) <= specified / 100,
                 qPrintable(QString::number(heading->width())));
        QCOMPARE(heading->x(), Px(840));
        QVERIFY(form1->width() - heading->geometry().right() >= Px(840) - specified / 100);
        // Kana and kanji in the rounded face, Latin text and punctuation in the proportional one.
        QTextLayout layout(heading->text(), heading->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList faces;
        for (const QGlyphRun& run : layout.glyphRuns())
            faces << run.rawFont().familyName().toLower();
        faces.sort();
        faces.removeDuplicates();
        QCOMPARE(faces, QStringList({"liberation sans", "motoyalmaru"}));
    }

    void buttonsAreFlatInTheirFaceColour_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("calculate") << "Command2";
        QTest::newRow("reference data (disabled)") << "Command3";
        QTest::newRow("exit") << "Command1";
    }

    void buttonsAreFlatInTheirFaceColour()
    {
        QFETCH(QString, button);
        const QImage face = Grab(button.toUtf8().constData());
        // Down the face's left strip, clear of the edge and the caption, every pixel is the face
        // colour: no gradient from top to bottom.
        const QColor lightYellow(255, 255, 192);
        for (int y = 3; y < face.height() - 3; ++y)
            QCOMPARE(face.pixelColor(3, y), lightYellow);
        QCOMPARE(face.pixelColor(0, face.height() / 2) == lightYellow, false); // the edge
    }

    // The button that has the keyboard focus shows it (a black double edge and a dotted frame
    // inside), reached with Enter as a keyboard user does; without the focus it is flat as before.
    void focusedButtonShowsTheFocus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("enters"); // from Text1
        QTest::newRow("calculate, after Enter through the fields") << "Command2" << 5;
        QTest::newRow("reference data, after the calculation") << "Command3" << 6;
    }

    void focusedButtonShowsTheFocus()
    {
        QFETCH(QString, button);
        QFETCH(int, enters);
        const QByteArray name = button.toUtf8();
        const QImage before = Grab(name.constData());
        QVERIFY(!Find(form1.get(), name.constData())->hasFocus());
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1.get()));
        for (int i = 0; i < enters; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(Find(form1.get(), name.constData())->hasFocus());
        const QImage focused = Grab(name.constData());
        QCOMPARE(focused.size(), before.size());
        const int middle = focused.height() / 2;
        const QColor black(0, 0, 0);
        QCOMPARE(focused.pixelColor(1, middle), black);
        QCOMPARE(before.pixelColor(1, middle) == black, false);
        // The dotted frame: every other pixel down its left side.
        int dots = 0;
        for (int y = 6; y < focused.height() - 6; ++y)
            dots += focused.pixelColor(4, y) == black ? 1 : 0;
        QVERIFY2(dots >= (focused.height() - 12) / 3, qPrintable(QString::number(dots)));
    }

    // The text of PDF pages and printed reports is drawn in the face whose glyphs each map back to
    // one character (the Windows edition ships it beside the program); the PDF tests under Linux
    // read that text back.
    void pageTextIsInThePageFace()
    {
        const QFontInfo face(PageTextFont(MakeFont(GothicFace, 10.5)));
        QCOMPARE(face.family(), QStringLiteral("IPAPGothic"));
    }

    // Qt's own dialogs speak Japanese: the standard buttons and Qt's file dialog.
    void qtDialogsSpeakJapanese()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QFileDialog dialog(nullptr, QStringLiteral("保存"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList labels;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY2(labels.join(u'|').contains(QStringLiteral("ファイル")),
                 qPrintable(labels.join(u'|')));
        QCOMPARE(dialog.labelText(QFileDialog::Reject), QStringLiteral("キャンセル"));
    }

    void optionFrameShowsTheWindowBackground()
    {
        const QImage frame = Grab("Frame2");
        const QColor window = form1->palette().color(QPalette::Window);
        // Inside the frame, right of the options and below the caption.
        for (const QPoint& p : {QPoint(frame.width() - 6, frame.height() - 6),
                                QPoint(frame.width() - 6, frame.height() / 2),
                                QPoint(frame.width() / 2, frame.height() - 6)})
            QCOMPARE(frame.pixelColor(p), window);
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
