// SPDX-License-Identifier: GPL-3.0-or-later
// The main window behind the splash, disabled as desktops disable a window:
// drawn exactly as when enabled, deaf to every input until the click on the
// splash, which gives the input back.
#include "app/SpUn.h"
#include "app/startup.h"
#include "core/application.h"
#include "tests/common/test_support.h"
#include "ui/form1.h"
#include "ui/spin_edit.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

template <typename T>
T* control(const char* name)
{
    T* widget = Form1->findChild<T*>(QLatin1String(name));
    Q_ASSERT(widget);
    return widget;
}

// Input as the window system delivers it: to the window, at a control's point.
void clickOn(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Form1->windowHandle(), button, Qt::NoModifier, target->mapTo(Form1, at));
}

QPoint centre(const QRect& rect)
{
    return rect.center();
}

int darkestGrey(const QImage& image)
{
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

using Input = std::function<void()>;
using Outcome = std::function<bool()>;

class TestDisabledWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawnAsWhenEnabled();
    void inputActsOnlyOnceEnabled_data();
    void inputActsOnlyOnceEnabled();
    void noControlTakesTheFocus();
    void staysMaximisedUntilEnabled();
};

void TestDisabledWindow::init()
{
    startUp(app());
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QVERIFY(Form1->inputBlocked());
}

void TestDisabledWindow::cleanup()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    shutDown();
}

void TestDisabledWindow::drawnAsWhenEnabled()
{
    auto* label = control<QLabel>("Label1");
    auto* box = control<SpinEdit>("SE2");
    const QImage labelDisabled = label->grab().toImage();
    const QImage boxDisabled = box->grab().toImage();
    // Black ink and a white box, not Qt's greyed 190 and 239.
    QCOMPARE(darkestGrey(labelDisabled), 0);
    QCOMPARE(boxDisabled.pixelColor(box->width() - SpinEdit::ArrowWidth - 4, box->height() / 2), QColor(Qt::white));

    Form2->Label5Click();
    QVERIFY(!Form1->inputBlocked());
    QCOMPARE(label->grab().toImage(), labelDisabled);
    QCOMPARE(box->grab().toImage(), boxDisabled);
}

void TestDisabledWindow::inputActsOnlyOnceEnabled_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<Outcome>("acted");

    QTest::newRow("click on Пуск") << Input([] {
        auto* start = control<QPushButton>("Button1");
        clickOn(start, centre(start->rect()));
    }) << Outcome([] { return Form1->Series1.count() > 0; });
    QTest::newRow("click on an up arrow") << Input([] {
        auto* box = control<SpinEdit>("SE2");
        clickOn(box, centre(box->upArrowRect()));
    }) << Outcome([] { return control<SpinEdit>("SE2")->text() == QLatin1String("110"); });
    QTest::newRow("typing") << Input([] { QTest::keyClick(Form1->windowHandle(), '7'); })
                            << Outcome([] { return control<SpinEdit>("SE1")->text() == QLatin1String("7"); });
    QTest::newRow("Up key") << Input([] { QTest::keyClick(Form1->windowHandle(), Qt::Key_Up); })
                            << Outcome([] { return control<SpinEdit>("SE1")->text() == QLatin1String("110"); });
    QTest::newRow("Tab") << Input([] { QTest::keyClick(Form1->windowHandle(), Qt::Key_Tab); })
                         << Outcome([] { return control<SpinEdit>("SE2")->hasFocus(); });
    QTest::newRow("right click on the text") << Input([] {
        auto* box = control<SpinEdit>("SE3");
        clickOn(box, QPoint(5, box->height() / 2), Qt::RightButton);
    }) << Outcome([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
    QTest::newRow("wheel") << Input([] {
        auto* box = control<SpinEdit>("SE4");
        const QPoint at = box->mapTo(Form1, QPoint(5, box->height() / 2));
        QWheelEvent wheel(at, Form1->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Form1->windowHandle(), &wheel);
    }) << Outcome([] { return control<SpinEdit>("SE4")->property("wheeled").toBool(); });
    QTest::newRow("the control itself, bypassing the window") << Input([] {
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    }) << Outcome([] { return Form1->Series1.count() > 0; });
}

// Marks a control that a wheel turn reached; the spin edits take no wheel.
class WheelWitness : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            watched->setProperty("wheeled", true);
        return false;
    }
};

void TestDisabledWindow::inputActsOnlyOnceEnabled()
{
    QFETCH(Input, input);
    QFETCH(Outcome, acted);
    WheelWitness witness;
    control<SpinEdit>("SE4")->installEventFilter(&witness);

    input();
    QVERIFY(!acted());
    QVERIFY(Form2->isVisible());

    Form2->Label5Click();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    input();
    QTRY_VERIFY(acted());
}

void TestDisabledWindow::noControlTakesTheFocus()
{
    // Even where the window manager activates it, as the offscreen one does
    // when no enabled window is left to take over.
    Form2->hide();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), Form1);
}

void TestDisabledWindow::staysMaximisedUntilEnabled()
{
    // As a title bar drawn by Qt itself does it, with no window manager to ask.
    Form1->showNormal();
    QTRY_VERIFY(Form1->isMaximized());

    Form2->Label5Click();
    Form1->showNormal();
    QTest::qWait(20);
    QVERIFY(!Form1->isMaximized());
}

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    TestDisabledWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disabled_window.moc"
