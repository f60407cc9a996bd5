// SPDX-License-Identifier: MIT
// RunCalculation through the main window: the factors it shows, the events that run in its
// middle, and its refusals with their messages.
#include <QTest>

#include "ui/ui_test_support.h"
#include "windows/form1.h"

using namespace kermacf;
using namespace kermacf::test;

class Form1CalculationTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void calculation_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("option");
        QTest::newRow("the starting setting") << DefaultFields << 1;
        QTest::newRow("three-phase twelve-peak at 100 kV behind 0.2 mm copper")
            << QStringList{"12", "2.5", "1.0", "0.2", "100"} << 2;
        QTest::newRow("single-phase full-wave at 50 kV, 20 degrees")
            << QStringList{"20", "2.5", "0", "0", "50"} << 3;
        QTest::newRow("full-width digits typed into every field")
            << QStringList{"１６", "３", "２．５", "０", "１２０"} << 1;
    }

    void calculation()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, option);
        Enter(fields, option);
        Calculate();
        QCOMPARE(ResultTexts(), FactorTexts(Calculated({fields, option}).SpectrumFactors));
        QVERIFY(Button("Command3")->isEnabled());
        QCOMPARE(FocusName(), QStringLiteral("Command3"));
        QVERIFY(messages.empty());
    }

    // Events pending when the beam model has finished run before the factors are shown.
    void pendingEventsRunBeforeTheFactors()
    {
        double hvlSeen = 0.0;
        QString waterSeen = QStringLiteral("not run");
        QTimer::singleShot(0, form1.get(), [&] {
            hvlSeen = form1->State().Hvl;
            waterSeen = Result("Label68");
        });
        form1->RunCalculation();
        QCOMPARE(hvlSeen, Calculated({DefaultFields, 1}).Hvl);
        QCOMPARE(waterSeen, QString());
        QVERIFY(!Result("Label68").isEmpty());
    }

    // A calculation refused among the pending events of a good one leaves nothing to show: the
    // outer calculation does not go on to factors of the refused setting.
    void refusedCalculationAmongPendingEvents()
    {
        QTimer::singleShot(0, form1.get(), [&] {
            Field(5)->setText(QStringLiteral("151"));
            form1->RunCalculation();
        });
        form1->RunCalculation();
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QVERIFY(!Button("Command3")->isEnabled());
    }

    void refusedCalculation_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("named"); // what the message must say
        QTest::newRow("tube voltage above 150 kV") << QStringList{"12", "2.5", "1.0", "0", "151"}
                                                   << QStringList{"Ｘ線管電圧", "151 kV", "150 kV"};
        QTest::newRow("tube voltage below 2.5 kV") << QStringList{"12", "2.5", "1.0", "0", "2"}
                                                   << QStringList{"Ｘ線管電圧", "2 kV", "2.5 kV"};
        QTest::newRow("target angle of 0") << QStringList{"0", "2.5", "1.0", "0", "75"}
                                           << QStringList{"Ｘ線管ターゲット角度", "0 度", "12 度"};
        QTest::newRow("tube voltage beyond the double range")
            << QStringList{"12", "2.5", "1.0", "0", "1e999"}
            << QStringList{"「Ｘ線管電圧」", "大きすぎ"};
        QTest::newRow("copper so thick that no air kerma is left")
            << QStringList{"12", "2.5", "1.0", "1000", "75"}
            << QStringList{"空気カーマが残りません", "フィルタを薄く"};
        // Settings no tube has, refused as the batch tool refuses its rows; the fields keep
        // what was typed.
        QTest::newRow("a negative target angle")
            << QStringList{"-12", "2.5", "1.0", "0", "75"}
            << QStringList{"Ｘ線管ターゲット角度 -12 度", "0 度を超え 90 度以下"};
        QTest::newRow("a target angle beyond a right angle")
            << QStringList{"100", "2.5", "1.0", "0", "75"}
            << QStringList{"Ｘ線管ターゲット角度 100 度", "0 度を超え 90 度以下"};
        QTest::newRow("a target angle so small that the target absorbs the beam")
            << QStringList{"1e-300", "2.5", "1.0", "0", "75"}
            << QStringList{"Ｘ線管ターゲット角度 1e-300 度は小さすぎて", "例えば 12 度"};
        QTest::newRow("negative inherent filtration")
            << QStringList{"12", "-0.5", "1.0", "0", "75"}
            << QStringList{"「固有フィルタ (Al当量)」", "-0.5 mm", "0 mm 以上"};
        QTest::newRow("negative aluminium")
            << QStringList{"12", "2.5", "-1", "0", "75"}
            << QStringList{"「付加フィルタ (アルミ)」", "-1 mm", "0 mm 以上"};
        QTest::newRow("negative copper typed in full-width digits")
            << QStringList{"12", "2.5", "1.0", "－０．１", "75"}
            << QStringList{"「付加フィルタ (銅)」", "-0.1 mm", "0 mm 以上"};
        QTest::newRow("no filtration leaves too much air kerma below 2 keV")
            << QStringList{"12", "0", "0", "0", "30"}
            << QStringList{"2 keV 以下", "0.1 %", "固有フィルタ (Al当量) を厚く"};
    }

    // A refusal after a good calculation leaves no earlier value beside the new parameters.
    void refusedCalculation()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, named);
        Calculate();
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        Calculate();
        QVERIFY(Button("Command3")->isEnabled());

        Enter(fields, 1);
        Calculate();
        QCOMPARE(messages.size(), std::size_t{1});
        QCOMPARE(messages[0].Title, RefusalTitle());
        for (const QString& part : named)
            QVERIFY2(messages[0].Text.contains(part), qPrintable(messages[0].Text));
        QCOMPARE(ResultTexts(), QStringList({"", "", ""}));
        QVERIFY(!Button("Command3")->isEnabled());
        QVERIFY(!form1->ReferenceWindow()->isVisible());
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(Field(n)->text(), fields[n - 1]);
    }
};

QTEST_MAIN(Form1CalculationTest)
#include "form1_calculation_test.moc"
