// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_system.h"

#include <QWidget>

#if QT_CONFIG(xcb)
#include "core/x11.h"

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

} // namespace
#endif

void markStandIn(QWidget* window)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const auto native = static_cast<xcb_window_t>(window->winId());
    addInitialStates(connection, native, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    x11SetMotifHints(connection, native, withCloseAlone(x11MotifHints(connection, native).value_or(MotifHints{})));
    xcb_flush(connection);
#else
    Q_UNUSED(window)
#endif
}

void requestActivation(QWidget* window)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection != nullptr && window->testAttribute(Qt::WA_WState_Created)) {
        constexpr std::uint32_t fromPager = 2;
        x11SendToRoot(connection, static_cast<xcb_window_t>(window->winId()),
                      x11Atom(connection, "_NET_ACTIVE_WINDOW"), {fromPager, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0});
        xcb_flush(connection);
        return;
    }
#endif
    window->activateWindow();
}
