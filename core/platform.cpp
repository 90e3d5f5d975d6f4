// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform.h"

#if QT_CONFIG(xcb)
#include "core/x11.h"

#include <QScopeGuard>
#endif

#include <algorithm>
#include <cstdio>
#include <string_view>

// The tests run cheapest first, so the probe, which may connect to an X server, is called only
// when its answer decides the result. With nothing chosen, a Wayland session, display ":0" and a
// probe that returns true, the result is "xcb"; with "wayland" chosen it is empty and no probe
// runs.
QByteArray preferredPlatform(const QByteArray& chosen, bool wayland, const QByteArray& display,
                             bool (*hasStayOnTopLayer)(const QByteArray& display))
{
    if (!chosen.isEmpty() || !wayland || display.isEmpty() || !hasStayOnTopLayer(display))
        return {};
    return QByteArrayLiteral("xcb");
}

#if QT_CONFIG(xcb)
bool x11HasStayOnTopLayer(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, and that too must be
    // disconnected, so the guard stands before the error check and covers every return below.
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const xcb_atom_t supported = x11Atom(connection, "_NET_SUPPORTED", true);
    const xcb_atom_t above = x11Atom(connection, "_NET_WM_STATE_ABOVE", true);
    if (supported == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The window manager lists the hints it supports as atoms in this property of the root window.
    const std::vector<std::uint32_t> atoms = x11Property32(connection, root, supported, XCB_ATOM_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), above) != atoms.end();
}

#endif

void choosePlatform()
{
#if QT_CONFIG(xcb)
    // Where Qt prefers Wayland to X11.
    const bool wayland =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    const QByteArray platform =
        preferredPlatform(qgetenv("QT_QPA_PLATFORM"), wayland, qgetenv("DISPLAY"), &x11HasStayOnTopLayer);
    // A non-empty result implies that the variable was unset or empty, so this never overwrites a
    // user's choice.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
#endif
}

void keepWaylandWindowsExposed()
{
    // Any timeout would leave the race open, however long: none at all.
    qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
}

bool hasGraphicalSession(int argc, const char* const* argv)
{
#ifdef Q_OS_WIN
    // A Windows program always has its desktop.
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    return true;
#else
    // A variable that is set but empty counts as absent.
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    // Qt takes its options with one dash or two.
    return std::any_of(argv + 1, argv + argc, [](std::string_view argument) {
        // Only the option's name is compared, from the argument after the program's name onwards;
        // the platform that follows it is not checked here.
        return argument == "-platform" || argument == "--platform";
    });
#endif
}

void reportNoGraphicalSession()
{
    // Plain stdio needs neither an application object nor a display, so the message can be written
    // before Qt starts.
    std::fputs("zaverida: программе нужен графический сеанс: не задан ни DISPLAY (X11), ни WAYLAND_DISPLAY "
               "(Wayland)\n"
               "zaverida: the program needs a graphical session: neither DISPLAY (X11) nor WAYLAND_DISPLAY "
               "(Wayland) is set\n",
               stderr);
}
