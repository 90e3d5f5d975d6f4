// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11/x11_system.h"

#include "core/x11/action_block.h"
#include "core/x11/server_geometry.h"
#include "core/x11/session.h"
#include "core/x11/splash_marks.h"
#include "core/x11/xcb.h"

#include <QScopeGuard>
#include <QWidget>

#include <algorithm>

namespace {

// Hands a window system's requests to the X11 helpers, all on the connection Qt already holds,
// which this class borrows and does not close. The factory yields an object only where there is
// such a connection. The stay-on-top query stands apart: it opens and closes a connection of its
// own, so it can run before the application object exists.
class X11System : public WindowSystem {
public:
    explicit X11System(xcb_connection_t* connection) : m_connection(connection) {}

    std::unique_ptr<QObject> start(std::function<void(QWindow*)>) override
    {
        // The handler holds for the whole process, so there is no object for the caller to keep.
        surviveSessionManagerLoss();
        return nullptr;
    }

    void markSplash(QWidget* splash) override { markX11Splash(splash, m_connection); }

    void followServerGeometry(QWidget* window) override { followX11ServerGeometry(window, m_connection); }

    // As a pager asks: the window managers' focus-stealing prevention
    // (KWin's, openbox's) lets such a request through, where it refuses the
    // application's own after the user has clicked another of its windows.
    void requestActivation(QWidget* window) override
    {
        // Asking for winId() would create the native window, so a widget without one goes to the
        // base class.
        if (!window->testAttribute(Qt::WA_WState_Created)) {
            WindowSystem::requestActivation(window);
            return;
        }
        constexpr std::uint32_t fromPager = 2;
        x11SendToRoot(m_connection, static_cast<xcb_window_t>(window->winId()),
                      x11Atom(m_connection, "_NET_ACTIVE_WINDOW"), {fromPager, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0});
        // The message is only queued until this flush.
        xcb_flush(m_connection);
    }

    std::unique_ptr<WindowActionBlock> blockActions(QWidget* window) override
    {
        return x11ActionBlock(window, m_connection);
    }

private:
    xcb_connection_t* m_connection;
};

} // namespace

std::unique_ptr<WindowSystem> x11WindowSystem()
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return nullptr;
    return std::make_unique<X11System>(connection);
}

bool x11HasStayOnTopLayer(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // Set before the error check: a connection that failed still has to be released by
    // xcb_disconnect.
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    // A window manager must have named both atoms to announce the state, so a missing one already
    // answers no.
    const xcb_atom_t supported = x11Atom(connection, "_NET_SUPPORTED", true);
    const xcb_atom_t above = x11Atom(connection, "_NET_WM_STATE_ABOVE", true);
    if (supported == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<std::uint32_t> atoms = x11Property32(connection, root, supported, XCB_ATOM_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), above) != atoms.end();
}
