// SPDX-License-Identifier: MIT
// The end of the program: the exit button and the main close box end it at once, with the
// reference window shown or not.
#include <QTest>

#include "ui/ui_test_support.h"
#include "windows/form1.h"

using namespace kermacf;
using namespace kermacf::test;

class Form1ShutdownTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void endingTheProgram_data()
    {
        QTest::addColumn<bool>("byExitButton");
        QTest::addColumn<bool>("referenceShown");
        QTest::newRow("Exit with the reference window shown") << true << true;
        QTest::newRow("main close box with the reference window shown") << false << true;
        QTest::newRow("Exit before any calculation") << true << false;
    }

    void endingTheProgram()
    {
        QFETCH(bool, byExitButton);
        QFETCH(bool, referenceShown);
        if (referenceShown) {
            Calculate();
            QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        }
        QPointer<Form4> form4 = form1->ReferenceWindow();
        QTimer::singleShot(0, form1.get(), [&] {
            if (byExitButton)
                QTest::mouseClick(Button("Command1"), Qt::LeftButton);
            else
                form1->close();
        });
        QTimer guard; // ends a loop that the program failed to end
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form1->isVisible());
        QVERIFY(form4.isNull() || !form4->isVisible());
    }
};

QTEST_MAIN(Form1ShutdownTest)
#include "form1_shutdown_test.moc"
