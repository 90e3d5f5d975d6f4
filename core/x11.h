// SPDX-License-Identifier: GPL-3.0-or-later
// The little of X11 the windows need beyond Qt, through xcb.
#pragma once

#include <xcb/xcb.h>

#include <string_view>

// The atom of that name, XCB_ATOM_NONE where there is none (and, with
// onlyIfExists, where no client has named it yet).
xcb_atom_t x11Atom(xcb_connection_t* connection, std::string_view name, bool onlyIfExists = false);
