// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11.h"

#include <QGuiApplication>

// Lookups over Qt's own X connection, which is null before the application object exists or where
// Qt does not run on X11. Each lookup sends one request and blocks until its reply is there.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t x11Atom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists)
{
    const X11Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, onlyIfExists, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    // With onlyIfExists set, a name the server has not interned gives XCB_ATOM_NONE too, just as a
    // failed request does.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> x11Property32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, std::uint32_t length)
{
    const X11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, property, type, 0, length),
                               nullptr),
        &std::free);
    // An absent property is answered with format 0, so it ends here like a failed request.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value's length comes in bytes: 12 bytes make three values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}
