// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

xcb_atom_t x11Atom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, onlyIfExists, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
