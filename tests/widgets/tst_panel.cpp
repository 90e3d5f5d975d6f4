// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter panel inside the main window: focus and tab order, the
// legend, the layout under resizing, and runs started from "Пуск".
#include "ui/form1.h"
#include "ui/shape.h"
#include "ui/spin_edit.h"

#include "core/application.h"
#include "tests/common/main_window.h"
#include "tests/common/test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Checks the parameter panel on a real main window, which init opens anew for each test row and
// cleanup destroys again, so no row sees texts, focus or points left by another. Controls are
// found by object name, through spin, start and child. The early tests look at focus, captions and
// geometry without running the model. The later ones put texts into the boxes, press the button
// and read Series1 and Series2, which hold one point more than the duration.
class TestPanel : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstActivationSelectsSE1_data();
    void firstActivationSelectsSE1();
    void tabOrder_data();
    void tabOrder();
    void onlyTheInputsTakeFocus();
    void captions_data();
    void captions();
    void spinEditsAreNamedByTheirLabels();
    void captionsFitAndNothingOverlaps();
    void legendSwatches();
    void maximisingKeepsEveryControlInPlace();

    void eachBoxFeedsItsOwnField_data();
    void eachBoxFeedsItsOwnField();
    void defaultRun();
    void outOfRangeIsClampedBeforeTheRun();
    void emptyBoxRunsAsItsMinimum();
    void pressingStart_data();
    void pressingStart();
    void failedRunShowsTheErrorAndKeepsThePoints();

private:
    void clickStart() const { QTest::mouseClick(start(), Qt::LeftButton); }
};

void TestPanel::init()
{
    openMainWindow();
}

void TestPanel::cleanup()
{
    // Qt Test calls this after a failed row too, so the window does not survive into the next one.
    m_form.reset();
}

void TestPanel::firstActivationSelectsSE1_data()
{
    QTest::addColumn<QString>("enabledWhile");
    // An empty value keeps the window that init has already opened. The other two rows build their
    // own.
    QTest::newRow("enabled window") << "";
    QTest::newRow("window enabled after it became active, as behind the splash") << "active";
    QTest::newRow("window enabled while another was active, activated later") << "inactive";
}

void TestPanel::firstActivationSelectsSE1()
{
    QFETCH(QString, enabledWhile);
    QWidget other;
    if (!enabledWhile.isEmpty()) {
        // Replaces the window from init, since the row needs one that has never been enabled.
        m_form = std::make_unique<TForm1>(); // disabled, as it is created
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Chooses which window is active while the form is still disabled: the form itself, or the
        // unrelated one.
        QWidget* active = enabledWhile == "active" ? static_cast<QWidget*>(m_form.get()) : &other;
        active->show();
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));
        // A disabled window must not have given SE1 the focus yet, or the check further down would
        // prove nothing.
        QVERIFY(!spin("SE1")->hasFocus());
        m_form->setInputBlocked(false);
        // In the "active" row the window is active already, so this changes nothing and the focus
        // has to come from enabling the window.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // Waits because the focus may arrive with a later event. The whole "100" must be selected, so
    // that the first typed digit replaces it.
    QTRY_VERIFY(spin("SE1")->hasFocus());
    QCOMPARE(spin("SE1")->selectedText(), QString("100"));
}

void TestPanel::tabOrder_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");

    // Starts at the stop after SE1 and ends back on SE1, ten steps in all. SE8 comes before SE7,
    // so the order does not follow the names.
    const QStringList forward{"SE2", "SE3", "SE4", "SE5", "SE6", "SE8", "SE7", "Button1", "Se9", "SE1"};
    // Reversing the list puts SE1 first. Skipping it gives Se9, Button1, SE7 and so on down to
    // SE2, and SE1 is then appended as the last stop.
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward.append("SE1");
    QTest::newRow("Tab") << false << forward;
    QTest::newRow("Shift+Tab") << true << backward;
}

void TestPanel::tabOrder()
{
    QFETCH(bool, backwards);
    QFETCH(QStringList, visited);

    QTRY_VERIFY(spin("SE1")->hasFocus());
    for (const QString& name : visited) {
        // The focused widget is looked up for every step, because each Tab must be sent from where
        // the last one arrived.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void TestPanel::onlyTheInputsTakeFocus()
{
    const QStringList inputs{"SE1", "SE2", "SE3", "SE4", "SE5", "SE6", "SE7", "SE8", "Se9", "Button1"};
    // Looks at all descendants, so a helper widget nested inside another control must refuse the
    // focus too.
    for (const QWidget* widget : m_form->findChildren<QWidget*>()) {
        if (!inputs.contains(widget->objectName()))
            QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
    }
    QCOMPARE(start()->focusPolicy(), Qt::StrongFocus);
    // A default button would let Enter in a box start a run, which pressingStart rules out.
    QVERIFY(!start()->autoDefault());
    QVERIFY(!start()->isDefault());
}

void TestPanel::captions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Label1") << "Label1" << "Начальное число карпов";
    QTest::newRow("Label2 shows nothing") << "Label2" << "";
    QTest::newRow("Label3") << "Label3" << "Коэффициент конкуренции карпов y1";
    QTest::newRow("Label4") << "Label4" << "Коэффициент конкуренции карасей y2";
    QTest::newRow("Label5") << "Label5" << "Коэффициент размножения карпов e1";
    // The leading blank is part of the expected caption, so trimming it would fail this row.
    QTest::newRow("Label6 begins with a blank") << "Label6" << " Коэффициент размножения карасей e2";
    QTest::newRow("Label7") << "Label7" << "Коэффициент ресурсный карпов m1";
    QTest::newRow("Label8") << "Label8" << "Коэффициент ресурсный карасей m2";
    QTest::newRow("Label9") << "Label9" << "Начальное число карасей";
    QTest::newRow("Label10") << "Label10" << "Длительность опыта";
    QTest::newRow("Label11") << "Label11" << "карпы";
    QTest::newRow("Label12") << "Label12" << "караси";
    QTest::newRow("Button1") << "Button1" << "Пуск";
}

void TestPanel::captions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    const QWidget* widget = m_form->findChild<QWidget*>(control);
    QVERIFY(widget);
    // The control may be a label or the button. One of the casts must succeed, or the comparison
    // would call text on a null pointer.
    const auto* label = qobject_cast<const QLabel*>(widget);
    const auto* button = qobject_cast<const QPushButton*>(widget);
    QVERIFY(label || button);
    QCOMPARE(label ? label->text() : button->text(), caption);
}

void TestPanel::spinEditsAreNamedByTheirLabels()
{
    // The numbers do not always match: SE2 belongs to Label9 and Se9 to Label10.
    const QList<std::pair<const char*, const char*>> bindings{
        {"SE1", "Label1"}, {"SE2", "Label9"}, {"SE3", "Label3"}, {"SE4", "Label4"},  {"SE5", "Label5"},
        {"SE6", "Label6"}, {"SE7", "Label7"}, {"SE8", "Label8"}, {"Se9", "Label10"},
    };
    for (const auto& [edit, label] : bindings) {
        const QString caption = child<QLabel>(label)->text();
        QVERIFY(!caption.isEmpty());
        QCOMPARE(child<QLabel>(label)->buddy(), spin(edit));
        // The label stands to the left of its box, on the same row.
        QVERIFY(child<QLabel>(label)->geometry().right() < spin(edit)->x());
        // The vertical centres may differ by up to 4 pixels, since labels and boxes have different
        // heights.
        QVERIFY(qAbs(child<QLabel>(label)->geometry().center().y() - spin(edit)->geometry().center().y()) <= 4);
    }
    // A swatch is named by its colour and the word beside it.
    QCOMPARE(child<Shape>("Shape1")->accessibleName(), "красный: " + child<QLabel>("Label11")->text());
    QCOMPARE(child<Shape>("Shape2")->accessibleName(), "синий: " + child<QLabel>("Label12")->text());
}

void TestPanel::captionsFitAndNothingOverlaps()
{
    // Direct children only, so parts inside a control are not counted. The 24 are 12 labels, 9
    // boxes, 2 swatches and the button. Adding a control to the panel means changing this number.
    const auto controls = child<QWidget>("Panel1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 24);
    for (const QWidget* control : controls) {
        QCOMPARE(control->font().pixelSize(), 11);
        const auto* label = qobject_cast<const QLabel*>(control);
        // An empty label such as Label2 has nothing to fit, but it still takes part in the overlap
        // check.
        if (label && !label->text().isEmpty())
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
        for (const QWidget* other : controls) {
            if (other != control)
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + " " + other->objectName()));
        }
    }
}

void TestPanel::legendSwatches()
{
    const QList<std::pair<const char*, QColor>> swatches{{"Shape1", QColor(255, 0, 0)}, {"Shape2", QColor(0, 0, 255)}};
    for (const auto& [name, fill] : swatches) {
        Shape* shape = child<Shape>(name);
        const QImage image = shape->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), fill);
        // Opposite corners are black while the pixel at (1, 1) already has the fill colour, so the
        // outline is one pixel wide.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::black));
        QCOMPARE(image.pixelColor(1, 1), fill);
    }
    // Crucian carps on the top row, carps below, each word left of its swatch.
    QCOMPARE(child<QLabel>("Label12")->y(), child<Shape>("Shape2")->y());
    QCOMPARE(child<QLabel>("Label11")->y(), child<Shape>("Shape1")->y());
    // y grows downwards, so the smaller value is the upper row.
    QVERIFY(child<Shape>("Shape2")->y() < child<Shape>("Shape1")->y());
}

void TestPanel::maximisingKeepsEveryControlInPlace()
{
    QWidget* panel1 = child<QWidget>("Panel1");
    QWidget* panel2 = child<QWidget>("Panel2");
    const auto controls = panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QRect> before;
    // Geometry is relative to the panel, and the panel stays at the top left, so equal rectangles
    // later mean that nothing moved on the window either.
    for (const QWidget* control : controls)
        before.append(control->geometry());

    const int narrowWidth = m_form->width();
    m_form->showMaximized();
    // Waits because the window system may apply the maximised size only after showMaximized has
    // returned.
    QTRY_VERIFY(m_form->width() > narrowWidth);

    for (QWidget* panel : {panel1, panel2}) {
        QCOMPARE(panel->x(), 0);
        QCOMPARE(panel->width(), m_form->width());
    }
    QCOMPARE(panel1->geometry().top(), 0);
    QCOMPARE(panel1->height(), 129);
    QCOMPARE(panel2->geometry().top(), 129);
    QCOMPARE(panel2->height(), 4);
    // The chart takes all that is left below the two panels: 129 + 4 = 133 pixels are used above
    // it.
    QCOMPARE(child<QWidget>("Chart1")->geometry(), QRect(0, 133, m_form->width(), m_form->height() - 133));
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), before[i]);
}

// Lets ParameterSet travel through QVariant, which the test data columns use.
Q_DECLARE_METATYPE(ParameterSet)

void TestPanel::eachBoxFeedsItsOwnField_data()
{
    QTest::addColumn<QStringList>("texts"); // SE1 … SE8, Se9
    QTest::addColumn<ParameterSet>("expected");

    // All nine numbers differ, so two boxes wired to each other's fields cannot pass unnoticed.
    // Percentages are divided by 100: "3" gives 0.03.
    QTest::newRow("a different number in every box")
        << QStringList{"11", "22", "3", "4", "5", "6", "7", "8", "99"}
        << ParameterSet{.N1Start = 11, .N2Start = 22, .y1 = 0.03, .y2 = 0.04, .e1 = 0.05, .e2 = 0.06,
                        .m1 = 0.07, .m2 = 0.08, .Duration = 99};
    // The minimums are 10 for the two starting numbers, 1 for SE3 to SE6 and 0 for the rest.
    QTest::newRow("every box empty gives its own minimum")
        << QStringList{"", "", "", "", "", "", "", "", ""}
        << ParameterSet{.N1Start = 10, .N2Start = 10, .y1 = 0.01, .y2 = 0.01, .e1 = 0.01, .e2 = 0.01,
                        .m1 = 0.0, .m2 = 0.0, .Duration = 0};
}

void TestPanel::eachBoxFeedsItsOwnField()
{
    QFETCH(QStringList, texts);
    QFETCH(ParameterSet, expected);
    const QStringList boxes{"SE1", "SE2", "SE3", "SE4", "SE5", "SE6", "SE7", "SE8", "Se9"};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        spin(qPrintable(boxes[i]))->setText(texts[i]);

    const ParameterSet read = m_form->panelParameters();
    // Compared field by field, so a failure names the field that is wrong.
    QCOMPARE(read.N1Start, expected.N1Start);
    QCOMPARE(read.N2Start, expected.N2Start);
    QCOMPARE(read.y1, expected.y1);
    QCOMPARE(read.y2, expected.y2);
    QCOMPARE(read.e1, expected.e1);
    QCOMPARE(read.e2, expected.e2);
    QCOMPARE(read.m1, expected.m1);
    QCOMPARE(read.m2, expected.m2);
    QCOMPARE(read.Duration, expected.Duration);
}

void TestPanel::defaultRun()
{
    clickStart();
    QCOMPARE(m_form->Series1.count(), 101);
    QCOMPARE(m_form->Series2.count(), 101);
    QCOMPARE(m_form->Series1.y(0), 100.0);
    QCOMPARE(m_form->Series2.y(0), 100.0);
}

void TestPanel::outOfRangeIsClampedBeforeTheRun()
{
    SpinEdit* se1 = spin("SE1");
    // The typing below relies on the focus having selected the old "100". Otherwise the digits
    // would be added to it.
    QTRY_VERIFY(se1->hasFocus());
    QTest::keyClicks(se1, "2000");
    // The number may be out of range while it is being typed. The press on the button then
    // corrects it to 1000 in the box as well as for the run.
    QCOMPARE(se1->text(), QString("2000"));
    clickStart();
    QCOMPARE(se1->text(), QString("1000"));
    QCOMPARE(m_form->Series1.y(0), 1000.0);
}

void TestPanel::emptyBoxRunsAsItsMinimum()
{
    SpinEdit* se3 = spin("SE3");
    // The Tab reason selects the whole text, so a single Delete empties the box.
    se3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(se3, Qt::Key_Delete);
    QCOMPARE(se3->text(), QString());
    clickStart();
    // The minimum is used for the run only and is not written into the box.
    QCOMPARE(se3->text(), QString());
    // y1 = 0.01: the carps fall from 100 to 86 in the first step, observed
    // within 1.05 * 86 - 8 … 1.05 * 86 (with the default 0.02 they fall to 76).
    QVERIFY2(m_form->Series1.y(1) >= 82.3 - 1e-9 && m_form->Series1.y(1) <= 90.3 + 1e-9,
             qPrintable(QString::number(m_form->Series1.y(1))));
}

void TestPanel::pressingStart_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("runs");

    // Enter in a box must not start a run, whichever of the two Enter keys is used.
    QTest::newRow("Enter in a spin edit") << "SE4" << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter in a spin edit") << "Se9" << int(Qt::Key_Enter) << false;
    QTest::newRow("Return on Пуск") << "Button1" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on Пуск") << "Button1" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on Пуск") << "Button1" << int(Qt::Key_Space) << true;
}

void TestPanel::pressingStart()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, runs);

    auto* target = child<QWidget>(qPrintable(focus));
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key));
    // The window is new for each row, so a key that starts nothing leaves both series empty.
    QCOMPARE(m_form->Series1.count(), runs ? 101 : 0);
    QCOMPARE(m_form->Series2.count(), runs ? 101 : 0);
}

void TestPanel::failedRunShowsTheErrorAndKeepsThePoints()
{
    // With m1 at 0 the carps grow without limit, and 794 steps are enough for the calculation to
    // fail.
    spin("SE7")->setText("0");
    spin("Se9")->setText("794");
    {
        // Must exist before the click, since the error box opens and is closed again while the
        // click is being handled.
        MessageBoxWatcher boxes;
        clickStart();
        QCOMPARE(boxes.count, 1);
        QCOMPARE(boxes.text, QString("Invalid floating point operation."));
        QCOMPARE(boxes.icon, QMessageBox::Critical);
    }
    // 794 steps and the starting point make 795, so the error costs none of the points.
    QCOMPARE(m_form->Series1.count(), 795);
    QCOMPARE(m_form->Series2.count(), 795);
    QCOMPARE(spin("SE7")->text(), QString("0"));
    QCOMPARE(spin("Se9")->text(), QString("794"));

    // The panel stays usable: the next press runs again from its texts.
    spin("Se9")->setText("10");
    clickStart();
    // Duration 10 gives 11 points, which also shows that the 795 old ones were cleared.
    QCOMPARE(m_form->Series1.count(), 11);
}

int main(int argc, char* argv[])
{
    // Created before the test object because widgets need an application to exist.
    Application app(argc, argv);
    TestPanel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panel.moc"
