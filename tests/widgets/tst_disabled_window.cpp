// SPDX-License-Identifier: GPL-3.0-or-later
// The main window behind the splash, disabled as desktops disable a window:
// drawn exactly as when enabled, deaf to every input until the click on the
// splash, which gives the input back.
#include "app/SpUn.h"
#include "app/startup.h"
#include "core/application.h"
#include "tests/common/holds_for.h"
#include "tests/common/test_support.h"
#include "ui/form1.h"
#include "ui/spin_edit.h"

#include <QLabel>
#include <QMenu>
#include <QPointingDevice>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

template <typename T>
T* control(const char* name)
{
    T* widget = Form1->findChild<T*>(QLatin1String(name));
    if (widget == nullptr)
        qFatal("the main window has no %s named %s", T::staticMetaObject.className(), name);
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

// Records the kinds of event that reach the window or a control in it.
class InputWitness : public QObject {
public:
    explicit InputWitness(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* widget : window->findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    bool sawAll(const QList<QEvent::Type>& kinds) const
    {
        return std::all_of(kinds.begin(), kinds.end(), [this](QEvent::Type kind) { return m_seen.contains(kind); });
    }
    bool sawAny(const QList<QEvent::Type>& kinds) const
    {
        return std::any_of(kinds.begin(), kinds.end(), [this](QEvent::Type kind) { return m_seen.contains(kind); });
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        m_seen.insert(event->type());
        return false;
    }

private:
    QSet<QEvent::Type> m_seen;
};

// One kind of input, sent to a receiver at a point in its coordinates (and
// on the screen): the window's QWindow, as the window system delivers it, or
// a control, as Qt passes it on.
using Gesture = std::function<void(QObject* receiver, QPointF at, QPointF global)>;

struct InputKind {
    const char* name;
    Gesture gesture;
    QList<QEvent::Type> kinds; // what reaches a control of an enabled window
};

// With the left button: pressed, released, or held while it moves.
void sendMouse(QObject* receiver, QEvent::Type type, QPointF at, QPointF global,
               Qt::MouseButtons held = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (type == QEvent::MouseButtonRelease)
        held = Qt::NoButton;
    QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &event);
}

void sendTablet(QObject* receiver, QEvent::Type type, QPointF at, QPointF global)
{
    static const QPointingDevice stylus(QStringLiteral("stylus"), 1, QInputDevice::DeviceType::Stylus,
                                        QPointingDevice::PointerType::Pen,
                                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 1);
    const bool down = type != QEvent::TabletRelease;
    QTabletEvent event(type, &stylus, at, global, down ? 0.5 : 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                       down ? Qt::LeftButton : Qt::NoButton);
    QCoreApplication::sendEvent(receiver, &event);
}

void click(QObject* to, QPointF at, QPointF global)
{
    sendMouse(to, QEvent::MouseButtonPress, at, global);
    sendMouse(to, QEvent::MouseButtonRelease, at, global);
}

void doubleClick(QObject* to, QPointF at, QPointF global)
{
    sendMouse(to, QEvent::MouseButtonDblClick, at, global);
    sendMouse(to, QEvent::MouseButtonRelease, at, global);
}

void moveAndDrag(QObject* to, QPointF at, QPointF global)
{
    const QPointF step(1, 0);
    sendMouse(to, QEvent::MouseMove, at, global, Qt::NoButton);
    sendMouse(to, QEvent::MouseButtonPress, at, global);
    sendMouse(to, QEvent::MouseMove, at + step, global + step);
    sendMouse(to, QEvent::MouseButtonRelease, at + step, global + step);
}

void turnWheel(QObject* to, QPointF at, QPointF global)
{
    QWheelEvent wheel(at, global, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(to, &wheel);
}

// Qt sends hover events beside these to a control that draws a hovered look,
// also where a window shows or hides under the pointer.
void enterAndLeave(QObject* to, QPointF at, QPointF global)
{
    const QPointF nowhere(-1, -1);
    QEnterEvent enter(at, at, global);
    QHoverEvent hoverEnter(QEvent::HoverEnter, at, global, nowhere);
    QEvent leave(QEvent::Leave);
    QHoverEvent hoverLeave(QEvent::HoverLeave, nowhere, nowhere, at);
    for (QEvent* event : std::initializer_list<QEvent*>{&enter, &hoverEnter, &leave, &hoverLeave})
        QCoreApplication::sendEvent(to, event);
}

void pressMenuKey(QObject* to, QPointF at, QPointF global)
{
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at.toPoint(), global.toPoint());
    QCoreApplication::sendEvent(to, &menu);
}

void strokePen(QObject* to, QPointF at, QPointF global)
{
    const QPointF step(1, 0);
    sendTablet(to, QEvent::TabletPress, at, global);
    sendTablet(to, QEvent::TabletMove, at + step, global + step);
    sendTablet(to, QEvent::TabletRelease, at + step, global + step);
}

void pinch(QObject* to, QPointF at, QPointF global)
{
    QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, global, 0.1,
                             QPointF());
    QCoreApplication::sendEvent(to, &zoom);
}

void strokeKey(QObject* to, QPointF, QPointF)
{
    for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QCoreApplication::sendEvent(to, &key);
    }
}

void commitText(QObject* to, QPointF, QPointF)
{
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("7"));
    QCoreApplication::sendEvent(to, &commit);
}

// Every kind of input Qt gives these controls. It gives them no touch (a tap
// comes as a click), no drag and drop and no QGestureEvent: none asks for them.
QList<InputKind> inputKinds()
{
    using T = QEvent::Type;
    return {
        {"button press and release", click, {T::MouseButtonPress, T::MouseButtonRelease}},
        {"double click", doubleClick, {T::MouseButtonDblClick}},
        // A control that draws a hovered look hears of a bare move; one that
        // does not track the pointer, only of a drag.
        {"pointer moves, bare and dragging", moveAndDrag, {T::HoverMove, T::MouseMove}},
        {"wheel turn", turnWheel, {T::Wheel}},
        {"pointer in and out", enterAndLeave, {T::Enter, T::HoverEnter, T::Leave, T::HoverLeave}},
        {"context menu key", pressMenuKey, {T::ContextMenu}},
        {"tablet pen stroke", strokePen, {T::TabletPress, T::TabletMove, T::TabletRelease}},
        {"touchpad pinch", pinch, {T::NativeGesture}},
        {"key stroke", strokeKey, {T::ShortcutOverride, T::KeyPress, T::KeyRelease}},
        {"input method commit", commitText, {T::InputMethod}},
    };
}

} // namespace

using Input = std::function<void()>;
using Outcome = std::function<bool()>;
Q_DECLARE_METATYPE(Gesture)

class TestDisabledWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawnAsWhenEnabled();
    void inputActsOnlyOnceEnabled_data();
    void inputActsOnlyOnceEnabled();
    void noInputKindReachesAControl_data();
    void noInputKindReachesAControl();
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
    // Application-wide, so that it would be taken while the splash is active.
    QTest::newRow("a control's shortcut") << Input([] {
        auto* box = control<SpinEdit>("SE5");
        if (box->findChild<QShortcut*>() == nullptr) {
            auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_7), box);
            shortcut->setContext(Qt::ApplicationShortcut);
            QObject::connect(shortcut, &QShortcut::activated, box, [box] { box->setProperty("taken", true); });
        }
        QTest::keyClick(Form1->windowHandle(), Qt::Key_7, Qt::ControlModifier);
    }) << Outcome([] { return control<SpinEdit>("SE5")->property("taken").toBool(); });
    QTest::newRow("the control itself, bypassing the window") << Input([] {
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    }) << Outcome([] { return Form1->Series1.count() > 0; });
}

void TestDisabledWindow::inputActsOnlyOnceEnabled()
{
    QFETCH(Input, input);
    QFETCH(Outcome, acted);

    input();
    QVERIFY(!acted());
    QVERIFY(Form2->isVisible());

    Form2->Label5Click();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    input();
    QTRY_VERIFY(acted());
}

void TestDisabledWindow::noInputKindReachesAControl_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("throughWindow");
    QTest::addColumn<QList<QEvent::Type>>("kinds");
    for (const InputKind& kind : inputKinds()) {
        QTest::addRow("%s through the window", kind.name) << kind.gesture << true << kind.kinds;
        QTest::addRow("%s straight to a control", kind.name) << kind.gesture << false << kind.kinds;
    }
}

void TestDisabledWindow::noInputKindReachesAControl()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, throughWindow);
    QFETCH(QList<QEvent::Type>, kinds);
    // "Пуск": the style draws it hovered.
    auto* start = control<QPushButton>("Button1");
    const QPoint at = start->rect().center();
    const auto deliver = [&] {
        if (throughWindow)
            gesture(Form1->windowHandle(), start->mapTo(Form1, at), start->mapToGlobal(at));
        else
            gesture(start, at, start->mapToGlobal(at));
    };

    InputWitness disabled(Form1);
    deliver();
    QVERIFY(!disabled.sawAny(kinds));

    Form2->Label5Click();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    InputWitness enabled(Form1);
    deliver();
    QVERIFY(enabled.sawAll(kinds));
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
    VERIFY_HOLDS_FOR(!Form1->isMaximized(), 300);
}

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    TestDisabledWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disabled_window.moc"
