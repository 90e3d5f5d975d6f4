// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11/action_block.h"

#include "core/x11/xcb.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// _NET_WM_STATE's actions, and the source of a request that comes from the
// application itself.
constexpr std::uint32_t stateRemove = 0;
constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t fromApplication = 1;
// _NET_WM_DESKTOP of a window on every workspace.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;

void changeStates(xcb_connection_t* connection, xcb_window_t window, std::uint32_t action, const char* first,
                  const char* second)
{
    x11SendToRoot(connection, window, x11Atom(connection, "_NET_WM_STATE"),
                  {action, x11Atom(connection, first), second != nullptr ? x11Atom(connection, second) : std::uint32_t{XCB_ATOM_NONE},
                   fromApplication, 0});
}

bool hasState(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    const std::vector<std::uint32_t> states =
        x11Property32(connection, window, x11Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    return std::find(states.begin(), states.end(), x11Atom(connection, name)) != states.end();
}

std::optional<std::uint32_t> cardinal(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    const std::vector<std::uint32_t> values = x11Property32(connection, window, x11Atom(connection, name),
                                                            XCB_ATOM_CARDINAL, 1);
    if (values.empty())
        return std::nullopt;
    return values.front();
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    return geometry ? geometry->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Back on the workspace the user looks at, where the splash was clicked.
void bringToCurrentDesktop(xcb_connection_t* connection, xcb_window_t window)
{
    const std::optional<std::uint32_t> current =
        cardinal(connection, rootOf(connection, window), "_NET_CURRENT_DESKTOP");
    const std::optional<std::uint32_t> desktop = cardinal(connection, window, "_NET_WM_DESKTOP");
    if (current && desktop && *desktop != *current && *desktop != allDesktops)
        x11SendToRoot(connection, window, x11Atom(connection, "_NET_WM_DESKTOP"),
                      {*current, fromApplication, 0, 0, 0});
}

// The window's bounds as it was mapped, in the terms the window manager read
// them in: WM_NORMAL_HINTS' place under the hints' gravity (the frame's corner
// under the north-west one Qt gives a window placed by move()) and the
// inside's size; Qt writes them for its own moves alone. Qt's normal geometry
// follows the window manager's events instead: when the window is first
// exposed it may hold the place before the framing, or the maximised bounds
// already. It serves only where the hints name neither.
QRect mappedBounds(xcb_connection_t* connection, xcb_window_t window, QRect bounds)
{
    constexpr std::uint32_t userPosition = 1;
    constexpr std::uint32_t userSize = 2;
    constexpr std::uint32_t programPosition = 4;
    constexpr std::uint32_t programSize = 8;
    const std::vector<std::uint32_t> hints =
        x11Property32(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 5);
    if (hints.size() < 5)
        return bounds;
    const auto value = [&hints](std::size_t index) { return static_cast<std::int32_t>(hints[index]); };
    if ((hints[0] & (userPosition | programPosition)) != 0)
        bounds.moveTopLeft(QPoint(value(1), value(2)));
    if ((hints[0] & (userSize | programSize)) != 0)
        bounds.setSize(QSize(value(3), value(4)));
    return bounds;
}

// Puts the window at its normal bounds (a place in the mapping's terms, the
// size of the inside), then asks the window manager to maximise it, in one go:
// the window manager takes the requests in order, so it keeps those bounds
// for the restore. It reads a configure request's place under the same
// gravity as the mapping's.
void maximiseFrom(xcb_connection_t* connection, xcb_window_t window, const QRect& normal)
{
    changeStates(connection, window, stateRemove, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
    const std::array<std::uint32_t, 4> bounds = {
        static_cast<std::uint32_t>(normal.x()), static_cast<std::uint32_t>(normal.y()),
        static_cast<std::uint32_t>(normal.width()), static_cast<std::uint32_t>(normal.height())};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         bounds.data());
    changeStates(connection, window, stateAdd, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
}

// Whether the window's frame is a window of another client's: mutter from 44
// on (48 in Debian 13) has its frames drawn by mutter-x11-frames, which frames
// a window only after mutter has placed it (and maximised it), and tells the
// frame's borders again only a while after a full-screen state ends. The
// bounds mutter keeps to restore the window to then lack the frame, whose
// title bar takes its height off the inside. mutter 43 and the other window
// managers frame a window as they manage it.
bool framedByAnotherClient(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t frameFor = x11Atom(connection, "_MUTTER_FRAME_FOR", true);
    if (frameFor == XCB_ATOM_NONE)
        return false;
    const X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return tree && x11Property32(connection, tree->parent, frameFor, XCB_ATOM_WINDOW, 1) == std::vector{window};
}

// Whether the window manager tells of a frame around the window.
bool framed(xcb_connection_t* connection, xcb_window_t window)
{
    const std::vector<std::uint32_t> extents =
        x11Property32(connection, window, x11Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    return std::any_of(extents.begin(), extents.end(), [](std::uint32_t extent) { return extent != 0; });
}

// Maximises the window from its normal bounds once the window manager tells
// of its frame again; read before, the bounds would lack it. Then it ends.
// A child of the window.
class MaximiseWhenFramed : public QObject, public X11PropertyWatch {
public:
    MaximiseWhenFramed(QWidget* window, xcb_connection_t* connection, xcb_window_t native, const QRect& normal)
        : QObject(window), m_connection(connection), m_window(native), m_normal(normal),
          m_extents(x11Atom(connection, "_NET_FRAME_EXTENTS"))
    {
    }

protected:
    void propertyChanged(const xcb_property_notify_event_t& change) override
    {
        if (!m_done && change.window == m_window && change.atom == m_extents && framed(m_connection, m_window)) {
            maximiseFrom(m_connection, m_window, m_normal);
            xcb_flush(m_connection);
            m_done = true;
            deleteLater();
        }
    }

private:
    xcb_connection_t* m_connection;
    const xcb_window_t m_window;
    const QRect m_normal;
    const xcb_atom_t m_extents;
    bool m_done = false;
};

class X11ActionBlock : public WindowActionBlock, public X11PropertyWatch {
public:
    X11ActionBlock(QWidget* window, xcb_connection_t* connection)
        : m_window(window), m_connection(connection), m_states(x11Atom(connection, "_NET_WM_STATE")),
          m_unwanted{{{x11Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION"), "_NET_WM_STATE_DEMANDS_ATTENTION"},
                      {x11Atom(connection, "_NET_WM_STATE_ABOVE"), "_NET_WM_STATE_ABOVE"}}}
    {
        if (m_window->windowHandle() != nullptr && m_window->windowHandle()->isExposed())
            withdraw();
    }

    void windowEvent(QObject* watched, QEvent* event) override
    {
        if (watched == m_window)
            noteChange(event->type());
        // Told once the window is mapped: openbox does not maximise a window
        // that maps without the maximise function.
        if (event->type() == QEvent::Expose && !m_withdrawn && watched == m_window->windowHandle()
            && m_window->windowHandle()->isExposed())
            withdraw();
    }

    void release() override
    {
        const xcb_window_t window = nativeWindow();
        if (window == XCB_WINDOW_NONE || !m_withdrawn)
            return;
        if (!m_qtHints)
            xcb_delete_property(m_connection, window, x11Atom(m_connection, "_MOTIF_WM_HINTS"));
        else
            x11SetMotifHints(m_connection, window, *m_qtHints);
        restoreStartStates(window);
        xcb_flush(m_connection);
    }

protected:
    // States taken back at once. mutter, marco and KWin flag a window they
    // mapped without the focus as demanding attention, KWin a while after the
    // mapping: a disabled window never needs the user, and a desktop would
    // tell that it does. Keep-above, which a pager or the window menu may
    // add, would lay the window over the splash's place for good.
    void propertyChanged(const xcb_property_notify_event_t& change) override
    {
        const xcb_window_t window = nativeWindow();
        if (change.window != window || change.atom != m_states)
            return;
        const std::vector<std::uint32_t> states = x11Property32(m_connection, window, m_states, XCB_ATOM_ATOM, 64);
        for (const auto& [atom, name] : m_unwanted)
            if (std::find(states.begin(), states.end(), atom) != states.end())
                changeStates(m_connection, window, stateRemove, name, nullptr);
        xcb_flush(m_connection);
    }

private:
    // Without a native window there is nothing to tell yet.
    xcb_window_t nativeWindow() const
    {
        if (!m_window->testAttribute(Qt::WA_WState_Created))
            return XCB_WINDOW_NONE;
        return static_cast<xcb_window_t>(m_window->winId());
    }

    // A window manager that ignores the hints (KWin, fluxbox, icewm in
    // part) may restore the window and maximise it again elsewhere; its
    // normal bounds may have changed meanwhile.
    void noteChange(QEvent::Type type)
    {
        if (type == QEvent::WinIdChange) {
            m_qtHintsRead = false;
            m_withdrawn = false;
        } else if (type == QEvent::WindowStateChange && m_wasMaximised
                   && m_window->windowState() != Qt::WindowMaximized) {
            m_leftMaximised = true;
        }
    }

    // Maximised where a maximised window stands: over the whole work area,
    // sticking out of it by its frame's borders at most. A pager may move or
    // size a maximised window without restoring it.
    bool standsMaximised() const
    {
        const QRect available = m_window->screen()->availableGeometry();
        const QRect client = m_window->geometry();
        return m_window->isMaximized() && m_window->frameGeometry().contains(available)
            && client.width() <= available.width() && client.height() <= available.height();
    }

    // As at start: unshaded, not full-screen, on the workspace in view, and
    // maximised from the normal bounds. openbox drops the maximised state of
    // a window that may not be resized, keeping its size; a window manager
    // whose frames another client draws kept bounds without the frame, and
    // reads a request's size without it until the frame is told of.
    void restoreStartStates(xcb_window_t window)
    {
        bringToCurrentDesktop(m_connection, window);
        if (hasState(m_connection, window, "_NET_WM_STATE_SHADED"))
            changeStates(m_connection, window, stateRemove, "_NET_WM_STATE_SHADED", nullptr);
        // Through Qt, which holds the states too and would otherwise ask for
        // them again with the window's next state change. Minimised too: a
        // window on another workspace is iconic to fluxbox, and Qt would ask
        // to iconify it anew, the bounds asked for next then lost.
        constexpr Qt::WindowStates lost = Qt::WindowFullScreen | Qt::WindowMinimized;
        if (m_window->windowState().testAnyFlags(lost))
            m_window->setWindowState(m_window->windowState() & ~lost);
        const bool framedLate = framedByAnotherClient(m_connection, window);
        if (m_wasMaximised && (m_leftMaximised || framedLate || !standsMaximised())) {
            if (framedLate && !framed(m_connection, window))
                new MaximiseWhenFramed(m_window, m_connection, window, m_normalBounds);
            else
                maximiseFrom(m_connection, window, m_normalBounds);
        }
    }

    // Qt keeps move and resize in the hints it writes, so they are written
    // here: close alone, whose request the input block refuses itself. The
    // decorations stay as Qt asked for them.
    void withdraw()
    {
        const xcb_window_t window = nativeWindow();
        if (window == XCB_WINDOW_NONE)
            return;
        if (!m_qtHintsRead) {
            m_qtHints = x11MotifHints(m_connection, window);
            m_qtHintsRead = true;
            m_wasMaximised = m_window->isMaximized();
            m_normalBounds = mappedBounds(m_connection, window, m_window->normalGeometry());
        }
        x11SetMotifHints(m_connection, window, withCloseAlone(m_qtHints.value_or(MotifHints{})));
        xcb_flush(m_connection);
        m_withdrawn = true;
    }

    QWidget* m_window;
    xcb_connection_t* m_connection;
    const xcb_atom_t m_states;
    // The states taken back at once, with their names.
    const std::array<std::pair<xcb_atom_t, const char*>, 2> m_unwanted;
    bool m_withdrawn = false;
    // What Qt had written for the native window, if anything, and the
    // window's states and bounds when the functions were withdrawn.
    std::optional<MotifHints> m_qtHints;
    bool m_qtHintsRead = false;
    bool m_wasMaximised = false;
    QRect m_normalBounds;
    bool m_leftMaximised = false;
};

} // namespace

std::unique_ptr<WindowActionBlock> x11ActionBlock(QWidget* window, xcb_connection_t* connection)
{
    return std::make_unique<X11ActionBlock>(window, connection);
}
