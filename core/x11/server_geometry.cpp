// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11/server_geometry.h"

#include "core/x11/xcb.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <optional>

namespace {

struct ServerPlace {
    int16_t x, y;
    uint16_t width, height, borderWidth;
    bool operator==(const ServerPlace&) const = default;
};

std::optional<ServerPlace> serverPlace(xcb_connection_t* connection, xcb_window_t window)
{
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    const X11Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection,
                                        xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!place)
        return std::nullopt;
    return ServerPlace{place->dst_x, place->dst_y, geometry->width, geometry->height, geometry->border_width};
}

// In the event a window manager sends after moving a window (ICCCM 4.1.5):
// Qt takes a synthetic ConfigureNotify's place as relative to the root.
void tellPlace(xcb_connection_t* connection, xcb_window_t window, const ServerPlace& place)
{
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = window;
    event.window = window;
    event.above_sibling = XCB_WINDOW_NONE;
    event.x = place.x;
    event.y = place.y;
    event.width = place.width;
    event.height = place.height;
    event.border_width = place.borderWidth;
    // No event mask: the event goes to the window's creator alone, this client.
    xcb_send_event(connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// Read again after each telling: a window manager's move in between made a
// ConfigureNotify of its own, which the stale place told after it would
// overrule. No server grab: a client stopped while holding one (in a
// debugger, say) would freeze the whole desktop.
void tellServerGeometry(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr int maxTellings = 4; // bounded against a window manager that keeps moving it
    std::optional<ServerPlace> told;
    for (int telling = 0; telling < maxTellings; ++telling) {
        const std::optional<ServerPlace> place = serverPlace(connection, window);
        if (!place || place == told)
            break;
        tellPlace(connection, window, *place);
        told = place;
    }
    xcb_flush(connection);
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

void followX11ServerGeometry(QWidget* window, xcb_connection_t* connection)
{
    new ServerGeometryFollower(window, connection);
}
