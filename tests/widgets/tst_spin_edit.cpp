// SPDX-License-Identifier: GPL-3.0-or-later
// The spin edit on its own, driven by real key and mouse events: the typing
// filter, stepping, the arrow buttons with their repeat, entering and leaving.
#include "core/fonts.h"
#include "model/parameter_set.h"
#include "ui/spin_edit.h"

// Mouse events through the window system, as a user's are: the application's
// button state and the pointer position follow them.
#define QTEST_QPA_MOUSE_HANDLING

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Unlike QTest::qWait, which sleeps between rounds, this hands out timer
// events as soon as they are due.
void runEventLoop(int ms)
{
    // A nested event loop keeps timers and posted events running while the test waits, and a
    // precise timer ends it after `ms`. The repeat tests measure intervals of 100 ms, so a coarse
    // end would blur them.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The limits and step of one box. Rows build it by aggregate initialisation, so the order of the
// fields matters: {10, 1000, 10} is minimum, maximum, increment.
struct Range {
    int minValue;
    int maxValue;
    int increment;
};

// The two locales differ in the decimal separator the typing filter lets in: a point here, a comma
// in Russian.
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale Russian(QLocale::Russian, QLocale::Russia);

// The offscreen platform moves its pointer only on QCursor::setPos, and then
// sends the move with the buttons held.
void movePointer(QWidget* widget, QPoint pos)
{
    // setPos takes global coordinates, while callers pass positions within the widget. Processing
    // events at once delivers the move before the caller goes on, so a later press or text
    // comparison already sees its effect.
    QCursor::setPos(widget->mapToGlobal(pos));
    QCoreApplication::processEvents();
}

void pressLeft(QWidget* widget, QPoint pos)
{
    // The pointer goes there first, so that the real pointer position and the position in the
    // press event agree. The button stays down on return; the caller has to release it.
    movePointer(widget, pos);
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
}

// Runs `act`, which opens a popup or a modal box and may block in its loop;
// once that window is up, the left button is released on it and it is closed.
template <typename Act>
void releaseInto(Act act)
{
    // Looks for the window that `act` opened, a popup first, then a modal box. A failed QVERIFY in
    // here leaves only the lambda, not the test that called it.
    const auto release = [] {
        QWidget* taker = QApplication::activePopupWidget();
        if (taker == nullptr)
            taker = QApplication::activeModalWidget();
        QVERIFY(taker);
        // The release is sent to the new window, not to the spin edit, which is how a real release
        // gets lost to the box that was pressed.
        QTest::mouseRelease(taker, Qt::LeftButton, {}, QPoint(2, 2));
        // Closing the window also ends its loop if `act` is blocked in one; without it `act` would
        // not return.
        taker->close();
    };
    // If `act` blocks, its own loop fires this timer after 50 ms and the release happens from
    // inside. If `act` returns at once, as with a menu that is merely shown, the timer is still
    // pending and the release is made directly below.
    QTimer blocked;
    blocked.setSingleShot(true);
    QObject::connect(&blocked, &QTimer::timeout, release);
    blocked.start(50);
    act();
    // An active timer means it has not fired yet. It is stopped first, so the release runs once in
    // either case.
    if (blocked.isActive()) {
        blocked.stop();
        release();
    }
}

// The ways text goes into a box beside typing it.
enum class Insertion { PasteKey, ShiftInsert, MenuPaste, Drop, Typing };

// `text` into the box at its caret or in place of its selection, the clipboard
// holding it for a paste.
void insertInto(SpinEdit* edit, Insertion how, const QString& text)
{
    // The check macros in here return from this function only. If the menu or its paste action is
    // not found, the failure is recorded and the caller goes on with nothing inserted.
    switch (how) {
    case Insertion::PasteKey:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Insertion::ShiftInsert:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    // The menu is asked for as by keyboard, through an event sent directly to the box. It is
    // looked up right after sendEvent returns, so this relies on the menu being shown without
    // blocking.
    case Insertion::MenuPaste: {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        // Matched by the start of the text, because the line edit's menu may append the shortcut
        // to it. The words are Qt's untranslated English ones, so an installed translation would
        // break the search.
        const auto paste = std::find_if(actions.begin(), actions.end(),
                                        [](QAction* action) { return action->text().startsWith("&Paste"); });
        QVERIFY(paste != actions.end());
        (*paste)->trigger();
        menu->close();
        break;
    }
    case Insertion::Drop: {
        // The mime data lives on the stack; that is enough because both events below are sent
        // synchronously within this block.
        QMimeData data;
        data.setText(text);
        // As a drag from another program delivers it: entering, then the drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Insertion::Typing:
        QTest::keyClicks(edit, text);
        break;
    }
}

// A number padded with leading zeros to `length` characters.
QString padded(int length, const QString& number, QChar pad = u'0')
{
    // For example, padded(5, "25") gives "00025". The digits that count stand at the very end, so
    // a text cut short at its tail would lose them and read as a different number.
    return QString(length - number.size(), pad) + number;
}

// The ways a held arrow can lose its button release or its right to go on stepping, one row each
// in the test of lost presses.
enum class PressLoss { TextMenuByMouse, TextMenuByKey, ModalBox, OtherWindowActivated, TabAway, OtherGrab };

} // namespace

// These specialise a Qt template, so they stand outside the unnamed namespace and before the
// class. The data functions need them to store the types in test columns, and QFETCH to read them
// back.
Q_DECLARE_METATYPE(Range)
Q_DECLARE_METATYPE(PressLoss)
Q_DECLARE_METATYPE(Insertion)

class TestSpinEdit : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each test function and each data
    // row. No text, focus or held button in a box is therefore carried from one row to the next.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row.
    void typing_data();
    void typing();
    void refusedKeys_data();
    void refusedKeys();
    void pasteGoesInUnfiltered();
    void editsPastTheBoundAreRefusedWhole_data();
    void editsPastTheBoundAreRefusedWhole();
    void pasteUpToTheBoundIsKeptWhole_data();
    void pasteUpToTheBoundIsKeptWhole();
    void arrowKeys_data();
    void arrowKeys();
    void leaving_data();
    void leaving();
    void switchingWindowsKeepsText();
    void entering_data();
    void entering();
    void arrowClick_data();
    void arrowClick();
    void arrowPressTakesFocus();
    void arrowReleasedElsewhereDoesNotStep();
    void heldArrowRepeats();
    void heldArrowStopsWhenDraggedOff();
    void heldArrowStopsWhenThePressIsLost_data();
    void heldArrowStopsWhenThePressIsLost();
    void widestValueFitsBesideArrows();

private:
    void useRange(SpinEdit* edit, const Range& range, const QString& text);

    // Owns both boxes as their parent. The raw pointers below are valid only between init and
    // cleanup.
    std::unique_ptr<QWidget> m_window;
    SpinEdit* m_edit = nullptr;  // 10 … 1000 by 10, like the initial counts
    SpinEdit* m_other = nullptr; // the next box in the tab order
};

void TestSpinEdit::initTestCase()
{
    // Done before init builds the first box, since the tests on widths and caret positions depend
    // on the font in use.
    useDesignFonts();
}

void TestSpinEdit::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    m_window->setFont(font);
    // The boxes are created in tab order: m_edit first, then m_other. The tests that press Tab and
    // expect m_other to get the focus rely on it.
    m_edit = new SpinEdit(m_window.get());
    // The arrow click rows use fixed pixel positions for this 53 x 22 size, so changing it means
    // changing them too.
    m_edit->setGeometry(10, 10, 53, 22);
    m_edit->setLocale(Russian);
    useRange(m_edit, {10, 1000, 10}, "100");
    m_other = new SpinEdit(m_window.get());
    m_other->setGeometry(10, 40, 49, 22);
    useRange(m_other, {0, 10000, 10}, "100");
    m_window->show();
    m_window->activateWindow();
    // A widget gets the keyboard focus only in the active window, so the focus is set after this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_edit->setFocus(Qt::OtherFocusReason);
    QVERIFY(m_edit->hasFocus());
}

void TestSpinEdit::cleanup()
{
    // Deletes the window and with it both boxes, before init makes new ones.
    m_window.reset();
}

void TestSpinEdit::useRange(SpinEdit* edit, const Range& range, const QString& text)
{
    // Only sets the box up. A text outside the limits stays as given: tests start from "5000" or
    // "2000" with a maximum of 1000 and expect the clamping to come later, from a step or from
    // leaving.
    edit->setMinValue(range.minValue);
    edit->setMaxValue(range.maxValue);
    edit->setIncrement(range.increment);
    edit->setText(text);
}

void TestSpinEdit::typing_data()
{
    // Each row replays a list of key events on a start text. The last column counts the
    // inputRefused signals, one for each key press turned away.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    QTestEventList signsAndDigits;
    signsAndDigits.addKeyClicks("+-0123456789");
    QTest::newRow("digits and signs go in") << Russian << "" << signsAndDigits << "+-0123456789" << 0;

    QTestEventList letter;
    letter.addKeyClick('a');
    QTest::newRow("letter refused") << Russian << "100" << letter << "100" << 1;

    QTestEventList blank;
    blank.addKeyClick(Qt::Key_Space);
    QTest::newRow("blank refused") << Russian << "100" << blank << "100" << 1;

    QTestEventList mixed;
    // "1" goes in, "x" and "*" are refused one by one, "2" goes in: "12" with two refusals. A
    // refused key must not stop the ones after it.
    mixed.addKeyClicks("1x*2");
    QTest::newRow("only the refused characters are dropped") << Russian << "" << mixed << "12" << 2;

    QTestEventList enter;
    enter.addKeyClick(Qt::Key_Return);
    enter.addKeyClick(Qt::Key_Enter);
    QTest::newRow("Return and Enter refused") << Russian << "100" << enter << "100" << 2;

    // The same two lists run under both locales. With ",5" after "1", Russian gives "1,5", while
    // English refuses the comma and still takes the digit, giving "15" and one refusal.
    QTestEventList comma;
    comma.addKeyClicks(",5");
    QTestEventList point;
    point.addKeyClicks(".5");
    QTest::newRow("Russian decimal comma goes in") << Russian << "1" << comma << "1,5" << 0;
    QTest::newRow("point refused in Russian") << Russian << "1" << point << "15" << 1;
    QTest::newRow("English decimal point goes in") << English << "1" << point << "1.5" << 0;
    QTest::newRow("comma refused in English") << English << "1" << comma << "15" << 1;

    QTestEventList altChords;
    // A modifier does not exempt a key that carries text from the filter. The first four chords
    // are refused, and Alt+7 types its digit, so "5" becomes "57".
    altChords.addKeyClick(Qt::Key_A, Qt::AltModifier);
    altChords.addKeyClick('$', Qt::AltModifier | Qt::ShiftModifier);
    altChords.addKeyClick(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    altChords.addKeyClick(Qt::Key_X, Qt::MetaModifier);
    altChords.addKeyClick('7', Qt::AltModifier);
    QTest::newRow("chords with text are typing (fixed bug)") << Russian << "5" << altChords << "57" << 4;

    QTestEventList editing;
    // From "1234": Backspace leaves "123", Home and Delete leave "23", End and Left put the caret
    // between the two digits, and 7 makes "273". None of these keys may count as refused.
    editing.addKeyClick(Qt::Key_Backspace);
    editing.addKeyClick(Qt::Key_Home);
    editing.addKeyClick(Qt::Key_Delete);
    editing.addKeyClick(Qt::Key_End);
    editing.addKeyClick(Qt::Key_Left);
    editing.addKeyClick('7');
    QTest::newRow("control keys edit") << Russian << "1234" << editing << "273" << 0;

    QTestEventList replaceAll;
    replaceAll.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    replaceAll.addKeyClick('5');
    QTest::newRow("select all, then overtype") << Russian << "100" << replaceAll << "5" << 0;

    QTestEventList undo;
    // The 5 makes "1005" and Ctrl+Z takes it back. The Ctrl chord has to reach the line edit as a
    // command and not be refused as a letter.
    undo.addKeyClick('5');
    undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    QTest::newRow("undo") << Russian << "100" << undo << "100" << 0;
}

void TestSpinEdit::typing()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, start);
    QFETCH(QTestEventList, events);
    QFETCH(QString, expected);
    QFETCH(int, beeps);

    m_edit->setLocale(locale);
    m_edit->setText(start);
    // The spy is made after the start text is set, so it counts only what the events cause.
    QSignalSpy refused(m_edit, &SpinEdit::inputRefused);
    events.simulate(m_edit);
    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(refused.count(), beeps);
}

// Keys whose text the line edit would insert though it is no ASCII digit,
// sign or separator. Each row reproduces a fixed bug.
void TestSpinEdit::refusedKeys_data()
{
    QTest::addColumn<QString>("text");

    // This and the next row lie outside the 16-bit range, so each is a surrogate pair in the
    // QString: two code units in one key press, which must give one refusal, not two.
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("mathematical bold digit one") << QString::fromUcs4(U"\U0001D7CF");
    QTest::newRow("zero width space") << QString(QChar(0x200B));
    QTest::newRow("left-to-right mark") << QString(QChar(0x200E));
    QTest::newRow("byte order mark") << QString(QChar(0xFEFF));
    QTest::newRow("private use") << QString(QChar(0xE000));
    // This row and the two after it are decimal digits to Unicode, and QChar::isDigit accepts
    // them. The filter has to compare with '0' to '9' instead.
    QTest::newRow("fullwidth five") << QString(QChar(0xFF15));
    QTest::newRow("Arabic-Indic five") << QString(QChar(0x0665));
    QTest::newRow("Devanagari five") << QString(QChar(0x096B));
    QTest::newRow("superscript two") << QString(QChar(0x00B2));
    QTest::newRow("minus sign") << QString(QChar(0x2212));
    QTest::newRow("Arabic decimal separator") << QString(QChar(0x066B));
    // The text of one key press is taken or refused as a whole: the "5" must not slip in ahead of
    // the refused "a".
    QTest::newRow("two characters, one refused") << QStringLiteral("5a");
}

void TestSpinEdit::refusedKeys()
{
    QFETCH(QString, text);

    m_edit->setText("5");
    m_edit->end(false);
    QSignalSpy refused(m_edit, &SpinEdit::inputRefused);
    // The key code says nothing here, so the box must decide by the text the event carries.
    QTest::sendKeyEvent(QTest::Click, m_edit, Qt::Key_unknown, text, Qt::NoModifier);
    QCOMPARE(m_edit->text(), QString("5"));
    QCOMPARE(refused.count(), 1);
}

void TestSpinEdit::pasteGoesInUnfiltered()
{
    // The typing filter does not apply to a paste: blanks and letters go in behind the "1" with no
    // refusal. On leaving, a text that cannot be read as a number is kept, not replaced by a
    // limit.
    QApplication::clipboard()->setText(" 2a b");
    m_edit->setText("1");
    m_edit->end(false);
    QSignalSpy refused(m_edit, &SpinEdit::inputRefused);
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QString("1 2a b"));
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_edit->text(), QString("1 2a b"));
    QCOMPARE(refused.count(), 0);
}

// A long text would be laid out anew for each paint, each caret blink too.
void TestSpinEdit::editsPastTheBoundAreRefusedWhole_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Insertion>("how");
    QTest::addColumn<QString>("inserted");

    constexpr int bound = SpinEdit::MaxTextLength;
    // This text alone is exactly as long as the bound; the "1" already in the box takes the result
    // one past it.
    const QString overfull = padded(bound, "25");
    QTest::newRow("a 10 MB paste") << "100" << Insertion::PasteKey << QString(10'000'000, u'0');
    QTest::newRow("a paste one past the bound") << "1" << Insertion::PasteKey << overfull;
    QTest::newRow("Shift+Insert one past the bound") << "1" << Insertion::ShiftInsert << overfull;
    QTest::newRow("the text menu's paste one past the bound") << "1" << Insertion::MenuPaste << overfull;
    QTest::newRow("a drop one past the bound") << "1" << Insertion::Drop << overfull;
    // Here the box is already full, so a digit the typing filter would accept is refused for
    // length alone.
    QTest::newRow("a digit typed at the bound") << padded(bound, "5") << Insertion::Typing << "5";
}

void TestSpinEdit::editsPastTheBoundAreRefusedWhole()
{
    QFETCH(QString, start);
    QFETCH(Insertion, how);
    QFETCH(QString, inserted);

    m_edit->setText(start);
    m_edit->end(false);
    QSignalSpy refused(m_edit, &SpinEdit::inputRefused);
    insertInto(m_edit, how, inserted);
    // Refused whole means the old text is untouched, with no part of the insertion kept, and a
    // single signal however long the insertion was.
    QCOMPARE(m_edit->text(), start);
    QCOMPARE(refused.count(), 1);
    // Nothing of it waits to be redone.
    QVERIFY(!m_edit->isRedoAvailable());
}

// A fixed bug: the line edit's default limit cut the paste before the digits.
void TestSpinEdit::pasteUpToTheBoundIsKeptWhole_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<Insertion>("how");
    QTest::addColumn<QString>("pasted");
    // The number the parameter reader must get from the box's text, which shows that the last
    // digits survived.
    QTest::addColumn<int>("read");

    constexpr int bound = SpinEdit::MaxTextLength;
    QTest::newRow("leading zeros up to the bound")
        << "" << false << Insertion::PasteKey << padded(bound, "25") << 25;
    QTest::newRow("leading blanks up to the bound")
        << "" << false << Insertion::PasteKey << padded(bound, "25", u' ') << 25;
    QTest::newRow("the text menu's paste up to the bound")
        << "" << false << Insertion::MenuPaste << padded(bound, "25") << 25;
    // The bound applies to the result, not to the old and new text added up: the selected text
    // goes away first, so one full text may replace another.
    QTest::newRow("in place of a whole text at the bound")
        << padded(bound, "10") << true << Insertion::PasteKey << padded(bound, "125") << 125;
    // The sign takes one character, so the pasted part is one shorter and the sum meets the bound
    // exactly.
    QTest::newRow("after a sign, up to the bound together")
        << "-" << false << Insertion::PasteKey << padded(bound - 1, "25") << -25;
    QTest::newRow("a drop up to the bound") << "" << false << Insertion::Drop << padded(bound, "25") << 25;
}

void TestSpinEdit::pasteUpToTheBoundIsKeptWhole()
{
    QFETCH(QString, start);
    QFETCH(bool, selectAll);
    QFETCH(Insertion, how);
    QFETCH(QString, pasted);
    QFETCH(int, read);

    m_edit->setText(start);
    m_edit->end(false);
    if (selectAll)
        m_edit->selectAll();
    QSignalSpy refused(m_edit, &SpinEdit::inputRefused);
    insertInto(m_edit, how, pasted);
    QCOMPARE(refused.count(), 0);
    const QString expected = (selectAll ? QString() : start) + pasted;
    // Sizes are compared first, so a cut text shows up as two plain numbers rather than two long
    // strings.
    QCOMPARE(m_edit->text().size(), expected.size());
    QCOMPARE(m_edit->text(), expected);
    // As "Пуск" reads it: the out-of-range -25 is clamped only on leaving.
    ParameterTexts texts{};
    texts.N1Start = m_edit->wholeNumberText();
    QCOMPARE(ReadParameterSet(texts).N1Start, read);
}

void TestSpinEdit::arrowKeys_data()
{
    QTest::addColumn<Range>("range");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // An empty or unreadable text counts as the minimum, and the result of a step is clamped. So
    // Up from empty gives 10 + 10 = 20, and Down from empty gives 0, raised to 10.
    const Range counts{10, 1000, 10};
    QTest::newRow("Up from empty steps from the minimum") << counts << "" << int(Qt::Key_Up) << "20";
    QTest::newRow("Down from empty stays at the minimum") << counts << "" << int(Qt::Key_Down) << "10";
    QTest::newRow("Up at the maximum") << counts << "1000" << int(Qt::Key_Up) << "1000";
    // 995 + 10 is 1005, clamped to 1000; the value is not rounded to a multiple of the increment.
    QTest::newRow("Up from 995 clamps") << counts << "995" << int(Qt::Key_Up) << "1000";
    QTest::newRow("Down at the minimum") << counts << "10" << int(Qt::Key_Down) << "10";
    QTest::newRow("Up writes the plain number") << counts << "+050" << int(Qt::Key_Up) << "60";
    // "$10" is hexadecimal for 16, and 16 + 10 is 26, written back in decimal.
    QTest::newRow("Up from hexadecimal") << counts << "$10" << int(Qt::Key_Up) << "26";
    QTest::newRow("Up from a decimal reads the minimum") << counts << "1,5" << int(Qt::Key_Up) << "20";
    // The step is taken first and clamped after: 5000 - 10 is 4990, which becomes 1000, not 990.
    QTest::newRow("Down from far above the range") << counts << "5000" << int(Qt::Key_Down) << "1000";
    // With the whole int range as limits, 2147483640 + 10 no longer fits in an int. The sum has to
    // be clamped without overflowing, which signed arithmetic in C++ leaves undefined.
    const Range whole{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 10};
    QTest::newRow("Up near the 32-bit limit does not overflow")
        << whole << "2147483640" << int(Qt::Key_Up) << "2147483647";
    QTest::newRow("Down near the 32-bit limit does not overflow")
        << whole << "-2147483641" << int(Qt::Key_Down) << "-2147483648";
}

void TestSpinEdit::arrowKeys()
{
    QFETCH(Range, range);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, expected);

    useRange(m_edit, range, start);
    QTest::keyClick(m_edit, Qt::Key(key));
    QCOMPARE(m_edit->text(), expected);
}

void TestSpinEdit::leaving_data()
{
    QTest::addColumn<Range>("range");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    const Range counts{10, 1000, 10};
    const Range coefficient{1, 100, 1};
    const Range duration{0, 10000, 10};
    // Leaving changes a text only if it reads as a whole number outside the limits. One inside
    // keeps its spelling, such as "+50" or "050", and one that cannot be read stays as typed.
    QTest::newRow("above the maximum") << counts << "2000" << "1000";
    QTest::newRow("below the minimum") << duration << "-5" << "0";
    QTest::newRow("zero below a minimum of one") << coefficient << "0" << "1";
    QTest::newRow("inside, with a plus") << coefficient << "+50" << "+50";
    QTest::newRow("inside, with a leading zero") << coefficient << "050" << "050";
    QTest::newRow("empty") << coefficient << "" << "";
    QTest::newRow("lone minus") << coefficient << "-" << "-";
    QTest::newRow("decimal separator") << coefficient << "0,5" << "0,5";
    // This is far above the maximum of 1000, yet it is not clamped: it does not fit in 32 bits, so
    // there is no number to compare.
    QTest::newRow("too large for 32 bits reads as nothing") << counts << "99999999999" << "99999999999";
}

void TestSpinEdit::leaving()
{
    QFETCH(Range, range);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    useRange(m_edit, range, "");
    QTest::keyClicks(m_edit, typed);
    // Typing alone does not clamp, so the change checked at the end can only come from leaving by
    // Tab.
    QCOMPARE(m_edit->text(), typed);
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_edit->text(), expected);
}

void TestSpinEdit::switchingWindowsKeepsText()
{
    // The text is above the maximum, so a clamp would show. Activating another window takes the
    // focus from the box too, but unlike Tab it must leave the text alone.
    m_edit->setText("2000");
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QCOMPARE(m_edit->text(), QString("2000"));
}

void TestSpinEdit::entering_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("selected");

    // The window holds just two boxes, so Tab from m_other wraps round to m_edit, and Shift+Tab
    // goes back to it.
    QTest::newRow("Tab selects all") << false << false << "100";
    QTest::newRow("Shift+Tab selects all") << false << true << "100";
    QTest::newRow("a click places the caret") << true << false << "";
}

void TestSpinEdit::entering()
{
    QFETCH(bool, byMouse);
    QFETCH(bool, backwards);
    QFETCH(QString, selected);

    m_other->setFocus(Qt::OtherFocusReason);
    // The click lands 3 pixels from the left edge, ahead of the first digit, so the caret must
    // come to position 0 with nothing selected.
    if (byMouse)
        QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(3, m_edit->height() / 2));
    else
        QTest::keyClick(m_other, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->selectedText(), selected);
    if (byMouse)
        QCOMPARE(m_edit->cursorPosition(), 0);
}

void TestSpinEdit::arrowClick_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("expected");

    // In the 53 x 22 box the arrows fill the right 15 pixels inside the frame,
    // the upper one above the middle.
    const QPoint upper(44, 6);
    const QPoint lower(44, 15);
    QTest::newRow("upper arrow") << "100" << upper << "110";
    QTest::newRow("lower arrow") << "100" << lower << "90";
    QTest::newRow("upper arrow at the maximum") << "1000" << upper << "1000";
    // Empty counts as the minimum of 10; one step down gives 0, which is clamped back to 10.
    QTest::newRow("lower arrow from empty") << "" << lower << "10";
    QTest::newRow("left of the arrows") << "100" << QPoint(34, 6) << "100";
}

void TestSpinEdit::arrowClick()
{
    QFETCH(QString, start);
    QFETCH(QPoint, at);
    QFETCH(QString, expected);

    m_edit->setText(start);
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, at);
    QCOMPARE(m_edit->text(), expected);
}

void TestSpinEdit::arrowPressTakesFocus()
{
    m_edit->setText("2000");
    // The press alone moves the focus, which clamps the box being left from 2000 to 1000. The
    // pressed box does not step yet: a short click steps on release, hence "100" before and "110"
    // after it.
    QTest::mousePress(m_other, Qt::LeftButton, {}, m_other->upArrowRect().center());
    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_edit->text(), QString("1000"));
    QCOMPARE(m_other->text(), QString("100"));
    QTest::mouseRelease(m_other, Qt::LeftButton, {}, m_other->upArrowRect().center());
    QCOMPARE(m_other->text(), QString("110"));
}

void TestSpinEdit::arrowReleasedElsewhereDoesNotStep()
{
    pressLeft(m_edit, m_edit->upArrowRect().center());
    // Leaving the arrow before the release calls the step off. The release comes long before the
    // first repeat is due, so the text must still be the start value.
    movePointer(m_edit, QPoint(3, 3));
    QTest::mouseRelease(m_edit, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(m_edit->text(), QString("100"));
}

// Steps are timed from the press; the schedule is 400 ms to the first repeat,
// then 100 ms. Bounds are loose: a busy machine only delays timers.
void TestSpinEdit::heldArrowRepeats()
{
    m_other->setText("100");
    QElapsedTimer clock;
    QList<qint64> stepTimes;
    // Connected after the start text is set, so that only steps are recorded.
    connect(m_other, &QLineEdit::textChanged, this, [&] { stepTimes.append(clock.elapsed()); });

    const QPoint onArrow = m_other->upArrowRect().center();
    // The pointer is moved before the clock starts, so the time taken to handle that move is not
    // counted.
    movePointer(m_other, onArrow);
    clock.start();
    QTest::mousePress(m_other, Qt::LeftButton, {}, onArrow);
    runEventLoop(300);
    QVERIFY2(stepTimes.isEmpty(), "no repeat before 400 ms");
    // Waits in short rounds for four repeats and gives up after about 3 seconds, so a box that
    // does not repeat fails the test instead of hanging it.
    for (int waited = 0; stepTimes.size() < 4 && waited < 3000; waited += 10)
        runEventLoop(10);
    QTest::mouseRelease(m_other, Qt::LeftButton, {}, onArrow);
    // Four repeats while held and one more step on release over the arrow make five, so 100 ends
    // at 150.
    QCOMPARE(stepTimes.size(), 5);

    QVERIFY2(stepTimes.first() >= 395 && stepTimes.first() < 700, qPrintable(QString::number(stepTimes.first())));
    // Four step times have three gaps between them. The fifth step is left out because the release
    // caused it, not the timer.
    const double interval = double(stepTimes[3] - stepTimes[0]) / 3;
    QVERIFY2(interval >= 85 && interval < 250, qPrintable(QString::number(interval)));
    QCOMPARE(m_other->text(), QString("150"));
}

void TestSpinEdit::heldArrowStopsWhenDraggedOff()
{
    m_other->setText("100");
    const QPoint onArrow = m_other->downArrowRect().center();
    pressLeft(m_other, onArrow);
    // Waiting for a first repeat makes sure the timer is really running before the pointer is
    // dragged off.
    QTRY_VERIFY_WITH_TIMEOUT(m_other->text() != "100", 3000);
    movePointer(m_other, QPoint(3, 3));
    const QString whenDraggedOff = m_other->text();
    // Long enough for three repeats at 100 ms, so a timer still stepping would change the text.
    runEventLoop(350);
    QTest::mouseRelease(m_other, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(m_other->text(), whenDraggedOff);
    runEventLoop(250);
    QCOMPARE(m_other->text(), whenDraggedOff);
}

void TestSpinEdit::heldArrowStopsWhenThePressIsLost_data()
{
    QTest::addColumn<PressLoss>("loss");

    QTest::newRow("text menu by the right button") << PressLoss::TextMenuByMouse;
    QTest::newRow("text menu by the Menu key") << PressLoss::TextMenuByKey;
    QTest::newRow("modal box") << PressLoss::ModalBox;
    QTest::newRow("another window activated") << PressLoss::OtherWindowActivated;
    QTest::newRow("Tab away") << PressLoss::TabAway;
    QTest::newRow("another widget grabs the mouse") << PressLoss::OtherGrab;
}

// Fixed bug: when the release went elsewhere, the repeat ran on to the bound,
// and a move back over the arrow set it stepping again.
void TestSpinEdit::heldArrowStopsWhenThePressIsLost()
{
    QFETCH(PressLoss, loss);

    // 500 is far from both limits, so further steps would show and not be hidden by clamping.
    m_edit->setText("500");
    const QPoint onArrow = m_edit->upArrowRect().center();
    pressLeft(m_edit, onArrow);
    QTRY_VERIFY_WITH_TIMEOUT(m_edit->text() != "500", 3000);

    // Declared outside the switch so that the window stays open during the checks; destroyed
    // earlier, it could hand the activation back too soon.
    QWidget elsewhere;
    bool stillHeld = false; // the button is up only after the box could have stepped on
    switch (loss) {
    case PressLoss::TextMenuByMouse:
        // Off the arrow first, so that the right button is pressed over the text.
        movePointer(m_edit, QPoint(3, 3));
        releaseInto([this] { QTest::mousePress(m_edit, Qt::RightButton, {}, QPoint(3, 3)); });
        QTest::mouseRelease(m_edit, Qt::RightButton, {}, QPoint(3, 3));
        break;
    case PressLoss::TextMenuByKey:
        // What the X11 platform makes of the Menu key; the offscreen one has none.
        releaseInto([this] {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(3, 3), m_edit->mapToGlobal(QPoint(3, 3)));
            QApplication::sendEvent(m_edit, &menuKey);
        });
        break;
    case PressLoss::ModalBox:
        // The message box blocks in its own loop until the timer in releaseInto closes it.
        releaseInto([this] { QMessageBox::critical(m_window.get(), "t", "m"); });
        break;
    case PressLoss::OtherWindowActivated:
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        stillHeld = true;
        break;
    case PressLoss::TabAway:
        QTest::keyClick(m_edit, Qt::Key_Tab);
        stillHeld = true;
        break;
    case PressLoss::OtherGrab:
        m_other->grabMouse();
        runEventLoop(150); // one tick sees the grab
        stillHeld = true;
        break;
    }
    // Taken only after the press is lost, since steps before that are legitimate.
    const QString whenLost = m_edit->text();
    if (stillHeld) {
        runEventLoop(250);
        QCOMPARE(m_edit->text(), whenLost);
        // The late release lands on the arrow and must not step either. Then the grab, the
        // activation and the focus are put back, so that the last check starts from the same state
        // in each case.
        QTest::mouseRelease(m_edit, Qt::LeftButton, {}, onArrow);
        m_other->releaseMouse();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_edit->setFocus();
    }
    // Off the arrow and back on with no button down: a box that still believed itself pressed
    // would start stepping here.
    movePointer(m_edit, QPoint(3, 3));
    movePointer(m_edit, onArrow);
    runEventLoop(350);
    QCOMPARE(m_edit->text(), whenLost);
}

// The narrow boxes must show their widest value whole, left of the arrows:
// the text must neither scroll nor reach under them.
void TestSpinEdit::widestValueFitsBesideArrows()
{
    // The longest text m_other's range of 0 to 10000 allows, in a box only 49 pixels wide.
    m_other->setText("10000");
    m_other->setFocus();
    const auto caretX = [this] {
        m_other->grab(); // the line edit scrolls its text when it paints
        return m_other->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    // The caret is measured at both ends of the text. Had the text scrolled in between, the
    // distance would fall short of its full width.
    m_other->home(false);
    const int start = caretX();
    m_other->end(false);
    const int end = caretX();
    QCOMPARE(end - start, m_other->fontMetrics().horizontalAdvance("10000"));
    QVERIFY(start > 0);
    // The caret behind the last digit must stand left of the arrows, so no digit lies under them.
    QVERIFY(end < m_other->upArrowRect().left());
}

// Supplies main with a QApplication, which widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSpinEdit)
#include "tst_spin_edit.moc"
