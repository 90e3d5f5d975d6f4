// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that names the Unix window systems: X11 where Qt runs on it,
// Wayland otherwise.
#include "core/unix/platform.h"

#include "core/platform.h"
#include "core/unix/fonts.h"
#include "core/wayland/wayland_system.h"
#include "core/window_system.h"

#include <QtGui/qtguiglobal.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if QT_CONFIG(xcb)
#include "core/x11/x11_system.h"
#endif

QByteArray preferredPlatform(const QByteArray& chosen, bool wayland, const QByteArray& display,
                             bool (*hasStayOnTopLayer)(const QByteArray& display))
{
    if (!chosen.isEmpty() || !wayland || display.isEmpty() || !hasStayOnTopLayer(display))
        return {};
    return QByteArrayLiteral("xcb");
}

bool threadsMayUseQt()
{
    return true;
}

bool displayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

namespace {

void choosePlatformPlugin()
{
#if QT_CONFIG(xcb)
    // Where Qt prefers Wayland to X11.
    const bool wayland =
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
    const QByteArray platform =
        preferredPlatform(qgetenv("QT_QPA_PLATFORM"), wayland, qgetenv("DISPLAY"), &x11HasStayOnTopLayer);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
#endif
}

} // namespace

void preparePlatform()
{
    // The start-up threads allocate for a moment: in the one arena their
    // freed memory serves the windows, in arenas of their own it would stay
    // resident.
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    startFontConfiguration();
    choosePlatformPlugin();
    keepWaylandWindowsExposed();
}

WindowSystem& windowSystem()
{
    static const std::unique_ptr<WindowSystem> chosen = [] {
#if QT_CONFIG(xcb)
        if (auto x11 = x11WindowSystem())
            return x11;
#endif
        return waylandWindowSystem();
    }();
    return *chosen;
}
