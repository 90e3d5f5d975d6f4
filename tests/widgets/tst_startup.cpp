// SPDX-License-Identifier: GPL-3.0-or-later
// The real start-up sequence on the offscreen platform: the splash over the
// disabled, maximised main window, dismissing it, and the ways to end.
#include "app/SpUn.h"
#include "core/application.h"
#include "app/startup.h"
#include "tests/common/test_support.h"
#include "ui/form1.h"

#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the event loop until the program ends it; 99 if it never does.
int runLoopAfter(const std::function<void()>& action)
{
    // The zero timer fires only once exec() is running. An exit() or quit() made before the loop
    // starts would be lost, and the loop would then run until the fallback.
    QTimer::singleShot(0, action);
    QTimer fallback;
    // The fallback lives on the stack, so it dies on return and cannot end a later test's loop.
    // Its code 99 differs from the 0 the tests expect, so a program that fails to end shows as a
    // failed comparison instead of a hang.
    fallback.setSingleShot(true);
    fallback.callOnTimeout([] { QCoreApplication::exit(99); });
    fallback.start(5000);
    return QCoreApplication::exec();
}

} // namespace

// Each test starts from the real start-up sequence.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startUpShowsSplashOverDisabledMainWindow();
    void splashClick_data();
    void splashClick();
    void clickFarOutOnGrownSplash();
    void keysLeaveSplash();
    void disabledMainWindowRefusesClose();
    void closingMainWindowEndsProgram();
    void closingSplashEndsProgram();
    void systemQuitEndsProgram_data();
    void systemQuitEndsProgram();
    void creditsFitTheirPlaces_data();
    void creditsFitTheirPlaces();
    void restoredWindowStaysOnTheScreen_data();
    void restoredWindowStaysOnTheScreen();
};

// Qt Test calls this before each test function and again before each data row, so no row sees a
// splash dismissed by another. The tests send input through the native windows, hence the wait
// until both are exposed.
void TestStartup::init()
{
    startUp(app());
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
}

// Runs after failed tests too, so shutDown() is reached with the splash up, dismissed or closed,
// and with the main window open or closed.
void TestStartup::cleanup()
{
    shutDown();
}

void TestStartup::startUpShowsSplashOverDisabledMainWindow()
{
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->size(), QSize(500, 375));
    // A frame no larger than the window itself means that no border or title bar was added.
    QCOMPARE(Form2->frameGeometry().size(), QSize(500, 375));
    // Centred on the offscreen platform's 800 x 800 screen.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    // (800 - 500) / 2 = 150 across; (800 - 375) / 2 = 212.5 down, cut to 212.
    QCOMPARE(Form2->pos(), QPoint(150, 212));
    const Qt::WindowFlags flags = Form2->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(app().mainForm(), Form2);

    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->isMaximized());
    QVERIFY(Form1->inputBlocked());
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Заверида"));
    QVERIFY(!QApplication::windowIcon().isNull());

    // The picture came through the JPEG plugin.
    const auto* image = Form2->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image != nullptr);
    QCOMPARE(image->pixmap().size(), QSize(500, 375));

    // A disabled window passes the activation on to the splash.
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
}

// Points are in the splash's own coordinates, 0 to 499 across and 0 to 374 down: (499, 374) is the
// last pixel inside and (500, 200) the first column outside. A left press dismisses the splash if
// the release is also on it, even far from the press.
void TestStartup::splashClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("dismissed");
    QTest::newRow("left click on the picture") << Qt::LeftButton << QPoint(250, 250) << QPoint(250, 250) << true;
    QTest::newRow("left click on the title") << Qt::LeftButton << QPoint(480, 20) << QPoint(480, 20) << true;
    QTest::newRow("left click on a credit") << Qt::LeftButton << QPoint(20, 355) << QPoint(20, 355) << true;
    QTest::newRow("left click on the last pixel") << Qt::LeftButton << QPoint(499, 374) << QPoint(499, 374) << true;
    QTest::newRow("released elsewhere on the splash") << Qt::LeftButton << QPoint(10, 10) << QPoint(400, 300) << true;
    QTest::newRow("pressed on, released outside") << Qt::LeftButton << QPoint(250, 250) << QPoint(520, 250) << false;
    QTest::newRow("released just past the edge") << Qt::LeftButton << QPoint(499, 200) << QPoint(500, 200) << false;
    QTest::newRow("right click") << Qt::RightButton << QPoint(250, 250) << QPoint(250, 250) << false;
    QTest::newRow("middle click") << Qt::MiddleButton << QPoint(250, 250) << QPoint(250, 250) << false;
}

void TestStartup::splashClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(bool, dismissed);

    // Through the window, so that the topmost control under the pointer gets it.
    QWindow* window = Form2->windowHandle();
    // Press and release go separately because mouseClick() takes a single position. Both go to the
    // splash's window, even when the release point lies outside it.
    QTest::mousePress(window, button, Qt::NoModifier, press);
    QTest::mouseRelease(window, button, Qt::NoModifier, release);

    // Checked without waiting: the splash must be gone and the main window unblocked as soon as
    // the release is delivered. Only the activation below is waited for.
    QCOMPARE(Form1->inputBlocked(), !dismissed);
    QCOMPARE(Form2->isVisible(), !dismissed);
    QVERIFY(Form1->isVisible());
    if (dismissed) {
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::activeWindow(), Form1);
    }
}

// A window manager may maximise even the splash (fluxbox): the click area
// grows with it.
void TestStartup::clickFarOutOnGrownSplash()
{
    // resize() stops at the maximum size, so the limit has to come off first.
    Form2->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Form2->resize(780, 700);
    QTRY_COMPARE(Form2->size(), QSize(780, 700));
    QWindow* window = Form2->windowHandle();
    // (770, 690) is inside the grown 780 x 700 but well outside the designed 500 x 375, so a click
    // area kept at the old size would miss it.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(770, 690));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(770, 690));
    QVERIFY(!Form1->inputBlocked());
    QVERIFY(!Form2->isVisible());
}

void TestStartup::keysLeaveSplash()
{
    // These are key events given straight to the splash's window. No window manager sees the
    // Alt+F4 below and turns it into a close request.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter, Qt::Key_F4})
        QTest::keyClick(Form2->windowHandle(), key);
    QTest::keyClick(Form2->windowHandle(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(Form2->isVisible());
    QVERIFY(Form1->inputBlocked());
}

void TestStartup::disabledMainWindowRefusesClose()
{
    // close() returns false when the window ignores the close event. The refusal must leave the
    // splash up as well.
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form2->isVisible());
}

void TestStartup::closingMainWindowEndsProgram()
{
    // The splash has to be dismissed first, as the main window refuses to close while its input is
    // blocked.
    QTest::mouseClick(Form2->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(!Form1->inputBlocked());
    bool closed = false;
    // The result 0 tells that the loop ended by the close, and the flag that the window accepted
    // it; 99 would mean the window closed and the program ran on.
    QCOMPARE(runLoopAfter([&closed] { closed = Form1->close(); }), 0);
    QVERIFY(closed);
    QVERIFY(!Form1->isVisible());
}

void TestStartup::closingSplashEndsProgram()
{
    // The main form ends the program also while the disabled main window is up.
    QCOMPARE(runLoopAfter([] { Form2->close(); }), 0);
    QVERIFY(!Form2->isVisible());
}

// In the first row the main window would refuse a close. Qt 6 asks the windows to close before it
// quits, so such a refusal could hold the program back, and the loop would return 99.
void TestStartup::systemQuitEndsProgram_data()
{
    QTest::addColumn<bool>("working");
    QTest::newRow("splash up, main window disabled") << false;
    QTest::newRow("working") << true;
}

// The quit request the session's end brings, whatever the windows would
// answer a close. (Qt's order of the windows changes from process to process:
// the end-to-end session test starts the program ten times.)
void TestStartup::systemQuitEndsProgram()
{
    QFETCH(bool, working);
    if (working)
        QTest::mouseClick(Form2->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(runLoopAfter([] { QCoreApplication::quit(); }), 0);
}

// Labels are found by object name; lines counts the rows separated by line breaks in the text, not
// those made by word wrap.
void TestStartup::creditsFitTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("title") << "Label1" << 1 << 32;
    QTest::newRow("authors") << "Label2" << 1 << 11;
    QTest::newRow("school, city and year") << "Label3" << 2 << 11;
    QTest::newRow("scientific supervisor") << "Label4" << 2 << 11;
}

void TestStartup::creditsFitTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(int, pixelSize);
    const auto* label = Form2->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    // font() gives the family asked for, QFontInfo the one really found. With a substitute font
    // the widths measured below would prove nothing about the intended one.
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::white));
    const QStringList rows = label->text().split(u'\n');
    QCOMPARE(rows.size(), lines);
    const QFontMetrics metrics(label->font());
    // split() keeps empty parts, so a stray line break at the end counts as a row and fails here.
    for (const QString& row : rows) {
        QVERIFY(!row.isEmpty());
        QVERIFY2(metrics.horizontalAdvance(row) <= label->width(), qPrintable(row));
    }
    // A wrapping label's height depends on the width it is given, so it is asked for at the
    // label's real width.
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    QVERIFY(needed <= label->height());
}

// The designed frame, 640 x 431 at 106,110, on screens' available areas.
void TestStartup::restoredWindowStaysOnTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("1024 x 768: as designed") << QRect(0, 0, 1024, 768) << QPoint(106, 110);
    QTest::newRow("800 x 600: as designed") << QRect(0, 0, 800, 600) << QPoint(106, 110);
    QTest::newRow("exactly wide and high enough") << QRect(0, 0, 746, 541) << QPoint(106, 110);
    QTest::newRow("640 x 480: into both corners' reach") << QRect(0, 0, 640, 480) << QPoint(0, 49);
    QTest::newRow("720 x 480: moved left and up") << QRect(0, 0, 720, 480) << QPoint(80, 49);
    QTest::newRow("800 x 600 less a 64-pixel bottom panel") << QRect(0, 0, 800, 536) << QPoint(106, 105);
    QTest::newRow("a top panel below the designed top") << QRect(0, 120, 1024, 648) << QPoint(106, 120);
    QTest::newRow("a left panel past the designed left") << QRect(150, 0, 874, 768) << QPoint(150, 110);
    QTest::newRow("smaller than the frame: its corner on the area's") << QRect(0, 24, 600, 400) << QPoint(0, 24);
}

void TestStartup::restoredWindowStaysOnTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, position);
    // The area is passed in, so sizes other than the offscreen screen's can be tried.
    QCOMPARE(restoredPosition(available, TForm1::designFrame), position);
}

int main(int argc, char* argv[])
{
    // Must exist before init() creates any window.
    Application app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
