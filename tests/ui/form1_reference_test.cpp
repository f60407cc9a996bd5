// SPDX-License-Identifier: MIT
// The reference data button and the window it opens: once per calculation, filled from the
// last calculation, hidden by the next one; and the screenshots of both windows.
#include <QTest>

#include "ui/ui_test_support.h"
#include "windows/form1.h"

using namespace kermacf;
using namespace kermacf::test;

class Form1ReferenceTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplicationLook(); }
    void init() { QVERIFY2(OpenForm1(), "the main window did not load its table or show"); }
    void cleanup() { CloseForm1(); }

    void referenceDataOnce_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("closed by its Close button") << false;
        QTest::newRow("closed by its title-bar close box") << true;
    }

    void referenceDataOnce()
    {
        QFETCH(bool, byCloseBox);
        Calculate();
        QTest::keyClick(Button("Command3"), Qt::Key_Return);
        QPointer<Form4> form4 = form1->ReferenceWindow();
        QVERIFY(form4 != nullptr && form4->isVisible());
        QVERIFY(!form4->isModal());
        QVERIFY(form4->parentWidget() == nullptr);
        QVERIFY(!Button("Command3")->isEnabled());

        if (byCloseBox)
            form4->close();
        else
            QTest::mouseClick(Find(form4.data(), "Command1"), Qt::LeftButton);
        DeleteDiscardedWindows();
        QCOMPARE(form4.isNull(), byCloseBox);
        QVERIFY(form4.isNull() || !form4->isVisible());
        QVERIFY(!Button("Command3")->isEnabled());
    }

    // Form4 describes the last calculation even when a field changed after it.
    void referenceDataOfTheLastCalculation()
    {
        Calculate();
        const QStringList results = ResultTexts();
        Retype(Field(5), QStringLiteral("100"));
        QTest::keyClick(Field(5), Qt::Key_Tab);
        QCOMPARE(form1->State().Parameters.TubeVoltage, 100.0);
        QCOMPARE(ResultTexts(), results);

        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        QCOMPARE(ReferenceTexts(*form1->ReferenceWindow()),
                 ExpectedReferenceTexts(DefaultFields, 1));
    }

    void newCalculationHidesReference_data()
    {
        QTest::addColumn<bool>("discardFirst"); // close Form4 by its close box before
        QTest::newRow("the shown window is hidden and refilled") << false;
        QTest::newRow("a discarded window is made anew, fully filled") << true;
    }

    void newCalculationHidesReference()
    {
        QFETCH(bool, discardFirst);
        Calculate();
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        QPointer<Form4> first = form1->ReferenceWindow();
        if (discardFirst) {
            first->close();
            DeleteDiscardedWindows();
        }

        const QStringList fields{"12", "2.5", "1.0", "0", "90"};
        Retype(Field(5), fields.at(4));
        Calculate();
        Form4* form4 = form1->ReferenceWindow();
        QVERIFY(form4 != nullptr && !form4->isVisible());
        QCOMPARE(form4 == first.data(), !discardFirst);
        QVERIFY(Button("Command3")->isEnabled());

        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        QVERIFY(form4->isVisible());
        QCOMPARE(ReferenceTexts(*form4), ExpectedReferenceTexts(fields, 1));
    }

    // Both windows after a calculation, for review, and with KERMACF_UPDATE_DOC_IMAGES set for
    // the user documentation as well.
    void screenshots()
    {
        Calculate();
        QTest::mouseClick(Button("Command3"), Qt::LeftButton);
        Form4* form4 = form1->ReferenceWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form4));
        QStringList folders{QStringLiteral(KERMACF_SCREENSHOT_DIR)};
        if (qEnvironmentVariableIsSet("KERMACF_UPDATE_DOC_IMAGES"))
            folders << QStringLiteral(KERMACF_DOC_IMAGES_DIR);
        for (const QString& folder : folders) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(form1->grab().save(folder + QStringLiteral("/form1.png")));
            QVERIFY(form4->grab().save(folder + QStringLiteral("/form4.png")));
        }
    }
};

QTEST_MAIN(Form1ReferenceTest)
#include "form1_reference_test.moc"
