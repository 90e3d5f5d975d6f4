// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11/xcb.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>

// Gathers the xcb round trips and writes the X11 code shares. Reads wait for the server and turn a
// failed reply into an empty result, so callers need no error path of their own. Writes and
// messages are only queued, and the caller flushes once its requests are complete. Property
// changes come in through the application's native event filter.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Asks the server on each call and keeps nothing; the name goes with its length, so it needs no
// terminating null.
xcb_atom_t x11Atom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists)
{
    const X11Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, onlyIfExists, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> x11Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, std::uint32_t length)
{
    const X11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, property, type, 0, length),
                               nullptr),
        &std::free);
    // A missing property has format 0, so it gives the same empty list as a failed request.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 20 bytes make 5 values. They are copied out before the reply is
    // freed.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

void x11SendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                   const std::array<std::uint32_t, 5>& data)
{
    const X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    // The root comes from the window itself, so nothing is sent for a window that is gone.
    if (!tree)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    // Window managers select these masks on the root; the message still names the window it
    // concerns.
    xcb_send_event(connection, false, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// The application object must exist when a watch is made and when it ends.
X11PropertyWatch::X11PropertyWatch()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PropertyWatch::~X11PropertyWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11PropertyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client, so 28 and 156 both count as a property change.
    if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
        propertyChanged(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
    // The event stays unclaimed, so Qt and the other watches see it too.
    return false;
}

std::optional<MotifHints> x11MotifHints(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t atom = x11Atom(connection, "_MOTIF_WM_HINTS");
    const std::vector<std::uint32_t> values = x11Property32(connection, window, atom, atom, 5);
    MotifHints hints{};
    // A property shorter than the full set counts as no hints.
    if (values.size() != hints.size())
        return std::nullopt;
    std::copy(values.begin(), values.end(), hints.begin());
    return hints;
}

void x11SetMotifHints(xcb_connection_t* connection, xcb_window_t window, const MotifHints& hints)
{
    const xcb_atom_t atom = x11Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
}

MotifHints withCloseAlone(MotifHints hints)
{
    // The flag makes the functions field count; the other flags and the decorations stay as they
    // were in this copy.
    hints[0] |= motifHintsFunctions;
    hints[1] = motifFunctionClose;
    return hints;
}
