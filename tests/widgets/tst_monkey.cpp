// SPDX-License-Identifier: GPL-3.0-or-later
// Random user actions on the main window, seeded and bounded in count: keys
// with modifiers, typed and pasted text, arrow clicks and holds (some of them
// losing their release), focus changes, resizes and runs with random
// durations. After every action the window must still keep its rules.
//   ZAVERIDA_MONKEY_SEED, ZAVERIDA_MONKEY_ACTIONS override the seed and count.
#include "ui/form1.h"
#include "ui/spin_edit.h"

#include "core/application.h"
#include "model/parameter_set.h"
#include "model/run_model.h"
#include "tests/common/main_window.h"
#include "tests/common/test_support.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <array>
#include <deque>
#include <memory>
#include <random>

namespace {

// The order matters: m_boxes, m_pasted and the defaults of the closing run share these indexes, so
// box(6) is SE7, which gives m1, and box(8) is Se9, which gives Duration.
constexpr std::array<const char*, 9> spinNames{"SE1", "SE2", "SE3", "SE4", "SE5", "SE6", "SE7", "SE8", "Se9"};

// Draws no noise at all, or the most, so that a run's points can be bounded.
class ExtremeDraws final : public RandomSource {
public:
    explicit ExtremeDraws(bool most) : m_most(most) {}
    void reseed() override {}
    // Only the bound and the flag decide the result, so runs repeat exactly. With a bound of 10
    // the most is 9; a bound of 1 or less gives 0 either way.
    std::int64_t draw(std::int64_t bound) override { return m_most && bound > 1 ? bound - 1 : 0; }

private:
    bool m_most;
};

// Two fresh runs of the same inputs, one drawing no noise and one the most.
struct FreshRun {
    explicit FreshRun(const ParameterSet& params)
    {
        ExtremeDraws none(false), most(true);
        try {
            // Without noise the points come out highest, so this run gives the upper limits and
            // the one below the lower limits.
            RunModel(params, upper1, upper2, none);
        } catch (const InvalidOperationError&) {
            // A run that throws keeps the points it had added until then, and they are still
            // compared with the window's series.
            failed = true;
        }
        // The error is swallowed here because only the noiseless run decides `failed`. Should this
        // run stop at another point, the differing counts show up in differenceFromFresh.
        try {
            RunModel(params, lower1, lower2, most);
        } catch (const InvalidOperationError&) {
        }
    }

    PointSeries upper1, upper2, lower1, lower2;
    bool failed = false;
};

// Where the run's series differ from a fresh run of the same inputs, or "".
QString differenceFromFresh(const PointSeries& series, const PointSeries& upper, const PointSeries& lower,
                            const char* name)
{
    // The counts come first: the loop below indexes all three series by the same i.
    if (series.count() != upper.count() || lower.count() != upper.count())
        return QString("%1 holds %2 points, a fresh run %3").arg(name).arg(series.count()).arg(upper.count());
    for (int i = 0; i < series.count(); ++i) {
        // A run adds one point per time step, so x must equal the index exactly. The limits
        // themselves are allowed for y, and the message prints 17 digits so that two different
        // doubles never look alike.
        if (series.x(i) != i || series.y(i) > upper.y(i) || series.y(i) < lower.y(i))
            return QString("%1 point %2 is (%3, %4), a fresh run gives x %2 and y in [%5, %6]")
                .arg(name)
                .arg(i)
                .arg(series.x(i))
                .arg(series.y(i), 0, 'g', 17)
                .arg(lower.y(i), 0, 'g', 17)
                .arg(upper.y(i), 0, 'g', 17);
    }
    return {};
}

// Empty when the text cannot be read as a number. boxParameters then falls back on the box's
// minimum, while afterFocusChange makes no judgement.
std::optional<std::int32_t> readingOf(const QString& text)
{
    return TryReadWholeNumber(text.toStdString());
}

// Takes a whole code point, and compares the decimal point as a string because QLocale hands it
// out as one.
bool isTypeable(char32_t c, const QString& decimalPoint)
{
    return (c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || QString::fromUcs4(&c, 1) == decimalPoint;
}

} // namespace

// Rules are checked in two places: brokenInvariant looks at the window after each action, while
// afterRun and afterFocusChange look in the middle of an event. A QFAIL in those slots would leave
// only the slot, so they store their finding in m_failure for randomActions to report.
class TestMonkey : public QObject, MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomActions();

private:
    // Actions; each returns a short description for the log.
    QString act();
    QString pressKey();
    QString typeText();
    QString paste();
    QString clickArrow();
    QString holdArrow();
    QString loseArrowRelease();
    QString clickIntoBox();
    QString resize();
    QString startRun();

    // Helpers for the actions.
    void sendKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers);
    void setBox(SpinEdit* box, const QString& text);
    bool reactivate();
    char32_t randomCharacter();
    QString randomText(int length);
    SpinEdit* randomBox();
    SpinEdit* focusedBox() const;
    // Both ends are included, and low must not exceed high. The standard leaves the algorithm of
    // the distributions to the library, so a seed gives the same draws only with the same standard
    // library.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    // Invariants.
    ParameterSet boxParameters() const;
    QString brokenInvariant() const;
    void afterRun();
    void afterFocusChange(QWidget* old, QWidget* now);

    SpinEdit* box(std::size_t i) const { return m_boxes[i]; }

    std::array<SpinEdit*, 9> m_boxes{};
    // Never emptied: once pasted into a box, a character stays permitted there for the rest of the
    // test, even after the text was deleted.
    std::array<QSet<char32_t>, 9> m_pasted; // characters pasted into each box so far
    std::mt19937 m_random;
    unsigned m_seed = 20240613;
    int m_actions = 2500;
    // Points to a local of randomActions, so it is only valid while that function runs.
    MessageBoxWatcher* m_boxesShown = nullptr;
    QString m_failure; // the first broken invariant found inside an event
    // Message boxes already charged to earlier runs; afterRun takes the difference.
    int m_boxesCounted = 0;
    int m_runs = 0;
    int m_failedRuns = 0;
    int m_runsAfterFailure = 0;
    bool m_lastRunFailed = false;
};

void TestMonkey::initTestCase()
{
    if (qEnvironmentVariableIsSet("ZAVERIDA_MONKEY_SEED"))
        m_seed = qEnvironmentVariableIntValue("ZAVERIDA_MONKEY_SEED");
    // The count must leave room for a run that ends by the error and another run after it, as
    // randomActions demands both. With a count of 0 the loop does nothing and the test fails
    // there.
    if (qEnvironmentVariableIsSet("ZAVERIDA_MONKEY_ACTIONS"))
        m_actions = qEnvironmentVariableIntValue("ZAVERIDA_MONKEY_ACTIONS");
    qInfo("monkey: seed %u, %d actions", m_seed, m_actions);
    m_random.seed(m_seed);
}

void TestMonkey::randomActions()
{
    openMainWindow();
    for (std::size_t i = 0; i < spinNames.size(); ++i)
        m_boxes[i] = spin(spinNames[i]);

    MessageBoxWatcher boxesShown;
    m_boxesShown = &boxesShown;
    // After the form's own handler: the run has finished when this sees it.
    connect(start(), &QPushButton::clicked, this, &TestMonkey::afterRun);
    connect(qApp, &QApplication::focusChanged, this, &TestMonkey::afterFocusChange);

    std::deque<QString> log;
    for (int i = 0; i < m_actions; ++i) {
        log.push_back(QString::number(i) + ": " + act());
        // Only the last 12 actions are kept for the failure message; the seed and the action's
        // number are there to repeat the rest.
        if (log.size() > 12)
            log.pop_front();
        // A failure found inside an event comes first, since it happened before the state that
        // brokenInvariant sees now.
        QString broken = m_failure.isEmpty() ? brokenInvariant() : m_failure;
        if (!broken.isEmpty()) {
            QStringList lines(log.begin(), log.end());
            QFAIL(qPrintable(QString("seed %1, after action %2: %3\nlast actions:\n  %4")
                                 .arg(m_seed)
                                 .arg(i)
                                 .arg(broken, lines.join("\n  "))));
        }
    }
    qInfo("monkey: %d runs, %d ended by the error, %d right after one", m_runs, m_failedRuns, m_runsAfterFailure);
    // Without these two checks the test could pass although no run had met the error, or none had
    // followed one.
    QVERIFY(m_failedRuns > 0);
    QVERIFY(m_runsAfterFailure > 0);

    // Afterwards the default inputs give the default run.
    QVERIFY(reactivate());
    // Typed in the order of spinNames: the last 100 is the Duration, the two 60 and 80 are
    // percentages.
    const std::array<const char*, 9> defaults{"100", "100", "2", "2", "60", "80", "1", "1", "100"};
    for (std::size_t i = 0; i < defaults.size(); ++i)
        setBox(box(i), defaults[i]);
    QTest::mouseClick(start(), Qt::LeftButton);
    // The click has already gone through afterRun, which compared this run with the texts in the
    // boxes.
    QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
    for (std::size_t i = 0; i < defaults.size(); ++i)
        QCOMPARE(box(i)->text(), QString(defaults[i]));
    // Here the comparison is with the model's own default parameters, not with what the boxes
    // hold, so the two sets of defaults must agree.
    const FreshRun fresh(ParameterSet{});
    // A Duration of 100 gives the points 0 to 100, hence 101, and the first is the starting number
    // from SE1.
    QCOMPARE(m_form->Series1.count(), 101);
    QCOMPARE(m_form->Series1.y(0), 100.0);
    QCOMPARE(differenceFromFresh(m_form->Series1, fresh.upper1, fresh.lower1, "Series1"), QString());
    QCOMPARE(differenceFromFresh(m_form->Series2, fresh.upper2, fresh.lower2, "Series2"), QString());
    // Must come before the form goes: destroying it can move the focus, and afterFocusChange reads
    // m_form.
    disconnect(qApp, nullptr, this, nullptr);
    m_boxesShown = nullptr;
    m_form.reset();
}

bool TestMonkey::reactivate()
{
    // A closed message box hands the activation back under a window manager;
    // the offscreen platform leaves that to us.
    if (m_form->isActiveWindow())
        return true;
    m_form->activateWindow();
    // Runs the event loop until the window is active or the wait times out, and gives false in the
    // latter case.
    return QTest::qWaitForWindowActive(m_form.get());
}

QString TestMonkey::act()
{
    // Keys need a focused widget in an active window, so the action is skipped; only the log
    // tells, and the loop goes on.
    if (!reactivate())
        return "the window cannot be activated";
    // The limits are in thousandths: 400 means 40 % key presses, while 930 to 999 leaves 7 % for
    // runs. Of 2500 actions about 175 are thus runs, a quarter of them growing ones. Holds and
    // lost releases wait in real time, so raising their share lengthens the test.
    const int roll = uniform(0, 999);
    if (roll < 400)
        return pressKey();
    if (roll < 600)
        return typeText();
    if (roll < 700)
        return paste();
    if (roll < 800)
        return clickArrow();
    if (roll < 815)
        return holdArrow();
    if (roll < 825)
        return loseArrowRelease();
    if (roll < 900)
        return clickIntoBox();
    if (roll < 930)
        return resize();
    return startRun();
}

QString TestMonkey::pressKey()
{
    static const std::array keys{Qt::Key_0,     Qt::Key_5,      Qt::Key_9,     Qt::Key_A,      Qt::Key_C,
                                 Qt::Key_V,     Qt::Key_X,      Qt::Key_Z,     Qt::Key_Y,      Qt::Key_Space,
                                 Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                 Qt::Key_Right, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Up,     Qt::Key_Down,
                                 Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Insert, Qt::Key_Minus,
                                 Qt::Key_Plus,  Qt::Key_Comma,  Qt::Key_Period, Qt::Key_unknown};
    // Each modifier is drawn on its own at 15 %, so about 38 % of the presses (0.85 to the sixth
    // power) carry none and some carry several.
    static const std::array modifierKeys{Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                         Qt::MetaModifier, Qt::KeypadModifier, Qt::GroupSwitchModifier};
    const Qt::Key key = keys[static_cast<std::size_t>(uniform(0, int(keys.size()) - 1))];
    Qt::KeyboardModifiers modifiers;
    for (const auto modifier : modifierKeys)
        if (chance(0.15))
            modifiers |= modifier;

    QString text;
    // Stands for a key Qt has no code for, which still brings text.
    if (key == Qt::Key_unknown) {
        text = randomText(1);
    } else if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space
               || key == Qt::Key_Minus || key == Qt::Key_Plus || key == Qt::Key_Comma || key == Qt::Key_Period) {
        // For these keys Qt's code equals the character's, with letters in upper case; hence the
        // lower case below unless Shift is held.
        QChar c(key);
        if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier))
            c = c.toLower();
        // Ctrl with a letter brings a control character, as from a keyboard: V is 0x56, A is 0x41,
        // so the text is 0x16, the same that paste() sends.
        text = (modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z ? QChar(key - Qt::Key_A + 1)
                                                                                          : c;
    } else if (key == Qt::Key_Tab) {
        text = "\t";
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        text = "\r";
    } else if (key == Qt::Key_Backspace) {
        text = "\b";
    } else if (key == Qt::Key_Escape) {
        text = "\x1b";
    }
    sendKey(key, text, modifiers);
    return QString("key %1 text %2 modifiers %3")
        .arg(QKeySequence(key).toString(), QString(text.toUcs4().isEmpty() ? "-" : QString::number(text.toUcs4()[0], 16)))
        .arg(int(modifiers), 0, 16);
}

QString TestMonkey::typeText()
{
    const QString text = randomText(uniform(1, 8));
    // Goes by code point, so that a character outside the BMP arrives as one key event and not as
    // two halves.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        // ASCII characters map to the key code of their upper case, 'a' (0x61) to Key_A (0x41).
        const Qt::Key key = c < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
        sendKey(key, one, Qt::NoModifier);
    }
    // The log gets hexadecimal codes because many of the characters are invisible or would combine
    // with their neighbours.
    QString codes;
    for (const char32_t c : text.toUcs4())
        codes += QString::number(c, 16) + ' ';
    return "type " + codes;
}

QString TestMonkey::paste()
{
    SpinEdit* target = focusedBox();
    if (!target)
        return "paste: no box has the focus";
    // The length counts code points. Those outside the BMP take two QChars, so clip.size() can be
    // larger, and it is that size the bound is compared with.
    const int length = chance(0.03) ? uniform(1000, 40000) : uniform(0, 12);
    QString clip = randomText(length);
    if (chance(0.3))
        target->selectAll();
    // Has to be set before sendKey, which notes the clipboard's characters for brokenInvariant.
    QGuiApplication::clipboard()->setText(clip);

    const QString before = target->text();
    // With "23" selected in "1234", from is 1 and to is 3, so pasting "x" must give "1x4". Without
    // a selection both are the cursor's position and nothing is replaced.
    const int from = target->hasSelectedText() ? target->selectionStart() : target->cursorPosition();
    const int to = from + target->selectedText().size();
    sendKey(Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    // Pasted text goes in unfiltered, in place of the selection, unless the
    // box would then hold more than its bound: then nothing goes in.
    const QString pasted = before.left(from) + clip + before.mid(to);
    const QString expected = pasted.size() > SpinEdit::MaxTextLength ? before : pasted;
    // An empty clip is not judged, and an earlier failure is not overwritten.
    if (!clip.isEmpty() && target->text() != expected && m_failure.isEmpty())
        m_failure = QString("a paste of %1 characters into %2 gave %3 characters, expected %4")
                        .arg(clip.size())
                        .arg(target->objectName())
                        .arg(target->text().size())
                        .arg(expected.size());
    return QString("paste %1 characters into %2").arg(clip.size()).arg(target->objectName());
}

QString TestMonkey::clickArrow()
{
    // Any box may be hit, not just the focused one, so the click can also take the focus from
    // another box and set off afterFocusChange.
    SpinEdit* target = randomBox();
    const bool up = chance(0.5);
    QTest::mouseClick(target, Qt::LeftButton, {}, (up ? target->upArrowRect() : target->downArrowRect()).center());
    return QString("click %1 arrow of %2").arg(up ? "up" : "down", target->objectName());
}

QString TestMonkey::holdArrow()
{
    SpinEdit* target = randomBox();
    const bool up = chance(0.5);
    const QPoint on = (up ? target->upArrowRect() : target->downArrowRect()).center();
    const int holdMs = uniform(0, 650);
    const bool dragOff = chance(0.3);
    QTest::mousePress(target, Qt::LeftButton, {}, on);
    QTest::qWait(holdMs);
    if (dragOff) {
        // Off the button the steps stop, and the release there adds none.
        const QPoint off(target->width() / 4, target->height() / 2);
        QTest::mouseMove(target, off);
        // Read only after the move, since steps made during the hold are allowed; from here on the
        // text must stand still through the wait and the release.
        const QString atMoveOff = target->text();
        QTest::qWait(uniform(0, 250));
        QTest::mouseRelease(target, Qt::LeftButton, {}, off);
        if (target->text() != atMoveOff && m_failure.isEmpty())
            m_failure = target->objectName() + " stepped after the pointer left its arrow";
    } else {
        QTest::mouseRelease(target, Qt::LeftButton, {}, on);
    }
    return QString("hold %1 arrow of %2 for %3 ms%4")
        .arg(up ? "up" : "down", target->objectName())
        .arg(holdMs)
        .arg(dragOff ? ", released off it" : "");
}

QString TestMonkey::loseArrowRelease()
{
    SpinEdit* target = randomBox();
    const bool up = chance(0.5);
    const QPoint on = (up ? target->upArrowRect() : target->downArrowRect()).center();
    const int holdMs = uniform(0, 650);
    QTest::mousePress(target, Qt::LeftButton, {}, on);
    QTest::qWait(holdMs);
    // The release went to another window; the pointer comes back with the
    // button up.
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false);
    // Sent straight to the box with no button in its state. The box gets no release event, so this
    // state is all that tells it the button is up.
    QMouseEvent move(QEvent::MouseMove, QPointF(on), target->mapToGlobal(QPointF(on)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(target, &move);
    const QString settled = target->text();
    // Lets a repeat timer that is still running fire, which would change the text.
    QTest::qWait(250);
    if (target->text() != settled && m_failure.isEmpty())
        m_failure = target->objectName() + " kept stepping after its arrow's release was lost";
    return QString("hold %1 arrow of %2 for %3 ms, release lost")
        .arg(up ? "up" : "down", target->objectName())
        .arg(holdMs);
}

QString TestMonkey::clickIntoBox()
{
    SpinEdit* target = randomBox();
    // Keeps clear of the arrows at the right edge: a box 60 wide with arrows of 15 gives x from 2
    // to 42. The box must be at least ArrowWidth + 5 wide, or uniform gets its limits reversed.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(uniform(2, target->width() - SpinEdit::ArrowWidth - 3),
                                                          target->height() / 2));
    return "click into " + target->objectName();
}

QString TestMonkey::resize()
{
    const QSize size(uniform(80, 1600), uniform(60, 1000));
    m_form->resize(size);
    return QString("resize to %1 x %2").arg(size.width()).arg(size.height());
}

QString TestMonkey::startRun()
{
    // Durations up to the maximum, and now and then the run that grows
    // without bound and ends with the error.
    const bool growing = chance(0.25);
    // Of the runs that are not growing, one in ten draws from the full range and the others stay
    // short to save time.
    const int duration = growing ? uniform(780, 3000) : (chance(0.1) ? uniform(0, 10000) : uniform(0, 300));
    // The 0 stays in the box afterwards, so later runs started by other actions can grow too.
    if (growing)
        setBox(box(6), "0");
    setBox(box(8), QString::number(duration));
    const bool byMouse = chance(0.5);
    if (byMouse) {
        QTest::mouseClick(start(), Qt::LeftButton);
    } else {
        // The focus leaves the Duration box here, which has afterFocusChange check it before the
        // run starts.
        start()->setFocus(Qt::TabFocusReason);
        sendKey(chance(0.5) ? Qt::Key_Space : Qt::Key_Return, chance(0.5) ? " " : "\r", Qt::NoModifier);
    }
    return QString("start with Duration %1%2 by %3")
        .arg(duration)
        .arg(growing ? " and m1 0" : "")
        .arg(byMouse ? "mouse" : "key");
}

void TestMonkey::sendKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Keys go where the focus is, as from a keyboard; with no focused widget the form gets them.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
    // A paste shortcut may carry the clipboard into the box.
    QKeyEvent probe(QEvent::KeyPress, key, modifiers, text);
    // Asks Qt instead of testing for Ctrl+V, because pressKey can also hit upon another of the
    // platform's paste shortcuts, such as Shift+Insert.
    if (probe.matches(QKeySequence::Paste)) {
        if (SpinEdit* edit = focusedBox()) {
            // Relies on every SpinEdit that can have the focus being in m_boxes; for another one
            // the index would lie past the end of m_pasted.
            const auto index = std::find(m_boxes.begin(), m_boxes.end(), edit) - m_boxes.begin();
            for (const char32_t c : QGuiApplication::clipboard()->text().toUcs4())
                m_pasted[static_cast<std::size_t>(index)].insert(c);
        }
    }
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    // The focus is looked up again, since a press such as Tab may have moved it. With no focused
    // widget left, no release is sent.
    if (QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key, text, modifiers);
}

void TestMonkey::setBox(SpinEdit* target, const QString& text)
{
    // The click gives the box the focus, which sendKey needs below. It may also take it from
    // another box, whose text is then checked.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
    target->selectAll();
    QTest::keyClick(target, Qt::Key_Delete);
    // The cast from character to key holds for digits, and the callers pass nothing else.
    for (const QChar c : text)
        sendKey(Qt::Key(c.unicode()), c, Qt::NoModifier);
}

char32_t TestMonkey::randomCharacter()
{
    struct Range {
        char32_t first, last;
    };
    static const std::array<Range, 13> ranges{{
        {U'0', U'9'},          // accepted digits
        {U'+', U'-'},          // signs, comma and the hyphen between them
        {U' ', U'~'},          // printable ASCII
        {0xA0, 0xFF},          // Latin-1
        {0x400, 0x4FF},        // Cyrillic
        {0x300, 0x36F},        // combining marks
        {0x660, 0x669},        // Arabic-Indic digits
        {0x4E00, 0x9FFF},      // CJK
        {0xFF10, 0xFF19},      // fullwidth digits
        {0x200B, 0x200F},      // zero-width and direction marks
        {0xFEFF, 0xFEFF},      // byte order mark
        {0xE000, 0xF8FF},      // private use
        {0x1F600, 0x1F64F},    // outside the BMP
    }};
    // Each range is equally likely whatever its width, so roughly one character in seven is a
    // digit or a sign and the others are mostly ones that typing refuses. No range touches the
    // surrogates, so each value is a valid code point.
    const Range& range = ranges[static_cast<std::size_t>(uniform(0, int(ranges.size()) - 1))];
    return static_cast<char32_t>(uniform(int(range.first), int(range.last)));
}

QString TestMonkey::randomText(int length)
{
    QList<char32_t> codes;
    codes.reserve(length);
    for (int i = 0; i < length; ++i)
        codes.append(randomCharacter());
    return QString::fromUcs4(codes.constData(), codes.size());
}

SpinEdit* TestMonkey::randomBox()
{
    return box(static_cast<std::size_t>(uniform(0, int(m_boxes.size()) - 1)));
}

SpinEdit* TestMonkey::focusedBox() const
{
    // Null when the start button or nothing has the focus.
    return qobject_cast<SpinEdit*>(QApplication::focusWidget());
}

// The inputs as the labels name the boxes, read without the window's help.
ParameterSet TestMonkey::boxParameters() const
{
    const auto whole = [this](const char* name) {
        const SpinEdit* edit = spin(name);
        // Text that is no number counts as the box's minimum. A number outside the limits is
        // passed on as it stands.
        return readingOf(edit->text()).value_or(edit->minValue());
    };
    // The boxes show percentages and the model takes fractions: "80" in SE6 becomes an e2 of 0.8.
    const auto percent = [&whole](const char* name) { return whole(name) / 100.0; };
    return {.N1Start = whole("SE1"),
            .N2Start = whole("SE2"),
            .y1 = percent("SE3"),
            .y2 = percent("SE4"),
            .e1 = percent("SE5"),
            .e2 = percent("SE6"),
            .m1 = percent("SE7"),
            .m2 = percent("SE8"),
            .Duration = whole("Se9")};
}

QString TestMonkey::brokenInvariant() const
{
    if (m_form->Series1.count() != m_form->Series2.count())
        return QString("the series hold %1 and %2 points").arg(m_form->Series1.count()).arg(m_form->Series2.count());
    const QString decimalPoint = QLocale::system().decimalPoint();
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (box(i)->text().size() > SpinEdit::MaxTextLength)
            return QString("%1 holds %2 characters").arg(box(i)->objectName()).arg(box(i)->text().size());
        // Judges single characters, not their order: "1-+2" passes here.
        for (const char32_t c : box(i)->text().toUcs4())
            if (!m_pasted[i].contains(c) && !isTypeable(c, decimalPoint))
                return QString("%1 holds U+%2, which typing refuses and no paste brought")
                    .arg(box(i)->objectName())
                    .arg(uint(c), 4, 16, QChar('0'));
    }
    return {};
}

// Tied to the button's click and not to startRun, because a Space from pressKey or typeText can
// also start a run when the button has the focus.
void TestMonkey::afterRun()
{
    ++m_runs;
    // Must read the flag before it is overwritten below with this run's result.
    if (m_lastRunFailed)
        ++m_runsAfterFailure;
    const int shown = m_boxesShown->count - m_boxesCounted;
    m_boxesCounted = m_boxesShown->count;
    // The texts are still those the run read: a run does not touch the panel.
    const FreshRun fresh(boxParameters());
    m_lastRunFailed = fresh.failed;
    if (fresh.failed)
        ++m_failedRuns;
    QString broken;
    // A failing run must show exactly one box and any other run none. If the watcher's count went
    // from 4 to 5, this run showed one.
    if (shown != (fresh.failed ? 1 : 0))
        broken = QString("the run showed %1 message boxes, a fresh run fails: %2").arg(shown).arg(fresh.failed);
    else if (fresh.failed && m_boxesShown->text != "Invalid floating point operation.")
        broken = "the error box says " + m_boxesShown->text;
    if (broken.isEmpty())
        broken = differenceFromFresh(m_form->Series1, fresh.upper1, fresh.lower1, "Series1");
    if (broken.isEmpty())
        broken = differenceFromFresh(m_form->Series2, fresh.upper2, fresh.lower2, "Series2");
    if (!broken.isEmpty() && m_failure.isEmpty())
        m_failure = broken;
}

void TestMonkey::afterFocusChange(QWidget* old, QWidget* now)
{
    auto* left = qobject_cast<SpinEdit*>(old);
    // Only moves within the main window count. When a message box opens or the window loses
    // activation, the box has not been left for another widget, and its text may still be
    // unfinished.
    if (!left || !now || now->window() != m_form.get() || !m_failure.isEmpty())
        return;
    const auto number = readingOf(left->text());
    // The limits themselves are allowed, and text that is no number passes.
    if (number && (*number < left->minValue() || *number > left->maxValue()))
        m_failure = QString("%1 was left holding %2, outside %3 … %4")
                        .arg(left->objectName())
                        .arg(*number)
                        .arg(left->minValue())
                        .arg(left->maxValue());
}

int main(int argc, char* argv[])
{
    // Created before the test object and thus destroyed after it, as widgets need a living
    // application. The program's own class is used, which QTEST_MAIN would not create.
    Application app(argc, argv);
    TestMonkey test;
    // The result is the number of failed tests, so the process exits with 0 only if all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monkey.moc"
