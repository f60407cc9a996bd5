// SPDX-License-Identifier: MIT
// The windows inside the screen at any scale. The same test program runs on a 1920 x 1080 screen
// at 100 % (where the fixed layouts must be drawn exactly as their tables give them), at 200 %
// (where the main window would be 2136 px wide and the reference window's Close button would lie
// below the screen) and on a 1366 x 768 screen at 125 %; every run checks what must hold on any
// screen.

#include "windows/screen_fit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ui/ui_test_support.h"
#include "windows/form4.h"
#include "windows/twips.h"
#include "windows/window_layouts.h"

using namespace kermacf;
using namespace kermacf::test;

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool Inside(const QWidget& window)
{
    return Available().contains(window.frameGeometry());
}

} // namespace

class ScreenFitTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    // On a screen where both windows fit, nothing is scaled: the layout stands as its table gives
    // it.
    void windowsThatFitAreNotScaled()
    {
        const double scale = FittingLayoutScale(QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080));
        QCOMPARE(scale, 1.0);
        const double small = FittingLayoutScale(QRect(0, 0, 960, 510), QRect(0, 0, 960, 540));
        QVERIFY2(small < 0.9 && small > 0.8, qPrintable(QString::number(small)));
    }

    void mainWindowLiesInsideTheScreen()
    {
        QVERIFY2(Inside(*form1),
                 qPrintable(Describe(form1->frameGeometry()) + " in " + Describe(Available())));
        if (LayoutScale() == 1.0)
            QCOMPARE(form1->size(), QSize(1068, 488));
    }

    // The controls keep their places relative to the window: the calculate button and the
    // first result stand where the layout puts them, at the window's scale.
    void scaledLayoutKeepsItsProportions()
    {
        const double sx = form1->width() / (Form1Window().ClientWidth / 15.0);
        const double sy = form1->height() / (Form1Window().ClientHeight / 15.0);
        QVERIFY2(std::abs(sx - sy) < 0.01, qPrintable(QString("%1 %2").arg(sx).arg(sy)));
        for (const char* name : {"Command2", "Label68", "Text5", "Frame2"}) {
            const ControlRow* row = FindControl(Form1Controls(), name);
            QVERIFY(row != nullptr);
            const QWidget* control = Find(form1.get(), name);
            QVERIFY2(std::abs(control->x() - row->Place.Left / 15.0 * sx) <= 1.0, name);
            QVERIFY2(std::abs(control->y() - row->Place.Top / 15.0 * sy) <= 1.0, name);
        }
    }

    // The reference window keeps its place from the screen's corner and its Close button lies
    // on the screen.
    void referenceWindowAndItsCloseButtonLieInsideTheScreen()
    {
        Button("Command2")->click();
        Button("Command3")->click();
        Form4* form4 = form1->ReferenceWindow();
        QVERIFY(form4 != nullptr && form4->isVisible());
        QVERIFY2(Inside(*form4),
                 qPrintable(Describe(form4->frameGeometry()) + " in " + Describe(Available())));
        const QWidget* close = Find(form4, "Command1");
        const QRect onScreen(close->mapToGlobal(QPoint()), close->size());
        QVERIFY2(Available().contains(onScreen), qPrintable(Describe(onScreen)));
    }

    void spectrumWindowLiesInsideTheScreen()
    {
        Button("Command2")->click();
        form1->ShowSpectrum();
        QWidget* spectrum = reinterpret_cast<QWidget*>(form1->SpectrumView());
        QVERIFY(spectrum != nullptr && spectrum->isVisible());
        QVERIFY2(Inside(*spectrum),
                 qPrintable(Describe(spectrum->frameGeometry()) + " in " + Describe(Available())));
        // Beside the main window, over none of its fields, where the screen has room for both.
        const QRect main = form1->frameGeometry();
        const QRect beside = spectrum->frameGeometry();
        const int least = spectrum->minimumSizeHint().width();
        if (main.left() - Available().left() >= least ||
            Available().right() - main.right() >= least)
            QVERIFY2(!main.intersects(beside),
                     qPrintable(Describe(beside) + " over the main window " + Describe(main)));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
