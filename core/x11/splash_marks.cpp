// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11/splash_marks.h"

#include "core/x11/xcb.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// Adds the states to the unmapped window's _NET_WM_STATE; Qt merges its own
// into the property when it maps the window.
void addInitialStates(xcb_connection_t* connection, xcb_window_t window, std::initializer_list<const char*> names)
{
    const xcb_atom_t property = x11Atom(connection, "_NET_WM_STATE");
    std::vector<std::uint32_t> states = x11Property32(connection, window, property, XCB_ATOM_ATOM, 64);
    for (const char* name : names)
        states.push_back(x11Atom(connection, name));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
}

// Takes the window back to where it was first shown whenever the window
// manager moved it. KWin offers Move in its window menu for every NETWM
// client whatever its Motif hints say, and keeps a window rule against it
// only until the window is mapped. It takes no move request during its own
// move, so the request is repeated until the window manager reports the
// window back; it goes to the server directly, as Qt would take the window
// for moved at once. A window the window manager resized or maximised
// (fluxbox maximises even one without the function) has left its place with
// that; so has one whose place no screen shows any longer. A child of the
// window.
class PlaceReturn : public QObject {
public:
    PlaceReturn(QWidget* window, xcb_connection_t* connection)
        : QObject(window), m_window(window), m_connection(connection), m_place(window->pos(), window->size())
    {
        m_return.setSingleShot(true);
        m_return.setInterval(250);
        connect(&m_return, &QTimer::timeout, this, &PlaceReturn::takeBack);
        m_window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Move && displaced())
            m_return.start();
        return QObject::eventFilter(watched, event);
    }

private:
    bool displaced() const
    {
        const QScreen* screen = QGuiApplication::screenAt(m_place.center());
        return m_window->isVisible() && m_window->pos() != m_place.topLeft() && m_window->size() == m_place.size()
            && (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0 && screen != nullptr
            && screen->geometry().contains(m_place);
    }

    void takeBack()
    {
        if (!displaced())
            return;
        const std::array<std::uint32_t, 2> place = {static_cast<std::uint32_t>(m_place.x()),
                                                     static_cast<std::uint32_t>(m_place.y())};
        xcb_configure_window(m_connection, static_cast<xcb_window_t>(m_window->winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place.data());
        xcb_flush(m_connection);
        m_return.start();
    }

    QWidget* m_window;
    xcb_connection_t* m_connection;
    const QRect m_place;
    QTimer m_return;
};

} // namespace

void markX11Splash(QWidget* splash, xcb_connection_t* connection)
{
    const auto native = static_cast<xcb_window_t>(splash->winId());
    addInitialStates(connection, native, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    x11SetMotifHints(connection, native, withCloseAlone(x11MotifHints(connection, native).value_or(MotifHints{})));
    xcb_flush(connection);
    new PlaceReturn(splash, connection);
}
