// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wayland/wayland_system.h"

#include "core/wayland/action_block.h"
#include "core/wayland/activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class WaylandSystem : public WindowSystem {
public:
    std::unique_ptr<QObject> start(std::function<void(QWindow*)> focusEntered) override
    {
        return onWayland() ? startWaylandActivation(std::move(focusEntered)) : nullptr;
    }

    // As the transient child of the main window, shown again to take that
    // place.
    void keepInFront(QWidget* splash, QWidget* window) override
    {
        if (!onWayland())
            return;
        splash->hide();
        splash->windowHandle()->setTransientParent(window->windowHandle());
        splash->show();
    }

    // With the token the compositors grant (core/wayland/activation.h); Qt's
    // own request where there is none.
    void requestActivation(QWidget* window) override
    {
        if (!requestWaylandActivation(window->windowHandle()))
            WindowSystem::requestActivation(window);
    }

    std::unique_ptr<WindowActionBlock> blockActions(QWidget* window) override
    {
        return waylandActionBlock(window);
    }
};

} // namespace

std::unique_ptr<WindowSystem> waylandWindowSystem()
{
    return std::make_unique<WaylandSystem>();
}

void keepWaylandWindowsExposed()
{
    // Any timeout would leave the race open, however long: none at all.
    qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
}
