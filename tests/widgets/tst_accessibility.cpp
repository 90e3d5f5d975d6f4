// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of the windows: roles, names, the spin
// buttons' values, ranges and actions, the start button's press and the
// chart's description of each run. The events that announce changes need a
// real bridge: the end-to-end test listens to them through AT-SPI.
#include "app/SpUn.h"
#include "ui/accessibility.h"
#include "ui/form1.h"
#include "ui/run_summary.h"
#include "ui/spin_edit.h"

#include "core/application.h"
#include "tests/common/holds_for.h"
#include "tests/common/main_window.h"
#include "tests/common/test_support.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A missing interface ends the whole program through qFatal, so callers use the result without a
// null check. Qt's accessibility cache owns the interface, which goes with its object; a test must
// not delete it or keep it past cleanup().
QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("%s has no accessible interface", object->metaObject()->className());
    return iface;
}

// Names the offset function that a row of textAtTheEdges() calls, so that one table covers all
// four. Attributes takes no boundary; its rows pass NoBoundary as a filler.
enum class TextCall { At, Before, After, Attributes };

// A value's index becomes its x, so the steps named in describeRun_data() are positions in its
// lists: in {100, 300, 250} the 300 stands at step 1. An empty list leaves the series without
// points.
void fill(PointSeries& series, const std::vector<double>& values)
{
    for (std::size_t t = 0; t < values.size(); ++t)
        series.add(double(t), values[t], {}, PointSeries::NoColour);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so text, focus
// and a blocked window left by one row never reach the next. QObject has to be the first base, as
// moc requires.
class TestAccessibility : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowsArePanelledFrames();
    void controlsTakeNoInputWhileBlocked();
    void spinButtons_data();
    void spinButtons();
    void valueFollowsTheReadingRule_data();
    void valueFollowsTheReadingRule();
    void upAndDownActions_data();
    void upAndDownActions();
    void settingTheValueKeepsTheRange_data();
    void settingTheValueKeepsTheRange();
    void textOfASpinButton();
    void textAtTheEdges_data();
    void textAtTheEdges();
    void pressRunsTheModelAfterTheBoxIsLeft();
    void chartDescribesEachRun();
    void describeRun_data();
    void describeRun();

private:
    // A plain QWidget is enough here: the tests use the chart for its locale and as the key to its
    // accessible interface.
    QWidget* chart() const { return child<QWidget>("Chart1"); }
};

void TestAccessibility::initTestCase()
{
    // Runs once, ahead of the first init(), so the windows and their interfaces are made after it.
    // Qt keeps an interface once it is made for an object, which is why the order matters.
    installAccessibility();
}

void TestAccessibility::init()
{
    openMainWindow();
    // Focus comes through the event loop after the window opens, hence the wait. Later checks lean
    // on it: the window's active state, and the press test, where SE1 must have the focus in order
    // to lose it.
    QTRY_VERIFY(spin("SE1")->hasFocus());
}

void TestAccessibility::cleanup()
{
    // Cleanup also runs after a failed check, so the form goes even when a test returns early. Its
    // widgets and series go with it, and pointers taken from child(), spin() or accessible() are
    // dead from here on.
    m_form.reset();
}

void TestAccessibility::windowsArePanelledFrames()
{
    QAccessibleInterface* window = accessible(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Заверида"));
    QVERIFY(window->state().active);
    QCOMPARE(accessible(child<QWidget>("Panel1"))->role(), QAccessible::Pane);
    QCOMPARE(accessible(child<QWidget>("Panel2"))->role(), QAccessible::Pane);
    // A swatch says its colour and the species beside it.
    QCOMPARE(accessible(child<QWidget>("Shape1"))->role(), QAccessible::Graphic);
    QCOMPARE(accessible(child<QWidget>("Shape1"))->text(QAccessible::Name), QString("красный: карпы"));
    QCOMPARE(accessible(child<QWidget>("Shape2"))->text(QAccessible::Name), QString("синий: караси"));

    // The splash is named by the program's title and says what a click on it
    // does; its caption stays.
    TForm2 splash;
    QCOMPARE(accessible(&splash)->role(), QAccessible::Window);
    QCOMPARE(accessible(&splash)->text(QAccessible::Name), QString("Заверида"));
    QCOMPARE(accessible(&splash)->text(QAccessible::Description),
             QString("Заставка программы. Щелчок по ней начинает работу."));
    QCOMPARE(splash.windowTitle(), QString("Form2"));
}

void TestAccessibility::controlsTakeNoInputWhileBlocked()
{
    const char* const controls[] = {"SE1", "Se9", "Button1", "Chart1", "Shape2", "Panel1"};
    // The interface is asked for its state again after each switch, so a state worked out once and
    // kept would fail one of the two loops.
    m_form->setInputBlocked(true);
    for (const char* name : controls) {
        QVERIFY2(accessible(child<QWidget>(name))->state().disabled, name);
        // Their look stays that of enabled controls.
        QVERIFY2(child<QWidget>(name)->isEnabled(), name);
    }
    m_form->setInputBlocked(false);
    for (const char* name : controls)
        QVERIFY2(!accessible(child<QWidget>(name))->state().disabled, name);
    // A control disabled in Qt's sense stays so.
    start()->setEnabled(false);
    QVERIFY(accessible(start())->state().disabled);
}

// The value column holds what a newly opened form shows. The labels do not follow the edits'
// numbers: SE2 belongs to Label9 and Se9 to Label10, so the pairing is spelled out in each row.
void TestAccessibility::spinButtons_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("description");

    QTest::newRow("SE1") << "SE1" << "Label1" << "Начальное число карпов" << 100 << 10 << 1000 << 10
                         << "от 10 до 1000, шаг 10";
    QTest::newRow("SE2") << "SE2" << "Label9" << "Начальное число карасей" << 100 << 10 << 1000 << 10
                         << "от 10 до 1000, шаг 10";
    QTest::newRow("SE3") << "SE3" << "Label3" << "Коэффициент конкуренции карпов y1" << 2 << 1 << 100 << 1
                         << "от 1 до 100, шаг 1";
    QTest::newRow("SE4") << "SE4" << "Label4" << "Коэффициент конкуренции карасей y2" << 2 << 1 << 100 << 1
                         << "от 1 до 100, шаг 1";
    QTest::newRow("SE5") << "SE5" << "Label5" << "Коэффициент размножения карпов e1" << 60 << 1 << 200 << 1
                         << "от 1 до 200, шаг 1";
    // The label's text starts with a blank, but the expected name does not: the blank has to be
    // dropped on the way from label to name.
    QTest::newRow("SE6, label led by a blank")
        << "SE6" << "Label6" << "Коэффициент размножения карасей e2" << 80 << 1 << 200 << 1 << "от 1 до 200, шаг 1";
    QTest::newRow("SE7") << "SE7" << "Label7" << "Коэффициент ресурсный карпов m1" << 1 << 0 << 100 << 1
                         << "от 0 до 100, шаг 1";
    QTest::newRow("SE8") << "SE8" << "Label8" << "Коэффициент ресурсный карасей m2" << 1 << 0 << 100 << 1
                         << "от 0 до 100, шаг 1";
    // 10000 is the one bound in the table with five digits, where a locale's number format could
    // put a group separator. The description has to give the bare digits.
    QTest::newRow("Se9, maximum without a group separator")
        << "Se9" << "Label10" << "Длительность опыта" << 100 << 0 << 10000 << 10 << "от 0 до 10000, шаг 10";
}

void TestAccessibility::spinButtons()
{
    QFETCH(QString, edit);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(QString, description);

    QAccessibleInterface* box = accessible(spin(qPrintable(edit)));
    QCOMPARE(box->role(), QAccessible::SpinBox);
    QCOMPARE(box->text(QAccessible::Name), name);
    QCOMPARE(box->text(QAccessible::Description), description);
    QVERIFY(box->state().focusable);
    QVERIFY(box->state().editable);

    // Asks for the objects that label this box. There must be exactly one, and the comparison is
    // by pointer, so a different label with the same text would not do.
    const auto labels = box->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), child<QLabel>(qPrintable(label)));

    QAccessibleValueInterface* values = box->valueInterface();
    QVERIFY(values);
    QCOMPARE(values->currentValue().toInt(), value);
    QCOMPARE(values->minimumValue().toInt(), minimum);
    QCOMPARE(values->maximumValue().toInt(), maximum);
    QCOMPARE(values->minimumStepSize().toInt(), step);

    // The keys that step are no shortcuts.
    QAccessibleActionInterface* actions = box->actionInterface();
    for (const QString& action : actions->actionNames())
        QVERIFY2(actions->keyBindingsForAction(action).isEmpty(), qPrintable(action));
}

void TestAccessibility::valueFollowsTheReadingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "250" << 250;
    QTest::newRow("signed with leading zeros") << "+007" << 7;
    // setText() leaves an out-of-range number alone; the box is pulled into range when the focus
    // leaves it. Until then the value reported is 2000, above the maximum of 1000.
    QTest::newRow("out of range, not yet left") << "2000" << 2000;
    QTest::newRow("empty reads as the minimum") << "" << 10;
    QTest::newRow("letters read as the minimum") << "abc" << 10;
}

void TestAccessibility::valueFollowsTheReadingRule()
{
    QFETCH(QString, text);
    QFETCH(int, value);

    SpinEdit* box = spin("SE1");
    box->setText(text);
    // The value is the number read from the text, while the Value string is the text as typed. For
    // "+007" they are 7 and "+007"; for "abc" they are SE1's minimum 10 and "abc".
    QCOMPARE(accessible(box)->valueInterface()->currentValue().toInt(), value);
    QCOMPARE(accessible(box)->text(QAccessible::Value), text);
}

void TestAccessibility::upAndDownActions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("up by the step") << "100" << true << "110";
    QTest::newRow("down by the step") << "100" << false << "90";
    // 995 + 10 would be 1005, so the step is cut short at 1000. The next row does the same at the
    // other end: 10 - 10 would be 0, and the box stays at 10.
    QTest::newRow("up stops at the maximum") << "995" << true << "1000";
    QTest::newRow("down stops at the minimum") << "10" << false << "10";
    // Empty text reads as the minimum, 10, and the step is added to that: 10 + 10 = 20.
    QTest::newRow("empty steps from the minimum") << "" << true << "20";
}

void TestAccessibility::upAndDownActions()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, stepped);

    SpinEdit* box = spin("SE1");
    box->setText(text);
    QAccessibleActionInterface* actions = accessible(box)->actionInterface();
    const QString action = up ? QAccessibleActionInterface::increaseAction()
                              : QAccessibleActionInterface::decreaseAction();
    QVERIFY(actions->actionNames().contains(action));
    // The text is compared at once, with no turn of the event loop, so the step has to be complete
    // when doAction() returns.
    actions->doAction(action);
    QCOMPARE(box->text(), stepped);

    // A disabled window takes no input, from assistive technology neither.
    m_form->setInputBlocked(true);
    // The same action once more: unblocked, it would take the first row from 110 to 120. The
    // interface was fetched before the block, so the check has to be made when the action runs,
    // not when the interface is handed out.
    actions->doAction(action);
    QCOMPARE(box->text(), stepped);
}

void TestAccessibility::settingTheValueKeepsTheRange_data()
{
    QTest::addColumn<QVariant>("wanted");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside") << QVariant(250) << "250";
    QTest::newRow("above the maximum") << QVariant(5000.0) << "1000";
    // -1e30 is far outside what an int can hold, and converting such a double to int is undefined
    // in C++. The limit therefore has to be applied while the value is still a double.
    QTest::newRow("below the minimum") << QVariant(-1e30) << "10";
    // NaN compares false with both bounds, so a clamp by comparisons alone would let it through.
    // The box keeps the 100 it opened with.
    QTest::newRow("not a number changes nothing") << QVariant(std::nan("")) << "100";
}

void TestAccessibility::settingTheValueKeepsTheRange()
{
    QFETCH(QVariant, wanted);
    QFETCH(QString, text);
    accessible(spin("SE1"))->valueInterface()->setCurrentValue(wanted);
    QCOMPARE(spin("SE1")->text(), text);
}

void TestAccessibility::textOfASpinButton()
{
    SpinEdit* box = spin("Se9");
    box->setText("1234");
    QAccessibleInterface* iface = accessible(box);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 4);
    // The end offset is exclusive: 1 to 3 in "1234" covers offsets 1 and 2, "23". The selection
    // and the replacement below count the same way.
    QCOMPARE(text->text(1, 3), QString("23"));

    text->setSelection(0, 1, 3);
    QCOMPARE(text->selectionCount(), 1);
    // -1 is no offset in the text, so a selection() that wrote nothing would show up in the
    // comparison.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 3));
    QCOMPARE(box->selectedText(), QString("23"));

    // Each character's box lies inside the edit, left to right.
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    // Character boxes are in screen coordinates, so the edit's rectangle is mapped to the screen
    // before the two are compared.
    QVERIFY(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).contains(first));
    // QRect::right() is left + width - 1, the last column inside the box. The + 1 therefore means
    // that the boxes touch with neither gap nor overlap.
    QCOMPARE(second.left(), first.right() + 1);
    QCOMPARE(text->offsetAtPoint(first.center()), 0);
    // The caret may stand after the last character, which has no box.
    QVERIFY(!text->characterRect(3).isEmpty());
    QCOMPARE(text->characterRect(4), QRect());

    // Written text goes in unfiltered, as pasted text does.
    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    editable->replaceText(1, 3, "x");
    QCOMPARE(box->text(), QString("1x4"));
    // Offsets off the text change nothing, whatever is selected.
    box->selectAll();
    // The text is "1x4", three characters long. The four calls try a start below 0, an end before
    // the start, an insertion at 4 and an end at 5. With everything selected, a call that fell
    // back on the selection would visibly change the text.
    editable->replaceText(-1, 2, "9");
    editable->replaceText(2, 1, "9");
    editable->insertText(4, "9");
    editable->deleteText(0, 5);
    QCOMPARE(box->text(), QString("1x4"));
    // Text that would take the box past its bound is refused whole.
    editable->insertText(1, QString(SpinEdit::MaxTextLength - 2, u'0'));
    // The three characters present and the MaxTextLength - 2 zeros come to MaxTextLength + 1, one
    // too many. Nothing is inserted, not even the part that would fit.
    QCOMPARE(box->text(), QString("1x4"));
}

void TestAccessibility::textAtTheEdges_data()
{
    QTest::addColumn<TextCall>("call");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // In "12 34": the end of the text, offset 5, is the caret's place after typing.
    QTest::newRow("word at the start") << TextCall::At << QAccessible::WordBoundary << 0 << "12" << 0 << 2;
    QTest::newRow("last character") << TextCall::At << QAccessible::CharBoundary << 4 << "4" << 4 << 5;
    // The end is a valid place with nothing at it, so the answer is an empty item from 5 to 5. An
    // offset past the end gives -1 and -1 instead; the rows keep the two cases apart.
    QTest::newRow("no character at the end") << TextCall::At << QAccessible::CharBoundary << 5 << "" << 5 << 5;
    QTest::newRow("no word at the end") << TextCall::At << QAccessible::WordBoundary << 5 << "" << 5 << 5;
    QTest::newRow("no sentence at the end") << TextCall::At << QAccessible::SentenceBoundary << 5 << "" << 5 << 5;
    QTest::newRow("no line at the end") << TextCall::At << QAccessible::LineBoundary << 5 << "" << 5 << 5;
    QTest::newRow("minus one stands for the end") << TextCall::At << QAccessible::WordBoundary << -1 << "" << 5 << 5;
    QTest::newRow("past the end") << TextCall::At << QAccessible::WordBoundary << 6 << "" << -1 << -1;
    QTest::newRow("word before the end") << TextCall::Before << QAccessible::WordBoundary << 5 << "34" << 3 << 5;
    QTest::newRow("character before the end") << TextCall::Before << QAccessible::CharBoundary << 5 << "4" << 4 << 5;
    // Unlike a question about the end itself, one about what follows it has no place to name, so
    // both offsets are -1.
    QTest::newRow("nothing after the end") << TextCall::After << QAccessible::CharBoundary << 5 << "" << -1 << -1;
    // The attributes are an empty string, but their run still has an extent: the whole text, 0 to
    // 5, whichever valid offset is asked about.
    QTest::newRow("attributes at the start") << TextCall::Attributes << QAccessible::NoBoundary << 0 << "" << 0 << 5;
    QTest::newRow("attributes at the end") << TextCall::Attributes << QAccessible::NoBoundary << 5 << "" << 0 << 5;
    QTest::newRow("no attributes past the end")
        << TextCall::Attributes << QAccessible::NoBoundary << 6 << "" << -1 << -1;
}

void TestAccessibility::textAtTheEdges()
{
    QFETCH(TextCall, call);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, offset);
    QFETCH(QString, item);
    QFETCH(int, start);
    QFETCH(int, end);

    SpinEdit* box = spin("Se9");
    box->setText("12 34");
    const QAccessibleTextInterface* text = accessible(box)->textInterface();
    // 99 appears in no row, so a call that leaves an offset unwritten fails the comparison instead
    // of passing by chance.
    int startOffset = 99;
    int endOffset = 99;
    QString found;
    // There is no default case, so a compiler that checks switches over enums can point out a
    // TextCall added later and not handled here.
    switch (call) {
    case TextCall::At:
        found = text->textAtOffset(offset, boundary, &startOffset, &endOffset);
        break;
    case TextCall::Before:
        found = text->textBeforeOffset(offset, boundary, &startOffset, &endOffset);
        break;
    case TextCall::After:
        found = text->textAfterOffset(offset, boundary, &startOffset, &endOffset);
        break;
    case TextCall::Attributes:
        found = text->attributes(offset, &startOffset, &endOffset);
        break;
    }
    QCOMPARE(found, item);
    QCOMPARE(std::pair(startOffset, endOffset), std::pair(start, end));
}

void TestAccessibility::pressRunsTheModelAfterTheBoxIsLeft()
{
    spin("SE1")->setText("2000");
    QAccessibleActionInterface* actions = accessible(start())->actionInterface();
    QCOMPARE(accessible(start())->role(), QAccessible::Button);
    QCOMPARE(accessible(start())->text(QAccessible::Name), QString("Пуск"));
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // "Пуск" has no shortcut.
    for (const QString& action : actions->actionNames())
        QVERIFY2(actions->keyBindingsForAction(action).isEmpty(), qPrintable(action));

    // Two things happen at different times: the focus moves within this call, while the run waits
    // for the event loop. The empty series below shows that the run has not started, and the
    // QTRY_COMPARE then lets the loop turn until it has.
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The focus has moved first, so the box was pulled into range; the run
    // follows from the event loop.
    QVERIFY(start()->hasFocus());
    QCOMPARE(spin("SE1")->text(), QString("1000"));
    QCOMPARE(m_form->Series1.count(), 0);
    QTRY_COMPARE(m_form->Series1.count(), 101);
    // The first point is the starting number itself, without noise. 1000 rather than 2000 shows
    // that the run read the box after it was pulled into range.
    QCOMPARE(m_form->Series1.y(0), 1000.0);

    m_form->setInputBlocked(true);
    // Cleared so that any point seen afterwards must come from a new run.
    m_form->Series1.clear();
    actions->doAction(QAccessibleActionInterface::pressAction());
    // A press starts the run later, from the event loop, so a single check right after it would
    // pass even with a run on its way. The count has to stay 0 over a stretch of time.
    VERIFY_HOLDS_FOR(m_form->Series1.count() == 0, 500);
}

void TestAccessibility::chartDescribesEachRun()
{
    QAccessibleInterface* picture = accessible(chart());
    QCOMPARE(picture->role(), QAccessible::Chart);
    QCOMPARE(picture->text(QAccessible::Name), QString("График численности карпов и карасей"));
    QCOMPARE(picture->text(QAccessible::Description), QString("Опыт ещё не проводился: точек нет."));

    // Populations below 15 draw no noise, so the description is known in
    // full: the carps reach 1.05 x 10.59561, the crucian carps 1.05 x 11.01345.
    spin("SE1")->setText("10");
    spin("SE2")->setText("10");
    spin("Se9")->setText("2");
    chart()->setLocale(QLocale::c()); // its numbers are written as the chart's labels
    // click() calls the handler directly, unlike the accessible press, so the run is over and
    // described when it returns and the next line needs no wait.
    start()->click();
    const QString finished = picture->text(QAccessible::Description);
    // The chart's three decimals give the figures: 1.05 x 10.59561 = 11.12539 is written 11.125,
    // and 1.05 x 11.01345 = 11.56412 is written 11.564.
    QCOMPARE(finished, QString("Шаги от 0 до 2. Карпы, красные круги: в начале 10, в конце 11.125, "
                               "наименьшее 10 на шаге 0, наибольшее 11.125 на шаге 2. Караси, синие круги: "
                               "в начале 10, в конце 11.564, наименьшее 10 на шаге 0, наибольшее 11.564 на шаге 2."));
    // The button keeps the focus after a press: a screen reader reads the
    // outcome there again. The notification under the chart announces it.
    QCOMPARE(accessible(start())->text(QAccessible::Description), finished);
    QCOMPARE(picture->childCount(), 1);
    QAccessibleInterface* notice = picture->child(0);
    QCOMPARE(notice->role(), QAccessible::Notification);
    // Parent, child and index have to agree, since a screen reader may walk the tree in either
    // direction.
    QCOMPARE(notice->parent(), picture);
    QCOMPARE(picture->indexOfChild(notice), 0);
    QCOMPARE(notice->text(QAccessible::Description), finished);

    spin("SE1")->setText("100");
    spin("SE2")->setText("100");
    // With m1 at 0 nothing limits the carps. From 100 of each species the run first fails at step
    // 794, so the duration set below is the shortest that ends in the error.
    spin("SE7")->setText("0");
    spin("Se9")->setText("794");
    QString describedWhileTheBoxWasUp;
    {
        MessageBoxWatcher boxes;
        // The timer can fire only when an event loop turns, and the first to do so after this line
        // is the message box's own, inside click(). The lambda thus reads the description while
        // the box is still open.
        QTimer::singleShot(0, [&] { describedWhileTheBoxWasUp = picture->text(QAccessible::Description); });
        start()->click();
        QCOMPARE(boxes.count, 1);
    }
    const QString stopped = picture->text(QAccessible::Description);
    // Only the opening is compared: populations of this size draw random noise, so the figures
    // that follow differ from run to run.
    QVERIFY2(stopped.startsWith("Опыт прерван ошибкой на шаге 794. Шаги от 0 до 794."), qPrintable(stopped));
    // Equal texts mean that the description was already complete when the box appeared, not filled
    // in after it closed.
    QCOMPARE(describedWhileTheBoxWasUp, stopped);
}

void TestAccessibility::describeRun_data()
{
    QTest::addColumn<std::vector<double>>("carps");
    QTest::addColumn<std::vector<double>>("crucians");
    QTest::addColumn<RunEnd>("end");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("description");

    const QLocale c = QLocale::c();
    QTest::newRow("dip and recovery")
        << std::vector<double>{100, 300, 250} << std::vector<double>{100, 37, 95} << RunEnd::Completed << c
        << "Шаги от 0 до 2. Карпы, красные круги: в начале 100, в конце 250, наименьшее 100 на шаге 0, "
           "наибольшее 300 на шаге 1. Караси, синие круги: в начале 100, в конце 95, наименьшее 37 на шаге 1, "
           "наибольшее 100 на шаге 0.";
    // 5 stands at steps 0 and 2, and 9 at steps 1 and 3; the earlier step is named each time. For
    // the constant series the smallest and the largest are both at step 0.
    QTest::newRow("ties name their first step")
        << std::vector<double>{5, 9, 5, 9} << std::vector<double>{7, 7, 7, 7} << RunEnd::Completed << c
        << "Шаги от 0 до 3. Карпы, красные круги: в начале 5, в конце 9, наименьшее 5 на шаге 0, "
           "наибольшее 9 на шаге 1. Караси, синие круги: в начале 7, в конце 7, наименьшее 7 на шаге 0, "
           "наибольшее 7 на шаге 0.";
    // The chart writes 93 672 483,5 and 1 234,25 here.
    QTest::newRow("large numbers ungrouped in Russian")
        << std::vector<double>{1000, 93672483.5} << std::vector<double>{1234.25, 12} << RunEnd::Completed
        << QLocale(QLocale::Russian, QLocale::Russia)
        << "Шаги от 0 до 1. Карпы, красные круги: в начале 1000, в конце 93672483,5, наименьшее 1000 на шаге 0, "
           "наибольшее 93672483,5 на шаге 1. Караси, синие круги: в начале 1234,25, в конце 12, "
           "наименьшее 12 на шаге 1, наибольшее 1234,25 на шаге 0.";
    // The step of the error is that of the last point: two points, at steps 0 and 1, give step 1.
    QTest::newRow("stopped by the error")
        << std::vector<double>{100, 900} << std::vector<double>{100, 5} << RunEnd::StoppedByError << c
        << "Опыт прерван ошибкой на шаге 1. Шаги от 0 до 1. Карпы, красные круги: в начале 100, в конце 900, "
           "наименьшее 100 на шаге 0, наибольшее 900 на шаге 1. Караси, синие круги: в начале 100, в конце 5, "
           "наименьшее 5 на шаге 1, наибольшее 100 на шаге 0.";
    // The carps have a point at step 1 and the crucian carps do not. The range and the error's
    // step follow the longer series, while the crucian carps' final number is their own last
    // point, at step 0.
    QTest::newRow("stopped between the species' points")
        << std::vector<double>{100, 900} << std::vector<double>{100} << RunEnd::StoppedByError << c
        << "Опыт прерван ошибкой на шаге 1. Шаги от 0 до 1. Карпы, красные круги: в начале 100, в конце 900, "
           "наименьшее 100 на шаге 0, наибольшее 900 на шаге 1. Караси, синие круги: в начале 100, в конце 100, "
           "наименьшее 100 на шаге 0, наибольшее 100 на шаге 0.";
    // With both series empty there is no first, last, smallest or largest value to look up, so the
    // text ends after saying that there are no points.
    QTest::newRow("stopped before the first point")
        << std::vector<double>{} << std::vector<double>{} << RunEnd::StoppedByError << c
        << "Опыт прерван ошибкой на шаге 0. Точек нет.";
}

void TestAccessibility::describeRun()
{
    QFETCH(std::vector<double>, carps);
    QFETCH(std::vector<double>, crucians);
    QFETCH(RunEnd, end);
    QFETCH(QLocale, locale);
    QFETCH(QString, description);
    PointSeries series1, series2;
    fill(series1, carps);
    fill(series2, crucians);
    // The leading :: is needed: inside the class the plain name finds this test slot, which hides
    // the free function under test.
    QCOMPARE(::describeRun(series1, series2, end, locale), description);
}

// Written out because QTEST_MAIN would create Qt's own application object, not the program's
// Application. It has to exist before any widget and outlive the test, so it is declared first.
// The exit code is qExec's result, 0 when no test fails.
int main(int argc, char* argv[])
{
    Application app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
