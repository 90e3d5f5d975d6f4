// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server_geometry.h"

#include "core/x11.h"

#include <QEvent>
#include <QScopeGuard>
#include <QWidget>
#include <QWindow>

namespace {

// The window's geometry as the server has it, told to the window's own client
// in the event a window manager sends after moving a window (ICCCM 4.1.5):
// Qt takes a synthetic ConfigureNotify's place as relative to the root.
void tellServerGeometry(xcb_connection_t* connection, xcb_window_t window)
{
    // Held while the place is read and the event sent: a window manager's move
    // in between would make a later ConfigureNotify of its own, which this
    // stale one would then overrule.
    xcb_grab_server(connection);
    const auto ungrab = qScopeGuard([connection] {
        xcb_ungrab_server(connection);
        xcb_flush(connection);
    });
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return;
    const X11Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection,
                                        xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!place)
        return;
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = window;
    event.window = window;
    event.above_sibling = XCB_WINDOW_NONE;
    event.x = place->dst_x;
    event.y = place->dst_y;
    event.width = geometry->width;
    event.height = geometry->height;
    event.border_width = geometry->border_width;
    // No event mask: the event goes to the window's creator alone, this client.
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// Watches the window's QWindow: a mapping shows as its first exposure after
// being unexposed. A child of the widget.
class ServerGeometryFollower : public QObject {
public:
    ServerGeometryFollower(QWidget* window, xcb_connection_t* connection)
        : QObject(window), m_window(window), m_connection(connection)
    {
        m_window->winId();
        m_window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle()) {
            const bool exposed = m_window->windowHandle()->isExposed();
            if (exposed && !m_exposed)
                tellServerGeometry(m_connection, static_cast<xcb_window_t>(m_window->winId()));
            m_exposed = exposed;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    xcb_connection_t* m_connection;
    bool m_exposed = false;
};

} // namespace

void followServerGeometry(QWidget* window)
{
    if (xcb_connection_t* connection = x11Connection())
        new ServerGeometryFollower(window, connection);
}
