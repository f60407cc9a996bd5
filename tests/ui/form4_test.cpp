// SPDX-License-Identifier: MIT
// The reference data window on its own: its filling by ShowReferenceData, its frame and place,
// its Close button against its title-bar close box, and a refused filling.
#include "windows/form4.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "factors/display_format.h"
#include "factors/reference_factors.h"
#include "look/look.h"
#include "ui/ui_test_support.h"

using namespace kermacf;
using namespace kermacf::test;

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

const Setting Default{{"12", "2.5", "1.0", "0", "75"}, 1};

} // namespace

class Form4Test : public QObject
{
    Q_OBJECT

private:
    static QStringList ValueTexts(const Form4& form4)
    {
        QStringList texts;
        for (const char* name : {"Label6", "Label2", "Label68", "Label69", "Label70"})
            texts << form4.findChild<QLabel*>(QString::fromUtf8(name))->text();
        return texts;
    }

    // A shown window filled from the default setting.
    static QPointer<Form4> Shown(CalculationState& state)
    {
        QPointer<Form4> form4 = new Form4;
        if (!form4->ShowReferenceData(state).Ok())
            qFatal("the default setting is refused");
        return form4;
    }

private slots:
    void initTestCase() { PrepareApplicationLook(); }

    void filling_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("option");
        QTest::newRow("the starting setting") << Default.Fields << 1;
        QTest::newRow("single-phase full-wave at 40 kV without added filter")
            << QStringList{"12", "2.5", "0", "0", "40"} << 3;
        QTest::newRow("three-phase twelve-peak at 120 kV behind 0.5 mm copper")
            << QStringList{"16", "2.5", "1.0", "0.5", "120"} << 2;
    }

    // The window shows the core's values of the last calculation in the display patterns.
    void filling()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, option);
        CalculationState state = Calculated({fields, option});
        CalculationState expected = Calculated({fields, option});
        QVERIFY(CalculateReferenceFactors(expected).Ok());

        Form4 form4;
        QVERIFY(form4.ShowReferenceData(state).Ok());
        QVERIFY(form4.isVisible());
        QCOMPARE(ValueTexts(form4),
                 (QStringList{Text(FormatFactor(10 * expected.Hvl)),
                              Text(FormatEnergy(expected.EffectiveEnergy)),
                              Text(FormatFactor(expected.ReferenceFactors.Water)),
                              Text(FormatFactor(expected.ReferenceFactors.SoftTissue)),
                              Text(FormatFactor(expected.ReferenceFactors.Skin))}));
    }

    void windowFrame()
    {
        CalculationState state = Calculated(Default);
        QPointer<Form4> form4 = Shown(state);
        QCOMPARE(form4->windowTitle(), QStringLiteral("参考データ"));
        QCOMPARE(form4->size(), QSize(496, 532));
        QCOMPARE(form4->minimumSize(), form4->maximumSize());
        const Qt::WindowFlags flags = form4->windowFlags();
        // A tool window has no taskbar button of its own.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form4->parentWidget() == nullptr);
        QVERIFY(!form4->isModal());
        // The client area's corner at (150, 495) twips from the screen's corner.
        const QPoint screenCorner = QGuiApplication::primaryScreen()->geometry().topLeft();
        QCOMPARE(form4->geometry().topLeft(), screenCorner + QPoint(10, 33));
        delete form4;
    }

    void closing_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("the Close button hides it and keeps its texts") << false;
        QTest::newRow("the title-bar close box discards it") << true;
    }

    void closing()
    {
        QFETCH(bool, byCloseBox);
        CalculationState state = Calculated(Default);
        QPointer<Form4> form4 = Shown(state);
        const QStringList texts = ValueTexts(*form4);
        if (byCloseBox)
            form4->close();
        else
            QTest::mouseClick(form4->findChild<QAbstractButton*>(QStringLiteral("Command1")),
                              Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(form4.isNull(), byCloseBox);
        if (!byCloseBox) {
            QVERIFY(!form4->isVisible());
            QCOMPARE(ValueTexts(*form4), texts);
            delete form4;
        }
    }

    void onlyCloseTakesTheFocus()
    {
        Form4 form4;
        QStringList focusable;
        for (const QWidget* widget : form4.findChildren<QWidget*>())
            if (widget->focusPolicy() != Qt::NoFocus)
                focusable << widget->objectName();
        QCOMPARE(focusable, QStringList{"Command1"});
    }

    void captionsHaveGlyphs()
    {
        CalculationState state = Calculated(Default);
        QPointer<Form4> form4 = Shown(state);
        const QString missing = CaptionWithoutGlyph(form4);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        delete form4;
    }

    // An effective energy the conventional factors cannot take leaves the window hidden.
    void refusedFilling()
    {
        CalculationState state = Calculated(Default);
        state.EffectiveEnergy = 150.0;
        Form4 form4;
        const Status status = form4.ShowReferenceData(state);
        QCOMPARE(status.Code, Limit::EffectiveEnergyOutOfRange);
        QVERIFY(!form4.isVisible());
    }
};

QTEST_MAIN(Form4Test)
#include "form4_test.moc"
