// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own rules on the offscreen platform: the title, the full
// stop, the default handler's box, centring, the platform plugin's choice, the
// start-up failure box and the embedded picture and icon.
#include "app/SpUn.h"
#include "core/application.h"
#include "core/handler_guard.h"
#include "core/unix/platform.h"
#include "app/startup.h"
#include "tests/common/test_support.h"

#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// Big-endian 16-bit number in a JPEG header.
int word(const QByteArray& data, qsizetype at)
{
    // Each byte goes through unsigned char because plain char may be signed: 0xff would become -1
    // and its set bits would swamp the result. Bytes ff and d8 give 0xffd8. The caller keeps both
    // offsets inside the data.
    return (static_cast<unsigned char>(data[at]) << 8) | static_cast<unsigned char>(data[at + 1]);
}

} // namespace

// A slot ending in _data fills a table, and Qt Test runs the slot of the same name once per row.
// The others run once, all against the one Application that main() creates.
class TestApplicationRules : public QObject {
    Q_OBJECT

private slots:
    void titleRule_data();
    void titleRule();
    void fullStopRule_data();
    void fullStopRule();
    void defaultHandlerShowsBoxAndCarriesOn();
    void centring_data();
    void centring();
    void platformChoice_data();
    void platformChoice();
    void startUpFailure_data();
    void startUpFailure();
    void failureDestroysWhatWasBuilt();
    void splashPictureIsProgressiveJpeg();
    void iconUsesStandardPalette();
    void desktopEntryNamed();
};

void TestApplicationRules::titleRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name kept") << "/usr/bin/zaverida" << "zaverida";
    QTest::newRow("upper case with extension") << "ZAVERIDA.EXE" << "Zaverida";
    // The cut is at the first dot, not the last, which would leave "Za.Ve".
    QTest::newRow("cut at the first dot") << "/opt/Za.Ve.Rida" << "Za";
    // The folder has to be dropped before the dot is looked for, or the title would come out of
    // "a.b".
    QTest::newRow("dot in a folder only") << "/home/a.b/Prog" << "Prog";
    QTest::newRow("first letter kept as it is") << "zAVERIDA" << "zaverida";
    QTest::newRow("cyrillic") << "/usr/bin/ЗАВЕРИДА.bin" << "Заверида";
    QTest::newRow("starts with a dot gives nothing") << "/tmp/.zaverida" << "";
    // U+1D538 takes two UTF-16 units in a QString, so the first letter is not simply the first
    // QChar. Only "BC" after it is lowered.
    QTest::newRow("astral first letter kept whole") << QString::fromUtf8("\U0001D538BC") << QString::fromUtf8("\U0001D538bc");
}

void TestApplicationRules::titleRule()
{
    QFETCH(QString, path);
    QTEST(applicationTitle(path), "title");
}

void TestApplicationRules::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Invalid floating point operation" << "Invalid floating point operation.";
    QTest::newRow("full stop") << "Done." << "Done.";
    // The rule compares the last character's code with that of the full stop, 0x2e. '!' is 0x21
    // and stays bare, as do comma, hyphen and space; '/' is 0x2f, just above, and gets a stop, as
    // do digits, '?' and Cyrillic letters.
    QTest::newRow("exclamation sorts before") << "Stop!" << "Stop!";
    QTest::newRow("comma sorts before") << "a," << "a,";
    QTest::newRow("hyphen sorts before") << "a-" << "a-";
    QTest::newRow("space sorts before") << "a " << "a ";
    QTest::newRow("slash sorts after") << "a/" << "a/.";
    QTest::newRow("digit") << "code 7" << "code 7.";
    QTest::newRow("question mark sorts after") << "Why?" << "Why?.";
    QTest::newRow("cyrillic") << "Ошибка" << "Ошибка.";
    // There is no last character to compare here, so the rule must not look for one.
    QTest::newRow("empty stays empty") << "" << "";
}

void TestApplicationRules::fullStopRule()
{
    QFETCH(QString, message);
    QTEST(withFullStop(message), "shown");
}

void TestApplicationRules::defaultHandlerShowsBoxAndCarriesOn()
{
    QWidget owner;
    owner.show();
    owner.activateWindow();
    // Activation arrives asynchronously. The box is expected to have the active window as its
    // parent, so the handler must not throw before this.
    QVERIFY(QTest::qWaitForWindowActive(&owner));

    MessageBoxWatcher boxes;
    // The exception starts inside the guard, and the macro fails the test if it gets out. Carrying
    // on means that the guard returns normally after the box.
    QVERIFY_THROWS_NO_EXCEPTION(
        guardHandler([] { throw std::runtime_error("Invalid floating point operation"); }));
    QCOMPARE(boxes.count, 1);
    QCOMPARE(boxes.title, QStringLiteral("tst_application_rules")); // the title rule on this executable's name
    QCOMPARE(boxes.text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(boxes.icon, QMessageBox::Critical);
    QCOMPARE(boxes.parent, &owner);
}

void TestApplicationRules::centring_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("place");
    // Half the spare room on each axis: (1024 - 500) / 2 = 262 and (768 - 375) / 2 = 196.5,
    // truncated to 196.
    QTest::newRow("even screen") << QRect(0, 0, 1024, 768) << QSize(500, 375) << QPoint(262, 196);
    QTest::newRow("odd remainder truncated") << QRect(0, 0, 1025, 770) << QSize(500, 375) << QPoint(262, 197);
    // Half of 400 - 500 would be -50; the offset stops at 0 so that the window's top left corner
    // stays on the screen.
    QTest::newRow("screen smaller than window") << QRect(0, 0, 400, 300) << QSize(500, 375) << QPoint(0, 0);
    QTest::newRow("narrow only") << QRect(0, 0, 480, 768) << QSize(500, 375) << QPoint(0, 196);
    // The screen's own origin is added to the offset: 1920 + 262 = 2182.
    QTest::newRow("primary screen not at origin") << QRect(1920, 0, 1024, 768) << QSize(500, 375) << QPoint(2182, 196);
}

void TestApplicationRules::centring()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, window);
    QTEST(centredPosition(screen, window), "place");
}

namespace {

// In place of asking the X server's window manager.
bool withStayOnTop(const QByteArray&)
{
    return true;
}

bool withoutStayOnTop(const QByteArray&)
{
    return false;
}

bool notToBeAsked(const QByteArray&)
{
    // qFail() records the failure but does not leave the function, so a value must still be
    // returned.
    QTest::qFail("the X server was asked outside a Wayland session", __FILE__, __LINE__);
    return true;
}

} // namespace

void TestApplicationRules::platformChoice_data()
{
    using Probe = bool (*)(const QByteArray&);
    // "xcb" is expected only when no platform is chosen, the session is Wayland, a display is
    // named and the probe agrees. An empty result states no preference.
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QByteArray>("platform");
    QTest::newRow("Xwayland with a stay-on-top layer")
        << QByteArray() << true << QByteArray(":0") << Probe(withStayOnTop) << QByteArray("xcb");
    QTest::newRow("Xwayland without one, as weston's")
        << QByteArray() << true << QByteArray(":0") << Probe(withoutStayOnTop) << QByteArray();
    QTest::newRow("Wayland with no X server named")
        << QByteArray() << true << QByteArray() << Probe(notToBeAsked) << QByteArray();
    QTest::newRow("an X11 session, where Qt takes X11 itself")
        << QByteArray() << false << QByteArray(":0") << Probe(notToBeAsked) << QByteArray();
    QTest::newRow("the user's choice stands")
        << QByteArray("wayland") << true << QByteArray(":0") << Probe(notToBeAsked) << QByteArray();
}

void TestApplicationRules::platformChoice()
{
    using Probe = bool (*)(const QByteArray&);
    QFETCH(QByteArray, chosen);
    QFETCH(bool, wayland);
    QFETCH(QByteArray, display);
    QFETCH(Probe, probe);
    QTEST(preferredPlatform(chosen, wayland, display, probe), "platform");
}

void TestApplicationRules::startUpFailure_data()
{
    QTest::addColumn<std::function<void()>>("build");
    QTest::addColumn<QString>("text");
    // The lambda is wrapped explicitly because a row's value must have exactly the column's type.
    // The %1 is filled in by the test with the executable's name.
    QTest::newRow("standard exception") << std::function<void()>([] { throw std::runtime_error("no window"); })
                                        << "Exception std::runtime_error in module %1.\nno window.";
    QTest::newRow("message ending in a stop sign")
        << std::function<void()>([] { throw std::logic_error("stop!"); })
        << "Exception std::logic_error in module %1.\nstop!";
    // An int carries no message, so nothing follows the line break, not even a full stop.
    QTest::newRow("not an exception class") << std::function<void()>([] { throw 42; })
                                            << "Exception int in module %1.\n";
}

void TestApplicationRules::startUpFailure()
{
    QFETCH(std::function<void()>, build);
    QFETCH(QString, text);
    MessageBoxWatcher boxes;
    QCOMPARE(buildWindows(build), 1);
    QCOMPARE(boxes.count, 1);
    QCOMPARE(boxes.title, QStringLiteral("Application Error"));
    QCOMPARE(boxes.icon, QMessageBox::Critical);
    QCOMPARE(boxes.text, text.arg(QStringLiteral("tst_application_rules"))); // this executable's name
}

void TestApplicationRules::failureDestroysWhatWasBuilt()
{
    MessageBoxWatcher boxes;
    // A QPointer turns null when its object is destroyed, so it can tell destruction from a mere
    // reset of Form2.
    QPointer<TForm2> built;
    QCOMPARE(buildWindows([&built] {
                 Form2 = new TForm2;
                 built = Form2;
                 Form2->show();
                 throw std::runtime_error("main window");
             }),
             1);
    QCOMPARE(boxes.count, 1);
    QVERIFY(built.isNull());
    QCOMPARE(Form2, nullptr);
    // After a failure the same process can still build successfully, and success is reported as 0.
    QCOMPARE(buildWindows([] {}), 0);
}

void TestApplicationRules::splashPictureIsProgressiveJpeg()
{
    QFile file(QStringLiteral(":/splash.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QCOMPARE(word(data, 0), 0xffd8);
    QCOMPARE(word(data, 2), 0xffe0);
    // The length is given because the identifier includes its closing zero byte.
    QCOMPARE(data.mid(6, 5), QByteArray("JFIF\0", 5));

    // Walk the markers up to the frame header; only a progressive one may come.
    qsizetype at = 2;
    // Zero means not found yet. If the data runs out first, it stays zero and the comparison after
    // the loop fails.
    int frame = 0;
    // Four bytes must remain, two for the marker and two for the segment length. That length
    // counts itself but not the marker, hence the extra 2 in the step: a length of 16 at offset 2
    // leads to offset 20.
    while (at + 4 <= data.size() && frame == 0) {
        const int marker = word(data, at);
        QVERIFY2((marker & 0xff00) == 0xff00, "broken marker chain");
        // The three excluded codes lie in the frame header range but mark other segments, so they
        // are stepped over.
        if (marker >= 0xffc0 && marker <= 0xffcf && marker != 0xffc4 && marker != 0xffc8 && marker != 0xffcc)
            frame = marker;
        else
            at += 2 + word(data, at + 2);
    }
    QCOMPARE(frame, 0xffc2);
    // The walk stopped on the frame marker, so offsets count from there: marker 2 bytes, length 2,
    // sample precision 1, then height at 5, width at 7 and the number of colour components at 9.
    QCOMPARE(word(data, at + 5), 375);
    QCOMPARE(word(data, at + 7), 500);
    QCOMPARE(static_cast<int>(data[at + 9]), 3);
}

void TestApplicationRules::iconUsesStandardPalette()
{
    // The alpha byte is ff throughout, so a transparent pixel would fail too.
    const QList<QRgb> palette = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                                 0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    // The icon the windows show, as the application object set it.
    QCOMPARE(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage icon = QApplication::windowIcon().pixmap(QSize(32, 32)).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            used.insert(icon.pixel(x, y));
    for (const QRgb colour : used)
        QVERIFY2(palette.contains(colour), qPrintable(QString::number(colour, 16)));
    // A blank or two-tone icon would pass the palette check, so more colours are required.
    QVERIFY(used.size() > 2);
}

// The Wayland app id: a desktop finds the menu entry and the window's icon by it.
void TestApplicationRules::desktopEntryNamed()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.zaverida.Zaverida"));
}

int main(int argc, char* argv[])
{
    // The application object must exist before any widget, and the icon and desktop name are read
    // back from it.
    Application app(argc, argv);
    TestApplicationRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application_rules.moc"
