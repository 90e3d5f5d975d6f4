// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/disabled_window.h"

#include "core/x11.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>


#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
using MotifHints = std::array<std::uint32_t, 5>;
constexpr std::uint32_t motifHintsFunctions = 1;
constexpr std::uint32_t motifFunctionClose = 32;

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t motifHintsAtom(xcb_connection_t* connection)
{
    return x11Atom(connection, "_MOTIF_WM_HINTS");
}

// Puts the window's frame at its normal bounds, then asks the window manager
// to maximise it, in one go: the window manager takes the requests in order,
// so it keeps those bounds for the restore.
void maximiseFrom(xcb_connection_t* connection, xcb_window_t window, const QRect& normal)
{
    const std::array<std::uint32_t, 4> bounds = {
        static_cast<std::uint32_t>(normal.x()), static_cast<std::uint32_t>(normal.y()),
        static_cast<std::uint32_t>(normal.width()), static_cast<std::uint32_t>(normal.height())};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         bounds.data());

    const X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11Atom(connection, "_NET_WM_STATE");
    constexpr std::uint32_t add = 1;
    constexpr std::uint32_t fromApplication = 1;
    message.data.data32[0] = add;
    message.data.data32[1] = x11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[2] = x11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[3] = fromApplication;
    xcb_send_event(connection, false, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// The Motif hints Qt wrote for the window, if any, so that they can be put back.
std::optional<MotifHints> readMotifHints(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom)
{
    const std::vector<std::uint32_t> values = x11Property32(connection, window, atom, atom, 5);
    MotifHints hints{};
    if (values.size() != hints.size())
        return std::nullopt;
    std::copy(values.begin(), values.end(), hints.begin());
    return hints;
}

// While the window is disabled, drops its input and keeps the window manager
// from moving, sizing or maximising it. Lives as a child of the window.
class InputBlock : public QObject {
    Q_OBJECT

public:
    explicit InputBlock(QWidget* window) : QObject(window), m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // Activation then gives the focus to the window itself, not a control.
        m_window->setFocus(Qt::OtherFocusReason);
        if (m_window->windowHandle() != nullptr && m_window->windowHandle()->isExposed())
            withdrawWindowManagerFunctions();
    }

    // Gives the window manager its functions back, and the window the states
    // it lost with them; the block ends with this.
    void release()
    {
        xcb_connection_t* connection = x11Connection();
        if (connection == nullptr) {
            // Wayland tells a client of no minimise and lets none undo it: a
            // window minimised by Qt's own title bar shows again mapped anew.
            if (m_minimisedMeanwhile && !m_window->isMinimized()) {
                m_window->hide();
                m_window->show();
            }
            return;
        }
        const xcb_window_t window = nativeWindow();
        if (window == XCB_WINDOW_NONE || !m_withdrawn)
            return;
        const xcb_atom_t atom = motifHintsAtom(connection);
        if (!m_qtHints)
            xcb_delete_property(connection, window, atom);
        else
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32,
                                static_cast<std::uint32_t>(m_qtHints->size()), m_qtHints->data());
        // openbox drops the maximised state of a window that may not be
        // resized, keeping its size. Maximised again from its normal bounds,
        // it is restored to them later.
        if (m_wasMaximised && !m_window->isMaximized())
            maximiseFrom(connection, window, m_normalGeometry);
        xcb_flush(connection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close && (watched == m_window || watched == m_window->windowHandle())) {
            event->ignore();
            return true;
        }
        if (type == QEvent::WinIdChange && watched == m_window) {
            m_qtHintsRead = false;
            m_withdrawn = false;
        }
        // Told once the window is mapped: openbox does not maximise a window
        // that maps without the maximise function.
        if (type == QEvent::Expose && !m_withdrawn && watched == m_window->windowHandle()
            && m_window->windowHandle()->isExposed())
            withdrawWindowManagerFunctions();
        if (type == QEvent::WindowStateChange && watched == m_window && x11Connection() == nullptr)
            keepMaximised();
        // The window may be re-created with another QWindow: the one shown is watched.
        if (type == QEvent::Expose && watched == m_window->windowHandle() && m_statesWatched.data() != watched) {
            m_statesWatched = m_window->windowHandle();
            connect(m_statesWatched, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
                m_minimisedMeanwhile = m_minimisedMeanwhile || state == Qt::WindowMinimized;
            });
        }
        return isInput(type) && belongsToWindow(watched);
    }

private:
    // Without X11 nothing can be withdrawn: on Wayland Qt's own title bar
    // restores and moves the window before any event reaches it. A disabled
    // window that was maximised is then maximised again.
    void keepMaximised()
    {
        if (m_window->isMaximized()) {
            m_keptMaximised = true;
        } else if (m_keptMaximised && !m_window->isMinimized()) {
            QMetaObject::invokeMethod(
                this, [this] { m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized); },
                Qt::QueuedConnection);
        }
    }

    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
        }
    }

    // The window, its QWindow, a control in it, or a shortcut or action a
    // control owns.
    bool belongsToWindow(const QObject* object) const
    {
        if (object->isWindowType())
            return object == m_window->windowHandle();
        for (; object != nullptr; object = object->parent())
            if (object->isWidgetType())
                return static_cast<const QWidget*>(object)->window() == m_window;
        return false;
    }

    // Without a native window there is nothing to tell yet.
    xcb_window_t nativeWindow() const
    {
        if (!m_window->testAttribute(Qt::WA_WState_Created))
            return XCB_WINDOW_NONE;
        return static_cast<xcb_window_t>(m_window->winId());
    }

    // Qt keeps move and resize in the hints it writes, so they are written
    // here: close alone, whose request the block refuses itself. The
    // decorations stay as Qt asked for them.
    void withdrawWindowManagerFunctions()
    {
        xcb_connection_t* connection = x11Connection();
        const xcb_window_t window = nativeWindow();
        if (connection == nullptr || window == XCB_WINDOW_NONE)
            return;
        const xcb_atom_t atom = motifHintsAtom(connection);
        if (!m_qtHintsRead) {
            m_qtHints = readMotifHints(connection, window, atom);
            m_qtHintsRead = true;
            m_wasMaximised = m_window->isMaximized();
            m_normalGeometry = m_window->normalGeometry();
        }
        MotifHints hints = m_qtHints.value_or(MotifHints{});
        hints[0] |= motifHintsFunctions;
        hints[1] = motifFunctionClose;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32,
                            static_cast<std::uint32_t>(hints.size()), hints.data());
        xcb_flush(connection);
        m_withdrawn = true;
    }

    QWidget* m_window;
    bool m_withdrawn = false;
    bool m_keptMaximised = false;
    QPointer<QWindow> m_statesWatched; // the QWindow whose state changes are seen
    bool m_minimisedMeanwhile = false;
    // What Qt had written for the native window, if anything, and the
    // window's states and normal bounds when the functions were withdrawn.
    std::optional<MotifHints> m_qtHints;
    bool m_qtHintsRead = false;
    bool m_wasMaximised = false;
    QRect m_normalGeometry;
};

InputBlock* blockOf(const QWidget* window)
{
    return window->findChild<InputBlock*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void setWindowEnabled(QWidget* window, bool enabled)
{
    InputBlock* block = blockOf(window);
    if (enabled && block != nullptr) {
        block->release();
        delete block;
    } else if (!enabled && block == nullptr) {
        new InputBlock(window);
    }
}

bool isWindowEnabled(const QWidget* window)
{
    return window->isEnabled() && blockOf(window) == nullptr;
}

void bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

#include "disabled_window.moc"
