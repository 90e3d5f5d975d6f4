// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/x11_function_keeper.h"

#include "core/x11.h"

#include <QEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
using MotifHints = std::array<std::uint32_t, 5>;
constexpr std::uint32_t motifHintsFunctions = 1;
constexpr std::uint32_t motifFunctionClose = 32;

// Puts the window's frame at its normal bounds, then asks the window manager
// to maximise it, in one go: the window manager takes the requests in order,
// so it keeps those bounds for the restore.
void maximiseFrom(xcb_connection_t* connection, xcb_window_t window, const QRect& normal)
{
    const std::array<std::uint32_t, 4> bounds = {
        static_cast<std::uint32_t>(normal.x()), static_cast<std::uint32_t>(normal.y()),
        static_cast<std::uint32_t>(normal.width()), static_cast<std::uint32_t>(normal.height())};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         bounds.data());

    const X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x11Atom(connection, "_NET_WM_STATE");
    constexpr std::uint32_t add = 1;
    constexpr std::uint32_t fromApplication = 1;
    message.data.data32[0] = add;
    message.data.data32[1] = x11Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[2] = x11Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[3] = fromApplication;
    xcb_send_event(connection, false, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// The Motif hints Qt wrote for the window, if any, so that they can be put back.
std::optional<MotifHints> readMotifHints(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom)
{
    const std::vector<std::uint32_t> values = x11Property32(connection, window, atom, atom, 5);
    MotifHints hints{};
    if (values.size() != hints.size())
        return std::nullopt;
    std::copy(values.begin(), values.end(), hints.begin());
    return hints;
}

class X11FunctionKeeper : public WindowFunctionKeeper {
public:
    X11FunctionKeeper(QWidget* window, xcb_connection_t* connection)
        : m_window(window), m_connection(connection), m_atom(x11Atom(connection, "_MOTIF_WM_HINTS"))
    {
        if (m_window->windowHandle() != nullptr && m_window->windowHandle()->isExposed())
            withdraw();
    }

    void windowEvent(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && watched == m_window) {
            m_qtHintsRead = false;
            m_withdrawn = false;
        }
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
            xcb_delete_property(m_connection, window, m_atom);
        else
            writeHints(window, *m_qtHints);
        // openbox drops the maximised state of a window that may not be
        // resized, keeping its size. Maximised again from its normal bounds,
        // it is restored to them later.
        if (m_wasMaximised && !m_window->isMaximized())
            maximiseFrom(m_connection, window, m_normalGeometry);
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

    void writeHints(xcb_window_t window, const MotifHints& hints)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_atom, m_atom, 32,
                            static_cast<std::uint32_t>(hints.size()), hints.data());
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
            m_qtHints = readMotifHints(m_connection, window, m_atom);
            m_qtHintsRead = true;
            m_wasMaximised = m_window->isMaximized();
            m_normalGeometry = m_window->normalGeometry();
        }
        MotifHints hints = m_qtHints.value_or(MotifHints{});
        hints[0] |= motifHintsFunctions;
        hints[1] = motifFunctionClose;
        writeHints(window, hints);
        xcb_flush(m_connection);
        m_withdrawn = true;
    }

    QWidget* m_window;
    xcb_connection_t* m_connection;
    xcb_atom_t m_atom;
    bool m_withdrawn = false;
    // What Qt had written for the native window, if anything, and the
    // window's states and normal bounds when the functions were withdrawn.
    std::optional<MotifHints> m_qtHints;
    bool m_qtHintsRead = false;
    bool m_wasMaximised = false;
    QRect m_normalGeometry;
};

} // namespace

std::unique_ptr<WindowFunctionKeeper> x11FunctionKeeper(QWidget* window)
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return nullptr;
    return std::make_unique<X11FunctionKeeper>(window, connection);
}
